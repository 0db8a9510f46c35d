#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (so nothing can be
# found at the path it was installed to, nor in the build tree), and checks that the
# installed game has everything a desktop expects and plays a level from there.
#
#   installed_tree.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
id="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/hexpop-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installed tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
root="$work/moved"

for file in games/hexpop \
    share/games/hexpop/assets/Sprites/sprites/bubble_red.svg \
    share/games/hexpop/assets/Backgrounds/title.svg \
    share/games/hexpop/assets/levels/001.level share/games/hexpop/assets/levels/100.level \
    share/games/hexpop/assets/music/be_happy.notes share/games/hexpop/music/be_happy.ogg share/games/hexpop/locale/de.mo \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    share/man/man6/hexpop.6.gz share/doc/hexpop/copyright share/doc/hexpop/changelog.gz; do
  [ -f "$root/$file" ] || fail "missing $file"
done
[ -x "$root/games/hexpop" ] || fail "games/hexpop is not executable"
for size in 48 64 128 256 512; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "missing the $size px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the $size px icon is ${w}x${h}"
done
[ -z "$(find "$root/share/games/hexpop" -name '*.py')" ] || fail "the art generator was installed"
gzip -t "$root/share/man/man6/hexpop.6.gz" || fail "the manual page is not gzip data"

"$root/games/hexpop" --version | grep -qx "hexpop [0-9][0-9.]*" || fail "--version printed no version"

# One level's start and a shot, headless, from the moved prefix.
cat > "$work/play.script" <<'SCRIPT'
until scene Game 10
until ready 30
shoot 0 0.8
wait 1
report
SCRIPT
(cd "$work" && "$root/games/hexpop" --headless --language en --seed 7 --script play.script \
    --report report.jsonl --screenshot shot.png) || fail "the installed game did not play"
tail -n1 "$work/report.jsonl" | grep -q '"reason":"script"' || fail "the run did not finish its script"
[ "$(stat -c %s "$work/shot.png")" -gt 20000 ] || fail "the installed game drew nothing"

# Without its own art the installed game stops: it never falls back to the build's.
rm -rf "$root/share/games/hexpop/assets"
if out=$("$root/games/hexpop" --headless --max-seconds 1 2>&1); then fail "it ran without its art"; fi
grep -qF "asset folder not found: $root/share/games/hexpop/assets" <<<"$out" || fail "unexpected: $out"

# The desktop's own validators, where they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$id.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml"
fi
echo "installed tree complete; the game played from $root"
