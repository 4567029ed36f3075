// Picture makers: "Zmx8" pictures from 8-bit bitmap files, pictures from device bitmaps, line
// pictures, and the run-length encoders and croppers they use.
//
// Pictures made from bitmap files carry 5:6:5 colours and are converted once by their user
// (ConvertGraphicFormat). BitmapToZmx and MakeLinePicture give 5:5:5 pictures, never converted;
// BitmapAlphaToZmx gives 5:6:5 colours, converted like the file pictures.
// Each maker returns a new picture (free it with FreeGraphic) or null, and writes the picture's
// exact byte count to *size when it returns one (size may be null). Nothing here throws or logs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/Zmx.h"

struct DeviceBitmap;

// ---- makers from 8-bit bitmap files --------------------------------------------------------------

// ZMX_PAL8: the file's palette (256 entries, 5:6:5, entries beyond the file's palette 0) and
// indices; size 518 + wh.
ZMX_PICTURE* MakeZmx8FromBitmap(const char* path, int* size);
// ZMX_RLE8 whose key index is the index of the pixel at (keyX, keyY) (top-left origin; a point
// outside the bitmap gives null); trim 1 crops to the non-key pixels.
ZMX_PICTURE* MakeZmx8ColorKey(const char* path, uint16_t keyX, uint16_t keyY, int trim, int* size);
// ZMX_RLE8 with key index 0 from a colour file and a mask file of the same size: the alpha of
// each pixel is the blue channel of the mask pixel's palette colour; trim 1 crops by alpha.
ZMX_PICTURE* MakeZmx8WithMask(const char* colourPath, const char* maskPath, int trim, int* size);
// ZMX_RLE8 with key index 0: the key is the highest palette entry equal to the 5:6:5 form of
// (red, green, blue) (none matching: every pixel opaque); trim 1 crops to the other pixels and
// reports the crop's left column and top row (else both 0; left and top may be null).
ZMX_PICTURE* MakeZmx8Ex(const char* path, uint8_t red, uint8_t green, uint8_t blue, int trim,
                        int* size, uint16_t* left = nullptr, uint16_t* top = nullptr);

// ---- makers from device bitmaps and pens ---------------------------------------------------------

// ZMX_COLORKEY with the given key: width = the bitmap's width rounded up to a multiple of 4,
// height = its height; 5:5:5 colours (each channel's top five bits); the added columns are 0.
// Null for a null, empty or malformed bitmap or one too wide for 16-bit sizes.
ZMX_PICTURE* BitmapToZmx(const DeviceBitmap* bitmap, uint16_t key);
// ZMX_RLE16 of the colour bitmap's size: colours from the colour bitmap (5:6:5), alpha from the
// blue channel of the alpha bitmap's pixel at the same place (where the alpha bitmap is smaller,
// the colour bitmap's own blue stands in, as when it is copied over the colour bitmap's copy);
// key colour word 0.
ZMX_PICTURE* BitmapAlphaToZmx(const DeviceBitmap* colour, const DeviceBitmap* alpha, int* size);
// ZMX_COLORKEY of the box between two points (width and height the coordinate differences, each
// at least 1, the width rounded up to a multiple of 4), filled with the key colour, with a
// one-pixel line in the 5:5:5 colour from (x0, y0) to (x1, y1) relative to the box's top-left
// corner. The line is drawn like the desktop toolkit's pen: Bresenham steps along the major
// axis, the end point left out; pixels that fall outside the box are left out.
ZMX_PICTURE* MakeLinePicture(int x0, int y0, int x1, int y1, uint16_t colour, uint16_t key);

// ---- encoders and croppers -----------------------------------------------------------------------

// The kind-7 run stream of width x height indices, key pixels transparent (0x00 runs), short
// stretches merged into keyed (0xC0) runs. Needs 2wh bytes at most. Returns its length; 0 for
// null pointers or an empty picture.
size_t EncodeRle8ByKey(uint8_t* out, const uint8_t* indices, int width, int height, uint8_t key);
// The kind-7 run stream from indices and 8-bit alpha bytes (a = byte >> 3: 0 transparent,
// 31 opaque, else 0x80 entries of index and a). Needs 3wh bytes at most.
size_t EncodeRle8ByAlpha(uint8_t* out, const uint8_t* indices, int width, int height,
                         const uint8_t* alpha);
// The kind-3 run stream from four-byte pixels (blue, green, red, alpha); mode 1 stores colours
// as 5:6:5, any other mode as 5:5:5. Needs 3wh bytes at most.
size_t EncodeRle16ByAlpha(uint8_t* out, const uint8_t* pixels, int width, int height, int mode);

// Crops a width x height index buffer in place to the smallest rectangle holding every index
// other than key: its rows move to the start of the buffer and width and height become its size
// (0 x 0 when every pixel is the key).
void TrimByKey(uint8_t* indices, uint16_t* width, uint16_t* height, uint8_t key);
// Crops an alpha plane and its index plane in place to the pixels whose alpha byte is 8 or more;
// width and height become the crop's size and *left, *top (may be null) its corner. When no
// pixel is visible the size becomes 0 x 0 and left and top are not written.
void TrimByAlpha(uint8_t* alpha, uint16_t* width, uint16_t* height, uint8_t* indices,
                 uint16_t* left, uint16_t* top);
