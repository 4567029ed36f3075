#!/usr/bin/env python3
"""Fails when a C++ file does not follow the project's .clang-format (clang-format --dry-run
-Werror).

FORMAT lists every folder (or single file) with its state: "checked", or "pending" for code that
joins the layout later (skipped, and named in the output so that it is not forgotten). The most
specific entry holds: a file listed as pending inside a checked folder is skipped.
"""
import argparse
import os
import shutil
import subprocess
import sys

FORMAT = {
    "interfaces": "checked",
    "foundation": "checked",
    "platform": "checked",
    "graphics": "checked",
    "resources": "checked",
    "connection": "checked",
    "gui": "checked",
    "host": "checked",
    "table": "checked",
    "dialogs": "checked",
    "peers": "checked",
    "tests": "checked",
    "bench": "checked",
}
SKIPPED_FOLDERS = {"fixtures"}  # the checks' own test trees
SOURCE = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")


def state_of(path):
    parts = path.split("/")
    for length in range(len(parts), 0, -1):
        entry = "/".join(parts[:length])
        if entry in FORMAT:
            return FORMAT[entry]
    return None


def files_to_check(root):
    checked = []
    for top in sorted({entry.split("/")[0] for entry in FORMAT}):
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("."))
            for name in sorted(files):
                path = os.path.relpath(os.path.join(base, name), root)
                if name.endswith(SOURCE) and state_of(path) == "checked":
                    checked.append(path)
    return checked


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the project's root folder")
    parser.add_argument("--clang-format", default="clang-format", help="the program to run")
    args = parser.parse_args()
    program = shutil.which(args.clang_format)
    if not program:
        print(f"{args.clang_format} not found (tools/setup.sh installs it)")
        return 1
    files = files_to_check(args.root)
    failed = []
    for start in range(0, len(files), 50):
        batch = files[start:start + 50]
        result = subprocess.run([program, "--dry-run", "-Werror", "--style=file"] + batch,
                                cwd=args.root, capture_output=True, text=True)
        if result.returncode != 0:
            sys.stdout.write(result.stderr)
            failed.extend(f for f in batch if f in result.stderr)
    pending = sorted(entry for entry, state in FORMAT.items() if state == "pending")
    print(f"pending (not checked yet): {', '.join(pending)}")
    if failed:
        print(f"{len(failed)} file(s) differ from .clang-format; run: clang-format -i FILE")
        return 1
    print(f"{len(files)} files follow .clang-format")
    return 0


if __name__ == "__main__":
    sys.exit(main())
