// Pictures (`ZMX_PICTURE`), pixel formats, blending tables and drawing.
//
// A picture is one heap block of bytes that begins with a 16-bit little-endian kind word (0-14)
// followed by a kind-dependent layout. The layouts are also the file format of picture packs, so
// every field is read and written through the little-endian accessors (foundation/ByteOrder.h), never through a
// struct laid over the bytes. Offsets are in bytes from the first byte of the picture; pixel
// data is stored row by row, top row first, without row padding.
//
//   kind  name              layout
//   0     ZMX_EMPTY         0 kind
//   1     ZMX_PLAIN         0 kind, 2 w, 4 h, 6 w*h colours                          6 + 2wh
//   2     ZMX_COLORKEY      0 kind, 2 w, 4 h, 6 key colour, 8 w*h colours            8 + 2wh
//   3     ZMX_RLE16         0 kind, 2 w, 4 h, 6 key colour, 8 run stream             8 + stream
//   4     ZMX_COLORTABLE    0 kind, 2 n, 4 n colours                                 4 + 2n
//   5     ZMX_PAL8          0 kind, 2 w, 4 h, 6 256 palette colours, 518 w*h indices 518 + wh
//   6     ZMX_PAL8_KEY      0 kind, 2 w, 4 h, 6 key index, 8 palette, 520 indices   520 + wh
//   7     ZMX_RLE8          0 kind, 2 w, 4 h, 6 key index, 8 palette, 520 stream    520 + stream
//   8     ZMX_FILL          0 kind, 2 w, 4 h, 6 colour, 8 alpha byte 0-255          9
//   9     ZMX_LINE          0 kind, 2 x1, 4 y1, 6 x2, 8 y2 (signed), 10 colour      12
//   10    ZMX_FRAME         as kind 9, the two corners of a rectangle               12
//   11    ZMX_ALPHA16       0 kind, 2 w, 4 h, 6 u32 alpha offset, 10 colours; alpha plane at offset
//   12    ZMX_ALPHA8        0 kind, 2 w, 4 h, 6 u32 alpha offset, 10 palette, 522 indices; plane
//   13    ZMX_RLE4444       0 kind, 2 w, 4 h, 6 run-word stream                     6 + stream
//   14    ZMX_ARGB4444      0 kind, 2 w, 4 h, 6 w*h 4:4:4:4 words                   6 + 2wh
//
// Colours: the engine works in 5:5:5 (red bits 10-14, green 5-9, blue 0-4, bit 15 zero). Pictures
// read from bitmap files and packs carry 5:6:5 and are converted once, in place, with
// `ConvertGraphicFormat`; pictures made from device bitmaps are 5:5:5 from the start.
//
// Nothing here throws; a null picture or a kind word of 15 or more is a no-op or a zero result.
// Pictures from outside (packs, files) must pass `ValidateGraphic` before they are used: the draw
// and convert routines trust the fields of the pictures they are given.
#pragma once

#include "foundation/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Opaque: a picture is a block of bytes; see the layouts above.
struct ZMX_PICTURE;

enum ZmxKind : uint16_t {
    ZMX_EMPTY = 0,
    ZMX_PLAIN = 1,
    ZMX_COLORKEY = 2,
    ZMX_RLE16 = 3,
    ZMX_COLORTABLE = 4,
    ZMX_PAL8 = 5,
    ZMX_PAL8_KEY = 6,
    ZMX_RLE8 = 7,
    ZMX_FILL = 8,
    ZMX_LINE = 9,
    ZMX_FRAME = 10,
    ZMX_ALPHA16 = 11,
    ZMX_ALPHA8 = 12,
    ZMX_RLE4444 = 13,
    ZMX_ARGB4444 = 14,
    ZMX_KIND_COUNT = 15,
};

// Fixed offsets of the layouts above.
namespace zmx {
inline constexpr size_t kKind = 0;
inline constexpr size_t kWidth = 2;
inline constexpr size_t kHeight = 4;
inline constexpr size_t kPlainPixels = 6;   // kind 1
inline constexpr size_t kKeyColour = 6;     // kinds 2, 3
inline constexpr size_t kKeyPixels = 8;     // kind 2
inline constexpr size_t kRle16Stream = 8;   // kind 3
inline constexpr size_t kTableCount = 2;    // kind 4
inline constexpr size_t kTableColours = 4;  // kind 4
inline constexpr size_t kPal8Palette = 6;   // kind 5
inline constexpr size_t kPal8Indices = 518; // kind 5
inline constexpr size_t kKeyIndex = 6;      // kinds 6, 7
inline constexpr size_t kKeyPalette = 8;    // kinds 6, 7
inline constexpr size_t kKeyIndices = 520;  // kind 6
inline constexpr size_t kRle8Stream = 520;  // kind 7
inline constexpr size_t kFillColour = 6;    // kind 8
inline constexpr size_t kFillAlpha = 8;     // kind 8
inline constexpr size_t kFillSize = 9;      // kind 8
inline constexpr size_t kLineX1 = 2, kLineY1 = 4, kLineX2 = 6, kLineY2 = 8, kLineColour = 10;
inline constexpr size_t kLineSize = 12;       // kinds 9, 10
inline constexpr size_t kAlphaOffset = 6;     // kinds 11, 12 (u32)
inline constexpr size_t kAlpha16Pixels = 10;  // kind 11
inline constexpr size_t kAlpha8Palette = 10;  // kind 12
inline constexpr size_t kAlpha8Indices = 522; // kind 12
inline constexpr size_t kRle4444Stream = 6;   // kind 13
inline constexpr size_t kArgbPixels = 6;      // kind 14
inline constexpr size_t kPaletteBytes = 512;  // 256 colours
static_assert(kPal8Indices == kPal8Palette + kPaletteBytes);
static_assert(kKeyIndices == kKeyPalette + kPaletteBytes && kRle8Stream == kKeyIndices);
static_assert(kAlpha8Indices == kAlpha8Palette + kPaletteBytes);

inline uint8_t* Bytes(ZMX_PICTURE* p) { return reinterpret_cast<uint8_t*>(p); }
inline const uint8_t* Bytes(const ZMX_PICTURE* p) { return reinterpret_cast<const uint8_t*>(p); }
inline uint16_t Kind(const ZMX_PICTURE* p) { return LoadLe16(Bytes(p)); }
inline uint16_t Field16(const ZMX_PICTURE* p, size_t off) { return LoadLe16(Bytes(p) + off); }
inline void SetField16(ZMX_PICTURE* p, size_t off, uint16_t v) { StoreLe16(Bytes(p) + off, v); }
} // namespace zmx

// ---- colours -----------------------------------------------------------------------------------

// 5:6:5 to 5:5:5: blue kept, red and green moved down one bit, lowest green bit dropped.
inline constexpr uint16_t Rgb565To555(uint16_t c)
{
    return uint16_t((c & 0x001F) | ((c >> 1) & 0x7FE0));
}
// The engine's colour word from three 8-bit channels.
inline constexpr uint16_t MakeColor555(uint8_t r, uint8_t g, uint8_t b)
{
    return uint16_t(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}
// The stored 5:6:5 form of three 8-bit channels (lowest green bit always 0).
inline constexpr uint16_t MakeColor565(uint8_t r, uint8_t g, uint8_t b)
{
    return uint16_t(((r & 0xF8) << 8) | ((g & 0xF8) << 3) | (b >> 3));
}
// Converts n 5:6:5 words in place, two per 32-bit step, an odd last one alone.
void ConvertRgb565To555(uint8_t* words, size_t n);

// ---- tables ------------------------------------------------------------------------------------

// 4:4:4 colour (red 8-11, green 4-7, blue 0-3) to 5:5:5, each channel doubled into 5 bits.
extern uint16_t g_Rgb444To555[4096];
// Fills g_Rgb444To555 for layout 0 (5:5:5) or 1 (5:6:5); rebuilds only when the layout changes.
void BuildRgb444Table(int layout);

// g_AlphaMul[a][b] = a * b / 31 rounded half up (a, b in 0-31).
extern uint8_t g_AlphaMul[32][32];
// g_AlphaScale[L][c]: every channel of the 5:5:5 colour c scaled by L / 31; 0 for c >= 0x8000.
extern uint16_t g_AlphaScale[32][65536];
// Fills both blending tables for layout 0 (5:5:5) or 1 (5:6:5). Runs during static
// initialisation; idempotent.
void BuildAlphaTables(int layout);
// Source s over destination d with 5-bit alpha a: g_AlphaScale[a][s] + g_AlphaScale[31 - a][d].
inline uint16_t BlendPixel(uint16_t s, uint16_t d, unsigned a)
{
    return uint16_t(g_AlphaScale[a][s] + g_AlphaScale[31 - a][d]);
}

// ---- allocation and sizes -----------------------------------------------------------------------

// Exact byte counts of the layouts (width and height as 16-bit values).
size_t ZmxPlainSize(uint16_t w, uint16_t h);    // 6 + 2wh
size_t ZmxColorKeySize(uint16_t w, uint16_t h); // 8 + 2wh
size_t ZmxPal8Size(uint16_t w, uint16_t h);     // 518 + wh
size_t ZmxRle16MaxSize(uint16_t w, uint16_t h); // 8 + 4wh, the longest kind-3 picture
size_t ZmxRle8MaxSize(uint16_t w, uint16_t h);  // 520 + 3wh, the longest kind-7 picture

// Allocate kinds 1, 2 and 5 of exactly their size, with kind, width and height set and the data
// uninitialised; null when memory is exhausted.
ZMX_PICTURE* AllocZmxPlain(uint16_t w, uint16_t h);
ZMX_PICTURE* AllocZmxColorKey(uint16_t w, uint16_t h);
ZMX_PICTURE* AllocZmxPal8(uint16_t w, uint16_t h);
// Allocate kinds 3 and 7 with room for the longest stream; kind, width and height set.
ZMX_PICTURE* AllocZmxRle16(uint16_t w, uint16_t h);
ZMX_PICTURE* AllocZmxRle8(uint16_t w, uint16_t h);
// Allocate a kind 3 or 7 picture whose stream is exactly n bytes; only the kind word is set.
ZMX_PICTURE* AllocZmxRle16Bytes(size_t n);
ZMX_PICTURE* AllocZmxRle8Bytes(size_t n);
// A block of n bytes for a picture of any kind (the pack reader's allocator); nothing is set.
ZMX_PICTURE* AllocZmxBytes(size_t n);
// Frees a picture of any kind; null is accepted.
void FreeGraphic(ZMX_PICTURE* picture);

// ---- per-kind routines -------------------------------------------------------------------------

using ZmxConvertFn = void (*)(ZMX_PICTURE*);
using ZmxSizeFn = uint16_t (*)(const ZMX_PICTURE*);
using ZmxBltFn = void (*)(const ZMX_PICTURE*, uint16_t* dst, int pitch, int x, int y, int sx,
                          int sy, int w, int h, int alpha, int flags);
extern const ZmxConvertFn g_pfnZmxConvert[ZMX_KIND_COUNT];
extern const ZmxBltFn g_pfnZmxBlt[ZMX_KIND_COUNT];
extern const ZmxSizeFn g_pfnZmxWidth[ZMX_KIND_COUNT];
extern const ZmxSizeFn g_pfnZmxHeight[ZMX_KIND_COUNT];

// Width and height through the kind's routine: 0 for kinds 0 and 4, for kind words of 15 and
// more and for null; lines and frames: abs(x2 - x1) + 1 by abs(y2 - y1) + 1.
uint16_t GetGraphicWidth(const ZMX_PICTURE* picture);
uint16_t GetGraphicHeight(const ZMX_PICTURE* picture);

// Converts the picture's stored 5:6:5 colours to 5:5:5 in place. Run exactly once on pictures
// from bitmap files and packs; converting twice damages the colours.
void ConvertGraphicFormat(ZMX_PICTURE* picture);

// Blit flags.
inline constexpr int ZMX_MIRROR_LR = 1; // mirror left-right
inline constexpr int ZMX_MIRROR_TB = 2; // mirror top-bottom

// Draws the picture into 5:5:5 pixels: dst is the destination's top-left pixel, pitch the bytes
// from one destination row to the next, (x, y) where the rectangle goes, (sx, sy) its top-left
// corner in the (mirrored, when asked) picture, (w, h) its size, alpha 0-255 (level alpha >> 3:
// 0 draws nothing, 31 is opaque), flags ZMX_MIRROR_*. The destination rectangle must lie inside
// the destination; the source rectangle is cut to the picture (what falls outside the picture
// is not drawn and the destination position moves with it). Kind words >= 15: nothing.
void BltGraphic(const ZMX_PICTURE* picture, uint16_t* dst, int pitch, int x, int y, int sx, int sy,
                int w, int h, int alpha, int flags);

// As BltGraphic, after clipping the destination rectangle against a dstWidth x dstHeight
// destination (the source position moves with every clipped edge, which keeps mirrored blits
// right). Returns 1 when BltGraphic was called with a non-empty rectangle, else 0.
int BltGraphicClip(const ZMX_PICTURE* picture, uint16_t* dst, int pitch, int dstWidth,
                   int dstHeight, int x, int y, int sx, int sy, int w, int h, int alpha, int flags);

// ---- validation of outside pictures -------------------------------------------------------------

// 1 when the size bytes at block hold a well-formed picture: a kind below 15, a size that holds
// the kind's layout, an alpha plane inside the block, run streams that cover exactly w x h
// pixels inside the block (kind 13 may end early with an end word) and alpha values 0-31.
// Trailing bytes after the layout are allowed. 0 otherwise.
int ValidateGraphic(const void* block, size_t size);
