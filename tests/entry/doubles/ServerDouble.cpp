// A stand-in of the server-connection library: exports LoadServer and ReleaseServer.
#include "DoubleControl.h"
#include "interfaces/Export.h"

#include "interfaces/MJServer.h"

#include "interfaces/TextException.h"

#include <cstring>

namespace {

// This library's own control block, separate from the client double's because both sit in unnamed
// namespaces. Tests set answers here before a call and read the records afterwards.
DOUBLE_CONTROL g_Control;

class CServerDouble : public CMJServer {
public:
    void Update() override { g_Control.Record("server.Update"); }
    uint32_t SetUserData(uint32_t dwValue) override { return 0; }
    int IsQuitGame() override { return g_Control.nQuit; }
    int GetReceiveMessage(char* pBuffer, int* pnSize) override
    {
        g_Control.Record("server.GetReceiveMessage");
        // Keeps the caller's capacity as it was passed in; further down the same variable carries
        // the block length out.
        g_Control.Offered.push_back(*pnSize);
        int nCopied = 0;
        // An empty queue reports size 0 and returns 0, whereas a block that is too large returns 0
        // with a size above the one offered. The caller tells the two apart by *pnSize.
        if (g_Control.Held.empty()) {
            *pnSize = 0;
        } else {
            const std::string& block = g_Control.Held.front();
            int nLength = static_cast<int>(block.size());
            // A block exactly as long as the offered size still fits: 10 bytes into 10 are copied
            // and removed, 10 into 9 are left queued with *pnSize set to 10.
            if (nLength <= *pnSize) {
                std::memcpy(pBuffer, block.data(), block.size());
                nCopied = nLength;
                g_Control.Held.pop_front();
            }
            *pnSize = nLength;
        }
        // Zero counts as an override too, so a copied block can be reported as 0 bytes although it
        // has already left the queue.
        if (g_Control.nLieReturn >= 0) nCopied = g_Control.nLieReturn;
        return nCopied;
    }
    int SendOutMessage(const char* pBuffer, int nSize) override
    {
        g_Control.Record("server.SendOutMessage(" + std::to_string(nSize) + ")");
        g_Control.Given.emplace_back(pBuffer, static_cast<size_t>(nSize));
        // Reports the whole message as sent, so a partial send does not occur with this double.
        return nSize;
    }
    int OnInitial() override
    {
        g_Control.Record("server.OnInitial");
        return g_Control.nOnInitial;
    }
    void OnExit() override { g_Control.Record("server.OnExit"); }
    CLogW32* AttachLog(CLogW32* pLog) override
    {
        g_Control.Record("server.AttachLog");
        g_Control.pLog = pLog;
        return nullptr;
    }
    CLogW32* GetLog() override { return static_cast<CLogW32*>(g_Control.pLog); }
    CMJService* AttachServiceInterface(CMJService* pService) override
    {
        g_Control.Record("server.AttachServiceInterface");
        g_Control.pService = pService;
        return nullptr;
    }
    CMJService* GetServiceInterface() override
    {
        return static_cast<CMJService*>(g_Control.pService);
    }
    int Connect(const char* pszAddress, uint16_t wPort) override
    {
        // The address goes into a std::string and must not be null. Address "host" and port 80 are
        // recorded as "server.Connect(host:80)", before either throw below.
        g_Control.Record("server.Connect(" + std::string(pszAddress) + ":" + std::to_string(wPort) +
                         ")");
        if (g_Control.nThrow == 1) throw CTextException("boom");
        if (g_Control.nThrow == 2) throw 5;
        return g_Control.nConnect;
    }
};

CServerDouble* g_pServer = nullptr;

} // namespace

ZARN_EXPORT DOUBLE_CONTROL* DoubleControl() { return &g_Control; }

ZARN_EXPORT CMJServer* LoadServer()
{
    g_Control.Record("server.LoadServer");
    if (g_Control.bNullObject) return nullptr;
    // The object is created on first demand and reused until ReleaseServer deletes it; its answers
    // come from g_Control, so they carry over to a new object.
    if (!g_pServer) g_pServer = new CServerDouble;
    return g_pServer;
}

ZARN_EXPORT void ReleaseServer(CMJServer* pServer)
{
    g_Control.Record("server.ReleaseServer");
    ++g_Control.nReleased;
    // Only the object handed out by LoadServer is deleted, though each release is journalled and
    // counted, whichever pointer it brings.
    if (pServer == g_pServer) {
        delete g_pServer;
        g_pServer = nullptr;
    }
}
