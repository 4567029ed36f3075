// The scene of the seating throw and of the deal: one state machine that takes one state's work
// per drawn frame, with timed waits on the gui clock and waits for an event (the end of a throw,
// the seat panels settling). The skip runs the rest of a scene at once.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Gui.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"

#include <string>

namespace {

// The deal: for each state from 28 its seat (counted on from the dealer), first hand position
// and number of tiles, with the state's name for the log.
struct DEAL_STATE {
    // Added to the dealer's seat modulo 4.
    int32_t nSeatOffset;
    int32_t nFirst;
    int32_t nCount;
    const char* pszName;
};
// UpdateSceneAnimation indexes this by the state less kFirstDealState, so the rows must keep the
// order of the states. Three rounds of four and one single tile give each seat 13, and the last
// row gives the dealer a fourteenth: 53 tiles leave the wall.
constexpr DEAL_STATE kDealStates[] = {
    {0, 0, 4, "BANKER_TAKE_1ST_SET_TILE"},
    {1, 0, 4, "BANKERS_IMMEDIATE_SUCCESSOR_TAKE_1ST_SET_TILE"},
    {2, 0, 4, "BANKERS_OPPOSITION_TAKE_1ST_SET_TILE"},
    {3, 0, 4, "BANKERS_PREDECESSOR_TAKE_1ST_SET_TILE"},
    {0, 4, 4, "BANKER_TAKE_2ST_SET_TILE"},
    {1, 4, 4, "BANKERS_IMMEDIATE_SUCCESSOR_TAKE_2ST_SET_TILE"},
    {2, 4, 4, "BANKERS_OPPOSITION_TAKE_2ST_SET_TILE"},
    {3, 4, 4, "BANKERS_PREDECESSOR_TAKE_2ST_SET_TILE"},
    {0, 8, 4, "BANKER_TAKE_3ST_SET_TILE"},
    {1, 8, 4, "BANKERS_IMMEDIATE_SUCCESSOR_TAKE_3ST_SET_TILE"},
    {2, 8, 4, "BANKERS_OPPOSITION_TAKE_3ST_SET_TILE"},
    {3, 8, 4, "BANKERS_PREDECESSOR_TAKE_3ST_SET_TILE"},
    {0, 12, 1, "BANKER_TAKE_4ST_SET_TILE"},
    {1, 12, 1, "BANKERS_IMMEDIATE_SUCCESSOR_TAKE_4ST_SET_TILE"},
    {2, 12, 1, "BANKERS_OPPOSITION_TAKE_4ST_SET_TILE"},
    {3, 12, 1, "BANKERS_PREDECESSOR_TAKE_4ST_SET_TILE"},
    {0, 13, 1, "BANKER_DRAW_TILE"},
};
constexpr int32_t kFirstDealState = SCENE_BANKER_TAKE_1ST;

// The money from which the token purchase is offered.
constexpr int32_t kTokenPrice = 3000;

// The bound of one skip: more states than a scene has, so that only a scene going round in
// circles meets it.
constexpr int32_t kSkipStepLimit = 64;

// Taking the array by reference lets N be deduced, so the whole array is checked and a bare
// pointer does not compile.
template <size_t N>
bool AllPresent(CGObject* const (&apWidgets)[N])
{
    for (CGObject* pWidget : apWidgets)
        if (!pWidget) return false;
    return true;
}

} // namespace

// Moves on without a wait. Both states are set together because SkipSceneAnimation continues from
// the resume state, not from the current one.
void CZarn::SceneNext(int32_t eNext)
{
    m_eSceneState = eNext;
    m_eSceneResumeState = eNext;
}

// Parks the scene in the timed wait and keeps the follower in the resume state. The skip reads
// that state directly and so passes over the wait without regard to the clock.
void CZarn::SceneWait(int32_t eNext, uint32_t dwMilliseconds)
{
    m_eSceneResumeState = eNext;
    m_eSceneState = SCENE_TIMED_WAIT;
    m_dwSceneWaitStart = guiGetTickCount();
    m_dwSceneWaitDuration = dwMilliseconds;
}

// Unlike SceneWait this has no time limit: the scene stays here until EndSceneEventWait, a skip or
// a new start moves it.
void CZarn::SceneWaitEvent(int32_t eNext)
{
    m_eSceneResumeState = eNext;
    m_eSceneState = SCENE_EVENT_WAIT;
}

void CZarn::StopSceneAnimation()
{
    m_bSceneStopped = 1;
    m_eSceneState = SCENE_IDLE;
    m_eSceneResumeState = SCENE_IDLE;
}

// The scene starts inside an event wait with the first throw as its follower, so no dice are
// thrown until the wait is ended or skipped.
void CZarn::StartSeatingScene()
{
    m_eSceneResumeState = SCENE_THROW_SEAT_DICE;
    m_eSceneState = SCENE_EVENT_WAIT;
    m_bSceneStopped = 0;
    StartSeatPanelWait();
}

// Runs what is left of the earlier scene first, so that its closing steps, such as the
// seat-arranged line to the server, are not lost. The states are then overwritten even if that
// skip stopped early.
void CZarn::StartDealScene()
{
    SkipSceneAnimation();
    m_eSceneState = SCENE_THROW_DEAL_DICE;
    m_eSceneResumeState = SCENE_THROW_DEAL_DICE;
    m_bSceneStopped = 0;
}

// Acts only in an event wait, so an event that comes late cannot cut a timed wait short or disturb
// a running state.
void CZarn::EndSceneEventWait()
{
    if (m_eSceneState == SCENE_EVENT_WAIT) m_eSceneState = m_eSceneResumeState;
}

void CZarn::StartSeatPanelWait()
{
    ZARN_GUARD_BEGIN
    Handle__ hPoll = CreatePollingPersonalInfoExpendedTask();
    Handle__ hNext = CreateNextScaneAnimationStepTask();
    CTask* pPoll = GetTaskData(hPoll);
    // The order of the tests matters: the follower is attached to the polling task before that
    // task is queued, and a failure at any point skips the rest and releases the valid handles
    // below.
    if (!pPoll || !IsValidHandle(hNext) || pPoll->DoAfterRun(hNext) != 0 || TaskAdd(hPoll) != 0) {
        ClientLogPrintf("CZarn::StartSeatPanelWait: the panel tasks were not queued");
        if (IsValidHandle(hPoll)) ReleaseHandle(hPoll);
        if (IsValidHandle(hNext)) ReleaseHandle(hNext);
    }
    ZARN_GUARD_END("CZarn::StartSeatPanelWait")
}

// Finds who throws, from the current state: the chief for the seating, a seat computed from the
// dice for the deal. The hiding state must get the same answer as the throwing state, so call this
// before the state is changed. It gives -1 when the chief is not a known user.
int32_t CZarn::SceneThrowerSeat()
{
    if (m_eSceneState == SCENE_THROW_SEAT_DICE || m_eSceneState == SCENE_HIDE_SEAT_THROW) {
        USER* pChief = QueryUser(m_szChief.GetString());
        if (!pChief) return -1;
        // The chief's seat as its panel shows it; a panel that does not show the nickname (not
        // built, or not filled yet) must not hold the seating: the seat of the account then.
        const int32_t nSeat = QuerySeatOnPersonalInfo(pChief->szNickname);
        return nSeat >= 0 ? nSeat : QuerySeat(m_szChief.GetString());
    }
    const int32_t nSum = m_anDice[0] + m_anDice[1] + m_anDice[2];
    const int32_t nStart = QuerySeat(m_strDrawStart.GetString());
    // The thrower is the seat from which counting the sum, with itself as one, ends at the start
    // seat. With start seat 0 and dice 3, 4, 4 the sum is 11, so (0 - 3 + 5) % 4 gives seat 2, and
    // eleven counts from seat 2 end at seat 0. The outer steps keep the result within 0 to 3.
    return ((nStart - nSum % 4 + 5) % 4 + 4) % 4;
}

// Loads and shows the thrower's animation, then waits for the event of its end. The early returns
// leave the state as it is, so the next frame tries the throw again; missing widgets instead pass
// the scene on to eNext.
void CZarn::SceneThrow(int32_t bSkip, int32_t eNext)
{
    if (m_eSceneState == SCENE_THROW_SEAT_DICE && !QueryUser(m_szChief.GetString())) {
        ClientLogPrintf("m_szChief not in user list!");
        return;
    }
    if (!AllPresent(m_apThrowDice)) {
        SceneNext(eNext);
    } else {
        // Only one throw picture is held at a time.
        if (m_pThrowInUse) {
            // The picture is taken out of the widget before it is released, so the widget never
            // keeps a released handle.
            const Handle__ hOld = m_pThrowInUse->SetGraphic(Handle__{});
            if (IsValidHandle(hOld)) {
                ReleaseHandle(hOld);
                UnregResource(hOld);
            }
        }
        const int32_t nSeat = SceneThrowerSeat();
        if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT) return;
        m_pThrowInUse = m_apThrowDice[nSeat];
        const Handle__ hGraphic = ReloadResource(m_pThrowInUse);
        if (!IsValidHandle(hGraphic)) {
            ClientLogPrintf("SmartReadResource(%s) fail!", m_pThrowInUse->GetGraphicFile());
            return;
        }
        m_pThrowInUse->SetGraphic(hGraphic);
        // A skip shows the picture without playing it and needs no end event, because it goes on
        // from the resume state and the next step hides the widget.
        if (!bSkip) {
            const intptr_t nFrames = guiSendMessage(m_pThrowInUse, GAM_GETFRAMECOUNT, 0, 0);
            guiSendMessage(m_pThrowInUse, GAM_SETFRAMEEVENT, nFrames - 1, 0x10000);
            // The last frame goes in the upper 16 bits and the first, 0, in the lower: ten frames
            // give 9 << 16.
            guiSendMessage(m_pThrowInUse, GAM_PLAY, (nFrames - 1) << 16, 1);
        }
        m_pThrowInUse->Show(1);
        SceneWaitEvent(eNext);
    }
    PlayEffect(*this, 8);
}

void CZarn::SceneRollDice(int32_t eNext)
{
    // The dice roll as a set: if one widget is missing, none rolls and the one-second wait is
    // dropped as well.
    if (!AllPresent(m_apRollingDice)) return SceneNext(eNext);
    for (CGObject* pDie : m_apRollingDice) {
        const intptr_t nFrames = guiSendMessage(pDie, GAM_GETFRAMECOUNT, 0, 0);
        guiSendMessage(pDie, GAM_PLAY, (nFrames - 1) << 16, -1);
        pDie->Show(1);
    }
    SceneWait(eNext, 1000);
}

void CZarn::SceneStopDie(int32_t nDie, int32_t eNext)
{
    if (CGObject* pDie = m_apRollingDice[nDie]) {
        guiSendMessage(pDie, GAM_STOP, 0, 0);
        pDie->Show(0);
    }
    SceneNext(eNext);
}

// Shows the thrown value of one die and holds it for dwWait milliseconds. A missing face moves the
// scene on at once.
void CZarn::SceneShowDie(int32_t nDie, int32_t nValue, int32_t eNext, uint32_t dwWait)
{
    CGObject* pFace = m_apDiceFace[nDie];
    if (!pFace) return SceneNext(eNext);
    // Frames count from 0 and die values from 1, so a four is frame 3.
    guiSendMessage(pFace, GAM_SETFRAME, nValue - 1, 0);
    pFace->Show(1);
    SceneWait(eNext, dwWait);
}

void CZarn::SceneHideDice(int32_t eNext)
{
    if (AllPresent(m_apDiceFace))
        for (CGObject* pFace : m_apDiceFace) pFace->Show(0);
    SceneNext(eNext);
}

int32_t CZarn::AllWindTilesPresent()
{
    // The length is checked first because the array is given its size only when the wind script
    // could be read.
    if (m_aryWindTile.Size_() < PLAYER_SEAT_COUNT) return 0;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        if (!m_aryWindTile[nSeat]) return 0;
    return 1;
}

void CZarn::SceneShowWinds(int32_t bSeatWinds, int32_t eNext)
{
    if (!AllWindTilesPresent()) return SceneNext(eNext);
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        // The first showing uses frame 0 for all four seats. The second uses the play order plus
        // one, so order 0 shows frame 1 and order 3 shows frame 4.
        const int32_t nFrame = bSeatWinds ? m_aryPlayer[nSeat].m_nPlayOrder + 1 : 0;
        guiSendMessage(m_aryWindTile[nSeat], GAM_SETFRAME, nFrame, 0);
        m_aryWindTile[nSeat]->Show(1);
    }
    SceneWait(eNext, 1000);
}

// Leaves the state alone, unlike the other scene steps, so the caller must move the scene on
// itself.
void CZarn::SceneHideWinds()
{
    if (!AllWindTilesPresent()) return;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) m_aryWindTile[nSeat]->Show(0);
}

// Sends one code to all four panels and then waits for an event. If a panel is missing nothing is
// sent, and the scene moves on so that it cannot hang on an answer that would not come.
void CZarn::SceneNotifyPanels(int32_t nCode, int32_t eNext)
{
    if (!AllSeatPanelsPresent()) return SceneNext(eNext);
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        // Code 0 opens the panel, so its information is brought up to date before the code is
        // sent.
        if (nCode == 0) UpdatePersonalInformation(nSeat);
        SendRefresh(*this, m_aryPlayer[nSeat].m_pSeatPanel, nCode);
    }
    if (nCode == 0) StartSeatPanelWait();
    SceneWaitEvent(eNext);
}

// Deals one row of the table. The seat wraps round: with the dealer at seat 2 an offset of 3 gives
// (2 + 3) % 4, seat 1. The tile codes are read from the private hand, which must be filled before
// the scene gets here.
void CZarn::SceneDeal(int32_t nSeatOffset, int32_t nFirst, int32_t nCount, const char* pszName,
                      int32_t eNext)
{
    const int32_t nBanker = QuerySeat(m_strBanker.GetString());
    // An unknown banker deals from the own seat; the tiles leave the wall all the same.
    const int32_t nSeat = ((nBanker < 0 ? 0 : nBanker) + nSeatOffset) % PLAYER_SEAT_COUNT;
    const int32_t bPictures = IsPrivateHandGraphicLoaded(nSeat);
    for (int32_t p = nFirst; p < nFirst + nCount; ++p) {
        // The wall loses a tile whether or not the hand can be drawn, so its count stays right
        // without pictures. An empty wall returns with the state unchanged.
        if (RemoveOneInStockpileAtFront() != 0) {
            ClientLogPrintf("RemoveOneInStockpileAtFront fail at %s!", pszName);
            return;
        }
        if (!bPictures) continue;
        const int32_t nCode = m_aryPlayer[nSeat].m_aPrivateHand[p];
        const int32_t nKind = CodeToTileGraphicIndex(nCode);
        if (m_eTableMode == 3)
            RefreshExposedPrivateHandGraphic(nSeat, p, nKind, 1);
        else
            RefreshPrivateHandGraphic(nSeat, p, nKind, 1);
    }
    // The pause exists only for the eye, so it is dropped when nothing was drawn. The last tile
    // before the hands are covered waits 50 ms, the others 300.
    if (bPictures)
        SceneWait(eNext, eNext == SCENE_COVER_HANDS ? 50 : 300);
    else
        SceneNext(eNext);
    PlayEffect(*this, 3);
}

int32_t CZarn::AllHandPicturesLoaded(int32_t bExposed)
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        const int32_t bLoaded =
            bExposed ? IsExposedPrivateHandGraphicLoaded(nSeat) : IsPrivateHandGraphicLoaded(nSeat);
        if (!bLoaded) return 0;
    }
    return 1;
}

// Turns the hands face down for 100 ms, which hides the change from the dealt order to the sorted
// one in SceneStandHands.
void CZarn::SceneCoverHands()
{
    if (AllHandPicturesLoaded(1)) {
        for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
            HidePrivateHandGraphic(nSeat);
            ShowCoveredPrivateHandGraphic(nSeat);
        }
        SceneWait(SCENE_STAND_HANDS, 100);
    } else {
        SceneNext(SCENE_STAND_HANDS);
    }
    PlayEffect(*this, 1);
}

void CZarn::SceneStandHands()
{
    const int32_t bPictures = AllHandPicturesLoaded(0);
    if (bPictures) {
        for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
            // Sorting comes before the pictures are shown, so that the standing hand appears in
            // its final order.
            SortPrivateHand(nSeat);
            HideExposedPrivateHandGraphic(nSeat);
            if (m_eTableMode == 3)
                ShowExposedPrivateHandGraphic(nSeat);
            else
                ShowPrivateHandGraphic(nSeat);
        }
    }
    PlayEffect(*this, 1);
    if (g_nItemCount > 0 && m_eTableMode == 0) {
        USER* pOwn = QueryUser(m_strMyAccount.GetString());
        // An unknown own user returns before the scene is stopped, so this state is tried again
        // and the server is told nothing yet.
        if (!pOwn) {
            ClientLogPrintf(
                "CZarn::UpdateSceneAnimation: STAND_PRIVATE_HAND_TILE QueryUser(%s) fail!",
                m_strMyAccount.GetString());
            return;
        }
        int32_t nMoney = 0;
        // The money is record 1. A shorter record counts as 0, so the purchase is not offered.
        if (pOwn->vRecord.Size_() > 1)
            nMoney = pOwn->vRecord[1];
        else
            ClientLogPrintf("CZarn::UpdateSceneAnimation: pUser->vRecord.Size_()=%d",
                            pOwn->vRecord.Size_());
        const uint16_t wGreen = m_pIService ? m_pIService->MakeColor(0, 240, 0) : 0;
        const std::string price = std::to_string(kTokenPrice);
        // Three outcomes: tokens left and at least 3000 in money opens the purchase, 2999 gets
        // only message 240, and no tokens left gets message 239, followed by 240 if the money is
        // short too.
        if (g_wTokenCount > 0) {
            if (nMoney >= kTokenPrice) {
                // The purchase screen tells the server when the choice is over; a screen that
                // could not be built tells it at once, or the table would wait for it forever.
                ActivateBuyToken();
                if (m_pBuyTokenDlg && m_pBuyTokenDlg->IsVisible() == 1) return StopSceneAnimation();
            } else {
                AddMessageHistroy(FillText(NumberedText(*this, 240), {price}).c_str(), wGreen);
            }
        } else {
            AddMessageHistroy(
                FillText(NumberedText(*this, 239), {std::to_string(g_wTokenTotal)}).c_str(),
                wGreen);
            if (nMoney < kTokenPrice)
                AddMessageHistroy(FillText(NumberedText(*this, 240), {price}).c_str(), wGreen);
        }
        // Reached by every outcome except an open purchase screen, which has already returned, so
        // the server gets the line once.
        NotifyServerItemSelected();
    } else {
        // The server waits for this line before the first turn, so it goes out whether or not
        // the hands could be drawn.
        NotifyServerReadyToPlay();
    }
    StopSceneAnimation();
}

// Does the work of the current state and returns; the helper it calls chooses the next state. Only
// the throws look at bSkip, since the other waits are passed over by SkipSceneAnimation itself.
void CZarn::UpdateSceneAnimation(int32_t bSkip)
{
    ZARN_GUARD_BEGIN
    const int32_t* pnSeating = m_anDice + 3;
    // The dice array serves both scenes: entries 0 to 2 are the deal's dice, 3 to 5 the seating's,
    // which pnSeating points at.
    switch (m_eSceneState) {
    case SCENE_THROW_SEAT_DICE:
        SceneThrow(bSkip, SCENE_HIDE_SEAT_THROW);
        break;
    case SCENE_HIDE_SEAT_THROW:
    case SCENE_HIDE_DEAL_THROW: {
        const int32_t nSeat = SceneThrowerSeat();
        if (nSeat >= 0 && nSeat < PLAYER_SEAT_COUNT && m_apThrowDice[nSeat])
            m_apThrowDice[nSeat]->Show(0);
        // Adding one relies on the order of the states: each hiding state must be followed
        // directly by its rolling state, and that by the stop of its first die.
        SceneNext(m_eSceneState + 1);
        break;
    }
    case SCENE_ROLL_SEAT_DICE:
    case SCENE_ROLL_DEAL_DICE:
        SceneRollDice(m_eSceneState + 1);
        break;
    case SCENE_STOP_SEAT_DIE_1:
        SceneStopDie(0, SCENE_SHOW_SEAT_DIE_1);
        break;
    case SCENE_SHOW_SEAT_DIE_1:
        SceneShowDie(0, pnSeating[0], SCENE_STOP_SEAT_DIE_2, 900);
        break;
    case SCENE_STOP_SEAT_DIE_2:
        SceneStopDie(1, SCENE_SHOW_SEAT_DIE_2);
        break;
    case SCENE_SHOW_SEAT_DIE_2:
        SceneShowDie(1, pnSeating[1], SCENE_STOP_SEAT_DIE_3, 900);
        break;
    case SCENE_STOP_SEAT_DIE_3:
        SceneStopDie(2, SCENE_SHOW_SEAT_DIE_3);
        break;
    case SCENE_SHOW_SEAT_DIE_3:
        SceneShowDie(2, pnSeating[2], SCENE_HIDE_SEAT_DICE, 1800);
        break;
    case SCENE_HIDE_SEAT_DICE:
        SceneHideDice(SCENE_SHOW_WIND_BACKS);
        break;
    case SCENE_SHOW_WIND_BACKS:
        SceneShowWinds(0, SCENE_HIDE_WINDS);
        break;
    case SCENE_HIDE_WINDS:
        SceneHideWinds();
        SceneNext(SCENE_SHOW_SEAT_WINDS);
        break;
    case SCENE_SHOW_SEAT_WINDS:
        SceneShowWinds(1, SCENE_NOTIFY_PANELS);
        break;
    case SCENE_NOTIFY_PANELS:
        SceneNotifyPanels(REFRESH_SEAT_EMPTIED, SCENE_OPEN_PANELS);
        break;
    case SCENE_OPEN_PANELS:
        SceneNotifyPanels(0, SCENE_SEATS_ARRANGED);
        break;
    case SCENE_SEATS_ARRANGED:
        // The server waits for this line before the first hand, so it goes out whether or
        // not the wind pictures could be shown.
        SceneHideWinds();
        NotifyServerSeatArranged();
        // The follower is the event wait itself, so a later event leaves the scene resting here
        // until a new scene is started.
        SceneWaitEvent(SCENE_EVENT_WAIT);
        break;
    case SCENE_THROW_DEAL_DICE:
        SceneThrow(bSkip, SCENE_HIDE_DEAL_THROW);
        break;
    case SCENE_STOP_DEAL_DIE_1:
        SceneStopDie(0, SCENE_SHOW_DEAL_DIE_1);
        break;
    case SCENE_SHOW_DEAL_DIE_1:
        SceneShowDie(0, m_anDice[0], SCENE_STOP_DEAL_DIE_2, 900);
        break;
    case SCENE_STOP_DEAL_DIE_2:
        SceneStopDie(1, SCENE_SHOW_DEAL_DIE_2);
        break;
    case SCENE_SHOW_DEAL_DIE_2:
        SceneShowDie(1, m_anDice[1], SCENE_STOP_DEAL_DIE_3, 900);
        break;
    case SCENE_STOP_DEAL_DIE_3:
        SceneStopDie(2, SCENE_SHOW_DEAL_DIE_3);
        break;
    case SCENE_SHOW_DEAL_DIE_3:
        SceneShowDie(2, m_anDice[2], SCENE_HIDE_DEAL_DICE, 1000);
        break;
    case SCENE_HIDE_DEAL_DICE:
        // The stake step is entered only when the stake rises; otherwise the wall comes straight
        // after the dice.
        SceneHideDice(m_bRiseStake ? SCENE_RISE_STAKE : SCENE_SHOW_WALL);
        break;
    case SCENE_RISE_STAKE:
        if (m_pGameSettingInfoDlg) {
            ActivateRiseStake();
            SendRefresh(*this, m_pGameSettingInfoDlg, 13);
        }
        SceneNext(SCENE_SHOW_WALL);
        break;
    case SCENE_SHOW_WALL:
        ShowStockpileTileGraphic();
        if (IsStockpileTileGraphicLoaded())
            SceneWait(kFirstDealState, 500);
        else
            SceneNext(kFirstDealState);
        break;
    case SCENE_COVER_HANDS:
        SceneCoverHands();
        break;
    case SCENE_STAND_HANDS:
        SceneStandHands();
        break;
    case SCENE_TIMED_WAIT:
        // A wait of 900 begun at tick 5000 ends on the first frame at tick 5900 or later. The
        // resumed state does its work on the following call.
        if (guiGetTickCount() - m_dwSceneWaitStart >= m_dwSceneWaitDuration)
            m_eSceneState = m_eSceneResumeState;
        break;
    default:
        // The deal states share one branch: state 33 is row 5, which gives the seat after the
        // dealer positions 4 to 7. A state outside the range does nothing.
        if (m_eSceneState >= kFirstDealState && m_eSceneState <= SCENE_BANKER_DRAW_TILE) {
            const DEAL_STATE& deal = kDealStates[m_eSceneState - kFirstDealState];
            SceneDeal(deal.nSeatOffset, deal.nFirst, deal.nCount, deal.pszName, m_eSceneState + 1);
        }
        break;
    }
    ZARN_GUARD_END("CZarn::UpdateSceneAnimation(%s)", bSkip ? "True" : "False")
}

void CZarn::SkipSceneAnimation()
{
    ZARN_GUARD_BEGIN
    // A state that can make no progress (a missing user, an empty wall) leaves both states as
    // they were: the skip stops there and the frame loop tries it again later.
    for (int32_t nSteps = 0; m_eSceneResumeState <= SCENE_STAND_HANDS; ++nSteps) {
        if (nSteps >= kSkipStepLimit) {
            ClientLogPrintf("CZarn::SkipSceneAnimation: no end after %d states, stopped at %d",
                            nSteps, m_eSceneState);
            return;
        }
        const int32_t eState = m_eSceneResumeState;
        // Starting from the resume state drops any wait in progress, and setting it here lets the
        // test below recognise a step that returned early.
        m_eSceneState = eState;
        UpdateSceneAnimation(1);
        // A step that worked changes at least one of the two: SceneNext changes both, and a wait
        // replaces the current state.
        if (m_eSceneState == eState && m_eSceneResumeState == eState) {
            ClientLogPrintf("CZarn::SkipSceneAnimation: state %d makes no progress, stopped",
                            eState);
            return;
        }
    }
    ZARN_GUARD_END("CZarn::SkipSceneAnimation")
}
