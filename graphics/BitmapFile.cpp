/*
 * Reads uncompressed bitmap files through CBitmapFileReader: Open checks the headers against the
 * file size and loads the palette, then ReadRow fetches single rows by position. The two free
 * functions each open a reader of their own and copy out what the caller asked for. Open must
 * succeed before rows can be read.
 */
#include "graphics/BitmapFile.h"

#include <cstring>

#include "graphics/Zmx.h"

int CBitmapFileReader::Open(const char* path)
{
    // The old state is dropped first and the size is set only after the last check, so after a
    // failed Open the height is 0 and ReadRow refuses every row.
    m_file.Close();
    m_width = m_height = 0;
    m_bitCount = 0;
    m_colourCount = 0;
    std::memset(m_palette, 0, sizeof m_palette);
    if (!m_file.Open(path)) return 0;
    auto fail = [this] {
        m_file.Close();
        return 0;
    };
    const int64_t size = m_file.Size();
    uint8_t h[54];
    if (size < 54 || !m_file.ReadAt(0, h, sizeof h)) return fail();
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
    // The last row may lack its padding. For 24 bits, width 3 and height 2, rowBytes is 9 and
    // stride 12, so 12 + 9 = 21 bytes must follow the pixel offset. The 64-bit sums cannot wrap.
    if (pixelOffset + stride * uint64_t(height - 1) + rowBytes > uint64_t(size)) return fail();
    if (bits == 8) {
        uint64_t count = (pixelOffset - paletteStart) / 4;
        if (count > 256) count = 256;
        if (count && !m_file.ReadAt(paletteStart, m_palette, size_t(count) * 4)) return fail();
        m_colourCount = uint16_t(count);
    }
    m_width = width;
    m_height = height;
    m_stride = uint32_t(stride);
    m_pixelOffset = pixelOffset;
    m_bitCount = uint8_t(bits);
    return 1;
}

int CBitmapFileReader::ReadRow(int y, void* buffer) const
{
    if (!buffer || y < 0 || y >= m_height || !m_file.IsOpen()) return 0;
    // Rows are stored bottom first: with height 3, y = 0 reads stored row 2.
    uint64_t at = m_pixelOffset + uint64_t(m_height - y - 1) * m_stride;
    return m_file.ReadAt(at, buffer, size_t(uint64_t(m_bitCount) * uint64_t(m_width) / 8)) ? 1 : 0;
}

uint16_t CBitmapFileReader::PaletteColour(int i, int mode) const
{
    // The mask keeps the entry inside the 256-entry table, so 256 wraps to 0.
    const uint8_t* e = m_palette + 4 * (i & 255);
    return mode == 1 ? MakeColor565(e[2], e[1], e[0]) : MakeColor555(e[2], e[1], e[0]);
}

int ReadBitmapInfo(const char* path, uint16_t* width, uint16_t* height, uint8_t* bitCount,
                   uint16_t* colourCount, uint16_t* palette, int mode)
{
    CBitmapFileReader r;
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
    CBitmapFileReader r;
    if (!buffer || !r.Open(path) || r.BitCount() != 8) return 0;
    size_t w = size_t(r.Width()), h = size_t(r.Height());
    // Rows are packed without padding, so the whole image is measured before the first write. A
    // later read failure can leave the buffer partly filled.
    if (capacity < w * h) return 0;
    for (size_t y = 0; y < h; ++y)
        if (!r.ReadRow(int(y), buffer + y * w)) return 0;
    if (width) *width = uint16_t(w);
    if (height) *height = uint16_t(h);
    return 1;
}
