#!/usr/bin/env bash
# The layer check on small source trees: each case is a file, the line it holds, whether the
# check must fail, and what its report must name.
set -uo pipefail
check="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
# file | line | expected exit (0 passes, 1 fails) | text the report must contain
cases=(
  'src/game/pieces/shot.cpp|#include "game/play/hud.h"|1|src/game/pieces/shot.cpp:1: includes "game/play/hud.h": rules code may not include play'
  'src/game/grid/grid_x.cpp|#include "app/audio/sound_manager.h"|1|rules code may not include app'
  'src/levels/levels_x.cpp|  #  include "game/grid/grid.h"|1|levels code may not include rules'
  'src/engine/core/x.h|#include "base/singleton.h"|1|engine code may not include base'
  'src/map/section_x.cpp|#include "game/play/dialogs.h"|0|'
  'src/app/x.cpp|#include "map/section.h"|0|'
  'src/main.cpp|#include "app/script/game_run.h"|0|'
  'tools/lab/x.cpp|#include "app/script/report.h"|0|'
  'src/game/view/x.cpp|#include "game/ports/adverts.h"|0|'
  'src/game/pieces/y.cpp|#include <SDL.h>|0|'
  'src/extras/x.cpp|#include "engine/engine.h"|1|src/extras/x.cpp: in no layer'
  'src/app/x.cpp|#include "engine/core/internal/component_slots.h"|1|src/app/x.cpp:1: includes "engine/core/internal/component_slots.h": a private header of the engine'
  'tests/core/x_test.cpp|#include "engine/render/internal/render_state.h"|1|a private header of the engine'
  'bench/x.cpp|#include "engine/internal/x.h"|1|a private header of the engine'
  'src/engine/render/x.cpp|#include "engine/core/internal/component_slots.h"|0|'
  'src/engine/engine.h|#include "engine/render/internal/render_state.h"|0|'
  'tests/core/x_test.cpp|#include "engine/core/ref.h"|0|'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line want text <<< "$entry"
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/$(dirname "$file")"
  printf '%s\n' "$line" > "$tmp/tree/$file"
  out=$("$check" "$tmp/tree" 2>&1)
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $file '$line': exit $got, expected $want: $out"
    failures=$((failures + 1))
  elif [ -n "$text" ] && [[ "$out" != *"$text"* ]]; then
    echo "FAIL $file '$line': report '$out' does not name '$text'"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
