/*
 * Carries calls between the host program and the two game interfaces, checking the pointers first.
 * Create takes the interfaces and services from a creation record, OnInitial then starts the
 * server and the client, and Update moves messages between them once per frame. The window, lobby
 * and avatar events are forwarded to the client, while Connect and SendOutMessage go to the
 * server. Until the interfaces are set, the forwards do nothing or return a fixed value.
 */
#include "host/MJEntry.h"

#include "foundation/TextException.h"

#include <cstdarg>
#include <cstdio>

// Initialized at compile time, so code that runs during the start-up of other globals already
// finds valid null members here.
constinit CMJEntry g_MJEntry;

namespace {
// Every message block crosses the pump in a buffer of this size.
constexpr int kMessageBuffer = 4096;
} // namespace

void CMJEntry::EntryLog(const char* format, ...)
{
    // Without a log object the line is dropped, so the methods may be called before AttachLog.
    if (!m_pLog || !format) return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_pLog->LogPrintf("%s", text);
}

void CMJEntry::Reset()
{
    m_pIServer = nullptr;
    m_pIClient = nullptr;
    pIServiceClient = nullptr;
    pIServiceServer = nullptr;
    m_pService = nullptr;
    m_dwReserved = 0;
}

CLogW32* CMJEntry::AttachLog(CLogW32* pLog)
{
    CLogW32* pPrevious = m_pLog;
    // Null leaves the present log object in place, so AttachLog(nullptr) only reads it.
    if (pLog) m_pLog = pLog;
    return pPrevious;
}

CServiceClientW32* CMJEntry::AttachService(CServiceClientW32* pService)
{
    CServiceClientW32* pPrevious = m_pService;
    // Null is stored here, unlike in AttachLog, so passing null detaches the service.
    m_pService = pService;
    return pPrevious;
}

CMJService* CMJEntry::AttachServiceClientInterface(CMJService* pService)
{
    ZGUARD_BEGIN
    CMJService* pPrevious = pIServiceClient;
    if (!pService) return pPrevious;
    pIServiceClient = pService;
    // The service reaches the client only if the client is already set. SetClientInterface does
    // not hand on a stored service, so the interface has to be set first, as Create does.
    if (m_pIClient) m_pIClient->AttachServiceInterface(pService);
    return pPrevious;
    ZGUARD_END(EntryLog, "CMJEntry::AttachServiceClientInterface(%p)", static_cast<void*>(pService))
}

CMJService* CMJEntry::AttachServiceServerInterface(CMJService* pService)
{
    ZGUARD_BEGIN
    CMJService* pPrevious = pIServiceServer;
    if (!pService) return pPrevious;
    pIServiceServer = pService;
    // The same order holds for the server: SetServerInterface has to come before this call.
    if (m_pIServer) m_pIServer->AttachServiceInterface(pService);
    return pPrevious;
    ZGUARD_END(EntryLog, "CMJEntry::AttachServiceServerInterface(%p)", static_cast<void*>(pService))
}

CMJServer* CMJEntry::SetServerInterface(CMJServer* pServer)
{
    CMJServer* pPrevious = m_pIServer;
    if (pServer) m_pIServer = pServer;
    return pPrevious;
}

CMJClient* CMJEntry::SetClientInterface(CMJClient* pClient)
{
    CMJClient* pPrevious = m_pIClient;
    if (pClient) m_pIClient = pClient;
    return pPrevious;
}

int CMJEntry::Create(const EntryCreate* pEntryCreate)
{
    ZGUARD_BEGIN
    if (!pEntryCreate) {
        EntryLog("CMJEntry::Create pEntryCreate is NULL");
        return 0;
    }
    if (!pEntryCreate->pIServer) {
        EntryLog("CMJEntry::Create pEntryCreate->pIServer is NULL");
        return 0;
    }
    // Fields are stored one by one as they pass their check. A record that lacks only
    // pIServiceClient therefore returns 0 with both interfaces already replaced.
    SetServerInterface(pEntryCreate->pIServer);
    if (!pEntryCreate->pIClient) {
        EntryLog("CMJEntry::Create pEntryCreate->pIClient is NULL");
        return 0;
    }
    SetClientInterface(pEntryCreate->pIClient);
    if (!pEntryCreate->pIServiceClient) {
        EntryLog("CMJEntry::Create pEntryCreate->pIServiceClient is NULL");
        return 0;
    }
    AttachServiceClientInterface(pEntryCreate->pIServiceClient);
    if (!pEntryCreate->pIServiceServer) {
        EntryLog("CMJEntry::Create pEntryCreate->pIServiceServer is NULL");
        return 0;
    }
    AttachServiceServerInterface(pEntryCreate->pIServiceServer);
    // This and the next call need the client stored above. The result of ExecuteMode does not
    // change what Create returns.
    ExecuteMode(pEntryCreate->eExecuteMode);
    m_pIClient->GameOption(&pEntryCreate->GameOption);
    return 1;
    ZGUARD_END(EntryLog, "CMJEntry::Create(%p)", static_cast<const void*>(pEntryCreate))
}

int CMJEntry::OnInitial()
{
    ZGUARD_BEGIN
    if (!m_pIServer) {
        EntryLog("CMJEntry::OnInitial: m_pIServer is NULL!");
        return 0;
    }
    if (!m_pIClient) {
        EntryLog("CMJEntry::OnInitial: m_pIClient is NULL!");
        return 0;
    }
    if (!m_pIServer->OnInitial()) {
        EntryLog("CMJEntry::OnInitial: CMJServer::OnInitial fail!");
        return 0;
    }
    // The client starts only after the server has succeeded. When the client fails, the server
    // stays initialized and the caller gets 0.
    if (!m_pIClient->OnInitial()) {
        EntryLog("CMJEntry::OnInitial: CMJClient::OnInitial fail!");
        return 0;
    }
    return 1;
    ZGUARD_END(EntryLog, "CMJEntry::OnInitial")
}

int CMJEntry::ExecuteMode(int eMode)
{
    ZGUARD_BEGIN
    if (!m_pIClient) {
        EntryLog("CMJEntry::ExecuteMode m_pIClient is NULL");
        return 0;
    }
    return m_pIClient->ExecuteMode(eMode);
    ZGUARD_END(EntryLog, "CMJEntry::ExecuteMode(%d)", eMode)
}

void CMJEntry::Update()
{
    ZGUARD_BEGIN
    if (!m_pIServer || !m_pIClient) return;
    m_pIServer->Update();
    m_pIClient->UpdateData();
    m_pIClient->UpdateInput();

    // One buffer serves both loops, so each message must be handed over before the next call
    // overwrites it.
    char buffer[kMessageBuffer];
    // A block passes only when both lengths agree and fit the buffer; anything else (a message
    // longer than the buffer, lengths that disagree, a negative length) ends the pump.
    for (;;) {
        // nSize goes in as the capacity and comes back as the message length, so it is set again
        // on each pass.
        int nSize = kMessageBuffer;
        int nSizeReceive = m_pIServer->GetReceiveMessage(buffer, &nSize);
        // An empty queue must report 0 in both places. A return of 0 with nSize still at 4096 is a
        // disagreement and throws, while 120 and 120 is forwarded as a message of 120 bytes.
        if (nSizeReceive == 0 && nSize == 0) break;
        if (nSizeReceive != nSize || nSize < 0 || nSize > kMessageBuffer)
            ThrowTextF("Received Message: Buffer size not enough!(nSizeReceive=%d nSize=%d)",
                       nSizeReceive, nSize);
        m_pIClient->OnReveiveMessage(buffer, nSize);
    }
    // The client's queue is emptied after the server's messages are delivered, so answers the
    // client queued while handling them can leave in the same frame.
    for (;;) {
        int nSize = kMessageBuffer;
        int nSizeSend = m_pIClient->GetSendMessage(buffer, &nSize);
        if (nSizeSend == 0 && nSize == 0) break;
        if (nSizeSend != nSize || nSize < 0 || nSize > kMessageBuffer)
            ThrowTextF("Sended Message: Buffer size not enough!(nSizeSend=%d nSize=%d)", nSizeSend,
                       nSize);
        m_pIServer->SendOutMessage(buffer, nSize);
    }
    ZGUARD_END(EntryLog, "CMJEntry::Update")
}

void CMJEntry::UpdateGraphic()
{
    if (m_pIClient) m_pIClient->UpdateGraphic();
}

int CMJEntry::IsQuitGame()
{
    if (!m_pIClient || !m_pIServer) return 1;
    // The bitwise AND calls both methods even when the first returns 0. It also compares bits: 1
    // and 1 give 1, but 2 and 1 give 0, so both sides must use the same nonzero value.
    return m_pIClient->IsQuitGame() & m_pIServer->IsQuitGame();
}

int CMJEntry::IsRedrawRequested() { return m_pIClient ? m_pIClient->IsRedrawRequested() : 0; }

void CMJEntry::ClearRedrawRequest()
{
    if (m_pIClient) m_pIClient->ClearRedrawRequest();
}

void CMJEntry::GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam)
{
    if (m_pIClient) m_pIClient->GUIMessageCallback(nMessage, wParam, lParam);
}

void CMJEntry::OnSetFocus()
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnSetFocus();
    ZGUARD_END(EntryLog, "CMJEntry::OnSetFocus")
}

void CMJEntry::OnKillFocus()
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnKillFocus();
    ZGUARD_END(EntryLog, "CMJEntry::OnKillFocus")
}

// Does not end the main loop by itself. The client takes the request, and IsQuitGame still needs
// the flag of the server as well.
void CMJEntry::OnQuitGame()
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->ClickQuitGame();
    ZGUARD_END(EntryLog, "CMJEntry::OnQuitGame")
}

void CMJEntry::OnExit()
{
    // The server exits before the client, and each is checked alone, so one of them is still told
    // when the other is null.
    ZGUARD_BEGIN
    if (m_pIServer) m_pIServer->OnExit();
    if (m_pIClient) m_pIClient->OnExit();
    ZGUARD_END(EntryLog, "CMJEntry::OnExit")
}

int CMJEntry::Connect(const char* pszAddress, uint16_t wPort)
{
    try {
        if (!pszAddress) {
            EntryLog("CMJEntry::Connect ip is NULL");
            return 0;
        }
        if (!m_pIServer) return 0;
        // Only a result of exactly 1 counts as connected; any other value is logged and reported
        // as 0.
        if (m_pIServer->Connect(pszAddress, wPort) == 1) {
            // The client hears of the connection before the caller does, so its log-in can already
            // be under way when Connect returns.
            if (m_pIClient) m_pIClient->OnGameServerConnected();
            return 1;
        }
        EntryLog("CMJServer::Connect(%s, %d) fail", pszAddress, wPort);
        return 0;
    } catch (...) {
        // The same line for a thrown text and for anything else.
        EntryLog("CMJEntry::Connect(%s %d) catch exception!", LogText(pszAddress), wPort);
        // The failure is passed on after the log line, so the caller must be ready for an
        // exception as well as for 0.
        throw;
    }
}

int CMJEntry::SendOutMessage(const char* pBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (!m_pIServer) return 0;
    return m_pIServer->SendOutMessage(pBuffer, nSize);
    ZGUARD_END(EntryLog, "CMJEntry::SendOutMessage(%p, %d)", static_cast<const void*>(pBuffer),
               nSize)
}

void CMJEntry::OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname)
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnAccount_NicknameReceived(pszAccount, pszNickname);
    ZGUARD_END(EntryLog, "CMJEntry::OnAccount_NicknameReceived(%s %s)", LogText(pszAccount),
               LogText(pszNickname))
}

void CMJEntry::OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort)
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnGameServerAddressReceived(pszAddress, wPort);
    ZGUARD_END(EntryLog, "CMJEntry::OnGameServerAddressReceived(%s, %d)", LogText(pszAddress),
               wPort)
}

void CMJEntry::OnEncodenicknameReceived(const char* pszText)
{
    // The encoded nickname is a secret: the guard names its address only.
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnEncodenicknameReceived(pszText);
    ZGUARD_END(EntryLog, "CMJEntry::OnEncodenicknameReceived(%p)",
               static_cast<const void*>(pszText))
}

void CMJEntry::OnPhotoGraphicReceived(int nUser, tGraphic pGraphic)
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnPhotoGraphicReceived(nUser, pGraphic);
    ZGUARD_END(EntryLog, "CMJEntry::OnPhotoGraphicReceived(%d, %p)", nUser,
               static_cast<void*>(pGraphic))
}

void CMJEntry::OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                                     int nFrameCount, CList_<int>* pFrameValues)
{
    ZGUARD_BEGIN
    if (m_pIClient)
        m_pIClient->OnAvatarLayerReceived(nUser, nOrder, nX, nY, pGraphic, nFrameCount,
                                          pFrameValues);
    ZGUARD_END(EntryLog, "CMJEntry::OnAvatarLayerReceived(%d, %d, %d, %d, %p, %d, %p)", nUser,
               nOrder, nX, nY, static_cast<void*>(pGraphic), nFrameCount,
               static_cast<void*>(pFrameValues))
}

void CMJEntry::OnAvatarReceived(int nUser)
{
    ZGUARD_BEGIN
    if (m_pIClient) m_pIClient->OnAvatarReceived(nUser);
    ZGUARD_END(EntryLog, "CMJEntry::OnAvatarReceived(%d)", nUser)
}
