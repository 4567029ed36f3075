// The two message queues of the game object, the formatting of requests and the hand-over to and
// from the program.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Factory.h"
#include "table/ZarnGuard.h"
#include "table/protocol/Package.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Limits one formatting step to 4095 bytes of text plus the zero byte.
constexpr int WORK_BUFFER_SIZE = 4096;

// Formats into the work buffer: the text's length without its zero byte, or -1 when it does not
// fit.
int FormatWork(char* pszWork, const char* pszFormat, va_list args)
{
    // vsnprintf returns the length the whole text would need, so 4096 or more means it was cut.
    // 4095 still fits.
    int n = std::vsnprintf(pszWork, WORK_BUFFER_SIZE, pszFormat, args);
    if (n < 0 || n >= WORK_BUFFER_SIZE) return -1;
    return n;
}

// The caller owns the returned package. Null means the data was refused and the package already
// deleted; a failed allocation throws instead.
CPackage* MakePackage(const char* pBuffer, int nSize)
{
    CPackage* pPackage = static_cast<CPackage*>(CreateObject(OBJECT_KIND_PACKAGE));
    if (!pPackage) ThrowText("Memory allocate fail!");
    if (!pPackage->SetData(pBuffer, nSize)) {
        delete pPackage;
        return nullptr;
    }
    return pPackage;
}

} // namespace

// Returns the size including the zero byte: "1 2" gives 4. On failure it returns 0 and leaves the
// buffer as it was, because the text is formatted elsewhere and copied once it is known to fit.
int CZarn::FormatMessage(char* pBuffer, int nCapacity, const char* pszFormat, ...)
{
    if (!pBuffer || nCapacity <= 0 || !pszFormat) return 0;
    char szWork[WORK_BUFFER_SIZE];
    va_list args;
    va_start(args, pszFormat);
    int n = FormatWork(szWork, pszFormat, args);
    va_end(args);
    if (n < 0 || n + 1 > nCapacity) return 0;
    std::memcpy(pBuffer, szWork, static_cast<size_t>(n) + 1);
    return n + 1;
}

// Adds text at the buffer's zero byte, not at nLength, which is only checked for its range. With
// "10 5" in the buffer, adding " 7" returns 7: four old bytes, two new ones and the zero byte.
int CZarn::AppendMessage(char* pBuffer, int nCapacity, int nLength, const char* pszFormat, ...)
{
    if (!pBuffer || nLength < 0 || nCapacity < nLength || !pszFormat) return 0;
    char szWork[WORK_BUFFER_SIZE];
    va_list args;
    va_start(args, pszFormat);
    int n = FormatWork(szWork, pszFormat, args);
    va_end(args);
    if (n < 0) return 0;
    const size_t nText = strnlen(pBuffer, static_cast<size_t>(nCapacity));
    if (nText >= static_cast<size_t>(nCapacity)) return 0; // no zero byte inside the buffer
    if (nText + static_cast<size_t>(n) + 1 > static_cast<size_t>(nCapacity)) return 0;
    std::memcpy(pBuffer + nText, szWork, static_cast<size_t>(n) + 1);
    return static_cast<int>(nText) + n + 1;
}

// Nothing is transmitted here: the package waits in m_lstSend until the program collects it. Null
// or empty input throws.
void CZarn::WriteMessage(const char* pBuffer, int nSize)
{
    ZARN_GUARD_BEGIN
    if (!pBuffer) ThrowText("Send message buffer address is NULL!");
    if (nSize <= 0) ThrowText("Send message buffer size is less or equal to zero!");
    CPackage* pPackage = MakePackage(pBuffer, nSize);
    if (!pPackage) {
        ClientLogPrintf("CZarn::WriteMessage: CPackage::SetData fail!");
        return;
    }
    m_lstSend.push_back(pPackage);
    ZARN_GUARD_END("CZarn::WriteMessage(%p, %d)", static_cast<const void*>(pBuffer), nSize)
}

// The common way to send: formats and queues in one step. Text that is too long is refused whole,
// never cut.
void CZarn::SendRequest(const char* pszFormat, ...)
{
    char szWork[WORK_BUFFER_SIZE];
    va_list args;
    va_start(args, pszFormat);
    int n = FormatWork(szWork, pszFormat, args);
    va_end(args);
    if (n < 0) {
        ClientLogPrintf("CZarn::SendRequest: message longer than %d bytes refused",
                        WORK_BUFFER_SIZE - 1);
        return;
    }
    // The zero byte is part of the message, hence the extra one.
    WriteMessage(szWork, n + 1);
}

// On entry *pnSize is the buffer's capacity. If the front message is larger, its length is
// returned and it stays queued: with room for 100 and a message of 120, the result is 120 and
// *pnSize remains 100. An empty queue sets *pnSize to 0, so the caller must set the capacity again
// before each call.
int CZarn::GetSendMessage(char* pBuffer, int* pnSize)
{
    ZARN_GUARD_BEGIN
    if (!pBuffer || !pnSize) return 0;
    if (m_lstSend.empty()) {
        *pnSize = 0;
        return 0;
    }
    CPackage* pPackage = m_lstSend.front();
    const int nLength = pPackage->Size();
    if (*pnSize < nLength) return nLength;
    std::memcpy(pBuffer, pPackage->Data(), static_cast<size_t>(nLength));
    *pnSize = nLength;
    m_lstSend.pop_front();
    delete pPackage;
    return nLength;
    ZARN_GUARD_END("CZarn::GetSendMessage(%p, %p)", static_cast<void*>(pBuffer),
                   static_cast<void*>(pnSize))
}

// Stores the message for ProcessNetMessage and decodes nothing. Returns 0 when queued and -1 when
// the package refuses the data.
int CZarn::OnReveiveMessage(const char* pBuffer, int nSize)
{
    ZARN_GUARD_BEGIN
    if (!pBuffer) ThrowText("Reveived message buffer address is NULL!");
    if (nSize <= 0) ThrowText("Reveived message buffer size is less or equal to zero!");
    CPackage* pPackage = MakePackage(pBuffer, nSize);
    if (!pPackage) return -1;
    m_lstReceived.push_back(pPackage);
    return 0;
    ZARN_GUARD_END("CZarn::OnReveiveMessage(%p, %d)", static_cast<const void*>(pBuffer), nSize)
}

// Works in order of arrival until the queue is empty, which includes messages that arrive while
// another is being decoded.
void CZarn::ProcessNetMessage()
{
    ZARN_GUARD_BEGIN
    while (!m_lstReceived.empty()) {
        // Taken off the queue first: a message whose decoding fails is not decoded again.
        std::unique_ptr<CPackage> pPackage(m_lstReceived.front());
        m_lstReceived.pop_front();
        if (pPackage->Data() && pPackage->Size() > 0)
            MessageEvent(pPackage->Data(), pPackage->Size());
    }
    ZARN_GUARD_END("CZarn::ProcessNetMessage")
}
