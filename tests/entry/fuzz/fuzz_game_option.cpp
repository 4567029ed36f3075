// Any option string either parses or throws a text; nothing is read or written out of bounds.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetErrorLogFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto record = std::make_unique<EntryCreate>();
    try {
        if (ParseGameOption(record.get(), text.c_str()) == 1) {
            // Every list the parse made holds at least one element.
            const GAME_OPTION& o = record->GameOption;
            if (o.aPrivateTable.size < 1 || o.aBonusUnit.size < 1 ||
                o.aOptionList.size != o.aOptionRange.size)
                __builtin_trap();
        }
    } catch (const CTextException&) {}
    return 0;
}
