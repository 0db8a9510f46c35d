#!/usr/bin/env python3
"""Writes the "## Profile" section of docs/levels.md from the level files, as the lab reads them.

  scripts/levels-profile.py LAB [DOC]

LAB is a built hexpop-lab (for example build/release/hexpop-lab); DOC defaults to
docs/levels.md beside this script. For every level the lab's `stats` gives the rows, the
bubbles of each kind and the colours present; the table replaces the section's old one (the
section is added at the end when missing), and the level-table and lab tests check every
level file against it.
"""
import json
import os
import subprocess
import sys

HEADING = "## Profile"


def profile(lab):
    commands = "".join("level {}\nstats\n".format(n) for n in range(100))
    run = subprocess.run([lab], input=commands, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit("levels-profile: the lab failed: " + run.stderr.strip())
    stats = [json.loads(line) for line in run.stdout.splitlines() if '"cmd":"stats"' in line]
    if len(stats) != 100:
        sys.exit("levels-profile: the lab gave {} stats lines, not 100".format(len(stats)))
    kinds = list(stats[0]["types"])
    lines = [
        HEADING,
        "",
        "Rows, bubbles of each kind and colours of every level, as `hexpop-lab stats` reads them;",
        "made by `scripts/levels-profile.py LAB`, which rewrites this section. The level-table",
        "and lab tests check every level file against it.",
        "",
        "| Level | Rows | " + " | ".join(kinds) + " | Colours |",
        "|---" * (len(kinds) + 3) + "|",
    ]
    for n, line in enumerate(stats):
        counts = " | ".join(str(line["types"][kind]) for kind in kinds)
        colours = " ".join(line["colours"]) or "-"
        lines.append("| {} | {} | {} | {} |".format(n + 1, line["rows"], counts, colours))
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    doc = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "docs", "levels.md")
    table = profile(sys.argv[1])
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    start = text.find("\n" + HEADING + "\n")
    if start < 0:
        text = text.rstrip("\n") + "\n\n" + table
    else:
        end = text.find("\n## ", start + 1)
        rest = "" if end < 0 else text[end:]
        text = text[:start + 1] + table + rest
    with open(doc, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
