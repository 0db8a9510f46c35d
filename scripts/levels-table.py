#!/usr/bin/env python3
"""Turns the report lines of `hexpop-lab` survey into the Markdown table of docs/levels.md.

  hexpop-lab survey.txt | scripts/levels-table.py "COMMAND THAT MADE IT" > table.md

One row per level: for the strong and the ordinary player the share of seeds won, the median
shots of the wins, the median stars (0 for a loss) and the seconds spent. Lines that are not
survey lines of a level (the closing summary, errors) are left out; an error line is counted
and said on standard error, so that a broken run is not read as a lost level.
"""
import json
import sys


def cell(player):
    shots = player.get("medianShots")
    return "{:.0%} | {} | {:g} | {:.1f}".format(
        player.get("winRate", 0.0), "-" if shots is None else "{:g}".format(shots),
        player.get("stars", 0), player.get("seconds", 0.0))


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else "hexpop-lab survey"
    rows = []
    errors = 0
    for text in sys.stdin:
        text = text.strip()
        if not text:
            continue
        line = json.loads(text)
        if "error" in line:
            errors += 1
            continue
        if line.get("cmd") == "survey" and "level" in line:
            rows.append(line)
    if errors:
        print("levels-table: {} error line(s) in the survey".format(errors), file=sys.stderr)
    seeds = rows[0]["seeds"] if rows else 0
    ordinary = rows[0].get("ordinarySeeds", seeds) if rows else 0
    if ordinary == seeds:
        print("Made by `{}` ({} seeds a level).".format(command, seeds))
    else:
        print("Made by `{}` ({} seeds a level for the strong player, {} for the ordinary one).".format(
            command, seeds, ordinary))
    print()
    print("| Level | Strong won | shots | stars | s | Ordinary won | shots | stars | s |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for line in sorted(rows, key=lambda l: l["level"]):
        print("| {} | {} | {} |".format(line["level"], cell(line["strong"]), cell(line["ordinary"])))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
