#!/usr/bin/env bash
# Configures and builds the game, its tools, data and tests into build/.
#   scripts/build.sh [TARGET...]   only the named targets
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# ccache lets the build trees (native, sanitizer, other checkouts) share compiled objects.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)" ${1:+--target "$@"}
