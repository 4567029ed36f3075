/*
 * Turns printf-style log calls into finished text and passes that text to the error file. The
 * three classes share one formatter and differ only in the class name their guard reports, which
 * tells whose log line failed.
 */
#include "host/LogObjects.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"

#include <cstdarg>
#include <cstdio>

CServerLogW32 g_ServerLog;
CClientLogW32 g_ClientLog;
CEntryLogW32 g_EntryLog;

namespace {

// Formats into 4096 bytes (longer text is cut to 4095 characters) and writes one line.
void WriteFormatted(const char* format, va_list args)
{
    char text[4096];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    // The finished text is passed as an argument of "%s", so a percent sign inside it is not read
    // as a format a second time.
    WriteErrorLog("%s", text);
}

} // namespace

void CServerLogW32::LogPrintf(const char* format, ...)
{
    ZGUARD_BEGIN
    va_list args;
    va_start(args, format);
    WriteFormatted(format, args);
    va_end(args);
    ZGUARD_END(WriteErrorLog, "CServerLogW32::LogPrintf(%s, ...)", LogText(format))
}

void CClientLogW32::LogPrintf(const char* format, ...)
{
    ZGUARD_BEGIN
    va_list args;
    va_start(args, format);
    WriteFormatted(format, args);
    va_end(args);
    ZGUARD_END(WriteErrorLog, "CClientLogW32::LogPrintf(%s, ...)", LogText(format))
}

void CEntryLogW32::LogPrintf(const char* format, ...)
{
    ZGUARD_BEGIN
    va_list args;
    va_start(args, format);
    WriteFormatted(format, args);
    va_end(args);
    ZGUARD_END(WriteErrorLog, "CEntryLogW32::LogPrintf(%s, ...)", LogText(format))
}
