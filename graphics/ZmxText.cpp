#include "graphics/ZmxText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A picture of kind 1 (key 0) or 2 (otherwise) holding w x h pixels of a 16-bit surface whose
// rows are `stride` pixels apart, or null.
ZMX_PICTURE* PictureFromSurface(const uint16_t* pixels, size_t stride, int w, int h, int key,
                                uint16_t keyColour)
{
    ZMX_PICTURE* picture =
        key ? AllocZmxColorKey(uint16_t(w), uint16_t(h)) : AllocZmxPlain(uint16_t(w), uint16_t(h));
    if (!picture) return nullptr;
    size_t offset = zmx::kPlainPixels;
    if (key) {
        zmx::SetField16(picture, zmx::kKeyColour, keyColour);
        offset = zmx::kKeyPixels;
    }
    uint8_t* out = zmx::Bytes(picture) + offset;
    for (int y = 0; y < h; ++y) {
        const uint16_t* row = pixels + size_t(y) * stride;
        for (int x = 0; x < w; ++x, out += 2) StoreLe16(out, row[x]);
    }
    return picture;
}

bool SideOk(long v) { return v > 0 && v <= kZmxTextMaxSide; }

} // namespace

std::vector<ZmxTextLine> SplitZmxTextLines(const char* text)
{
    std::vector<ZmxTextLine> lines;
    if (!text) return lines;
    size_t start = 0, i = 0;
    for (; text[i]; ++i) {
        if (text[i] == '\n') {
            lines.push_back({start, i - start});
            start = i + 1;
        }
    }
    if (i > start) lines.push_back({start, i - start});
    return lines;
}

ZMX_PICTURE* TextToDib(const char* text, const CZmxTextFont* font, uint16_t textColour,
                       uint16_t backColour, int key)
{
    if (!text || !*text || !font) return nullptr;
    struct Rendered {
        int cx, cy, stride;
        std::vector<uint16_t> pixels;
    };
    std::vector<Rendered> rendered;
    long width = 0, height = 0;
    for (const ZmxTextLine& line : SplitZmxTextLines(text)) {
        // An empty line is drawn as one blank so that it keeps the font's height.
        const char* s = line.length ? text + line.offset : " ";
        const size_t n = line.length ? line.length : 1;
        Rendered r{};
        font->Measure(s, n, &r.cx, &r.cy);
        if (!SideOk(r.cx) || !SideOk(r.cy)) return nullptr;
        r.stride = (r.cx + 1) & ~1;
        try {
            r.pixels.assign(size_t(r.stride) * size_t(r.cy), backColour);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        font->Draw(s, n, r.pixels.data(), r.stride * 2, r.stride, r.cy, 0, 0, textColour);
        width = std::max<long>(width, r.cx);
        height += r.cy;
        if (!SideOk(height)) return nullptr;
        rendered.push_back(std::move(r));
    }
    if (rendered.empty()) return nullptr;

    ZMX_PICTURE* picture = key ? AllocZmxColorKey(uint16_t(width), uint16_t(height))
                               : AllocZmxPlain(uint16_t(width), uint16_t(height));
    if (!picture) return nullptr;
    size_t offset = zmx::kPlainPixels;
    if (key) {
        zmx::SetField16(picture, zmx::kKeyColour, backColour);
        offset = zmx::kKeyPixels;
    }
    uint8_t* base = zmx::Bytes(picture) + offset;
    for (long i = 0; i < width * height; ++i) StoreLe16(base + 2 * i, backColour);
    long top = 0;
    for (const Rendered& r : rendered) {
        for (int y = 0; y < r.cy; ++y) {
            uint8_t* out = base + 2 * size_t((top + y) * width);
            const uint16_t* row = r.pixels.data() + size_t(y) * r.stride;
            for (int x = 0; x < r.cx; ++x) StoreLe16(out + 2 * x, row[x]);
        }
        top += r.cy;
    }
    return picture;
}

ZMX_PICTURE* ToolTipDC(const char* text, const CZmxTextFont* font, uint16_t textColour,
                       uint16_t backColour, int key, int align)
{
    if (!text || !*text || !font) return nullptr;
    if (key) backColour = ZmxTextKeyFor(textColour);
    int blankWidth = 0, blankHeight = 0;
    font->Measure(" ", 1, &blankWidth, &blankHeight);
    struct Measured {
        ZmxTextLine line;
        int cx, cy;
    };
    std::vector<Measured> lines;
    long widest = 0, height = 0;
    for (const ZmxTextLine& line : SplitZmxTextLines(text)) {
        Measured m{line, 0, 0};
        font->Measure(text + line.offset, line.length, &m.cx, &m.cy);
        if (m.cy <= 0) m.cy = blankHeight;
        if (m.cx < 0 || m.cy < 0 || m.cx > kZmxTextMaxSide || m.cy > kZmxTextMaxSide)
            return nullptr;
        widest = std::max<long>(widest, m.cx);
        height += m.cy;
        if (height > kZmxTextMaxSide) return nullptr;
        lines.push_back(m);
    }
    const long W = (widest + 3) / 4 * 4;
    if (!SideOk(W) || !SideOk(height)) return nullptr;

    std::vector<uint16_t> surface;
    try {
        surface.assign(size_t(W) * size_t(height), backColour);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    int y = 0;
    for (const Measured& m : lines) {
        const int x = ZmxAlignedX(int(W), m.cx, align);
        const int w = std::min<int>(m.cx, int(W) - x);
        if (w > 0 && x >= 0)
            font->Draw(text + m.line.offset, m.line.length, surface.data() + size_t(y) * W + x,
                       int(W) * 2, w, m.cy, 0, 0, textColour);
        y += m.cy;
    }
    return PictureFromSurface(surface.data(), size_t(W), int(W), int(height), key, backColour);
}
