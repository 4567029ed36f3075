#!/usr/bin/env python3
"""Checks an installation tree against what the program and its libraries read from it.

    datalint.py check TREE              one line per breach; exit status 1 when there is any
    datalint.py break TREE OUT VARIANT  copies TREE to OUT with one deliberate breach
    datalint.py variants                lists the variants and the breach each must produce
"""
import configparser
import os
import re
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "datagen"))

import rcscript as R        # noqa: E402
import tablelint            # noqa: E402
import texts                # noqa: E402
import zarndata as Z        # noqa: E402


def conversions(text):
    """The printf conversion letters of a text, in order ("%%" is no conversion)."""
    found = re.findall(rb"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l)?([a-zA-Z%])", text)
    return "".join(c.decode() for c in found if c != b"%")


class Lint:
    def __init__(self, root):
        self.root = root
        self.breaches = []
        self.profile = None       # dialog id -> script name, once the profile is read
        self.listings = {}
        self.libraries = {}
        self.scripts = {}

    def breach(self, path, msg):
        self.breaches.append("%s: %s" % (path, msg))

    # -- names ------------------------------------------------------------------------------
    def resolve(self, rel):
        """The exact path of rel in the tree, or None; a name found only in another letter case
        is a breach of its own (the program looks names up as written first)."""
        cur = self.root
        parts = rel.split("/")
        for i, part in enumerate(parts):
            names = self.listdir(cur)
            if part in names:
                cur = os.path.join(cur, part)
                continue
            other = sorted(n for n in names if n.lower() == part.lower())
            if other:
                self.breach(rel, "wrong letter case: found %s" % "/".join(parts[:i] + [other[0]]))
            else:
                self.breach(rel, "missing")
            return None
        return cur

    def listdir(self, folder):
        """The names in a folder of the tree (read once; the tree does not change while it is
        checked)."""
        if folder not in self.listings:
            try:
                self.listings[folder] = set(os.listdir(folder))
            except OSError:
                self.listings[folder] = set()
        return self.listings[folder]

    def resolve_quiet(self, rel):
        """The path of rel when it exists with exactly this name, else None (no breach)."""
        cur = self.root
        for part in rel.split("/"):
            if part not in self.listdir(cur):
                return None
            cur = os.path.join(cur, part)
        return cur

    def read(self, rel):
        path = self.resolve(rel)
        if path is None:
            return None
        if not os.path.isfile(path):
            self.breach(rel, "not a file")
            return None
        with open(path, "rb") as f:
            return f.read()

    def script(self, rel):
        """The parsed script, read and judged once however many checks look at it."""
        if rel not in self.scripts:
            self.scripts[rel] = self.parse_script(rel)
        return self.scripts[rel]

    def parse_script(self, rel):
        data = self.read(rel)
        if data is None:
            return None
        s = R.parse(data)
        if s.error:
            self.breach(rel, "script does not parse: %s" % s.error)
            return None
        for item in s.unclosed:
            self.breach(rel, "%s block of line %d is never closed" % (item.word, item.line))
        return s

    # -- bitmaps ----------------------------------------------------------------------------
    def bitmap(self, rel, data):
        """(width, height, palette bytes: blue, green, red, 0 per entry) of an 8-bit bitmap
        file the picture readers accept."""
        if data is None:
            return None
        if len(data) < 54 or data[:2] != b"BM":
            self.breach(rel, "not a bitmap file")
            return None
        offset = struct.unpack_from("<I", data, 10)[0]
        hsize, w, h, planes, bits, comp = struct.unpack_from("<IiiHHI", data, 14)
        if hsize < 40 or planes != 1 or comp != 0:
            self.breach(rel, "bitmap header: size %d, planes %d, compression %d" % (hsize, planes, comp))
            return None
        if bits != 8:
            self.breach(rel, "bitmap has %d bits per pixel, 8 are needed" % bits)
            return None
        if w <= 0 or h <= 0:
            self.breach(rel, "bitmap size %d x %d (rows must be stored bottom-up)" % (w, h))
            return None
        ncol = (offset - 14 - hsize) // 4
        if ncol < 1 or ncol > 256 or (offset - 14 - hsize) % 4:
            self.breach(rel, "bitmap palette of %d bytes" % (offset - 14 - hsize))
            return None
        stride = (w + 3) & ~3
        if len(data) < offset + stride * h:
            self.breach(rel, "bitmap is cut short: %d bytes, %d needed" % (len(data), offset + stride * h))
            return None
        pal = data[14 + hsize:14 + hsize + 4 * ncol]
        used = set()
        for y in range(h):
            used.update(data[offset + y * stride:offset + y * stride + w])
        if max(used) >= ncol:
            self.breach(rel, "pixels use palette entry %d of %d" % (max(used), ncol))
        return w, h, pal

    def check_bitmaps(self):
        """Every bitmap of the tree; masks ("<name>a.bmp" beside "<name>.bmp", or a folder's
        "<folder>a.bmp") must have the size of each picture they serve."""
        sizes = {}
        for dirpath, _, files in os.walk(self.root):
            for name in sorted(files):
                if name.lower().endswith(".bmp"):
                    path = os.path.join(dirpath, name)
                    rel = os.path.relpath(path, self.root)
                    with open(path, "rb") as f:
                        info = self.bitmap(rel, f.read())
                    if info:
                        sizes[rel] = info
        served = {}
        for rel, (w, h, _) in sorted(sizes.items()):
            folder, name = os.path.split(rel)
            base = name[:-4]
            folder_mask = os.path.join(folder, os.path.basename(folder) + "a.bmp")
            if base.endswith("a") and os.path.join(folder, base[:-1] + ".bmp") in sizes:
                pw, ph, _ = sizes[os.path.join(folder, base[:-1] + ".bmp")]
                if (pw, ph) != (w, h):
                    self.breach(rel, "mask is %d x %d, its picture %d x %d" % (w, h, pw, ph))
            elif folder_mask in sizes and rel != folder_mask:
                served.setdefault(folder_mask, []).append((name, w, h))
        for mask, pics in sorted(served.items()):
            mw, mh, _ = sizes[mask]
            wrong = [p for p in pics if (p[1], p[2]) != (mw, mh)]
            if wrong:
                self.breach(mask, "mask is %d x %d, %d of the folder's pictures differ (%s is %d x %d)"
                            % ((mw, mh, len(wrong)) + wrong[0]))
        return sizes

    # -- sounds -----------------------------------------------------------------------------
    def wave(self, rel):
        data = self.read(rel)
        if data is None:
            return
        if len(data) < Z.WAVE_HEADER_SIZE:
            self.breach(rel, "wave header cut short: %d bytes of 44" % len(data))
            return
        riff, _, wave, fmt, fmtlen, tag, ch, rate, bps, align, bits, dtag, dsize = \
            struct.unpack_from("<4sI4s4sIHHIIHH4sI", data, 0)
        if riff != b"RIFF" or wave != b"WAVE" or fmt != b"fmt " or fmtlen != 16 or dtag != b"data":
            self.breach(rel, "not a plain 44-byte PCM wave header")
            return
        if tag != 1 or ch < 1 or bits not in (8, 16) or rate <= 0 or align != ch * bits // 8 \
                or bps != rate * align:
            self.breach(rel, "wave format: tag %d, %d channels, %d Hz, %d bits, align %d"
                        % (tag, ch, rate, bits, align))
        if dsize == 0 or dsize != len(data) - 44 or dsize % align:
            self.breach(rel, "wave data size %d, file holds %d bytes after the header"
                        % (dsize, len(data) - 44))

    def check_sounds(self):
        for name in Z.MUSIC + [e for e in Z.EFFECTS if e]:
            self.wave(Z.SOUND_REGULAR + "/" + name + ".wav")

    # -- settings, templates, game score ----------------------------------------------------
    def check_config(self):
        data = self.read(Z.CONFIG_FILE)
        if data is None:
            return
        cp = configparser.ConfigParser(interpolation=None, strict=False)
        cp.optionxform = str
        try:
            cp.read_string(data.decode("ascii"))
        except (configparser.Error, UnicodeDecodeError) as e:
            self.breach(Z.CONFIG_FILE, "not a settings file: %s" % str(e).splitlines()[0])
            return
        for sec, key, default, allowed in Z.CONFIG_KEYS:
            value = cp.get(sec, key, fallback=None)
            if value is None:
                self.breach(Z.CONFIG_FILE, "[%s] %s missing" % (sec, key))
            elif value != default:
                self.breach(Z.CONFIG_FILE, "[%s] %s is %r, the default is %r" % (sec, key, value, default))
            elif allowed is None and not re.fullmatch(r"-?\d+", value):
                self.breach(Z.CONFIG_FILE, "[%s] %s is not a number" % (sec, key))

    def check_templates(self):
        for name in Z.SCORE_TEMPLATES:
            rel = Z.DATA_REGULAR + "/" + name + ".txt"
            data = self.read(rel)
            if data is None:
                continue
            lines = data.decode("latin-1").splitlines()
            if len(lines) != len(Z.SCORE_KEYS):
                self.breach(rel, "%d lines, %d items needed" % (len(lines), len(Z.SCORE_KEYS)))
            for i, (line, key) in enumerate(zip(lines, Z.SCORE_KEYS)):
                m = re.fullmatch(r"(\S+) (-?\d+)", line)
                if not m:
                    self.breach(rel, "line %d is not \"KEY value\": %r" % (i + 1, line))
                elif m.group(1) != key:
                    self.breach(rel, "line %d holds %s, item %d is %s" % (i + 1, m.group(1), i, key))
                elif len(key) > 47:
                    self.breach(rel, "line %d: key longer than 47 characters" % (i + 1))

    def check_game_score(self):
        data = self.read(Z.GAME_SCORE)
        if data is None:
            return
        first = re.split(rb"[\r\n]", data, maxsplit=1)[0]
        words = first.replace(b"\t", b" ").split()
        if not words or not all(re.fullmatch(rb"-?\d+", w) for w in words):
            self.breach(Z.GAME_SCORE, "first line is not decimal numbers")
        elif len(words) != 1 + len(Z.SCORE_KEYS):
            self.breach(Z.GAME_SCORE, "%d numbers, the leading value and %d items needed"
                        % (len(words), len(Z.SCORE_KEYS)))

    # -- packs ------------------------------------------------------------------------------
    def pack_entries(self, rel, data):
        if len(data) < 4:
            self.breach(rel, "pack is empty")
            return None
        t = struct.unpack_from("<I", data, 0)[0]
        if t < 4 or t % 4 or t > len(data) or t > Z.PACK_MAX_TABLE:
            self.breach(rel, "pack offset table of %d bytes" % t)
            return None
        offs = list(struct.unpack_from("<%dI" % (t // 4), data, 0))
        for i in range(1, len(offs)):
            if offs[i] < offs[i - 1]:
                self.breach(rel, "pack offset %d goes backwards" % i)
                return None
        if offs[-1] > len(data):
            self.breach(rel, "pack entries run past the end of the file")
            return None
        return [data[offs[i]:offs[i + 1]] for i in range(len(offs) - 1)]

    def zmx_picture(self, where, e):
        """Width and height of a pack entry whose layout holds together."""
        if len(e) < 2:
            self.breach(where, "entry of %d bytes" % len(e))
            return None
        kind = struct.unpack_from("<H", e, 0)[0]
        if kind != 7:
            self.breach(where, "entry of kind %d; tile pictures are run-length 8-bit (7)" % kind)
            return None
        if len(e) < 520:
            self.breach(where, "entry cut short")
            return None
        w, h = struct.unpack_from("<HH", e, 2)
        pos, pixels = 520, 0
        while pixels < w * h:
            if pos >= len(e):
                self.breach(where, "run stream ends after %d of %d pixels" % (pixels, w * h))
                return None
            b = e[pos]
            n, kind = (b & 0x3F) + 1, b & 0xC0
            pos += 1 + n * {0x00: 0, 0x40: 1, 0x80: 2, 0xC0: 1}[kind]
            pixels += n
            if kind == 0x80 and pos <= len(e) and any(e[pos - 2 * n + 2 * k + 1] > 31 for k in range(n)):
                self.breach(where, "alpha above 31")
                return None
        if pixels != w * h or pos != len(e):
            self.breach(where, "run stream covers %d pixels in %d bytes, picture %d x %d in %d"
                        % (pixels, pos - 520, w, h, len(e) - 520))
            return None
        return w, h

    def check_packs(self, sizes):
        for name in Z.PACKS:
            prel = Z.DATA_REGULAR + "/" + name + ".zmx"
            trel = Z.DATA_REGULAR + "/" + name + "_zmx.txt"
            pdata, tdata = self.read(prel), self.read(trel)
            if pdata is None or tdata is None:
                continue
            entries = self.pack_entries(prel, pdata)
            names = self.index_table(trel, tdata)
            if entries is None or names is None:
                continue
            if len(entries) != len(names):
                self.breach(trel, "table names %d pictures, the pack holds %d" % (len(names), len(entries)))
                continue
            for n, (e, pic) in enumerate(zip(entries, names)):
                wh = self.zmx_picture("%s entry %d" % (prel, n), e)
                src = pic.replace("\\", "/")
                src = src[2:] if src.startswith("./") else src
                if wh and src in sizes and sizes[src][:2] != wh:
                    self.breach(prel, "entry %d is %d x %d, %s is %d x %d" % ((n,) + wh + (src,) + sizes[src][:2]))

    def index_table(self, rel, data):
        if data[:2] == b"\xff\xfe":
            text = data[2:].decode("utf-16-le", "replace")
        else:
            text = data.decode("cp950", "replace")
        words = text.split()
        names = []
        for i in range(0, len(words) - 1, 2):
            num, word = words[i], words[i + 1]
            if not re.fullmatch(r"-?\d+", num):
                self.breach(rel, "%r is not a sequence number" % num)
                return None
            if len(word) < 2 or word[0] != '"' or word[-1] != '"':
                self.breach(rel, "name %s is not in double quotes" % word)
                return None
            if int(num) == -1 and word == '"END"':
                return names
            if int(num) != len(names):
                self.breach(rel, "%s has number %s, its place is %d" % (word, num, len(names)))
                return None
            names.append(word[1:-1])
        if len(words) % 2:
            self.breach(rel, "a number without a name at the end")
            return None
        return names

    # -- script tables ----------------------------------------------------------------------
    def table_entries(self, rel, s):
        if not s.items or s.items[0].kind not in (14, 15):
            self.breach(rel, "root item 0 is not a STRINGTABLE or SCRIPTTABLE")
            return []
        return s.items[0].children

    def check_strings(self):
        s = self.script(Z.STRING_TABLE)
        if s is None:
            return
        seen = {}
        for e in self.table_entries(Z.STRING_TABLE, s):
            if e.id in seen:
                self.breach(Z.STRING_TABLE, "text %d written twice (lines %d and %d)" % (e.id, seen[e.id].line, e.line))
            else:
                seen[e.id] = e
        needed = sorted(set(texts.TEXTS) | set(Z.START_TEXT_IDS) | set(Z.ZONE_TEXT_IDS) |
                        set(Z.TROPHY_TEXT_IDS) | set(texts.SIGNATURES))
        for tid in needed:
            if tid not in seen:
                self.breach(Z.STRING_TABLE, "text %d missing" % tid)
            elif not seen[tid].caption:
                self.breach(Z.STRING_TABLE, "text %d is empty" % tid)
        for tid, sig in sorted(texts.SIGNATURES.items()):
            if tid in seen:
                got = conversions(seen[tid].caption)
                if got != sig:
                    self.breach(Z.STRING_TABLE, "text %d has conversions %r, %r needed" % (tid, got, sig))
        for tid in range(4, 16):
            if tid in seen:
                self.breach(Z.STRING_TABLE, "text %d hides the program's own string %d" % (tid, tid))
        for tid in Z.ZONE_TEXT_IDS:
            if tid in seen and re.search(rb"[ \t]", seen[tid].caption):
                self.breach(Z.STRING_TABLE, "zone text %d holds a blank" % tid)
        # The default table name goes to the server as one word of the join line.
        if Z.TABLE_NAME_TEXT in seen and re.search(rb"[ \t]", seen[Z.TABLE_NAME_TEXT].caption):
            self.breach(Z.STRING_TABLE, "table name text %d holds a blank" % Z.TABLE_NAME_TEXT)

    def check_profile(self):
        s = self.script(Z.PROFILE_TABLE)
        if s is None:
            return
        self.profile = {}
        for e in self.table_entries(Z.PROFILE_TABLE, s):
            name = e.caption.decode("cp950")
            self.profile.setdefault(e.id, name)
            for folder in (Z.DATA_REGULAR, Z.DATA_LANGUAGE):
                path = os.path.join(self.root, folder, name)
                if os.path.isfile(path):
                    d = self.script(folder + "/" + name)
                    if d and not any(i.kind == 0 and i.id == e.id for i in d.items):
                        self.breach(folder + "/" + name, "no DIALOG with the id %d of its profile entry" % e.id)
                    break
            else:
                self.breach(Z.PROFILE_TABLE, "dialog %d: script %s missing" % (e.id, name))

    def check_speech(self):
        for table in Z.SPEECH_TABLES:
            rel = Z.DATA_LANGUAGE + "/" + table + ".txt"
            s = self.script(rel)
            if s is None:
                continue
            if len(s.items) < Z.SPEECH_TONES:
                self.breach(rel, "%d tone tables, %d needed" % (len(s.items), Z.SPEECH_TONES))
            for tone, item in enumerate(s.items[:Z.SPEECH_TONES]):
                ids = {}
                for e in item.children:
                    if 0 <= e.id < Z.SPEECH_PHRASES:
                        ids.setdefault(e.id, e.caption.decode("cp950"))
                for phrase in range(Z.SPEECH_PHRASES):
                    if phrase not in ids:
                        self.breach(rel, "tone %d: phrase %d missing" % (tone, phrase))
                    else:
                        self.wave(Z.SOUND_LANGUAGE + "/" + ids[phrase])

    # -- pictures the host names ------------------------------------------------------------
    def check_pictures(self, sizes):
        for name in Z.ROOM_PICTURES:
            rel = Z.DATA_LANGUAGE + "/" + name + ".bmp"
            if self.resolve(rel) and rel in sizes and sizes[rel][:2] != (Z.SCREEN_W, Z.SCREEN_H):
                self.breach(rel, "room picture is %d x %d, the screen %d x %d" % (sizes[rel][:2] + (Z.SCREEN_W, Z.SCREEN_H)))
        for name in Z.TROPHY_PICTURES + [Z.BOT_FACE]:
            self.resolve(Z.DATA_REGULAR + "/" + name + ".bmp")
        s = self.script(Z.LOADING_BAR_SCRIPT)
        if s is None:
            return
        if len(s.items) != 1 or s.items[0].type != 8:
            self.breach(Z.LOADING_BAR_SCRIPT, "needs exactly one ANIMATION item")
            return
        self.animation(Z.LOADING_BAR_SCRIPT, s.items[0], Z.DATA_REGULAR, sizes, Z.LOADING_BAR_MIN_FRAMES)

    def animation(self, rel, item, folder, sizes, min_frames=1):
        """A strip of frames stacked top to bottom, each as high as the item."""
        pic = folder + "/" + item.files[0].decode("cp950")
        if item.frames < min_frames:
            self.breach(rel, "line %d: %d frames, at least %d needed" % (item.line, item.frames, min_frames))
        if self.resolve(pic) and pic in sizes:
            w, h, _ = sizes[pic]
            if w < item.w or h < item.frames * item.h:
                self.breach(rel, "line %d: %d frames of %d x %d need a strip of %d x %d, %s is %d x %d"
                            % (item.line, item.frames, item.w, item.h, item.w, item.frames * item.h, pic, w, h))

    # -- resource libraries -----------------------------------------------------------------
    def library(self, lib):
        """(bitmaps by number or name, strings by number) of a resource library, read once."""
        if lib not in self.libraries:
            self.libraries[lib] = self.read_library(lib)
        return self.libraries[lib]

    def read_library(self, lib):
        rel = lib + Z.LIB_SUFFIX
        if self.resolve(rel) is None:
            return None, None
        bitmaps = {}
        bdir = os.path.join(self.root, rel, "bitmap")
        for name in sorted(os.listdir(bdir)) if os.path.isdir(bdir) else []:
            stem = name[:-4] if name.lower().endswith(".bmp") else None
            if stem is None:
                self.breach(rel + "/bitmap/" + name, "not a .bmp file")
            elif stem.isdigit() and int(stem) > 65535:
                self.breach(rel + "/bitmap/" + name, "resource number above 65535")
            else:
                bitmaps[int(stem) if stem.isdigit() else stem] = rel + "/bitmap/" + name
        strings = {}
        path = os.path.join(self.root, rel, "strings.txt")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            try:
                lines = data.decode("utf-8").split("\n")
            except UnicodeDecodeError:
                self.breach(rel + "/strings.txt", "not UTF-8")
                lines = []
            for n, line in enumerate(lines, 1):
                if not line:
                    continue
                m = re.fullmatch(r"(\d+)\t(.*)", line)
                if not m or int(m.group(1)) > 65535:
                    self.breach(rel + "/strings.txt", "line %d is not \"NUMBER<TAB>text\"" % n)
                    continue
                try:
                    m.group(2).encode("cp950")
                except UnicodeEncodeError:
                    self.breach(rel + "/strings.txt", "line %d has no Big5 form" % n)
                strings[int(m.group(1))] = m.group(2)
        return bitmaps, strings

    def check_libraries(self, sizes):
        for lib in Z.LIB_GUILDS:
            bitmaps, strings = self.library(lib)
            if bitmaps is None:
                continue
            for n in (1000, 11000):
                if n not in bitmaps:
                    self.breach(lib + Z.LIB_SUFFIX, "default guild mark %d missing" % n)
            if 1000 not in strings:
                self.breach(lib + Z.LIB_SUFFIX, "default guild name 1000 missing")
            for n in bitmaps:
                if isinstance(n, int) and 1000 < n < 11000 and n - 1000 + 11000 not in bitmaps:
                    self.breach(lib + Z.LIB_SUFFIX, "guild %d has no big mark %d" % (n - 1000, n + 10000))
        for lib in Z.LIB_MEDALS:
            bitmaps, strings = self.library(lib)
            if bitmaps is None:
                continue
            for n, rel in bitmaps.items():
                if not isinstance(n, int) or not 1000 <= n < 11000:
                    continue
                desc = strings.get(n + 20000)
                if n not in strings:
                    self.breach(lib + Z.LIB_SUFFIX, "medal %d has no name %d" % (n - 1000, n))
                m = re.fullmatch(r"(\d+),(\d+),[^,]*, \{[^,]*, ((?:\d+ \d+ ?)+)\}", desc or "")
                if not m:
                    self.breach(lib + Z.LIB_SUFFIX, "medal %d: description %d is not \"w,h,x, {e, frame delay ...}\"" % (n - 1000, n + 20000))
                elif rel in sizes:
                    fw, fh = int(m.group(1)), int(m.group(2))
                    frames = [int(v) for v in m.group(3).split()[0::2]]
                    w, h, _ = sizes[rel]
                    if h < fh or w < fw * (max(frames) + 1):
                        self.breach(rel, "medal strip %d x %d is short of %d frames of %d x %d" % (w, h, max(frames) + 1, fw, fh))
        for lib in Z.LIB_CHARACTERS + Z.LIB_CLOTHING:
            bitmaps, strings = self.library(lib)
            if bitmaps is None:
                continue
            for n, rel in bitmaps.items():
                if not isinstance(n, int) or not 10000 <= n < 20000:
                    self.breach(rel, "not a character or clothing number (10000 + 100 a + b)")
                elif rel in sizes and sizes[rel][0] % 4:
                    self.breach(rel, "width %d is not a multiple of 4" % sizes[rel][0])
        for lib in Z.LIB_NAMED:
            self.library(lib)

    def run(self):
        if not os.path.isdir(self.root):
            self.breach(self.root, "no such folder")
            return self.breaches
        sizes = self.check_bitmaps()
        self.check_config()
        self.check_packs(sizes)
        self.check_templates()
        self.check_game_score()
        self.check_strings()
        self.check_profile()
        self.check_speech()
        self.check_sounds()
        self.check_pictures(sizes)
        self.check_libraries(sizes)
        tablelint.run(self, sizes)
        return self.breaches


# ---------------------------------------------------------------------------------------------
# Broken variants: name -> (change, text the lint must report).
def _edit(path, fn):
    with open(path, "rb") as f:
        data = f.read()
    _replace(path, fn(data))


def _replace(path, data):
    """Writes a new file in place of path: the broken copy shares its other files with the
    tree it was made from, so a file is never changed where it lies."""
    os.remove(path)
    with open(path, "wb") as f:
        f.write(data)


def _link_or_copy(src, dst):
    try:
        os.link(src, dst)
    except OSError:
        shutil.copy2(src, dst)


def _utf16_edit(fn):
    return lambda d: b"\xff\xfe" + fn(d[2:].decode("utf-16-le")).encode("utf-16-le")


def _bmp_resize(path, w, h):
    sys.path.insert(0, os.path.join(HERE, "..", "datagen"))
    import formats as F
    with open(path, "rb") as f:
        data = f.read()
    off = struct.unpack_from("<I", data, 10)[0]
    n = (off - 54) // 4
    pal = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(n)]
    _replace(path, F.bmp8(F.Canvas(w, h, 1, pal)))


def _pipe(path):
    """A named pipe in place of the file: a reader that blocks on it never comes back."""
    os.remove(path)
    os.mkfifo(path, 0o600)


def _dialog_edit(tree, dlg_id, fn):
    _edit(os.path.join(tree, REG, Z.DIALOG_SCRIPTS[dlg_id].script), _utf16_edit(fn))


def _in_dialog(dlg_id, old, new):
    """The change that replaces a text of a dialog's script."""
    return lambda tree: _dialog_edit(tree, dlg_id, lambda s: s.replace(old, new))


REG, LANG = Z.DATA_REGULAR, Z.DATA_LANGUAGE
VARIANTS = {
    "missing-file": (lambda t: os.remove(os.path.join(t, Z.SOUND_REGULAR, "effx05.wav")),
                     "Sound/Regular/effx05.wav: missing"),
    "wrong-case": (lambda t: os.rename(os.path.join(t, Z.CONFIG_FILE), os.path.join(t, REG, "Config.ini")),
                   "config.ini: wrong letter case"),
    "short-wave-header": (lambda t: _edit(os.path.join(t, Z.SOUND_REGULAR, "bgm01.wav"), lambda d: d[:30]),
                          "bgm01.wav: wave header cut short"),
    "wave-size": (lambda t: _edit(os.path.join(t, Z.SOUND_REGULAR, "m09.wav"), lambda d: d[:-6]),
                  "m09.wav: wave data size"),
    "mask-size": (lambda t: _bmp_resize(os.path.join(t, REG, "myown_PrivateHand", "myown_PrivateHanda.bmp"), 36, 52),
                  "mask is 36 x 52, 43 of the folder's pictures differ"),
    "bitmap-24bit": (lambda t: _edit(os.path.join(t, REG, "last.bmp"), lambda d: d[:28] + b"\x18" + d[29:]),
                     "last.bmp: bitmap has 24 bits per pixel"),
    "script-syntax": (lambda t: _edit(os.path.join(t, Z.STRING_TABLE), _utf16_edit(lambda s: s + 'TEXTS "after the table"\r\n')),
                      "string_unicode.txt: script does not parse"),
    "script-unclosed": (lambda t: _edit(os.path.join(t, Z.LOADING_BAR_SCRIPT), lambda d: b"DIALOG 5, 0, 0, 10, 10\r\nBEGIN\r\n" + d),
                        "DIALOG block of line 1 is never closed"),
    "text-missing": (lambda t: _edit(os.path.join(t, Z.STRING_TABLE), _utf16_edit(lambda s: re.sub(r"\r\n260 [^\r]*", "", s))),
                     "text 260 missing"),
    "text-format": (lambda t: _edit(os.path.join(t, Z.STRING_TABLE), _utf16_edit(lambda s: s.replace("\r\n74 \"連勝 %d\"", "\r\n74 \"連勝 %s\""))),
                    "text 74 has conversions 's', 'd' needed"),
    "pack-count": (lambda t: _edit(os.path.join(t, REG, "myown_zmx.txt"), lambda d: re.sub(rb'42 "[^"]*"\n', b"", d)),
                   "table names 42 pictures, the pack holds 43"),
    "pack-sequence": (lambda t: _edit(os.path.join(t, REG, "discard_zmx.txt"), lambda d: d.replace(b'\n3 "', b'\n4 "', 1)),
                      "has number 4, its place is 3"),
    "pack-stream": (lambda t: _edit(os.path.join(t, REG, "opposition.zmx"),
                                    lambda d: d[:d[0] + 520] + b"\x3f" + d[d[0] + 521:]),
                    "opposition.zmx entry 0: run stream"),
    "loading-frames": (lambda t: _edit(os.path.join(t, Z.LOADING_BAR_SCRIPT), lambda d: d.replace(b"16, 9,", b"16, 12,")),
                       "12 frames of 400 x 16 need a strip of 400 x 192"),
    "speech-phrase": (lambda t: _edit(os.path.join(t, LANG, Z.SPEECH_TABLES[1] + ".txt"), _utf16_edit(lambda s: s.replace('\r\n58 "f3_58.wav"', ""))),
                      "tone 3: phrase 58 missing"),
    "speech-file": (lambda t: os.remove(os.path.join(t, Z.SOUND_LANGUAGE, "m2_17.wav")),
                    "Sound/ChineseTrad/m2_17.wav: missing"),
    "template-key": (lambda t: _edit(os.path.join(t, REG, "st_customize.txt"), lambda d: d.replace(b"PINGHU ", b"PINGHUU ")),
                     "line 21 holds PINGHUU, item 20 is PINGHU"),
    "config-value": (lambda t: _edit(os.path.join(t, Z.CONFIG_FILE), lambda d: d.replace(b"ChatBubble=ON", b"ChatBubble=on")),
                     "[System Setting] ChatBubble is 'on'"),
    "room-size": (lambda t: _bmp_resize(os.path.join(t, LANG, "backtoken.bmp"), 640, 480),
                  "backtoken.bmp: room picture is 640 x 480"),
    "guild-default": (lambda t: os.remove(os.path.join(t, "mjRarev.res", "bitmap", "11000.bmp")),
                      "mjRarev.res: default guild mark 11000 missing"),
    "medal-desc": (lambda t: _edit(os.path.join(t, "mjVuzad.res", "strings.txt"), lambda d: d.replace(b"21002\t32,32,0, {", b"21002\t32,32,0 {")),
                   "medal 2: description 21002"),
    "table-pipe": (lambda t: _pipe(os.path.join(t, Z.STRING_TABLE)),
                   "string_unicode.txt: not a file"),
    "pack-pipe": (lambda t: _pipe(os.path.join(t, REG, "discard.zmx")),
                  "discard.zmx: not a file"),
    "game-score": (lambda t: _edit(os.path.join(t, Z.GAME_SCORE), lambda d: d.rsplit(b" ", 1)[0] + b"\r\n"),
                   "78 numbers, the leading value and 78 items needed"),
    # The table's tile scripts.
    "tile-script-missing": (lambda t: os.remove(_tile(t, "opposition_ExposedSuit0203", ".txt")),
                            "opposition_ExposedSuit0203/opposition_ExposedSuit0203.txt: missing"),
    "tile-folder-case": (lambda t: os.rename(os.path.join(t, REG, "immediateSuccessorPrivateHand"),
                                             os.path.join(t, REG, "immediatesuccessorPrivateHand")),
                         "immediateSuccessorPrivateHand.txt: wrong letter case"),
    "tile-items-short": (lambda t: _edit(_tile(t, "myown_ExposedPrivateHand07", ".txt"), lambda d: d.rsplit(b"GRAPHIC", 2)[0]),
                         "myown_ExposedPrivateHand07.txt: 41 items, at least 42 needed"),
    "tile-kind-short": (lambda t: _edit(_tile(t, "immediatesuccessor_Exposed4thOfQuadruplet03", ".txt"),
                                        lambda d: d.rsplit(b"GRAPHIC", 1)[0]),
                        "immediatesuccessor_Exposed4thOfQuadruplet03.txt: 34 items: tile kind 34 has no picture"),
    "tile-items-long": (lambda t: _edit(_tile(t, "predecessor_Exposed4thOfQuadruplet02", ".txt"),
                                        lambda d: d + d.splitlines(True)[-1]),
                        "36 items, at most 35: item 35 has no tile kind 35"),
    "own-hand-id": (lambda t: _edit(_tile(t, "myown_PrivateHand05", ".txt"), lambda d: d.replace(b"2514", b"2515")),
                    "control id 2515, hand place 4 needs 2514"),
    "own-hand-graphic": (lambda t: _edit(_tile(t, "myown_PrivateHand01", ".txt"),
                                         lambda d: re.sub(rb'PUSHBUTTON ("", )2510(, \d+, \d+, \d+, \d+, )1, ', rb"GRAPHIC \1-1\2", d)),
                         "myown_PrivateHand01.txt: line 2: item 0 must be a PUSHBUTTON"),
    "wall-stacks": (lambda t: _edit(_tile(t, "predecessorStockpile_z1", ".txt"), lambda d: d.rsplit(b"ANIMATION", 1)[0]),
                    "predecessorStockpile_z1.txt: 17 items, at least 18 needed"),
    "sheet-frames": (lambda t: _edit(_tile(t, "oppositionPrivateHand", ".txt"), lambda d: d.replace(b", 14, ", b", 12, ")),
                     "12 frames, place 12 shows frame 12"),
    "discard-missing": (lambda t: shutil.rmtree(os.path.join(t, REG, Z.DISCARD_FOLDER, "discard31")),
                        "discard/discard31/discard31.txt: missing"),
    "tile-picture": (lambda t: os.remove(_tile(t, "opposition_ExposedPrivateHand09", "", "t17.bmp")),
                     "opposition_ExposedPrivateHand09/t17.bmp: missing"),
    "tile-picture-size": (lambda t: _bmp_resize(_tile(t, "predecessor_FlowersSuit03", "", "t37.bmp"), 20, 28),
                          "t37.bmp is 20 x 28, the place needs 28 x 20"),
    "tile-overlap": (lambda t: _edit(os.path.join(t, REG, Z.DISCARD_FOLDER, "discard40", "discard40.txt"),
                                     lambda d: d.replace(b", 496, 244, ", b", 604, 446, ")),
                     "overlaps Data/Regular/discard/discard40/discard40.txt line 2"),
    # The scene scripts.
    "dice-frames": (lambda t: _edit(os.path.join(t, REG, "dice_unicode.txt"), _utf16_edit(lambda s: s.replace(", 6, ", ", 5, "))),
                    "dice_unicode.txt: line 2: 5 frames, at least 6 needed"),
    "throw-id": (lambda t: _edit(os.path.join(t, REG, "throw_dice_unicode.txt"), _utf16_edit(lambda s: s.replace("2502", "2509"))),
                 "control id 2509, item 2 needs 2502"),
    "throw-strip": (lambda t: _bmp_resize(os.path.join(t, REG, "throw_dice1.bmp"), 140, 90),
                    "8 frames of 140 x 90 need a strip of 140 x 720"),
    "wind-visible": (lambda t: _edit(os.path.join(t, REG, "wind_4_sequence_unicode.txt"),
                                     _utf16_edit(lambda s: s.replace(", NOT GS_VISIBLE", "", 1))),
                     "item 0 starts visible"),
    # The table's dialogs.
    "option-control": (lambda t: _edit(os.path.join(t, REG, Z.DIALOG_SCRIPTS[2527].script),
                                       _utf16_edit(lambda s: re.sub(r"PUSHBUTTON [^\r]*2534[^\r]*\r\n", "", s))),
                       "dialog 2527: control 2534 missing"),
    "option-frames": (lambda t: _edit(os.path.join(t, REG, Z.DIALOG_SCRIPTS[2527].script),
                                      _utf16_edit(lambda s: re.sub(r"(2537, 10, \d+, \d+, \d+, )43,", r"\g<1>42,", s))),
                      "control 2537 has 42 frames, 43 needed"),
    "checkbox-picture": (lambda t: os.remove(os.path.join(t, REG, "sys_check.bmp")),
                         "picture sys_check.bmp of control 2612 is in neither"),
    "icon-count": (lambda t: _edit(os.path.join(t, REG, "systemsetting_icon_unicode.txt"),
                                   _utf16_edit(lambda s: re.sub(r"PUSHBUTTON [^\r]*2610[^\r]*\r\n", "", s))),
                   "systemsetting_icon_unicode.txt: 1 items, 2 needed"),
    "active-draw-picture": (lambda t: os.remove(os.path.join(t, REG, "activedraw.bmp")),
                            "picture activedraw.bmp of control 2667 is in neither"),
    "active-draw-place": (lambda t: _edit(os.path.join(t, REG, "active_draw.txt"), lambda d: d.replace(b"2667, 566, 486,", b"2667, 600, 540,")),
                          "overlaps Data/Regular/active_draw.txt line 2"),
    "dialog-profile": (lambda t: _edit(os.path.join(t, Z.PROFILE_TABLE), _utf16_edit(lambda s: re.sub(r"\r\n2611 [^\r]*", "", s))),
                       "dialog 2611 must name system_setting_unicode.txt"),
    # The seat panels and the other screens.
    "seat-viewer-missing": (lambda t: _dialog_edit(t, 2000, lambda s: re.sub(r"VIEWER [^\r]*\r\n", "", s)),
                            "dialog 2000: control 2002 missing"),
    "seat-panel-overlap": (_in_dialog(2200, "DIALOG 2200, 724,", "DIALOG 2200, 690,"),
                           "overlaps Data/Regular/personalinfo_immediatesuccessor_unicode.txt"),
    "seat-item-visible": (lambda t: _dialog_edit(t, 2100, lambda s: re.sub(r"(ANIMATION [^\r]*2021,[^\r]*), NOT GS_VISIBLE", r"\1", s)),
                          "control 2021 starts visible"),
    "temper-emote-frame": (lambda t: _edit(os.path.join(t, REG, Z.TEMPER_SCRIPT),
                                           _utf16_edit(lambda s: s + 'GRAPHIC "多謝", 9, 0, 0, 32, 32, "temper01.bmp"\r\n')),
                           "control 2743 has 9 frames, temper entry 9 needs frame 9"),
    "medal-place": (lambda t: _edit(os.path.join(t, "DeVuzad.res", "strings.txt"), lambda d: d.replace(b"21001\t32,32,", b"21001\t40,40,")),
                    "medal place 2014 is 32 x 32, medal 1 of DeVuzad is 40 x 40"),
    "spin-picture": (lambda t: os.remove(os.path.join(t, REG, "dlg_spin16x20d.bmp")),
                     "picture dlg_spin16x20d.bmp of control 1020 is in neither"),
    "money-item-frames": (lambda t: _dialog_edit(t, 2570, lambda s: re.sub(r"(2571, 16, 216, 160, 26, )83,", r"\g<1>80,", s)),
                          "control 2571 has 80 frames, 83 needed"),
    "quit-width": (_in_dialog(2668, "2670, 24, 0, 84,", "2670, 24, 0, 82,"),
                   "control 2670 is 82 wide"),
    "dialog-id-clash": (_in_dialog(2671, ", 2688, ", ", 2690, "),
                        "control id 2690 is the id of dialog 2690"),
    "option-pushlike": (lambda t: _dialog_edit(t, 2400, lambda s: re.sub(r"(2415,[^\r]*), GBS_PUSHLIKE", r"\1", s)),
                        "control 2415 must be a push-like check box"),
    "temper-frames": (_in_dialog(2733, "2734, 6, 6, 32, 32, 1,", "2734, 6, 6, 32, 32, 4,"),
                      "control 2734 has 4 frames; its picture is replaced"),
    "dialog-off-screen": (_in_dialog(1028, "DIALOG 1028, 0, 0, 600,", "DIALOG 1028, 0, 0, 820,"),
                          "dialog 1028 of 820 x 440 at -10, 80 lies off"),
    "chat-background": (lambda t: _bmp_resize(os.path.join(t, REG, "opt_chat.bmp"), 200, 18),
                        "EDITBOX 2409 of 248 x 18 has a background of only 200 x 18"),
    "table-name-blank": (lambda t: _edit(os.path.join(t, Z.STRING_TABLE), _utf16_edit(lambda s: s.replace('\r\n21 "自訂規則"', '\r\n21 "自訂 規則"'))),
                         "table name text 21 holds a blank"),
    "format-text-30": (lambda t: _edit(os.path.join(t, Z.STRING_TABLE), _utf16_edit(lambda s: s.replace('\r\n30 "特殊規則"', '\r\n30 "特殊規則 %s"'))),
                       "text 30 has conversions 's', '' needed"),
}


def _tile(tree, name, ext, leaf=None):
    """A file of a tile script's folder: the script (ext ".txt") or the picture leaf."""
    return os.path.join(tree, REG, name, leaf if leaf else name + ext)


def main(argv):
    if len(argv) == 3 and argv[1] == "check":
        breaches = Lint(argv[2]).run()
        for b in breaches:
            print(b)
        return 1 if breaches else 0
    if len(argv) == 5 and argv[1] == "break" and argv[4] in VARIANTS:
        if os.path.exists(argv[3]):
            shutil.rmtree(argv[3])
        shutil.copytree(argv[2], argv[3], copy_function=_link_or_copy)
        VARIANTS[argv[4]][0](argv[3])
        return 0
    if len(argv) == 2 and argv[1] == "variants":
        for name, (_, expect) in VARIANTS.items():
            print("%s\t%s" % (name, expect))
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
