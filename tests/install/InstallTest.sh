#!/usr/bin/env bash
# The installed game, met as a user meets it.
#
#   InstallTest.sh tree BUILD      `cmake --install` into a temporary prefix; the launcher, started
#                                  on Xvfb with a temporary HOME from another folder, plays in
#                                  HOME/.local/share/numbrina and keeps the scores there, also
#                                  after the installed folder is moved
#   InstallTest.sh deb BUILD       `cpack -G DEB`: lintian finds no error, the contents are the
#                                  installed layout under /usr, and the package extracted with
#                                  `dpkg-deb -x` plays the same way
#   InstallTest.sh metadata BUILD  the desktop entry, the AppStream metadata and the icons
#
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail

kind=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
xvfb=""
game=""
lintian=""

cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$lintian" ] && kill "$lintian" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" >&2
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# Starts Xvfb on a display number of its own choosing and sets DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Waits (about ten seconds at most) until the command succeeds while the game runs.
wait_until() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The game's visible window whose size has the name entry's shape (314 x 353 at any scale).
name_entry_shown() {
  local id geometry
  for id in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry --shell "$id")
    local WIDTH HEIGHT
    eval "$(grep -E '^(WIDTH|HEIGHT)=' <<<"$geometry")"
    [ $((WIDTH * 353)) -eq $((HEIGHT * 314)) ] && return 0
  done
  return 1
}

# Waits for the game to end by itself; its exit status.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "the game did not end"
  local status=0
  wait "$game" || status=$?
  game=""
  return $status
}

# play LAUNCHER HOME NAME: starts the launcher from the root folder with that
# HOME, types NAME at the name entry, sees the main screen and leaves with Alt+F4.
play() {
  local launcher=$1 home=$2 name=$3
  (cd / && exec env -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 NUMBRINA_SCALE=1 \
    "$launcher") >"$work/game.log" 2>&1 &
  game=$!
  wait_until name_entry_shown || fail "$launcher: no name entry appeared"
  xdotool type --delay 30 "$name"
  xdotool key --delay 30 Return
  local title="Tabel nilai ${name^^}"
  wait_until xdotool search --onlyvisible --name "^$title\$" || fail "$launcher: no main screen \"$title\""
  xdotool search --onlyvisible --name "^$title\$" windowfocus --sync
  xdotool key alt+F4
  wait_for_end || fail "$launcher: the game ended with status $?"
}

# Two starts of an installed game (ROOT/bin/numbrina, its data in
# ROOT/share/numbrina), each as a new player: the data is linked into the
# user's folder and the scores are kept there. When a second root is given, the
# install is moved there between the starts, and the links follow it.
check_plays() {
  local first=$1 second=${2:-$1}
  local home="$work/home" folder="$work/home/.local/share/numbrina"
  mkdir -p "$home"
  play "$first/bin/numbrina" "$home" budi
  [ -f "$folder/KIDKB.DAT" ] || fail "no KIDKB.DAT in $folder"
  grep -q BUDI "$folder/KIDKB.DAT" || fail "KIDKB.DAT holds no BUDI"
  [ "$(readlink "$folder/SongList.txt")" = "$first/share/numbrina/SongList.txt" ] ||
    fail "the data is not linked into $folder"
  [ "$first" = "$second" ] || mv "$first" "$second"
  play "$second/bin/numbrina" "$home" sari
  grep -q BUDI "$folder/KIDKB.DAT" && grep -q SARI "$folder/KIDKB.DAT" ||
    fail "the second start did not keep the first player"
  [ "$(readlink "$folder/SongList.txt")" = "$second/share/numbrina/SongList.txt" ] ||
    fail "the links do not follow the install to $second"
  [ ! -e "$second/share/numbrina/KIDKB.DAT" ] || fail "scores were written into the installed data"

  # A home where no folder can be made: a clear message and a failure status.
  echo "not a folder" >"$work/file"
  local status=0
  (cd / && env -u XDG_DATA_HOME HOME="$work/file" "$second/bin/numbrina") >"$work/refused.log" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "the game played with an unusable HOME"
  grep -q "numbrina: Cannot create the folder $work/file/.local/share/numbrina" "$work/refused.log" ||
    fail "unclear message for an unusable HOME: $(cat "$work/refused.log")"
}

check_tree() {
  need Xvfb xdotool
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  for file in bin/numbrina share/numbrina/SongList.txt share/applications/numbrina.desktop \
    share/icons/hicolor/48x48/apps/numbrina.png share/icons/hicolor/scalable/apps/numbrina.svg \
    share/doc/numbrina/copyright share/man/man6/numbrina.6.gz; do
    [ -e "$work/prefix/$file" ] || fail "$file is not installed"
  done
  start_xvfb
  check_plays "$work/prefix" "$work/moved"
}

check_deb() {
  need Xvfb xdotool cpack dpkg-deb dpkg-shlibdeps lintian
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$work/cpack.log")"
  local version deb
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
  deb="$work/package/numbrina_${version}_amd64.deb"
  [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"
  dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "library dependencies missing: $(dpkg-deb -f "$deb" Depends)"
  # lintian reads the package while the extracted copy is played (the play mostly waits).
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 &
  lintian=$!
  dpkg-deb -c "$deb" >"$work/contents"
  for file in ./usr/bin/numbrina ./usr/share/numbrina/SongList.txt ./usr/share/applications/numbrina.desktop \
    ./usr/share/metainfo/ ./usr/share/icons/hicolor/256x256/apps/numbrina.png ./usr/share/doc/numbrina/copyright; do
    grep -q " $file" "$work/contents" || fail "$file is not in the package"
  done
  dpkg-deb -x "$deb" "$work/root"
  start_xvfb
  check_plays "$work/root/usr"
  local status=0
  wait "$lintian" || status=$?
  lintian=""
  sed 's/^/lintian: /' "$work/lintian.log"
  [ "$status" -eq 0 ] || fail "lintian found errors (status $status)"
}

# The menu entry's action "Laporan" writes the report into the user's folder
# and hands it to the desktop's browser (here an xdg-open that notes its argument).
check_report_action() {
  local exec page="$work/home/.local/share/numbrina/LAPORAN.HTML"
  exec=$(sed -n '/^\[Desktop Action Report\]/,/^\[/s/^Exec=//p' "$1")
  [ "$exec" = "numbrina --open-report" ] || fail "the Laporan action runs '$exec'"
  mkdir -p "$work/bin" "$work/home"
  printf '#!/bin/sh\nprintf "%%s" "$1" >"%s/opened"\n' "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  # shellcheck disable=SC2086 # the entry's command line, split as the desktop splits it
  (cd / && env -u XDG_DATA_HOME HOME="$work/home" PATH="$work/prefix/bin:$work/bin:/usr/bin:/bin" $exec) \
    >"$work/report.log" 2>&1 || fail "the Laporan action failed: $(cat "$work/report.log")"
  [ -s "$page" ] || fail "no report in the user's folder"
  for _ in $(seq 50); do
    [ -s "$work/opened" ] && break
    sleep 0.1
  done
  [ "$(cat "$work/opened" 2>/dev/null)" = "$page" ] || fail "the report was not handed to the browser"
}

check_metadata() {
  need desktop-file-validate appstreamcli identify
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  local share="$work/prefix/share"
  desktop-file-validate "$share/applications/numbrina.desktop" || fail "desktop entry"
  appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "AppStream metadata"
  check_report_action "$share/applications/numbrina.desktop"
  for size in 48 64 128 256; do
    local png="$share/icons/hicolor/${size}x${size}/apps/numbrina.png"
    [ "$(identify -format '%w x %h' "$png")" = "$size x $size" ] || fail "$png is not $size x $size"
    # Transparent round the tile's corner, opaque in the middle.
    [ "$(convert "$png" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)" = "0 1" ] || fail "$png: corners and middle"
  done
}

"check_$kind"
echo "ok: $kind"
