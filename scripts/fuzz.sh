#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang tree and runs each one.
#   scripts/fuzz.sh [SECONDS]     run every target for SECONDS seconds (default 60;
#                                 the test command runs each for 5)
# The tree (build/fuzz, or $FUZZ_BUILD_DIR) is configured once and then built
# incrementally; each target keeps its corpus there, so runs build on each other.
# Inputs that fail are saved in the tree's artifacts folder. Seeds come from
# small pictures written here and, when build/ holds the game data, its files.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
tree="${FUZZ_BUILD_DIR:-build/fuzz}"
# Absolute, since some targets work in a scratch folder of their own.
case "$tree" in /*) ;; *) tree="$PWD/$tree" ;; esac
targets=(fuzz_bmp_bundle fuzz_roster_file fuzz_picture_file fuzz_string_list fuzz_bundle_surfaces fuzz_record)
game=build/game

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$tree/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNUMBRINA_FUZZ=ON -DNUMBRINA_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
fi
cmake --build "$tree" -j "$(nproc)" --target "${targets[@]}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"

# First seeds of an empty corpus: small pictures of a few kinds, a roster of one.
file_header='BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
info_2x2='\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00'
zeros20='\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
seed_bmp_bundle() {
  printf "$file_header$info_2x2"'\x18\x00\x00\x00\x00\x00'"$zeros20"'\x01\x02\x03\x04\x05\x06\x00\x00\x07\x08\x09\x0a\x0b\x0c\x00\x00' >"$1/rgb24"
  printf "$file_header$info_2x2"'\x08\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00''\x00\x00\x00\x00\xff\xff\xff\x00''\x02\x01\x00\x00\x00\x03\x01\x00\x01\x00\x00\x01' >"$1/rle8"
  printf "$file_header$info_2x2"'\x10\x00\x03\x00\x00\x00'"$zeros20"'\x00\xf8\x00\x00\xe0\x07\x00\x00\x1f\x00\x00\x00''\x00\xf8\xe0\x07\x1f\x00\xff\xff' >"$1/bitfields16"
}
seed_picture_file() {
  seed_bmp_bundle "$1"
  # The smallest of the game's JPEG pictures, when the game data is built.
  local jpeg
  jpeg=$(ls -S "$game"/*.jpg 2>/dev/null | tail -n 1 || true)
  if [ -n "$jpeg" ]; then cp "$jpeg" "$1/game.jpg"; fi
}
seed_bundle_surfaces() {
  seed_bmp_bundle "$1"
  cat "$1/rgb24" "$1/bitfields16" "$1/rle8" >"$1/three"
}
seed_string_list() {
  printf 'Ini rumah Budi.\r\nIni sekolah tempat belajar kali dan bagi\r\n\r\nSatu\n' >"$1/lines"
  for list in kata2.txt SongList.txt; do
    if [ -f "$game/$list" ]; then cp "$game/$list" "$1/$list"; fi
  done
}
seed_roster_file() {
  printf '\x01\x00\x00\x00\x00\x00\x00\x00''\x04BUDI\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00''\x07\x00\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00\x80\x00\x00\x00' >"$1/one"
}

seed_record() {
  printf '%s\r\n' 'id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout' \
    'a1-01,a1,2026-12-16T09:15:02+07:00,BUDI,10,x,7,8,56,54,0,4120,line' \
    'a1-02,a1,2026-12-16T09:15:09+07:00,"JOSÉ, ""J""",100,:,56,8,7,7,1,2300,column' >"$1/two"
  printf 'a1-03,a1,2026-12-1' >"$1/cut"
}

for target in "${targets[@]}"; do
  corpus="$tree/corpus/$target"
  artifacts="$tree/artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [ -z "$(ls -A "$corpus")" ]; then "seed_${target#fuzz_}" "$corpus"; fi
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
  case "$target" in
    fuzz_bmp_bundle | fuzz_picture_file | fuzz_bundle_surfaces) options+=(-dict="$PWD/tests/fuzz/bmp.dict") ;;
  esac
  echo "== $target: $seconds s"
  status=0
  "$tree/tests/fuzz/$target" "${options[@]}" "$corpus" >"$tree/$target.log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$tree/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$tree/$target.log" >&2
    echo "$target failed (exit $status); see $tree/$target.log and $artifacts" >&2
    exit "$status"
  fi
done
