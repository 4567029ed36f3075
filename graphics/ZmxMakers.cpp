/*
 * Builds pictures in memory from 8-bit bitmap files, device bitmaps and line coordinates, with the
 * run encoders and croppers they share. The run-length makers allocate a block for the longest
 * possible stream from the uncropped size, encode behind the header, and let Exact copy the result
 * into a block of the right length. Those that trim do so before encoding, in place, because the
 * encoders expect planes packed at the final width. The other makers write their pixels straight
 * into the picture they return.
 */
#include "graphics/ZmxMakers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/BitmapFile.h"
#include "interfaces/DeviceBitmap.h"

using namespace zmx;

// ---- encoders ----------------------------------------------------------------------------------

size_t EncodeRle8ByKey(uint8_t* out, const uint8_t* ix, int width, int height, uint8_t key)
{
    // Walks stretches of key or non-key pixels and holds one run back as pending, because a short
    // neighbour may still join it. With key 0, the indices 5 5 0 0 7 become one keyed run: header
    // 0xC4 (five pixels, type 0xC0) and all five index bytes, six bytes in total.
    if (!out || !ix || width <= 0 || height <= 0) return 0;
    const size_t n = size_t(width) * size_t(height);
    size_t pos = 0; // where the pending run's byte goes; its index bytes follow it
    bool pending = false;
    unsigned ptype = 0;
    size_t pcount = 0;
    auto emit = [&] {
        // The low six bits hold the count less one, so 64 pixels fit. A transparent run advances
        // by its header alone, and the next run overwrites the index bytes left behind it.
        out[pos] = uint8_t((pcount - 1) | ptype);
        pos += 1 + (ptype == 0x00 ? 0 : pcount);
        pending = false;
    };
    // The index bytes are written for transparent runs too, so that one can turn into a mixed run.
    auto start = [&](unsigned type, const uint8_t* px, size_t k) {
        // A final transparent run touches bytes past the returned length, so the buffer must be
        // sized by the 2wh bound and not by the stream it ends up holding.
        pending = true;
        ptype = type;
        pcount = k;
        std::memcpy(out + pos + 1, px, k);
    };
    size_t i = 0;
    while (i < n) {
        const bool isKey = ix[i] == key;
        size_t k = 1;
        while (i + k < n && k < 64 && (ix[i + k] == key) == isKey) ++k;
        const unsigned ctype = isKey ? 0x00 : 0x40;
        const uint8_t* px = ix + i;
        i += k;
        if (!pending) {
            start(ctype, px, k);
            continue;
        }
        // A full run cannot take another pixel; sending it out here also keeps the room computed
        // below, 64 - pcount, above zero.
        if (pcount == 64) {
            emit();
            start(ctype, px, k);
            continue;
        }
        if (ctype != ptype) {
            // Four or more pixels on either side are worth a header of their own, so the pending
            // run closes. A run that is already mixed is not judged by its length and goes on
            // absorbing stretches of one to three.
            if (k >= 4 || (ptype != 0xC0 && pcount >= 4)) {
                emit();
                start(ctype, px, k);
                continue;
            }
            // Turning mixed changes only the type: the pending index bytes, transparent ones
            // included, already stand behind the header.
            ptype = 0xC0;
        }
        // With 62 pixels pending and a stretch of 3, two fit, the mixed run goes out with header
        // 0xFF, and the last pixel starts a new run of its own type.
        size_t fit = std::min(k, 64 - pcount);
        std::memcpy(out + pos + 1 + pcount, px, fit);
        pcount += fit;
        if (pcount == 64) {
            emit();
            if (k > fit) start(ctype, px + fit, k - fit);
        }
    }
    if (pending) emit();
    return pos;
}

namespace {

inline unsigned AlphaType(uint8_t alpha)
{
    // Five-bit alpha decides the type: bytes 0 to 7 give 0 (transparent), 248 to 255 give 31
    // (opaque), and those between need their alpha stored.
    unsigned a = alpha >> 3;
    return a == 0 ? 0x00 : a == 31 ? 0x40 : 0x80;
}

// Runs of at most 64 pixels of one alpha type; put(out, i, type) writes pixel i's data.
template <class Put>
size_t EncodeByAlpha(uint8_t* out, size_t n, const uint8_t* alpha, size_t stride, Put&& put)
{
    // The stride lets one loop read a separate alpha plane (1) or the alpha byte of packed pixels
    // (4). What put returns is what moves pos, so a transparent pixel adds nothing beyond its
    // run's header. Three pixels of alpha 128 get header 0x82.
    size_t pos = 0, i = 0;
    while (i < n) {
        unsigned t = AlphaType(alpha[i * stride]);
        size_t k = 1;
        while (i + k < n && k < 64 && AlphaType(alpha[(i + k) * stride]) == t) ++k;
        out[pos++] = uint8_t((k - 1) | t);
        for (size_t j = 0; j < k; ++j) pos += put(out + pos, i + j, t);
        i += k;
    }
    return pos;
}

} // namespace

size_t EncodeRle8ByAlpha(uint8_t* out, const uint8_t* ix, int width, int height,
                         const uint8_t* alpha)
{
    if (!out || !ix || !alpha || width <= 0 || height <= 0) return 0;
    return EncodeByAlpha(out, size_t(width) * size_t(height), alpha, 1,
                         [&](uint8_t* o, size_t i, unsigned t) -> size_t {
                             if (t == 0x00) return 0;
                             o[0] = ix[i];
                             if (t == 0x40) return 1;
                             // This is the costliest case: a lone pixel of partial alpha takes a
                             // header, an index and an alpha byte, which gives the bound of 3wh.
                             o[1] = uint8_t(alpha[i] >> 3);
                             return 2;
                         });
}

size_t EncodeRle16ByAlpha(uint8_t* out, const uint8_t* px, int width, int height, int mode)
{
    if (!out || !px || width <= 0 || height <= 0) return 0;
    // px + 3 is the first pixel's alpha byte, and steps of 4 reach the same byte of each later
    // pixel.
    return EncodeByAlpha(out, size_t(width) * size_t(height), px + 3, 4,
                         [&](uint8_t* o, size_t i, unsigned t) -> size_t {
                             if (t == 0x00) return 0;
                             const uint8_t* p = px + 4 * i;
                             StoreLe16(o, mode == 1 ? MakeColor565(p[2], p[1], p[0])
                                                    : MakeColor555(p[2], p[1], p[0]));
                             if (t == 0x40) return 2;
                             o[2] = uint8_t(p[3] >> 3);
                             return 3;
                         });
}

// ---- croppers ----------------------------------------------------------------------------------

namespace {

struct Box {
    size_t left, top, right, bottom; // right and bottom exclusive
    bool empty() const { return right <= left; }
};

template <class Visible>
Box FindBox(size_t w, size_t h, Visible&& visible)
{
    // Starts inside out, so the first visible pixel sets all four edges and a picture without one
    // stays empty(). Testing only left and right is enough there, since any visible pixel sets
    // both axes.
    Box b{w, h, 0, 0};
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            if (visible(y * w + x)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x + 1);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

void MoveRows(uint8_t* plane, size_t w, const Box& b)
{
    // Packs the box's rows at the start of the plane, whose stride becomes bw. The rows must go
    // top down: each destination lies at or before its source, so no row is overwritten before it
    // has been read. memmove covers the overlap within a row.
    size_t bw = b.right - b.left;
    for (size_t y = b.top; y < b.bottom; ++y)
        std::memmove(plane + (y - b.top) * bw, plane + y * w + b.left, bw);
}

} // namespace

void TrimByKey(uint8_t* ix, uint16_t* width, uint16_t* height, uint8_t key)
{
    if (!ix || !width || !height) return;
    Box b = FindBox(*width, *height, [&](size_t i) { return ix[i] != key; });
    if (b.empty()) {
        *width = *height = 0;
        return;
    }
    // *width is still the old stride here, so the rows have to move before the sizes are updated.
    MoveRows(ix, *width, b);
    *width = uint16_t(b.right - b.left);
    *height = uint16_t(b.bottom - b.top);
}

void TrimByAlpha(uint8_t* alpha, uint16_t* width, uint16_t* height, uint8_t* ix, uint16_t* left,
                 uint16_t* top)
{
    if (!alpha || !ix || !width || !height) return;
    // 8 is the lowest byte that AlphaType does not call transparent (8 >> 3 is 1), so the crop
    // removes only pixels that would be encoded as transparent.
    Box b = FindBox(*width, *height, [&](size_t i) { return alpha[i] >= 8; });
    if (b.empty()) {
        *width = *height = 0;
        return;
    }
    // Both planes move by the same box, so that one position still describes the same pixel in
    // each.
    MoveRows(alpha, *width, b);
    MoveRows(ix, *width, b);
    *width = uint16_t(b.right - b.left);
    *height = uint16_t(b.bottom - b.top);
    if (left) *left = uint16_t(b.left);
    if (top) *top = uint16_t(b.top);
}

// ---- makers from bitmap files ------------------------------------------------------------------

namespace {

// An 8-bit bitmap file read whole: indices top row first, the palette as 5:6:5 words and the
// file's own palette bytes (blue, green, red, reserved).
struct IndexedBitmap {
    uint16_t w = 0, h = 0;
    uint8_t* ix = nullptr;
    uint16_t pal[256] = {};
    uint8_t raw[1024] = {};
    IndexedBitmap() = default;
    // Not copyable, because the destructor frees ix and two owners would free it twice.
    IndexedBitmap(const IndexedBitmap&) = delete;
    ~IndexedBitmap() { std::free(ix); }
    size_t Area() const { return size_t(w) * h; }

    bool Load(const char* path)
    {
        // A failure may leave the object partly filled; the destructor still frees ix, so callers
        // can simply return.
        CBitmapFileReader r;
        if (!r.Open(path) || r.BitCount() != 8) return false;
        w = uint16_t(r.Width());
        h = uint16_t(r.Height());
        ix = static_cast<uint8_t*>(std::malloc(Area()));
        if (!ix) return false;
        for (int y = 0; y < h; ++y)
            if (!r.ReadRow(y, ix + size_t(y) * w)) return false;
        for (int i = 0; i < 256; ++i) pal[i] = r.PaletteColour(i, 1);
        std::memcpy(raw, r.Palette(), sizeof raw);
        return true;
    }
};

// Frees a malloc block on every way out of the scope that holds it. It must not be copied, or the
// block would be freed twice.
struct FreeOnExit {
    void* p;
    ~FreeOnExit() { std::free(p); }
};

// A longest-size ZMX_RLE8 of the bitmap's size with its palette and key index set.
ZMX_PICTURE* StartRle8(const IndexedBitmap& bmp, uint8_t keyIndex)
{
    // Sized from the uncropped bitmap, so the stream of a later, smaller crop fits as well.
    ZMX_PICTURE* p = AllocZmxRle8(bmp.w, bmp.h);
    if (!p) return nullptr;
    Bytes(p)[kKeyIndex] = keyIndex;
    Bytes(p)[kKeyIndex + 1] = 0;
    for (int i = 0; i < 256; ++i) StoreLe16(Bytes(p) + kKeyPalette + 2 * i, bmp.pal[i]);
    return p;
}

// Copies a longest-size run-length picture with a stream of `length` bytes at `header` into a
// block of the exact size and frees the first.
ZMX_PICTURE* Exact(ZMX_PICTURE* longest, size_t header, size_t length, int* size)
{
    // The header offset also selects the format: kRle8Stream means an RLE8 block, any other value
    // an RLE16 one. The longest block is freed even when this allocation fails, so callers must
    // not touch it afterwards; *size is then left unwritten.
    ZMX_PICTURE* p = header == kRle8Stream ? AllocZmxRle8Bytes(length) : AllocZmxRle16Bytes(length);
    if (p) {
        std::memcpy(Bytes(p), Bytes(longest), header + length);
        if (size) *size = int(header + length);
    }
    FreeGraphic(longest);
    return p;
}

} // namespace

ZMX_PICTURE* MakeZmx8FromBitmap(const char* path, int* size)
{
    CBitmapFileReader r;
    if (!r.Open(path) || r.BitCount() != 8) return nullptr;
    uint16_t w = uint16_t(r.Width()), h = uint16_t(r.Height());
    ZMX_PICTURE* p = AllocZmxPal8(w, h);
    if (!p) return nullptr;
    for (int i = 0; i < 256; ++i) StoreLe16(Bytes(p) + kPal8Palette + 2 * i, r.PaletteColour(i, 1));
    for (int y = 0; y < h; ++y)
        if (!r.ReadRow(y, Bytes(p) + kPal8Indices + size_t(y) * w)) {
            // Rows are read straight into the picture, so a failed read has to release the
            // half-filled block.
            FreeGraphic(p);
            return nullptr;
        }
    if (size) *size = int(ZmxPal8Size(w, h));
    return p;
}

ZMX_PICTURE* MakeZmx8ColorKey(const char* path, uint16_t keyX, uint16_t keyY, int trim, int* size)
{
    IndexedBitmap bmp;
    if (!bmp.Load(path) || keyX >= bmp.w || keyY >= bmp.h) return nullptr;
    // The key is taken before cropping, since TrimByKey moves the rows and could leave another
    // pixel at this position.
    uint8_t key = bmp.ix[size_t(keyY) * bmp.w + keyX];
    ZMX_PICTURE* p = StartRle8(bmp, key);
    if (!p) return nullptr;
    uint16_t w = bmp.w, h = bmp.h;
    if (trim == 1) TrimByKey(bmp.ix, &w, &h, key);
    // These replace the uncropped size. If the crop left nothing they become 0 x 0, the encoder
    // returns 0 and no stream bytes are copied.
    SetField16(p, kWidth, w);
    SetField16(p, kHeight, h);
    size_t len = EncodeRle8ByKey(Bytes(p) + kRle8Stream, bmp.ix, w, h, key);
    return Exact(p, kRle8Stream, len, size);
}

namespace {

ZMX_PICTURE* FinishByAlpha(IndexedBitmap& bmp, uint8_t* alpha, int trim, int* size, uint16_t* left,
                           uint16_t* top)
{
    // Transparency comes from alpha alone: key index 0 is merely stored, and a pixel of index 0
    // can still be encoded as opaque. Trimming rearranges both alpha and bmp.ix, so the caller
    // cannot go on using them at the old size.
    ZMX_PICTURE* p = StartRle8(bmp, 0);
    if (!p) return nullptr;
    uint16_t w = bmp.w, h = bmp.h;
    if (trim == 1) TrimByAlpha(alpha, &w, &h, bmp.ix, left, top);
    SetField16(p, kWidth, w);
    SetField16(p, kHeight, h);
    size_t len = EncodeRle8ByAlpha(Bytes(p) + kRle8Stream, bmp.ix, w, h, alpha);
    return Exact(p, kRle8Stream, len, size);
}

} // namespace

ZMX_PICTURE* MakeZmx8WithMask(const char* colourPath, const char* maskPath, int trim, int* size)
{
    IndexedBitmap colour, mask;
    if (!colour.Load(colourPath) || !mask.Load(maskPath)) return nullptr;
    // Mask and colour pixels are paired by position alone, so both dimensions have to agree.
    if (colour.w != mask.w || colour.h != mask.h) return nullptr;
    // The mask's indices become the alpha plane: each the blue channel of its palette colour.
    for (size_t i = 0; i < mask.Area(); ++i) mask.ix[i] = mask.raw[4 * mask.ix[i]];
    return FinishByAlpha(colour, mask.ix, trim, size, nullptr, nullptr);
}

ZMX_PICTURE* MakeZmx8Ex(const char* path, uint8_t red, uint8_t green, uint8_t blue, int trim,
                        int* size, uint16_t* left, uint16_t* top)
{
    IndexedBitmap bmp;
    if (!bmp.Load(path)) return nullptr;
    const uint16_t want = MakeColor565(red, green, blue);
    int key = -1;
    // Pixels that use a lower duplicate of the key colour stay opaque. Since 5:6:5 words are
    // compared, palette colours that differ only in the dropped low bits match too.
    for (int i = 255; i >= 0 && key < 0; --i)
        if (bmp.pal[i] == want) key = i;
    // malloc(0) may return null, which would be taken for a failed allocation.
    auto* alpha = static_cast<uint8_t*>(std::malloc(bmp.Area() ? bmp.Area() : 1));
    if (!alpha) return nullptr;
    FreeOnExit guard{alpha};
    // Without a match key is still -1, which no index equals, so all pixels get 255.
    for (size_t i = 0; i < bmp.Area(); ++i) alpha[i] = int(bmp.ix[i]) == key ? 0 : 255;
    // Set before trimming because TrimByAlpha leaves them alone when no pixel is visible.
    if (left) *left = 0;
    if (top) *top = 0;
    return FinishByAlpha(bmp, alpha, trim, size, trim == 1 ? left : nullptr,
                         trim == 1 ? top : nullptr);
}

// ---- makers from device bitmaps ----------------------------------------------------------------

namespace {
bool Usable(const DeviceBitmap* b) { return b && b->IsValid() && b->width > 0 && b->height > 0; }
} // namespace

ZMX_PICTURE* BitmapToZmx(const DeviceBitmap* bmp, uint16_t key)
{
    // 65532 is the greatest width that still fits 16 bits after rounding; 65533 would become
    // 65536.
    if (!Usable(bmp) || bmp->width > 65532 || bmp->height > 65535) return nullptr;
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: 5 becomes 8, and 8
    // stays 8.
    const int w = bmp->width, h = bmp->height, pw = (w + 3) & ~3;
    ZMX_PICTURE* p = AllocZmxColorKey(uint16_t(pw), uint16_t(h));
    if (!p) return nullptr;
    SetField16(p, kKeyColour, key);
    uint8_t* out = Bytes(p) + kKeyPixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < pw; ++x) {
            uint16_t c = 0;
            if (x < w) {
                uint32_t v = bmp->At(x, y);
                c = MakeColor555(DeviceBitmap::Red(v), DeviceBitmap::Green(v),
                                 DeviceBitmap::Blue(v));
            }
            StoreLe16(out + 2 * (size_t(y) * pw + x), c);
        }
    return p;
}

ZMX_PICTURE* BitmapAlphaToZmx(const DeviceBitmap* colour, const DeviceBitmap* alpha, int* size)
{
    if (!Usable(colour) || !alpha || !alpha->IsValid() || colour->width > 65535 ||
        colour->height > 65535)
        return nullptr;
    const int w = colour->width, h = colour->height;
    auto* px = static_cast<uint8_t*>(std::malloc(4 * size_t(w) * h));
    if (!px) return nullptr;
    FreeOnExit guard{px};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour->At(x, y);
            uint32_t a = (x < alpha->width && y < alpha->height) ? alpha->At(x, y) : c;
            uint8_t* o = px + 4 * (size_t(y) * w + x);
            // This is the byte order EncodeRle16ByAlpha reads: blue, green, red, alpha.
            o[0] = DeviceBitmap::Blue(c);
            o[1] = DeviceBitmap::Green(c);
            o[2] = DeviceBitmap::Red(c);
            o[3] = DeviceBitmap::Blue(a);
        }
    ZMX_PICTURE* p = AllocZmxRle16(uint16_t(w), uint16_t(h));
    if (!p) return nullptr;
    StoreLe16(Bytes(p) + kKeyColour, 0);
    size_t len = EncodeRle16ByAlpha(Bytes(p) + kRle16Stream, px, w, h, 1);
    return Exact(p, kRle16Stream, len, size);
}

ZMX_PICTURE* MakeLinePicture(int x0, int y0, int x1, int y1, uint16_t colour, uint16_t key)
{
    const long long left = std::min(x0, x1), top = std::min(y0, y1);
    // 64-bit arithmetic keeps the difference of two extreme int coordinates from overflowing.
    // Equal points give a 1 x 1 box widened to 4 x 1, in which nothing is drawn because the loop
    // below ends at once.
    const long long bw = std::max<long long>(std::llabs((long long)x1 - x0), 1);
    const long long bh = std::max<long long>(std::llabs((long long)y1 - y0), 1);
    const long long pw = (bw + 3) & ~3LL;
    if (pw > 65535 || bh > 65535) return nullptr;
    ZMX_PICTURE* p = AllocZmxColorKey(uint16_t(pw), uint16_t(bh));
    if (!p) return nullptr;
    SetField16(p, kKeyColour, key);
    uint8_t* out = Bytes(p) + kKeyPixels;
    for (long long i = 0; i < pw * bh; ++i) StoreLe16(out + 2 * i, key);
    // A 5:5:5 colour uses fifteen bits, so the top one is cleared.
    const uint16_t ink = colour & 0x7FFF;
    // Bresenham from the first point towards the second, leaving the second out.
    long long x = x0 - left, y = y0 - top;
    const long long ex = x1 - left, ey = y1 - top;
    // dy is kept negative so that the single value err can weigh both axes against each other.
    const long long dx = std::llabs(ex - x), dy = -std::llabs(ey - y);
    const int stepX = x < ex ? 1 : -1, stepY = y < ey ? 1 : -1;
    long long err = dx + dy;
    while (x != ex || y != ey) {
        // The walk can leave the box before it ends: from (0, 0) to (10, 4) the box has rows 0 to
        // 3, yet the line passes (9, 4). Without this test that pixel would be written past the
        // buffer.
        if (x >= 0 && x < pw && y >= 0 && y < bh) StoreLe16(out + 2 * (y * pw + x), ink);
        // Taken once, before either update, so that both tests judge the same error; a diagonal
        // step passes both.
        long long e2 = 2 * err;
        if (e2 >= dy) err += dy, x += stepX;
        if (e2 <= dx) err += dx, y += stepY;
    }
    return p;
}
