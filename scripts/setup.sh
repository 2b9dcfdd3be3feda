#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when any is missing.
# Used by both README commands and by CI. Safe to run again: it only installs what is absent.
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # platform libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev
  libjpeg62-turbo-dev libpng-dev
  # fonts the game's faces map to
  fonts-liberation2 fonts-inter
  # building the game's data
  libcairo2-dev librsvg2-dev fluidsynth libfluidsynth3 timgm6mb-soundfont vorbis-tools
  # a display server for windowed tests, message boxes under it, screenshots
  xvfb xfonts-base x11-apps imagemagick xdg-utils xdotool
)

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
