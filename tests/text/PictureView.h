// Reading the pixels of plain and key-colour pictures in tests.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Zmx.h"

struct PictureView {
    const ZMX_PICTURE* p;
    uint16_t kind() const { return zmx::Kind(p); }
    int w() const { return zmx::Field16(p, zmx::kWidth); }
    int h() const { return zmx::Field16(p, zmx::kHeight); }
    uint16_t key() const { return zmx::Field16(p, zmx::kKeyColour); }
    uint16_t at(int x, int y) const
    {
        size_t base = kind() == ZMX_COLORKEY ? zmx::kKeyPixels : zmx::kPlainPixels;
        return zmx::Field16(p, base + 2 * (size_t(y) * w() + x));
    }
    // The picture as rows of '#' (the colour given) and '.' (anything else).
    std::string Art(uint16_t ink) const
    {
        std::string s;
        for (int y = 0; y < h(); ++y) {
            for (int x = 0; x < w(); ++x) s += at(x, y) == ink ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};
