"""Glyph drawing through FreeType, reached with ctypes so the generator needs only Python.

Glyphs are rendered as 8-bit coverage and thresholded, so every picture uses palette
indices only (no blending), which keeps the 8-bit files exact and the output stable.
"""
import ctypes
import ctypes.util

FONT_PATH = "/usr/share/fonts/truetype/arphic/uming.ttc"

FT_Long = ctypes.c_long
FT_Pos = ctypes.c_long


class FT_Generic(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("finalizer", ctypes.c_void_p)]


class FT_BBox(ctypes.Structure):
    _fields_ = [("xMin", FT_Pos), ("yMin", FT_Pos), ("xMax", FT_Pos), ("yMax", FT_Pos)]


class FT_Vector(ctypes.Structure):
    _fields_ = [("x", FT_Pos), ("y", FT_Pos)]


class FT_Glyph_Metrics(ctypes.Structure):
    _fields_ = [(n, FT_Pos) for n in ("width", "height", "horiBearingX", "horiBearingY",
                                      "horiAdvance", "vertBearingX", "vertBearingY", "vertAdvance")]


class FT_Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte),
                ("palette", ctypes.c_void_p)]


class FT_GlyphSlotRec(ctypes.Structure):
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p), ("next", ctypes.c_void_p),
                ("glyph_index", ctypes.c_uint), ("generic", FT_Generic),
                ("metrics", FT_Glyph_Metrics), ("linearHoriAdvance", FT_Long),
                ("linearVertAdvance", FT_Long), ("advance", FT_Vector), ("format", ctypes.c_uint),
                ("bitmap", FT_Bitmap), ("bitmap_left", ctypes.c_int), ("bitmap_top", ctypes.c_int)]


class FT_FaceRec(ctypes.Structure):
    _fields_ = [("num_faces", FT_Long), ("face_index", FT_Long), ("face_flags", FT_Long),
                ("style_flags", FT_Long), ("num_glyphs", FT_Long),
                ("family_name", ctypes.c_char_p), ("style_name", ctypes.c_char_p),
                ("num_fixed_sizes", ctypes.c_int), ("available_sizes", ctypes.c_void_p),
                ("num_charmaps", ctypes.c_int), ("charmaps", ctypes.c_void_p),
                ("generic", FT_Generic), ("bbox", FT_BBox), ("units_per_EM", ctypes.c_ushort),
                ("ascender", ctypes.c_short), ("descender", ctypes.c_short),
                ("height", ctypes.c_short), ("max_advance_width", ctypes.c_short),
                ("max_advance_height", ctypes.c_short), ("underline_position", ctypes.c_short),
                ("underline_thickness", ctypes.c_short),
                ("glyph", ctypes.POINTER(FT_GlyphSlotRec))]


FT_LOAD_RENDER = 0x4
FT_LOAD_NO_BITMAP = 0x8


class Font:
    """One face of the project's font at one pixel size; glyphs come back as coverage rows."""

    def __init__(self, path=FONT_PATH, family=b"AR PL UMing TW"):
        name = ctypes.util.find_library("freetype") or "libfreetype.so.6"
        self.lib = ctypes.CDLL(name)
        self.lib.FT_Init_FreeType.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        self.lib.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, FT_Long,
                                         ctypes.POINTER(ctypes.POINTER(FT_FaceRec))]
        self.lib.FT_Set_Pixel_Sizes.argtypes = [ctypes.POINTER(FT_FaceRec), ctypes.c_uint, ctypes.c_uint]
        self.lib.FT_Load_Char.argtypes = [ctypes.POINTER(FT_FaceRec), ctypes.c_ulong, ctypes.c_int32]
        self.library = ctypes.c_void_p()
        if self.lib.FT_Init_FreeType(ctypes.byref(self.library)):
            raise OSError("FreeType cannot start")
        self.face = ctypes.POINTER(FT_FaceRec)()
        # The collection holds several faces; take the Taiwan one (Big5 texts), else the first.
        index = 0
        while True:
            self.face = ctypes.POINTER(FT_FaceRec)()
            if self.lib.FT_New_Face(self.library, path.encode(), index, ctypes.byref(self.face)):
                if index == 0:
                    raise OSError("cannot open font " + path)
                self.lib.FT_New_Face(self.library, path.encode(), 0, ctypes.byref(self.face))
                break
            if self.face.contents.family_name == family:
                break
            index += 1
        self.size = 0
        self.cache = {}

    def glyph(self, ch, px):
        """(left, top, width, rows, advance, coverage bytes) of one character at px pixels."""
        key = (ch, px)
        if key in self.cache:
            return self.cache[key]
        if self.size != px:
            self.lib.FT_Set_Pixel_Sizes(self.face, 0, px)
            self.size = px
        # Outlines only: the embedded bitmap strikes of the face differ between sizes in look.
        if self.lib.FT_Load_Char(self.face, ord(ch), FT_LOAD_RENDER | FT_LOAD_NO_BITMAP):
            g = (0, 0, 0, 0, px // 2, b"")
        else:
            slot = self.face.contents.glyph.contents
            bm = slot.bitmap
            rows = []
            for r in range(bm.rows):
                base = r * bm.pitch
                rows.append(bytes(bm.buffer[base:base + bm.width]))
            g = (slot.bitmap_left, slot.bitmap_top, bm.width, bm.rows, slot.advance.x >> 6,
                 b"".join(rows))
        self.cache[key] = g
        return g

    def ascender(self, px):
        self.glyph(" ", px)
        return px * self.face.contents.ascender // self.face.contents.units_per_EM


_font = None
_font_failed = False


def get_font():
    """The shared font, or None when FreeType or the face is not installed."""
    global _font, _font_failed
    if _font is None and not _font_failed:
        try:
            _font = Font()
        except OSError:
            _font_failed = True
    return _font
