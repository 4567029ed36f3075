// Big5 (code page 950) text to Unicode for the text engine, one character at a time. Conversion goes through iconv's "CP950", once per character pair,
// into a table built on first use; nothing here reads past the length it is given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace text {

// Big5 double-byte rule: lead 0x81-0xFE, trail 0x40-0x7E or 0xA1-0xFE.
inline bool IsBig5LeadByte(uint8_t c) { return c >= 0x81 && c <= 0xFE; }
inline bool IsBig5TrailByte(uint8_t c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
}

// What a byte or pair that code page 950 does not define becomes: one replacement character
// for a pair (full width) and '?' for a single byte, so that the text keeps its shape.
inline constexpr uint32_t kBig5PairReplacement = 0x25A1; // WHITE SQUARE
inline constexpr uint32_t kBig5ByteReplacement = 0x003F; // '?'

// Decodes the character that starts at text[0] (len > 0 bytes available): writes its code
// point and returns the bytes it takes, 1 or 2. A lead byte without a valid trail byte inside
// len takes one byte and decodes to kBig5ByteReplacement.
size_t DecodeBig5Char(const uint8_t* text, size_t len, uint32_t* codePoint);

} // namespace text
