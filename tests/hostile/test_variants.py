#!/usr/bin/env python3
"""The real program (headless, with its real libraries) on every broken installation that
tools/datalint makes: each run shows its box or writes its error line and ends, within a hard
time-out, without a crash or a sanitizer report, and writes nothing outside its own folders (the
installation it runs in, its "C:\\" folder and its runtime folder)."""
import argparse
import concurrent.futures
import os
import signal
import subprocess
import sys
import tempfile
import unittest

ARGS = None
TIME_OUT = 20        # seconds, for one run (a sanitizer build starts slower)
SANITIZER_EXIT = 86  # the exit status a sanitizer report ends with

# Program string 2 (the caption of every box) and the boxes the start-up shows.
CAPTION = b"Tilmora \xb3\xc2\xb1N"
BOX15 = b"\xaa\xec\xa9l\xa4\xc6 Zmx \xab\xca\xb8\xcb\xc0\xc9\xa5\xa2\xb1\xd1!"  # tile packs

# What the program says about a variant that it reads today (a box text or an error-file line);
# every other variant must still give some box or error line.
EXPECTED = {
    "pack-count": [BOX15, b"package file count(43) not match the table size(42)"],
    "pack-sequence": [BOX15, b"index(4) in table file not match the sequence!"],
    "script-syntax": [b"string_unicode.txt) fail at line "],
    "pack-pipe": [BOX15],
}

SANITIZER_TEXTS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:")


def lint(*args):
    return subprocess.run([sys.executable, os.path.join(ARGS.source, "tools", "datalint", "datalint.py")]
                          + list(args), capture_output=True)


def snapshot(root):
    """Every file and folder below root with what tells a change: kind, size and time."""
    out = {}
    for dirpath, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(dirpath, name)
            st = os.lstat(path)
            out[os.path.relpath(path, root)] = (st.st_mode, st.st_size, st.st_mtime_ns)
    return out


def run_variant(root, name):
    """Breaks a copy of the tree, runs the program in it; what the test looks at."""
    base = os.path.join(root, name)
    tree = os.path.join(base, "install")
    made = lint("break", ARGS.tree, tree, name)
    if made.returncode != 0:
        return {"error": "datalint break failed: " + made.stderr.decode(errors="replace")}
    folders = {k: os.path.join(base, k) for k in ("c", "run", "home", "tmp", "out")}
    for path in folders.values():
        os.makedirs(path, mode=0o700)
    with open(os.path.join(folders["out"], "script.txt"), "w") as f:
        f.write("wait 200\nquit\n")
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": folders["home"],
        "XDG_CONFIG_HOME": os.path.join(folders["home"], "config"),
        "XDG_STATE_HOME": os.path.join(folders["home"], "state"),
        "XDG_DATA_HOME": os.path.join(folders["home"], "data"),
        "XDG_CACHE_HOME": os.path.join(folders["home"], "cache"),
        "TMPDIR": folders["tmp"],
        "TILMORA_BACKEND": "headless",
        "TILMORA_RUNTIME_DIR": folders["run"],
        "TILMORA_C_DRIVE": folders["c"],
        "TILMORA_SHM_SCOPE": ARGS.scope + name + "-",
        "TILMORA_MESSAGEBOX_LOG": os.path.join(folders["out"], "boxes.txt"),
        "TILMORA_HEADLESS_SCRIPT": os.path.join(folders["out"], "script.txt"),
        "SDL_AUDIODRIVER": "dummy",
        "ASAN_OPTIONS": "exitcode=%d:abort_on_error=0" % SANITIZER_EXIT,
        "UBSAN_OPTIONS": "exitcode=%d:print_stacktrace=1" % SANITIZER_EXIT,
        # Fontconfig keeps the configuration it parses for the whole process: not our leak.
        "LSAN_OPTIONS": "exitcode=%d:suppressions=%s"
        % (SANITIZER_EXIT, os.path.join(ARGS.source, "tests", "text", "lsan.supp")),
    }
    before = snapshot(base)
    program = subprocess.Popen([os.path.join(ARGS.bin, "Tilmora"), "-join"], cwd=tree, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               start_new_session=True)
    try:
        output, _ = program.communicate(timeout=TIME_OUT)
        status, timed_out = program.returncode, False
    except subprocess.TimeoutExpired:
        os.killpg(program.pid, signal.SIGKILL)
        output, _ = program.communicate()
        status, timed_out = None, True
    after = snapshot(base)
    # Changes outside the installation, the "C:\" folder, the runtime folder and our own files.
    mine = ("install", "c", "run", "out")
    outside = sorted(p for p in set(before) | set(after)
                     if before.get(p) != after.get(p) and p.split(os.sep)[0] not in mine)

    def read(path):
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return b""

    errors = read(os.path.join(tree, "ErrMsg.TXT"))
    lines = [l for l in errors.splitlines() if l.strip() and not l.startswith(b"Time:")]
    return {"status": status, "timed_out": timed_out, "output": output, "outside": outside,
            "boxes": read(os.path.join(folders["out"], "boxes.txt")), "lines": lines}


class BrokenInstallations(unittest.TestCase):
    def test_each_variant_gives_its_box_or_error_line_and_ends(self):
        listing = lint("variants")
        self.assertEqual(listing.returncode, 0, listing.stderr)
        names = [line.split(b"\t", 1)[0].decode() for line in listing.stdout.splitlines()]
        self.assertGreater(len(names), 0)
        for name in EXPECTED:
            self.assertIn(name, names, "a variant the test expects is gone from datalint")
        with tempfile.TemporaryDirectory(prefix="tilmora-variants-") as root:
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                results = dict(zip(names, pool.map(lambda n: run_variant(root, n), names)))
        for name, r in results.items():
            with self.subTest(variant=name):
                self.assertNotIn("error", r, r.get("error"))
                said = r["output"].decode(errors="replace")
                self.assertFalse(r["timed_out"], "no end within %d s:\n%s" % (TIME_OUT, said))
                self.assertIsNotNone(r["status"])
                self.assertGreaterEqual(r["status"], 0, "ended by signal %d:\n%s" % (-r["status"], said))
                self.assertNotEqual(r["status"], SANITIZER_EXIT, said)
                for text in SANITIZER_TEXTS:
                    self.assertNotIn(text, r["output"], said)
                self.assertEqual(r["outside"], [], "written outside its folders")
                evidence = r["boxes"] + b"\n".join(r["lines"])
                self.assertTrue(r["boxes"].startswith(CAPTION) or r["lines"], "neither a box nor an error line")
                for text in EXPECTED.get(name, []):
                    self.assertIn(text, evidence)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--tree", required=True, help="the generated installation")
    parser.add_argument("--bin", required=True, help="the folder of the program and its libraries")
    parser.add_argument("--scope", default="", help="front of the shared-memory names of the runs")
    ARGS, rest = parser.parse_known_args()
    ARGS.source, ARGS.tree, ARGS.bin = (os.path.abspath(p) for p in (ARGS.source, ARGS.tree, ARGS.bin))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
