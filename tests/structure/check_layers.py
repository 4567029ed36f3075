#!/usr/bin/env python3
"""Fails on an include that crosses the layers upward (or sideways where that is not allowed).

The layers, lowest first:
  interfaces                                   the contracts: they include only interfaces/
  foundation
  platform
  graphics, resources, connection, gui         none of these four includes another
  host (host/services below the rest of host/)
  table, dialogs                               the client library's game code
A folder includes its own layer's folder and the layers below, with these limits:
  - the client library (gui/, table/, dialogs/) reaches the platform only through the service
    interface: it includes interfaces/, foundation/, gui/, table/ and dialogs/ only (gui/ no game);
  - host/services/ includes nothing of host/ outside host/services/;
  - the stand-in peers (peers/) include interfaces/, foundation/, platform/, connection/,
    resources/ and their own folder, never host/ or the client library;
  - tests/, bench/ and tools/ stand outside and may include what they test.
Every project include is checked: quoted or angled, by project path or relative to the file.
Prints file:line for each offence; exit status 1 when there is one.
"""
import os
import re
import sys

import report

FOLDERS = ["interfaces", "foundation", "platform", "graphics", "resources", "connection", "gui",
           "host", "table", "dialogs", "peers", "tests", "bench", "tools"]
RANK = {"interfaces": 0, "foundation": 1, "platform": 2, "graphics": 3, "resources": 3,
        "connection": 3, "gui": 3, "host/services": 4, "host": 5, "table": 6, "dialogs": 6}
SIDEWAYS_FORBIDDEN = {"graphics", "resources", "connection", "gui"}
ONLY = {
    "gui": {"interfaces", "foundation", "gui"},
    "table": {"interfaces", "foundation", "gui", "table", "dialogs"},
    "dialogs": {"interfaces", "foundation", "gui", "table", "dialogs"},
    "host/services": {"interfaces", "foundation", "platform", "graphics", "resources", "connection",
                      "host/services"},
    "peers": {"interfaces", "foundation", "platform", "connection", "resources", "peers"},
}
OUTSIDE = {"tests", "bench", "tools"}
SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp|inl|in)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer name of a project-relative path, or None outside the layered folders."""
    parts = path.split("/")
    if parts[0] == "host":
        return "host/services" if len(parts) > 2 and parts[1] == "services" else "host"
    return parts[0] if parts[0] in FOLDERS else None


def allowed(source, target):
    if source in OUTSIDE or source == target:
        return True
    if source in ONLY:
        return target in ONLY[source]
    if target in OUTSIDE or target == "peers":
        return False
    if source == "host" and target == "host/services":
        return True
    if RANK[target] > RANK[source]:
        return False
    if RANK[target] == RANK[source] and source in SIDEWAYS_FORBIDDEN:
        return False
    return True


def resolve(root, source_file, kind, name):
    """The project-relative path an include names, or None for a system header."""
    first = name.split("/")[0]
    if first in FOLDERS and "/" in name:
        return os.path.normpath(name)
    if kind == '"':
        local = os.path.normpath(os.path.join(os.path.dirname(source_file), name))
        if not local.startswith("..") and os.path.exists(os.path.join(root, local)):
            return local
    return None


def check(root, folders):
    offences = []
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if not SOURCE.search(name):
                    continue
                path = os.path.relpath(os.path.join(base, name), root)
                source = layer_of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target_path = resolve(root, path, match.group(1), match.group(2))
                        target = layer_of(target_path) if target_path else None
                        if target and not allowed(source, target):
                            offences.append(f"{path}:{number}: includes {match.group(2)} "
                                            f"({target}/) from {source}/, which may not use it")
    return offences


def main():
    args = report.arguments(__doc__.splitlines()[0])
    return report.report(check(args.root, FOLDERS), args.expect, "include(s) cross the layers (see tests/structure/check_layers.py)",
                         "every include keeps to the layers")


if __name__ == "__main__":
    sys.exit(main())
