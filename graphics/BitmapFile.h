// Reading bitmap files: uncompressed, bottom-up, 8 bits per pixel with a palette or 24 bits.
//
// Accepted files: type "BM"; an information header of at least 40 bytes right after the
// 14-byte file header; compression none; 1 plane; 8 or 24 bits per pixel; width and height
// 1-65535 (a top-down file, with a negative height, is refused); pixel rows, each padded to a
// multiple of 4 bytes, inside the file. An 8-bit file's palette starts right after the
// information header and holds (pixel offset - 14 - header size) / 4 entries, at most 256 read.
// Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/ZmxFile.h"

class CBitmapFileReader {
public:
    // Opens the file and reads both headers and, for 8-bit files, the palette. 1 or 0.
    int Open(const char* path);
    // Reads row y (0 is the top row) without its padding: width * bit count / 8 bytes. 1 or 0.
    int ReadRow(int y, void* buffer) const;
    void Close() { m_file.Close(); }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t Stride() const { return m_stride; }
    uint32_t PixelOffset() const { return m_pixelOffset; }
    uint8_t BitCount() const { return m_bitCount; }
    // The number of palette entries present in the file (0 for 24-bit files).
    uint16_t ColourCount() const { return m_colourCount; }
    // 256 four-byte entries (blue, green, red, reserved); entries not in the file are 0.
    const uint8_t* Palette() const { return m_palette; }
    // Palette entry i as a colour word: mode 1 gives 5:6:5, any other mode 5:5:5.
    uint16_t PaletteColour(int i, int mode) const;

private:
    CZmxFile m_file;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_stride = 0;
    uint32_t m_pixelOffset = 0;
    uint8_t m_bitCount = 0;
    uint16_t m_colourCount = 0;
    uint8_t m_palette[256 * 4] = {};
};

// Reports a bitmap file's size, bit count, colour count (0 in an 8-bit file reported as 256) and
// palette (only 8-bit files; 256 words in the given mode, 1: 5:6:5, else 5:5:5; entries beyond
// the file's palette are 0). Every out argument may be null. 1 or 0.
int ReadBitmapInfo(const char* path, uint16_t* width, uint16_t* height, uint8_t* bitCount,
                   uint16_t* colourCount, uint16_t* palette, int mode);
// Reads an 8-bit file's indices, top row first, width * height bytes into buffer, which holds
// capacity bytes (a smaller buffer fails). Width and height outs may be null. 1 or 0.
int ReadBitmapIndices(const char* path, uint8_t* buffer, size_t capacity, uint16_t* width,
                      uint16_t* height);
