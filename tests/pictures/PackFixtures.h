// Tile-pack fixtures: packs of small plain pictures with their index tables, in a temp folder.
#pragma once

#include <string>
#include <vector>

#include "graphics/GraphicsFixtures.h"

namespace pictest {

// A plain 2 x 1 picture whose two stored (5:6:5) colours are c and c + 1.
inline gfxtest::Bytes PlainEntry(uint16_t c)
{
    gfxtest::Bytes b;
    b.u16(1).u16(2).u16(1).u16(c).u16(uint16_t(c + 1));
    return b;
}

// A pack file of the entries: the offset table (its own size first), then the entries.
inline std::vector<uint8_t> PackOf(const std::vector<gfxtest::Bytes>& entries)
{
    gfxtest::Bytes b;
    uint32_t offset = 4 * uint32_t(entries.size() + 1);
    b.u32(offset);
    for (const auto& e : entries) b.u32(offset += uint32_t(e.size()));
    for (const auto& e : entries) b.raw(e.b);
    return b.b;
}

// A pack of n entries (colours base, base + 0x100, ...) and its index table text.
inline std::vector<uint8_t> PackOfCount(int n, uint16_t base = 0x0800)
{
    std::vector<gfxtest::Bytes> entries;
    for (int i = 0; i < n; ++i) entries.push_back(PlainEntry(uint16_t(base + 0x100 * i)));
    return PackOf(entries);
}

inline std::vector<uint8_t> TextBytes(const std::string& s) { return {s.begin(), s.end()}; }

// The text as UTF-16LE after the mark FF FE (ASCII and the BMP characters given as \u escapes).
inline std::vector<uint8_t> Utf16Bytes(const std::u16string& s)
{
    std::vector<uint8_t> out{0xFF, 0xFE};
    for (char16_t u : s) {
        out.push_back(uint8_t(u));
        out.push_back(uint8_t(u >> 8));
    }
    return out;
}

} // namespace pictest
