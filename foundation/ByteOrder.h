// Little-endian fields of files, records and messages, read and written byte by byte (any
// alignment, any host order).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Works through a small local byte array, lowest byte first: 0x1234 is stored as 34 12 and loads
// as 0x34 | 0x12 << 8. No length is checked, so pointers must cover two or four bytes.
inline uint16_t LoadLe16(const void* p)
{
    uint8_t b[2];
    std::memcpy(b, p, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

inline uint32_t LoadLe32(const void* p)
{
    uint8_t b[4];
    std::memcpy(b, p, 4);
    // Each byte is widened to unsigned before shifting, since a promoted int could overflow into
    // its sign bit at 24.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline void StoreLe16(void* p, uint16_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::memcpy(p, b, 2);
}

inline void StoreLe32(void* p, uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::memcpy(p, b, 4);
}

inline void AppendLe16(std::string& bytes, uint16_t v)
{
    char b[2];
    StoreLe16(b, v);
    bytes.append(b, 2);
}

inline void AppendLe32(std::string& bytes, uint32_t v)
{
    char b[4];
    StoreLe32(b, v);
    bytes.append(b, 4);
}
