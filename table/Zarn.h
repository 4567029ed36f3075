// CZarn: the game object. The program holds it as its client interface (CMJClient, 88 operations
// in a fixed order) and the widget tree has it as its root widget (CGObject, id 100): every
// dialog of the table and every hand tile button is its child, and its procedure MessageProc
// receives their commands.
//
// Its member functions are defined across the files of table/ by concern: construction and
// release (Zarn.cpp), the simple interface operations (ZarnSlots.cpp), the start and the frame
// (ZarnFrame.cpp), the game-option copy (ZarnOption.cpp), the screens of the start
// (ZarnScreens.cpp), the tile wrappers (ZarnTiles.cpp); the message queues and the protocol in
// table/protocol/, the task lists in table/tasks/, the server's table and hand messages in
// table/messages/, the player's actions in table/play/, users and the wall in table/model/.
//
// Main thread only.
#pragma once

#include "foundation/Array.h"
#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/StringClass.h"
#include "gui/GObject.h"
#include "gui/Layer.h"
#include "gui/Task.h"
#include "interfaces/MJClient.h"
#include "table/Tile.h"
#include "table/model/Player.h"
#include "table/model/User.h"
#include "table/messages/OptionRecord.h"
#include "table/protocol/MessageReader.h"
#include "table/views/scene/SceneStates.h"

#include <array>
#include <cstdint>
#include <vector>

class CGToolTip;
class CPackage;
class CZarn;
struct ZARN_SCREEN;

// The routines the root widget calls for keys, pointer moves, presses and hand clicks.
typedef void (*ZARN_KEY_ROUTINE)(CZarn* pGame, int32_t nKey);
typedef void (*ZARN_POINT_ROUTINE)(CZarn* pGame, int32_t nX, int32_t nY);
typedef void (*ZARN_HAND_ROUTINE)(CZarn* pGame, int32_t nPlace);

// A key polled for repeat while it is held.
struct POLLING_KEY {
    int32_t bPushed = 0;
    CGObject* pTarget = nullptr;
    int32_t nKey = 0;
};

// One emote: its picture, its caption and its number.
struct TEMPER_ENTRY {
    Handle__ hGraphic{};
    CString_ strText;
    int32_t nNumber = 0;
};

// The root widget's control id.
inline constexpr int32_t ZARN_ROOT_ID = 100;
// The game code of the log-in line.
inline constexpr const char* ZARN_GAME_CODE = "tbq50002";

class CZarn : public CMJClient, public CGObject {
public:
    CZarn();
    CZarn(const CZarn&) = delete;
    CZarn& operator=(const CZarn&) = delete;
    // Runs the release (safe after OnExit) and destroys the members.
    ~CZarn() override;

    // The client interface, in slot order ---------------------------------------------------
    uint16_t* GetScreenBits() override;                                                        // 1
    void UpdateData() override;                                                                // 2
    void UpdateGraphic() override;                                                             // 3
    void UpdateInput() override;                                                               // 4
    uint32_t SetUserData(uint32_t dwValue) override;                                           // 5
    int IsQuitGame() override;                                                                 // 6
    int GetSendMessage(char* pBuffer, int* pnSize) override;                                   // 7
    CLogW32* AttachLog(CLogW32* pLog) override;                                                // 8
    CLogW32* GetLog() override;                                                                // 9
    CMJService* AttachServiceInterface(CMJService* pService) override;                         // 10
    CMJService* GetServiceInterface() override;                                                // 11
    int ExecuteMode(int eMode) override;                                                       // 12
    int GetExecuteMode() override;                                                             // 13
    void GameOption(const GAME_OPTION* pOption) override;                                      // 14
    int IsBGMDisabled() override;                                                              // 15
    int IsSoundEffectDisabled() override;                                                      // 16
    int IsSpeechEffectDisabled() override;                                                     // 17
    int IsFunnyAnimationDisabled() override;                                                   // 18
    int IsChatBubbleDisabled() override;                                                       // 19
    int IsSystemCursorDisabled() override;                                                     // 20
    int IsMoneyDisplayTotal() override;                                                        // 21
    int OnInitial() override;                                                                  // 22
    void OnSetFocus() override;                                                                // 23
    void OnKillFocus() override;                                                               // 24
    void OnExit() override;                                                                    // 25
    void OnGameServerConnected() override;                                                     // 26
    void OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname) override; // 27
    void OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort) override;         // 28
    void GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam) override;          // 29
    void OnEncodenicknameReceived(const char* pszText) override;                               // 30
    void OnPhotoGraphicReceived(int nUser, tGraphic pGraphic) override;                        // 31
    void OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                               int nFrameCount, CList_<int>* pFrameValues) override; // 32
    void OnAvatarReceived(int nUser) override;                                       // 33
    int OnReveiveMessage(const char* pBuffer, int nSize) override;                   // 34
    void RequestDraw() override;                                                     // 35
    void Discard(int nTileKind) override;                                            // 36
    void ShowFlower(int nTileKind) override;                                         // 37
    void AbandonPrivateHandToShuffle(int nValue) override;                           // 38
    void RetractPrivateHandFromShuffle(int nValue) override;                         // 39
    void PrivateHandShuffleDone() override;                                          // 40
    void MakeSequence(int nFirst, int nSecond) override;                             // 41
    void MakeTriplet() override;                                                     // 42
    void MakeQuadruplet() override;                                                  // 43
    void MakeConcealedQuadruplet(int nValue) override;                               // 44
    void UpgradeToQuadruplet(int nValue) override;                                   // 45
    void DeclareWinPattern() override;                                               // 46
    void DeclareWinPatternAndShow() override;                                        // 47
    void DeclareWin() override;                                                      // 48
    void Pass() override;                                                            // 49
    void NotifyServerStartPlaying() override;                                        // 50
    void NotifyServerSeatArranged() override;                                        // 51
    void NotifyServerReadyToPlay() override;                                         // 52
    void NotifyServerReadyToNextPlay() override;                                     // 53
    void NotifyServerReadyToNextRound() override;                                    // 54
    void NotifyServerItemSelected() override;                                        // 55
    void NotifyServerShufflePrivateHandDone() override;                              // 56
    void NotifyServerCycleReportReaded() override;                                   // 57
    void GameSettingItem1(uint16_t wValue) override;                                 // 58
    void GameSettingTableName(const char* pszName) override;                         // 59
    void GameSettingItem2(int32_t nValue) override;                                  // 60
    void GameSettingItem2b(int32_t nValue) override;                                 // 61
    void GameSettingItem3(uint16_t wValue) override;                                 // 62
    void GameSettingItem4(uint16_t wValue) override;                                 // 63
    void GameSettingItem5(uint16_t wValue) override;                                 // 64
    void GameSettingItem6(uint16_t wValue) override;                                 // 65
    void GameSettingItem7(int32_t nValue) override;                                  // 66
    void GameSettingOptionList(const int32_t* pnValues, int nCount) override;        // 67
    void GameSettingItem8(uint16_t wValue) override;                                 // 68
    void GameSettingItem9(uint16_t wValue) override;                                 // 69
    void GameSettingItem10(uint16_t wValue) override;                                // 70
    void GameSettingItem11(uint16_t wValue) override;                                // 71
    void RequestServerTakeOver() override;                                           // 72
    void RequestPauseGame() override;                                                // 73
    void QuitGame() override;                                                        // 74
    void DisconnectGame() override;                                                  // 75
    void Chat(const char* pszText) override;                                         // 76
    void AcceptUser(const char* pszAccount) override;                                // 77
    void RejectUser(const char* pszAccount) override;                                // 78
    void KickUser(const char* pszAccount) override;                                  // 79
    void RequestToPlayEffect(int nEffect) override;                                  // 80
    void RequestToPlaySpeech(int nTone, int nGroup, int nIndex) override;            // 81
    void RequestUseItem(int nItem) override;                                         // 82
    void RequestToPlayTemper(int nNumber, const char* pszText) override;             // 83
    void AddMessageHistroy(const char* pszText, uint16_t wColor) override;           // 84
    void ClickQuitGame() override;                                                   // 85
    int IsRedrawRequested() override;                                                // 86
    void ClearRedrawRequest() override;                                              // 87

    // The root widget --------------------------------------------------------------------------
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    void Update(int32_t nElapsed) override;
    void OnFocus(CGObject* pLost) override;
    void OnKillFocus(CGObject* pGained) override;
    void OnInputMoving(int32_t nX, int32_t nY) override;
    void OnKeyDown(int32_t nKey) override;
    void OnKeyUp(int32_t nKey) override;
    void ReservedNotify(int32_t nValue) override;
    // The root widget's procedure.
    static intptr_t MessageProc(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam);

    // Release ----------------------------------------------------------------------------------
    // Frees everything the object holds, each object once; a second run finds empty lists.
    void Release();

    // Frame ------------------------------------------------------------------------------------
    // Every shown widget of the factory's widget list gets its Update with the elapsed time.
    void ProcessGraphic(uint32_t dwElapsed);

    // Screens of the start -----------------------------------------------------------------------
    int32_t LoadBackground(const char* pszFile);
    int32_t OpenGameSettingDialog();
    int32_t OpenScoreDetailDialog();
    // The creator's dialogs handing their result to the root widget: the settings' OK enters the
    // table, their Cancel and any end of the detail window quit. 1 when the command was theirs.
    int32_t OnCreatorDialogResult(intptr_t wParam);

    // Game dialogs -------------------------------------------------------------------------------
    // The game-setting information's round.
    void ShowGameSettingInfoRound();
    // 1 when all four seats have their information panel; 0 while the seat panels are not built.
    int32_t AllSeatPanelsPresent();
    // The poll of the seat panels (job 13): 1 when the scene may go on.
    int32_t SeatPanelsSettled();

    // Loading the table ---------------------------------------------------------------------------
    // 1 when the bar was built and layered (the last one is replaced), else 0.
    int32_t LoadLoadingBar();
    // The room picture of the zone and hall (first match of the room table).
    const char* RoomBackgroundOf(const char* pszZone, const char* pszHall);
    int32_t LoadRoomBackground(const char* pszZone, const char* pszHall);
    // Queues the loading chain: 1 when all of it was queued.
    int32_t ScheduleInitResourceLoading();
    // A loading step's task after the previous one (first in the task list when it is invalid).
    Handle__ BuildLoadingStepTaskSeuqnce(Handle__ hPrevious, int32_t nStep);
    // A new task with the job, after the previous one (first in the task list when invalid);
    // the empty handle when it could not be linked.
    Handle__ ChainTask(Handle__ hPrevious, Handle__ hJob);
    // A task of the chain with a job of the type: show (value 1) or hide the bar, advance it by
    // the value, send the value as a message to the root widget, or a header-only job.
    Handle__ ChainLoadingJob(Handle__ hPrevious, int32_t nJobType, intptr_t nValue);
    void Loading(int32_t nStep);
    void LoadInitialData();
    // The end of loading: tool tips, medal places, phrase tables, a full wall, the music
    // stopped, the lobby told.
    void OnDataLoaded();
    CGToolTip* MakeToolTip(CGObject* pOwner);
    // The seat's panel with its medal places, tool tip and drawing order: 0 when a control is
    // missing (logged).
    int32_t CompleteSeatPanel(int32_t nSeat);
    // 1 from the start of the loading chain until the table has loaded.
    int32_t m_bTableLoading = 0;
    // The last loading step that ran (8: the initial data) and how many ran.
    int32_t m_nLastLoadingStep = -1;
    int32_t m_nLoadingStepsRun = 0;

    // Scene animation ------------------------------------------------------------------------------
    // One step of the state in m_eSceneState (skip 1: called by the skip, the throws not played).
    void UpdateSceneAnimation(int32_t bSkip);
    // Runs the scene's states at once until its resume state passes the hands' standing up, or
    // until a state makes no progress.
    void SkipSceneAnimation();
    int32_t LoadDice();
    int32_t LoadWindTileForSequence();
    // The seat-assignment message: the seating begins once the seat panels have settled.
    void StartSeatingScene();
    // The deal message: what is left of a scene is skipped and the deal begins.
    void StartDealScene();
    void StopSceneAnimation();
    // An event the scene waits for has come: the scene goes on with its resume state.
    void EndSceneEventWait();
    // The panel-polling task followed by the next-step task.
    void StartSeatPanelWait();
    int32_t LoadSceneAnimations(const char* pszScript, CGObject** apWidgets, int32_t nLimit,
                                int32_t nDelay);
    int32_t AllWindTilesPresent();
    int32_t AllHandPicturesLoaded(int32_t bExposed);
    int32_t SceneThrowerSeat();
    void SceneNext(int32_t eNext);
    void SceneWait(int32_t eNext, uint32_t dwMilliseconds);
    void SceneWaitEvent(int32_t eNext);
    void SceneThrow(int32_t bSkip, int32_t eNext);
    void SceneRollDice(int32_t eNext);
    void SceneStopDie(int32_t nDie, int32_t eNext);
    void SceneShowDie(int32_t nDie, int32_t nValue, int32_t eNext, uint32_t dwWait);
    void SceneHideDice(int32_t eNext);
    void SceneShowWinds(int32_t bSeatWinds, int32_t eNext);
    void SceneHideWinds();
    void SceneNotifyPanels(int32_t nCode, int32_t eNext);
    void SceneDeal(int32_t nSeatOffset, int32_t nFirst, int32_t nCount, const char* pszName,
                   int32_t eNext);
    void SceneCoverHands();
    void SceneStandHands();
    CGObject* m_apThrowDice[PLAYER_SEAT_COUNT] = {};
    CGObject* m_pThrowInUse = nullptr;
    CGObject* m_apRollingDice[3] = {};
    CGObject* m_apDiceFace[3] = {};
    CAryE_<CGObject*> m_aryWindTile;
    uint32_t m_dwSceneWaitStart = 0;
    uint32_t m_dwSceneWaitDuration = 0;

    // Results and information screens --------------------------------------------------------------
    int32_t LoadGameSettingInfo();
    int32_t LoadMahJongOption();
    int32_t LoadMoneyResult();
    void StartGameSettingInfoCountDown(int32_t nSeconds);
    void StopGameSettingInfoCountDown();
    void ActivateMoneyResult();
    void DeactivateMoneyResult();
    void ActivatePrivateGameAccept();
    void DeactivatePrivateGameAccept();
    void UpdatePrivateGameAcceptCandidate();
    void ActivateCycleResult();
    void DeactivateCycleResult();
    void ActivateCycleResultGuild();
    void DeactivateCycleResultGuild();
    void ActivateWaitAccept();
    void DeactivateWaitAccept();
    void ActivateBuyToken();
    void DeactivateBuyToken();
    void ActivateBuyFail();
    void DeactivateBuyFail();
    void ActivateRiseStake();
    void ActivatePersonalRecord();
    void ActivateLuckyTile();
    void DeactivateLuckyTile();
    // The screen's dialog, kept in its member and shown (a shown one only takes the focus).
    CGObject* OpenScreen(const ZARN_SCREEN& screen, CGObject* pParent);
    void CloseScreen(CGObject* pDialog);

    // Message queues and the text protocol --------------------------------------------------------
    // printf-style into a 4096-byte work buffer, copied with its zero byte into the buffer: the
    // length with the zero byte; 0 and nothing written for a bad argument or a text that does not
    // fit the work buffer or the capacity.
    static int FormatMessage(char* pBuffer, int nCapacity, const char* pszFormat, ...)
        __attribute__((format(printf, 3, 4)));
    // Appends to the text in the buffer (length counts its zero byte): the new length, or 0.
    static int AppendMessage(char* pBuffer, int nCapacity, int nLength, const char* pszFormat, ...)
        __attribute__((format(printf, 4, 5)));
    // Queues a copy of the message for the program's send loop.
    void WriteMessage(const char* pBuffer, int nSize);
    // Formats one request and queues it; nothing is queued when it does not fit.
    void SendRequest(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // Decodes every received message queued at the start of the call, oldest first.
    void ProcessNetMessage();
    // Decodes one message.
    void MessageEvent(const char* pData, int nSize);
    // The join answer (category 107) and the exit notice (code 207).
    void JoinSuccess(CMessageReader& reader);
    // The join request and, for a creator, the table's settings. A creator whose settings are
    // still being chosen joins once they are confirmed.
    void SendJoinAnswer();
    void ExitNotice(CMessageReader& reader);
    // The server's table and hand messages (codes 148-236 but 207).
    void DecodeTableMessage(int32_t nCode, CMessageReader& reader);
    int32_t GetSendQueueCount() const { return static_cast<int32_t>(m_lstSend.size()); }
    int32_t GetReceivedQueueCount() const { return static_cast<int32_t>(m_lstReceived.size()); }

    // Task lists ---------------------------------------------------------------------------------
    // A factory object wrapped in a new handle with its kind's free routine.
    static Handle__ CreateObjectWithHandle(int32_t nKind);
    int32_t TaskAdd(Handle__ hTask);
    void TaskUpdate();
    void UpdateTaskList(int32_t nList);
    void ExecuteTask(CTask* pTask, JOBHEADER* pJob);
    // The game's job types (what the toolkit hands over).
    void ExecuteGameJob(CTask* pTask, JOBHEADER* pJob);
    CTaskLists& GetTaskLists() { return m_TaskLists; }

    // Requests -----------------------------------------------------------------------------------
    // The voice of a character (record field 21): 1 for 6-10, 13, 14 and 17-19, else 0.
    static int32_t VoiceOfCharacter(int32_t nCharacter);
    // 0 without the own user. Otherwise 1, its record's size and, when the record has the
    // field, the character (record field 21).
    int32_t QueryOwnCharacter(int32_t* pnCharacter, int32_t* pnRecordSize);
    // 1 when the own account is in the user list.
    int32_t IsOwnAccountListed();
    // Releases every user of the user list and empties it.
    void ClearUserList();

    // Tile code ----------------------------------------------------------------------------------
    static int CodeToKind(int nCode);
    static const char* CodeToString(int nCode);
    static const char* KindToString(int nKind);
    static int KindToSuitsFirstIndex(int nKind);
    static int CodeToCountSlot(int nCode);
    static int TileCodeToFlowerLabel(int nCode, char* pszBuffer);
    static int FormatNumberWithCommas(int32_t nValue, char* pszBuffer, int nSize);
    static int IsWinningHand(TILE_KIND_LIST list);
    static int IsWinningHandWith(TILE_KIND_LIST list, int nKind);
    // The ready-hand test of a hand of codes (see HandCanMakeWinPattern).
    static int CanMakeWinPattern(const int* pnCodes, int nCount, int* pnKinds, int* pnCount);

    // Player actions -----------------------------------------------------------------------------
    static void DiscardModule(CZarn* pGame, int32_t nPlace);
    static void EmptyHandRoutine(CZarn* pGame, int32_t nPlace);

    // Users and seats ----------------------------------------------------------------------------
    // The first user with the account, or null.
    USER* QueryUser(const char* pszAccount);
    // The user at the index 0 to count - 1; any other index logs "CZarn::QueryUser: nIndex=%d"
    // and gives null.
    USER* QueryUser(int32_t nIndex);
    USER* QueryUserByNickname(const char* pszNickname);
    int32_t IsUserInList(const char* pszAccount);
    // The first user with a record whose platform number (field 22) is the number, or null.
    USER* QueryUserByPlatformNumber(int32_t nNumber);
    int32_t GetUserCount();
    // A new user appended to the list (a bot with its 34 zeros); null when none can be made.
    USER* AddUser(const char* pszAccount, const char* pszNickname, uint16_t wKind);
    // Frees the first user with the account and closes the gap; nothing when absent.
    void RemoveUser(const char* pszAccount);
    // 103 114 <account>, then 103 112 <account> 33 1 2 ... 33.
    void QueryRecordFromServer(const char* pszAccount);
    // 1 when every seat that is not vacant has a user whose record has arrived.
    int32_t IsAllUserRecordArrivied();
    // The seat (0-3) of the account when it is not vacant, else -1.
    int32_t QuerySeat(const char* pszAccount);
    // The first vacant seat, else -1.
    int32_t QueryVacantSeat();
    // The seat's record; any other seat gives a dummy whose account is "error@QueryPlayer" (made
    // again at every such call, so nothing written into it lasts).
    PLAYER* QueryPlayer(int32_t nSeat);
    // The seat with the play order; none gives a dummy "error@QueryPlayerByWind!!".
    PLAYER* QueryPlayerByWind(int32_t nOrder);
    // The seat whose play order is the number, searching seats 0 to 3; -1 when none.
    int32_t Sequence2Seat(int32_t nOrder);
    // Empties the seat: vacant, no play order, counts, money and marks 0.
    void ClearPlayer(int32_t nSeat);
    // Puts the account on the seat with its play order and its nickname from the user list.
    void SeatPlayer(int32_t nSeat, int32_t nOrder, const char* pszAccount);
    int32_t IsAllSeatArranged();
    int32_t IsMyTurn();
    const char* GetChiefAccount() const { return m_szChief.GetString(); }
    int32_t GetPrivateTable() const;
    // 1 when the late viewer has the table state, seat list, wall, exposed sets and hands.
    int32_t IsLateViewerReady() const;
    int32_t GetBankerSequence();
    int32_t GetSequenceToBeginDrawFromStockpile();
    int32_t GetRoundIndex() const { return m_nRound; }

    // Wall, hands and discards --------------------------------------------------------------------
    // Copies count codes into the seat's hand: 1; 0 and no change for missing codes, a count
    // outside 0-14 or a seat outside 0-3.
    int32_t Deal(int32_t nSeat, const int32_t* pnCodes, int32_t nCount);
    // Flower, exposed-set and hand counts 0 and the seat's tiles hidden. A seat outside 0-3
    // throws "Unknow seat %d!".
    void ResetHandTiles(int32_t nSeat);
    void ResetPlayerStatus(int32_t nSeat);
    // 1 after adding; a full hand logs "CZarn::AddToPrivateHand(%d, %d) private hand is full!".
    int32_t AddToPrivateHand(int32_t nSeat, int32_t nCode);
    int32_t RemoveFromPrivateHand(int32_t nSeat, int32_t nCode);
    void SortPrivateHand(int32_t nSeat);
    // Stores the code in the next discard place: 1; 0 when all 84 are used.
    int32_t PutTileToDiscardedArea(int32_t nCode);
    // The code of the last discard place, TILE_EMPTY when none is used.
    int32_t GetLastDiscard() const;
    // Takes the last discard back (a claim or a win on it): its code, TILE_EMPTY when none.
    int32_t TakeBackLastDiscard();
    // The tiles left in the wall.
    int32_t GetStockpileTileCount();
    // 0 after taking the tile at the front (rear); -1 empty wall, -2 or -3 a broken position.
    int32_t RemoveOneInStockpileAtFront();
    int32_t RemoveOneInStockpileAtRear();
    void SetStockpileIterators(int32_t nSeat, int32_t nStack);
    // The slot; a seat, layer or stack out of range throws "CZarn::GetStockpileTileGraphic: ...
    // over limit!".
    STOCKPILE_TILE* GetStockpileTileGraphic(int32_t nSeat, int32_t nZ, int32_t nIndex);
    void SetStockpileTileGraphic(int32_t nSeat, int32_t nZ, int32_t nIndex, CGObject* pGraphic);
    // The stacks per wall side in play: 17 or 18.
    int32_t GetStockpileLength() const;
    // The ready-hand test of the own seat's hand.
    int CanMakeWinPattern(int* pnKinds, int* pnCount);

    // Tile pictures -------------------------------------------------------------------------------
    // The tile widgets of every seat, place and wall stack and of the discard area, made once per
    // table from the tile scripts of the common data folder. Each loader gives 1 when every step
    // succeeded; a missing or short script or a picture that cannot be read gives 0 with a log line
    // naming the file, and what was made before stays.
    int32_t LoadMyOwnHandTiles();
    int32_t LoadImmediateSuccessorHandTiles();
    int32_t LoadOppositionHandTiles();
    int32_t LoadPredecessorHandTiles();
    int32_t LoadMyOwnStockpileTiles();
    int32_t LoadImmediateSuccessorStockpileTiles();
    int32_t LoadOppositionStockpileTiles();
    int32_t LoadPredecessorStockpileTiles();
    int32_t LoadDiscardTiles();
    // One place's script: its widget from the first item of a used type, and the picture names of
    // item i as graphic kind i. 0 for a place out of range or a script missing or too short.
    int32_t ReadPrivateHandScript(int32_t nSeat, const char* pszScript, int32_t nPosition);
    int32_t ReadExposedPrivateHandScript(int32_t nSeat, const char* pszScript, int32_t nPosition);
    int32_t ReadExposedSuitScript(int32_t nSeat, const char* pszScript, int32_t nSet,
                                  int32_t nPosition);
    int32_t ReadExposed4thOfQuadrupletScript(int32_t nSeat, const char* pszScript, int32_t nSet);
    int32_t ReadFlowersSuitScript(int32_t nSeat, const char* pszScript, int32_t nPosition);
    // Another seat's fourteen hand places from one script and one sheet picture.
    int32_t LoadPrivateHandsTiles(int32_t nSeat, const char* pszScript);
    // The 84 discard places, one script each.
    int32_t ReadDiscardTilesScript();
    // The discard area's stores; an index out of range throws its over-limit text.
    void SetDiscardTileGraphicReload(int32_t nPosition, int32_t nKind,
                                     const GRAPHIC_RELOAD& reload);
    void SetDiscardTileGraphic(int32_t nPosition, CGObject* pGraphic);
    CGObject* GetDiscardTileGraphic(int32_t nPosition);
    GRAPHIC_RELOAD GetDiscardTileGraphicReload(int32_t nPosition, int32_t nKind);
    // 1 when every widget of the set exists (the wall: stacks below the wall length).
    int32_t IsPrivateHandGraphicLoaded(int32_t nSeat);
    int32_t IsExposedPrivateHandGraphicLoaded(int32_t nSeat);
    int32_t IsStockpileTileGraphicLoaded();

    // Drawing the tiles: each place's widget gets the picture of the tile that lies there, read
    // on first use and shared through the registry; every widget holds one reference of the
    // picture it shows. "Show" 1 shows, anything else hides.
    // Graphic kind 0-42 of a code (0 the back); flower picture index 0-7 ("Flower ID unknow!!").
    static int32_t CodeToTileGraphicIndex(int32_t nCode);
    static int32_t TileCodeToFlowerSetGraphicIndex(int32_t nCode);
    // The own hand place that shows the code's first copy, -1 when the hand does not hold it.
    int32_t CodeToPrivateHandGraphicIndex(int32_t nCode);
    int32_t RefreshPrivateHandGraphic(int32_t nSeat, int32_t nPosition, int32_t nKind,
                                      int32_t bShow);
    int32_t RefreshExposedPrivateHandGraphic(int32_t nSeat, int32_t nPosition, int32_t nKind,
                                             int32_t bShow);
    int32_t RefreshExposedSuitGraphic(int32_t nSeat, int32_t nSet, int32_t nPosition, int32_t nKind,
                                      int32_t bShow);
    int32_t Refresh4thOfQuadrupletGraphic(int32_t nSeat, int32_t nSet, int32_t nKind,
                                          int32_t bShow);
    int32_t RefreshFlowerSuit(int32_t nSeat, int32_t nPosition, int32_t nFlower, int32_t bShow);
    int32_t RefreshDiscardedTileGraphic(int32_t nPosition, int32_t nKind, int32_t bShow);
    void HidePrivateHandGraphic(int32_t nSeat);
    void HideExposedPrivateHandGraphic(int32_t nSeat);
    void HideExposedSuitGraphic(int32_t nSeat);
    void HideFlowersSuitGraphic(int32_t nSeat);
    int32_t ShowPrivateHandGraphic(int32_t nSeat);
    int32_t ShowExposedPrivateHandGraphic(int32_t nSeat);
    int32_t ShowCoveredPrivateHandGraphic(int32_t nSeat);
    void UpdatePrivateHandGraphic(int32_t nSeat);
    void UpdateExposedPrivateHandGraphic(int32_t nSeat);
    void HideDiscardedTileGraphic();
    void HideStockpileTileGraphic();
    void ShowStockpileTileGraphic();
    void RefreshPrivateHandGraphicAlpha(int32_t nSeat, int32_t nPosition, uint8_t byAlpha);
    void RestoreBlendedPrivateHandGraphic(int32_t nSeat);
    int32_t ScanBlendedPrivateHandGraphic(int32_t nSeat, int32_t nPosition);
    // What the server messages draw after they changed the mirror: the seat's hand (face up in
    // table mode 3), the hand shown open, the exposed sets, the flowers, one discard place (its
    // tile, or nothing once the place is empty) and the halo of an own hand place.
    void DrawPrivateHand(int32_t nSeat);
    void DrawPrivateHandOpen(int32_t nSeat);
    void DrawExposedSuits(int32_t nSeat);
    void DrawFlowers(int32_t nSeat);
    void DrawDiscardPlace(int32_t nPosition);
    void HighlightPrivateHandTile(int32_t nPosition);

    // Server messages -----------------------------------------------------------------------------
    // The option record of the last offer and the kong kinds offered last time.
    MAHJONG_OPTION m_MahJongOption{};
    int32_t m_anLastConcealedKong[OPTION_KIND_LIST_SIZE] = {};
    int32_t m_nLastConcealedKongCount = 0;
    int32_t m_anLastAddedKong[OPTION_KIND_LIST_SIZE] = {};
    int32_t m_nLastAddedKongCount = 0;
    // The seat whose discard was the last tile event of the hand, -1 when a draw, a replacement,
    // a flower or a claim came after it: a win then is on that discard.
    int32_t m_nLastDiscardSeat = -1;

    // Player actions ------------------------------------------------------------------------------
    // A hand tile button was pressed at the place (exposed-set places first): the installed
    // hand-click handler gets the place, or the first flower's place while the hand holds one.
    void PrivateHandClicked(int32_t nPosition);
    // The last win-pattern declaration the local player sent (3 kept, 4 shown), 0 none; the ready
    // hand message takes its mark from it.
    int32_t m_nDeclaredWinPattern = 0;

    // Players' information panels ------------------------------------------------------------
    // Creates the four seat panels: 1 when the own seat's panel exists.
    int32_t LoadPersonalInformation();
    // Every item of the seat's panel; an empty seat is left alone. No notification is sent.
    void UpdatePersonalInformation(int32_t nSeat);
    void UpdatePersonalAvatar(int32_t nSeat);
    void UpdatePersonalRank(int32_t nSeat);
    void UpdatePersonalNickName(int32_t nSeat);
    void UpdatePersonalMoney(int32_t nSeat);
    void UpdatePersonalMedal(int32_t nSeat);
    void UpdatePersonalBankerMark(int32_t nSeat);
    void UpdatePersonalChiefMark(int32_t nSeat);
    void UpdatePersonalWindMark(int32_t nSeat);
    void UpdatePersonalMedalArrow(int32_t nSeat);
    void UpdatePersonalGuild(int32_t nSeat);
    void UpdatePersonalGuildTrophy(int32_t nSeat);
    void MedalPageLeft(int32_t nSeat);
    void MedalPageRight(int32_t nSeat);
    // The first seat whose nickname caption is exactly the text, else -1.
    int32_t QuerySeatOnPersonalInfo(const char* pszNickname);
    // gui message 19 with {root, root id, code} to the seat's panel (nothing without one).
    void NotifySeatPanel(int32_t nSeat, int32_t nCode, intptr_t nValue = 0, intptr_t nValue2 = 0);
    // The user's character picture (record fields 21 and 29), its portrait and its avatar, asked
    // of the service when its record arrives.
    void LoadUserPictures(USER* pUser);
    // A user who left keeps the seat: the character picture is shown again.
    void ShowDefaultFace(int32_t nSeat);

    // Option bar, system settings and temper -----------------------------------------------------
    int32_t LoadOption();
    int32_t LoadSystemSetting();
    int32_t LoadActiveDrawButton();
    int32_t LoadQuitButton();
    void EnableOptionButton_Pause(int32_t bEnable);
    void EnableOptionButton_ServerTakeOver(int32_t bEnable);
    void EnableOptionButton_Function(int32_t bEnable);
    // The state (message 201) of the Auto (2415) or Pause (2416) button.
    void SetOptionButtonState(int32_t nID, int32_t nState);
    int32_t IsOptionButton_FunctionEnable();
    int32_t IsActionChoiceVisible();
    void OptionFunctionClicked();
    void OptionQueryClicked();
    void OptionEffectClicked();
    void OptionSpeechClicked();
    void ActivateUserList();
    void DeactivateUserList();
    void ActivateEffect();
    void DeactivateEffect();
    void ActivateSpeech();
    void DeactivateSpeech();
    void ShowOptionIcon(int32_t bShow);
    // The system-setting icons' commands (2609, 2610) as the root widget receives them.
    void SystemSettingIconCommand(int32_t nID, int32_t nCode);
    void ActivateSystemSettingDlg();
    void UpdateSystemSetting();
    void EnableActiveDrawButton(int32_t bEnable);
    int32_t GetTemperCount();
    Handle__ GetTemperData(int32_t nIndex);
    const char* TemperDesc(int32_t nIndex);
    int32_t UpdateTemperData(int32_t nID, const char* pszText);
    void TemperClicked(int32_t nIndex);
    // The chat line takes the keys: the option bar hears code 15.
    void FocusChatLine();
    // A finished chat line: "/word..." (not "//" and not "/" alone) goes without its slash to the
    // test commands, any other line is chat.
    void SendChatLine(const char* pszLine);
    // The table's test commands (a chat line that begins with "/").
    void ExecCommand(const char* pszCommand);
    // Input routing ------------------------------------------------------------------------------
    // The router of the program's input messages; its answer is 0 when a widget or the router
    // took the event, otherwise the root widget's.
    intptr_t RouteInput(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    // The front-most shown, enabled widget of the layer's depth under the screen point, or null.
    CGObject* Hit(int32_t nLayer, int32_t nX, int32_t nY, int32_t nDepth);
    // The shown screen the keyboard may close that lies on top of the dialog layer, or null.
    CGObject* TopClosableScreen();
    // 1 while the option bar has the keyboard and its chat line is its focus item.
    int32_t IsChatLineFocused() const;
    void OnInputPush(int32_t nX, int32_t nY, int32_t nButton) override;
    void OnInputRelease(int32_t nX, int32_t nY, int32_t nButton) override;
    // Enter: the chat line takes the keys.
    static void DefaultKeyUp(CZarn* pGame, int32_t nKey);
    void StandByChat();
    void QuickRequestToPlaySpeech(int32_t nGroup, int32_t nIndex);
    // Key repeat: the list is replaced, its pushed flags cleared or set by key, the clock restarted.
    void PollingKeyPush(const POLLING_KEY* pKeys, int32_t nCount);
    void CancelPollingKeyPush();
    void PushPollingKey(int32_t nKey);
    void ReleasePollingKey(int32_t nKey);
    void ResetPollingKeyTime();
    // The previous position the hand's pointer handler saw, the large system-setting icon's hover
    // and the flower places' tool-tip texts.
    int32_t m_nHandMoveX = -1;
    int32_t m_nHandMoveY = -1;
    char m_aszFlowerTip[PLAYER_SEAT_COUNT][FLOWER_SIZE][64] = {};

    // Offering actions ---------------------------------------------------------------------------
    void EnableDiscard(int32_t bOn);
    void EnableShowFlower(int32_t bOn);
    void EnableShuffleTile(int32_t bOn);
    void EnableSingleShuffleTile(int32_t nIndex, int32_t bOn);
    // Offers the record's actions: 1 when the action choice opened.
    int32_t ActivateMahJongOption(const MAHJONG_OPTION* pRecord);
    void DeactivateMahJongOption();
    int32_t IsActionChoiceShown() const;
    // 1 when the place's tile button exists, is shown and enabled; highlighted: in its hover state.
    int32_t IsHandPlaceUsable(int32_t nPlace);
    int32_t IsHandPlaceHighlighted(int32_t nPlace);
    static void SelectShuffleTileModule(CZarn* pGame, int32_t nPlace);
    static void EmptyHook(CZarn* pGame, int32_t nKey);
    static void DiscardKeyDown(CZarn* pGame, int32_t nKey);
    static void ShuffleKeyDown(CZarn* pGame, int32_t nKey);
    static void ActiveDrawKeyDown(CZarn* pGame, int32_t nKey);
    static void HandKeyUp(CZarn* pGame, int32_t nKey);
    static void HandInputMoving(CZarn* pGame, int32_t nX, int32_t nY);
    // The tiles put aside in the shuffle phase.
    int32_t GetShuffleTileCount() const;

    // Shuffle phase ------------------------------------------------------------------------------
    // Requests 218 and 219 by tile code: 218 always, 219 only for a code in the shuffle list.
    void AbandonPrivateHandToShuffleByCode(int32_t nCode);
    void RetractPrivateHandFromShuffleByCode(int32_t nCode);
    void ActivateShufflePrivateHand();
    void DeactivateShufflePrivateHand();
    // A hand tile clicked in the phase: put aside only while the shuffle screen is shown.
    void TileToShuffleClicked(int32_t nCode);
    void ShufflePrivateHandDoneClicked();
    // The tiles put aside in this phase, as the server confirmed them.
    std::vector<int32_t> m_vecShuffleTile;

    // Ceremonies -----------------------------------------------------------------------------------
    int32_t LoadLicenseLevelUp();
    // The curtain and its four paths; 0 when a path script is missing (the paths read stay).
    int32_t LoadCurtain();
    int32_t IsLicenseLevelUpPending();
    void ActivateLicense();
    void DeactivateLicense();
    void DropCurtain();
    void RiseCurtain();
    void ReleaseColoredRibbon();
    // The quit question on the root widget: 0 when its dialog cannot be had.
    int32_t AskQuitQuestion();
    // The root's handling of the message box's answer and of the licence screen's end: 1 when
    // the command was one of them.
    int32_t OnRitesCommand(intptr_t wParam);
    // The quit panel's slide has ended: its buttons take clicks again. 1 when it was that notice.
    int32_t OnRitesNotice(intptr_t wParam, intptr_t lParam);

    // Read access for the frame and the tests ----------------------------------------------------
    SCREEN_BUFFER* GetScreenBuffer() const { return m_pScreenBuffer; }
    int32_t IsGameRunning() const { return m_bGameRunning; }
    void SetGameRunning(int32_t bRunning) { m_bGameRunning = bRunning; }
    int32_t GetTableMode() const { return m_eTableMode; }
    void SetTableMode(int32_t eMode) { m_eTableMode = eMode; }
    const CString_& GetMyAccount() const { return m_strMyAccount; }
    const CString_& GetMyNickname() const { return m_strMyNickname; }
    const CString_& GetViewAccount() const { return m_strViewAccount; }
    const CString_& GetServerAddress() const { return m_strServerAddress; }
    uint16_t GetServerPort() const { return m_wServerPort; }
    const char* GetEncodedNickname() const { return m_szEncodedNickname; }
    void RequestRedraw() { m_bRedraw = 1; }

public:
    int32_t m_bSceneStopped = 1;
    int32_t m_eSceneState = 49;
    int32_t m_eSceneResumeState = 49;
    int32_t m_ePhase = 0;

    CGObject* m_pToolTip = nullptr;
    uint32_t m_dwUserData = 0;
    CList_<CPackage*> m_lstReceived;
    CList_<CPackage*> m_lstSend;
    SCREEN_BUFFER* m_pScreenBuffer = nullptr;
    CMJService* m_pIService = nullptr;
    int32_t m_eExecuteMode = 0;
    uint32_t m_dwLastTime = 0;
    CGObject* m_pLoadingBar = nullptr;
    CGObject* m_pBackground = nullptr;
    int32_t m_nPressX = 0;
    int32_t m_nPressY = 0;
    int32_t m_bQuitting = 0;
    CString_ m_strServerAddress;
    uint16_t m_wServerPort = 0;
    CString_ m_strGameCode;

    CAryE_<PLAYER> m_aryPlayer;
    STOCKPILE_TILE m_aStockpile[PLAYER_SEAT_COUNT][STOCKPILE_LEVEL_COUNT][STOCKPILE_STACK_COUNT];
    CGObject* m_apDiscardPicture[DISCARD_PLACE_COUNT] = {};
    GRAPHIC_RELOAD m_aDiscardReload[DISCARD_PLACE_COUNT][TILE_GRAPHIC_KIND_COUNT];

    CString_ m_strBanker;
    CString_ m_strFirstBanker;
    CString_ m_szChief;
    CString_ m_strAcceptedBy;
    int32_t m_nWind = 0;
    int32_t m_nRound = 0;
    int32_t m_nHandNumber = 0;
    CString_ m_strDrawStart;
    int32_t m_eTableMode = 1;
    CString_ m_strViewAccount;
    CString_ m_strMyAccount;
    CString_ m_strMyNickname;
    char m_szEncodedNickname[4096] = {};
    std::vector<USER*> m_vecUser;

    int32_t m_anDice[6] = {1, 1, 1, 1, 2, 3};
    int32_t m_nDiceStep = 0;
    int32_t m_nTurnSeat = -1;
    int32_t m_bDealing = 0;
    int32_t m_nPendingWin = 0;
    int32_t m_nLastClaim = 0;
    int32_t m_bGameRunning = 0;
    int32_t m_nPauseCount = 0;
    int32_t m_nStockpileIteratorOfSeatBegin = 0;
    int32_t m_nStockpileIteratorOfSeatEnd = 0;
    int32_t m_nStockpileIteratorOfStackBegin = 1;
    int32_t m_nStockpileIteratorOfStackEnd = 1;
    int32_t m_nStockpileIteratorOfIndexBegin = 0;
    int32_t m_nStockpileIteratorOfIndexEnd = 0;
    int32_t m_nFrontDrawCount = 0;
    int32_t m_nRearDrawCount = 0;
    int32_t m_nKongCount = 0;
    int32_t m_nDiscardCount = 0;
    int32_t m_anLateViewer[5] = {};
    int32_t m_abLateViewer[6] = {};
    int32_t m_nPendingWinPattern = 0;
    uint32_t m_dwOptionFunctions = 0;

    CGObject* m_pGameSettingDlg = nullptr;
    int32_t m_bGameSettingConfirmed = 0; // the creator pressed OK in the game settings
    int32_t m_bJoinAnswerPending = 0;    // the join came while the settings were open
    CGObject* m_pOptionDlg = nullptr;
    CGObject* m_pActionChoiceDlg = nullptr;
    CGObject* m_pGameSettingInfoDlg = nullptr;
    CGObject* m_pMoneyResultDlg = nullptr;
    CGObject* m_pSystemSettingIcon = nullptr;
    CGObject* m_pSystemSettingIcon2 = nullptr;
    CGObject* m_pSystemSettingDlg = nullptr;
    CGObject* m_pPrivateGameAcceptDlg = nullptr;
    CGObject* m_pCycleResultDlg = nullptr;
    CGObject* m_pGuildCycleResultDlg = nullptr;
    CGObject* m_pQuitButton = nullptr;
    CGObject* m_pUserListDlg = nullptr;
    CGObject* m_pWaitAcceptDlg = nullptr;
    CGObject* m_pBuyTokenDlg = nullptr;
    CGObject* m_pBuyFailDlg = nullptr;
    CGObject* m_pShuffleDlg = nullptr;
    CGObject* m_pEffectDlg = nullptr;
    CGObject* m_pSpeechDlg = nullptr;
    CGObject* m_pPersonalRecordDlg = nullptr;
    CGObject* m_pLuckyTileDlg = nullptr;
    CGObject* m_pActiveDrawButton = nullptr;
    CGObject* m_pLicenceDlg = nullptr;
    CGObject* m_pCurtainDlg = nullptr;
    CGObject* m_pRibbonDlg = nullptr;
    CGObject* m_pScoreDetailDlg = nullptr;

    int32_t m_bLayerFlag = 0;
    int32_t m_bLevelUpPending = 0;
    Handle__ m_hBGM{};
    ZARN_KEY_ROUTINE m_pfnKeyDown = nullptr;
    ZARN_KEY_ROUTINE m_pfnKeyUp = nullptr;
    int32_t m_bShift = 0;
    ZARN_POINT_ROUTINE m_pfnInputMoving = nullptr;
    CList_<POLLING_KEY> m_lstPollingKey;
    uint32_t m_dwLastPollTime = 0;
    ZARN_POINT_ROUTINE m_pfnPrimaryPush = nullptr;
    ZARN_POINT_ROUTINE m_pfnPrimaryRelease = nullptr;
    ZARN_POINT_ROUTINE m_pfnSecondaryPush = nullptr;
    ZARN_POINT_ROUTINE m_pfnSecondaryRelease = nullptr;
    ZARN_HAND_ROUTINE m_pfnHandClicked = nullptr;
    CGObject* m_pCapture = nullptr;
    int32_t m_bRiseStake = 0;
    std::vector<TEMPER_ENTRY> m_vecTemper;
    CTaskLists m_TaskLists;
    CAryE_<CGObject*> m_aryDealWidget;
    int32_t m_bRedraw = 0;
    int32_t m_nIconX = 0;
    int32_t m_nIconX2 = 0;

    // Library-side holders of the root's layer table.
    CAryE_<LAYER> m_aryLayer;
    // Four lucky-tile values.
    int32_t m_anLuckyTile[4] = {};

    // Wall, hands and discards: the codes of the 84 discard places, and the placeholders the
    // other seats' hidden hands are dealt from.
    int32_t m_aDiscardedTile[DISCARD_PLACE_COUNT] = {};
    std::array<std::array<int32_t, PRIVATE_HAND_SIZE>, PLAYER_SEAT_COUNT> m_aanDealPlaceholder =
        EmptyPlaceholders();

private:
    // Input routing and the root widget's commands.
    intptr_t ToRoot(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    intptr_t PassOn(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    intptr_t RoutePress(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    intptr_t RouteRelease(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    intptr_t RouteMove(intptr_t lParam);
    intptr_t RouteKeyDown(int32_t nKey, intptr_t lParam);
    intptr_t RouteKeyUp(int32_t nKey, intptr_t lParam);
    intptr_t RouteChar(int32_t nChar, intptr_t lParam);
    intptr_t CloseTopScreen(intptr_t wParam, intptr_t lParam);
    intptr_t RootMessage(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    intptr_t RootCommand(int32_t nID, int32_t nCode);
    intptr_t RootNotify(int32_t nSender, GUI_NOTIFY* pNotify);
    int32_t AddQuitTask();
    void TakeActionChoice();
    void StartHandCountDown();
    void SaveSystemSettings();
    void NextGameStep();

    static constexpr std::array<std::array<int32_t, PRIVATE_HAND_SIZE>, PLAYER_SEAT_COUNT>
    EmptyPlaceholders()
    {
        std::array<std::array<int32_t, PRIVATE_HAND_SIZE>, PLAYER_SEAT_COUNT> table{};
        for (auto& row : table) row.fill(TILE_EMPTY);
        return table;
    }
};
