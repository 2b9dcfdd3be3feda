#!/usr/bin/env bash
# Builds and runs every benchmark: the drawing engine's copies and a whole
# walk-mode frame, text drawing, and opening music.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for bench in video_bench gfx_bench media_bench; do
  echo "== $bench"
  "build/tests/$bench/$bench" "$@"
done
