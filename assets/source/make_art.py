#!/usr/bin/env python3
"""Writes every SVG picture of the game into assets/ and the size table used by ART.md.

Run from anywhere: python3 assets/source/make_art.py [group ...]
Needs python3-fonttools (the lettering is drawn from the game's Quicksand font outlines).
"""
import sys
sys.dont_write_bytecode = True  # keep the assets folder free of caches
import os
sys.path.insert(0, os.path.dirname(__file__))
import lib
import pieces
import launcher
import ui
import scenery
import icon

GROUPS = {"pieces": pieces.make, "launcher": launcher.make, "ui": ui.make, "scenery": scenery.make,
          "icon": icon.make}


def main(args):
    names = args or list(GROUPS)
    for n in names:
        GROUPS[n]()
    for rel, w, h in lib.MANIFEST:
        print("%s %dx%d" % (rel, w, h))


if __name__ == "__main__":
    main(sys.argv[1:])
