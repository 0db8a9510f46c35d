#!/usr/bin/env bash
# Builds the Debian package of the game in build/package, with Debian's hardening flags,
# takes its screenshots with the game's own --screenshot option, and checks the result with
# desktop-file-validate, appstreamcli and lintian.
#
#   scripts/package.sh        HEXPOP_HOMEPAGE=https://... scripts/package.sh
#
# With HEXPOP_HOMEPAGE set, the AppStream file lists the screenshots under
# $HEXPOP_HOMEPAGE/screenshots/, and build/package/screenshots/ holds the files to publish there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXPOP_TESTS=OFF -DHEXPOP_BENCH=OFF \
  -DHEXPOP_HOMEPAGE="${HEXPOP_HOMEPAGE:-}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j "${JOBS:-6}"

# Screenshots of play (the help closed, one shot fired) and of the map, as the AppStream
# file names them.
shots="$build/screenshots"
mkdir -p "$shots"
cat > "$build/play.script" <<'SCRIPT'
until scene Game 10
until ready 30
key back
wait 0.8
shoot -12 0.9
wait 2
SCRIPT
"$build/hexpop" --headless --language en --seed 3 --screen 720x1280 --script "$build/play.script" \
  --report /dev/null --screenshot "$shots/play.png"
"$build/hexpop" --headless --language en --scene Map --screen 720x1280 --max-seconds 2 \
  --screenshot "$shots/map.png"

rm -f "$build"/hexpop_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/hexpop_*.deb)

# The packaged files, checked as the desktop reads them.
root="$build/unpacked"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
root="$root/usr"
echo "== desktop-file-validate"
desktop-file-validate "$root"/share/applications/*.desktop
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$root"/share/metainfo/*.metainfo.xml
echo "== lintian"
lintian --fail-on error "$deb"
echo "Package: $deb"
echo "Screenshots to publish under \${HEXPOP_HOMEPAGE}/screenshots/: $shots"
