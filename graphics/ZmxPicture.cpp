// Pictures: tables, conversion, allocation, sizes and validation.
#include <cstdlib>
#include <new>

#include "graphics/Zmx.h"

using namespace zmx;

// ---- tables ------------------------------------------------------------------------------------

uint16_t g_Rgb444To555[4096];
uint8_t g_AlphaMul[32][32];
uint16_t g_AlphaScale[32][65536];

namespace {
int g_Rgb444Layout = -1;
int g_AlphaLayout = -1;
} // namespace

void BuildRgb444Table(int layout)
{
    if (layout == g_Rgb444Layout) return;
    for (unsigned c = 0; c < 4096; ++c) {
        unsigned r4 = (c >> 8) & 15, g4 = (c >> 4) & 15, b4 = c & 15;
        g_Rgb444To555[c] = layout == 1 ? uint16_t((r4 << 12) | (g4 << 7) | (b4 << 1))
                                       : uint16_t((r4 << 11) | (g4 << 6) | (b4 << 1));
    }
    g_Rgb444Layout = layout;
}

void BuildAlphaTables(int layout)
{
    if (layout == g_AlphaLayout) return;
    for (unsigned a = 0; a < 32; ++a)
        for (unsigned b = 0; b < 32; ++b) g_AlphaMul[a][b] = uint8_t(((2 * a * b) / 31 + 1) / 2);
    for (unsigned l = 0; l < 32; ++l) {
        const uint8_t* m = g_AlphaMul[l];
        for (unsigned c = 0; c < 0x8000; ++c) {
            if (layout == 1)
                g_AlphaScale[l][c] =
                    uint16_t((m[(c >> 11) & 31] << 11) | (m[(c >> 6) & 31] << 6) | m[c & 31]);
            else
                g_AlphaScale[l][c] =
                    uint16_t((m[(c >> 10) & 31] << 10) | (m[(c >> 5) & 31] << 5) | m[c & 31]);
        }
        for (unsigned c = 0x8000; c < 0x10000; ++c) g_AlphaScale[l][c] = 0;
    }
    g_AlphaLayout = layout;
}

namespace {
// Both tables exist before anything can draw: built while the program's statics are made.
struct TableBuilder {
    TableBuilder()
    {
        BuildRgb444Table(0);
        BuildAlphaTables(0);
    }
} g_TableBuilder;
} // namespace

// ---- conversion --------------------------------------------------------------------------------

void ConvertRgb565To555(uint8_t* words, size_t n)
{
    size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        uint32_t v;
        std::memcpy(&v, words + 2 * i, 4);
        v = (v & 0x001F001Fu) | ((v >> 1) & 0x7FE07FE0u);
        std::memcpy(words + 2 * i, &v, 4);
    }
    if (i < n) StoreLe16(words + 2 * i, Rgb565To555(LoadLe16(words + 2 * i)));
}

namespace {

size_t Area(const ZMX_PICTURE* p) { return size_t(Field16(p, kWidth)) * Field16(p, kHeight); }

void ConvertNothing(ZMX_PICTURE*) {}
void ConvertPlain(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kPlainPixels, Area(p)); }
void ConvertColorKey(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kKeyColour, 1 + Area(p)); }
void ConvertRle16(ZMX_PICTURE* p)
{
    uint8_t* b = Bytes(p);
    ConvertRgb565To555(b + kKeyColour, 1);
    size_t left = Area(p);
    uint8_t* s = b + kRle16Stream;
    while (left > 0) {
        unsigned run = *s++;
        size_t count = (run & 0x3F) + 1, type = run & 0xC0;
        if (count > left) count = left;
        if (type == 0x40 || type == 0xC0) {
            ConvertRgb565To555(s, count);
            s += 2 * count;
        } else if (type == 0x80) {
            for (size_t i = 0; i < count; ++i, s += 3) StoreLe16(s, Rgb565To555(LoadLe16(s)));
        }
        left -= count;
    }
}
void ConvertTable(ZMX_PICTURE* p)
{
    ConvertRgb565To555(Bytes(p) + kTableColours, Field16(p, kTableCount));
}
void ConvertPal8(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kPal8Palette, 256); }
void ConvertPal8Key(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kKeyPalette, 256); }
void ConvertFill(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kFillColour, 1); }
void ConvertLine(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kLineColour, 1); }
void ConvertAlpha16(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kAlpha16Pixels, Area(p)); }
void ConvertAlpha8(ZMX_PICTURE* p) { ConvertRgb565To555(Bytes(p) + kAlpha8Palette, 256); }
void ConvertRle4444(ZMX_PICTURE* p)
{
    size_t left = Area(p);
    uint8_t* s = Bytes(p) + kRle4444Stream;
    while (left > 0) {
        unsigned word = LoadLe16(s);
        s += 2;
        unsigned type = word >> 12;
        size_t count = (word & 0x0FFF) + 1;
        if (type >= 5) break;
        if (count > left) count = left;
        if (type == 1) ConvertRgb565To555(s, count);
        if (type >= 1 && type <= 3) s += 2 * count;
        if (type == 4) s += 2;
        left -= count;
    }
}

uint16_t SizeZero(const ZMX_PICTURE*) { return 0; }
uint16_t FieldWidth(const ZMX_PICTURE* p) { return Field16(p, kWidth); }
uint16_t FieldHeight(const ZMX_PICTURE* p) { return Field16(p, kHeight); }
uint16_t LineWidth(const ZMX_PICTURE* p)
{
    int d = int16_t(Field16(p, kLineX2)) - int16_t(Field16(p, kLineX1));
    return uint16_t((d < 0 ? -d : d) + 1);
}
uint16_t LineHeight(const ZMX_PICTURE* p)
{
    int d = int16_t(Field16(p, kLineY2)) - int16_t(Field16(p, kLineY1));
    return uint16_t((d < 0 ? -d : d) + 1);
}

ZMX_PICTURE* Alloc(size_t n) { return static_cast<ZMX_PICTURE*>(std::malloc(n ? n : 1)); }
ZMX_PICTURE* AllocHeader(size_t n, uint16_t kind, uint16_t w, uint16_t h)
{
    ZMX_PICTURE* p = Alloc(n);
    if (p) {
        SetField16(p, kKind, kind);
        SetField16(p, kWidth, w);
        SetField16(p, kHeight, h);
    }
    return p;
}

} // namespace

const ZmxConvertFn g_pfnZmxConvert[ZMX_KIND_COUNT] = {
    ConvertNothing, ConvertPlain,   ConvertColorKey, ConvertRle16,   ConvertTable,
    ConvertPal8,    ConvertPal8Key, ConvertPal8Key,  ConvertFill,    ConvertLine,
    ConvertLine,    ConvertAlpha16, ConvertAlpha8,   ConvertRle4444, ConvertNothing};
const ZmxSizeFn g_pfnZmxWidth[ZMX_KIND_COUNT] = {
    SizeZero,   FieldWidth, FieldWidth, FieldWidth, SizeZero,   FieldWidth, FieldWidth, FieldWidth,
    FieldWidth, LineWidth,  LineWidth,  FieldWidth, FieldWidth, FieldWidth, FieldWidth};
const ZmxSizeFn g_pfnZmxHeight[ZMX_KIND_COUNT] = {
    SizeZero,    FieldHeight, FieldHeight, FieldHeight, SizeZero,
    FieldHeight, FieldHeight, FieldHeight, FieldHeight, LineHeight,
    LineHeight,  FieldHeight, FieldHeight, FieldHeight, FieldHeight};

uint16_t GetGraphicWidth(const ZMX_PICTURE* p)
{
    if (!p || Kind(p) >= ZMX_KIND_COUNT) return 0;
    return g_pfnZmxWidth[Kind(p)](p);
}
uint16_t GetGraphicHeight(const ZMX_PICTURE* p)
{
    if (!p || Kind(p) >= ZMX_KIND_COUNT) return 0;
    return g_pfnZmxHeight[Kind(p)](p);
}
void ConvertGraphicFormat(ZMX_PICTURE* p)
{
    if (!p || Kind(p) >= ZMX_KIND_COUNT) return;
    g_pfnZmxConvert[Kind(p)](p);
}

// ---- allocation --------------------------------------------------------------------------------

size_t ZmxPlainSize(uint16_t w, uint16_t h) { return 6 + 2 * size_t(w) * h; }
size_t ZmxColorKeySize(uint16_t w, uint16_t h) { return 8 + 2 * size_t(w) * h; }
size_t ZmxPal8Size(uint16_t w, uint16_t h) { return 518 + size_t(w) * h; }
size_t ZmxRle16MaxSize(uint16_t w, uint16_t h) { return 8 + 4 * size_t(w) * h; }
size_t ZmxRle8MaxSize(uint16_t w, uint16_t h) { return 520 + 3 * size_t(w) * h; }

ZMX_PICTURE* AllocZmxPlain(uint16_t w, uint16_t h)
{
    return AllocHeader(ZmxPlainSize(w, h), ZMX_PLAIN, w, h);
}
ZMX_PICTURE* AllocZmxColorKey(uint16_t w, uint16_t h)
{
    return AllocHeader(ZmxColorKeySize(w, h), ZMX_COLORKEY, w, h);
}
ZMX_PICTURE* AllocZmxPal8(uint16_t w, uint16_t h)
{
    return AllocHeader(ZmxPal8Size(w, h), ZMX_PAL8, w, h);
}
ZMX_PICTURE* AllocZmxRle16(uint16_t w, uint16_t h)
{
    return AllocHeader(ZmxRle16MaxSize(w, h), ZMX_RLE16, w, h);
}
ZMX_PICTURE* AllocZmxRle8(uint16_t w, uint16_t h)
{
    return AllocHeader(ZmxRle8MaxSize(w, h), ZMX_RLE8, w, h);
}
ZMX_PICTURE* AllocZmxRle16Bytes(size_t n)
{
    ZMX_PICTURE* p = Alloc(kRle16Stream + n);
    if (p) SetField16(p, kKind, ZMX_RLE16);
    return p;
}
ZMX_PICTURE* AllocZmxRle8Bytes(size_t n)
{
    ZMX_PICTURE* p = Alloc(kRle8Stream + n);
    if (p) SetField16(p, kKind, ZMX_RLE8);
    return p;
}
ZMX_PICTURE* AllocZmxBytes(size_t n) { return Alloc(n); }
void FreeGraphic(ZMX_PICTURE* p) { std::free(p); }

// ---- validation --------------------------------------------------------------------------------

namespace {

// Walks a kind 3 (wide = true) or kind 7 run stream of `pixels` pixels in [s, end).
bool ValidRunStream(const uint8_t* s, const uint8_t* end, size_t pixels, bool wide)
{
    size_t left = pixels;
    while (left > 0) {
        if (s >= end) return false;
        unsigned run = *s++;
        size_t count = (run & 0x3F) + 1, type = run & 0xC0;
        if (count > left) return false; // the runs must end exactly at w x h pixels
        size_t elem = type == 0x00 ? 0 : type == 0x80 ? (wide ? 3 : 2) : (wide ? 2 : 1);
        if (size_t(end - s) < elem * count) return false;
        if (type == 0x80)
            for (size_t i = 0; i < count; ++i)
                if (s[i * elem + elem - 1] > 31) return false;
        s += elem * count;
        left -= count;
    }
    return true;
}

bool ValidRunWords(const uint8_t* s, const uint8_t* end, size_t pixels)
{
    size_t left = pixels;
    while (left > 0) {
        if (end - s < 2) return false;
        unsigned word = LoadLe16(s);
        s += 2;
        unsigned type = word >> 12;
        if (type >= 5) return true; // drawing ends here
        size_t count = (word & 0x0FFF) + 1;
        if (count > left) return false;
        size_t bytes = type == 0 ? 0 : type == 4 ? 2 : 2 * count;
        if (size_t(end - s) < bytes) return false;
        s += bytes;
        left -= count;
    }
    return true;
}

bool AlphaPlaneValid(const uint8_t* b, size_t size, size_t pixelsEnd, size_t area)
{
    uint32_t off = LoadLe32(b + kAlphaOffset);
    if (off < pixelsEnd || off > size || size - off < area) return false;
    for (size_t i = 0; i < area; ++i)
        if (b[off + i] > 31) return false;
    return true;
}

} // namespace

int ValidateGraphic(const void* block, size_t size)
{
    if (!block || size < 2) return 0;
    const uint8_t* b = static_cast<const uint8_t*>(block);
    const uint8_t* end = b + size;
    uint16_t kind = LoadLe16(b);
    if (kind >= ZMX_KIND_COUNT) return 0;
    if (kind == ZMX_EMPTY) return 1;
    if (kind == ZMX_COLORTABLE)
        return size >= 4 && size - 4 >= 2 * size_t(LoadLe16(b + kTableCount));
    if (kind == ZMX_LINE || kind == ZMX_FRAME) return size >= kLineSize;
    if (size < 6) return 0;
    size_t area = size_t(LoadLe16(b + kWidth)) * LoadLe16(b + kHeight);
    switch (kind) {
    case ZMX_PLAIN:
        return size >= kPlainPixels + 2 * area;
    case ZMX_COLORKEY:
        return size >= kKeyPixels + 2 * area;
    case ZMX_RLE16:
        return size >= kRle16Stream && ValidRunStream(b + kRle16Stream, end, area, true);
    case ZMX_PAL8:
        return size >= kPal8Indices + area;
    case ZMX_PAL8_KEY:
        return size >= kKeyIndices + area;
    case ZMX_RLE8:
        return size >= kRle8Stream && ValidRunStream(b + kRle8Stream, end, area, false);
    case ZMX_FILL:
        return size >= kFillSize;
    case ZMX_ALPHA16:
        return size >= kAlpha16Pixels && AlphaPlaneValid(b, size, kAlpha16Pixels + 2 * area, area);
    case ZMX_ALPHA8:
        return size >= kAlpha8Indices && AlphaPlaneValid(b, size, kAlpha8Indices + area, area);
    case ZMX_RLE4444:
        return ValidRunWords(b + kRle4444Stream, end, area);
    case ZMX_ARGB4444:
        return size >= kArgbPixels + 2 * area;
    }
    return 0;
}
