// Picture packs: one file of many pictures behind a table of 32-bit little-endian offsets.
//
//   offset 0          offsets[0] = 4 * (n + 1), the table's own size (4 - 262144, a multiple of 4)
//   offset 4          offsets[1] .. offsets[n], never decreasing
//   offsets[i]        entry i (0 <= i < n), offsets[i + 1] - offsets[i] bytes: one picture in the
//                     layout of its kind, colours in 5:6:5
//
// Nothing here throws or logs; failures are a null picture, a 0 count or a 0 result.
#pragma once

#include <cstdint>

#include "graphics/Zmx.h"
#include "graphics/ZmxFile.h"

inline constexpr uint32_t kZmxPackMaxTable = 0x40000; // 262,144 bytes: at most 65,535 entries

// An open pack: the file (kept open until Close), the absolute offset table (n + 1 entries,
// offsets[0] included) and the entry count n.
class ZMX_PACK {
public:
    ZMX_PACK() = default;
    ~ZMX_PACK() { Clear(); }
    ZMX_PACK(const ZMX_PACK&) = delete;
    ZMX_PACK& operator=(const ZMX_PACK&) = delete;

    // Closes what the object held, opens the file and reads the offset table; on any failure the
    // file is closed again and the table freed. 1 or 0.
    int Open(const char* path);
    // The size of entry `entry` (taken as a 16-bit value, below the entry count). 1 or 0.
    int GetEntrySize(int entry, uint32_t* size) const;
    // Reads entry `entry` whole into buffer (GetEntrySize bytes); a short read fails. 1 or 0.
    int ReadEntry(int entry, void* buffer) const;
    // 1 when the file is open and entry `entry` ends inside it (so it can be read whole).
    int EntryInFile(int entry) const;
    // Closes the file; the table stays until Clear or destruction.
    void Close() { m_file.Close(); }
    // Frees the table (count 0) and closes the file.
    void Clear();

    uint32_t EntryCount() const { return m_count; }
    bool IsOpen() const { return m_file.IsOpen(); }
    int64_t FileSize() const { return m_file.Size(); }

private:
    CZmxFile m_file;
    uint32_t* m_offsets = nullptr;
    uint32_t m_count = 0;
};

// A new pack with its file kept open, or null (null or empty path, no memory, not a pack).
ZMX_PACK* OpenZmxPack(const char* path);
// A new picture holding entry `entry` (16-bit), or null when the number is out of range, the
// read fails or the entry is not a well-formed picture (ValidateGraphic). The caller owns it
// (FreeGraphic); its colours are still 5:6:5. A failed read leaves the pack usable.
ZMX_PICTURE* LoadZmxPackPicture(ZMX_PACK* pack, int entry);
// The same picture with its exact byte size in *size (may be null).
ZMX_PICTURE* LoadZmxPackPictureSized(ZMX_PACK* pack, int entry, uint32_t* size);
// Closes the file and frees the pack; null is accepted.
void CloseZmxPack(ZMX_PACK* pack);
// Opens the pack, loads entry `entry` as LoadZmxPackPicture does and closes the pack again.
ZMX_PICTURE* LoadZmx8Entry(const char* path, int entry);
// The entry count of the pack, or 0 when the path is null or the pack cannot be opened.
int GetZmxPackFileCount(const char* path);
