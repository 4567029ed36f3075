// The bitmap reader and the Zmx8 makers on an outside bitmap file (used as colour and mask).
#include <cstdlib>

#include "graphics/BitmapFile.h"
#include "graphics/ZmxMakers.h"
#include "graphics/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFile file(data, size);
    const char* path = file.Path();
    uint16_t w = 0, h = 0, count = 0, palette[256];
    uint8_t bits = 0;
    if (!ReadBitmapInfo(path, &w, &h, &bits, &count, palette, 1)) return 0;
    std::vector<uint8_t> indices(size_t(w) * h);
    ReadBitmapIndices(path, indices.data(), indices.size(), nullptr, nullptr);
    int n = 0;
    ZMX_PICTURE* p = MakeZmx8FromBitmap(path, &n);
    Workout(p, size_t(n));
    FreeGraphic(p);
    p = MakeZmx8ColorKey(path, uint16_t(w / 2), uint16_t(h / 2), 1, &n);
    Workout(p, size_t(n));
    FreeGraphic(p);
    p = MakeZmx8WithMask(path, path, data[size / 2] & 1, &n);
    Workout(p, size_t(n));
    FreeGraphic(p);
    uint16_t left, top;
    p = MakeZmx8Ex(path, 0, 0, 0, 1, &n, &left, &top);
    Workout(p, size_t(n));
    FreeGraphic(p);
    return 0;
}
