// Log forwarding: a library hands each finished line to the log object the program attached.
#pragma once

#include "interfaces/LogW32.h"

#include <cstdarg>

// Formats with printf rules into a 4096-byte buffer (so at most 4095 characters reach the sink)
// and hands the text to the sink as LogPrintf("%s", text). A null sink drops the line.
void ForwardLogV(CLogW32* sink, const char* format, va_list args);

// A log sink that passes every line on to its target; it drops lines while it has none.
class CLogForwarder : public CLogW32 {
public:
    constexpr explicit CLogForwarder(CLogW32* target = nullptr) : m_pTarget(target) {}
    ~CLogForwarder() override {}

    __attribute__((format(printf, 2, 3))) void LogPrintf(const char* format, ...) override;

    void SetTarget(CLogW32* target) { m_pTarget = target; }
    CLogW32* GetTarget() const { return m_pTarget; }

private:
    CLogW32* m_pTarget;
};

// The library-wide log forwarder: every widget the object factory makes writes through it.
extern CLogForwarder g_LogForwarder;

// The library-wide log target, null until the program attaches its log object. Setting it also
// makes it the target of g_LogForwarder, so both reach the same object.
void SetClientLogTarget(CLogW32* target);
CLogW32* GetClientLogTarget();

// The library's log function: the line goes to the log target, or nowhere while none is attached.
void ClientLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
