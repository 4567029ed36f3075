"""Byte formats of the installation tree: 8-bit bitmaps, PCM waves, Zmx8 run-length pictures,
picture packs and resource-script text."""
import math
import struct

# ---------------------------------------------------------------------------------------------
# The palette every colour picture uses. Entry 2 is the key colour (0, 255, 0); no other entry
# comes near it in 5:6:5, so pictures read with a green key lose only the pixels drawn with it.
KEY = 2
BLACK, WHITE = 0, 1
NAMED_COLOURS = [
    (0, 0, 0), (255, 255, 255), (0, 255, 0),
    (200, 30, 30), (30, 90, 200), (20, 140, 60), (230, 190, 40), (120, 60, 160),
    (250, 245, 225), (60, 60, 60), (150, 150, 150), (110, 70, 30), (240, 150, 60),
    (30, 160, 170), (200, 80, 150), (90, 120, 40),
]
(_, _, _, RED, BLUE, GREEN, GOLD, PURPLE, IVORY, DARK, GREY, BROWN, ORANGE, TEAL, PINK,
 OLIVE) = range(16)


def _palette():
    pal = list(NAMED_COLOURS)
    # A ramp of muted colours for backgrounds: hue wheel x brightness, none of them pure green.
    for i in range(256 - len(pal)):
        hue = (i % 24) / 24.0
        level = 0.25 + 0.6 * ((i // 24) / 10.0)
        r = level * (0.6 + 0.4 * math.cos(2 * math.pi * hue))
        g = level * (0.6 + 0.4 * math.cos(2 * math.pi * (hue - 1 / 3)))
        b = level * (0.6 + 0.4 * math.cos(2 * math.pi * (hue - 2 / 3)))
        pal.append((int(r * 255) & 0xFF, int(g * 200) & 0xFF, int(b * 255) & 0xFF))
    return pal


PALETTE = _palette()
RAMP = len(NAMED_COLOURS)          # first ramp entry
MASK_PALETTE = [(0, 0, 0), (255, 255, 255)]   # mask: 0 transparent, 1 opaque (alpha from blue)


def rgb565(c):
    r, g, b = c
    return ((r & 0xF8) << 8) | ((g & 0xF8) << 3) | (b >> 3)


# ---------------------------------------------------------------------------------------------
class Canvas:
    """An 8-bit picture, rows top first."""

    def __init__(self, w, h, fill=0, palette=None):
        self.w, self.h = w, h
        self.pix = bytearray([fill]) * (w * h)
        self.palette = palette if palette is not None else PALETTE

    def fill(self, x, y, w, h, c):
        x0, y0, x1, y1 = max(0, x), max(0, y), min(self.w, x + w), min(self.h, y + h)
        if x1 <= x0:
            return
        row = bytes([c]) * (x1 - x0)
        for yy in range(y0, y1):
            o = yy * self.w
            self.pix[o + x0:o + x1] = row

    def frame(self, x, y, w, h, c, t=1):
        self.fill(x, y, w, t, c)
        self.fill(x, y + h - t, w, t, c)
        self.fill(x, y, t, h, c)
        self.fill(x + w - t, y, t, h, c)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.pix[y * self.w + x] = c

    def blit(self, other, x, y, skip=None):
        for yy in range(other.h):
            for xx in range(other.w):
                c = other.pix[yy * other.w + xx]
                if c != skip:
                    self.put(x + xx, y + yy, c)

    def text(self, x, y, s, px, c, font):
        """Draws s with its top-left at (x, y); returns the advance. Without a font nothing is
        drawn (the picture still has its frame and colours)."""
        if font is None:
            return len(s) * px // 2
        base = y + font.ascender(px)
        pen = x
        for ch in s:
            left, top, gw, gh, adv, cov = font.glyph(ch, px)
            for r in range(gh):
                for q in range(gw):
                    if cov[r * gw + q] >= 112:
                        self.put(pen + left + q, base - top + r, c)
            pen += adv
        return pen - x

    def text_width(self, s, px, font):
        if font is None:
            return len(s) * px // 2
        return sum(font.glyph(ch, px)[4] for ch in s)

    def text_centred(self, cx, y, s, px, c, font):
        self.text(cx - self.text_width(s, px, font) // 2, y, s, px, c, font)


def bmp8(canvas):
    """An uncompressed 8-bit bitmap file: 14-byte file header, 40-byte information header, the
    palette and the rows bottom-up, each padded to four bytes."""
    pal = canvas.palette
    stride = (canvas.w + 3) & ~3
    offset = 14 + 40 + 4 * len(pal)
    size = offset + stride * canvas.h
    out = bytearray(b"BM" + struct.pack("<IHHI", size, 0, 0, offset))
    out += struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 8, 0, stride * canvas.h,
                       2835, 2835, len(pal), 0)
    for r, g, b in pal:
        out += bytes((b, g, r, 0))
    pad = bytes(stride - canvas.w)
    for y in range(canvas.h - 1, -1, -1):
        out += canvas.pix[y * canvas.w:(y + 1) * canvas.w] + pad
    return bytes(out)


# ---------------------------------------------------------------------------------------------
def wave(samples, rate, bits=16, channels=1):
    """A PCM wave file with the plain 44-byte header (RIFF, fmt chunk of 16, data chunk)."""
    if bits == 16:
        data = b"".join(struct.pack("<h", s) for s in samples)
    else:
        data = bytes((s >> 8) + 128 for s in samples)
    align = channels * bits // 8
    hdr = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " +
           struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * align, align, bits) +
           b"data" + struct.pack("<I", len(data)))
    assert len(hdr) == 44
    return hdr + data


def tone(freqs, seconds, rate, volume=0.3):
    """Samples of a sequence of notes (Hz; 0 is a rest) sharing the time evenly, with short
    fades so that the sounds do not click."""
    n = int(seconds * rate)
    per = max(1, n // len(freqs))
    fade = max(1, min(per // 8, rate // 200))
    out = []
    for i in range(n):
        k = min(i // per, len(freqs) - 1)
        f = freqs[k]
        j = i - k * per
        env = min(1.0, j / fade, (per - j) / fade) if per > 2 * fade else 1.0
        v = math.sin(2 * math.pi * f * i / rate) if f else 0.0
        out.append(int(round(32767 * volume * env * v)))
    return out


# ---------------------------------------------------------------------------------------------
def rle8_by_alpha(indices, alpha, w, h, palette):
    """A ZMX_RLE8 picture (kind 7, key index 0) as the mask maker builds it: per pixel
    a = alpha >> 3; runs of one type (0x00 transparent, 0x40 opaque, 0x80 blended) of at most
    64 pixels; data nothing, the index, or the index and a."""
    stream = bytearray()
    n = w * h
    i = 0
    while i < n:
        a = alpha[i] >> 3
        kind = 0x00 if a == 0 else (0x40 if a == 31 else 0x80)
        j = i
        while j < n and j - i < 64:
            aj = alpha[j] >> 3
            kj = 0x00 if aj == 0 else (0x40 if aj == 31 else 0x80)
            if kj != kind:
                break
            j += 1
        stream.append((j - i - 1) | kind)
        for p in range(i, j):
            if kind == 0x40:
                stream.append(indices[p])
            elif kind == 0x80:
                stream += bytes((indices[p], alpha[p] >> 3))
        i = j
    pal = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    head = struct.pack("<HHHBB", 7, w, h, 0, 0) + b"".join(struct.pack("<H", rgb565(c)) for c in pal)
    return head + bytes(stream)


def pack(entries):
    """A picture pack: offset table (offsets[0] = its own size) followed by the entries."""
    table = 4 * (len(entries) + 1)
    offsets = [table]
    for e in entries:
        offsets.append(offsets[-1] + len(e))
    return b"".join(struct.pack("<I", o) for o in offsets) + b"".join(entries)


# ---------------------------------------------------------------------------------------------
def quote(text):
    """A quoted text of a resource script: backslashes and quotes escaped. A "#" would start a
    comment even inside quotes, so it is refused, as are line ends."""
    if "#" in text or "\n" in text or "\r" in text:
        raise ValueError("text cannot be written in a script: %r" % text)
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def script_utf16(lines):
    """A resource script in UTF-16LE after the mark FF FE, lines ending in CR LF."""
    return b"\xff\xfe" + "".join(l + "\r\n" for l in lines).encode("utf-16-le")


def script_ansi(lines):
    """A resource script in 8-bit text (Big5 for any non-ASCII character), CR LF line ends."""
    return "".join(l + "\r\n" for l in lines).encode("cp950")
