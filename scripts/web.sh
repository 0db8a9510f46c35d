#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the web version into build/web and
# serves it on http://127.0.0.1:8000 (open it in a phone's browser with --host).
#
#   scripts/web.sh                   build, then serve on 127.0.0.1:8000
#   scripts/web.sh --host ADDRESS    serve on ADDRESS (0.0.0.0: every address of this machine)
#   scripts/web.sh build             build only
#
# The tracks and the icons come from a native build (FluidSynth has no web build):
# build/web-native, or the folder $HEXPOP_WEB_NATIVE names (scripts/test.sh passes its own).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

host=127.0.0.1
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    build) serve=0 ;;
    --host)
      [ $# -ge 2 ] || { echo "web.sh: --host needs an address" >&2; exit 2; }
      host=$2
      shift
      ;;
    --host=*) host=${1#--host=} ;;
    -h | --help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

jobs=${HEXPOP_JOBS:-4}
# Installs the native packages and emscripten, and builds the libraries (quick when cached).
scripts/web-deps.sh

native=${HEXPOP_WEB_NATIVE:-$root/build/web-native}
case "$native" in /*) ;; *) native=$root/$native ;; esac
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXPOP_TESTS=OFF -DHEXPOP_BENCH=OFF
fi
cmake --build "$native" -j "$jobs" --target hexpop hexpop_music hexpop-icon
mkdir -p "$native/web-icons"
for size in 192 512; do
  icon=$native/web-icons/icon-$size.png
  if [ ! -f "$icon" ] || [ assets/icon/hexpop.svg -nt "$icon" ]; then
    ASAN_OPTIONS=detect_leaks=0 "$native/hexpop-icon" assets/icon/hexpop.svg "$size" "$icon"
  fi
done
# The launcher's own shape (a circle, a squircle) cuts this one without losing the picture.
icon=$native/web-icons/icon-maskable-512.png
if [ ! -f "$icon" ] || [ assets/icon/hexpop.svg -nt "$icon" ]; then
  ASAN_OPTIONS=detect_leaks=0 "$native/hexpop-icon" --maskable assets/icon/hexpop.svg 512 "$icon"
fi

. scripts/web-env.sh
if [ ! -f build/web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web -G Ninja -DHEXPOP_WEB=ON -DCMAKE_BUILD_TYPE=Release -DHEXPOP_WEB_NATIVE="$native"
else
  cmake build/web -DHEXPOP_WEB_NATIVE="$native" > /dev/null
fi
cmake --build build/web -j "$jobs" --target hexpop_page
# The link filled Emscripten's cache with what the game needs: kept for the next clone.
scripts/web-deps.sh --keep-emcache
echo "Built the web version into build/web"

[ "$serve" -eq 1 ] || exit 0
# Only the page's files, with the usual security headers (scripts/web-serve.py).
exec python3 scripts/web-serve.py --bind "$host" --port 8000 build/web
