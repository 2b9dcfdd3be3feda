#!/usr/bin/env bash
# Builds the unit and end-to-end tests with AddressSanitizer and UBSan in a
# tree of their own (build-asan, or $SANITIZE_BUILD_DIR) and runs them there.
# The game data comes from the normal tree (build/), which must be built first.
# Any memory error, undefined behaviour or leak in our code fails the run;
# tests/sanitizers/lsan.supp names the leaks of system libraries we accept.
set -euo pipefail
cd "$(dirname "$0")/.."
tree="${SANITIZE_BUILD_DIR:-build-asan}"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The test programs run while building too (ctest lists their tests), so the
# options hold for the build as well.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DNUMBRINA_SANITIZE=ON -DNUMBRINA_BENCHMARKS=OFF \
  -DNUMBRINA_DATA_FROM="$PWD/build" "${launcher[@]}" >/dev/null
cmake --build "$tree" -j "$(nproc)"
# The packaging and web edition checks build no code of this tree: they run
# once, in the normal tree.
(cd "$tree" && ctest --output-on-failure -j "$(nproc)" -LE "^(install|web)$" -E "^X11FormTest[.]")
# That test opens real windows in its own process through SDL's X11 and GL
# drivers, which unload their libraries before the leak check: what they keep
# shows only as "<unknown module>", which no suppression can name apart from
# ours. It runs with every memory error checked, without the leak check.
(cd "$tree" && ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
  ctest --output-on-failure -R "^X11FormTest[.]")
