#include "graphics/ZmxPresent.h"

#include <cstdlib>
#include <cstring>

namespace {

uint32_t* g_table = nullptr; // 32,768 entries, from the first converting presentation
uint8_t* g_buffer = nullptr; // the kept conversion buffer
int g_bufferWidth = 0, g_bufferHeight = 0, g_bufferBits = 0;

} // namespace

size_t ZmxPresentStride(int width, int bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0) return 0;
    return (size_t(width) * size_t(bitsPerPixel) / 8 + 3) & ~size_t(3);
}

const uint32_t* ZmxPresentTable()
{
    if (!g_table) {
        uint32_t* table = static_cast<uint32_t*>(std::malloc(32768 * sizeof(uint32_t)));
        if (!table) return nullptr;
        for (uint32_t c = 0; c < 32768; ++c) {
            uint32_t blue = (c << 3) & 0xFF, green = (c >> 2) & 0xF8, red = (c >> 7) & 0xF8;
            table[c] = blue | (green << 8) | (red << 16);
        }
        g_table = table;
    }
    return g_table;
}

bool ConvertFrame555(const uint16_t* pixels, int width, int height, int bitsPerPixel, uint8_t* dst,
                     size_t stride)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    const uint32_t* table = ZmxPresentTable();
    if (!table || !pixels || !dst || width <= 0 || height <= 0) return false;
    for (int y = 0; y < height; ++y) {
        const uint16_t* src = pixels + size_t(y) * size_t(width);
        uint8_t* out = dst + size_t(y) * stride;
        if (bitsPerPixel == 32) {
            for (int x = 0; x < width; ++x) {
                uint32_t v = table[src[x] & 0x7FFF];
                std::memcpy(out + 4 * size_t(x), &v, 4);
            }
        } else {
            // Four bytes at a time, the fourth overwritten by the next pixel; the last one by bytes.
            int x = 0;
            for (; x + 1 < width; ++x) {
                uint32_t v = table[src[x] & 0x7FFF];
                std::memcpy(out + 3 * size_t(x), &v, 4);
            }
            uint32_t v = table[src[x] & 0x7FFF];
            out[3 * x] = uint8_t(v);
            out[3 * x + 1] = uint8_t(v >> 8);
            out[3 * x + 2] = uint8_t(v >> 16);
            for (size_t pad = 3 * size_t(width); pad < stride; ++pad) out[pad] = 0;
        }
    }
    return true;
}

void PresentBuffer(CZmxPresentTarget* target, int x, int y, int width, int height,
                   const uint16_t* pixels, int bufferWidth, int bufferHeight)
{
    if (!target || !pixels) return;
    const int w = uint16_t(bufferWidth), h = uint16_t(bufferHeight);
    if (w == 0 || h == 0) return;
    const int bits = target->BitsPerPixel();
    ZmxDibHeader header;
    header.width = w;
    header.height = -h;
    switch (bits) {
    case 4:
    case 8:
    case 16:
        header.bitCount = 16;
        // The frame's own rows: width x 2 bytes apart (the target takes the stride as given,
        // so an odd width is not skewed).
        header.stride = uint32_t(w) * 2;
        target->StretchCopy(x, y, width, height, header, pixels);
        return;
    case 24:
    case 32: {
        const size_t stride = ZmxPresentStride(w, bits);
        if (!g_buffer || g_bufferWidth != w || g_bufferHeight != h || g_bufferBits != bits) {
            std::free(g_buffer);
            g_buffer = static_cast<uint8_t*>(std::malloc(stride * size_t(h)));
            g_bufferWidth = g_buffer ? w : 0;
            g_bufferHeight = g_buffer ? h : 0;
            g_bufferBits = g_buffer ? bits : 0;
            if (!g_buffer) return;
        }
        if (!ConvertFrame555(pixels, w, h, bits, g_buffer, stride)) return;
        header.bitCount = uint16_t(bits);
        header.stride = uint32_t(stride);
        target->StretchCopy(x, y, width, height, header, g_buffer);
        return;
    }
    default:
        return;
    }
}

void ReleasePresentBuffer()
{
    std::free(g_buffer);
    g_buffer = nullptr;
    g_bufferWidth = g_bufferHeight = g_bufferBits = 0;
    std::free(g_table);
    g_table = nullptr;
}
