#!/usr/bin/env python3
"""Checks the pictures of a screen tour (OUTDIR/screens.json) against the regions their scripts
put on the screen; every screen of regions.SCREENS must be there. Exit status 1 names each screen
that is missing or does not hold what it should.

    tourcheck.py --build BUILD --out OUTDIR [--only NAME ...]
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import regions  # noqa: E402
from pictures import read_png  # noqa: E402
from scripts import Installation  # noqa: E402


def check(inst, out, names):
    with open(os.path.join(out, "screens.json")) as f:
        manifest = json.load(f)
    shots = {name: read_png(os.path.join(out, entry["file"])) for name, entry in manifest.items()}
    problems = []
    for name in names:
        if name not in manifest:
            problems.append("%s: no picture" % name)
            continue
        for problem in regions.SCREENS[name](inst, shots[name], shots, manifest[name]["facts"]):
            problems.append("%s: %s" % (name, problem))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", nargs="*")
    args = parser.parse_args()
    inst = Installation(os.path.join(args.build, "data"))
    names = args.only or list(regions.SCREENS)
    problems = check(inst, args.out, names)
    for problem in problems:
        print("tourcheck: %s" % problem, file=sys.stderr)
    if problems:
        return 1
    print("tourcheck: %d screens hold their regions" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
