#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test headless, the web version's in headless chromium,
# then each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
# Before the long build: no code includes a layer above its own (ctest runs it again).
scripts/check-layers.sh
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
# Compiles go through ccache when it is installed: its cache (~/.cache/ccache) outlives the
# clone, so a fresh clone compiles only what changed since the last run on this machine.
launcher=()
if command -v ccache > /dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DHEXPOP_SANITIZE=ON -DHEXPOP_WERROR="$werror" "${launcher[@]}"
cmake --build build/test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
# The web version, built with the music and icons of the build above, played in chromium.
HEXPOP_WEB_NATIVE=build/test scripts/web-test.sh
# The fuzz targets run side by side, so this adds about a minute.
if command -v clang++ > /dev/null 2>&1; then
  scripts/fuzz.sh 60
else
  echo "clang++ not found: the fuzz targets were not run (scripts/install-deps.sh --test installs it)"
fi
