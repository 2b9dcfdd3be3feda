#!/usr/bin/env bash
# Makes the README's pictures of the installed game on a desktop: the game is
# installed into a temporary prefix, found in the menu of a light desktop
# (IceWM on Xvfb, 1024 x 768) under Education, started from there, given a
# name, and asked to end on its main screen, where it shows its drawn
# confirmation box.
#   docs/desktop-menu.png     the menu with the game's entry and icon
#   docs/desktop-confirm.png  the whole desktop with the game and its box
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --docs
bash scripts/build.sh
docs=$PWD/docs
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install build --prefix "$work/usr" >/dev/null

# A user of its own whose menu lists only what this prefix installed.
export HOME="$work/home" XDG_DATA_DIRS="$work/usr/share" PATH="$work/usr/bin:$PATH"
unset XDG_DATA_HOME XDG_CONFIG_HOME
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
mkdir -p "$HOME/.icewm"
echo 'includeprog icewm-menu-fdo' >"$HOME/.icewm/menu"
: >"$HOME/.icewm/toolbar"
cat >"$HOME/.icewm/preferences" <<PREFS
TaskBarShowWorkspaces=0
TaskBarShowMailboxStatus=0
TaskBarShowCPUStatus=0
TaskBarShowNetStatus=0
TaskBarShowMEMStatus=0
TaskBarShowShowDesktopButton=0
TaskBarShowWindowListMenu=0
ShowSettingsMenu=0
ShowHelp=0
ShowLogoutMenu=0
ShowRun=0
ShowWindowList=0
ShowThemesMenu=0
ShowProgramsMenu=0
ShowAbout=0
ShowFocusModeMenu=0
IconPath="$work/usr/share/icons/hicolor/48x48/apps:$work/usr/share/icons/hicolor/scalable/apps"
PREFS

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "desktop-shot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# A background of our own in place of the theme's picture.
convert -size 1024x768 gradient:'#6A9AC8-#2D5680' "$work/background.png"
icewmbg --image="$work/background.png" >"$work/icewmbg.log" 2>&1 &
pids+=($!)
icewm >"$work/icewm.log" 2>&1 &
pids+=($!)

shot() { xwd -root -silent | convert xwd:- "$@"; }
# Waits (about ten seconds at most) for a visible window whose name matches.
wait_for_window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "desktop-shot: no window \"$1\" appeared" >&2
  exit 1
}

sleep 2
# The start menu (Ctrl+Esc), then Education > Math > Numbrina.
xdotool key ctrl+Escape
sleep 0.5
xdotool key Down
sleep 0.3
xdotool key Right
sleep 0.5
xdotool key Right
sleep 0.5
shot -crop 400x200+0+568 +repage "$docs/desktop-menu.png"
xdotool key Return

# The name entry: the game's first visible window.
for _ in $(seq 100); do
  game=""
  for pid in $(pgrep -x numbrina || true); do
    [ "$(readlink "/proc/$pid/exe")" = "$work/usr/bin/numbrina" ] && game=$pid
  done
  [ -n "$game" ] && xdotool search --onlyvisible --pid "$game" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "$game" ] || { echo "desktop-shot: the menu did not start the game" >&2; exit 1; }
sleep 1
xdotool type --delay 40 sari
xdotool key --delay 40 Return
wait_for_window '^Tabel nilai SARI$'
sleep 1
xdotool key Escape
wait_for_window '^Confirm$'
sleep 1
shot "$docs/desktop-confirm.png"
xdotool key Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
[ -f "$HOME/.local/share/numbrina/KIDKB.DAT" ] || { echo "desktop-shot: the game saved no scores" >&2; exit 1; }
echo "desktop-shot: wrote docs/desktop-menu.png and docs/desktop-confirm.png"
