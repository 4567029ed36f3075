// The program's three log objects: each turns one log line of its owner into one line of the
// error file. One object of each class lives for the whole run; the libraries hold plain pointers.
#pragma once

#include "interfaces/LogW32.h"

// Attached to the server-connection library's server object.
class CServerLogW32 : public CLogW32 {
public:
    constexpr CServerLogW32() {}
    ~CServerLogW32() override {}
    __attribute__((format(printf, 2, 3))) void LogPrintf(const char* format, ...) override;
};

// Attached to the client library's game object.
class CClientLogW32 : public CLogW32 {
public:
    constexpr CClientLogW32() {}
    ~CClientLogW32() override {}
    __attribute__((format(printf, 2, 3))) void LogPrintf(const char* format, ...) override;
};

// Attached to CMJEntry.
class CEntryLogW32 : public CLogW32 {
public:
    constexpr CEntryLogW32() {}
    ~CEntryLogW32() override {}
    __attribute__((format(printf, 2, 3))) void LogPrintf(const char* format, ...) override;
};

extern CServerLogW32 g_ServerLog;
extern CClientLogW32 g_ClientLog;
extern CEntryLogW32 g_EntryLog;
