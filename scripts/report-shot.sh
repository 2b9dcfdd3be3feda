#!/usr/bin/env bash
# Makes the README's pictures of the report: a made-up record of a class (a few
# children over six weeks, numbrina-recordgen), its report made by the same
# code the game uses, and its first page photographed by headless Chromium.
#   docs/report-child.png   a child's page: grids, facts to practise, ranges, weeks
#   docs/report-class.png   the class page: who needs attention, the class's grids
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
bash scripts/build.sh numbrina-recordgen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page a first child opens at (--first), and the class page (none).
for page in child class; do
  first=()
  [ "$page" = child ] && first=(--first Budi)
  build/numbrina-recordgen --csv "$work/RIWAYAT.CSV" --html "$work/laporan.html" --children 8 --answers 8000 \
    --days 42 --last-day 2026-12-16 --seed 7 "${first[@]}" --place "/home/guru/.local/share/numbrina/RIWAYAT.CSV"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --window-size=820,1250 --screenshot="$work/shot.png" "file://$work/laporan.html" 2>/dev/null
  mv "$work/shot.png" "docs/report-$page.png"
  echo "report-shot: docs/report-$page.png"
done
