#!/usr/bin/env bash
# Installs the game's Debian package with apt on a fresh Debian 12 (bookworm) made by
# debootstrap under build/package-check, and checks it there as a player's machine has it:
# its menu entry and icons where the desktop looks for them, the entry's command found on a
# player's PATH, the game started from that command (a window on SDL's offscreen driver,
# keeping its store in the player's data folder) and a level played to a win headless.
#
#   sudo scripts/check-package.sh                   builds the package with scripts/package.sh
#   sudo HEXPOP_DEB=hexpop_0.1_amd64.deb scripts/check-package.sh
#
# It needs root (debootstrap, chroot) and Debian's mirror (HEXPOP_MIRROR, default
# deb.debian.org); the first run makes the bookworm base (a few minutes), later runs copy it.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "check-package: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run as root: debootstrap and chroot need it"
scripts/install-deps.sh --package-check

deb=${HEXPOP_DEB:-}
if [ -z "$deb" ]; then
  scripts/package.sh
  deb=$(ls build/package/hexpop_*.deb)
fi
[ -f "$deb" ] || fail "no package at $deb"

work=build/package-check
base=$work/bookworm-base
root=$work/root
mirror=${HEXPOP_MIRROR:-http://deb.debian.org/debian}
if [ ! -f "$base/.complete" ]; then
  echo "== debootstrap bookworm from $mirror"
  rm -rf "$base" "$base.tmp"
  debootstrap --variant=minbase bookworm "$base.tmp" "$mirror"
  touch "$base.tmp/.complete"
  mv "$base.tmp" "$base"
fi
# Every check starts from the untouched base (and nothing of a stopped check is still mounted).
umount "$root/proc" 2>/dev/null || true
rm -rf "$root"
cp -a "$base" "$root"
rm "$root/.complete"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/hexpop.deb"

as_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
# The chroot has no terminals for dpkg to log through.
apt() {
  as_root apt-get -o Dpkg::Use-Pty=0 "$@"
}
# A player: not root, a home of their own, the PATH of the system's login shell.
mkdir -p "$root/home/player"
chown nobody:nogroup "$root/home/player"
as_player() {
  chroot --userspec=nobody:nogroup "$root" env -i HOME=/home/player LANG=C.UTF-8 sh -lc "$1"
}

echo "== apt-get install $(basename "$deb")"
apt update -qq
apt install -y -q /tmp/hexpop.deb
as_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' hexpop | grep -q "install ok installed" ||
  fail "the package is not installed"

echo "== the menu entry"
entries=("$root"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "expected one desktop entry, found: ${entries[*]}"
entry=${entries[0]}
desktop-file-validate "$entry"
icon=$(sed -n 's/^Icon=//p' "$entry")
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$icon" ] && [ -n "$exec_line" ] || fail "the entry names no Icon or no Exec"
# The menu finds the icon by its name in the hicolor theme, at each size it draws.
for size in 48x48 64x64 128x128 256x256 512x512; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon named $icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
# The command the menu runs, without its field codes (%f, %U, ...).
command=$(sed 's/ *%[a-zA-Z]//g' <<<"$exec_line")
program=$(as_player "command -v ${command%% *}") || fail "the entry's command ${command%% *} is not on a player's PATH"
echo "Exec=$exec_line runs $program; Icon=$icon in hicolor at 48 to 512 px and scalable"

echo "== started from the menu entry's command"
# The entry's command as the menu runs it, in a window of SDL's offscreen driver; the chroot
# has no sound card, so OpenAL gets its silent output.
as_player "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null $command --max-seconds 3 --screenshot /home/player/window.png" ||
  fail "the game did not start from its menu entry's command"
size=$(stat -c %s "$root/home/player/window.png")
[ "$size" -gt 20000 ] || fail "the window's frame is only $size bytes: nothing was drawn"
store=$(find "$root/home/player/.local/share" -name settings.json 2>/dev/null | head -n1)
[ -n "$store" ] || fail "the window run kept no store in the player's data folder"
echo "a window drew a $size-byte frame; the store is ${store#"$root"}"

echo "== a level played to a win, headless"
cat > "$root/tmp/win.script" <<'SCRIPT'
until scene Game 10
until ready 30
wait 0.1
until ready 30
shoot -70.62 0.8
until ready 30
wait 0.1
until ready 30
tap Squirrel
wait 0.5
shoot -73.62 0.8
until ready 30
wait 0.1
until ready 30
tap Squirrel
wait 0.5
shoot 4.50 0.8
until ready 30
wait 0.1
until ready 30
shoot -75.25 0.8
until ready 30
wait 0.1
until ready 30
shoot -73.62 0.8
until won 60
report
SCRIPT
# The line of shots that wins the first level for seed 1.
as_player "$command --headless --language de --seed 1 --script /tmp/win.script --report /home/player/report.jsonl" ||
  fail "the installed game did not play its script"
tail -n1 "$root/home/player/report.jsonl" | grep -q '"state":"won"' || fail "the level was not won: $(tail -n1 "$root/home/player/report.jsonl")"
echo "the first level was won"

echo "== apt-get purge hexpop"
apt purge -y -q hexpop >/dev/null
for left in usr/games/hexpop usr/share/games/hexpop "${entry#"$root"/}"; do
  [ ! -e "$root/$left" ] || fail "purging left /$left behind"
done
echo "package check passed on a fresh Debian $(cat "$root/etc/debian_version")"
