// Text codecs shared by every reader of script and table files: the system's texts are 8-bit Big5
// (code page 950); some files are UTF-16 little-endian after the mark FF FE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Big5 double-byte rule: lead 0x81-0xFE, trail 0x40-0x7E or 0xA1-0xFE.
inline bool IsBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline bool IsBig5Trail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
}

// Converts UTF-16 units to Big5. A character that Big5 cannot hold (and a lone surrogate) becomes
// "?", as the system's default character. Appends to out.
void Utf16ToBig5(const uint16_t* units, size_t count, std::string& out);
std::string Utf16ToBig5(std::u16string_view units);

// Converts Big5 bytes to UTF-16 units; a byte or pair that is not Big5 becomes "?".
std::u16string Big5ToUtf16(std::string_view big5);

// A whole text file as units: 8-bit bytes, or UTF-16 units after the mark FF FE (the mark is not
// among the units; an odd last byte is ignored).
class CTextUnits {
public:
    bool Unicode() const { return m_bUnicode; }
    size_t Count() const { return m_bUnicode ? m_strBytes.size() / 2 : m_strBytes.size(); }
    // Byte i, or UTF-16 unit i.
    uint32_t Unit(size_t i) const
    {
        if (!m_bUnicode) return static_cast<unsigned char>(m_strBytes[i]);
        return static_cast<unsigned char>(m_strBytes[2 * i]) |
               (static_cast<uint32_t>(static_cast<unsigned char>(m_strBytes[2 * i + 1])) << 8);
    }
    // Units [first, first + count) as Big5 text (UTF-16 converted, 8-bit copied).
    std::string Big5(size_t first, size_t count) const;

    // Takes the file's bytes and looks at its first two.
    void Assign(std::string bytes);

private:
    bool m_bUnicode = false;
    std::string m_strBytes; // after the mark for UTF-16
};

// Reads a file (a system path, resolved by ResolvePath) into units; false when it cannot be read.
bool ReadTextUnits(const char* path, CTextUnits& units);
