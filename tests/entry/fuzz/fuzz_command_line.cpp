// Any command line sets a mode and room names that stay inside their buffers.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetErrorLogFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    g_eExecuteMode = 0;
    // The globals outlive one input, so they are reset to keep a result from depending on the
    // input before it.
    g_szZoneName[0] = g_szHallName[0] = '\0';
    try {
        // A rejected command line may throw a CTextException; the checks below still run on
        // whatever was stored before the throw.
        ParseCommandLine(text.c_str());
    } catch (const CTextException&) {}
    if (g_eExecuteMode < 0 || g_eExecuteMode > 4) __builtin_trap();
    // strnlen stops at the buffer's size, so a name that lost its terminating zero is measured
    // without reading beyond the array.
    if (strnlen(g_szZoneName, sizeof g_szZoneName) > 127 ||
        strnlen(g_szHallName, sizeof g_szHallName) > 127)
        __builtin_trap();
    return 0;
}
