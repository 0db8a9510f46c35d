#!/usr/bin/env python3
"""Writes every letter the game's texts use, in any language, for the fonts to keep.

    web/letters.py OUT CATALOG...

Reads the quoted strings of gettext catalogs (.po, .pot) and writes their characters, each
once, to OUT: the text file pyftsubset's --text-file reads.
"""
import ast
import sys


def letters(path):
    found = set()
    with open(path, encoding="utf-8") as catalog:
        for line in catalog:
            line = line.strip()
            start = line.find('"')
            if line.startswith("#") or start < 0:
                continue
            # A catalog's strings are C strings; Python reads their escapes alike.
            found.update(ast.literal_eval(line[start:]))
    return found


def main():
    if len(sys.argv) < 3:
        print("letters: usage: letters.py OUT CATALOG...", file=sys.stderr)
        return 2
    found = set()
    for path in sys.argv[2:]:
        try:
            found |= letters(path)
        except (OSError, SyntaxError, ValueError) as error:
            print(f"letters: cannot read {path}: {error}", file=sys.stderr)
            return 1
    found -= {"\n", "\t"}
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("".join(sorted(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
