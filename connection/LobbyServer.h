// The server object of the server-connection library: the program drives it once per frame
// through the server interface; it owns the one connection to the game server.
#pragma once

#include "connection/NetObject.h"
#include "interfaces/MJServer.h"

#include <cstdint>

class CLobbyServer : public CMJServer {
public:
    static constexpr int LOCAL_QUEUE_SIZE = 64;
    static constexpr int MESSAGE_BUFFER_SIZE = 4096;
    static constexpr int CATEGORY_QUIT = 105;
    static constexpr int CATEGORY_DISCONNECT = 200;

    CLobbyServer();
    ~CLobbyServer() override;

    void Update() override;
    uint32_t SetUserData(uint32_t dwValue) override;
    int IsQuitGame() override;
    int GetReceiveMessage(char* pBuffer, int* pnSize) override;
    int SendOutMessage(const char* pBuffer, int nSize) override;
    int OnInitial() override;
    void OnExit() override;
    CLogW32* AttachLog(CLogW32* pLog) override;
    CLogW32* GetLog() override;
    CMJService* AttachServiceInterface(CMJService* pService) override;
    CMJService* GetServiceInterface() override;
    int Connect(const char* pszAddress, uint16_t wPort) override;

    // Formats into 4096 bytes and hands the text to the attached log object as "%s".
    void LogPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CServerConnect* GetServerConnect() { return m_pServerConnect; }
    const char* GetServerAddress() const { return m_szServerAddress; }
    uint16_t GetServerPort() const { return m_wServerPort; }

private:
    struct LOCAL_MESSAGE {
        char* pText;
        int32_t nLength;
    };

    int ReadCategory(const char* pBuffer, int nSize);
    void PushLocalMessage(const char* pText, int32_t nLength);

    CServerConnect* m_pServerConnect;
    CConnectList* m_pConnectList;
    uint32_t m_dwUserData = 0;
    int m_bQuit = 0;
    char m_szServerAddress[20] = {};
    uint16_t m_wServerPort = 0;
    CLogW32* m_pLog = nullptr;
    CMJService* m_pService = nullptr;
    int m_bQuitSent = 0;
    int m_bExitNoticed = 0;
    int m_bConnectedOnce = 0;
    LOCAL_MESSAGE m_aLocal[LOCAL_QUEUE_SIZE] = {};
    int m_nLocalCount = 0;
};
