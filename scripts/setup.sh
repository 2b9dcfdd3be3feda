#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when any is missing.
# Used by both README commands and by CI. Safe to run again: it only installs what is absent.
#   scripts/setup.sh          what building and playing need
#   scripts/setup.sh --test   also what the tests need (web toolchain, browser, package checks)
#   scripts/setup.sh --docs   also a light desktop for the README's desktop pictures
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # platform libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev libx11-dev
  libjpeg62-turbo-dev libpng-dev
  # the class folder on a web server (WebDAV)
  libcurl4-openssl-dev
  # fonts the game's faces map to
  fonts-liberation2 fonts-inter
  # building the game's data
  libcairo2-dev librsvg2-dev fluidsynth libfluidsynth3 timgm6mb-soundfont vorbis-tools
  # a display server for windowed tests, message boxes under it, screenshots
  xvfb xfonts-base x11-apps imagemagick xdg-utils xdotool
  # compiler cache shared by the build trees
  ccache
)

if [ "${1:-}" = "--test" ]; then
  PACKAGES+=(
    # the web edition and its browser tests
    emscripten libstb-dev python3-fonttools chromium chromium-driver python3-selenium
    # checks of the installed layout and the Debian package
    dpkg-dev lintian desktop-file-utils appstream
    # WebDAV servers for the class folder's tests (started unprivileged by them)
    apache2 nginx-light libnginx-mod-http-dav-ext
  )
fi

if [ "${1:-}" = "--docs" ]; then
  # a window manager with a taskbar and a menu made from the installed desktop entries
  PACKAGES+=(icewm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
