#!/usr/bin/env python3
"""The checker itself: on a copy of a tour's pictures in which some screens show the wrong
picture (an earlier screen of the same table), it must report exactly those screens.

    tourcheck_self.py --build BUILD --out OUTDIR
"""

import argparse
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tourcheck  # noqa: E402
from scripts import Installation  # noqa: E402

# Each screen replaced by a picture that lacks what it must show.
WRONG = {
    "seating": "loading",         # no panel opened yet
    "deal": "seating",            # no tile dealt
    "table": "deal",              # no discard
    "effects": "table",           # the dialog not open
    "table-again": "emotes",      # a dialog not closed
    "money-result": "table",      # no result
    "quit-box": "table",
    "shuffle": "shuffle-done",
    "rank-ceremony": "shuffle-done",
    "buy-token": "buy-fail",      # the purchase over, its refusal shown
    "buy-fail": "buy-token",      # no refusal yet
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    inst = Installation(os.path.join(args.build, "data"))
    with tempfile.TemporaryDirectory() as copy:
        with open(os.path.join(args.out, "screens.json")) as f:
            manifest = json.load(f)
        for entry in manifest.values():
            shutil.copy(os.path.join(args.out, entry["file"]), copy)
        for screen, other in WRONG.items():
            shutil.copy(os.path.join(args.out, manifest[other]["file"]),
                        os.path.join(copy, manifest[screen]["file"]))
        with open(os.path.join(copy, "screens.json"), "w") as f:
            json.dump(manifest, f)
        problems = tourcheck.check(inst, copy, list(WRONG))
    reported = {p.split(":", 1)[0] for p in problems}
    missed = sorted(set(WRONG) - reported)
    if missed:
        print("tourcheck_self: wrong pictures passed for %s" % ", ".join(missed), file=sys.stderr)
        return 1
    print("tourcheck_self: each of %d wrong pictures reported" % len(WRONG))
    return 0


if __name__ == "__main__":
    sys.exit(main())
