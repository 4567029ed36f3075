#!/usr/bin/env python3
"""Lists the shared-memory objects and named semaphores of this user whose names begin with the
scope given (the tests of one build make only such names) and fails when there is any. They are
removed afterwards, so that one failing run does not fail the next."""
import os
import sys

FOLDER = "/dev/shm"


def main(tag):
    left = []
    for name in sorted(os.listdir(FOLDER)):
        bare = name[4:] if name.startswith("sem.") else name
        path = os.path.join(FOLDER, name)
        try:
            if not bare.startswith(tag) or os.lstat(path).st_uid != os.geteuid():
                continue
        except FileNotFoundError:
            continue
        left.append(name)
    for name in left:
        print("left behind: %s/%s" % (FOLDER, name))
        try:
            os.remove(os.path.join(FOLDER, name))
        except OSError:
            pass
    return 1 if left else 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not sys.argv[1]:
        print("usage: check_shm.py SCOPE", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
