// A stand-in of the client library: exports LoadClient and ReleaseClient.
#include "interfaces/Export.h"
#include "DoubleControl.h"

#include "interfaces/GameOption.h"
#include "interfaces/MJClient.h"
#include "tests/support/NullClient.h"

#include "interfaces/TextException.h"

#include <cstring>

namespace {

// Lives as long as the loaded library, not the client object, so a test can still read the journal
// and counters after ReleaseClient has deleted the object.
DOUBLE_CONTROL g_Control;

class CClientDouble : public CNullClient {
public:
    void UpdateData() override { g_Control.Record("client.UpdateData"); }
    void UpdateGraphic() override { g_Control.Record("client.UpdateGraphic"); }
    void UpdateInput() override { g_Control.Record("client.UpdateInput"); }
    int IsQuitGame() override { return g_Control.nQuit; }
    int GetSendMessage(char* pBuffer, int* pnSize) override
    {
        g_Control.Record("client.GetSendMessage");
        // The offered size has to be saved first, because *pnSize is overwritten below with the
        // block's length.
        g_Control.Offered.push_back(*pnSize);
        int nCopied = 0;
        if (g_Control.Held.empty()) {
            *pnSize = 0;
        } else {
            const std::string& block = g_Control.Held.front();
            int nLength = static_cast<int>(block.size());
            // With a 6-byte block and *pnSize 4, nothing is copied, the call returns 0, *pnSize
            // becomes 6 and the block stays at the front. A second call offering 6 or more copies
            // it and removes it.
            if (nLength <= *pnSize) {
                std::memcpy(pBuffer, block.data(), block.size());
                nCopied = nLength;
                // block refers to the element removed here, so it must not be used after this
                // line; nLength was taken earlier for that reason.
                g_Control.Held.pop_front();
            }
            *pnSize = nLength;
        }
        // Replaces the return value only: *pnSize and the queue keep the honest result. The
        // setting is not cleared here, so it holds for further calls until the test sets it
        // negative again.
        if (g_Control.nLieReturn >= 0) nCopied = g_Control.nLieReturn;
        return nCopied;
    }
    CLogW32* AttachLog(CLogW32* pLog) override
    {
        g_Control.Record("client.AttachLog");
        g_Control.pLog = pLog;
        return nullptr;
    }
    CLogW32* GetLog() override { return static_cast<CLogW32*>(g_Control.pLog); }
    CMJService* AttachServiceInterface(CMJService* pService) override
    {
        g_Control.Record("client.AttachServiceInterface");
        g_Control.pService = pService;
        // Answers null even when a service was attached before; the current one is read through
        // GetServiceInterface.
        return nullptr;
    }
    CMJService* GetServiceInterface() override
    {
        return static_cast<CMJService*>(g_Control.pService);
    }
    int ExecuteMode(int eMode) override
    {
        g_Control.Record("client.ExecuteMode(" + std::to_string(eMode) + ")");
        g_Control.nExecuteMode = eMode;
        return 1;
    }
    int GetExecuteMode() override { return g_Control.nExecuteMode; }
    void GameOption(const GAME_OPTION* pOption) override
    {
        g_Control.Record("client.GameOption");
        ++g_Control.nGameOptionCalls;
        // A null option is still journalled and counted, but the fields copied from an earlier
        // option keep their values.
        if (!pOption) return;
        g_Control.strZone = pOption->szZoneName;
        g_Control.strHall = pOption->szHallName;
        g_Control.strTableName = pOption->szTableName;
        g_Control.nItem0 = pOption->nItem0;
        g_Control.wItem8 = pOption->wItem8;
        g_Control.nOptionCount = pOption->aOptionList.size;
    }
    int OnInitial() override
    {
        g_Control.Record("client.OnInitial");
        return g_Control.nOnInitial;
    }
    void OnSetFocus() override
    {
        g_Control.Record("client.OnSetFocus");
        // The journal entry is made before the throw, so a test can see that the call arrived. The
        // int in the second case is not a CTextException and exercises the caller's handling of
        // other exceptions.
        if (g_Control.nThrow == 1) throw CTextException("boom");
        if (g_Control.nThrow == 2) throw 5;
    }
    void OnKillFocus() override { g_Control.Record("client.OnKillFocus"); }
    void OnExit() override { g_Control.Record("client.OnExit"); }
    void OnGameServerConnected() override { g_Control.Record("client.OnGameServerConnected"); }
    void OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                               int nFrameCount, CList_<int>* pFrameValues) override
    {}
    int OnReveiveMessage(const char* pBuffer, int nSize) override
    {
        g_Control.Record("client.OnReveiveMessage(" + std::to_string(nSize) + ")");
        // Built from pointer and length, so zero bytes inside the message are kept.
        g_Control.Given.emplace_back(pBuffer, static_cast<size_t>(nSize));
        return 1;
    }
    void ClickQuitGame() override { g_Control.Record("client.ClickQuitGame"); }
};

CClientDouble* g_pClient = nullptr;

} // namespace

ZARN_EXPORT DOUBLE_CONTROL* DoubleControl() { return &g_Control; }

ZARN_EXPORT CMJClient* LoadClient()
{
    g_Control.Record("client.LoadClient");
    if (g_Control.bNullObject) return nullptr;
    // One object exists at a time: a second LoadClient without a release returns the same pointer.
    if (!g_pClient) g_pClient = new CClientDouble;
    return g_pClient;
}

ZARN_EXPORT void ReleaseClient(CMJClient* pClient)
{
    g_Control.Record("client.ReleaseClient");
    ++g_Control.nReleased;
    // A pointer other than the current object is counted in nReleased but not deleted. Clearing
    // g_pClient makes the next LoadClient build a new object and keeps a repeated release from
    // deleting twice.
    if (pClient == g_pClient) {
        delete g_pClient;
        g_pClient = nullptr;
    }
}
