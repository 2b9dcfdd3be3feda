#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang tree and runs each one.
#   scripts/fuzz.sh [SECONDS]     run every target for SECONDS seconds (default 5)
# The tree (build/fuzz, or $FUZZ_BUILD_DIR) is configured once and then built
# incrementally; each target keeps its corpus there, so runs build on each other.
# Inputs that fail are saved in the tree's artifacts folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
tree="${FUZZ_BUILD_DIR:-build/fuzz}"
targets=(fuzz_bmp_bundle fuzz_roster_file)

if [ ! -f "$tree/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNUMBRINA_FUZZ=ON -DNUMBRINA_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$tree" -j "$(nproc)" --target "${targets[@]}"

# First seeds of an empty corpus: small pictures of a few kinds, a roster of one.
file_header='BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
info_2x2='\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00'
zeros20='\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
seed_bmp_bundle() {
  printf "$file_header$info_2x2"'\x18\x00\x00\x00\x00\x00'"$zeros20"'\x01\x02\x03\x04\x05\x06\x00\x00\x07\x08\x09\x0a\x0b\x0c\x00\x00' >"$1/rgb24"
  printf "$file_header$info_2x2"'\x08\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00''\x00\x00\x00\x00\xff\xff\xff\x00''\x02\x01\x00\x00\x00\x03\x01\x00\x01\x00\x00\x01' >"$1/rle8"
  printf "$file_header$info_2x2"'\x10\x00\x03\x00\x00\x00'"$zeros20"'\x00\xf8\x00\x00\xe0\x07\x00\x00\x1f\x00\x00\x00''\x00\xf8\xe0\x07\x1f\x00\xff\xff' >"$1/bitfields16"
}
seed_roster_file() {
  printf '\x01\x00\x00\x00\x00\x00\x00\x00''\x04BUDI\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00''\x07\x00\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00\x80\x00\x00\x00' >"$1/one"
}

for target in "${targets[@]}"; do
  corpus="$tree/corpus/$target"
  artifacts="$tree/artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [ -z "$(ls -A "$corpus")" ]; then "seed_${target#fuzz_}" "$corpus"; fi
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
  if [ "$target" = fuzz_bmp_bundle ]; then options+=(-dict=tests/fuzz/bmp.dict); fi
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
