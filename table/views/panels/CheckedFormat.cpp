// Numbered texts as formats: checked conversions, sized buffers.
#include "table/views/panels/CheckedFormat.h"

#include "foundation/LogForward.h"
#include "interfaces/MJService.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Checks a text against a signature before the text is used as a printf format, then formats it
// into the caller's buffer. FormatNumberedText loads the text by its number, passes it through
// FormatMatches and reaches vsnprintf only on a match. Once the buffer is known to be usable it is
// emptied first, so every later failure leaves an empty string in it.
int32_t FormatMatches(const char* pszFormat, const char* pszSignature)
{
    if (!pszFormat || !pszSignature) return 0;
    const char* pNext = pszSignature;
    for (const char* p = pszFormat; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        // Flags and a fixed width and precision are allowed; nothing taken from the arguments.
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        char cWanted = 0;
        if (*p == 'd' || *p == 'i')
            cWanted = 'd';
        else if (*p == 's')
            cWanted = 's';
        else
            return 0; // '*', length modifiers, %n, %f, %p, a cut-off '%': never used
        // The signature's closing zero equals neither 'd' nor 's', so a surplus conversion ends
        // here before pNext can run past it.
        if (*pNext != cWanted) return 0;
        ++pNext;
    }
    return *pNext == '\0' ? 1 : 0;
}

int32_t FormatNumberedText(CMJService* pService, int32_t nID, const char* pszSignature,
                           char* pszBuffer, int32_t nSize, ...)
{
    if (!pszBuffer || nSize <= 0) return 0;
    pszBuffer[0] = '\0';
    if (!pService) return 0;
    char szFormat[4096] = {};
    if (pService->LoadRCString(nID, szFormat, sizeof szFormat) <= 0) return 0;
    szFormat[sizeof szFormat - 1] = '\0';
    if (!FormatMatches(szFormat, pszSignature)) {
        ClientLogPrintf("numbered text %d does not match its arguments (%s)", nID,
                        pszSignature ? pszSignature : "");
        return 0;
    }
    va_list args;
    va_start(args, nSize);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A result too long for the buffer is cut to nSize - 1 characters and a zero; the return value
    // is still 1.
    std::vsnprintf(pszBuffer, static_cast<size_t>(nSize), szFormat, args);
#pragma GCC diagnostic pop
    va_end(args);
    return 1;
}
