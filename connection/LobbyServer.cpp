#include "connection/LobbyServer.h"

#include "connection/ServerLog.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "interfaces/MJService.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The address text handed to Connect is at most this long (a dotted IPv4 address takes 15).
constexpr int ADDRESS_TEXT_LIMIT = 256;
// The field reader keeps at most this many characters of a field.
constexpr int FIELD_LIMIT = 4095;

// The local exit notice: the server's exit message with reason 5, connection lost.
constexpr int SC_EXIT_CATEGORY = 103;
constexpr int SC_EXIT = 207;
constexpr int SC_EXIT_CONNECTION_LOST = 5;

// Categories whose fields are never written to a log: the service code, and the join request
// with the encoded nickname.
constexpr int CATEGORY_SERVICE_CODE = 123;

// The first field of a message as the service's reader takes it, for use while no service is
// attached: up to the first blank within the budget, strtol rules, 32 bits.
int32_t ReadFirstNumber(const char* p, int nBudget)
{
    char field[FIELD_LIMIT + 1];
    int n = 0;
    for (int i = 0; i < nBudget && p[i] != ' ' && n < FIELD_LIMIT; ++i) field[n++] = p[i];
    field[n] = '\0';
    long long v = std::strtoll(field, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The message as a log line may show it: at most its first zero byte or its size, with the
// secret fields of a service-code line or a join request left out.
void LoggableMessage(const char* p, int nSize, char* pszOut, int nOutSize)
{
    int n = 0;
    for (; n < nSize && n < nOutSize - 1 && p[n] != '\0'; ++n) pszOut[n] = p[n];
    pszOut[n] = '\0';
    char* end = nullptr;
    long category = std::strtol(pszOut, &end, 10);
    if (end != pszOut && category == CATEGORY_SERVICE_CODE && *end == ' ')
        std::snprintf(pszOut, static_cast<size_t>(nOutSize), "%d ***", CATEGORY_SERVICE_CODE);
    else if (std::strncmp(pszOut, "103 107 ", 8) == 0)
        std::snprintf(pszOut, static_cast<size_t>(nOutSize), "103 107 ***");
}

void ReportBadKeySettings()
{
    int bad = 0;
    ReadFrameKeySettings(&bad);
    if (bad & 1)
        ServerErrorLog("%s is not a 32-bit number; the built-in key is used",
                       FRAME_KEY_PLUS_SETTING);
    if (bad & 2)
        ServerErrorLog("%s is not a 32-bit number; the built-in key is used",
                       FRAME_KEY_MINUS_SETTING);
}

} // namespace

CLobbyServer::CLobbyServer()
{
    OpenServerLogFiles();
    ReportBadKeySettings();
    m_pServerConnect = new CServerConnect;
    m_pConnectList = new CConnectList;
}

CLobbyServer::~CLobbyServer()
{
    for (int i = 0; i < m_nLocalCount; ++i) delete[] m_aLocal[i].pText;
    delete m_pConnectList;
    delete m_pServerConnect; // closes the socket
}

void CLobbyServer::LogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ForwardLogV(m_pLog, format, args);
    va_end(args);
}

uint32_t CLobbyServer::SetUserData(uint32_t dwValue)
{
    uint32_t previous = m_dwUserData;
    m_dwUserData = dwValue;
    return previous;
}

int CLobbyServer::IsQuitGame() { return m_bQuit; }

CLogW32* CLobbyServer::AttachLog(CLogW32* pLog)
{
    if (pLog) m_pLog = pLog;
    return m_pLog;
}

CLogW32* CLobbyServer::GetLog() { return m_pLog; }

CMJService* CLobbyServer::AttachServiceInterface(CMJService* pService)
{
    CMJService* previous = m_pService;
    m_pService = pService;
    return previous;
}

CMJService* CLobbyServer::GetServiceInterface() { return m_pService; }

void CLobbyServer::OnExit() {}

int CLobbyServer::OnInitial()
{
    ZGUARD_BEGIN
    m_pConnectList->Add(m_pServerConnect);
    return 1;
    ZGUARD_END(LogPrintf, "CLobbyServer::OnInitial")
}

void CLobbyServer::PushLocalMessage(const char* pText, int32_t nLength)
{
    if (m_nLocalCount >= LOCAL_QUEUE_SIZE) return;
    char* copy = new char[static_cast<size_t>(nLength)];
    std::memcpy(copy, pText, static_cast<size_t>(nLength));
    m_aLocal[m_nLocalCount++] = {copy, nLength};
}

void CLobbyServer::Update()
{
    ZGUARD_BEGIN
    m_pConnectList->Update();
    if (m_pServerConnect && !m_pServerConnect->IsOpen()) {
        if (m_bConnectedOnce && !m_bExitNoticed) {
            char text[32];
            int n = std::snprintf(text, sizeof text, "%d %d %d", SC_EXIT_CATEGORY, SC_EXIT,
                                  SC_EXIT_CONNECTION_LOST);
            PushLocalMessage(text, n + 1); // with its terminating zero
            m_bExitNoticed = 1;
        }
        if (m_bQuitSent) m_bQuit = 1;
    }
    ZGUARD_END(LogPrintf, "CLobbyServer::Update")
}

int CLobbyServer::ReadCategory(const char* pBuffer, int nSize)
{
    if (m_pService) {
        // The reader only reads through the cursor.
        char* cursor = const_cast<char*>(pBuffer);
        return m_pService->PopInt32(&cursor, nSize);
    }
    return nSize > 0 ? ReadFirstNumber(pBuffer, nSize) : 0;
}

int CLobbyServer::SendOutMessage(const char* pBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (!pBuffer) ThrowText("CLobbyServer::SendOutMessage: Send message buffer address is NULL!");
    if (!m_pServerConnect) return 0;
    int category = ReadCategory(pBuffer, nSize);
    if (category == CATEGORY_QUIT) {
        m_pServerConnect->SetCloseWhenDrained();
        m_bQuitSent = 1;
    } else if (category == CATEGORY_DISCONNECT) {
        m_pServerConnect->SetCloseWhenDrained();
        return 1; // not sent: the connection just closes
    }
    if (m_pServerConnect->WriteBuffer(pBuffer, nSize)) return 1;
    char text[MESSAGE_BUFFER_SIZE];
    LoggableMessage(pBuffer, nSize, text, sizeof text);
    LogPrintf("CLobbyServer::SendOutMessage: WriteBuffer: %s Fail!!", text);
    return 0;
    ZGUARD_END(LogPrintf, "CLobbyServer::SendOutMessage(%p, %d)", static_cast<const void*>(pBuffer),
               nSize)
}

int CLobbyServer::GetReceiveMessage(char* pBuffer, int* pnSize)
{
    ZGUARD_BEGIN
    if (!pBuffer || !pnSize) return 0;
    if (m_nLocalCount > 0) {
        LOCAL_MESSAGE message = m_aLocal[0];
        // Too small a buffer keeps the message, as it keeps a received one.
        if (*pnSize < message.nLength) return message.nLength;
        std::memcpy(pBuffer, message.pText, static_cast<size_t>(message.nLength));
        *pnSize = message.nLength;
        delete[] message.pText;
        std::memmove(m_aLocal, m_aLocal + 1,
                     sizeof(LOCAL_MESSAGE) * static_cast<size_t>(m_nLocalCount - 1));
        --m_nLocalCount;
        return message.nLength;
    }
    CPacket* packet = m_pServerConnect ? m_pServerConnect->Received().Front() : nullptr;
    if (!packet) {
        *pnSize = 0;
        return 0;
    }
    int length = packet->Length(); // at most 4000
    if (*pnSize < length) return length;
    char raw[MESSAGE_BUFFER_SIZE + 1];
    std::memcpy(raw, packet->data.data(), static_cast<size_t>(length));
    raw[length] = '\0';
    // The text copy stops at the first zero byte; the bytes after it are handed out as zeros.
    char text[MESSAGE_BUFFER_SIZE] = {};
    if (m_pService)
        m_pService->CharToTCharCopy(text, raw);
    else
        std::memcpy(text, raw, std::strlen(raw) + 1);
    m_pServerConnect->Received().Pop();
    std::memcpy(pBuffer, text, static_cast<size_t>(length));
    *pnSize = length;
    return length;
    ZGUARD_END(LogPrintf, "CLobbyServer::GetReceiveMessage(%p, %p)", static_cast<void*>(pBuffer),
               static_cast<void*>(pnSize))
}

int CLobbyServer::Connect(const char* pszAddress, uint16_t wPort)
{
    ZGUARD_BEGIN
    if (!m_pServerConnect) {
        LogPrintf("m_pServerConnect is Null!");
        return 0;
    }
    char address[ADDRESS_TEXT_LIMIT];
    bool copied = pszAddress && ::strnlen(pszAddress, ADDRESS_TEXT_LIMIT) < ADDRESS_TEXT_LIMIT;
    if (copied) {
        if (m_pService)
            copied = m_pService->TCharToCharCopy(address, pszAddress) != 0;
        else
            std::memcpy(address, pszAddress, std::strlen(pszAddress) + 1);
    }
    if (!copied) {
        LogPrintf("CLobbyServer::Connect: TCharToCharCopy from Addr fail!");
        return 0;
    }
    m_pServerConnect->SetAddress(address, wPort);
    if (m_pServerConnect->Open()) {
        std::snprintf(m_szServerAddress, sizeof m_szServerAddress, "%s", address);
        m_wServerPort = wPort;
        m_bConnectedOnce = 1;
        return 1;
    }
    LogPrintf("CLobbyServer::Connect %s %d Fail!", address, wPort);
    return 0;
    ZGUARD_END(LogPrintf, "CLobbyServer::Connect(%s, %d)", LogText(pszAddress), wPort)
}
