/*
 * Opening fills one file-scope set of file handles, closing empties it, and the error writer
 * checks its handle before doing any work. Each line is formatted in fixed stack buffers and
 * flushed at once.
 */
#include "connection/ServerLog.h"

#include "platform/File.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

struct LogFiles {
    UniqueFile pAccess;
    UniqueFile pAction;
    UniqueFile pError;
    void Close()
    {
        for (UniqueFile* f : {&pAccess, &pAction, &pError}) f->reset();
    }
};

LogFiles g_Files;
std::time_t (*g_pClock)() = nullptr;

void OpenOne(UniqueFile* f, const char* name)
{
    // A file already open is kept, so calling twice is harmless; one that failed to open is tried
    // again.
    if (!*f) f->reset(OpenNativeFile(name, "a"));
}

} // namespace

void OpenServerLogFiles()
{
    OpenOne(&g_Files.pAccess, "access.log");
    OpenOne(&g_Files.pAction, "action.log");
    OpenOne(&g_Files.pError, "error.log");
}

void CloseServerLogFiles() { g_Files.Close(); }

void SetServerLogClock(std::time_t (*clock)()) { g_pClock = clock; }

void ServerErrorLog(const char* format, ...)
{
    if (!g_Files.pError.get()) return;
    std::time_t now = g_pClock ? g_pClock() : std::time(nullptr);
    // ctime's 24 characters ("Wed Jun 30 21:49:08 1993"), without its line end.
    char stamp[64] = "";
    std::tm local{};
    if (localtime_r(&now, &local) && asctime_r(&local, stamp)) {
        if (char* nl = std::strchr(stamp, '\n')) *nl = '\0';
    }
    char text[4096];
    va_list args;
    va_start(args, format);
    // The buffer keeps 4095 characters and the terminator; longer text is cut, not overrun.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(g_Files.pError.get(), "[%s] %s\n", stamp, text);
    std::fflush(g_Files.pError.get());
}
