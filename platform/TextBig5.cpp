/*
 * Decodes Big5 by lookup: ASCII passes straight through, and a well-formed pair is read from a
 * table that all callers share. The first such pair builds the whole table through iconv; later
 * ones only index it.
 */
#include "platform/TextBig5.h"

#include "platform/Owned.h"

#include <iconv.h>

#include <vector>

namespace text {
namespace {

// Code points of every lead/trail pair, index (lead - 0x81) * 256 + trail; 0 for a pair that
// code page 950 does not define.
std::vector<uint32_t> BuildPairTable()
{
    std::vector<uint32_t> table(126 * 256, 0);
    UniqueIconv owned = OpenIconv("UTF-32LE", "CP950");
    // Without a converter the table stays all zeros, so each valid pair decodes to
    // kBig5PairReplacement.
    if (!owned) return table;
    iconv_t cd = owned.get();
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsBig5TrailByte(uint8_t(trail))) continue;
            char in[2] = {char(lead), char(trail)};
            uint8_t out[8] = {};
            char* pin = in;
            char* pout = reinterpret_cast<char*>(out);
            size_t inLeft = 2, outLeft = sizeof out;
            size_t r = iconv(cd, &pin, &inLeft, &pout, &outLeft);
            // Returns the converter to its initial state, so a rejected pair cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Exactly one character from the whole pair.
            if (r == size_t(-1) || inLeft != 0 || outLeft != 4) continue;
            uint32_t cp = uint32_t(out[0]) | (uint32_t(out[1]) << 8) | (uint32_t(out[2]) << 16) |
                          (uint32_t(out[3]) << 24);
            table[(lead - 0x81) * 256 + trail] = cp;
        }
    }
    return table;
}

const std::vector<uint32_t>& PairTable()
{
    static const std::vector<uint32_t> table = BuildPairTable();
    return table;
}

} // namespace

size_t DecodeBig5Char(const uint8_t* text, size_t len, uint32_t* codePoint)
{
    uint8_t c = text[0];
    if (c < 0x80) {
        *codePoint = c;
        return 1;
    }
    if (IsBig5LeadByte(c) && len >= 2 && IsBig5TrailByte(text[1])) {
        // Lead 0xA4 with trail 0x40 reads index 35 * 256 + 64 = 9024; the largest lead, 0xFE,
        // gives row 125, the last of 126.
        uint32_t cp = PairTable()[(c - 0x81) * 256 + text[1]];
        *codePoint = cp ? cp : kBig5PairReplacement;
        return 2;
    }
    *codePoint = kBig5ByteReplacement;
    return 1;
}

} // namespace text
