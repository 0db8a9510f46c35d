#!/usr/bin/env bash
# Installs the Debian packages Hexpop needs to build, run and test.
# Only what is missing is installed, so running it again is cheap.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-quicksand
  libbox2d-dev libopenal-dev libtweeny-dev nlohmann-json3-dev
  libstb-dev
  # The music is rendered at build time: FluidSynth with a General MIDI sound font, then
  # encoded to Ogg Vorbis.
  libfluidsynth-dev timgm6mb-soundfont vorbis-tools
  # The texts' catalogs are compiled with gettext; Greek and Cyrillic letters, which the
  # game's font lacks, are drawn with DejaVu.
  gettext fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  # scripts/levels-table.py and bench/window_probe.py.
  python3
)
for flag in "$@"; do
  case "$flag" in
    # The tests drive a real window too, under a virtual X server (xprop, of x11-utils,
    # reads its class); the fuzz targets need clang and its libFuzzer runtime; the web
    # version is built with emscripten (whose optimiser needs node-acorn) and tested in
    # chromium, driven by puppeteer-core from npm; its page cuts the fonts down with
    # fonttools and compresses its files with brotli. ccache keeps compiles between clones.
    --test)
      packages+=(ccache xvfb xauth x11-utils clang libclang-rt-14-dev emscripten node-acorn chromium fonttools brotli)
      # A Node.js that brings its own npm conflicts with Debian's package of it.
      command -v npm > /dev/null 2>&1 || packages+=(npm)
      ;;
    # Building the Debian package and checking it as the desktop and Debian do.
    --package) packages+=(dpkg-dev file desktop-file-utils appstream lintian) ;;
    # Installing the package on a fresh Debian made with debootstrap (scripts/check-package.sh).
    --package-check) packages+=(debootstrap desktop-file-utils) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
