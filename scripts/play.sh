#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in build/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ ! -x build/numbrina ]; then
  echo "The game is not playable yet: its windows are still being built." >&2
  exit 1
fi
cd build/game && exec ../numbrina
