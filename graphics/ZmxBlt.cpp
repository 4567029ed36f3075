// Drawing pictures into 5:5:5 pixels: one routine per kind, with 32 alpha levels and mirroring.
//
// Every routine follows the per-pixel rules (the tables' blend, copies for opaque pixels); the
// SSE2 paths compute the same blend with exact integer arithmetic: per channel
// g_AlphaMul[a][c] = ((2ac / 31) + 1) / 2, where 2ac <= 1922 and 2ac / 31 == (2ac * 2115) >> 16
// over that whole range. Colours with bit 15 set contribute 0 to a blend, as in g_AlphaScale.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/Zmx.h"

using namespace zmx;

namespace {

// The blending tables have 32 levels, so an alpha byte above 31 is read as 31 and cannot index
// past their last row.
inline unsigned Clamp31(unsigned a) { return a > 31 ? 31 : a; }

// ---- SSE2 blend helpers ------------------------------------------------------------------------

// Every channel of c scaled by f2 / 62 with the table's rounding (f2 = 2 * alpha), bit-15
// colours giving 0.
inline __m128i Scale8(__m128i c, __m128i f2)
{
    // Each channel is multiplied by f2, giving at most 31 * 62 = 1922, so the low 16 bits of the
    // product are the whole product. The high half of the multiplication by 2115 is then the
    // quotient by 31. Channel 10 at alpha 5: 10 * 10 = 100, 100 / 31 = 3, (3 + 1) / 2 = 2, which
    // is 50 / 31 rounded.
    const __m128i m31 = _mm_set1_epi16(31), k = _mm_set1_epi16(2115), one = _mm_set1_epi16(1);
    auto mul = [&](__m128i ch) {
        __m128i q = _mm_mulhi_epu16(_mm_mullo_epi16(ch, f2), k);
        return _mm_srli_epi16(_mm_add_epi16(q, one), 1);
    };
    __m128i r = mul(_mm_and_si128(_mm_srli_epi16(c, 10), m31));
    __m128i g = mul(_mm_and_si128(_mm_srli_epi16(c, 5), m31));
    __m128i b = mul(_mm_and_si128(c, m31));
    __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 10), _mm_slli_epi16(g, 5)), b);
    // The arithmetic shift turns bit 15 into a mask of the whole lane, so a colour with that bit
    // set comes out as 0, just as the table gives it.
    return _mm_andnot_si128(_mm_srai_epi16(c, 15), out);
}
// s over d with per-lane 5-bit alpha a.
inline __m128i Blend8(__m128i s, __m128i d, __m128i a)
{
    // a must lie in 0-31, since 62 - 2a would wrap for more. A scaled source channel is at most a
    // and a scaled destination channel at most 31 - a, so a sum never exceeds 31 and the plain
    // addition carries nothing into the neighbouring channel.
    __m128i a2 = _mm_add_epi16(a, a);
    __m128i b2 = _mm_sub_epi16(_mm_set1_epi16(62), a2);
    return _mm_add_epi16(Scale8(s, a2), Scale8(d, b2));
}
// Takes a where the mask is all ones and b where it is all zeros; the masks passed in come from
// lane compares, so a pixel is taken whole from one side.
inline __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
// The unaligned load and store are needed because a row may start at any pixel, and picture data
// starts at offsets such as 6 or 10.
inline __m128i Load8(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store8(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i Reverse8(__m128i v)
{
    // Swaps the two halves, then reverses the four words in each: 01234567 becomes 45670123, then
    // 76543210.
    v = _mm_shuffle_epi32(v, 0x4E);
    v = _mm_shufflelo_epi16(v, 0x1B);
    return _mm_shufflehi_epi16(v, 0x1B);
}

// n source colours blended over d at level L (1-30), left to right.
void BlendRowLevel(uint16_t* d, const uint8_t* s, int n, unsigned L)
{
    int i = 0;
    const __m128i a = _mm_set1_epi16(short(L));
    // Eight pixels at a time while eight are left, then the table blend for the rest, so nothing
    // beyond n is read or written. With n = 19 that is two vector steps and three single pixels.
    // Both give the same result, so the seam is not visible.
    for (; i + 8 <= n; i += 8) Store8(d + i, Blend8(Load8(s + 2 * i), Load8(d + i), a));
    for (; i < n; ++i) d[i] = BlendPixel(LoadLe16(s + 2 * i), d[i], L);
}

// n source colours with their 5-bit alpha bytes over d, combined with level L (1-31):
// alpha 0 not drawn, 31 copied, else blended.
void AlphaRow(uint16_t* d, const uint8_t* s, const uint8_t* alpha, int n, unsigned L)
{
    int i = 0;
    const __m128i zero = _mm_setzero_si128(), v31 = _mm_set1_epi16(31);
    // Twice the level, so that multiplying it with an alpha gives the 2ac product that the rounded
    // division by 31 starts from.
    const __m128i l2 = _mm_set1_epi16(short(2 * L));
    for (; i + 8 <= n; i += 8) {
        // Loads exactly eight alpha bytes, so the end of the plane is not overrun. The upper half
        // of the register is zero and would always compare equal, hence the 0xFF mask on the test
        // below.
        __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i));
        int any = _mm_movemask_epi8(_mm_cmpeq_epi8(a8, zero)) & 0xFF;
        if (any == 0xFF) continue; // eight transparent pixels
        __m128i a = _mm_unpacklo_epi8(a8, zero);
        __m128i sv = Load8(s + 2 * i);
        // Eight opaque pixels are stored without reading the destination. This holds only at level
        // 31, because a lower level turns alpha 31 into that level.
        if (L == 31 && (_mm_movemask_epi8(_mm_cmpeq_epi16(a, v31)) == 0xFFFF)) {
            Store8(d + i, sv);
            continue;
        }
        // The vector form of g_AlphaMul[L][a]. Level 15 with alpha 20: 600 / 31 = 19, (19 + 1) / 2
        // = 10, so the pixel is blended at 10. At level 31 the alphas would not change and the
        // step is left out.
        if (L < 31) {
            __m128i q = _mm_mulhi_epu16(_mm_mullo_epi16(a, l2), _mm_set1_epi16(2115));
            a = _mm_srli_epi16(_mm_add_epi16(q, _mm_set1_epi16(1)), 1);
        }
        __m128i dv = Load8(d + i);
        __m128i r = Blend8(sv, dv, a);
        // The blend turns words with bit 15 set into 0, so lanes at alpha 31 take the source word
        // itself and lanes at 0 keep the destination word. That matches the single-pixel loop
        // below, which copies or skips in those cases.
        r = Select(_mm_cmpeq_epi16(a, v31), sv, r);
        r = Select(_mm_cmpeq_epi16(a, zero), dv, r);
        Store8(d + i, r);
    }
    for (; i < n; ++i) {
        unsigned a = Clamp31(alpha[i]);
        // Combining comes before the tests for 0 and 31: a faint alpha can round to 0 at a low
        // level and is then not drawn, and below level 31 no result reaches 31, so such pixels are
        // always blended.
        if (L < 31) a = g_AlphaMul[L][a];
        if (a == 0) continue;
        uint16_t c = LoadLe16(s + 2 * i);
        d[i] = a == 31 ? c : BlendPixel(c, d[i], a);
    }
}

// n source colours over d, leaving the key colour out, opaque (L == 31) or at level L.
void KeyRow(uint16_t* d, const uint8_t* s, int n, uint16_t key, unsigned L)
{
    int i = 0;
    // The key is compared as a full 16-bit word, bit 15 included, so key and pixels must be in the
    // same colour format.
    const __m128i k = _mm_set1_epi16(short(key));
    const __m128i a = _mm_set1_epi16(short(L));
    for (; i + 8 <= n; i += 8) {
        __m128i sv = Load8(s + 2 * i);
        __m128i m = _mm_cmpeq_epi16(sv, k);
        if (_mm_movemask_epi8(m) == 0xFFFF) continue;
        __m128i dv = Load8(d + i);
        __m128i v = L == 31 ? sv : Blend8(sv, dv, a);
        // Key lanes are written back with the destination value just read, so a mixed group of
        // eight can be stored in one go.
        Store8(d + i, Select(m, dv, v));
    }
    for (; i < n; ++i) {
        uint16_t c = LoadLe16(s + 2 * i);
        if (c != key) d[i] = L == 31 ? c : BlendPixel(c, d[i], L);
    }
}

// ---- geometry ----------------------------------------------------------------------------------

// Where the rows go: the first destination pixel written (column x, or x + w - 1 when mirrored
// left-right; row y, or y + h - 1 when mirrored top-bottom), the byte step between written rows,
// and the first source column and row in the unmirrored picture.
struct Geometry {
    // A byte pointer, since the pitch counts bytes and a row step may be negative.
    uint8_t* drow;
    ptrdiff_t dstep;
    // Source rows and columns are walked forwards even when mirrored; only the writing direction
    // turns. The run streams depend on this, as they can be read in one direction only.
    int scol, srow;
    bool lr;
};

// Expects a rectangle already cut to the pw x ph picture, as BltGraphic does for these kinds;
// otherwise scol or srow could fall outside it. With pw = 10, sx = 2, w = 3 mirrored left-right,
// scol is 10 - 2 - 3 = 5, and columns 5, 6, 7 are written at x + 2, x + 1, x.
Geometry MakeGeometry(uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w, int h, int pw,
                      int ph, int flags)
{
    Geometry g;
    g.lr = (flags & ZMX_MIRROR_LR) != 0;
    bool tb = (flags & ZMX_MIRROR_TB) != 0;
    g.scol = g.lr ? pw - sx - w : sx;
    g.srow = tb ? ph - sy - h : sy;
    g.dstep = tb ? -ptrdiff_t(pitch) : ptrdiff_t(pitch);
    g.drow = reinterpret_cast<uint8_t*>(dst) + ptrdiff_t(tb ? y + h - 1 : y) * pitch +
             2 * ptrdiff_t(g.lr ? x + w - 1 : x);
    return g;
}

inline uint16_t* Row(uint8_t* p) { return reinterpret_cast<uint16_t*>(p); }

// Values outside 0-255 are clamped first, so the level stays in 0-31: 7 gives 0, 8 gives 1, and
// 248 to 255 give 31.
int Level(int alpha) { return std::clamp(alpha, 0, 255) >> 3; }

struct Palette {
    // A local copy lets the loops index colours as plain words. Copying the bytes unchanged gives
    // the right values because the SSE2 targets are little-endian, like the picture format.
    uint16_t c[256];
    explicit Palette(const uint8_t* p) { std::memcpy(c, p, sizeof c); }
};

// Opaque palette colours left to right, d[i] = pal[s[i]]: eight indices are read and eight
// pixels written at a time, so that the loop is not held up by a load and a store per pixel.
inline void PaletteRow(uint16_t* d, const uint8_t* s, size_t n, const uint16_t* pal)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // The little-endian load puts s[i] in the lowest byte, so shifts by 8, 16 and 24 give the
        // next three indices in order. _mm_setr_epi16 places its first argument in the lowest
        // lane, which is stored at d[i].
        const uint32_t lo = LoadLe32(s + i), hi = LoadLe32(s + i + 4);
        const __m128i v = _mm_setr_epi16(
            static_cast<short>(pal[lo & 0xFF]), static_cast<short>(pal[(lo >> 8) & 0xFF]),
            static_cast<short>(pal[(lo >> 16) & 0xFF]), static_cast<short>(pal[lo >> 24]),
            static_cast<short>(pal[hi & 0xFF]), static_cast<short>(pal[(hi >> 8) & 0xFF]),
            static_cast<short>(pal[(hi >> 16) & 0xFF]), static_cast<short>(pal[hi >> 24]));
        Store8(d + i, v);
    }
    for (; i < n; ++i) d[i] = pal[s[i]];
}

// ---- kinds 1, 2, 5, 6, 11, 12, 14: pixel arrays ------------------------------------------------

// Walks the rows of a pixel-array kind: fn(destination pixel of the row's first written column,
// index of the row's first source element, direction).
template <class Fn>
void ForEachRow(const Geometry& g, int pw, int h, Fn&& fn)
{
    uint8_t* d = g.drow;
    // Computed as size_t because a picture of 65535 x 65535 has more pixels than an int can count.
    // The index counts elements, not bytes, so callers scale it for colours and use it unscaled
    // for palette indices and alpha planes.
    size_t src = size_t(g.srow) * pw + g.scol;
    for (int r = 0; r < h; ++r, d += g.dstep, src += pw) fn(Row(d), src);
}

// Draws element i of a row at d[dir * i] with draw(pixel&, i); direction chosen per call.
template <class Draw>
inline void Walk(uint16_t* d, int w, bool lr, Draw&& draw)
{
    // draw receives a reference to the destination pixel, so a callback that returns without
    // assigning leaves the pixel as it was.
    if (lr)
        for (int i = 0; i < w; ++i) draw(d[-i], i);
    else
        for (int i = 0; i < w; ++i) draw(d[i], i);
}

void BltPlain(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
              int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* px = Bytes(p) + kPlainPixels;
    // The rows must follow each other without a gap on both sides: w == pw for the picture, a step
    // of 2w bytes for the destination. A 64-pixel picture drawn whole with pitch 128 qualifies.
    // Top-bottom mirroring makes dstep negative, so it never matches.
    if (L == 31 && !g.lr && g.dstep == 2 * ptrdiff_t(w) && w == pw) {
        // Whole rows into rows without a gap: one block copy.
        std::memcpy(g.drow, px + 2 * size_t(g.srow) * pw, 2 * size_t(w) * h);
        return;
    }
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        const uint8_t* s = px + 2 * src;
        if (!g.lr) {
            if (L == 31)
                std::memcpy(d, s, 2 * size_t(w));
            else
                BlendRowLevel(d, s, w, L);
        } else if (L == 31) {
            int i = 0;
            // Source pixels i to i + 7 belong at d[-i] down to d[-i - 7], so the reversed vector
            // is stored from its lowest address, d - i - 7.
            for (; i + 8 <= w; i += 8) Store8(d - i - 7, Reverse8(Load8(s + 2 * i)));
            for (; i < w; ++i) d[-i] = LoadLe16(s + 2 * i);
        } else {
            Walk(d, w, true,
                 [&](uint16_t& o, int i) { o = BlendPixel(LoadLe16(s + 2 * i), o, L); });
        }
    });
}

void BltColorKey(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy,
                 int w, int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    uint16_t key = Field16(p, kKeyColour);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* px = Bytes(p) + kKeyPixels;
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        const uint8_t* s = px + 2 * src;
        if (!g.lr) {
            KeyRow(d, s, w, key, L);
            return;
        }
        // The leftward walk follows the same rule as KeyRow: key pixels untouched, others copied
        // at level 31 and blended below it.
        Walk(d, w, true, [&](uint16_t& o, int i) {
            uint16_t c = LoadLe16(s + 2 * i);
            if (c != key) o = L == 31 ? c : BlendPixel(c, o, L);
        });
    });
}

void BltPal8(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
             int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    Palette pal(Bytes(p) + kPal8Palette);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* ix = Bytes(p) + kPal8Indices;
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        const uint8_t* s = ix + src;
        // Level and direction are settled once a row instead of inside the pixel loop; the
        // unmirrored opaque case goes to the eight-at-a-time PaletteRow.
        if (L == 31 && !g.lr)
            PaletteRow(d, s, size_t(w), pal.c);
        else if (L == 31)
            Walk(d, w, g.lr, [&](uint16_t& o, int i) { o = pal.c[s[i]]; });
        else
            Walk(d, w, g.lr, [&](uint16_t& o, int i) { o = BlendPixel(pal.c[s[i]], o, L); });
    });
}

void BltPal8Key(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
                int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    uint8_t key = Bytes(p)[kKeyIndex];
    Palette pal(Bytes(p) + kKeyPalette);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* ix = Bytes(p) + kKeyIndices;
    // The key index repeated in all four bytes, 0x2A becoming 0x2A2A2A2A. As the bytes are equal,
    // the byte order of the group it is compared with does not matter.
    const uint32_t key4 = 0x01010101u * key;
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        const uint8_t* s = ix + src;
        int i = 0;
        while (i < w) {
            // The bound keeps the four-byte read inside the row. After a single pixel the test is
            // made again from the next index, so a transparent stretch is found at any offset.
            if (i + 4 <= w) { // four key indices at once are skipped whole
                uint32_t four;
                std::memcpy(&four, s + i, 4);
                if (four == key4) {
                    i += 4;
                    continue;
                }
            }
            // Transparency goes by index, not by colour: another index with the same palette
            // colour is still drawn.
            if (s[i] != key) {
                uint16_t& o = g.lr ? d[-i] : d[i];
                o = L == 31 ? pal.c[s[i]] : BlendPixel(pal.c[s[i]], o, L);
            }
            ++i;
        }
    });
}

void BltAlpha16(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
                int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* px = Bytes(p) + kAlpha16Pixels;
    // The alpha plane's offset counts from the first byte of the picture, not from the pixels. It
    // is used unchecked, which is why ValidateGraphic has to confirm that the plane lies inside
    // the block.
    const uint8_t* ap = Bytes(p) + LoadLe32(Bytes(p) + kAlphaOffset);
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        if (!g.lr) {
            AlphaRow(d, px + 2 * src, ap + src, w, L);
            return;
        }
        const uint8_t* s = px + 2 * src;
        const uint8_t* a8 = ap + src;
        Walk(d, w, true, [&](uint16_t& o, int i) {
            // The same steps as the single-pixel loop of AlphaRow, so a mirrored picture gets the
            // same colours as an unmirrored one.
            unsigned a = Clamp31(a8[i]);
            if (L < 31) a = g_AlphaMul[L][a];
            if (a == 0) return;
            uint16_t c = LoadLe16(s + 2 * i);
            o = a == 31 ? c : BlendPixel(c, o, a);
        });
    });
}

void BltAlpha8(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
               int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    Palette pal(Bytes(p) + kAlpha8Palette);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* ix = Bytes(p) + kAlpha8Indices;
    const uint8_t* ap = Bytes(p) + LoadLe32(Bytes(p) + kAlphaOffset);
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        const uint8_t* s = ix + src;
        const uint8_t* a8 = ap + src;
        int i = 0;
        while (i < w) {
            if (i + 4 <= w) { // four alpha bytes at once: all 0 skips them, all 31 copies them
                uint32_t four;
                std::memcpy(&four, a8 + i, 4);
                // Zero alpha stays zero at any level, so this skip needs no test of L. The copy
                // below does need one, since below level 31 an alpha of 31 becomes L and must be
                // blended.
                if (four == 0) {
                    i += 4;
                    continue;
                }
                if (four == 0x1F1F1F1Fu && L == 31) {
                    for (int k = 0; k < 4; ++k) (g.lr ? d[-(i + k)] : d[i + k]) = pal.c[s[i + k]];
                    i += 4;
                    continue;
                }
            }
            unsigned a = Clamp31(a8[i]);
            if (L < 31) a = g_AlphaMul[L][a];
            if (a != 0) {
                uint16_t& o = g.lr ? d[-i] : d[i];
                o = a == 31 ? pal.c[s[i]] : BlendPixel(pal.c[s[i]], o, a);
            }
            ++i;
        }
    });
}

void BltArgb4444(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy,
                 int w, int h, int, int flags)
{
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    const uint8_t* px = Bytes(p) + kArgbPixels;
    ForEachRow(g, pw, h, [&](uint16_t* d, size_t src) {
        const uint8_t* s = px + 2 * src;
        Walk(d, w, g.lr, [&](uint16_t& o, int i) {
            uint16_t v = LoadLe16(s + 2 * i);
            // The 4-bit alpha n becomes 2n + 1, so 0 gives 1, 7 gives 15 and 15 gives 31. The
            // blend uses this value alone, and a word with alpha 0 still adds a trace of its
            // colour.
            o = BlendPixel(g_Rgb444To555[v & 0x0FFF], o, ((v >> 12) << 1) | 1);
        });
    });
}

// ---- kinds 3, 7, 13: run-length streams ---------------------------------------------------------

// The run reader of kinds 3 (Wide) and 7: the current run's type, pixels left and next element.
template <bool Wide>
struct RunCursor {
    const uint8_t* next; // the next run byte
    const uint8_t* data = nullptr;
    unsigned type = 0;
    size_t left = 0;
    static constexpr size_t Elem(unsigned t)
    {
        // Bytes a pixel in a run: none for a 0x00 run, a colour or index followed by an alpha byte
        // for 0x80, just the colour or index for 0x40 and 0xC0. A colour takes two bytes when
        // Wide, an index one.
        return t == 0x00 ? 0 : t == 0x80 ? (Wide ? 3 : 2) : (Wide ? 2 : 1);
    }
    void Fetch()
    {
        // The top two bits are the type, the low six the length less one, so a run has 1 to 64
        // pixels. 0x45 is a 0x40 run of 6 pixels: 12 data bytes when Wide, 6 otherwise. next is
        // moved past the data at once, while data walks through it as pixels are used.
        unsigned b = *next++;
        type = b & 0xC0;
        left = (b & 0x3F) + 1;
        data = next;
        next += left * Elem(type);
    }
    void Skip(size_t n)
    {
        // Passes over n pixels a run at a time, and a run may be left half used. A new run is
        // fetched only while pixels are still wanted, so nothing after the last run is read.
        while (n > 0) {
            if (left == 0) Fetch();
            size_t k = std::min(n, left);
            data += k * Elem(type);
            left -= k;
            n -= k;
        }
    }
};

// Draws the w x h rectangle of a run stream: span(type, data, count, d, lr) draws count pixels
// of the current run at d (leftwards when lr).
template <class Cursor, class Span>
void DrawRuns(Cursor& cur, const Geometry& g, int pw, int w, int h, Span&& span)
{
    // A stream has no row index, so the start of the rectangle is reached by passing over all
    // pixels before it. The cost grows with srow.
    cur.Skip(size_t(g.srow) * pw + g.scol);
    uint8_t* drow = g.drow;
    for (int r = 0; r < h; ++r, drow += g.dstep) {
        // Passes the rest of the previous row and the start of this one in one step. Doing it
        // before each later row, and not after the last, avoids reading beyond the stream.
        if (r > 0) cur.Skip(size_t(pw - w));
        if (cur.Ended()) return;
        uint16_t* d = Row(drow);
        size_t n = size_t(w);
        while (n > 0) {
            if (cur.left == 0) {
                cur.Fetch();
                if (cur.Ended()) return;
            }
            // A run may continue across rows and is drawn in pieces. With pw = 8 and w = 6, a run
            // of 10 from column 0 gives 6 pixels, has 2 skipped, and leaves 2 for the next row.
            size_t k = std::min(n, cur.left);
            span(cur.type, cur.data, k, d);
            cur.data += k * Cursor::Elem(cur.type);
            cur.left -= k;
            n -= k;
            // d moves past the piece even when span drew nothing, which is how transparent runs
            // leave their gap.
            d += g.lr ? -ptrdiff_t(k) : ptrdiff_t(k);
        }
    }
}

template <bool Wide>
struct Rle8Cursor : RunCursor<Wide> {
    explicit Rle8Cursor(const uint8_t* s) { this->next = s; }
    // These streams have no end mark, so they must cover every pixel asked for; the constant lets
    // DrawRuns serve this cursor and WordCursor alike.
    bool Ended() const { return false; }
};

// Draws colours of a 0x40 or 0xC0 run (opaque when L == 31, else at level L), get(i) giving the
// i-th colour; keyed(i) tells which pixels to leave out.
template <class Get, class Keyed>
inline void SpanColours(uint16_t* d, size_t k, bool lr, unsigned L, Get&& get, Keyed&& keyed)
{
    if (L == 31) { // the common case, with the direction chosen once a run
        if (lr) {
            for (size_t i = 0; i < k; ++i)
                if (!keyed(i)) d[-ptrdiff_t(i)] = get(i);
        } else {
            for (size_t i = 0; i < k; ++i)
                if (!keyed(i)) d[i] = get(i);
        }
        return;
    }
    for (size_t i = 0; i < k; ++i) {
        if (keyed(i)) continue;
        uint16_t& o = lr ? d[-ptrdiff_t(i)] : d[i];
        o = L == 31 ? get(i) : BlendPixel(get(i), o, L);
    }
}

void BltRle16(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
              int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    uint16_t key = Field16(p, kKeyColour);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    Rle8Cursor<true> cur(Bytes(p) + kRle16Stream);
    bool lr = g.lr;
    DrawRuns(cur, g, pw, w, h, [&](unsigned type, const uint8_t* s, size_t k, uint16_t* d) {
        auto col = [&](size_t i) { return LoadLe16(s + 2 * i); };
        // A 0x00 run matches no case and leaves the destination as it is.
        switch (type) {
        case 0x40:
            if (L == 31 && !lr)
                std::memcpy(d, s, 2 * k);
            else
                SpanColours(d, k, lr, L, col, [](size_t) { return false; });
            break;
        // A 0xC0 run may hold key-coloured pixels among the others, so each is tested; a 0x40 run
        // is drawn without a test and can be copied whole.
        case 0xC0:
            SpanColours(d, k, lr, L, col, [&](size_t i) { return col(i) == key; });
            break;
        case 0x80:
            for (size_t i = 0; i < k; ++i) {
                // Three bytes a pixel: the colour word, then its alpha. There is no shortcut for 0
                // or 31, because for 5:5:5 colours the blend itself then gives the destination or
                // the source unchanged.
                unsigned a = Clamp31(s[3 * i + 2]);
                if (L < 31) a = g_AlphaMul[L][a];
                uint16_t& o = lr ? d[-ptrdiff_t(i)] : d[i];
                o = BlendPixel(LoadLe16(s + 3 * i), o, a);
            }
            break;
        }
    });
}

void BltRle8(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
             int h, int alpha, int flags)
{
    unsigned L = Level(alpha);
    if (L == 0) return;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    uint8_t key = Bytes(p)[kKeyIndex];
    Palette pal(Bytes(p) + kKeyPalette);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    Rle8Cursor<false> cur(Bytes(p) + kRle8Stream);
    bool lr = g.lr;
    DrawRuns(cur, g, pw, w, h, [&](unsigned type, const uint8_t* s, size_t k, uint16_t* d) {
        auto col = [&](size_t i) { return pal.c[s[i]]; };
        switch (type) {
        case 0x40:
            if (L == 31 && !lr)
                PaletteRow(d, s, k, pal.c);
            else
                SpanColours(d, k, lr, L, col, [](size_t) { return false; });
            break;
        case 0xC0:
            SpanColours(d, k, lr, L, col, [&](size_t i) { return s[i] == key; });
            break;
        case 0x80:
            for (size_t i = 0; i < k; ++i) {
                // Two bytes a pixel, the palette index and then its alpha.
                unsigned a = Clamp31(s[2 * i + 1]);
                if (L < 31) a = g_AlphaMul[L][a];
                uint16_t& o = lr ? d[-ptrdiff_t(i)] : d[i];
                o = BlendPixel(pal.c[s[2 * i]], o, a);
            }
            break;
        }
    });
}

// The run-word reader of kind 13.
struct WordCursor {
    const uint8_t* next;
    const uint8_t* data = nullptr;
    unsigned type = 0;
    size_t left = 0;
    bool ended = false;
    explicit WordCursor(const uint8_t* s) : next(s) {}
    // Types 1 to 3 carry one word a pixel. Types 0 and 4 count as 0, so for type 4, whose single
    // word serves the whole run, data stays on that word while pixels are used up.
    static constexpr size_t Elem(unsigned t) { return t >= 1 && t <= 3 ? 2 : 0; }
    bool Ended() const { return ended; }
    void Fetch()
    {
        // The top four bits are the type, the low twelve the length less one, so a run has 1 to
        // 4096 pixels. 0x3004 is type 3 with 5 pixels and 10 data bytes; 0x4063 is type 4 with 100
        // pixels and a single data word.
        unsigned w = LoadLe16(next);
        next += 2;
        type = w >> 12;
        if (type >= 5) { // drawing ends at this run
            ended = true;
            // With left at its maximum no caller sees an empty run and fetches beyond the end
            // word; DrawRuns and Skip stop on ended.
            left = SIZE_MAX;
            return;
        }
        left = (w & 0x0FFF) + 1;
        data = next;
        next += type == 4 ? 2 : Elem(type) * left;
    }
    void Skip(size_t n)
    {
        while (n > 0 && !ended) {
            if (left == 0) {
                Fetch();
                if (ended) return;
            }
            size_t k = std::min(n, left);
            data += k * Elem(type);
            left -= k;
            n -= k;
        }
    }
};

void BltRle4444(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
                int h, int alpha, int flags)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha < 8) return;
    // The limits match the levels: below 8 is level 0, and 248 or more is level 31, so L is 1 to
    // 30 on the blending path.
    const bool opaque = alpha >= 248;
    const unsigned L = unsigned(alpha) >> 3;
    int pw = Field16(p, kWidth), ph = Field16(p, kHeight);
    Geometry g = MakeGeometry(dst, pitch, x, y, sx, sy, w, h, pw, ph, flags);
    WordCursor cur(Bytes(p) + kRle4444Stream);
    bool lr = g.lr;
    // One 4:4:4 word drawn over o by the rules of the two paths.
    auto put444 = [&](uint16_t& o, uint16_t v, bool skipZero) {
        unsigned a4 = v >> 12;
        // Type 3 runs leave pixels with alpha 0 alone, while type 2 runs blend them at 1, since 2
        // * 0 + 1 = 1.
        if (skipZero && a4 == 0) return;
        uint16_t c = g_Rgb444To555[v & 0x0FFF];
        // Below full level the word's alpha is scaled by L: at L = 15, alpha 7 becomes 15 and then
        // 15 * 15 / 31 = 7. Alpha 15 becomes L itself.
        if (opaque)
            o = (skipZero && a4 == 15) ? c : BlendPixel(c, o, (a4 << 1) | 1);
        else
            o = BlendPixel(c, o, a4 == 15 ? L : g_AlphaMul[L][(a4 << 1) | 1]);
    };
    DrawRuns(cur, g, pw, w, h, [&](unsigned type, const uint8_t* s, size_t k, uint16_t* d) {
        for (size_t i = 0; i < k; ++i) {
            uint16_t& o = lr ? d[-ptrdiff_t(i)] : d[i];
            switch (type) {
            case 1:
                // Type 1 words are complete colours without alpha, so they are copied or blended
                // at L directly.
                o = opaque ? LoadLe16(s + 2 * i) : BlendPixel(LoadLe16(s + 2 * i), o, L);
                break;
            case 2:
                put444(o, LoadLe16(s + 2 * i), false);
                break;
            case 3:
                put444(o, LoadLe16(s + 2 * i), true);
                break;
            case 4: {
                // Read from s without an offset, because one word colours the whole run.
                uint16_t v = LoadLe16(s);
                if (opaque && (v >> 12) == 15)
                    o = g_Rgb444To555[v & 0x0FFF];
                else
                    put444(o, v, false);
                break;
            }
            default:
                break;
            }
        }
    });
}

// ---- kinds 8, 9, 10 -----------------------------------------------------------------------------

void BltFill(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int, int, int w, int h,
             int, int)
{
    // The strength comes from the picture's own alpha byte, 200 giving 25, and 31 from 248 up. The
    // area filled is the w x h asked for; the width and height stored in the picture are not
    // consulted.
    unsigned A = Bytes(p)[kFillAlpha] >> 3;
    if (A == 0 || w <= 0 || h <= 0) return;
    uint16_t c = Field16(p, kFillColour);
    uint8_t* drow = reinterpret_cast<uint8_t*>(dst) + ptrdiff_t(y) * pitch + 2 * ptrdiff_t(x);
    for (int r = 0; r < h; ++r, drow += pitch) {
        uint16_t* d = Row(drow);
        if (A == 31)
            std::fill(d, d + w, c);
        else
            for (int i = 0; i < w; ++i) d[i] = BlendPixel(c, d[i], A);
    }
}

// One line from (x1, y1) to (x2, y2), relative to the picture's bounding box, in 20.12 fixed
// point; pixels outside the source rectangle (sx, sy, w, h) are left out.
void DrawLine(uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w, int h, uint16_t c,
              int x1, int y1, int x2, int y2)
{
    // Takes a point relative to the bounding box, moves it into the source rectangle and drops it
    // if it lies outside. This is the only clipping lines and frames get, as BltGraphic does not
    // cut their rectangle.
    auto plot = [&](int px, int py) {
        px -= sx;
        py -= sy;
        if (px >= 0 && px < w && py >= 0 && py < h)
            Row(reinterpret_cast<uint8_t*>(dst) + ptrdiff_t(y + py) * pitch)[x + px] = c;
    };
    int dx = x2 - x1, dy = y2 - y1;
    // The longer side sets the number of steps, so that axis moves exactly one pixel a step and
    // the line has no gaps.
    int n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    if (n > 0) {
        int32_t fx = x1 * 4096, fy = y1 * 4096;
        // Multiplying before dividing keeps the fraction of the shorter axis. For dx = 3 and dy =
        // 1, stepy is 1365, and the three steps plot rows 0, 0, 0 before the end point in row 1.
        int32_t stepx = dx * 4096 / n, stepy = dy * 4096 / n;
        for (int i = 0; i < n; ++i, fx += stepx, fy += stepy) plot(fx >> 12, fy >> 12);
    }
    // The end point is plotted from its exact coordinates, since the truncated steps may fall
    // short of it. It is also the single pixel of a line whose two ends coincide.
    plot(x2, y2);
}

void BltLine(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
             int h, int, int)
{
    // The coordinates are stored as signed words, hence the int16_t casts. Subtracting the smaller
    // of each pair puts the bounding box at (0, 0): (-3, 5) to (4, 2) becomes (0, 3) to (7, 0),
    // with the slope kept.
    int x1 = int16_t(Field16(p, kLineX1)), y1 = int16_t(Field16(p, kLineY1));
    int x2 = int16_t(Field16(p, kLineX2)), y2 = int16_t(Field16(p, kLineY2));
    int left = std::min(x1, x2), top = std::min(y1, y2);
    DrawLine(dst, pitch, x, y, sx, sy, w, h, Field16(p, kLineColour), x1 - left, y1 - top,
             x2 - left, y2 - top);
}

void BltFrame(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
              int h, int, int)
{
    int x1 = int16_t(Field16(p, kLineX1)), y1 = int16_t(Field16(p, kLineY1));
    int x2 = int16_t(Field16(p, kLineX2)), y2 = int16_t(Field16(p, kLineY2));
    int left = std::min(x1, x2), top = std::min(y1, y2);
    x1 -= left, x2 -= left, y1 -= top, y2 -= top;
    uint16_t c = Field16(p, kLineColour);
    // The two horizontal edges run the full width and so include the corners.
    DrawLine(dst, pitch, x, y, sx, sy, w, h, c, x1, y1, x2, y1);
    DrawLine(dst, pitch, x, y, sx, sy, w, h, c, x1, y2, x2, y2);
    DrawLine(dst, pitch, x, y, sx, sy, w, h, c, x1, y1 + 1, x1, y2 - 1);
    DrawLine(dst, pitch, x, y, sx, sy, w, h, c, x2, y1 + 1, x2, y2 - 1);
}

// Stands in the table for kinds 0 and 4, which have nothing to draw, so that each slot can be
// called without a null test.
void BltNothing(const ZMX_PICTURE*, uint16_t*, int, int, int, int, int, int, int, int, int) {}

// Kinds whose source rectangle is cut from a w x h picture.
bool HasPixelSource(unsigned kind)
{
    // Fills and lines are left out because they have no pixel array to overrun. Kinds 0 and 4 have
    // no width and height at these offsets, so cutting by them would be meaningless.
    switch (kind) {
    case ZMX_PLAIN:
    case ZMX_COLORKEY:
    case ZMX_RLE16:
    case ZMX_PAL8:
    case ZMX_PAL8_KEY:
    case ZMX_RLE8:
    case ZMX_ALPHA16:
    case ZMX_ALPHA8:
    case ZMX_RLE4444:
    case ZMX_ARGB4444:
        return true;
    }
    return false;
}

} // namespace

// Indexed by the kind word, so the order must follow ZmxKind exactly.
const ZmxBltFn g_pfnZmxBlt[ZMX_KIND_COUNT] = {
    BltNothing, BltPlain, BltColorKey, BltRle16,   BltNothing, BltPal8,    BltPal8Key, BltRle8,
    BltFill,    BltLine,  BltFrame,    BltAlpha16, BltAlpha8,  BltRle4444, BltArgb4444};

void BltGraphic(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int x, int y, int sx, int sy, int w,
                int h, int alpha, int flags)
{
    if (!p || !dst) return;
    unsigned kind = Kind(p);
    if (kind >= ZMX_KIND_COUNT || w <= 0 || h <= 0) return;
    if (HasPixelSource(kind)) {
        // The rectangle is cut to the picture; what lies outside it is not drawn.
        long long pw = Field16(p, kWidth), ph = Field16(p, kHeight);
        // 64-bit copies, so that sums such as SX + W cannot overflow when the arguments are near
        // the int limits.
        long long X = x, Y = y, SX = sx, SY = sy, W = w, H = h;
        // Cutting the near edge moves the destination too: sx = -3, x = 10, w = 8 becomes SX = 0,
        // X = 13, W = 5. It comes before the far edge, which is measured from the corrected start
        // and width.
        if (SX < 0) X -= SX, W += SX, SX = 0;
        if (SY < 0) Y -= SY, H += SY, SY = 0;
        if (SX + W > pw) W = pw - SX;
        if (SY + H > ph) H = ph - SY;
        // A rectangle wholly outside the picture ends here, so the routines below always get a
        // source area of at least one pixel inside it.
        if (W <= 0 || H <= 0) return;
        x = int(X), y = int(Y), sx = int(SX), sy = int(SY), w = int(W), h = int(H);
    }
    g_pfnZmxBlt[kind](p, dst, pitch, x, y, sx, sy, w, h, alpha, flags);
}

int BltGraphicClip(const ZMX_PICTURE* p, uint16_t* dst, int pitch, int dstWidth, int dstHeight,
                   int x, int y, int sx, int sy, int w, int h, int alpha, int flags)
{
    if (!p || !dst || dstWidth <= 0 || dstHeight <= 0) return 0;
    long long X = x, Y = y, SX = sx, SY = sy, W = w, H = h;
    // A cut on the left or top moves the source by the same amount: x = -4, sx = 0, w = 10 becomes
    // X = 0, SX = 4, W = 6. As sx counts in the mirrored picture, this holds for every flag.
    if (X < 0) SX -= X, W += X, X = 0;
    if (Y < 0) SY -= Y, H += Y, Y = 0;
    if (X + W > dstWidth) W = dstWidth - X;
    if (Y + H > dstHeight) H = dstHeight - Y;
    // SX and SY may have grown past what an int holds, so they are checked before being narrowed.
    // A negative w or h also ends here.
    if (W <= 0 || H <= 0 || SX > INT32_MAX || SY > INT32_MAX) return 0;
    BltGraphic(p, dst, pitch, int(X), int(Y), int(SX), int(SY), int(W), int(H), alpha, flags);
    // Says only that part of the rectangle lay within the destination; BltGraphic may still draw
    // nothing, for example at level 0 or when the source lies outside the picture.
    return 1;
}
