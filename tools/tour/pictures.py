"""Pictures for the screen tour: X window dumps (xwd), PNG files and the installation's BMPs, all
read into one RGB picture type with the few region measures the tour needs."""

import struct
import zlib


class Picture:
    """An RGB picture, three bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError("picture of %dx%d with %d bytes" % (width, height, len(rgb)))
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def rows(self, rect):
        """The RGB bytes of each row of rect (x, y, w, h), clipped to the picture."""
        x, y, w, h = clip(rect, self.width, self.height)
        for row in range(y, y + h):
            start = (row * self.width + x) * 3
            yield self.rgb[start:start + w * 3]

    def crop(self, rect):
        x, y, w, h = clip(rect, self.width, self.height)
        return Picture(w, h, b"".join(self.rows((x, y, w, h))))


def clip(rect, width, height):
    x, y, w, h = rect
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(width, x + w), min(height, y + h)
    return x0, y0, max(0, x1 - x0), max(0, y1 - y0)


def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def changed_share(one, other, rect, tolerance=24):
    """The share of pixels of rect that differ between two screens of the same size."""
    total = differ = 0
    for ra, rb in zip(one.rows(rect), other.rows(rect)):
        for i in range(0, len(ra), 3):
            total += 1
            if not near(ra[i:i + 3], rb[i:i + 3], tolerance):
                differ += 1
    return differ / total if total else 0.0


def dominant_share(picture, rect):
    """The share of the most frequent colour in rect: near 1.0 for an empty, flat region."""
    counts = {}
    total = 0
    for row in picture.rows(rect):
        for i in range(0, len(row), 3):
            key = row[i:i + 3]
            counts[key] = counts.get(key, 0) + 1
            total += 1
    return max(counts.values()) / total if total else 1.0


def matches_share(screen, rect, picture, skip=None, tolerance=24, exclude=()):
    """The share of the pixels of picture (placed at rect's corner) that the screen shows, leaving
    out pixels of the colour skip (the key colour) and those inside the rectangles exclude
    (relative to the picture: what the dialog's items draw over it)."""
    x0, y0 = rect[0], rect[1]
    total = same = 0
    for y in range(min(picture.height, rect[3])):
        sy = y0 + y
        if not 0 <= sy < screen.height:
            continue
        for x in range(min(picture.width, rect[2])):
            sx = x0 + x
            if not 0 <= sx < screen.width:
                continue
            if any(ex <= x < ex + ew and ey <= y < ey + eh for ex, ey, ew, eh in exclude):
                continue
            want = picture.pixel(x, y)
            if skip is not None and want == skip:
                continue
            total += 1
            if near(screen.pixel(sx, sy), want, tolerance):
                same += 1
    return same / total if total else 0.0


def read_xwd(data):
    """A ZPixmap dump of a 24- or 32-bit TrueColor or DirectColor window, as xwd writes it."""
    if len(data) < 100:
        raise ValueError("xwd dump too short")
    head = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
     blue_mask, _bits_rgb, _entries, ncolors) = head[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("xwd dump of format %d, %d bits a pixel" % (pixmap_format, bits_per_pixel))
    start = header_size + ncolors * 12
    if len(data) < start + bytes_per_line * height:
        raise ValueError("xwd dump cut short")
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    out = bytearray(width * height * 3)
    if step == 4 and order == "little" and sorted(shifts) == [0, 8, 16]:
        # The usual 32-bit layout: one byte a channel, taken by slices.
        body = b"".join(data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
                        for y in range(height))
        for channel in range(3):
            out[channel::3] = body[shifts[channel] // 8::4]
        return Picture(width, height, out)
    o = 0
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        for x in range(0, width * step, step):
            v = int.from_bytes(row[x:x + step], order)
            out[o] = (v >> shifts[0]) & 0xFF
            out[o + 1] = (v >> shifts[1]) & 0xFF
            out[o + 2] = (v >> shifts[2]) & 0xFF
            o += 3
    return Picture(width, height, out)


def write_png(path, picture):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + row for row in picture.rows((0, 0, picture.width, picture.height)))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def read_png(path):
    """An 8-bit RGB PNG without interlace (what write_png writes), any row filter."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, width, height = 8, b"", 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _c, _f, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace:
                raise ValueError("%s: only 8-bit RGB PNG is read" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        out += line
        prev = line
    return Picture(width, height, out)


def read_bmp(path):
    """An uncompressed 8-bit paletted or 24-bit BMP, bottom-up or top-down."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError("%s: not a BMP file" % path)
    offset = struct.unpack("<I", data[10:14])[0]
    header = struct.unpack("<I", data[14:18])[0]
    width, height, _planes, bits, compression = struct.unpack("<iiHHI", data[18:34])
    if compression != 0 or bits not in (8, 24):
        raise ValueError("%s: %d-bit BMP, compression %d" % (path, bits, compression))
    palette = []
    if bits == 8:
        colours = struct.unpack("<I", data[46:50])[0] or 256
        base = 14 + header
        for i in range(colours):
            b, g, r = data[base + i * 4:base + i * 4 + 3]
            palette.append(bytes((r, g, b)))
    rows = abs(height)
    stride = (width * bits // 8 + 3) & ~3
    out = bytearray()
    for y in range(rows):
        source = rows - 1 - y if height > 0 else y
        line = data[offset + source * stride:offset + source * stride + width * bits // 8]
        if bits == 8:
            out += b"".join(palette[i] for i in line)
        else:
            for x in range(0, len(line), 3):
                out += bytes((line[x + 2], line[x + 1], line[x]))
    return Picture(width, rows, out)
