/*
 * Passes short diagnostic texts to a trace window through inter-process copy data. TraceSetName
 * and TracePrintf reach one shared client, whose Send looks for the window again on each call, so
 * a window that opens late still receives later lines. The first text that finds a window is
 * preceded by a registration built from the name held at that moment, which is why SetName stores
 * the name before it sends.
 */
#include "host/services/TraceClient.h"

#include "platform/Ipc.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* TraceToken()
{
    const char* setting = std::getenv("TILMORA_TRACE_TOKEN");
    // A variable that is set but empty counts as unset.
    return setting && *setting ? setting : "ZarnTrace";
}

CTraceClient::CTraceClient()
{
    std::snprintf(m_szName, sizeof m_szName, "-NONE %d-", static_cast<int>(gettid()));
}

CTraceClient::~CTraceClient() { Send(TRACE_END, ""); }

void CTraceClient::SetName(const char* name)
{
    if (!name) return;
    std::snprintf(m_szName, sizeof m_szName, "%s", name);
    Send(TRACE_SETNAME, m_szName);
}

void CTraceClient::Send(uint32_t kind, const char* text)
{
    if (!text || !IpcFindWindow(kTraceWindowClass, kTraceWindowTitle)) return;
    // The flag goes up before the nested call, and the kind test backs it, so registration
    // recurses one level at most.
    if (!m_bRegistered && kind != TRACE_REGISTER) {
        m_bRegistered = true; // for good, whether or not the window takes it
        char registration[kNameMax + 64];
        std::snprintf(registration, sizeof registration, "%s %s", m_szName, TraceToken());
        Send(TRACE_REGISTER, registration);
    }
    char buffer[kTextBuffer];
    // Copying through "%s" keeps percent signs in the text literal. The length sent below includes
    // the ending zero, so "abc" travels as 4 bytes.
    std::snprintf(buffer, sizeof buffer, "%s", text);
    IpcSendCopyData(kTraceWindowClass, kTraceWindowTitle, nullptr, kind, buffer,
                    static_cast<uint32_t>(std::strlen(buffer) + 1), m_nTimeoutMs);
}

CTraceClient& TraceClient()
{
    static CTraceClient client;
    return client;
}

void TraceSetName(const char* name) { TraceClient().SetName(name); }

void TracePrintf(const char* format, ...)
{
    if (!format) return;
    char line[CTraceClient::kTextBuffer];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    TraceClient().Send(TRACE_TEXT, line);
}
