#!/usr/bin/env python3
"""Writes the installation tree of the game (data folders, sounds, resource libraries).

    datagen.py OUT_DIR

Every file is made from the tables below; the same inputs give the same bytes on every run.
A new kind of content is one more generator function listed in CONTENT.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import formats as F            # noqa: E402
import ftfont                  # noqa: E402
import tabledata              # noqa: E402
import tabledialogs            # noqa: E402
import texts                   # noqa: E402
from tilefaces import FONT, alpha_of, tile_face  # noqa: E402
import zarndata as Z           # noqa: E402

MARKER = ".zarn-data"

# ---------------------------------------------------------------------------------------------
# The packs: for each, the folder whose pictures it caches, their size and colour (those of the
# table's tile scripts) and the graphic kinds it holds. Entry names are the paths the table
# builds for its pictures.
PACK_CONTENT = {
    "discard": ("discard\\discard01", tabledata.DISCARD_TILE, range(1, 35)),
    "immediatesuccessor": ("immediatesuccessor_ExposedPrivateHand01", tabledata.SEAT_TILE[1], range(43)),
    "myown": ("myown_PrivateHand", tabledata.SEAT_TILE[0], range(43)),
    "opposition": ("opposition_ExposedPrivateHand01", tabledata.SEAT_TILE[2], range(43)),
    "predecessor": ("predecessor_ExposedPrivateHand01", tabledata.SEAT_TILE[3], range(43)),
}


def gen_packs(out):
    for name in Z.PACKS:
        folder, (w, h, colour), kinds = PACK_CONTENT[name]
        entries, lines = [], []
        for n, kind in enumerate(kinds):
            pic, mask = tile_face(kind, w, h, colour)
            entries.append(F.rle8_by_alpha(pic.pix, alpha_of(mask), w, h, pic.palette))
            out["%s/%s/t%02d.bmp" % (Z.DATA_REGULAR, folder.replace("\\", "/"), kind)] = F.bmp8(pic)
            lines.append('%d "%s"' % (n, ".\\Data\\Regular\\%s\\t%02d.bmp" % (folder, kind)))
        lines.append('-1 "END"')
        # One mask serves every picture of the folder: "<folder>a.bmp".
        leaf = folder.split("\\")[-1]
        out["%s/%s/%sa.bmp" % (Z.DATA_REGULAR, folder.replace("\\", "/"), leaf)] = F.bmp8(mask)
        out[Z.DATA_REGULAR + "/" + name + ".zmx"] = F.pack(entries)
        out[Z.DATA_REGULAR + "/" + name + "_zmx.txt"] = "".join(l + "\n" for l in lines).encode()


# ---------------------------------------------------------------------------------------------
def gen_config(out):
    lines, section = [], None
    for sec, key, default, _ in Z.CONFIG_KEYS:
        if sec != section:
            if section is not None:
                lines.append("")
            lines.append("[%s]" % sec)
            section = sec
        lines.append("%s=%s" % (key, default))
    out[Z.CONFIG_FILE] = "".join(l + "\n" for l in lines).encode()


# Template values: a plausible point value per item; the four templates differ a little.
def score_values(template):
    base = [1, 1, 1, 1, 1, 3, 24, 16, 16, 16, 8, 8, 4, 8, 5, 2, 16, 8, 4, 4, 2, 2, 1, 1, 1, 8,
            8, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 8, 8, 8, 4, 4, 2, 1, 2, 2, 2, 16, 8, 4,
            1, 2, 4, 2, 1, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 16, 1, 2, 4, 8, 16, 1]
    assert len(base) == len(Z.SCORE_KEYS)
    if template == 1:
        base = [v * 2 if 30 <= i <= 35 else v for i, v in enumerate(base)]
    elif template == 3:
        base = [max(1, v // 2) for v in base]
    return base


def gen_score_templates(out):
    for t, name in enumerate(Z.SCORE_TEMPLATES):
        vals = score_values(t)
        body = "".join("%s %d\n" % (k, v) for k, v in zip(Z.SCORE_KEYS, vals))
        out[Z.DATA_REGULAR + "/" + name + ".txt"] = body.encode()


def gen_game_score(out):
    # The scoring of the active game as the platform leaves it: the leading value, then 78 values.
    vals = [100] + score_values(0)
    out[Z.GAME_SCORE] = (" ".join(str(v) for v in vals) + "\r\n").encode()


def gen_profile(out):
    # Dialog id -> script file name. The table's dialogs add their entries here (DIALOGS).
    lines = ["# dialog id and the script that holds the dialog", "STRINGTABLE", "BEGIN"]
    for dlg_id, script in sorted(DIALOGS.items()):
        lines.append("%d %s" % (dlg_id, F.quote(script)))
    lines.append("END")
    out[Z.PROFILE_TABLE] = F.script_utf16(lines)


DIALOGS = {dlg_id: entry.script for dlg_id, entry in Z.DIALOG_SCRIPTS.items()}


def gen_string_table(out):
    lines = ["# numbered texts", "STRINGTABLE", "BEGIN"]
    for tid in sorted(texts.TEXTS):
        lines.append("%d %s" % (tid, F.quote(texts.TEXTS[tid])))
    lines.append("END")
    out[Z.STRING_TABLE] = F.script_utf16(lines)


def speech_name(voice, tone, phrase):
    return "%s%d_%02d.wav" % ("m" if voice == 0 else "f", tone, phrase)


def gen_speech(out):
    rate = 8000
    for voice, table in enumerate(Z.SPEECH_TABLES):
        lines = ["# speech files: one table per tone, phrase id and file name"]
        for tone in range(Z.SPEECH_TONES):
            lines += ["SCRIPTTABLE", "BEGIN"]
            for phrase in range(Z.SPEECH_PHRASES):
                name = speech_name(voice, tone, phrase)
                lines.append("%d %s" % (phrase, F.quote(name)))
                freq = (220 if voice == 0 else 440) * (1 + tone / 4) + 5 * phrase
                out[Z.SOUND_LANGUAGE + "/" + name] = F.wave(F.tone([freq], 0.01, rate), rate)
            lines.append("END")
        out[Z.DATA_LANGUAGE + "/" + table + ".txt"] = F.script_utf16(lines)


def gen_sounds(out):
    rate = 11025
    scale = [262, 294, 330, 349, 392, 440, 494, 523]
    for m, name in enumerate(Z.MUSIC):
        notes = [scale[(m * 2 + k * (m + 1)) % 8] for k in range(6)]
        out[Z.SOUND_REGULAR + "/" + name + ".wav"] = F.wave(F.tone(notes, 0.6, rate), rate)
    for e, name in enumerate(Z.EFFECTS):
        if name is None:
            continue
        notes = [scale[e % 8] * 2, scale[(e * 3) % 8] * 2]
        out[Z.SOUND_REGULAR + "/" + name + ".wav"] = F.wave(F.tone(notes, 0.15, rate), rate)


# ---------------------------------------------------------------------------------------------
def background(name, index):
    """A screen-sized room picture: bands of colour and a table felt; the opening picture carries
    the game's name, a room only its own name, small, at the felt's lower edge."""
    w, h = Z.SCREEN_W, Z.SCREEN_H
    base = F.RAMP + (index * 7) % 24 + 24 * 2
    pic = F.Canvas(w, h, base)
    for y in range(0, h, 40):
        pic.fill(0, y, w, 20, base + 24)
    pic.fill(150, 110, 500, 380, F.RAMP + (index * 7 + 8) % 24 + 24 * 4)
    pic.frame(150, 110, 500, 380, F.GOLD, 4)
    if name == "opening":
        pic.text_centred(w // 2, 250, "Tilmora", 48, F.WHITE, FONT)
    else:
        pic.text_centred(w // 2, 466, name, 12, F.GOLD, FONT)
    return pic


def gen_backgrounds(out):
    for i, name in enumerate(Z.ROOM_PICTURES):
        out[Z.DATA_LANGUAGE + "/" + name + ".bmp"] = F.bmp8(background(name, i))


def keyed_picture(w, h, label, colour, px):
    """A picture on the key colour with a coloured disc-like box and a label."""
    pic = F.Canvas(w, h, F.KEY)
    pic.fill(2, 2, w - 4, h - 4, colour)
    pic.frame(2, 2, w - 4, h - 4, F.DARK)
    pic.text_centred(w // 2, max(2, (h - px) // 2), label, px, F.WHITE, FONT)
    return pic


def gen_pictures(out):
    out[Z.DATA_REGULAR + "/" + Z.BOT_FACE + ".bmp"] = F.bmp8(
        keyed_picture(68, 80, "電腦", F.GREY, 20))
    for i, name in enumerate(Z.TROPHY_PICTURES):
        colour = F.GOLD if name.startswith("A") else (F.GREY if name.startswith("B") else F.BROWN)
        out[Z.DATA_REGULAR + "/" + name + ".bmp"] = F.bmp8(
            keyed_picture(24, 24, name[:3], colour, 10))


def gen_loading_bar(out):
    frames, w, h = 9, 400, 16
    strip = F.Canvas(w, h * frames, F.DARK)
    for k in range(frames):
        strip.frame(0, k * h, w, h, F.GREY)
        strip.fill(2, k * h + 2, (w - 4) * k // (frames - 1), h - 4, F.GOLD)
        strip.text(4, k * h + 2, "%d/8" % k, 12, F.WHITE, FONT)
    out[Z.DATA_REGULAR + "/loadingbar.bmp"] = F.bmp8(strip)
    out[Z.LOADING_BAR_SCRIPT] = F.script_ansi([
        "# the loading bar: one animation stepped once per loading step",
        'ANIMATION "", ID_STATIC, 200, 560, %d, %d, %d, "loadingbar.bmp"' % (w, h, frames)])


# ---------------------------------------------------------------------------------------------
# Resource-only libraries: folder "Name.res" with bitmap/NUMBER.bmp and strings.txt.
GUILDS = {1: "青龍會", 2: "白虎堂", 3: "朱雀門"}
MEDALS = {1: "新手", 2: "連莊王", 3: "自摸達人", 4: "大四喜"}
# Characters (a, b) of each part; b = 0 is the base picture a lookup falls back to.
CHARACTERS = {"DoZoda": [(1, 0), (1, 1), (2, 0), (3, 0)], "DoZoda2": [(4, 0), (5, 0), (5, 10)]}
CLOTHES = {(0, 1): "布衣", (0, 2): "長袍", (1, 1): "錦衣"}


def lib_path(lib, rel):
    return lib + Z.LIB_SUFFIX + "/" + rel


def strings_txt(entries):
    return "".join("%d\t%s\n" % (n, t) for n, t in sorted(entries.items())).encode()


def gen_libraries(out):
    for lib in Z.LIB_GUILDS:
        strings = {1000: "無公會"}
        out[lib_path(lib, "bitmap/1000.bmp")] = F.bmp8(keyed_picture(16, 16, "-", F.GREY, 10))
        out[lib_path(lib, "bitmap/11000.bmp")] = F.bmp8(keyed_picture(48, 48, "無", F.GREY, 24))
        for g, name in GUILDS.items():
            colour = [F.TEAL, F.RED, F.ORANGE][g - 1]
            out[lib_path(lib, "bitmap/%d.bmp" % (1000 + g))] = F.bmp8(
                keyed_picture(16, 16, str(g), colour, 10))
            out[lib_path(lib, "bitmap/%d.bmp" % (11000 + g))] = F.bmp8(
                keyed_picture(48, 48, name[0], colour, 24))
            strings[1000 + g] = name
        out[lib_path(lib, "strings.txt")] = strings_txt(strings)
    for lib in Z.LIB_MEDALS:
        strings = {}
        for m, name in MEDALS.items():
            frames, fw, fh = 4, 32, 32
            strip = F.Canvas(fw * frames, fh, F.KEY)
            for k in range(frames):
                strip.fill(k * fw + 4 + k, 4, fw - 8 - 2 * k, fh - 8, [F.GOLD, F.ORANGE, F.RED, F.PINK][k])
                strip.text_centred(k * fw + fw // 2, 9, str(m), 14, F.DARK, FONT)
            out[lib_path(lib, "bitmap/%d.bmp" % (1000 + m))] = F.bmp8(strip)
            strings[1000 + m] = name
            strings[21000 + m] = "%d,%d,0, {0, 0 250 1 250 2 250 3 250}" % (fw, fh)
        out[lib_path(lib, "strings.txt")] = strings_txt(strings)
    for lib in Z.LIB_CHARACTERS:
        for a, b in CHARACTERS[lib]:
            out[lib_path(lib, "bitmap/%d.bmp" % (10000 + 100 * a + b))] = F.bmp8(
                keyed_picture(68, 80, "%d-%d" % (a, b), [F.BLUE, F.PINK, F.OLIVE][(a - 1) % 3], 16))
    for lib in Z.LIB_CLOTHING:
        strings = {}
        for (a, b), name in CLOTHES.items():
            n = 10000 + 100 * a + b
            out[lib_path(lib, "bitmap/%d.bmp" % n)] = F.bmp8(
                keyed_picture(32, 32, name[0], F.PURPLE, 16))
            strings[n] = name
            strings[n + 20000] = name + "的說明"
        out[lib_path(lib, "strings.txt")] = strings_txt(strings)
    for lib in Z.LIB_NAMED:
        out[lib_path(lib, "bitmap/logo.bmp")] = F.bmp8(keyed_picture(64, 32, "Vek", F.RED, 16))
        out[lib_path(lib, "icon/vekzone.bmp")] = F.bmp8(keyed_picture(32, 32, "V", F.RED, 16))
        out[lib_path(lib, "cursor/hand.bmp")] = F.bmp8(keyed_picture(32, 32, "+", F.WHITE, 16))
        out[lib_path(lib, "strings.txt")] = strings_txt({1: "VekIcon"})


# What is written, in order. Each function adds {relative path: bytes} to the tree.
CONTENT = [
    gen_config, gen_packs, gen_score_templates, gen_profile, gen_pictures, gen_loading_bar,
    gen_string_table, gen_backgrounds, gen_speech, gen_sounds, gen_game_score, gen_libraries,
] + tabledata.CONTENT + tabledialogs.CONTENT


def build():
    tree = {}
    for gen in CONTENT:
        gen(tree)
    return tree


def write_tree(tree, dest):
    """Writes the tree into dest, replacing an earlier generated tree there. A folder that is
    not empty and was not made by this tool is left alone."""
    dest = os.path.abspath(dest)
    if os.path.exists(dest):
        if os.listdir(dest) and not os.path.exists(os.path.join(dest, MARKER)):
            raise SystemExit("datagen: %s exists and is not a generated tree" % dest)
        shutil.rmtree(dest)
    tmp = dest + ".tmp"
    if os.path.exists(tmp):
        # Left by an interrupted run: it carries the marker, written first.
        if os.listdir(tmp) and not os.path.exists(os.path.join(tmp, MARKER)):
            raise SystemExit("datagen: %s exists and is not a generated tree" % tmp)
        shutil.rmtree(tmp)
    os.makedirs(tmp)
    with open(os.path.join(tmp, MARKER), "w") as f:
        f.write("installation tree written by tools/datagen\n")
    for rel in sorted(tree):
        path = os.path.join(tmp, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(tree[rel])
    os.rename(tmp, dest)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if FONT is None:
        print("datagen: warning: %s not found, pictures carry no text" % ftfont.FONT_PATH,
              file=sys.stderr)
    write_tree(build(), argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
