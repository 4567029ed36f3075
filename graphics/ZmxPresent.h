// Presentation of a finished 16-bit (5:5:5) frame on the window. The window layer implements
// CZmxPresentTarget (the desktop's depth and a stretching copy of a top-down bitmap onto the
// window) and calls PresentBuffer once per frame:
//   - desktops of 4, 8 or 16 bits per pixel get the frame itself as a 16-bit bitmap;
//   - desktops of 24 or 32 bits per pixel get a copy converted through a 32,768-entry table
//     (built on the first converting presentation) into a buffer that is kept between frames
//     and replaced only when the frame's size or the depth changes; 24-bit rows are padded to a
//     multiple of 4 bytes;
//   - any other depth draws nothing.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

// The bitmap handed to the target: the desktop toolkit's 40-byte information header, as fields.
struct ZmxDibHeader {
    int32_t width = 0;
    int32_t height = 0; // negative: rows top-down
    uint16_t planes = 1;
    uint16_t bitCount = 16;
    uint32_t compression = 0; // no compression
    int32_t xPelsPerMeter = 1834;
    int32_t yPelsPerMeter = 1834;
    uint32_t stride = 0; // bytes from one row to the next
};

class CZmxPresentTarget {
public:
    virtual ~CZmxPresentTarget() = default;
    // The desktop's bits per pixel now.
    virtual int BitsPerPixel() = 0;
    // Copies the whole bitmap, stretched, onto the rectangle (x, y, width, height).
    virtual void StretchCopy(int x, int y, int width, int height, const ZmxDibHeader& header,
                             const void* bits) = 0;
};

// Draws the whole buffer (width and height taken as 16-bit values) stretched onto the
// rectangle (x, y, width, height) of the target, as described above.
void PresentBuffer(CZmxPresentTarget* target, int x, int y, int width, int height,
                   const uint16_t* pixels, int bufferWidth, int bufferHeight);

// Bytes per row of a converted frame: width x bytes per pixel rounded up to a multiple of 4.
size_t ZmxPresentStride(int width, int bitsPerPixel);
// The conversion table: for every 5:5:5 colour c the bytes blue (c << 3) & 0xFF, green
// (c >> 2) & 0xF8, red (c >> 7) & 0xF8 and 0, as one little-endian 32-bit word. Built on first use.
const uint32_t* ZmxPresentTable();
// Converts width x height 5:5:5 pixels (rows width pixels apart) into 24 or 32 bits per pixel at
// dst, rows `stride` bytes apart (padding bytes are written as 0). False for another depth.
bool ConvertFrame555(const uint16_t* pixels, int width, int height, int bitsPerPixel, uint8_t* dst,
                     size_t stride);
// Frees the kept conversion buffer (at program exit).
void ReleasePresentBuffer();
