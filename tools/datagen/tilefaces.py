"""Tile faces: the pictures of every tile set, drawn from the font with the graphic kind and
the tile's name, and their masks."""
import formats as F
import ftfont

FONT = ftfont.get_font()

# Tiles: graphic kind 0 is the back; 1-27 the suits, 28-34 winds and dragons, 35-42 flowers.
SUIT_NAMES = ["萬", "筒", "條"]
HONOUR_NAMES = ["東", "南", "西", "北", "中", "發", "白", "春", "夏", "秋", "冬", "梅", "蘭", "竹", "菊"]


def tile_label(kind):
    if kind == 0:
        return ""
    if kind <= 27:
        return "%d%s" % ((kind - 1) % 9 + 1, SUIT_NAMES[(kind - 1) // 9])
    return HONOUR_NAMES[kind - 28]


def tile_face(kind, w, h, colour):
    """A tile face and its mask: rounded corners are transparent, the edge is a little
    translucent, the face shows its graphic kind and its name."""
    pic = F.Canvas(w, h, F.IVORY)
    if kind == 0:
        pic.fill(0, 0, w, h, colour)
        pic.frame(2, 2, w - 4, h - 4, F.IVORY)
    else:
        pic.fill(0, 0, w, 3, colour)
        label = tile_label(kind)
        ink = F.RED if kind == 32 or kind <= 9 else (F.BLUE if kind <= 18 else
                                                     (F.GREEN if kind <= 27 else F.DARK))
        top = 4
        if h >= 40:
            # Tall enough: the graphic kind in small figures above the name.
            small = max(8, h // 5)
            pic.text_centred(w // 2, top, "%d" % kind, small, F.GREY, FONT)
            top += small
        lines = [label[:-1], label[-1]] if len(label) == 2 and h >= w * 1.2 else [label]
        px = min((h - top - 2) // len(lines), (w - 4) // max(len(l) for l in lines)
                 if all(ord(c) > 255 for c in label) else (w - 4) * 2 // max(len(l) for l in lines))
        for n, line in enumerate(lines):
            pic.text_centred(w // 2, top + n * px, line, px, ink, FONT)
    pic.frame(0, 0, w, h, F.DARK)
    mask = F.Canvas(w, h, 1, F.MASK_PALETTE)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        mask.put(x, y, 0)
    return pic, mask


def alpha_of(mask):
    """Alpha bytes of a mask as the mask maker reads them: the blue of each palette entry."""
    blue = [b for (_, _, b) in mask.palette]
    return bytes(blue[i] for i in mask.pix)
