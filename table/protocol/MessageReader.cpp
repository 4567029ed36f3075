/*
 * Splits a received message into fields separated by single blanks, moving one cursor from field
 * to field until the data or a zero byte ends it. Numbers are checked here first and then
 * converted by the game service, which advances the cursor. A refused number leaves the cursor
 * where it was, while reading a string or the rest moves it on. The reader does not own the bytes,
 * so they must outlive it.
 */
#include "table/protocol/MessageReader.h"

#include "interfaces/MJService.h"

#include <cstdlib>
#include <cstring>

// Null data or a size of 0 or less makes the end equal the start, and the reader is simply empty.
// The const is cast away because the service's functions take a char**.
CMessageReader::CMessageReader(CMJService* pService, const char* pData, int32_t nSize)
    : m_pService(pService), m_pCursor(const_cast<char*>(pData)),
      m_pEnd(pData && nSize > 0 ? pData + nSize : pData)
{}

int32_t CMessageReader::BytesLeft() const
{
    if (!m_pCursor || m_pCursor >= m_pEnd) return 0;
    return static_cast<int32_t>(m_pEnd - m_pCursor);
}

int32_t CMessageReader::HasMore() const { return BytesLeft() > 0 && *m_pCursor != '\0' ? 1 : 0; }

// Counts up to the next blank, zero byte or end of data; a cursor standing on a blank gives 0, an
// empty field.
int32_t CMessageReader::FieldLength() const
{
    int32_t nLeft = BytesLeft();
    int32_t n = 0;
    while (n < nLeft && m_pCursor[n] != ' ' && m_pCursor[n] != '\0') ++n;
    return n;
}

// Accepts an optional sign and at least one digit: "-5" and "+12" pass, "-" and "12a" do not.
int32_t CMessageReader::IsIntegerField() const
{
    int32_t nLength = FieldLength();
    int32_t i = 0;
    if (i < nLength && (m_pCursor[i] == '-' || m_pCursor[i] == '+')) ++i;
    if (i >= nLength) return 0;
    for (; i < nLength; ++i)
        if (m_pCursor[i] < '0' || m_pCursor[i] > '9') return 0;
    return 1;
}

template <class T>
int32_t CMessageReader::PopInteger(T* pnValue, T (CMJService::*pfnRead)(char**, int))
{
    // The check comes before the service call, since that call moves the cursor. A null result
    // pointer skips the field's value.
    if (!m_pService || !IsIntegerField()) return 0;
    T nValue = (m_pService->*pfnRead)(&m_pCursor, BytesLeft());
    if (pnValue) *pnValue = nValue;
    return 1;
}

int32_t CMessageReader::PopInt32(int32_t* pnValue)
{
    return PopInteger(pnValue, &CMJService::PopInt32);
}
int32_t CMessageReader::PopInt16(int16_t* pnValue)
{
    return PopInteger(pnValue, &CMJService::PopInt16);
}
int32_t CMessageReader::PopUint8(uint8_t* pnValue)
{
    return PopInteger(pnValue, &CMJService::PopUint8);
}

int32_t CMessageReader::PopFloat(float* pfValue)
{
    int32_t nLength = FieldLength();
    // The field is copied into 64 bytes with its zero byte, so 63 characters is the longest
    // accepted.
    if (!m_pService || nLength <= 0 || nLength >= 64) return 0;
    char szField[64];
    std::memcpy(szField, m_pCursor, static_cast<size_t>(nLength));
    szField[nLength] = '\0';
    char* pEnd = nullptr;
    // strtod serves as a test alone: it must use up the whole field, so "1.5x" is refused. The
    // value itself comes from the service.
    std::strtod(szField, &pEnd);
    if (pEnd != szField + nLength) return 0;
    float fValue = m_pService->PopFloat(&m_pCursor, BytesLeft());
    if (pfValue) *pfValue = fValue;
    return 1;
}

// Returns 0 both for an empty field and for unusable arguments; the output is set to an empty text
// in the first case.
int32_t CMessageReader::PopString(char* pszOut, int32_t nOutSize)
{
    if (!m_pService || !pszOut || nOutSize <= 0) return 0;
    if (FieldLength() <= 0) {
        // An empty field still ends at its blank.
        if (BytesLeft() > 0 && *m_pCursor == ' ') ++m_pCursor;
        pszOut[0] = '\0';
        return 0;
    }
    int nLength = m_pService->PopString(&m_pCursor, BytesLeft(), pszOut, nOutSize);
    return nLength > 0 ? nLength : 0;
}

// Takes everything up to the zero byte, blanks included, and needs no service. Text beyond
// nOutSize - 1 bytes is cut, yet the cursor goes to the end, so nothing can be read afterwards.
int32_t CMessageReader::PopRest(char* pszOut, int32_t nOutSize)
{
    if (!pszOut || nOutSize <= 0) return 0;
    int32_t nLeft = BytesLeft();
    int32_t n = 0;
    while (n < nLeft && m_pCursor[n] != '\0') ++n;
    int32_t nCopy = n < nOutSize - 1 ? n : nOutSize - 1;
    if (nCopy > 0) std::memcpy(pszOut, m_pCursor, static_cast<size_t>(nCopy));
    pszOut[nCopy] = '\0';
    if (m_pCursor) m_pCursor += nLeft;
    return nCopy;
}
