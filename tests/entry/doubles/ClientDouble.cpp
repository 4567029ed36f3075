// A stand-in of the client library: exports LoadClient and ReleaseClient.
#include "DoubleControl.h"

#include "interfaces/GameOption.h"
#include "interfaces/MJClient.h"

#include "foundation/TextException.h"

#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

DOUBLE_CONTROL g_Control;

class CClientDouble : public CMJClient {
public:
    uint16_t* GetScreenBits() override { return nullptr; }
    void UpdateData() override { g_Control.Record("client.UpdateData"); }
    void UpdateGraphic() override { g_Control.Record("client.UpdateGraphic"); }
    void UpdateInput() override { g_Control.Record("client.UpdateInput"); }
    uint32_t SetUserData(uint32_t dwValue) override { return 0; }
    int IsQuitGame() override { return g_Control.nQuit; }
    int GetSendMessage(char* pBuffer, int* pnSize) override
    {
        g_Control.Record("client.GetSendMessage");
        g_Control.Offered.push_back(*pnSize);
        int nCopied = 0;
        if (g_Control.Held.empty()) {
            *pnSize = 0;
        } else {
            const std::string& block = g_Control.Held.front();
            int nLength = static_cast<int>(block.size());
            if (nLength <= *pnSize) {
                std::memcpy(pBuffer, block.data(), block.size());
                nCopied = nLength;
                g_Control.Held.pop_front();
            }
            *pnSize = nLength;
        }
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
        return nullptr;
    }
    CMJService* GetServiceInterface() override { return static_cast<CMJService*>(g_Control.pService); }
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
        if (!pOption) return;
        g_Control.strZone = pOption->szZoneName;
        g_Control.strHall = pOption->szHallName;
        g_Control.strTableName = pOption->szTableName;
        g_Control.nItem0 = pOption->nItem0;
        g_Control.wItem8 = pOption->wItem8;
        g_Control.nOptionCount = pOption->aOptionList.size;
    }
    int IsBGMDisabled() override { return 0; }
    int IsSoundEffectDisabled() override { return 0; }
    int IsSpeechEffectDisabled() override { return 0; }
    int IsFunnyAnimationDisabled() override { return 0; }
    int IsChatBubbleDisabled() override { return 0; }
    int IsSystemCursorDisabled() override { return 0; }
    int IsMoneyDisplayTotal() override { return 0; }
    int OnInitial() override
    {
        g_Control.Record("client.OnInitial");
        return g_Control.nOnInitial;
    }
    void OnSetFocus() override
    {
        g_Control.Record("client.OnSetFocus");
        if (g_Control.nThrow == 1) throw CTextException("boom");
        if (g_Control.nThrow == 2) throw 5;
    }
    void OnKillFocus() override { g_Control.Record("client.OnKillFocus"); }
    void OnExit() override { g_Control.Record("client.OnExit"); }
    void OnGameServerConnected() override { g_Control.Record("client.OnGameServerConnected"); }
    void OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname) override {}
    void OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort) override {}
    void GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam) override {}
    void OnEncodenicknameReceived(const char* pszText) override {}
    void OnPhotoGraphicReceived(int nUser, tGraphic pGraphic) override {}
    void OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic, int nFrameCount,
                               CList_<int>* pFrameValues) override {}
    void OnAvatarReceived(int nUser) override {}
    int OnReveiveMessage(const char* pBuffer, int nSize) override
    {
        g_Control.Record("client.OnReveiveMessage(" + std::to_string(nSize) + ")");
        g_Control.Given.emplace_back(pBuffer, static_cast<size_t>(nSize));
        return 1;
    }
    void RequestDraw() override {}
    void Discard(int nTileKind) override {}
    void ShowFlower(int nTileKind) override {}
    void AbandonPrivateHandToShuffle(int nValue) override {}
    void RetractPrivateHandFromShuffle(int nValue) override {}
    void PrivateHandShuffleDone() override {}
    void MakeSequence(int nFirst, int nSecond) override {}
    void MakeTriplet() override {}
    void MakeQuadruplet() override {}
    void MakeConcealedQuadruplet(int nValue) override {}
    void UpgradeToQuadruplet(int nValue) override {}
    void DeclareWinPattern() override {}
    void DeclareWinPatternAndShow() override {}
    void DeclareWin() override {}
    void Pass() override {}
    void NotifyServerStartPlaying() override {}
    void NotifyServerSeatArranged() override {}
    void NotifyServerReadyToPlay() override {}
    void NotifyServerReadyToNextPlay() override {}
    void NotifyServerReadyToNextRound() override {}
    void NotifyServerItemSelected() override {}
    void NotifyServerShufflePrivateHandDone() override {}
    void NotifyServerCycleReportReaded() override {}
    void GameSettingItem1(uint16_t wValue) override {}
    void GameSettingTableName(const char* pszName) override {}
    void GameSettingItem2(int32_t nValue) override {}
    void GameSettingItem2b(int32_t nValue) override {}
    void GameSettingItem3(uint16_t wValue) override {}
    void GameSettingItem4(uint16_t wValue) override {}
    void GameSettingItem5(uint16_t wValue) override {}
    void GameSettingItem6(uint16_t wValue) override {}
    void GameSettingItem7(int32_t nValue) override {}
    void GameSettingOptionList(const int32_t* pnValues, int nCount) override {}
    void GameSettingItem8(uint16_t wValue) override {}
    void GameSettingItem9(uint16_t wValue) override {}
    void GameSettingItem10(uint16_t wValue) override {}
    void GameSettingItem11(uint16_t wValue) override {}
    void RequestServerTakeOver() override {}
    void RequestPauseGame() override {}
    void QuitGame() override {}
    void DisconnectGame() override {}
    void Chat(const char* pszText) override {}
    void AcceptUser(const char* pszAccount) override {}
    void RejectUser(const char* pszAccount) override {}
    void KickUser(const char* pszAccount) override {}
    void RequestToPlayEffect(int nEffect) override {}
    void RequestToPlaySpeech(int nTone, int nGroup, int nIndex) override {}
    void RequestUseItem(int nItem) override {}
    void RequestToPlayTemper(int nNumber, const char* pszText) override {}
    void AddMessageHistroy(const char* pszText, uint16_t wColor) override {}
    void ClickQuitGame() override { g_Control.Record("client.ClickQuitGame"); }
    int IsRedrawRequested() override { return 0; }
    void ClearRedrawRequest() override {}
};

CClientDouble* g_pClient = nullptr;

} // namespace

EXPORT DOUBLE_CONTROL* DoubleControl() { return &g_Control; }

EXPORT CMJClient* LoadClient()
{
    g_Control.Record("client.LoadClient");
    if (g_Control.bNullObject) return nullptr;
    if (!g_pClient) g_pClient = new CClientDouble;
    return g_pClient;
}

EXPORT void ReleaseClient(CMJClient* pClient)
{
    g_Control.Record("client.ReleaseClient");
    ++g_Control.nReleased;
    if (pClient == g_pClient) {
        delete g_pClient;
        g_pClient = nullptr;
    }
}
