// The pack loader: open, count and read every entry of an outside pack file.
#include "graphics/ZmxPack.h"
#include "graphics/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFile file(data, size);
    ZMX_PACK* pack = OpenZmxPack(file.Path());
    if (!pack) return 0;
    uint32_t n = pack->EntryCount();
    for (uint32_t i = 0; i < n && i < 256; ++i) {
        uint32_t entrySize = 0;
        ZMX_PICTURE* p = LoadZmxPackPictureSized(pack, int(i), &entrySize);
        Workout(p, entrySize);
        FreeGraphic(p);
    }
    CloseZmxPack(pack);
    if (GetZmxPackFileCount(file.Path()) != int(n)) std::abort();
    FreeGraphic(LoadZmx8Entry(file.Path(), 0));
    return 0;
}
