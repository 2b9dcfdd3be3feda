#!/usr/bin/env bash
# Builds and runs every benchmark (drawing engine, text, music, every screen's
# whole frame, the report of a school year's record, practice mode's simulation, start-up, opening the game
# window and the share of a core taken standing still in it under Xvfb), runs
# the usual-SDL2 reference frame (peer_frame.c) in the same invocation, and
# prints one table of our frames beside the reference with the ratios and goals.
#   BENCH_REPETITIONS=N  repetitions of each benchmark (default 5)
#   PEER_FRAME=FILE      the reference's source, when it is not found by itself
# Further arguments go to every Google Benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
repetitions="${BENCH_REPETITIONS:-5}"
out="$PWD/build/bench"  # absolute: the frame benchmark runs the game in a folder of its own
mkdir -p "$out"
rm -f "$out"/*.csv "$out"/peer.txt

run() {  # run NAME COMMAND...: one Google Benchmark program, its figures kept as CSV
  local name=$1
  shift
  echo "== $name"
  "$@" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$name.csv" --benchmark_out_format=csv "${extra[@]}"
}
extra=("$@")

for bench in video_bench gfx_bench media_bench frame_bench report_bench; do
  run "$bench" "build/tests/$bench/$bench"
done

# Recording an answer into the record (budget < 1 ms, printed beside the time).
run record_bench build/tests/record_bench/record_bench

# The record commands as the program runs them, on a class's school year (one
# million answers) and on ten: time and peak memory of --report, --summary and
# --forget (budget: under 2 s and 120 MB at a million, memory growing no
# faster than the answers).
record_commands() {
  local dir="$out/record-commands" answers command file seconds_kb
  mkdir -p "$dir/play"
  : >"$out/record_commands.txt"
  for answers in 1000000 10000000; do
    file="$dir/record-$answers.csv"
    build/numbrina-recordgen --csv "$file" --answers "$answers" --children 30 --days 280 \
      --last-day 2026-12-16 >/dev/null
    for command in report summary forget; do
      case $command in
        report) set -- build/numbrina --report "$dir/out.html" "$file" ;;
        summary) set -- build/numbrina --summary "$dir/out.csv" "$file" ;;
        forget) cp "$file" "$dir/play/RIWAYAT.CSV"
                set -- env -C "$dir/play" "$PWD/build/numbrina" --forget Budi ;;
      esac
      # Seconds and the peak resident memory (KB) of the command alone.
      seconds_kb=$(python3 -c 'import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
print(f"{time.monotonic() - start:.2f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")' "$@")
      echo "$command $answers $seconds_kb" >>"$out/record_commands.txt"
    done
    rm -f "$file" "$dir/play/RIWAYAT.CSV" "$dir/out.html" "$dir/out.csv"
  done
}
echo "== record commands (--report, --summary, --forget of 1 M and 10 M answers)"
record_commands

# Practice mode against the original draw on a learner model (figures, not times).
run practice_bench build/tests/practice_bench/practice_bench

# Start-up, the game window and standing still in it on a display of their own.
if command -v xvfb-run >/dev/null; then
  # The shares of a core are counters of their own: a run of their own (one
  # CSV file holds the counters its first benchmark names).
  run window_bench xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/frame_bench/window_bench \
    --benchmark_filter='StartUp|OpenGame|WalkFrame' ||
    echo "bench: the window benchmark failed; its rows are left out" >&2
  run window_share xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/frame_bench/window_bench \
    --benchmark_filter=StandingStill ||
    echo "bench: the standing-still benchmark failed; its rows are left out" >&2
else
  echo "bench: xvfb-run is missing (scripts/setup.sh installs xvfb); start-up and opening are left out" >&2
fi

# The reference: next to this checkout (../shared/bench), or next to the main
# checkout of a git worktree.
peer="${PEER_FRAME:-}"
if [ -z "$peer" ]; then
  for root in .. "$(dirname "$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo .)")/.."; do
    if [ -f "$root/shared/bench/peer_frame.c" ]; then
      peer="$root/shared/bench/peer_frame.c"
      break
    fi
  done
fi
if [ -n "$peer" ] && [ -f "$peer" ]; then
  # Built as it is, and once more with its clock read as this process's
  # processor time, the measure of the table (see scripts/bench-table.awk).
  flags=$(pkg-config --cflags sdl2 SDL2_ttf)
  libs=$(pkg-config --libs sdl2 SDL2_ttf)
  printf '%s\n' '#include <time.h>' \
    'int peer_processor_clock(clockid_t id, struct timespec *t) { (void)id; return clock_gettime(CLOCK_PROCESS_CPUTIME_ID, t); }' \
    >"$out/peer_clock.c"
  cc -O2 "$peer" $flags $libs -o "$out/peer_frame"
  cc -O2 -c -Dclock_gettime=peer_processor_clock "$peer" $flags -o "$out/peer_frame.o"
  cc -O2 -c "$out/peer_clock.c" -o "$out/peer_clock.o"
  cc "$out/peer_frame.o" "$out/peer_clock.o" $libs -o "$out/peer_frame_processor"
  echo "== peer_frame ($peer), wall clock"
  "$out/peer_frame"
  echo "== peer_frame, processor time, $repetitions runs"
  for _ in $(seq "$repetitions"); do "$out/peer_frame_processor" | tee -a "$out/peer.txt"; done
else
  echo "bench: the reference peer_frame.c was not found (looked in ../shared/bench; set PEER_FRAME=FILE):" \
    "the table has no reference and no ratios to it" >&2
fi

echo
echo "| record command | answers | time | peak memory | per answer | goal |"
echo "|---|---|---|---|---|---|"
awk '{ printf "| --%s | %d M | %.2f s | %.0f MB | %.0f B | %s |\n", $1, $2 / 1e6, $3, $4 / 1024, $4 * 1024 / $2,
       $2 == 1000000 ? ($3 <= 2 && $4 <= 120 * 1024 ? "≤ 2 s, ≤ 120 MB: met" : "≤ 2 s, ≤ 120 MB: MISSED") : "grows with the answers" }' \
  "$out/record_commands.txt"
echo
awk -f scripts/bench-table.awk "$out"/video_bench.csv "$out"/frame_bench.csv "$out"/report_bench.csv \
  "$out"/record_bench.csv "$out"/practice_bench.csv \
  $( [ -f "$out/window_bench.csv" ] && echo "$out/window_bench.csv") \
  $( [ -f "$out/window_share.csv" ] && echo "$out/window_share.csv") \
  $( [ -f "$out/peer.txt" ] && echo "$out/peer.txt")
