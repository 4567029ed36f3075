// A client object that answers every operation as an empty game would; test doubles of the client
// library derive from it and override only what they exercise.
#pragma once

#include "interfaces/MJClient.h"

// The class has no fields, so nothing handed to it is kept and no call changes a later answer.
// Queries return 0 or null, and the remaining methods have empty bodies. As every method is marked
// override, a signature changed in CMJClient stops the build here and does not silently leave a
// method unconnected.
class CNullClient : public CMJClient {
public:
    // There are no pixels behind this; a test whose code draws into the buffer has to override it.
    uint16_t* GetScreenBits() override { return nullptr; }
    void UpdateData() override {}
    void UpdateGraphic() override {}
    void UpdateInput() override {}
    // The value is dropped, and the 0 is not an earlier value handed back.
    uint32_t SetUserData(uint32_t dwValue) override { return 0; }
    // Stays 0 even after QuitGame or ClickQuitGame, so a loop that waits for a quit needs a double
    // that overrides this.
    int IsQuitGame() override { return 0; }
    // Neither the buffer nor the size is written. The caller can rely on the return value only.
    int GetSendMessage(char* pBuffer, int* pnSize) override { return 0; }
    // The log is not stored: GetLog gives null even right after this call, so a double that needs
    // one overrides both.
    CLogW32* AttachLog(CLogW32* pLog) override { return nullptr; }
    CLogW32* GetLog() override { return nullptr; }
    // Works like AttachLog: the service is not remembered and GetServiceInterface stays null.
    CMJService* AttachServiceInterface(CMJService* pService) override { return nullptr; }
    CMJService* GetServiceInterface() override { return nullptr; }
    // The mode is not recorded; after ExecuteMode(3), GetExecuteMode still answers 0.
    int ExecuteMode(int eMode) override { return 0; }
    int GetExecuteMode() override { return 0; }
    void GameOption(const GAME_OPTION* pOption) override {}
    // Options passed to GameOption do not reach these queries. With 0 everywhere, music, effects,
    // speech, animation, chat bubbles and the system cursor all count as not disabled.
    int IsBGMDisabled() override { return 0; }
    int IsSoundEffectDisabled() override { return 0; }
    int IsSpeechEffectDisabled() override { return 0; }
    int IsFunnyAnimationDisabled() override { return 0; }
    int IsChatBubbleDisabled() override { return 0; }
    int IsSystemCursorDisabled() override { return 0; }
    int IsMoneyDisplayTotal() override { return 0; }
    // A double whose caller needs another result than 0 from the start has to override this.
    int OnInitial() override { return 0; }
    void OnSetFocus() override {}
    void OnKillFocus() override {}
    void OnExit() override {}
    void OnGameServerConnected() override {}
    void OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname) override {}
    void OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort) override {}
    void GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam) override {}
    void OnEncodenicknameReceived(const char* pszText) override {}
    // The graphic is neither stored nor released, so whatever duty the caller has for it remains
    // with the caller.
    void OnPhotoGraphicReceived(int nUser, tGraphic pGraphic) override {}
    void OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                               int nFrameCount, CList_<int>* pFrameValues) override
    {}
    void OnAvatarReceived(int nUser) override {}
    // The message is not read, and the 0 is returned for whatever content or size.
    int OnReveiveMessage(const char* pBuffer, int nSize) override { return 0; }
    // From here on, the player's moves and the notices to the server do nothing and leave no
    // trace; a test that checks them must record the calls in its own overrides.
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
    void ClickQuitGame() override {}
    // No flag stands behind this, so it answers 0 whether or not ClearRedrawRequest was called
    // before.
    int IsRedrawRequested() override { return 0; }
    void ClearRedrawRequest() override {}
};
