#!/usr/bin/env bash
# Starts the game in a real window on a virtual X server, lets the title scene run for two
# seconds and checks that the window's last frame was written and is a picture, not a blank.
set -euo pipefail
game="$1"
out="$2"
mkdir -p "$out"
rm -f "$out/window.png" "$out/settings.json"
xvfb-run -a -s "-screen 0 600x1000x24" \
  "$game" --scene Title --language en --settings "$out/settings.json" \
  --max-seconds 2 --screenshot "$out/window.png"
size=$(stat -c %s "$out/window.png")
if [ "$size" -lt 20000 ]; then
  echo "the window's screenshot is only $size bytes: nothing was drawn" >&2
  exit 1
fi
echo "window opened and drew a $size-byte frame"
