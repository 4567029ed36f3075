/*
 * Implements the text class's checked operations over a standard string. Null texts, oversized
 * lengths and bad indexes end in ThrowText or ThrowTextF; the assignments and the indexing also
 * log the failure before it passes on.
 */
#include "foundation/StringClass.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"

#include <climits>
#include <cstring>

namespace {

const char kNullText[] = "String address is NULL!";

// Lengths are 32-bit signed numbers; a text too long for one counts as a negative length.
bool NegativeLength(size_t length) { return length > static_cast<size_t>(INT_MAX); }

} // namespace

CString_::CString_(const char* text)
{
    if (!text) ThrowText(kNullText);
    m_str = text;
}

// m_str starts empty and the assignment fills it, so a copy gets the same length check and log
// line.
CString_::CString_(const CString_& other) { *this = other; }

CString_::CString_(int length)
{
    if (length < 0) ThrowText("Can't allocate requested length!");
}

CString_& CString_::operator=(const char* text)
{
    ZGUARD_BEGIN
    if (!text) ThrowText(kNullText);
    // Checked before m_str is touched, so a refused text leaves the old value in place.
    if (NegativeLength(std::strlen(text))) ThrowText("String length is less or equal than zero!");
    m_str.assign(text);
    return *this;
    ZGUARD_END(WriteErrorLog, "CString_::operator =(%s)", LogText(text))
}

CString_& CString_::operator=(const CString_& other)
{
    ZGUARD_BEGIN
    if (this == &other) return *this;
    if (NegativeLength(other.m_str.size())) ThrowText("String length is less or quual than zero!");
    m_str = other.m_str;
    return *this;
    ZGUARD_END(WriteErrorLog, "CString_::operator =(tString)")
}

char& CString_::operator[](int index)
{
    ZGUARD_BEGIN
    if (index < 0 || index >= GetLength())
        ThrowTextF("Index(%d) error! length=%d", index, GetLength());
    return m_str[static_cast<size_t>(index)];
    ZGUARD_END(WriteErrorLog, "CString_::operator [](%d)", index)
}

// Borrows the checked version, so both share one range rule: with length 3, index 2 works and 3
// throws.
char CString_::operator[](int index) const { return const_cast<CString_&>(*this)[index]; }

CString_& CString_::operator+=(const char* text)
{
    if (!text) ThrowText(kNullText);
    m_str += text;
    return *this;
}
