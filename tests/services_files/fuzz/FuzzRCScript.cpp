// The resource-script parser over arbitrary bytes (both encodings, by the first two bytes).
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/RC.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetErrorLogFile("/dev/null");
    RC rc;
    try {
        rc.OpenBytes(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const CTextException&) {
        // a malformed quoted text is thrown on by design
    }
    (void)DumpItems(rc.Items());
    return 0;
}
