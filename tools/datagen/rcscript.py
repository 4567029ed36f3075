"""A reader of resource scripts that accepts exactly what the program's script parser accepts.

parse(data) -> Script: items (top level, in the order they were completed) and, on the first
rejected line, error (with its line number). Texts come back as Big5 bytes, as the program
holds them.
"""

CLASS_WORDS = [b"DIALOG", b"MENU", b"ACCELERATORS", b"ICON", b"GRAPHIC", b"PUSHBUTTON", b"STATIC",
               b"ANIMATION", b"TEXT", b"CHECKBOX", b"LISTBOX", b"COMBOBOX", b"SPIN", b"EDITBOX",
               b"STRINGTABLE", b"SCRIPTTABLE", b"SCROLLBAR", b"VIEWER"]
KIND = {w.decode(): i for i, w in enumerate(CLASS_WORDS)}
# Type numbers as the service reports them, by kind.
TYPE_OF_KIND = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 12, 11, 15, 0, 0, 16]
ATTRIBUTE_WORDS = [b"CAPTION", b"STYLE", b"BORDER"]
BLOCK_WORDS = [b"BEGIN", b"END"]
ID_WORDS = {b"ID_STATIC": -1, b"ID_OK": 0, b"ID_CANCEL": 1}

# Required fields of each class line: t text, i id, n number, f file.
FIELDS = {
    b"GRAPHIC": "tinnnnf", b"PUSHBUTTON": "tinnnnnf", b"STATIC": "tinnnn",
    b"ANIMATION": "tinnnnnf", b"TEXT": "tinnnn", b"CHECKBOX": "tinnnnf", b"LISTBOX": "innnnf",
    b"SPIN": "innnnff", b"EDITBOX": "innnnf", b"SCROLLBAR": "innnnffff", b"VIEWER": "tinnnn",
}
TABSTOP_CLASSES = {b"PUSHBUTTON", b"CHECKBOX", b"LISTBOX", b"SPIN", b"EDITBOX"}

STYLE_BITS = {
    b"GS_TABSTOP": ("gs", 0x01), b"GS_RESIZE": ("gs", 0x02), b"GS_DISABLE": ("gs", 0x04),
    b"GS_CAPTION": ("gs", 0x08), b"GS_VISIBLE": ("gs", 0x10), b"GS_DRAGMOVE": ("gs", 0x20),
    b"GS_VSCROLL": ("gs", 0x40), b"GS_HSCROLL": ("gs", 0x80),
    b"GES_READONLY": ("ges", 0x01), b"GES_CENTER": ("ges", 0x02), b"GES_RIGHT": ("ges", 0x04),
    b"GES_NUMBER": ("ges", 0x08), b"GES_WANTRETURN": ("ges", 0x10),
    b"GBS_AUTO3STATE": ("gbs", 0x01), b"GBS_PUSHLIKE": ("gbs", 0x02),
    b"GLBS_MULTIPLESEL": ("glbs", 0x01), b"GLBS_NOTIFY": ("glbs", 0x02),
    b"GLBS_SORT": ("glbs", 0x04), b"GLBS_WANTKEYBOARDINPUT": ("glbs", 0x08),
    b"GSBS_HORZ": ("gsbs", 0x01), b"GSBS_VERT": ("gsbs", 0x02),
}
# NOT clears the word's bit and every lower gs bit, for these five words only.
NOT_CLEARS = {b"GS_TABSTOP": 0x01, b"GS_RESIZE": 0x03, b"GS_DISABLE": 0x07, b"GS_CAPTION": 0x0F,
              b"GS_VISIBLE": 0x1F}

MAX_LINE = 4095


class Reject(Exception):
    pass


class Item:
    def __init__(self, kind):
        self.kind = kind
        self.gs, self.ges, self.gbs, self.glbs, self.gsbs = 0x10, 0, 0, 0, 2
        self.caption = b""
        self.id = -1
        self.x = self.y = self.w = self.h = 0
        self.frames = 0
        self.param = 0
        self.files = [b"", b"", b"", b""]
        self.children = []
        self.vborder = (0, 0, b"")
        self.hborder = (0, 0, b"")
        self.line = 0

    @property
    def type(self):
        return TYPE_OF_KIND[self.kind]

    @property
    def word(self):
        return CLASS_WORDS[self.kind].decode()


class Script:
    def __init__(self):
        self.items = []
        self.error = None
        self.unclosed = []       # blocks never closed (not delivered)
        self.utf16 = False


def read_number(field):
    """Decimal with an optional sign after leading white space; stops at the first other
    character; no digits gives 0."""
    s = field.lstrip(b" \t\r\n\v\f")
    sign = 1
    if s[:1] in (b"+", b"-"):
        sign = -1 if s[:1] == b"-" else 1
        s = s[1:]
    n = 0
    for c in s:
        if 0x30 <= c <= 0x39:
            n = n * 10 + c - 0x30
        else:
            break
    return sign * n


def read_id(field):
    if field in ID_WORDS:
        return ID_WORDS[field]
    return read_number(field)


def string_in_quotes(text):
    # A Big5 character whose second byte is a backslash keeps it: the byte is doubled first.
    copy = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if 0x81 <= c <= 0xFE and i + 1 < len(text):
            d = text[i + 1]
            if 0x40 <= d <= 0x7E or 0xA1 <= d <= 0xFE:
                copy += bytes((c, d))
                if d == 0x5C:
                    copy.append(0x5C)
                i += 2
                continue
        copy.append(c)
        i += 1
    out = bytearray()
    quotes = 0
    i = 0
    while i < len(copy):
        c = copy[i]
        if c == 0x5C:
            if i + 1 >= len(copy):
                raise Reject("String format error between quotes!")
            out.append(copy[i + 1])
            i += 2
            continue
        if c == 0x22:
            quotes += 1
            if quotes == 2:
                break
            i += 1
            continue
        out.append(c)
        i += 1
    return bytes(out)


def split_list(text, sep=b","):
    """List splitter (the style splitter with sep "|")."""
    fields, cur, inq = [], bytearray(), False
    for c in text:
        ch = bytes((c,))
        if ch == sep:
            fields.append(bytes(cur))
            cur = bytearray()
        elif ch == b'"':
            inq = not inq
            cur += ch
        elif ch in (b" ", b"\t") and not inq:
            fields.append(bytes(cur))
            cur = bytearray()
        else:
            cur += ch
    fields.append(bytes(cur))
    return [f for f in fields if f]


def split_class_line(text, layout):
    """Class-line splitter: the required fields, then the style field (or None)."""
    parts = text.split(b",")
    if len(parts) < len(layout):
        raise Reject("%d fields where %d are needed" % (len(parts), len(layout)))
    fields = []
    for kind, raw in zip(layout, parts):
        if kind in "tf":
            cur, inq = bytearray(), False
            for c in raw:
                if c == 0x22:
                    inq = not inq
                if c == 0x20 and not inq:
                    continue
                cur.append(c)
            f = bytes(cur)
        else:
            f = raw.replace(b" ", b"")
        if not f:
            raise Reject("an empty field")
        fields.append(f)
    style = parts[len(layout)] if len(parts) > len(layout) else b""
    return fields, (style if style else None)


def analyse_style(item, text):
    negate = False
    for word in split_list(text, b"|"):
        if word == b"NOT":
            negate = True
            continue
        if negate and word in NOT_CLEARS:
            item.gs &= ~NOT_CLEARS[word]
        elif word in STYLE_BITS:
            field, bit = STYLE_BITS[word]
            setattr(item, field, getattr(item, field) | bit)
        negate = False


class Parser:
    def __init__(self):
        self.script = Script()
        self.stack = []
        self.markers = []

    def place(self, item):
        if self.stack:
            self.stack[-1].children.append(item)
        else:
            self.script.items.append(item)

    def line(self, line, number):
        s = line.lstrip(b" \t")
        k = 0
        while k < len(s) and s[k] not in (0x20, 0x09):
            k += 1
        word, args = s[:k], s[k:].lstrip(b" \t")
        if not word:
            return
        if word in CLASS_WORDS:
            self.class_line(word, args, number)
        elif word in ATTRIBUTE_WORDS:
            self.attribute(word, args)
        elif word in BLOCK_WORDS:
            self.block(word)
        else:
            self.entry(word, args, number)

    def class_line(self, word, args, number):
        kind = CLASS_WORDS.index(word)
        if word == b"DIALOG":
            f = split_list(args)
            if len(f) < 5:
                raise Reject("DIALOG needs an id and four numbers")
            item = Item(kind)
            item.id = read_id(f[0])
            item.x, item.y, item.w, item.h = (read_number(v) for v in f[1:5])
            item.line = number
            self.stack.append(item)
            return
        if word in (b"MENU", b"ACCELERATORS", b"ICON", b"COMBOBOX"):
            return
        if word in (b"STRINGTABLE", b"SCRIPTTABLE"):
            item = Item(kind)
            item.line = number
            self.stack.append(item)
            return
        layout = FIELDS[word]
        fields, style = split_class_line(args, layout)
        item = Item(kind)
        item.line = number
        if word in TABSTOP_CLASSES:
            item.gs |= 0x01
        nums, files = [], []
        for t, f in zip(layout, fields):
            if t == "t":
                item.caption = string_in_quotes(f)
            elif t == "i":
                item.id = read_id(f)
            elif t == "n":
                nums.append(read_number(f))
            else:
                files.append(string_in_quotes(f))
        item.x, item.y, item.w, item.h = nums[:4]
        if word == b"ANIMATION":
            item.frames = nums[4]
        elif word == b"PUSHBUTTON":
            item.param = nums[4]
        for n, f in enumerate(files):
            item.files[n] = f
        if style is not None:
            analyse_style(item, style)
        self.place(item)

    def attribute(self, word, args):
        if not self.stack or self.stack[-1].kind > 3:
            raise Reject("%s outside a dialog" % word.decode())
        top = self.stack[-1]
        if word == b"CAPTION":
            f = split_list(args)
            if len(f) != 1:
                raise Reject("CAPTION needs exactly one field")
            top.caption = string_in_quotes(f[0])
        elif word == b"STYLE":
            analyse_style(top, args)
        else:
            k = 0
            while k < len(args) and args[k] not in (0x20, 0x09):
                k += 1
            which, rest = args[:k], args[k:].lstrip(b" \t")
            if which not in (b"VERTICAL", b"HORIZONTAL"):
                raise Reject("BORDER needs VERTICAL or HORIZONTAL")
            fields, style = split_class_line(rest, "nnf")
            if style is not None:
                raise Reject("BORDER needs exactly three fields")
            border = (read_number(fields[0]), read_number(fields[1]), string_in_quotes(fields[2]))
            if which == b"VERTICAL":
                top.vborder = border
            else:
                top.hborder = border

    def block(self, word):
        if not self.stack or self.stack[-1].kind not in (0, 1, 2, 3, 14, 15):
            raise Reject("%s with no open block" % word.decode())
        if word == b"BEGIN":
            self.markers.append(b"BEGIN")
            return
        if not self.markers:
            raise Reject("END without BEGIN")
        self.markers.pop()
        self.script.items.append(self.stack.pop())

    def entry(self, word, args, number):
        if not self.stack or self.stack[-1].kind not in (14, 15):
            raise Reject("unknown word %r outside a table" % word.decode("latin-1"))
        item = Item(8)
        item.line = number
        item.id = read_id(word)
        item.caption = string_in_quotes(args)
        self.stack[-1].children.append(item)


def lines_of(data):
    """(line bytes, line number) pairs as the readers assemble them; UTF-16 lines converted to
    Big5. Raises Reject for text that cannot be converted."""
    utf16 = data[:2] == b"\xff\xfe"
    if utf16:
        body = data[2:]
        units = [body[i] | (body[i + 1] << 8) for i in range(0, len(body) - 1, 2)]
        end_unit, stop = 0xFFFF, units
    else:
        end_unit, stop = 0xFF, data
    out, cur, number, comment = [], [], 1, False
    for u in stop:
        if u == 0x0A or u == end_unit:
            out.append((cur, number))
            cur, comment = [], False
            if u == 0x0A:
                number += 1
            continue
        if comment or u == 0x0D:
            continue
        if u == 0x23:
            comment = True
            continue
        cur.append(u)
    out.append((cur, number))
    result = []
    for units, n in out:
        if not units:
            continue
        if utf16:
            try:
                text = bytes(b for u in units for b in u.to_bytes(2, "little")).decode("utf-16-le")
                line = text.encode("cp950")
            except (UnicodeDecodeError, UnicodeEncodeError):
                raise Reject("line %d: text that has no Big5 form" % n)
        else:
            line = bytes(units)
        if len(line) > MAX_LINE:
            raise Reject("line %d: longer than %d bytes" % (n, MAX_LINE))
        result.append((line, n))
    return result, utf16


def parse(data):
    p = Parser()
    try:
        lines, p.script.utf16 = lines_of(data)
    except Reject as e:
        p.script.error = str(e)
        return p.script
    for line, n in lines:
        try:
            p.line(line, n)
        except Reject as e:
            p.script.error = "line %d: %s" % (n, e)
            return p.script
    p.script.unclosed = list(p.stack)
    return p.script
