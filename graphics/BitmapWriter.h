// Writing bitmap files (the screenshots): uncompressed, bottom-up, 32 bits per pixel. The reader
// is graphics/BitmapFile.h.
#pragma once

#include "interfaces/DeviceBitmap.h"

#include <cstdint>
#include <vector>

// What MakeBitmapInfo describes: a 40-byte information header and its colour table.
struct BITMAP_INFO {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // positive: rows bottom-up
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
    std::vector<uint32_t> colours;
};
// Describes a bitmap (32 bits a pixel); null for an invalid one.
BITMAP_INFO* MakeBitmapInfo(const DeviceBitmap& bitmap);
// Writes the file ("BM" header, information header, colour table, bottom-up rows); 1 or 0.
int WriteBitmapFile(const char* pszPath, const BITMAP_INFO* pInfo, const DeviceBitmap& bitmap);
