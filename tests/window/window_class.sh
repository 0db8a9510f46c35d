#!/usr/bin/env bash
# Opens the game's window on a virtual X server and checks its class (WM_CLASS) against the
# menu entry's StartupWMClass: the desktop matches the two to give the window the entry's
# name and icon. The program runs from a copy under another file name, whose name SDL would
# otherwise take as the class.
#
#   window_class.sh GAME DESKTOP_FILE OUT
set -euo pipefail
game="$1"
desktop="$2"
out="$3"
fail() { echo "window class: $*" >&2; exit 1; }
want=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$want" ] || fail "$desktop names no StartupWMClass"
mkdir -p "$out"
rm -f "$out/class-settings.json"
cp "$game" "$out/renamed-game"
export out
# Polls for the window (at most 30 s), then ends the game it started.
got=$(env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS xvfb-run -a -s "-screen 0 600x1000x24" bash -c '
  "$out/renamed-game" --scene Title --language en --settings "$out/class-settings.json" \
    --max-seconds 60 >"$out/class-game.log" 2>&1 &
  game=$!
  class=""
  for _ in $(seq 300); do
    if class=$(xprop -name Hexpop WM_CLASS 2>/dev/null); then break; fi
    class=""
    sleep 0.1
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  printf "%s\n" "$class"')
[ -n "$got" ] || fail "no window named Hexpop appeared; the game wrote: $(cat "$out/class-game.log")"
# WM_CLASS(STRING) = "instance", "class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$got")
[ "$class" = "$want" ] || fail "the window's class is '$class' ($got), the menu entry names '$want'"
echo "the window's class is $class, as the menu entry names it"
