/*
 * Converts text between UTF-16 and Big5 and loads text files that may hold either. A file's bytes
 * go through Assign, which settles the encoding once; Big5 then cuts out a range and converts it
 * only if the text is Unicode. Both directions use per-thread converters, reset before use because
 * they are kept between calls. What cannot be converted becomes '?' and the rest of the text still
 * goes through.
 */
#include "platform/TextCodec.h"

#include "platform/File.h"
#include "platform/Owned.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion descriptor per direction and thread, opened on first use and kept.
iconv_t ToBig5()
{
    thread_local UniqueIconv cd = OpenIconv("CP950", "UTF-16LE");
    return cd ? cd.get() : reinterpret_cast<iconv_t>(-1);
}

iconv_t FromBig5()
{
    thread_local UniqueIconv cd = OpenIconv("UTF-16LE", "CP950");
    return cd ? cd.get() : reinterpret_cast<iconv_t>(-1);
}

bool IsHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

// Appends to `out`, keeping what it already holds. ASCII units are copied directly, and each
// stretch of other units goes to iconv as one run.
void Utf16ToBig5(const uint16_t* units, size_t count, std::string& out)
{
    size_t i = 0;
    std::string run; // little-endian bytes of a run of non-ASCII units
    while (i < count) {
        if (units[i] < 0x80) { // ASCII is the same in both
            out.push_back(static_cast<char>(units[i]));
            ++i;
            continue;
        }
        size_t end = i;
        while (end < count && units[end] >= 0x80) ++end;
        run.resize((end - i) * 2);
        for (size_t k = i; k < end; ++k) {
            // Written low byte first by hand, so the run is UTF-16LE whatever the machine's byte
            // order.
            run[2 * (k - i)] = static_cast<char>(units[k] & 0xFF);
            run[2 * (k - i) + 1] = static_cast<char>(units[k] >> 8);
        }
        iconv_t cd = ToBig5();
        char* pIn = run.data();
        size_t nIn = run.size();
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (nIn > 0) {
            char buffer[256];
            char* pOut = buffer;
            size_t nOut = sizeof buffer;
            size_t r = cd == reinterpret_cast<iconv_t>(-1) ? static_cast<size_t>(-1)
                                                           : iconv(cd, &pIn, &nIn, &pOut, &nOut);
            // Saved at once, because the append below may change errno.
            int err = errno;
            out.append(buffer, static_cast<size_t>(pOut - buffer));
            if (r != static_cast<size_t>(-1)) break;
            // Only the output buffer was full: iconv has already moved pIn and nIn past what it
            // converted, so the loop resumes there.
            if (cd != reinterpret_cast<iconv_t>(-1) && err == E2BIG) continue;
            // Not mappable, a lone surrogate or a cut pair: one "?" for the character.
            size_t at = (run.size() - nIn) / 2 + i;
            // `at` is the failing unit's index: a run from i = 5 with 8 bytes, 4 of them left,
            // gives 2 + 5 = 7. A full surrogate pair is skipped whole, so it yields one mark, not
            // two.
            size_t skip = 1;
            if (IsHighSurrogate(units[at]) && at + 1 < end && IsLowSurrogate(units[at + 1]))
                skip = 2;
            out.push_back('?');
            pIn += 2 * skip;
            nIn -= 2 * skip;
            if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        i = end;
    }
}

std::string Utf16ToBig5(std::u16string_view units)
{
    std::string out;
    Utf16ToBig5(reinterpret_cast<const uint16_t*>(units.data()), units.size(), out);
    return out;
}

std::u16string Big5ToUtf16(std::string_view big5)
{
    std::u16string out;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    bool bOpened = false;
    for (size_t i = 0; i < big5.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(big5[i]);
        if (c < 0x80) {
            out.push_back(c);
            continue;
        }
        // The converter is fetched at the first non-ASCII byte, so pure ASCII text never needs
        // one.
        if (!bOpened) {
            cd = FromBig5();
            bOpened = true;
        }
        // A lead byte at the end of the text, or before a byte that cannot be a trail, is tried
        // alone; the following byte is then decoded on its own.
        size_t n = (IsBig5Lead(c) && i + 1 < big5.size() &&
                    IsBig5Trail(static_cast<unsigned char>(big5[i + 1])))
                       ? 2
                       : 1;
        char in[2] = {big5[i], n == 2 ? big5[i + 1] : '\0'};
        char* pIn = in;
        size_t nIn = n;
        unsigned char buffer[8];
        char* pOut = reinterpret_cast<char*>(buffer);
        size_t nOut = sizeof buffer;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (cd == reinterpret_cast<iconv_t>(-1) ||
            iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1) || nIn != 0 ||
            sizeof buffer - nOut < 2) {
            out.push_back(u'?');
        } else {
            for (size_t k = 0; k + 1 < sizeof buffer - nOut; k += 2)
                out.push_back(static_cast<char16_t>(buffer[k] | (buffer[k + 1] << 8)));
        }
        // The loop itself steps one byte; this adds the second byte of a pair.
        i += n - 1;
    }
    return out;
}

void CTextUnits::Assign(std::string bytes)
{
    // The bytes FF FE mark UTF-16LE and are dropped, so they never show up as text. Anything else,
    // including text shorter than two bytes, is kept as plain bytes.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        m_bUnicode = true;
        bytes.erase(0, 2);
    } else {
        m_bUnicode = false;
    }
    m_strBytes = std::move(bytes);
}

std::string CTextUnits::Big5(size_t first, size_t count) const
{
    // Here positions count bytes, in Unicode text they count units. substr shortens a count that
    // runs past the end, but throws if `first` lies beyond it.
    if (!m_bUnicode) return m_strBytes.substr(first, count);
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(Unit(first + i));
    return Utf16ToBig5(units);
}

bool ReadTextUnits(const char* path, CTextUnits& units)
{
    std::string bytes;
    // On a failed read `units` keeps its former text.
    if (!ReadWholeFile(path, bytes)) return false;
    units.Assign(std::move(bytes));
    return true;
}
