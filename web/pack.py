#!/usr/bin/env python3
"""Packs the game's data for the page into packages named by their content's digest.

    web/pack.py OUT LIST [--exclude PATTERN]... --package NAME SOURCE@PATH [SOURCE@PATH...] ...

Each package holds the files of its SOURCE@PATH pairs (a file, or a folder whose files go
under PATH) and is written as OUT/NAME.DIGEST.data, DIGEST the first 16 hex digits of its
SHA-256: a package whose files did not change keeps its name, so a browser keeps it for good
and an update downloads only the packages that changed. Older OUT/NAME.*.data go. LIST gets
one line per package, "FILE SIZE", in the order given. A file or folder within a folder
whose path matches an --exclude pattern (fnmatch) stays out.

A package is a little-endian 32-bit length, that many bytes of JSON listing [PATH, SIZE] for
each file, then the files one after the other in that order (web/pre.js unpacks it).
"""
import fnmatch
import hashlib
import json
import os
import re
import struct
import sys


def usage(text):
    print(f"pack.py: {text}", file=sys.stderr)
    sys.exit(2)


def parse(argv):
    if len(argv) < 2:
        usage("usage: pack.py OUT LIST [--exclude PATTERN]... --package NAME SOURCE@PATH...")
    out, listing, rest = argv[0], argv[1], argv[2:]
    excludes, packages = [], []
    i = 0
    while i < len(rest):
        arg = rest[i]
        if arg in ("--exclude", "--package"):
            if i + 1 >= len(rest):
                usage(f"{arg} needs a value")
            if arg == "--exclude":
                excludes.append(rest[i + 1])
            else:
                if not re.fullmatch(r"[a-z][a-z0-9_-]*", rest[i + 1]):
                    usage(f"bad package name '{rest[i + 1]}'")
                packages.append((rest[i + 1], []))
            i += 2
            continue
        if not packages:
            usage(f"'{arg}' comes before any --package")
        source, at, path = arg.rpartition("@")
        if not at or not source or not path.startswith("/"):
            usage(f"'{arg}' is not SOURCE@/PATH")
        if not os.path.exists(source):
            usage(f"no such file or folder: {source}")
        packages[-1][1].append((source, path))
        i += 1
    if not packages:
        usage("no --package")
    return out, listing, excludes, packages


def files_of(source, path, excludes):
    """(file, path in the game's file system) for each file of a pair, sorted by path."""
    if os.path.isfile(source):
        return [(source, path)]
    found = []
    for folder, dirs, names in os.walk(source):
        dirs[:] = [d for d in dirs if not any(fnmatch.fnmatch(os.path.join(folder, d), p) for p in excludes)]
        for name in names:
            full = os.path.join(folder, name)
            if any(fnmatch.fnmatch(full, p) for p in excludes):
                continue
            found.append((full, path.rstrip("/") + "/" + os.path.relpath(full, source).replace(os.sep, "/")))
    return found


def pack(pairs, excludes):
    files = sorted((f for source, path in pairs for f in files_of(source, path, excludes)), key=lambda f: f[1])
    bodies = []
    for full, _ in files:
        with open(full, "rb") as f:
            bodies.append(f.read())
    index = json.dumps([[path, len(body)] for (_, path), body in zip(files, bodies)], separators=(",", ":")).encode()
    return struct.pack("<I", len(index)) + index + b"".join(bodies)


def main(argv):
    out, listing, excludes, packages = parse(argv)
    os.makedirs(out, exist_ok=True)
    lines = []
    for name, pairs in packages:
        body = pack(pairs, excludes)
        file = f"{name}.{hashlib.sha256(body).hexdigest()[:16]}.data"
        for old in os.listdir(out):
            if re.fullmatch(re.escape(name) + r"\.[0-9a-f]{16}\.data(\.br|\.gz)?", old) and not old.startswith(file):
                os.remove(os.path.join(out, old))
        target = os.path.join(out, file)
        # Whole or not at all: a package of this name is always the one its name says.
        with open(target + ".part", "wb") as f:
            f.write(body)
        os.replace(target + ".part", target)
        lines.append(f"{file} {len(body)}\n")
    with open(listing + ".part", "w") as f:
        f.writelines(lines)
    os.replace(listing + ".part", listing)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
