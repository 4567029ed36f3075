"""What the structure checks share: the command line and the report of their offences."""
import argparse


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--root", required=True, help="the project's root folder")
    parser.add_argument("--expect", action="append", default=[],
                        help="file:line that must be reported (the check's own test); then the "
                             "exit status is 0 when exactly these are reported")
    return parser.parse_args()


def report(offences, expect, failure, success):
    """Prints each offence ("file:line: ..."); the exit status: 1 when there is one, or, with
    expect, 1 unless exactly the expected places are reported."""
    for offence in offences:
        print(offence)
    if expect:
        found = sorted(o.split(": ")[0] for o in offences)
        if found != sorted(expect):
            print(f"expected offences at {sorted(expect)}, found {found}")
            return 1
        return 0
    print(f"{len(offences)} {failure}" if offences else success)
    return 1 if offences else 0
