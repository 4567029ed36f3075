// A font of fixed metrics for layout tests: every ASCII byte is 1 pixel wide, a Big5 pair 2,
// control bytes 0; the cell is 4 pixels high. A visible character lights row 1 of its columns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/ZmxText.h"

class FakeFont : public CZmxTextFont {
public:
    static constexpr int kHeight = 4;

    void Measure(const char* text, size_t len, int* cx, int* cy) const override
    {
        int w = 0;
        Walk(text, len, [&](int, int advance, bool) { w += advance; });
        *cx = w;
        *cy = len ? kHeight : 0;
    }
    void Draw(const char* text, size_t len, uint16_t* pixels, int pitch, int width, int height,
              int x, int y, uint16_t colour) const override
    {
        int pen = x;
        Walk(text, len, [&](int, int advance, bool visible) {
            for (int i = 0; i < advance; ++i, ++pen)
                if (visible && pen >= 0 && pen < width && y + 1 >= 0 && y + 1 < height)
                    pixels[(y + 1) * (pitch / 2) + pen] = colour;
        });
    }

private:
    template <class F>
    static void Walk(const char* text, size_t len, F&& f)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
        for (size_t i = 0; i < len;) {
            if (p[i] >= 0x81 && p[i] <= 0xFE && i + 1 < len) {
                f(int(i), 2, true);
                i += 2;
            } else {
                f(int(i), p[i] < 0x20 ? 0 : 1, p[i] > 0x20);
                i += 1;
            }
        }
    }
};
