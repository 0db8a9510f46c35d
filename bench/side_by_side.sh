#!/usr/bin/env bash
# Hexpop and Frozen Bubble side by side, each in a window on its own virtual X server
# (540x960): CPU (% of one core), peak memory and threads, and the time to the first
# drawn frame of a level. A measurement to read, not a test: it prints and exits 0.
#
#   bench/side_by_side.sh [--hexpop-only] [HEXPOP_BINARY] [SECONDS]
#
# --hexpop-only measures Hexpop alone (nothing else is installed or run), for comparing two
# builds of it on one machine.
#
# Hexpop runs level 45 twice: idle, aiming (nobody touches it), and in play (a script
# shoots every second or so). Frozen Bubble runs solo level 1, idle (no time limit) and
# with its shooting time limit (it shoots by itself). CPU is taken over SECONDS (20) after a
# warm-up (16 s for Hexpop: the level's introduction runs about 13 s; 3 s for Frozen Bubble),
# and over the whole run from exec; memory is the peak RSS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
peer=1
if [ "${1:-}" = "--hexpop-only" ]; then
  peer=0
  shift
fi
game="${1:-$here/../build/release/hexpop}"
seconds="${2:-20}"
probe="$here/window_probe.py"

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v python3 >/dev/null || need+=(python3)
[ "$peer" = 0 ] || [ -x /usr/games/frozen-bubble ] || need+=(frozen-bubble)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
if [ ! -x "$game" ]; then
  echo "no game at $game (build it: cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHEXPOP_SANITIZE=OFF)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Level 45 is the 45th of the table (numbered from 0 in the store).
settings() { echo '{"CurrentLevel": 44, "HighestLevel": 44}' >"$work/$1.json"; echo "$work/$1.json"; }
{
  for n in $(seq 1 70); do
    angles=(-30 20 0 -12 35 8 -40 15)
    echo "until ready 30"
    echo "wait 0.5"
    echo "shoot ${angles[$((n % 8))]} 0.8"
  done
} >"$work/play.txt"

run_time=$((seconds + 16 + 5))
echo "Side by side under Xvfb 540x960, CPU over $seconds s after the warm-up; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-34s %10s %10s %10s %8s\n' "" "CPU steady" "CPU whole" "peak RSS" "threads"
row() {
  local name="$1"
  local warmup="$2"
  shift 2
  read -r steady whole rss threads < <(python3 "$probe" usage "$seconds" "$warmup" -- "$@")
  printf '%-34s %9s%% %9s%% %7s MB %8s\n' "$name" "$steady" "$whole" "$rss" "$threads"
}
row "Hexpop level 45, idle aiming" 16 "$game" --scene Game --seed 45 --settings "$(settings idle)" --max-seconds "$run_time"
row "Hexpop level 45, in play" 16 "$game" --scene Game --seed 45 --settings "$(settings play)" --script "$work/play.txt"
# Frozen Bubble (SDL 1.2) finds no X display unless told the driver, and stops at start-up
# where no sound card opens; it runs without sound (Hexpop plays silent there too).
fb=(env SDL_VIDEODRIVER=x11 /usr/games/frozen-bubble --no-fullscreen --no-sound)
if [ "$peer" = 1 ]; then
  row "Frozen Bubble level 1, idle" 3 "${fb[@]}" --no-time-limit --level 1
  row "Frozen Bubble level 1, shooting" 3 "${fb[@]}" --level 1
fi

echo
echo "First drawn frame of the level, ms from exec (5 runs):"
whos=(hexpop)
[ "$peer" = 0 ] || whos+=(frozen)
for who in "${whos[@]}"; do
  times=()
  for i in 1 2 3 4 5; do
    if [ "$who" = hexpop ]; then
      times+=("$(python3 "$probe" first-frame 10 -- "$game" --scene Game --seed 45 --settings "$(settings first$i)")")
    else
      times+=("$(python3 "$probe" first-frame 10 -- "${fb[@]}" --no-time-limit --level 1)")
    fi
  done
  printf '  %-14s %s\n' "$who" "${times[*]}"
done
