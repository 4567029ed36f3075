#include "graphics/ZmxPack.h"

#include <cstdlib>
#include <new>

int ZMX_PACK::Open(const char* path)
{
    Clear();
    if (!file_.Open(path)) return 0;
    auto fail = [this] {
        Clear();
        return 0;
    };
    int64_t size = file_.Size();
    if (size <= 0) return fail();
    uint8_t head[4];
    if (!file_.ReadAt(0, head, 4)) return fail();
    uint32_t table = LoadLe32(head);
    if (table < 4 || table % 4 != 0 || table > size || table > kZmxPackMaxTable) return fail();
    uint32_t n = table / 4 - 1;
    auto* raw = static_cast<uint8_t*>(std::malloc(table));
    offsets_ = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (n + 1)));
    if (!raw || !offsets_ || (table > 4 && !file_.ReadAt(4, raw + 4, table - 4))) {
        std::free(raw);
        return fail();
    }
    offsets_[0] = table;
    for (uint32_t i = 1; i <= n; ++i) offsets_[i] = LoadLe32(raw + 4 * i);
    std::free(raw);
    for (uint32_t i = 1; i <= n; ++i)
        if (offsets_[i] < offsets_[i - 1]) return fail();
    count_ = n; // the pack starts at byte 0, so the offsets are already absolute
    return 1;
}

int ZMX_PACK::GetEntrySize(int entry, uint32_t* size) const
{
    uint16_t i = uint16_t(entry);
    if (!offsets_ || i >= count_ || !size) return 0;
    *size = offsets_[i + 1] - offsets_[i];
    return 1;
}

int ZMX_PACK::ReadEntry(int entry, void* buffer) const
{
    uint32_t size;
    if (!buffer || !GetEntrySize(entry, &size)) return 0;
    uint16_t i = uint16_t(entry);
    return file_.ReadAt(offsets_[i], buffer, size) ? 1 : 0;
}

int ZMX_PACK::EntryInFile(int entry) const
{
    uint16_t i = uint16_t(entry);
    if (!offsets_ || i >= count_ || !file_.IsOpen()) return 0;
    return int64_t(offsets_[i + 1]) <= file_.Size() ? 1 : 0;
}

void ZMX_PACK::Clear()
{
    file_.Close();
    std::free(offsets_);
    offsets_ = nullptr;
    count_ = 0;
}

ZMX_PACK* OpenZmxPack(const char* path)
{
    if (!path || !*path) return nullptr;
    auto* pack = new (std::nothrow) ZMX_PACK;
    if (!pack) return nullptr;
    if (!pack->Open(path)) {
        delete pack;
        return nullptr;
    }
    return pack;
}

ZMX_PICTURE* LoadZmxPackPictureSized(ZMX_PACK* pack, int entry, uint32_t* outSize)
{
    uint32_t size;
    if (!pack || !pack->GetEntrySize(entry, &size) || size < 2) return nullptr;
    // An entry that runs past the end of the file cannot be read: refuse it before allocating.
    if (!pack->EntryInFile(entry)) return nullptr;
    ZMX_PICTURE* picture = AllocZmxBytes(size);
    if (!picture) return nullptr;
    if (!pack->ReadEntry(entry, picture) || !ValidateGraphic(picture, size)) {
        FreeGraphic(picture);
        return nullptr;
    }
    if (outSize) *outSize = size;
    return picture;
}

ZMX_PICTURE* LoadZmxPackPicture(ZMX_PACK* pack, int entry)
{
    return LoadZmxPackPictureSized(pack, entry, nullptr);
}

void CloseZmxPack(ZMX_PACK* pack) { delete pack; }

ZMX_PICTURE* LoadZmx8Entry(const char* path, int entry)
{
    ZMX_PACK pack;
    if (!path || !pack.Open(path)) return nullptr;
    return LoadZmxPackPicture(&pack, entry);
}

int GetZmxPackFileCount(const char* path)
{
    ZMX_PACK pack;
    if (!path || !pack.Open(path)) return 0;
    return int(pack.EntryCount());
}
