"""The installation's resource scripts as the tour reads them: where a dialog sits and how large it
is, its items (id, rectangle, picture), and the places of the tiles on the table."""

import os
import re

SCREEN_WIDTH, SCREEN_HEIGHT = 800, 600
# The seats' names in the tile folders, the local seat first, then in turn order.
SEATS = ("myown", "immediateSuccessor", "opposition", "predecessor")
PANEL_SCRIPTS = ("personalinfo_myown", "personalinfo_immediatesuccessor",
                 "personalinfo_opposition", "personalinfo_predecessor")

_ITEM = re.compile(r'^\s*([A-Z]+)\s+(.*)$')
_QUOTED = re.compile(r'"([^"]*)"')


class Item:
    def __init__(self, kind, ident, rect, picture, hidden):
        self.kind = kind
        self.ident = ident
        self.rect = rect
        self.picture = picture
        self.hidden = hidden


class Dialog:
    def __init__(self, name, ident, rect, items):
        self.name = name
        self.ident = ident
        self.rect = rect
        self.items = items

    def centred(self):
        """The rectangle of the dialog opened as a box: centred on the screen."""
        w, h = self.rect[2], self.rect[3]
        return ((SCREEN_WIDTH - w) // 2, (SCREEN_HEIGHT - h) // 2, w, h)

    def item(self, ident):
        for item in self.items:
            if item.ident == ident:
                return item
        raise KeyError("%s: no item %s" % (self.name, ident))

    def back(self):
        """The picture item that covers the whole dialog, if there is one."""
        for item in self.items:
            if item.kind == "GRAPHIC" and item.rect[:2] == (0, 0) and item.rect[2:] == self.rect[2:]:
                return item
        return None


def _ident(token):
    token = token.strip()
    try:
        return int(token)
    except ValueError:
        return token


def _fields(rest):
    """The comma-separated fields of an item line, with its quoted caption and picture taken out."""
    quoted = _QUOTED.findall(rest)
    bare = [f.strip() for f in _QUOTED.sub("", rest).split(",")]
    return quoted, [f for f in bare if f != ""]


def parse_item(line):
    m = _ITEM.match(line)
    if not m or m.group(1) in ("DIALOG", "BEGIN", "END"):
        return None
    kind, rest = m.group(1), m.group(2)
    quoted, bare = _fields(rest)
    hidden = "NOT GS_VISIBLE" in rest
    numbers = bare
    if len(numbers) < 5:
        return None
    ident = _ident(numbers[0])
    try:
        rect = tuple(int(v) for v in numbers[1:5])
    except ValueError:
        return None
    picture = next((q for q in quoted if q.lower().endswith(".bmp")), None)
    return Item(kind, ident, rect, picture, hidden)


def read_text(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\xff\xfe":
        return data[2:].decode("utf-16-le")
    return data.decode("latin-1")


class Installation:
    """The generated installation tree (build/data)."""

    def __init__(self, root):
        self.root = root
        self.regular = os.path.join(root, "Data", "Regular")
        if not os.path.isdir(self.regular):
            raise FileNotFoundError("no installation at %s" % root)

    def path(self, name):
        return os.path.join(self.regular, name)

    def dialog(self, name):
        """The first dialog of the script name_unicode.txt."""
        text = read_text(self.path(name + "_unicode.txt"))
        head = None
        items = []
        for line in text.splitlines():
            if head is None:
                m = re.match(r"^\s*DIALOG\s+(\S+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(\d+)\s*,\s*(\d+)",
                             line)
                if m:
                    head = (_ident(m.group(1)),
                            tuple(int(m.group(i)) for i in range(2, 6)))
                continue
            if line.strip() == "END":
                break
            item = parse_item(line)
            if item:
                items.append(item)
        if head is None:
            raise ValueError("%s: no DIALOG line" % name)
        return Dialog(name, head[0], head[1], items)

    def file_items(self, name):
        """The items of a script file of Data/Regular that is no dialog (the loading bar)."""
        return [i for i in (parse_item(l) for l in read_text(self.path(name)).splitlines()) if i]

    def place_items(self, folder):
        """The items of a tile place script: Data/Regular/FOLDER/FOLDER.txt (the discard places
        live one folder deeper, under discard/)."""
        base = os.path.basename(folder)
        text = read_text(self.path(os.path.join(folder, base + ".txt")))
        return [i for i in (parse_item(l) for l in text.splitlines()) if i]

    def place(self, folder):
        """The rectangle of a tile place (every item of its script sits there)."""
        return self.place_items(folder)[0].rect

    def hand_places(self, seat):
        """The rectangles of the local hand's fourteen places, or the backs of another seat's."""
        if seat == 0:
            return [self.place("myown_PrivateHand%02d" % n) for n in range(1, 15)]
        return [i.rect for i in self.place_items(SEATS[seat] + "PrivateHand")]

    def wall_places(self, seat, layer=0):
        return [i.rect for i in self.place_items("%sStockpile_z%d" % (SEATS[seat], layer))]

    def discard_places(self):
        names = sorted(n for n in os.listdir(self.path("discard")) if n.startswith("discard"))
        return [self.place(os.path.join("discard", n)) for n in names]

    def panels(self):
        return [self.dialog(name) for name in PANEL_SCRIPTS]

    def picture(self, name):
        from pictures import read_bmp
        return read_bmp(self.path(name))
