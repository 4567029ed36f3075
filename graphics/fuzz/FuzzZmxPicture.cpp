// The picture validator: whatever it accepts must convert and draw without a fault.
#include <cstring>

#include "graphics/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!ValidateGraphic(data, size)) return 0;
    ZMX_PICTURE* p = AllocZmxBytes(size);
    if (!p) return 0;
    std::memcpy(p, data, size);
    Workout(p, size);
    FreeGraphic(p);
    return 0;
}
