// The tile packs' index-table reader on arbitrary table files (8-bit and UTF-16) beside a pack
// of two entries: no crash, no over-read, no endless read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/ErrorLog.h"
#include "graphics/ZmxPack.h"
#include "host/services/ServiceClientW32.h"

namespace {

std::string Scratch(const char* name)
{
    return "/tmp/fuzz_pack_table_" + std::to_string(getpid()) + "_" + name;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CServiceClientW32 svc;
    static const std::string pack = Scratch("p.zmx"), table = Scratch("t.txt");
    static bool ready = [] {
        SetErrorLogFile("/dev/null");
        // Offsets 12, 22, 32: two plain 2 x 1 pictures.
        const uint8_t bytes[] = {12, 0, 0, 0, 22, 0, 0, 0, 32, 0, 0, 0, 1, 0, 2, 0,
                                 1,  0, 1, 2, 3,  4, 1, 0, 2,  0, 1, 0, 5, 6, 7, 8};
        WriteFile(pack, bytes, sizeof bytes);
        return true;
    }();
    (void)ready;
    WriteFile(table, data, size);
    if (ZMX_PACK_TABLE* t = svc.BuildZmxPackTable(pack.c_str(), table.c_str())) {
        svc.m_ZmxPackTables.push_back(t);
        for (const std::string& name : t->FileNames) FreeGraphic(svc.LoadZmx8(name.c_str()));
        svc.ReleaseZmxPack();
    }
    return 0;
}
