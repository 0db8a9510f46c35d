#!/usr/bin/env bash
# Builds the Debian package of a build and checks what it holds and what it depends on.
#
#   package_files.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
id="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/hexpop-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

# A plain cpack in the build folder writes the package there (scripts/package.sh and the
# README say build/package/), not into a folder below it.
grep -qxF "set(CPACK_PACKAGE_DIRECTORY \"$(cd "$build" && pwd)\")" "$build/CPackConfig.cmake" ||
  fail "cpack writes the package elsewhere: $(grep CPACK_PACKAGE_DIRECTORY "$build/CPackConfig.cmake")"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work" -maxdepth 1 -name 'hexpop_*.deb' | head -n1)
[ -n "$deb" ] || fail "no package was written"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
for file in /usr/games/hexpop \
    /usr/share/games/hexpop/assets/Sprites/sprites/bubble_red.svg \
    /usr/share/games/hexpop/assets/levels/001.level /usr/share/games/hexpop/assets/levels/100.level \
    /usr/share/games/hexpop/assets/music/be_happy.notes /usr/share/games/hexpop/music/be_happy.ogg /usr/share/games/hexpop/locale/de.mo \
    "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
    "/usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "/usr/share/icons/hicolor/48x48/apps/$id.png" "/usr/share/icons/hicolor/512x512/apps/$id.png" \
    /usr/share/man/man6/hexpop.6.gz /usr/share/doc/hexpop/copyright /usr/share/doc/hexpop/changelog.gz; do
  grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
outside=$(grep -v '^/usr/' "$work/files" | grep -vx '/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
! grep -q '/source/\|\.py$' "$work/files" || fail "the art generator is packaged"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libbox2d2 fonts-quicksand fonts-dejavu-extra libc6; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# The music is rendered when the game is built: the synthesiser is no dependency of the game.
for unneeded in libfluidsynth3 timgm6mb-soundfont; do
  ! grep -q "\b$unneeded\b" <<<"$depends" || fail "Depends names $unneeded: $depends"
done
echo "package $(basename "$deb") holds $(wc -l <"$work/files") entries; Depends: $depends"
