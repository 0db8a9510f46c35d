#!/bin/sh
# Fails when a test's name or printed parameter is a dump of its bytes ("12-byte object <38-04
# ...>"), which gtest prints for a parameter type without a PrintTo: such names cannot be read
# and, with pointers among the bytes, change from build to build.
#
#   readable_names.sh TEST_PROGRAM...
set -u
[ "$#" -gt 0 ] || { echo "usage: readable_names.sh TEST_PROGRAM..."; exit 2; }
status=0
dumped=0
for program in "$@"; do
  if ! list=$("$program" --gtest_list_tests 2>&1); then
    printf '%s: cannot list its tests:\n%s\n' "$program" "$list"
    status=1
    continue
  fi
  if ! printf '%s\n' "$list" | awk -v program="$program" '
      /^[^ ]/ { suite = $1 }
      index($0, "-byte object <") { sub(/^ +/, ""); print program ": " suite $0; found = 1 }
      END { exit found }'; then
    status=1
    dumped=1
  fi
done
[ "$dumped" -eq 0 ] || echo "give each parameter type above a PrintTo next to its definition"
exit "$status"
