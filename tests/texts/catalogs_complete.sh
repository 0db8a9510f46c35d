#!/usr/bin/env bash
# Every catalog under the folder given compiles cleanly and translates every text: msgfmt
# reports no fuzzy and no untranslated entry, and each holds every text of the template.
set -uo pipefail
dir="$1"
status=0
total=$(msgfmt --statistics -o /dev/null "$dir/hexpop.pot" 2>&1 | grep -o '[0-9]\+ untranslated' | grep -o '[0-9]\+')
for po in "$dir"/*.po; do
  report=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$po: $report"; status=1; continue; }
  if echo "$report" | grep -q 'fuzzy\|untranslated'; then
    echo "$po: $report"
    status=1
  fi
  done_count=$(echo "$report" | grep -o '^[0-9]\+ translated' | grep -o '[0-9]\+')
  if [ "${done_count:-0}" != "$total" ]; then
    echo "$po: $done_count of the template's $total texts"
    status=1
  fi
done
ls "$dir"/*.po > /dev/null 2>&1 || { echo "no catalogs in $dir"; status=1; }
exit $status
