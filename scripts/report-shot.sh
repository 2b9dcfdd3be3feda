#!/usr/bin/env bash
# Makes the README's picture of the report: a made-up record of a class (a few
# children over six weeks, numbrina-recordgen), its report made by the same
# code the game uses, and the first child's page photographed by headless
# Chromium.
#   docs/report-child.png   the child's page: grids, ranges, answers per day
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
bash scripts/build.sh numbrina-recordgen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build/numbrina-recordgen --csv "$work/RIWAYAT.CSV" --html "$work/laporan.html" --children 8 --answers 8000 \
  --days 42 --last-day 2026-12-16 --seed 7 --first Budi --place "/home/guru/.local/share/numbrina/RIWAYAT.CSV"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
  --window-size=820,1200 --screenshot="$work/shot.png" "file://$work/laporan.html" 2>/dev/null
mv "$work/shot.png" docs/report-child.png
echo "report-shot: docs/report-child.png"
