// The ini reader and writer over arbitrary texts: look-ups of the settings' keys and one update.
#include "platform/Ini.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string value;
    IniFind(text, "System Setting", "BGM", value);
    IniFind(text, "Local Setting", "Tone", value);
    std::string updated = IniSet(text, "System Setting", "MoneyDisplay", "TOTAL");
    if (!IniFind(updated, "System Setting", "MoneyDisplay", value) || value != "TOTAL")
        __builtin_trap();
    return 0;
}
