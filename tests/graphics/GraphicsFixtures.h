// Helpers of the graphics tests: byte builders for pictures, packs and bitmap files, a temp
// folder, and a reference model of drawing (a plain per-pixel loop over a decoded picture).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "graphics/Zmx.h"
#include "support/TempFolder.h"

namespace gfxtest {

// A byte block under construction, little-endian.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(unsigned v)
    {
        b.push_back(uint8_t(v));
        return *this;
    }
    Bytes& u16(unsigned v)
    {
        u8(v & 0xFF);
        return u8((v >> 8) & 0xFF);
    }
    Bytes& u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        return u16(v >> 16);
    }
    Bytes& raw(const std::vector<uint8_t>& v)
    {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    size_t size() const { return b.size(); }
    ZMX_PICTURE* pic() { return reinterpret_cast<ZMX_PICTURE*>(b.data()); }
};

inline Bytes Hex(const char* text)
{
    Bytes out;
    unsigned v;
    int n;
    while (std::sscanf(text, " %2x%n", &v, &n) == 1) {
        out.u8(v);
        text += n;
    }
    return out;
}

// A folder of its own under the system's temp folder, removed at the end of the test.
class TempDir {
public:
    TempDir() { m_folder.Make("/tmp/gfxtest"); }
    std::string File(const std::string& name) const { return m_folder.Path() + "/" + name; }
    std::string Write(const std::string& name, const std::vector<uint8_t>& data) const
    {
        std::string p = File(name);
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
        return p;
    }

private:
    ztest::TempFolder m_folder;
};

// An uncompressed, bottom-up bitmap file. 8-bit: `pixels` are indices and `palette` holds
// (blue, green, red) triples; 24-bit: `pixels` are (blue, green, red) triples row by row.
struct BitmapParts {
    int width = 0, height = 0, bits = 8;
    std::vector<uint8_t> pixels;                 // top row first, no padding
    std::vector<std::array<uint8_t, 3>> palette; // 8-bit only
};
inline std::vector<uint8_t> MakeBitmapFile(const BitmapParts& s)
{
    const int bpp = s.bits / 8;
    const uint32_t stride = (uint32_t(s.width * bpp) + 3) & ~3u;
    const uint32_t colours = s.bits == 8 ? uint32_t(s.palette.size()) : 0;
    const uint32_t offset = 14 + 40 + 4 * colours;
    const uint32_t fileSize = offset + stride * uint32_t(s.height);
    Bytes b;
    b.u8('B').u8('M').u32(fileSize).u32(0).u32(offset);
    b.u32(40).u32(uint32_t(s.width)).u32(uint32_t(s.height)).u16(1).u16(uint16_t(s.bits)).u32(0);
    b.u32(stride * uint32_t(s.height)).u32(2835).u32(2835).u32(colours).u32(0);
    for (auto& e : s.palette) b.u8(e[0]).u8(e[1]).u8(e[2]).u8(0);
    for (int y = s.height - 1; y >= 0; --y) {
        for (int x = 0; x < s.width * bpp; ++x) b.u8(s.pixels[size_t(y) * s.width * bpp + x]);
        for (uint32_t p = uint32_t(s.width * bpp); p < stride; ++p) b.u8(0);
    }
    return b.b;
}

// ---- reference model ---------------------------------------------------------------------------

// How one decoded source pixel is drawn at a level L (the call's alpha >> 3).
enum Cls : uint8_t {
    kNone,     // never drawn
    kLevelled, // L 31: copied; else blended with L
    kPlane,    // alpha a from an alpha plane: a' = L < 31 ? a*L/31 : a; 0 skip, 31 copy, else blend
    kRunAlpha, // a run entry with alpha a: blended with a' (as kPlane) always
    k4444,     // kind 13 types 2-4: `t` the type, `a` the alpha nibble
    kArgb,     // kind 14: blended with 2a + 1 whatever the level
};
struct RefPix {
    Cls cls = kNone;
    uint16_t c = 0;
    uint8_t a = 0;
    uint8_t t = 0;
};
struct Model {
    int w = 0, h = 0;
    std::vector<RefPix> px; // w * h, top row first
};

inline unsigned RefMul(unsigned a, unsigned b) { return ((2 * a * b) / 31 + 1) / 2; }
inline uint16_t RefBlend(uint16_t s, uint16_t d, unsigned a)
{
    unsigned r = RefMul(a, (s >> 10) & 31) + RefMul(31 - a, (d >> 10) & 31);
    unsigned g = RefMul(a, (s >> 5) & 31) + RefMul(31 - a, (d >> 5) & 31);
    unsigned b = RefMul(a, s & 31) + RefMul(31 - a, d & 31);
    return uint16_t((r << 10) | (g << 5) | b);
}
inline uint16_t Ref444(uint16_t v)
{
    return uint16_t((((v >> 8) & 15) << 11) | (((v >> 4) & 15) << 6) | ((v & 15) << 1));
}

// The pixel p drawn over d at level L (kinds other than 8, 9, 10).
inline void RefPut(const RefPix& p, unsigned L, uint16_t& d)
{
    if (p.cls == kArgb) {
        d = RefBlend(p.c, d, 2 * p.a + 1);
        return;
    }
    if (L == 0 || p.cls == kNone) return;
    switch (p.cls) {
    case kLevelled:
        d = L == 31 ? p.c : RefBlend(p.c, d, L);
        break;
    case kPlane: {
        unsigned a = L < 31 ? RefMul(L, p.a) : p.a;
        if (a == 31)
            d = p.c;
        else if (a)
            d = RefBlend(p.c, d, a);
        break;
    }
    case kRunAlpha:
        d = RefBlend(p.c, d, L < 31 ? RefMul(L, p.a) : p.a);
        break;
    case k4444: {
        unsigned n = p.a;
        if (p.t == 3 && n == 0) break;
        if (L == 31)
            d = (n == 15 && p.t != 2) ? p.c : RefBlend(p.c, d, 2 * n + 1);
        else
            d = RefBlend(p.c, d, n == 15 ? L : RefMul(L, 2 * n + 1));
        break;
    }
    default:
        break;
    }
}

// The reference blit: every destination pixel of the rectangle inside the dw x dh destination
// takes source pixel (sx + i, sy + j) of the mirrored picture, when that lies in the picture.
inline void RefBlt(const Model& m, std::vector<uint16_t>& dst, int dw, int dh, int x, int y, int sx,
                   int sy, int w, int h, int alpha, int flags)
{
    unsigned L = unsigned(alpha) >> 3;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int dx = x + i, dy = y + j, mx = sx + i, my = sy + j;
            if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
            if (mx < 0 || my < 0 || mx >= m.w || my >= m.h) continue;
            int ux = (flags & 1) ? m.w - 1 - mx : mx, uy = (flags & 2) ? m.h - 1 - my : my;
            RefPut(m.px[size_t(uy) * m.w + ux], L, dst[size_t(dy) * dw + dx]);
        }
}

// ---- random pictures with their models ---------------------------------------------------------

struct Fixture {
    Bytes pic;
    Model model;
};

inline uint16_t RandColour(std::mt19937& rng) { return uint16_t(rng() & 0x7FFF); }

// A random picture of the given kind (1, 2, 3, 5, 6, 7, 11, 12, 13, 14), with runs that span rows.
inline Fixture RandomPicture(unsigned kind, int w, int h, std::mt19937& rng)
{
    Fixture f;
    Model& m = f.model;
    m.w = w;
    m.h = h;
    m.px.resize(size_t(w) * h);
    const size_t n = m.px.size();
    Bytes& b = f.pic;
    b.u16(kind);
    auto alpha5 = [&] {
        unsigned r = rng() % 4;
        return r == 0 ? 0u : r == 1 ? 31u : unsigned(rng() % 32);
    };
    std::vector<uint16_t> pal(256);
    for (auto& c : pal) c = RandColour(rng);
    auto putPalette = [&] {
        for (auto c : pal) b.u16(c);
    };
    switch (kind) {
    case ZMX_PLAIN:
    case ZMX_COLORKEY: {
        b.u16(w).u16(h);
        uint16_t key = RandColour(rng);
        if (kind == ZMX_COLORKEY) b.u16(key);
        for (size_t i = 0; i < n; ++i) {
            uint16_t c = (kind == ZMX_COLORKEY && rng() % 3 == 0) ? key : RandColour(rng);
            b.u16(c);
            m.px[i] = {kind == ZMX_COLORKEY && c == key ? kNone : kLevelled, c, 0, 0};
        }
        break;
    }
    case ZMX_PAL8:
    case ZMX_PAL8_KEY: {
        b.u16(w).u16(h);
        uint8_t key = uint8_t(rng());
        if (kind == ZMX_PAL8_KEY) b.u8(key).u8(0);
        putPalette();
        for (size_t i = 0; i < n; ++i) {
            uint8_t ix = (kind == ZMX_PAL8_KEY && rng() % 3 == 0) ? key : uint8_t(rng());
            b.u8(ix);
            m.px[i] = {kind == ZMX_PAL8_KEY && ix == key ? kNone : kLevelled, pal[ix], 0, 0};
        }
        break;
    }
    case ZMX_ALPHA16:
    case ZMX_ALPHA8: {
        b.u16(w).u16(h);
        uint32_t off = kind == ZMX_ALPHA16 ? uint32_t(10 + 2 * n) : uint32_t(522 + n);
        b.u32(off);
        if (kind == ZMX_ALPHA8) putPalette();
        for (size_t i = 0; i < n; ++i) {
            if (kind == ZMX_ALPHA16) {
                m.px[i].c = RandColour(rng);
                b.u16(m.px[i].c);
            } else {
                uint8_t ix = uint8_t(rng());
                m.px[i].c = pal[ix];
                b.u8(ix);
            }
            m.px[i].cls = kPlane;
        }
        // Runs of equal alpha so that the four-at-a-time paths are taken too.
        for (size_t i = 0; i < n;) {
            unsigned a = alpha5();
            for (size_t k = 0, len = 1 + rng() % 9; k < len && i < n; ++k, ++i) {
                m.px[i].a = uint8_t(a);
                b.u8(a);
            }
        }
        break;
    }
    case ZMX_ARGB4444: {
        b.u16(w).u16(h);
        for (size_t i = 0; i < n; ++i) {
            uint16_t v = uint16_t(rng());
            b.u16(v);
            m.px[i] = {kArgb, Ref444(v), uint8_t(v >> 12), 0};
        }
        break;
    }
    case ZMX_RLE16:
    case ZMX_RLE8: {
        const bool wide = kind == ZMX_RLE16;
        uint16_t key = RandColour(rng);
        uint8_t keyIx = uint8_t(rng());
        b.u16(w).u16(h);
        if (wide)
            b.u16(key);
        else {
            b.u8(keyIx).u8(0);
            putPalette();
        }
        size_t i = 0;
        while (i < n) {
            unsigned type = (rng() % 4) << 6;
            size_t count = 1 + rng() % std::min<size_t>(rng() % 4 == 0 ? 64 : 12, n - i);
            b.u8(unsigned(count - 1) | type);
            for (size_t k = 0; k < count; ++k, ++i) {
                RefPix& p = m.px[i];
                if (type == 0x00) continue;
                uint16_t c;
                bool isKey = type == 0xC0 && rng() % 3 == 0;
                if (wide) {
                    c = isKey ? key : RandColour(rng);
                    b.u16(c);
                } else {
                    uint8_t ix = isKey ? keyIx : uint8_t(rng());
                    b.u8(ix);
                    c = pal[ix];
                    isKey = type == 0xC0 && ix == keyIx;
                }
                if (type == 0x80) {
                    unsigned a = alpha5();
                    b.u8(a);
                    p = {kRunAlpha, c, uint8_t(a), 0};
                } else {
                    p = {type == 0xC0 && (wide ? c == key : isKey) ? kNone : kLevelled, c, 0, 0};
                }
            }
        }
        break;
    }
    case ZMX_RLE4444: {
        b.u16(w).u16(h);
        size_t i = 0;
        bool ended = false;
        while (i < n && !ended) {
            unsigned type = rng() % 5;
            if (rng() % 40 == 0) { // an end word: nothing after it is drawn
                b.u16((5 + rng() % 11) << 12);
                ended = true;
                break;
            }
            size_t count = 1 + rng() % std::min<size_t>(12, n - i);
            b.u16((type << 12) | unsigned(count - 1));
            auto word = [&] {
                unsigned r = rng() % 4;
                unsigned nib = r == 0 ? 0 : r == 1 ? 15 : rng() % 16;
                return uint16_t((nib << 12) | (rng() & 0x0FFF));
            };
            uint16_t fill = type == 4 ? word() : 0;
            if (type == 4) b.u16(fill);
            for (size_t k = 0; k < count; ++k, ++i) {
                RefPix& p = m.px[i];
                if (type == 1) {
                    uint16_t c = RandColour(rng);
                    b.u16(c);
                    p = {kLevelled, c, 0, 0};
                } else if (type == 2 || type == 3 || type == 4) {
                    uint16_t v = type == 4 ? fill : word();
                    if (type != 4) b.u16(v);
                    p = {k4444, Ref444(v), uint8_t(v >> 12), uint8_t(type)};
                }
            }
        }
        break;
    }
    }
    return f;
}

} // namespace gfxtest
