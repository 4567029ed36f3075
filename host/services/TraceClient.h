// The trace-window client: short diagnostic lines sent to an outside trace window when one exists,
// dropped otherwise. Before its first line to a window the client registers with its name and the
// registration token the trace window expects.
#pragma once

#include "interfaces/TraceWindow.h"

#include <cstdint>

inline constexpr int kTraceTimeoutMs = 1000;

// The registration token: the setting TILMORA_TRACE_TOKEN, else "ZarnTrace" (9 characters).
const char* TraceToken();

class CTraceClient {
public:
    static constexpr int kNameMax = 31;
    static constexpr int kTextBuffer = 8192;

    // Named "-NONE %d-" with the creating thread's number until a name is set.
    CTraceClient();
    // Sends TRACE_END.
    virtual ~CTraceClient();

    // Sets the name (cut to 31 characters) and sends TRACE_SETNAME.
    void SetName(const char* name);
    // The one sending routine: nothing when there is no trace window; otherwise registers first
    // when not yet registered, then sends the text (cut to 8191 characters) and waits at most the
    // time-out for the window to take it.
    void Send(uint32_t kind, const char* text);

    const char* Name() const { return m_szName; }
    bool IsRegistered() const { return m_bRegistered; }
    void SetTimeout(int ms) { m_nTimeoutMs = ms; }

private:
    char m_szName[kNameMax + 1];
    bool m_bRegistered = false;
    int m_nTimeoutMs = kTraceTimeoutMs;
};

// The program's one client, made on first use and ended with the process.
CTraceClient& TraceClient();
// Sets the client's name and announces it.
void TraceSetName(const char* name);
// Formats one line with printf rules (cut to 8191 characters) and sends it as TRACE_TEXT.
void TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
