// The client interface of the client library's game object: 88 operations in a fixed order.
#pragma once

#include "interfaces/Types.h"

#include <cstdint>

// Declared only by name because the interface handles them through pointers; code that looks
// inside them includes their own headers.
class CLogW32;
class CMJService;
struct GAME_OPTION;

// Callers reach these operations by their position in the virtual table, so the order is a binary
// contract between separately built modules. Inserting, removing or swapping an entry makes a
// caller built earlier run a different operation without any link error. Add operations after the
// last one and rebuild both sides together.
class CMJClient {
public:
    // The destructor counts as one operation here, but under the Itanium C++ ABI used on Linux it
    // fills two table entries. Operation 1 is therefore the third function pointer, and operation
    // n sits at entry n + 1 counted from zero.
    virtual ~CMJClient() {}                                               // 0
    // The pixels are 16 bits each. The call gives no width, height or pitch, so the caller must
    // know the layout by other means.
    virtual uint16_t* GetScreenBits() = 0;                                // 1
    virtual void UpdateData() = 0;                                        // 2
    virtual void UpdateGraphic() = 0;                                     // 3
    virtual void UpdateInput() = 0;                                       // 4
    virtual uint32_t SetUserData(uint32_t dwValue) = 0;                   // 5
    virtual int IsQuitGame() = 0;                                         // 6
    // The buffer's capacity has no parameter of its own; both sides must agree on what pnSize
    // holds on entry and on the largest message.
    virtual int GetSendMessage(char* pBuffer, int* pnSize) = 0;           // 7
    // A plain CLogW32 serves as a silent sink, since its LogPrintf drops the text.
    virtual CLogW32* AttachLog(CLogW32* pLog) = 0;                        // 8
    virtual CLogW32* GetLog() = 0;                                        // 9
    virtual CMJService* AttachServiceInterface(CMJService* pService) = 0; // 10
    virtual CMJService* GetServiceInterface() = 0;                        // 11
    // The mode crosses as a plain int; the launch modes in GameOption.h run from EXECUTE_NONE (0)
    // to EXECUTE_DETAIL (4).
    virtual int ExecuteMode(int eMode) = 0;                               // 12
    virtual int GetExecuteMode() = 0;                                     // 13
    // The record holds CAryE_ arrays that own their memory, so both sides need the same layout of
    // GAME_OPTION. A receiver that keeps the options needs its own copy of the record, which
    // duplicates each array, and not just the pointer.
    virtual void GameOption(const GAME_OPTION* pOption) = 0;              // 14
    // Operations 15 to 21 follow the order of CMJService operations 118 to 124, so 15 stands
    // beside BGMConfig. Six of these names ask whether something is disabled, so mind the sense of
    // the answer when relating the two.
    virtual int IsBGMDisabled() = 0;                                      // 15
    virtual int IsSoundEffectDisabled() = 0;                              // 16
    virtual int IsSpeechEffectDisabled() = 0;                             // 17
    virtual int IsFunnyAnimationDisabled() = 0;                           // 18
    virtual int IsChatBubbleDisabled() = 0;                               // 19
    virtual int IsSystemCursorDisabled() = 0;                             // 20
    virtual int IsMoneyDisplayTotal() = 0;                                // 21
    virtual int OnInitial() = 0;                                          // 22
    virtual void OnSetFocus() = 0;                                        // 23
    virtual void OnKillFocus() = 0;                                       // 24
    virtual void OnExit() = 0;                                            // 25
    virtual void OnGameServerConnected() = 0;                             // 26
    virtual void OnAccount_NicknameReceived(const char* pszAccount,
                                            const char* pszNickname) = 0;                 // 27
    virtual void OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort) = 0; // 28
    // The two parameters are intptr_t so that either can carry a pointer on a 64-bit target, where
    // an int would cut it.
    virtual void GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam) = 0;  // 29
    // CMJService::RequestEncodenickname returns only an int, so the text itself needs this
    // separate way in.
    virtual void OnEncodenicknameReceived(const char* pszText) = 0;                       // 30
    virtual void OnPhotoGraphicReceived(int nUser, tGraphic pGraphic) = 0;                // 31
    // Describes one layer with the same six values that CMJService::GetAvatarData gives through
    // pointers. This call names the player by nUser, that one by nPlatformID, so the two numbers
    // must not be mixed.
    virtual void OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                                       int nFrameCount, CList_<int>* pFrameValues) = 0; // 32
    // Carries no picture, since layers arrive one call at a time through operation 32; this one
    // concerns the user's avatar as a whole.
    virtual void OnAvatarReceived(int nUser) = 0;                                       // 33
    // The explicit size lets a message contain zero bytes, so the buffer must not be measured as a
    // C string.
    virtual int OnReveiveMessage(const char* pBuffer, int nSize) = 0;                   // 34
    virtual void RequestDraw() = 0;                                                     // 35
    virtual void Discard(int nTileKind) = 0;                                            // 36
    virtual void ShowFlower(int nTileKind) = 0;                                         // 37
    virtual void AbandonPrivateHandToShuffle(int nValue) = 0;                           // 38
    virtual void RetractPrivateHandFromShuffle(int nValue) = 0;                         // 39
    virtual void PrivateHandShuffleDone() = 0;                                          // 40
    // Two values are needed because a claimed tile can complete different runs: a 5 fits with 3-4,
    // 4-6 or 6-7. A triplet has no such choice, so MakeTriplet takes nothing.
    virtual void MakeSequence(int nFirst, int nSecond) = 0;                             // 41
    virtual void MakeTriplet() = 0;                                                     // 42
    virtual void MakeQuadruplet() = 0;                                                  // 43
    // Takes a value, as UpgradeToQuadruplet does, because a hand can hold several candidates at
    // once; MakeQuadruplet has no argument to choose with.
    virtual void MakeConcealedQuadruplet(int nValue) = 0;                               // 44
    virtual void UpgradeToQuadruplet(int nValue) = 0;                                   // 45
    virtual void DeclareWinPattern() = 0;                                               // 46
    virtual void DeclareWinPatternAndShow() = 0;                                        // 47
    virtual void DeclareWin() = 0;                                                      // 48
    virtual void Pass() = 0;                                                            // 49
    // Operations 50 to 57 carry no data, so the choice of operation is the whole message. A
    // shifted table would report the wrong stage with no type error to reveal it.
    virtual void NotifyServerStartPlaying() = 0;                                        // 50
    virtual void NotifyServerSeatArranged() = 0;                                        // 51
    virtual void NotifyServerReadyToPlay() = 0;                                         // 52
    virtual void NotifyServerReadyToNextPlay() = 0;                                     // 53
    virtual void NotifyServerReadyToNextRound() = 0;                                    // 54
    virtual void NotifyServerItemSelected() = 0;                                        // 55
    virtual void NotifyServerShufflePrivateHandDone() = 0;                              // 56
    virtual void NotifyServerCycleReportReaded() = 0;                                   // 57
    virtual void GameSettingItem1(uint16_t wValue) = 0;                                 // 58
    // GAME_OPTION::szTableName has room for 23 bytes and the ending zero.
    virtual void GameSettingTableName(const char* pszName) = 0;                         // 59
    virtual void GameSettingItem2(int32_t nValue) = 0;                                  // 60
    // Slot 61 is the same operation as slot 60 under a second entry.
    virtual void GameSettingItem2b(int32_t nValue) = 0;                          // 61
    virtual void GameSettingItem3(uint16_t wValue) = 0;                          // 62
    virtual void GameSettingItem4(uint16_t wValue) = 0;                          // 63
    virtual void GameSettingItem5(uint16_t wValue) = 0;                          // 64
    virtual void GameSettingItem6(uint16_t wValue) = 0;                          // 65
    virtual void GameSettingItem7(int32_t nValue) = 0;                           // 66
    // The values are 32 bits wide here but 16 bits in GAME_OPTION::aOptionList. One outside 0 to
    // 65535 changes when narrowed: 65536 becomes 0.
    virtual void GameSettingOptionList(const int32_t* pnValues, int nCount) = 0; // 67
    virtual void GameSettingItem8(uint16_t wValue) = 0;                          // 68
    virtual void GameSettingItem9(uint16_t wValue) = 0;                          // 69
    virtual void GameSettingItem10(uint16_t wValue) = 0;                         // 70
    virtual void GameSettingItem11(uint16_t wValue) = 0;                         // 71
    virtual void RequestServerTakeOver() = 0;                                    // 72
    virtual void RequestPauseGame() = 0;                                         // 73
    virtual void QuitGame() = 0;                                                 // 74
    virtual void DisconnectGame() = 0;                                           // 75
    virtual void Chat(const char* pszText) = 0;                                  // 76
    virtual void AcceptUser(const char* pszAccount) = 0;                         // 77
    virtual void RejectUser(const char* pszAccount) = 0;                         // 78
    virtual void KickUser(const char* pszAccount) = 0;                           // 79
    virtual void RequestToPlayEffect(int nEffect) = 0;                           // 80
    virtual void RequestToPlaySpeech(int nTone, int nGroup, int nIndex) = 0;     // 81
    virtual void RequestUseItem(int nItem) = 0;                                  // 82
    // The number and text have the same shape as one entry read with CMJService::GetTemperData.
    virtual void RequestToPlayTemper(int nNumber, const char* pszText) = 0;      // 83
    virtual void AddMessageHistroy(const char* pszText, uint16_t wColor) = 0;    // 84
    virtual void ClickQuitGame() = 0;                                            // 85
    // Asking and clearing are separate operations, so a caller can test the request repeatedly
    // before dropping it.
    virtual int IsRedrawRequested() = 0;                                         // 86
    virtual void ClearRedrawRequest() = 0;                                       // 87
};

// Exported by the client library.
extern "C" {
// The C linkage belongs to the function type, so the exported function must be declared extern "C"
// as well.
typedef CMJClient* (*PFN_LoadClient)();
// Return an object from the load function here instead of deleting it, so that the library that
// made it also destroys it.
typedef void (*PFN_ReleaseClient)(CMJClient*);
}
