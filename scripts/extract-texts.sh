#!/usr/bin/env bash
# Extracts the texts the player reads from the code into the catalog template, and merges
# it into every po/<language>.po (new texts come in untranslated, dropped ones go).
#   scripts/extract-texts.sh            writes po/hexpop.pot and merges the catalogs
#   scripts/extract-texts.sh --check    says whether po/hexpop.pot is up to date (exit 1 if not)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

extract() {
  # Without places and sorted, so that the template changes only when a text does.
  find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrNoop \
      --add-comments=Translators: --package-name=Hexpop --msgid-bugs-address=developers@hexpop.org \
      --omit-header --no-location --sort-output --no-wrap -o "$1"
}

case "${1:-}" in
  --check)
    fresh="$(mktemp)"
    trap 'rm -f "$fresh"' EXIT
    extract "$fresh"
    if ! diff -u po/hexpop.pot "$fresh"; then
      echo "po/hexpop.pot is out of date: run scripts/extract-texts.sh" >&2
      exit 1
    fi
    ;;
  "")
    extract po/hexpop.pot
    for po in po/*.po; do
      [ -e "$po" ] || continue
      msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap "$po" po/hexpop.pot
      # Texts the code no longer has are dropped, not kept commented out.
      msgattrib --no-obsolete --no-wrap -o "$po" "$po"
    done
    ;;
  *)
    echo "usage: scripts/extract-texts.sh [--check]" >&2
    exit 2
    ;;
esac
