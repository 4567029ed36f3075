"""One writer for every dialog script of the table: a dialog is a table of control rows, and
each row carries the maker of its picture, so that a picture always has the size and the frame
count of the control that shows it. Pictures named alike are drawn once and shared between
dialogs (the writer refuses two sizes under one name).
"""
import formats as F
from tilefaces import FONT, tile_face

ID_WORDS = {0: "ID_OK", 1: "ID_CANCEL", -1: "ID_STATIC"}
LABEL_PX = 14


class Ctl:
    """One control row: the script word, its id and rectangle, the caption, the frame count or
    button parameter (count), the style text and its pictures [(name or None, maker or None)];
    a name of None is the dialog's prefix and the control's id, a maker of None a picture that
    another part of the tree supplies."""

    def __init__(self, word, cid, x, y, w, h, cap="", count=None, style="", pics=()):
        self.word, self.cid, self.x, self.y, self.w, self.h = word, cid, x, y, w, h
        self.cap, self.count, self.style, self.pics = cap, count, style, list(pics)


# ---------------------------------------------------------------------------------------------
# Picture makers: each returns a Canvas.
def button_pic(w, h, label, colour=F.BLUE, frames=4, px=None):
    """A push button strip: normal, hover, pressed, disabled (the first `frames` of them)."""
    px = px or min(LABEL_PX, max(8, h - 8))
    pic = F.Canvas(w, h * frames, F.KEY)
    looks = [(colour, F.WHITE), (F.GOLD, F.DARK), (F.DARK, F.GOLD), (F.GREY, F.IVORY)]
    for k, (fill, ink) in enumerate(looks[:frames]):
        pic.fill(1, k * h + 1, w - 2, h - 2, fill)
        pic.frame(1, k * h + 1, w - 2, h - 2, F.GOLD if k == 2 else F.DARK)
        pic.text_centred(w // 2 + (k == 2), k * h + (h - px) // 2, label, px, ink, FONT)
    return pic


def check_pic(size, rows=2):
    """A check box strip: row 0 the selected look, row 1 the plain box (the dialogs treat
    state 0 as on), row 2 the undecided look."""
    pic = F.Canvas(size, size * rows, F.KEY)
    for k in range(rows):
        pic.fill(1, k * size + 1, size - 2, size - 2, F.WHITE)
        pic.frame(1, k * size + 1, size - 2, size - 2, F.DARK)
        if k == 0:
            pic.fill(4, 4, size - 8, size - 8, F.RED)
        elif k == 2:
            pic.fill(4, 2 * size + size // 2 - 1, size - 8, 2, F.GREY)
    return pic


def push_check_pic(w, h, label, colour=F.TEAL):
    """A push-like check box strip: checked, checked under the pointer, plain, undecided."""
    pic = F.Canvas(w, h * 4, F.KEY)
    for k, (fill, ink) in enumerate([(F.DARK, F.GOLD), (F.GOLD, F.DARK), (colour, F.WHITE), (F.GREY, F.IVORY)]):
        pic.fill(1, k * h + 1, w - 2, h - 2, fill)
        pic.frame(1, k * h + 1, w - 2, h - 2, F.GOLD if k < 2 else F.DARK)
        pic.text_centred(w // 2, k * h + (h - LABEL_PX) // 2, label, LABEL_PX, ink, FONT)
    return pic


def field_pic(w, h, colour=F.DARK):
    """The field of an edit box, list or spin: dark, since the dialog builder writes their texts
    in white."""
    pic = F.Canvas(w, h, colour)
    pic.frame(0, 0, w, h, F.GREY)
    return pic


def panel_pic(w, h, title="", colour=F.RAMP + 24 * 3 + 14, rows=(), px=16):
    """A dialog background: a frame, a title and fixed labels (x, y, text)."""
    pic = F.Canvas(w, h, colour)
    pic.frame(0, 0, w, h, F.GOLD, 2)
    if title:
        pic.text(8, 4, title, px, F.WHITE, FONT)
    for x, y, text in rows:
        pic.text(x, y, text, LABEL_PX, F.WHITE, FONT)
    return pic


def label_pic(w, h, text, colour, ink=F.WHITE, px=None, keyed=True):
    px = px or min(LABEL_PX, max(8, h - 6))
    pic = F.Canvas(w, h, F.KEY if keyed else colour)
    pic.fill(1, 1, w - 2, h - 2, colour)
    pic.frame(1, 1, w - 2, h - 2, F.DARK)
    pic.text_centred(w // 2, (h - px) // 2, text, px, ink, FONT)
    return pic


def strip_pic(w, h, labels, colour=F.BLUE, ink=F.WHITE, px=None):
    """An animation strip with one labelled frame per entry (an empty label: a bare frame)."""
    px = px or min(LABEL_PX, max(8, h - 6))
    pic = F.Canvas(w, h * len(labels), F.KEY)
    for k, text in enumerate(labels):
        pic.fill(1, k * h + 1, w - 2, h - 2, colour)
        pic.frame(1, k * h + 1, w - 2, h - 2, F.DARK)
        if text:
            pic.text_centred(w // 2, k * h + (h - px) // 2, text, px, ink, FONT)
    return pic


def grow_pic(w, h, frames, colour, label=""):
    """Frames of a panel that opens: frame 0 a narrow fold, the last the whole panel."""
    pic = F.Canvas(w, h * frames, F.KEY)
    for k in range(frames):
        part = max(4, w * k // (frames - 1))
        pic.fill(0, k * h, part, h, colour)
        pic.frame(0, k * h, part, h, F.GOLD, 2)
        if k == frames - 1 and label:
            pic.text_centred(w // 2, k * h + h - LABEL_PX - 4, label, LABEL_PX, F.GOLD, FONT)
    return pic


def burst_pic(w, h, frames, colours):
    """A burst that widens frame by frame (celebrations, ribbons)."""
    pic = F.Canvas(w, h * frames, F.KEY)
    for k in range(frames):
        for j in range(k + 1):
            c = colours[(j + k) % len(colours)]
            dx, dy = (w * j) // (2 * frames + 2), (h * j) // (2 * frames + 2)
            pic.frame(w // 2 - dx - 2, k * h + h // 2 - dy - 2, 2 * dx + 4, 2 * dy + 4, c, 2)
    return pic


def spin_pic(w, h, up):
    """One spin button: four frames (normal, hover, pressed, disabled) of half the spin's
    height, with an arrow."""
    bh = h // 2
    pic = F.Canvas(w, bh * 4, F.KEY)
    for k, fill in enumerate([F.BLUE, F.GOLD, F.DARK, F.GREY]):
        pic.fill(0, k * bh, w, bh, fill)
        pic.frame(0, k * bh, w, bh, F.WHITE if k != 2 else F.GOLD)
        for r in range(max(1, bh // 2 - 1)):
            row = k * bh + (bh // 4 + r if up else bh - bh // 4 - 1 - r)
            pic.fill(w // 2 - r, row, 2 * r + 1, 1, F.WHITE)
    return pic


def tile_strip(w, h, colour):
    """The 43 tile faces of one size (frame 0 the back, then the suits-first order)."""
    pic = F.Canvas(w, h * 43, F.KEY)
    for kind in range(43):
        face, _ = tile_face(kind, w, h, colour)
        pic.blit(face, 0, kind * h)
    return pic


# ---------------------------------------------------------------------------------------------
# Row constructors.
def button(cid, x, y, w, h, label, colour=F.BLUE, name=None, style="", frames=4):
    return Ctl("PUSHBUTTON", cid, x, y, w, h, count=frames, style=style,
               pics=[(name, lambda: button_pic(w, h, label, colour, frames))])


def graphic(cid, x, y, w, h, maker, name=None, style="", cap=""):
    return Ctl("GRAPHIC", cid, x, y, w, h, cap=cap, style=style, pics=[(name, maker)])


def anim(cid, x, y, w, h, frames, maker, name=None, style=""):
    return Ctl("ANIMATION", cid, x, y, w, h, count=frames, style=style, pics=[(name, maker)])


def labels(cid, x, y, w, h, texts, colour=F.BLUE, name=None, style="", ink=F.WHITE):
    return anim(cid, x, y, w, h, len(texts), lambda: strip_pic(w, h, texts, colour, ink), name, style)


def text(cid, x, y, w, h, cap="", style=""):
    return Ctl("TEXT", cid, x, y, w, h, cap=cap, style=style)


def static(cid, x, y, w, h, cap=""):
    return Ctl("STATIC", cid, x, y, w, h, cap=cap)


def viewer(cid, x, y, w, h, style=""):
    return Ctl("VIEWER", cid, x, y, w, h, style=style)


def check(cid, x, y, w, h, cap, name="dlg_check%d.bmp", style=""):
    """A check box with its caption beside a square box as high as the control."""
    return Ctl("CHECKBOX", cid, x, y, w, h, cap=cap, style=style,
               pics=[(name % h if "%d" in name else name, lambda: check_pic(h))])


def push_check(cid, x, y, w, h, label, name=None, style=""):
    return Ctl("CHECKBOX", cid, x, y, w, h, style=("GBS_PUSHLIKE | " + style) if style else "GBS_PUSHLIKE",
               pics=[(name, lambda: push_check_pic(w, h, label))])


def edit(cid, x, y, w, h, name=None, style=""):
    return Ctl("EDITBOX", cid, x, y, w, h, style=style, pics=[(name, lambda: field_pic(w, h))])


def listbox(cid, x, y, w, h, name=None, style=""):
    return Ctl("LISTBOX", cid, x, y, w, h, style=style, pics=[(name, lambda: field_pic(w, h, F.RAMP + 24 * 2 + 3))])


def spin(cid, x, y, w, h, name="dlg_spin%dx%d"):
    base = name % (w, h)
    return Ctl("SPIN", cid, x, y, w, h, pics=[(base + "u.bmp", lambda: spin_pic(w, h, True)),
                                              (base + "d.bmp", lambda: spin_pic(w, h, False))])


# ---------------------------------------------------------------------------------------------
def _plain(text_):
    if any(c in text_ for c in ',#"\\'):
        raise ValueError("a script field cannot hold %r" % text_)
    return '"%s"' % text_


def control_line(c, names):
    ident = ID_WORDS.get(c.cid, str(c.cid))
    rect = "%s, %d, %d, %d, %d" % (ident, c.x, c.y, c.w, c.h)
    files = ", ".join(_plain(n) for n in names)
    if c.word in ("GRAPHIC", "CHECKBOX"):
        line = '%s %s, %s, %s' % (c.word, _plain(c.cap), rect, files)
    elif c.word in ("PUSHBUTTON", "ANIMATION"):
        line = '%s %s, %s, %d, %s' % (c.word, _plain(c.cap), rect, c.count, files)
    elif c.word in ("EDITBOX", "LISTBOX", "SPIN"):
        line = '%s %s, %s' % (c.word, rect, files)
    else:
        line = '%s %s, %s' % (c.word, _plain(c.cap), rect)
    return line + (", " + c.style if c.style else "")


class Writer:
    """Collects the scripts and pictures of the dialogs and puts them into the tree."""

    def __init__(self, folder):
        self.folder = folder
        self.pictures = {}             # name -> (canvas, who asked first)

    def picture(self, name, maker, who):
        if name in self.pictures:
            return
        self.pictures[name] = (maker(), who)

    def dialog(self, out, script, dlg_id, x, y, w, h, prefix, note, rows):
        lines = ["# " + note, "DIALOG %d, %d, %d, %d, %d" % (dlg_id, x, y, w, h), "BEGIN"]
        for c in rows:
            names = []
            for k, (name, maker) in enumerate(c.pics):
                if name is None:
                    name = "%s_%s.bmp" % (prefix, {0: "ok", 1: "cancel"}.get(c.cid, c.cid))
                if maker is not None:
                    self.picture(name, maker, "%s %d" % (script, c.cid))
                names.append(name)
            lines.append(control_line(c, names))
        lines.append("END")
        out["%s/%s" % (self.folder, script)] = F.script_utf16(lines)

    def finish(self, out):
        for name, (pic, _) in sorted(self.pictures.items()):
            out["%s/%s" % (self.folder, name)] = F.bmp8(pic)

