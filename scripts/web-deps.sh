#!/usr/bin/env bash
# Builds the libraries of the web version: SDL2, SDL2_image, SDL2_ttf, FreeType and Box2D,
# compiled with emcc from Debian's own source packages of the very versions the native build
# links, into build/web-deps/prefix (include/, lib/*.a, lib/cmake/). OpenAL is Emscripten's own.
#
# Installs what is missing (emscripten, node-acorn, dpkg-dev, and fonttools and brotli for the
# page), adds a deb-src entry for the
# Debian archive this machine already uses, and fetches the sources with `apt-get source`, which
# checks them against the archive's signed index. Nothing comes from anywhere else.
#
# Each library is rebuilt only when its version, its build flags, the compiler or a library it
# builds on changed, so a second run is quick. Emscripten's own system libraries (libc, libc++)
# are cached under build/web-deps/emcache (see scripts/web-env.sh). Both are also kept outside
# the clone, in $HEXPOP_CACHE_DIR (default ~/.cache/hexpop), so that a fresh clone on this
# machine takes them from there instead of building them again.
#
#   scripts/web-deps.sh                  the libraries, from the kept ones when they match
#   scripts/web-deps.sh --keep-emcache   keeps Emscripten's cache (web.sh, after a build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
jobs=${HEXPOP_JOBS:-6}
. scripts/web-env.sh

# Source package, version, and the -dev package of the native build that must match it.
libraries=(freetype box2d libsdl2 libsdl2-image libsdl2-ttf)
declare -A version=(
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-image]=2.6.3+dfsg-1
  [libsdl2-ttf]=2.20.1+dfsg-2
  [freetype]=2.12.1+dfsg-5+deb12u4
  [box2d]=2.4.1-3
)
declare -A native=(
  [libsdl2]=libsdl2-dev
  [libsdl2-image]=libsdl2-image-dev
  [libsdl2-ttf]=libsdl2-ttf-dev
  [freetype]=libfreetype-dev
  [box2d]=libbox2d-dev
)
declare -A builds_on=(
  [libsdl2-image]=libsdl2
  [libsdl2-ttf]="libsdl2 freetype"
)

fail() { echo "web-deps: $*" >&2; exit 1; }
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# --- The cache outside the clone ---------------------------------------------------------

# What this script builds, and Emscripten's own system libraries, are kept between runs in
# $HEXPOP_CACHE_DIR (default ~/.cache/hexpop), one folder per key of everything they are built
# from, so that a fresh clone on a machine that built them before builds nothing. An entry is
# written under a temporary name and renamed into place once complete, and its list of files
# and sizes is checked before use: a half-written or damaged entry is built again.
cache=${HEXPOP_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/hexpop}
emcache=$deps/emcache
# Emscripten's cache is kept per version of emscripten.
emcache_entry() {
  printf '%s/emcache/%s' "$cache" "$(dpkg-query -W -f='${Package} ${Version} ' emscripten 2>/dev/null |
    sha256sum | cut -d' ' -f1)"
}

# The files of a folder with their sizes, one a line, in a stable order.
listing() { (cd "$1" && find . -type f ! -name '*.lock' -printf '%p %s\n' | LC_ALL=C sort); }
# A complete entry whose files are all there at their sizes.
entry_sound() { [ -f "$1/.complete" ] && [ -f "$1/files" ] && [ "$(listing "$1/tree")" = "$(cat "$1/files")" ]; }
# Copies FOLDER into the cache as ENTRY: into a temporary folder beside it, then renamed into
# place (replacing an older or damaged entry). A copy that fails leaves no entry behind.
keep_in_cache() {
  local folder=$1 entry=$2 tmp old
  mkdir -p "$(dirname "$entry")"
  tmp=$(mktemp -d "$entry.new.XXXXXX")
  chmod 755 "$tmp"
  if ! { cp -a "$folder" "$tmp/tree" && listing "$tmp/tree" >"$tmp/files" && touch "$tmp/.complete"; }; then
    rm -rf "$tmp"
    echo "web-deps: could not keep $folder in $entry" >&2
    return 0
  fi
  if [ -e "$entry" ]; then
    old=$(mktemp -d "$entry.old.XXXXXX")
    mv -T "$entry" "$old/entry" 2>/dev/null || true
    rm -rf "$old"
  fi
  mv -T "$tmp" "$entry" 2>/dev/null || rm -rf "$tmp"  # another run put its own there first
}

# Emscripten's cache: a clone without one starts from the kept one. It fills as the game is
# linked, so scripts/web.sh keeps it again after a build (web-deps.sh --keep-emcache).
if [ "${1:-}" = "--keep-emcache" ]; then
  entry=$(emcache_entry)
  if [ -d "$emcache" ] && { ! entry_sound "$entry" || [ "$(listing "$emcache")" != "$(cat "$entry/files")" ]; }; then
    keep_in_cache "$emcache" "$entry"
  fi
  exit 0
fi
[ $# -eq 0 ] || fail "unknown argument '$1' (only --keep-emcache)"

# --- Packages ------------------------------------------------------------------------------

scripts/install-deps.sh
missing=()
for p in emscripten node-acorn dpkg-dev fonttools brotli; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

emcache_kept=$(emcache_entry)
if [ ! -d "$emcache" ] && entry_sound "$emcache_kept"; then
  rm -rf "$emcache.tmp"
  mkdir -p "$deps"
  cp -a "$emcache_kept/tree" "$emcache.tmp" && mv -T "$emcache.tmp" "$emcache"
fi

for lib in "${libraries[@]}"; do
  have=$(dpkg-query -W -f='${source:Version}' "${native[$lib]}" 2>/dev/null || true)
  [ "$have" = "${version[$lib]}" ] ||
    fail "${native[$lib]} is ${have:-not installed}, but this script builds $lib ${version[$lib]}; update the versions in scripts/web-deps.sh"
done

# --- Source entries ------------------------------------------------------------------------

# Only a library that must be built needs its source: the deb-src entries and the archive's
# index are set up once, before the first fetch.
sources_ready=0
ensure_sources() {
  [ "$sources_ready" = 1 ] && return
  sources_ready=1
  # A deb-src twin of every enabled Debian stanza that has none. Other archives are left out.
  deb_src_entries() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      if [ -f "$f" ] && [ "$f" != "$src_list" ]; then cat "$f"; echo; fi
    done | awk '
      function flush() {
        if (n && types ~ /(^| )deb( |$)/ && types !~ /deb-src/ && uris ~ /debian/ && enabled != "no") {
          print "Types: deb-src"
          for (i = 1; i <= n; i++) if (lines[i] !~ /^(Types|Architectures):/) print lines[i]
          print ""
        }
        n = 0; types = ""; uris = ""; enabled = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        if (/^Types:/) { types = $0; sub(/^Types:[ \t]*/, "", types) }
        if (/^URIs:/) uris = $0
        if (/^Enabled:/) { enabled = tolower($2) }
        lines[++n] = $0
      }
      END { flush() }'
    # One-line entries: "deb [options] URI suite components".
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f"
    done
  }

  src_list=/etc/apt/sources.list.d/hexpop-deb-src.sources
  entries=$(deb_src_entries)
  one_line=$(printf '%s\n' "$entries" | grep '^deb-src ' || true)
  stanzas=$(printf '%s\n' "$entries" | grep -v '^deb-src ' || true)
  changed=0
  if [ -n "$(printf '%s' "$stanzas" | tr -d '[:space:]')" ]; then
    if [ ! -f "$src_list" ] || [ "$(cat "$src_list")" != "$stanzas" ]; then
      printf '%s\n' "$stanzas" | $sudo tee "$src_list" >/dev/null
      changed=1
    fi
  fi
  src_list_one=/etc/apt/sources.list.d/hexpop-deb-src.list
  if [ -n "$one_line" ]; then
    if [ ! -f "$src_list_one" ] || [ "$(cat "$src_list_one")" != "$one_line" ]; then
      printf '%s\n' "$one_line" | $sudo tee "$src_list_one" >/dev/null
      changed=1
    fi
  fi

  has_sources() {
    local lib
    for lib in "${libraries[@]}"; do
      # grep reads it all: with pipefail an early exit would fail the pipe.
      apt-cache showsrc --only-source "$lib" 2>/dev/null | grep -cx "Version: ${version[$lib]}" >/dev/null || return 1
    done
  }
  if [ "$changed" = 1 ] || ! has_sources; then
    $sudo apt-get update -qq
    has_sources || fail "the Debian archive offers no source of these versions: $(for l in "${libraries[@]}"; do printf '%s=%s ' "$l" "${version[$l]}"; done)"
  fi
}

# --- Sources -------------------------------------------------------------------------------

mkdir -p "$deps/src" "$deps/stamps" "$prefix"
apt_as=()
if [ "$(id -u)" -eq 0 ]; then apt_as=(-o APT::Sandbox::User=root); fi

# Unpacks the patched source tree of a library into $src, fetched once per version.
fetch_source() {
  local lib=$1 tree
  src=$deps/src/$lib-${version[$lib]}
  [ -f "$src/.unpacked" ] && return
  ensure_sources
  rm -rf "$src" "$src.fetch"
  mkdir -p "$src.fetch"
  (cd "$src.fetch" && apt-get "${apt_as[@]}" source -qq --only-source "$lib=${version[$lib]}" >/dev/null) ||
    fail "apt-get source $lib=${version[$lib]} failed"
  tree=$(find "$src.fetch" -mindepth 1 -maxdepth 1 -type d)
  if [ -z "$tree" ] || [ "$(printf '%s\n' "$tree" | wc -l)" != 1 ]; then
    fail "unexpected layout from apt-get source $lib"
  fi
  mv "$tree" "$src"
  rm -rf "$src.fetch"
  touch "$src/.unpacked"
}

# --- Builds --------------------------------------------------------------------------------

# Compiler flags of every library; part of each stamp.
cflags="-O2"
declare -A cmake_args=(
  [freetype]="-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  [box2d]="-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF"
  [libsdl2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF"
  [libsdl2-image]="-DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF"
  [libsdl2-ttf]="-DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF"
)
# Run in the prefix after a library's install. SDL2_image 2.6.3's package file asks for libpng
# even when its built-in stb_image reads PNG and libpng is never linked. Its SVG rasteriser's
# headers (nanosvg) go beside it: the page rasterises big pictures in bands with the very
# same code, parsing each picture once.
declare -A after_install=(
  [libsdl2-image]="sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' lib/cmake/SDL2_image/SDL2_imageConfig.cmake && grep -q 'SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB' lib/cmake/SDL2_image/SDL2_imageConfig.cmake && mkdir -p include/nanosvg && cp \"\$src/nanosvg.h\" \"\$src/nanosvgrast.h\" include/nanosvg/"
)

compiler=$(emcc --version | sed -n 1p)
# What a library's build depends on: its version, flags, the compiler, and what it builds on.
stamp_key() {
  local lib=$1 dep key
  key="$lib ${version[$lib]} | $cflags | ${cmake_args[$lib]} | ${after_install[$lib]:-} | $compiler"
  for dep in ${builds_on[$lib]:-}; do key+=" | $(stamp_key "$dep")"; done
  printf '%s' "$key" | sha256sum | cut -d' ' -f1
}

build_library() {
  local lib=$1 src key stamp=$deps/stamps/$1 work=$deps/build/$1 log=$deps/build/$1.log
  key=$(stamp_key "$lib")
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    return
  fi
  fetch_source "$lib"
  echo "Building $lib ${version[$lib]} with emcc"
  rm -rf "$work" "$stamp"
  mkdir -p "$work"
  # shellcheck disable=SC2086  # the argument lists split on purpose
  if ! {
    emcmake cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      ${cmake_args[$lib]} &&
      cmake --build "$work" -j "$jobs" &&
      cmake --install "$work" &&
      (cd "$prefix" && eval "${after_install[$lib]:-true}")
  } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "building $lib failed (whole log: $log)"
  fi
  printf '%s\n' "$key" >"$stamp"
}

# The whole prefix, kept under one key of every library's key and the headers'.
header_key=$(dpkg-query -W -f='${Package} ${Version}\n' nlohmann-json3-dev libtweeny-dev libstb-dev)
prefix_key=$(for lib in "${libraries[@]}"; do stamp_key "$lib"; echo; done; printf '%s\n' "$header_key")
prefix_key=$(printf '%s' "$prefix_key" | sha256sum | cut -d' ' -f1)
prefix_entry=$cache/web-deps/$prefix_key
if entry_sound "$prefix_entry"; then
  if [ "$(readlink "$prefix" || true)" != "$prefix_entry/tree" ]; then
    rm -rf "$prefix" "$deps/stamps"
    ln -s "$prefix_entry/tree" "$prefix"
  fi
  echo "Web libraries ready in $prefix (kept in $prefix_entry)"
  exit 0
fi
# A prefix taken from the cache is never built into: the libraries are built afresh.
if [ -L "$prefix" ]; then
  rm -rf "$prefix" "$deps/stamps"
  mkdir -p "$prefix" "$deps/stamps"
fi

for lib in "${libraries[@]}"; do
  build_library "$lib"
done

# The header-only libraries come straight from their Debian packages, copied into the prefix so
# that the cross build finds them there and never puts the host's /usr/include on its path.
if [ ! -f "$deps/stamps/headers" ] || [ "$(cat "$deps/stamps/headers")" != "$header_key" ]; then
  rm -rf "$prefix/include/nlohmann" "$prefix/include/tweeny" "$prefix/include/stb" "$prefix/share/cmake/nlohmann_json"
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/tweeny /usr/include/stb "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  printf '%s\n' "$header_key" >"$deps/stamps/headers"
fi
keep_in_cache "$prefix" "$prefix_entry"
echo "Web libraries ready in $prefix"
