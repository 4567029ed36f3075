// A device bitmap: a picture the platform layer holds in memory (bitmaps loaded from resource
// containers, portraits, avatar layers). It replaces the system bitmap handle of the desktop
// toolkit: the graphics engine makes pictures from it, nothing draws into it through a device.
//
// Layout, fixed for every producer and consumer:
//   - 32 bits per pixel, one `uint32_t` per pixel holding 0x00RRGGBB (so the bytes in memory are
//     blue, green, red, unused on this little-endian target); the top byte is ignored on reading
//     and written as 0;
//   - rows stored top-down (row 0 is the top row), no padding: pixel (x, y) is
//     pixels[y * width + x];
//   - width and height are at least 0; an empty bitmap (either 0) holds no pixels.
// Header-only; the type owns its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DeviceBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // width * height entries, top-down

    DeviceBitmap() = default;
    DeviceBitmap(int32_t w, int32_t h, uint32_t fill = 0)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
    {}

    // True when the pixel storage matches the size (what every reader checks first).
    bool IsValid() const
    {
        return width >= 0 && height >= 0 &&
               pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void Set(int32_t x, int32_t y, uint32_t rgb)
    {
        pixels[static_cast<size_t>(y) * width + x] = rgb & 0x00FFFFFFu;
    }

    static constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
    {
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
    static constexpr uint8_t Red(uint32_t p) { return uint8_t(p >> 16); }
    static constexpr uint8_t Green(uint32_t p) { return uint8_t(p >> 8); }
    static constexpr uint8_t Blue(uint32_t p) { return uint8_t(p); }
};
