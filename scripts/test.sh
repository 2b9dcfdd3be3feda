#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, end-to-end), the
# same tests again under the address and undefined-behaviour sanitizers, and
# short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
bash scripts/sanitize.sh
bash scripts/fuzz.sh 5
