// Message-field readers: the libraries walk every game message with these.
#include "host/services/ServiceFields.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/ServiceClientW32.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Each field is copied into a working buffer of this size on the reader's stack.
constexpr int kFieldBuffer = 4096;

// The blank and the codes 0x09 to 0x0D, tested by value so that the process locale has no
// influence.
bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Takes one field into buffer (at most capacity - 1 characters and a zero). A numeric field longer
// than the buffer is consumed whole and its excess dropped (only the leading characters count);
// a text field stops where it is cut and keeps double-byte characters whole.
int TakeField(char** ppCursor, int nBudget, char* pszBuffer, int nCapacity, bool bStopAtCapacity)
{
    char* p = *ppCursor;
    int nTaken = 0;
    int nStored = 0;
    while (nTaken < nBudget) {
        unsigned char c = static_cast<unsigned char>(p[nTaken]);
        // Tested before the capacity, so a field that exactly fills the buffer still has its blank
        // consumed. A blank in first place gives an empty field and moves the cursor by one.
        if (c == ' ') {
            ++nTaken;
            break;
        }
        int nWidth = 1;
        // The second byte is looked at only inside the budget; a lead byte that ends the budget is
        // taken as a single character.
        if (nTaken + 1 < nBudget && IsBig5Pair(c, static_cast<unsigned char>(p[nTaken + 1])))
            nWidth = 2;
        // One place is kept for the zero. With a capacity of 4, two letters followed by a
        // double-byte character stop after the letters, since 2 + 2 exceeds 3.
        if (nStored + nWidth > nCapacity - 1) {
            if (!bStopAtCapacity) {
                // Scanning on without storing brings the cursor to the next field, so an overlong
                // number cannot be read as two.
                nTaken += nWidth;
                continue;
            }
            // An output that cannot hold one double-byte character whole still takes its first
            // byte, so that a caller walking the message always moves on.
            if (nWidth == 2 && nStored == 0 && nCapacity > 1)
                nWidth = 1;
            else
                break;
        }
        for (int i = 0; i < nWidth; ++i) pszBuffer[nStored++] = p[nTaken++];
    }
    pszBuffer[nStored] = '\0';
    *ppCursor = p + nTaken;
    return nStored;
}

// The order matters: ppCursor is tested before it is dereferenced. On refusal the cursor stays
// where it was.
bool CanRead(char** ppCursor, int nBudget) { return ppCursor && *ppCursor && nBudget > 0; }

int32_t ReadInteger(char** ppCursor, int nBudget)
{
    char szField[kFieldBuffer];
    TakeField(ppCursor, nBudget, szField, kFieldBuffer, false);
    return DecimalToInt32(szField);
}

} // namespace

int32_t DecimalToInt32(const char* pszText)
{
    if (!pszText) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText);
    while (IsCSpace(*p)) ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') bNegative = *p++ == '-';
    int64_t nValue = 0;
    // The limit is a magnitude: 2147483648 after a minus sign, otherwise 2147483647. It needs 64
    // bits because the negated INT32_MIN does not fit in 32.
    const int64_t nLimit = bNegative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        nValue = nValue * 10 + (*p - '0');
        // Clamping after each digit keeps the next multiplication by ten within 64 bits, however
        // many digits follow. "-2147483649" is clamped to 2147483648 and returned as INT32_MIN.
        if (nValue > nLimit) nValue = nLimit;
    }
    return static_cast<int32_t>(bNegative ? -nValue : nValue);
}

double DecimalToDouble(const char* pszText)
{
    if (!pszText) return 0.0;
    // Created on the first call and kept for the life of the program, so later calls reuse it.
    static locale_t s_cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (!s_cLocale) return std::strtod(pszText, nullptr);
    return ::strtod_l(pszText, nullptr, s_cLocale);
}

float DoubleToFloat(double dValue)
{
    // NaN fails both range comparisons below, so it gets its own test.
    if (std::isnan(dValue)) return NAN;
    // Out-of-range values are caught before the cast, whose result C++ leaves undefined for them.
    if (dValue > FLT_MAX) return INFINITY;
    if (dValue < -FLT_MAX) return -INFINITY;
    return static_cast<float>(dValue);
}

// Moves the caller's cursor past the field, but nBudget is a plain value: the caller must reduce
// it by the distance moved before the next read.
int32_t PopInt32_(char** ppCursor, int nBudget)
{
    if (!CanRead(ppCursor, nBudget)) return 0;
    return ReadInteger(ppCursor, nBudget);
}

uint8_t PopUint8_(char** ppCursor, int nBudget)
{
    if (!CanRead(ppCursor, nBudget)) return 0;
    // Keeps the low eight bits instead of saturating: 300 gives 44 and -1 gives 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(ReadInteger(ppCursor, nBudget)) & 0xFF);
}

int16_t PopInt16_(char** ppCursor, int nBudget)
{
    if (!CanRead(ppCursor, nBudget)) return 0;
    // Keeps the low sixteen bits, so 40000 gives -25536.
    return static_cast<int16_t>(static_cast<uint32_t>(ReadInteger(ppCursor, nBudget)) & 0xFFFF);
}

float PopFloat_(char** ppCursor, int nBudget)
{
    if (!CanRead(ppCursor, nBudget)) return 0.0f;
    char szField[kFieldBuffer];
    TakeField(ppCursor, nBudget, szField, kFieldBuffer, false);
    return DoubleToFloat(DecimalToDouble(szField));
}

int PopString_(char** ppCursor, int nBudget, char* pszOut, int nOutSize)
{
    ZGUARD_BEGIN
    if (!CanRead(ppCursor, nBudget) || !pszOut || nOutSize <= 0) return 0;
    char szField[kFieldBuffer];
    // The smaller size rules, so the field in szField always fits pszOut with its zero.
    int nCapacity = nOutSize < kFieldBuffer ? nOutSize : kFieldBuffer;
    TakeField(ppCursor, nBudget, szField, nCapacity, true);
    if (!CharToTCharCopy_(pszOut, szField)) return 0;
    // Measured on the output: a zero byte inside the field ends the text there, although the
    // cursor has passed the whole field taken.
    return static_cast<int>(std::strlen(pszOut));
    ZGUARD_END(WriteErrorLog, "PopString_(%p, %d, %p, %d)", static_cast<void*>(ppCursor), nBudget,
               static_cast<void*>(pszOut), nOutSize)
}

int32_t CServiceClientW32::PopInt32(char** ppCursor, int nBudget)
{
    ZGUARD_BEGIN
    return PopInt32_(ppCursor, nBudget);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PopInt32(%p, %d)", static_cast<void*>(ppCursor),
               nBudget)
}

int CServiceClientW32::PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize)
{
    ZGUARD_BEGIN
    return PopString_(ppCursor, nBudget, pszOut, nOutSize);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PopString(%p, %d, %p, %d)",
               static_cast<void*>(ppCursor), nBudget, static_cast<void*>(pszOut), nOutSize)
}

uint8_t CServiceClientW32::PopUint8(char** ppCursor, int nBudget)
{
    ZGUARD_BEGIN
    return PopUint8_(ppCursor, nBudget);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PopUint8(%p, %d)", static_cast<void*>(ppCursor),
               nBudget)
}

float CServiceClientW32::PopFloat(char** ppCursor, int nBudget)
{
    ZGUARD_BEGIN
    return PopFloat_(ppCursor, nBudget);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PopFloat(%p, %d)", static_cast<void*>(ppCursor),
               nBudget)
}

// The field is consumed even when its value does not fit sixteen bits, so the next read starts at
// the following field.
int16_t CServiceClientW32::PopInt16(char** ppCursor, int nBudget)
{
    ZGUARD_BEGIN
    return PopInt16_(ppCursor, nBudget);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PopInt16(%p, %d)", static_cast<void*>(ppCursor),
               nBudget)
}
