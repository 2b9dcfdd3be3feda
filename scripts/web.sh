#!/usr/bin/env bash
# Builds the web edition into build-web/ and serves it on 127.0.0.1.
#   scripts/web.sh [--port N]   install what is missing, build the native data and
#                               the web edition, serve build-web/site/ (default port 8080)
#   scripts/web.sh --build      the same without serving
#   scripts/web.sh --web-only   only the web tree (the native tree's data already built;
#                               used by the browser test)
# build-web/site/ is a static site: copy it to any static web host.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
native=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --build) serve=0; shift ;;
    --web-only) serve=0; native=0; shift ;;
    *) echo "usage: scripts/web.sh [--port N] [--build] [--web-only]" >&2; exit 2 ;;
  esac
done

if [ "$native" = 1 ]; then
  bash scripts/setup.sh --test
  # The data and the name entry's pictures are made by the native tool.
  bash scripts/build.sh numbrina_data numbrina_loginpictures
fi

# Emscripten's JavaScript optimiser needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DNUMBRINA_BENCHMARKS=OFF \
    -DNUMBRINA_NATIVE_TREE="${NUMBRINA_NATIVE_TREE:-$PWD/build}" "${launcher[@]}" >/dev/null
fi
cmake --build build-web -j "$(nproc)"

echo "web edition: $PWD/build-web/site"
# Each file and its pre-compressed copy (NAME.gz), which servers send to the
# browsers that accept it.
for file in build-web/site/*; do
  case "$file" in *.gz) continue ;; esac
  packed="$file"
  [ -f "$file.gz" ] && packed="$file.gz"
  echo "${file#build-web/site/} $(stat -c %s "$file") $(stat -c %s "$packed")"
done | awk '{ total += $2; packed += $3; printf "  %-24s %9d bytes, %9d compressed\n", $1, $2, $3 }
            END { printf "  %-24s %9d bytes, %9d compressed\n", "total", total, packed }'
if [ "$serve" = 1 ]; then
  echo "serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site "$port"
fi
