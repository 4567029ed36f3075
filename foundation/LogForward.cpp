/*
 * Formats each log line once and passes the finished text to the attached sink. SetClientLogTarget
 * feeds both the plain function and g_LogForwarder, so a line takes the same route through
 * ForwardLogV either way.
 */
#include "foundation/LogForward.h"

#include <cstdio>

// Constant-initialized: usable from any other global's constructor or destructor.
constinit CLogForwarder g_LogForwarder;

namespace {
constinit CLogW32* g_pLogTarget = nullptr;
}

void ForwardLogV(CLogW32* sink, const char* format, va_list args)
{
    if (!sink) return;
    char text[4096];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    // The text goes as an argument, so a percent sign in it is not formatted again.
    sink->LogPrintf("%s", text);
}

void CLogForwarder::LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ForwardLogV(m_pTarget, format, args);
    va_end(args);
}

void SetClientLogTarget(CLogW32* target)
{
    g_pLogTarget = target;
    g_LogForwarder.SetTarget(target);
}

CLogW32* GetClientLogTarget() { return g_pLogTarget; }

void ClientLogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ForwardLogV(g_pLogTarget, format, args);
    va_end(args);
}
