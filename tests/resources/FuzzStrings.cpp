// The library folders' outside input: text tables and bitmap files.
#include "platform/ResourceLibrary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reslib::ParseStrings(std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<DeviceBitmap> bmp(reslib::DecodeBmp(data, size));
    if (bmp && !bmp->IsValid()) __builtin_trap();
    return 0;
}
