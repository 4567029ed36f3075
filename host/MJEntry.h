// The program's one way into the two game libraries: it holds the server interface and the client
// interface, pumps them every frame and forwards every other call after checking the interface.
#pragma once

#include "interfaces/GameOption.h"
#include "interfaces/LogW32.h"
#include "interfaces/MJClient.h"
#include "interfaces/MJServer.h"
#include "interfaces/MJService.h"

#include <cstdint>

class CServiceClientW32;

class CMJEntry {
public:
    constexpr CMJEntry() {}
    virtual ~CMJEntry() {}

    // Every member but the log object becomes null.
    void Reset();

    // 1, or 0 when a field of the record is missing (what was set before stays set).
    int Create(const EntryCreate* pEntryCreate);
    // The server's OnInitial, then the client's; 1 when both succeed.
    int OnInitial();
    int ExecuteMode(int eMode);
    // One frame: server Update, client UpdateData and UpdateInput, then every message from the
    // server to the client and every message from the client to the server.
    void Update();
    void UpdateGraphic();
    // Both quit flags ANDed; 1 when either object is missing, so the main loop ends.
    int IsQuitGame();
    int IsRedrawRequested();
    void ClearRedrawRequest();
    void GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam);
    void OnSetFocus();
    void OnKillFocus();
    void OnQuitGame();
    void OnExit();
    // Blocks until the TCP connect ends; 1 connected (the client then starts its log-in), else 0.
    int Connect(const char* pszAddress, uint16_t wPort);
    int SendOutMessage(const char* pBuffer, int nSize);
    void OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname);
    void OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort);
    void OnEncodenicknameReceived(const char* pszText);
    void OnPhotoGraphicReceived(int nUser, tGraphic pGraphic);
    void OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                               int nFrameCount, CList_<int>* pFrameValues);
    void OnAvatarReceived(int nUser);

    // Each returns the value it replaces.
    CLogW32* AttachLog(CLogW32* pLog);
    CServiceClientW32* AttachService(CServiceClientW32* pService);
    CMJService* AttachServiceClientInterface(CMJService* pService);
    CMJService* AttachServiceServerInterface(CMJService* pService);
    CMJServer* SetServerInterface(CMJServer* pServer);
    CMJClient* SetClientInterface(CMJClient* pClient);

    CMJServer* GetServerInterface() const { return m_pIServer; }
    CMJClient* GetClientInterface() const { return m_pIClient; }
    CLogW32* GetLog() const { return m_pLog; }

private:
    // printf rules into 4096 bytes, then the log object's LogPrintf("%s", text).
    void EntryLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CMJServer* m_pIServer = nullptr;
    CMJClient* m_pIClient = nullptr;
    CLogW32* m_pLog = nullptr;
    CMJService* pIServiceClient = nullptr;
    CMJService* pIServiceServer = nullptr;
    CServiceClientW32* m_pService = nullptr;
    uint32_t m_dwReserved = 0;
};

// The program's one game entry (a plain global, constant-initialized).
extern CMJEntry g_MJEntry;
