#include "graphics/BitmapFile.h"

#include <cstring>

#include "graphics/Zmx.h"

int BitmapFileReader::Open(const char* path)
{
    file_.Close();
    width_ = height_ = 0;
    bitCount_ = 0;
    colourCount_ = 0;
    std::memset(palette_, 0, sizeof palette_);
    if (!file_.Open(path)) return 0;
    auto fail = [this] {
        file_.Close();
        return 0;
    };
    const int64_t size = file_.Size();
    uint8_t h[54];
    if (size < 54 || !file_.ReadAt(0, h, sizeof h)) return fail();
    uint32_t headerSize = LoadLe32(h + 14);
    int32_t width = int32_t(LoadLe32(h + 18)), height = int32_t(LoadLe32(h + 22));
    uint16_t planes = LoadLe16(h + 26), bits = LoadLe16(h + 28);
    uint32_t compression = LoadLe32(h + 30), pixelOffset = LoadLe32(h + 10);
    if (LoadLe16(h) != 0x4D42 || headerSize < 40 || compression != 0 || planes != 1) return fail();
    if ((bits != 8 && bits != 24) || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return fail();
    uint64_t paletteStart = 14 + uint64_t(headerSize);
    if (pixelOffset < paletteStart) return fail();
    uint64_t rowBytes = uint64_t(bits) * uint64_t(width) / 8;
    uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
    if (pixelOffset + stride * uint64_t(height - 1) + rowBytes > uint64_t(size)) return fail();
    if (bits == 8) {
        uint64_t count = (pixelOffset - paletteStart) / 4;
        if (count > 256) count = 256;
        if (count && !file_.ReadAt(paletteStart, palette_, size_t(count) * 4)) return fail();
        colourCount_ = uint16_t(count);
    }
    width_ = width;
    height_ = height;
    stride_ = uint32_t(stride);
    pixelOffset_ = pixelOffset;
    bitCount_ = uint8_t(bits);
    return 1;
}

int BitmapFileReader::ReadRow(int y, void* buffer) const
{
    if (!buffer || y < 0 || y >= height_ || !file_.IsOpen()) return 0;
    uint64_t at = pixelOffset_ + uint64_t(height_ - y - 1) * stride_;
    return file_.ReadAt(at, buffer, size_t(uint64_t(bitCount_) * uint64_t(width_) / 8)) ? 1 : 0;
}

uint16_t BitmapFileReader::PaletteColour(int i, int mode) const
{
    const uint8_t* e = palette_ + 4 * (i & 255);
    return mode == 1 ? MakeColor565(e[2], e[1], e[0]) : MakeColor555(e[2], e[1], e[0]);
}

int ReadBitmapInfo(const char* path, uint16_t* width, uint16_t* height, uint8_t* bitCount,
                   uint16_t* colourCount, uint16_t* palette, int mode)
{
    BitmapFileReader r;
    if (!r.Open(path)) return 0;
    if (width) *width = uint16_t(r.Width());
    if (height) *height = uint16_t(r.Height());
    if (bitCount) *bitCount = r.BitCount();
    if (colourCount)
        *colourCount = r.BitCount() == 8 && r.ColourCount() == 0 ? 256 : r.ColourCount();
    if (palette && r.BitCount() == 8)
        for (int i = 0; i < 256; ++i)
            palette[i] = i < r.ColourCount() ? r.PaletteColour(i, mode) : 0;
    return 1;
}

int ReadBitmapIndices(const char* path, uint8_t* buffer, size_t capacity, uint16_t* width,
                      uint16_t* height)
{
    BitmapFileReader r;
    if (!buffer || !r.Open(path) || r.BitCount() != 8) return 0;
    size_t w = size_t(r.Width()), h = size_t(r.Height());
    if (capacity < w * h) return 0;
    for (size_t y = 0; y < h; ++y)
        if (!r.ReadRow(int(y), buffer + y * w)) return 0;
    if (width) *width = uint16_t(w);
    if (height) *height = uint16_t(h);
    return 1;
}
