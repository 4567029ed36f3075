/*
 * Reads picture packs: a table of little-endian offsets at byte 0, then the entries it delimits.
 * Open checks the table and keeps it in m_offsets; the entry calls take sizes as differences of
 * neighbouring offsets and read from the file, which stays open. Loading a picture validates its
 * bytes before handing it to the caller as a separate block.
 */
#include "graphics/ZmxPack.h"

#include <cstdlib>
#include <new>

int ZMX_PACK::Open(const char* path)
{
    Clear();
    if (!m_file.Open(path)) return 0;
    auto fail = [this] {
        Clear();
        return 0;
    };
    int64_t size = m_file.Size();
    if (size <= 0) return fail();
    uint8_t head[4];
    if (!m_file.ReadAt(0, head, 4)) return fail();
    uint32_t table = LoadLe32(head);
    if (table < 4 || table % 4 != 0 || table > size || table > kZmxPackMaxTable) return fail();
    // The first word is both the table's length and the offset of entry 0. A 12-byte table holds
    // three offsets but two entries, as the last offset only marks where entry 1 ends.
    uint32_t n = table / 4 - 1;
    auto* raw = static_cast<uint8_t*>(std::malloc(table));
    m_offsets = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (n + 1)));
    if (!raw || !m_offsets || (table > 4 && !m_file.ReadAt(4, raw + 4, table - 4))) {
        std::free(raw);
        return fail();
    }
    m_offsets[0] = table;
    for (uint32_t i = 1; i <= n; ++i) m_offsets[i] = LoadLe32(raw + 4 * i);
    std::free(raw);
    // Offsets must not decrease, or the unsigned subtraction in GetEntrySize would wrap to a huge
    // size.
    for (uint32_t i = 1; i <= n; ++i)
        if (m_offsets[i] < m_offsets[i - 1]) return fail();
    m_count = n; // the pack starts at byte 0, so the offsets are already absolute
    return 1;
}

int ZMX_PACK::GetEntrySize(int entry, uint32_t* size) const
{
    // Only the low 16 bits of entry count, so 65537 addresses entry 1.
    uint16_t i = uint16_t(entry);
    if (!m_offsets || i >= m_count || !size) return 0;
    *size = m_offsets[i + 1] - m_offsets[i];
    return 1;
}

int ZMX_PACK::ReadEntry(int entry, void* buffer) const
{
    uint32_t size;
    if (!buffer || !GetEntrySize(entry, &size)) return 0;
    uint16_t i = uint16_t(entry);
    return m_file.ReadAt(m_offsets[i], buffer, size) ? 1 : 0;
}

int ZMX_PACK::EntryInFile(int entry) const
{
    uint16_t i = uint16_t(entry);
    if (!m_offsets || i >= m_count || !m_file.IsOpen()) return 0;
    return int64_t(m_offsets[i + 1]) <= m_file.Size() ? 1 : 0;
}

void ZMX_PACK::Clear()
{
    m_file.Close();
    std::free(m_offsets);
    // Nulled so that a repeated Clear frees nothing and entry lookups are refused.
    m_offsets = nullptr;
    m_count = 0;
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
    // The picture has its own allocation and so outlives the local pack.
    return LoadZmxPackPicture(&pack, entry);
}

int GetZmxPackFileCount(const char* path)
{
    ZMX_PACK pack;
    // A pack that cannot be opened and one without entries both give 0.
    if (!path || !pack.Open(path)) return 0;
    return int(pack.EntryCount());
}
