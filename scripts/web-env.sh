# shellcheck shell=bash
# Sourced by the web build's scripts: the settings emcc needs on this machine.
#   . scripts/web-env.sh
# Emscripten's own system libraries (libc, libc++) are built once into a cache under build/,
# not into the read-only, frozen cache of the Debian package; the compiler's JavaScript
# optimiser finds Debian's node-acorn on the module path.
hexpop_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export EM_CACHE=$hexpop_root/build/web-deps/emcache
export EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMCC_CORES=${EMCC_CORES:-${HEXPOP_JOBS:-6}}
unset hexpop_root
