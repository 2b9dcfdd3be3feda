#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, end-to-end, short fuzz runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
if [ -x scripts/fuzz.sh ]; then bash scripts/fuzz.sh 5; fi
