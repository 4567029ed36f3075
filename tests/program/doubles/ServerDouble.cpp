// A stand-in of the server-connection library for the program's tests: no connection, nothing to
// exchange, and always ready to quit (so the program ends when the client quits).
#include "interfaces/Export.h"
#include "interfaces/MJServer.h"

namespace {

class CServerDouble : public CMJServer {
public:
    void Update() override {}
    uint32_t SetUserData(uint32_t dwValue) override { return 0; }
    int IsQuitGame() override { return 1; }
    int GetReceiveMessage(char* pBuffer, int* pnSize) override
    {
        *pnSize = 0;
        return 0;
    }
    int SendOutMessage(const char* pBuffer, int nSize) override { return nSize; }
    int OnInitial() override { return 1; }
    void OnExit() override {}
    CLogW32* AttachLog(CLogW32* pLog) override
    {
        CLogW32* old = m_pLog;
        m_pLog = pLog;
        return old;
    }
    CLogW32* GetLog() override { return m_pLog; }
    CMJService* AttachServiceInterface(CMJService* pService) override
    {
        CMJService* old = m_pService;
        m_pService = pService;
        return old;
    }
    CMJService* GetServiceInterface() override { return m_pService; }
    int Connect(const char* pszAddress, uint16_t wPort) override { return 0; }

private:
    CLogW32* m_pLog = nullptr;
    CMJService* m_pService = nullptr;
};

} // namespace

ZARN_EXPORT CMJServer* LoadServer() { return new CServerDouble; }
ZARN_EXPORT void ReleaseServer(CMJServer* pServer) { delete pServer; }
