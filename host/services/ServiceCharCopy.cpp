// Character copies: the program uses 8-bit (Big5) text only, so both directions are one copy.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/ServiceClientW32.h"

#include <cstring>

// Holds the one copy routine behind both service conversions, which only add their guard. The text
// is measured first and moved together with its zero, so "abc" writes four bytes. As memmove does
// the copying, source and destination may overlap. An empty source still writes its zero.
int CharToTCharCopy_(char* pszDest, const char* pszSource)
{
    if (!pszDest || !pszSource) return 0;
    std::memmove(pszDest, pszSource, std::strlen(pszSource) + 1);
    return 1;
}

int CServiceClientW32::CharToTCharCopy(char* pszDest, const char* pszSource)
{
    ZGUARD_BEGIN
    return CharToTCharCopy_(pszDest, pszSource);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CharToTCharCopy(%p, %p)",
               static_cast<void*>(pszDest), static_cast<const void*>(pszSource))
}

int CServiceClientW32::TCharToCharCopy(char* pszDest, const char* pszSource)
{
    ZGUARD_BEGIN
    return CharToTCharCopy_(pszDest, pszSource);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::TCharToCharCopy(%p, %p)",
               static_cast<void*>(pszDest), static_cast<const void*>(pszSource))
}
