"""The table's data: the tile scripts of every seat, place and wall stack with their pictures,
the scene scripts (dice throws, rolling dice, die faces, winds) and the table's own controls
(the option icons, the active-draw button, the temper entries and the curtain's paths).

Positions are laid out for the 800 x 600 table so that the four hands, their flowers, the
four wall sides and the discard grid never cover each other, and the screen's edges stay free
for the seat panels and the option bar; the exposed sets of a seat take the hand places that
the hand leaves free for them (three per set).
"""
import formats as F
from dialogwriter import button_pic
from tilefaces import FONT, tile_face
import zarndata as Z

# Face size and colour of each seat's hand and face-up hand, and of the discards. The tile
# packs cache the same pictures, so both are drawn from this table.
SEAT_TILE = [(38, 52, F.GREEN), (30, 24, F.BLUE), (28, 38, F.PURPLE), (30, 24, F.ORANGE)]
DISCARD_TILE = (24, 32, F.TEAL)
FLOWER_TILE = [(26, 36), (28, 20), (20, 28), (28, 20)]
WALL_TILE = [(22, 30), (30, 16), (22, 30), (30, 16)]
SET_COLOUR, FOURTH_COLOUR, FLOWER_COLOUR = F.OLIVE, F.PINK, F.GOLD
WALL_COLOUR = [F.GREEN, F.BLUE, F.PURPLE, F.ORANGE]
UPPER_LIFT = 6            # the upper wall layer is drawn this much higher
FOURTH_SHIFT = [(0, -10), (-10, 0), (0, 10), (10, 0)]   # toward the table's middle


def hand_xy(seat, p):
    return [(120 + 38 * p, 536), (692, 452 - 24 * p), (622 - 28 * p, 8), (78, 140 + 24 * p)][seat]


def flower_xy(seat, f):
    return [(120 + 28 * f, 488), (652, 420 - 22 * f), (630 - 22 * f, 60), (120, 160 + 22 * f)][seat]


def wall_xy(seat, i, z):
    """Stacks follow the wall's ring: the own side right to left, the previous seat's side
    upward, the opposite side left to right, the next seat's side downward."""
    x, y = [(626 - 22 * i, 446), (610, 140 + 16 * i), (218 + 22 * i, 100), (160, 412 - 16 * i)][seat]
    return x, y - UPPER_LIFT * z


def discard_xy(n):
    return 232 + 24 * (n % 14), 180 + 32 * (n // 14)


# ---------------------------------------------------------------------------------------------
class Faces:
    """Each face drawn once: (kind, w, h, colour) -> (picture bytes, mask bytes)."""

    def __init__(self):
        self.cache = {}

    def get(self, kind, w, h, colour):
        key = (kind, w, h, colour)
        if key not in self.cache:
            pic, mask = tile_face(kind, w, h, colour)
            self.cache[key] = (F.bmp8(pic), F.bmp8(mask))
        return self.cache[key]


def graphic_line(kind_word, x, y, w, h, pic, extra=None, ident=-1):
    mid = "" if extra is None else "%d, " % extra
    return '%s "", %d, %d, %d, %d, %d, %s%s' % (kind_word, ident, x, y, w, h, mid, F.quote(pic))


def tile_folder(out, faces, folder, name, kinds, xy, size, colour, first_word="GRAPHIC", first_extra=None,
                first_id=-1, pictures=True):
    """One place's script: item i names the face of kinds[i]; all items share the place's
    position. The folder gets the faces (unless they live elsewhere) and its default mask."""
    w, h = size
    lines = ["# %s: one item per tile kind, all at the place's position" % name]
    for i, kind in enumerate(kinds):
        pic = "t%02d.bmp" % kind
        if i == 0:
            lines.append(graphic_line(first_word, xy[0], xy[1], w, h, pic, first_extra, first_id))
        else:
            lines.append(graphic_line("GRAPHIC", xy[0], xy[1], w, h, pic))
        if pictures:
            out["%s/%s" % (folder, pic)] = faces.get(kind, w, h, colour)[0]
    out["%s/%s.txt" % (folder, name)] = F.script_ansi(lines)
    out["%s/%sa.bmp" % (folder, name)] = faces.get(0, w, h, colour)[1]


def strip_folder(out, folder, name, size, colour, places, frames, depth_note):
    """A sheet of frames (one per place) with its mask and a script of ANIMATION items."""
    w, h = size
    pic = F.Canvas(w, h * frames, F.IVORY)
    mask = F.Canvas(w, h * frames, 1, F.MASK_PALETTE)
    one, one_mask = tile_face(0, w, h, colour)
    for k in range(frames):
        pic.blit(one, 0, k * h)
        mask.blit(one_mask, 0, k * h)
    out["%s/%s.bmp" % (folder, name)] = F.bmp8(pic)
    out["%s/%sa.bmp" % (folder, name)] = F.bmp8(mask)
    lines = ["# %s: %s; item i shows frame i of the sheet" % (name, depth_note)]
    for x, y in places:
        lines.append(graphic_line("ANIMATION", x, y, w, h, name + ".bmp", frames))
    out["%s/%s.txt" % (folder, name)] = F.script_ansi(lines)


def gen_tile_scripts(out):
    faces = Faces()
    hand_kinds, set_kinds = list(range(43)), list(range(35))
    for reader, seat, index, folder, name in Z.tile_scripts():
        if reader == "discard":
            w, h, colour = DISCARD_TILE
            tile_folder(out, faces, folder, name, range(1, 35), discard_xy(index), (w, h), colour)
            continue
        w, h, colour = SEAT_TILE[seat]
        if reader == "hand":
            # Positions only: the pictures are the shared folder's (written below).
            tile_folder(out, faces, folder, name, hand_kinds, hand_xy(0, index), (w, h), colour,
                        "PUSHBUTTON", 1, Z.OWN_HAND_FIRST_ID + index, pictures=False)
        elif reader == "faceup":
            tile_folder(out, faces, folder, name, hand_kinds, hand_xy(seat, index), (w, h), colour)
        elif reader == "suit":
            tile_folder(out, faces, folder, name, set_kinds, hand_xy(seat, index), (w, h), SET_COLOUR)
        elif reader == "fourth":
            x, y = hand_xy(seat, index * Z.SET_TILES + 1)
            dx, dy = FOURTH_SHIFT[seat]
            tile_folder(out, faces, folder, name, set_kinds, (x + dx, y + dy), (w, h), FOURTH_COLOUR)
        elif reader == "flowers":
            fw, fh = FLOWER_TILE[seat]
            # Flower place f, picture index k: the face of graphic kind 35 + k.
            lines = ["# %s: the eight flower pictures at flower place %d" % (name, index + 1)]
            x, y = flower_xy(seat, index)
            for k in range(8):
                pic = "t%02d.bmp" % (35 + k)
                lines.append(graphic_line("GRAPHIC", x, y, fw, fh, pic))
                out["%s/%s" % (folder, pic)] = faces.get(35 + k, fw, fh, FLOWER_COLOUR)[0]
            out["%s/%s.txt" % (folder, name)] = F.script_ansi(lines)
            out["%s/%sa.bmp" % (folder, name)] = faces.get(0, fw, fh, FLOWER_COLOUR)[1]
        elif reader == "sheet":
            strip_folder(out, folder, name, (w, h), colour,
                         [hand_xy(seat, p) for p in range(Z.HAND_PLACES)], Z.HAND_PLACES,
                         "the backs of the seat's fourteen hand places")
        elif reader == "wall":
            colour = WALL_COLOUR[seat] if index == 0 else F.DARK
            strip_folder(out, folder, name, WALL_TILE[seat], colour,
                         [wall_xy(seat, i, index) for i in range(Z.WALL_STACKS)], Z.WALL_STACKS,
                         "wall layer %d of the seat's side" % index)
    # The own hand's 43 faces and their one mask, shared by the fourteen places.
    w, h, colour = SEAT_TILE[0]
    shared = Z.DATA_REGULAR + "/" + Z.OWN_HAND_SHARED
    for kind in hand_kinds:
        out["%s/t%02d.bmp" % (shared, kind)] = faces.get(kind, w, h, colour)[0]
    out["%s/%sa.bmp" % (shared, Z.OWN_HAND_SHARED)] = faces.get(0, w, h, colour)[1]


# ---------------------------------------------------------------------------------------------
PIPS = {1: [(1, 1)], 2: [(0, 0), (2, 2)], 3: [(0, 0), (1, 1), (2, 2)],
        4: [(0, 0), (2, 0), (0, 2), (2, 2)], 5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)],
        6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)]}


def draw_die(pic, x, y, size, value, colour=F.WHITE):
    pic.fill(x, y, size, size, colour)
    pic.frame(x, y, size, size, F.DARK)
    cell = size // 3
    dot = max(2, size // 7)
    for cx, cy in PIPS[value]:
        pic.fill(x + cx * cell + (cell - dot) // 2, y + cy * cell + (cell - dot) // 2, dot, dot,
                 F.RED if value in (1, 4) else F.DARK)


def throw_strip(seat, w, h, frames):
    """Three dice flying from the thrower's side toward the middle, on the key colour."""
    pic = F.Canvas(w, h * frames, F.KEY)
    size = 18
    for k in range(frames):
        t = k / (frames - 1)
        for d in range(3):
            sx, sy = [(w // 2, h - size), (w - size, h // 2), (w // 2, 0), (0, h // 2)][seat]
            ex, ey = w // 2 - 30 + 22 * d, h // 2 - size // 2
            x = int(sx + (ex - sx) * t) - (size // 2 if seat in (0, 2) else 0)
            y = int(sy + (ey - sy) * t)
            draw_die(pic, max(0, min(w - size, x)), k * h + max(0, min(h - size, y)), size,
                     (k + 2 * d + seat) % 6 + 1)
    return pic


def gen_scene(out):
    reg = Z.DATA_REGULAR
    # The throws: one per seat, read when a throw starts (keyed on the key colour).
    tw, th, tframes = 140, 90, 8
    lines = ["# the throw of each seat: ids 2500-2503 end the throw"]
    for seat, (x, y) in enumerate([(330, 300), (466, 230), (330, 150), (194, 230)]):
        name = "throw_dice%d.bmp" % seat
        out[reg + "/" + name] = F.bmp8(throw_strip(seat, tw, th, tframes))
        lines.append('ANIMATION "", %d, %d, %d, %d, %d, %d, %s' % (2500 + seat, x, y, tw, th, tframes, F.quote(name)))
    out[reg + "/throw_dice_unicode.txt"] = F.script_utf16(lines)
    # The rolling dice and the die faces: three of each at the same places.
    size, die_x, die_y = 40, [332, 380, 428], 272
    rolling = F.Canvas(size, size * 6, F.KEY)
    faces = F.Canvas(size, size * 6, F.KEY)
    for k in range(6):
        draw_die(rolling, 4 + k % 3, k * size + 4 + (k * 2) % 5, size - 10, (k * 5) % 6 + 1, F.IVORY)
        draw_die(faces, 0, k * size, size, k + 1)
    out[reg + "/dice_rotate.bmp"] = F.bmp8(rolling)
    out[reg + "/dice_face.bmp"] = F.bmp8(faces)
    for script, pic, note in (("dice_rotate_unicode", "dice_rotate.bmp", "rolling dice, played endlessly"),
                              ("dice_unicode", "dice_face.bmp", "die faces: frame k shows k + 1")):
        lines = ["# " + note] + ['ANIMATION "", -1, %d, %d, %d, %d, 6, %s, NOT GS_VISIBLE'
                                 % (x, die_y, size, size, F.quote(pic)) for x in die_x]
        out[reg + "/" + script + ".txt"] = F.script_utf16(lines)
    # The winds: frame 0 the back, frames 1-4 east, south, west and north.
    ww, wh = 32, 40
    winds = F.Canvas(ww, wh * 5, F.KEY)
    for k, label in enumerate(["", "東", "南", "西", "北"]):
        winds.fill(1, k * wh + 1, ww - 2, wh - 2, F.IVORY if k else F.TEAL)
        winds.frame(1, k * wh + 1, ww - 2, wh - 2, F.DARK)
        if label:
            winds.text_centred(ww // 2, k * wh + 8, label, 24, F.RED if k == 1 else F.DARK, FONT)
    out[reg + "/wind_sequence.bmp"] = F.bmp8(winds)
    lines = ["# the seats' winds: item i for seat i"]
    for x, y in [(384, 400), (573, 262), (384, 136), (195, 262)]:
        lines.append('ANIMATION "", -1, %d, %d, %d, %d, 5, "wind_sequence.bmp", NOT GS_VISIBLE' % (x, y, ww, wh))
    out[reg + "/wind_4_sequence_unicode.txt"] = F.script_utf16(lines)


# ---------------------------------------------------------------------------------------------
def gen_controls(out):
    reg = Z.DATA_REGULAR
    # The two option icons: 2609 always shown, 2610 popping up beside it.
    icon = button_pic(32, 32, "設", F.TEAL, px=16)
    out[reg + "/sysicon.bmp"] = F.bmp8(icon)
    out[reg + "/sysicon2.bmp"] = F.bmp8(button_pic(64, 32, "系統", F.TEAL, px=16))
    out[reg + "/systemsetting_icon_unicode.txt"] = F.script_utf16([
        "# the option icons: 2609 is always shown, 2610 pops up while the pointer is over 2609",
        'PUSHBUTTON "系統設定", 2609, 760, 4, 32, 32, 2, "sysicon.bmp"',
        'PUSHBUTTON "系統設定", 2610, 692, 4, 64, 32, 2, "sysicon2.bmp", NOT GS_VISIBLE'])
    out[reg + "/activedraw.bmp"] = F.bmp8(button_pic(80, 40, "摸牌", F.RED, px=18))
    out[reg + "/active_draw.txt"] = F.script_ansi([
        "# the active-draw button, shown while the player may draw, beside the own hand's end",
        'PUSHBUTTON "", 2667, 566, 486, 80, 40, 4, "activedraw.bmp", NOT GS_VISIBLE'])
    # Temper entries: an icon, the emote number and the default text each.
    lines = ["# temper entries: icon, emote number, default text"]
    for n, (word, colour) in enumerate([("你好", F.GOLD), ("謝謝", F.GREEN), ("快點", F.RED),
                                        ("好牌", F.BLUE), ("可惜", F.GREY), ("加油", F.ORANGE),
                                        ("哈哈", F.PINK), ("再見", F.PURPLE)], 1):
        name = "temper%02d.bmp" % n
        pic = F.Canvas(32, 32, F.KEY)
        pic.fill(2, 2, 28, 28, colour)
        pic.frame(2, 2, 28, 28, F.DARK)
        pic.text_centred(16, 9, word[0], 14, F.WHITE, FONT)
        out[reg + "/" + name] = F.bmp8(pic)
        lines.append('GRAPHIC "%s", %d, 0, 0, 32, 32, "%s"' % (word, n, name))
    out[reg + "/temper_ex_data_unicode.txt"] = F.script_utf16(lines)
    # The curtain's paths: the primary part comes down from above the screen, the secondary
    # follows it a little behind; the rises run the same points backwards.
    steps = 21
    down = [(0, -Z.SCREEN_H + Z.SCREEN_H * k // (steps - 1)) for k in range(steps)]
    second = [(0, min(0, y - 60)) for _, y in down] + [(0, 0)]
    for part, points in (("primary", down), ("secondary", second)):
        for way, seq in (("down", points), ("up", points[::-1])):
            lines = ["# curtain, %s part, %s: one point per step" % (part, way)]
            lines += ['STATIC "", -1, %d, %d, 0, 0' % p for p in seq]
            out[reg + "/curtain_%s_trace_%s.txt" % (part, way)] = F.script_ansi(lines)


CONTENT = [gen_tile_scripts, gen_scene, gen_controls]
