// A file opened read-only for the pack and bitmap readers: its descriptor and its size when it
// was opened. Reads are positioned (pread) and exact: a short read is a failure.
#pragma once

#include "platform/Owned.h"

#include <cstddef>
#include <cstdint>

class CZmxFile {
public:
    CZmxFile() = default;
    ~CZmxFile() { Close(); }
    CZmxFile(const CZmxFile&) = delete;
    CZmxFile& operator=(const CZmxFile&) = delete;

    // Opens an existing regular file for reading (platform/File.h: anything else fails like a
    // missing file, without blocking); false when it cannot be opened or is larger
    // than 4 GiB - 1 bytes (sizes are 32-bit in the formats).
    bool Open(const char* path);
    // Reads exactly n bytes at offset into buffer.
    bool ReadAt(uint64_t offset, void* buffer, size_t n) const;
    void Close();
    bool IsOpen() const { return static_cast<bool>(m_fd); }
    int64_t Size() const { return m_size; }

private:
    UniqueFd m_fd;
    int64_t m_size = -1; // -1 in a fresh object, 0 after closing
};
