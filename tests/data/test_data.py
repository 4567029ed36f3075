#!/usr/bin/env python3
"""Tests of the installation tree: the built tree passes the lint, every broken variant fails
it with its own breach, the generator is deterministic, and the script reader that the lint
relies on accepts and refuses what the program's parser does."""
import argparse
import concurrent.futures
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def tool(*parts):
    return os.path.join(ARGS.source, "tools", *parts)


def run(*cmd):
    p = subprocess.run([sys.executable] + list(cmd), capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def tree_files(root):
    out = []
    for dirpath, _, files in os.walk(root):
        out += [os.path.relpath(os.path.join(dirpath, f), root) for f in files]
    return sorted(out)


class BuiltTree(unittest.TestCase):
    def test_lint_passes(self):
        rc, out = run(tool("datalint", "datalint.py"), "check", ARGS.tree)
        self.assertEqual((rc, out), (0, ""))

    def test_each_broken_variant_fails_naming_its_breach(self):
        lint = tool("datalint", "datalint.py")
        rc, listing = run(lint, "variants")
        self.assertEqual(rc, 0)
        variants = [line.split("\t", 1) for line in listing.splitlines()]
        self.assertGreater(len(variants), 0)
        with tempfile.TemporaryDirectory() as tmp:
            def one(variant):
                name, expect = variant
                dest = os.path.join(tmp, name)
                made = run(lint, "break", ARGS.tree, dest, name)
                checked = run(lint, "check", dest)
                return name, expect, made, checked

            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                results = list(pool.map(one, variants))
        for name, expect, made, (rc, out) in results:
            with self.subTest(variant=name):
                self.assertEqual(made[0], 0, made[1])
                self.assertEqual(rc, 1, out)
                self.assertIn(expect, out)

    def test_lint_reports_a_missing_tree(self):
        rc, out = run(tool("datalint", "datalint.py"), "check", os.path.join(ARGS.tree, "nowhere"))
        self.assertEqual(rc, 1)
        self.assertIn("no such folder", out)


class Generator(unittest.TestCase):
    def test_two_runs_write_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
            for dest in (a, b):
                rc, out = run(tool("datagen", "datagen.py"), dest)
                self.assertEqual(rc, 0, out)
            files = tree_files(a)
            self.assertEqual(files, tree_files(b))
            match, mismatch, errors = filecmp.cmpfiles(a, b, files, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))

    def test_refuses_to_replace_a_folder_it_did_not_write(self):
        with tempfile.TemporaryDirectory() as tmp:
            keep = os.path.join(tmp, "keep.txt")
            with open(keep, "w") as f:
                f.write("not generated")
            rc, out = run(tool("datagen", "datagen.py"), tmp)
            self.assertNotEqual(rc, 0)
            self.assertIn("not a generated tree", out)
            self.assertTrue(os.path.exists(keep))


class ScriptReader(unittest.TestCase):
    """Verdicts of the reader on the cases the language defines (None: accepted)."""

    CASES = [
        # (script bytes, rejected?, check of the result)
        (b'PUSHBUTTON "a", 5, 1, 2, 3, 4, 0, "x.bmp", GS_TABSTOP|NOT GS_VISIBLE\n', False,
         lambda s: s.items[0].gs == 0),
        (b'PUSHBUTTON "a", 5, 1, 2, 3, 4, 0, "x.bmp", GS_VISIBLE|GS_TABSTOP\n', False,
         lambda s: s.items[0].gs == 0x11),
        (b'STATIC "a#b", 1, 0, 0, 1, 1\n', True, None),
        (b'\xef\xbb\xbfSTRINGTABLE\nBEGIN\nEND\n', True, None),
        (b'STRINGTABLE ignored\nBEGIN\n5 "five"\nEND\n', False,
         lambda s: [(c.kind, c.id, c.caption) for c in s.items[0].children] == [(8, 5, b"five")]),
        (b'5 "five"\n', True, None),
        (b"END\n", True, None),
        (b"DIALOG 1, 0, 0, 9, 9\nEND\n", True, None),
        (b'CAPTION "x"\n', True, None),
        (b'DIALOG 7 0 0 9 9\nBEGIN\nCAPTION "a b"\nEND\n', False,
         lambda s: (s.items[0].id, s.items[0].caption) == (7, b"a b")),
        (b'DIALOG 7, 0, 0, 9, 9\nBEGIN\nCAPTION "a,b"\nEND\n', True, None),
        (b"DIALOG 7, 0, 0, 9, 9\nBEGIN\n", False, lambda s: not s.items and len(s.unclosed) == 1),
        (b'GRAPHIC "", 1, 0, 0, 1, 1, "a\\\\b.bmp"\nGRAPHIC "", 1, 0, 0, 1, 1, "a\\b.bmp"\n', False,
         lambda s: [i.files[0] for i in s.items] == [b"a\\b.bmp", b"ab.bmp"]),
        (b'SCROLLBAR 1, 0, 0, 1, 1, "a", "b", "c", "d", GSBS_HORZ, more\n', False,
         lambda s: s.items[0].gsbs == 3),
        (b'SPIN 7, 0, 0, 16, 20, "u.bmp", "d.bmp"\nCHECKBOX "a", 8, 0, 0, 9, 9, "c.bmp", GBS_PUSHLIKE | NOT GS_VISIBLE\n', False,
         lambda s: s.items[0].files[:2] == [b"u.bmp", b"d.bmp"] and (s.items[1].gbs, s.items[1].gs) == (2, 0)),
        (b'GRAPHIC "", 1, 0, 0, 1, 1, "x\\', True, None),
        (b'\xff\xfe' + 'STRINGTABLE\r\nBEGIN\r\n1 "\u5340"\r\nEND\r\n'.encode("utf-16-le"), False,
         lambda s: s.items[0].children[0].caption == "\u5340".encode("cp950")),
        (b'STRINGTABLE\nBEGIN\n1 "' + b"x" * 4100 + b'"\nEND\n', True, None),
    ]

    def test_cases(self):
        sys.path.insert(0, tool("datagen"))
        import rcscript
        for data, rejected, check in self.CASES:
            with self.subTest(script=data[:60]):
                s = rcscript.parse(data)
                self.assertEqual(s.error is not None, rejected, s.error)
                if check:
                    self.assertTrue(check(s))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--tree", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
