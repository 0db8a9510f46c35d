#!/usr/bin/env bash
# Fails, naming the file and the line, when code includes a header of a layer above its own,
# or when a file outside src/engine (tests, benchmarks and fuzz targets too) includes one of
# the engine's private headers: those under an internal/ folder of src/engine.
# The board (src/game/rules) includes only plain values: no scene, no engine type but Random.
# The layers, lowest first (a file may include its own layer and those below it):
#   engine < base < levels < rules < play < map < app < tools
# Usage: scripts/check-layers.sh [source root]   (default: the repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# The layer of a path under the repository (src/...) or of an include ("game/grid/grid.h"),
# as a number; empty when the path is not code of a layer.
layer_of() {
  case "${1#src/}" in
    engine/*) echo 0 ;;
    base/*) echo 1 ;;
    levels/*) echo 2 ;;
    game/ports/* | game/anim/* | game/rules/* | game/grid/* | game/pieces/*) echo 3 ;;
    game/view/* | game/launcher/* | game/play/*) echo 4 ;;
    map/*) echo 5 ;;
    app/* | main.cpp) echo 6 ;;
    tools/*) echo 7 ;;
    *) echo "" ;;
  esac
}
names=(engine base levels rules play map app tools)

# The includes of a file, one "line:path" each.
includes_of() {
  awk '/^[ \t]*#[ \t]*include[ \t]*"/ { s = $0; sub(/^[^"]*"/, "", s); sub(/".*/, "", s); print FNR ":" s }' "$1"
}

# Whether an include names a private header of the engine.
is_private() {
  case "$1" in
    engine/internal/* | engine/*/internal/*) return 0 ;;
    *) return 1 ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  case "$file" in src/engine/*) continue ;; esac
  while IFS=: read -r line include; do
    if is_private "$include"; then
      echo "$file:$line: includes \"$include\": a private header of the engine, for its own files only"
      status=1
    fi
  done < <(includes_of "$file")
done < <(find src tools tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2> /dev/null | sort -z)

while IFS= read -r -d '' file; do
  own=$(layer_of "$file")
  if [ -z "$own" ]; then
    echo "$file: in no layer (add its folder to scripts/check-layers.sh and CMakeLists.txt)"
    status=1
    continue
  fi
  while IFS=: read -r line include; do
    target=$(layer_of "$include")
    if [ -n "$target" ] && [ "$target" -gt "$own" ]; then
      echo "$file:$line: includes \"$include\": ${names[$own]} code may not include ${names[$target]}"
      status=1
    fi
  done < <(includes_of "$file")
done < <(find src tools -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2> /dev/null | sort -z)
# The board (src/game/rules) is a plain value the solver copies: of the engine it may use the
# random value only, and nothing of the scene (the grid, the pieces). The level file and its
# layout reader are plain values too: the solver builds its board from them.
while IFS= read -r -d '' file; do
  while IFS=: read -r line include; do
    case "$include" in
      engine/core/random.h | game/rules/* | game/grid/const.h | levels/bubble_kinds.h | levels/level_file.h | levels/level_format.h) ;;
      engine/* | game/* | levels/* | base/*)
        echo "$file:$line: includes \"$include\": the board holds plain values only"
        status=1
        ;;
    esac
  done < <(includes_of "$file")
done < <(find src/game/rules -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2> /dev/null | sort -z)
exit $status
