// The root widget's procedure: the pointer and key events go to the hand's input mode, and the
// commands and notifications of the table's dialogs, buttons, tool tips and animations become the
// game's actions.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Gui.h"
#include "gui/Task.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/play/ActionOffer.h"

#include <cstdio>

namespace {

// Indexed by seat, with ids running downwards: panel 2300 belongs to seat 0 and panel 2000 to seat
// 3. The order is what ties a panel to its player.
constexpr int32_t kSeatPanelOfSeat[PLAYER_SEAT_COUNT] = {2300, 2200, 2100, 2000};
// Unlike the panel ids above, these two are compared with the command's code, after its id has
// already named the seat panel.
constexpr int32_t kMedalPageLeft = 2013;
constexpr int32_t kMedalPageRight = 2018;
constexpr int32_t kDiceThrowFirst = 2500;
constexpr int32_t kDiceThrowLast = 2503;
// RootNotify sends this message number to the control kSeatPanelFace inside a seat panel to learn
// whether its animation still shows a frame.
constexpr int32_t kSeatPanelFrameQuery = 506;
constexpr int32_t kSeatPanelFace = 2001;

// Reverse search of kSeatPanelOfSeat: 2100 gives seat 2. An id that is no seat panel gives -1, so
// callers use "at least 0" as the test for a panel.
int32_t SeatOfPanel(int32_t nID)
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        if (kSeatPanelOfSeat[nSeat] == nID) return nSeat;
    return -1;
}

// The saved form of an on/off setting: 0 for on.
int SavedSwitch(int32_t bFlag) { return bFlag == 1 ? 0 : 1; }

} // namespace

// The widget procedure receives its object as a plain CGObject, so the game is recovered by a
// checked cast. An object of another class, or null, is answered as not handled and no member is
// touched.
intptr_t CZarn::MessageProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    auto* pGame = dynamic_cast<CZarn*>(pObject);
    if (!pGame) return GUI_NOT_HANDLED;
    return pGame->RootMessage(nMessage, wParam, lParam);
    ZGUARD_END(ClientLogPrintf, "MessageProc(%p, %d, %d, %d)", static_cast<void*>(pObject),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

// Returns 0 for input it has consumed and GUI_NOT_HANDLED for what it leaves alone. Messages
// without a case of their own go to the toolkit's default procedure.
intptr_t CZarn::RootMessage(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    // Unpacked for every message, but the point has a meaning in the mouse cases alone; elsewhere
    // lParam holds something else, such as the GUI_NOTIFY pointer.
    const int32_t nX = GUI_POINT_X(lParam), nY = GUI_POINT_Y(lParam);
    switch (nMessage) {
    case GUIM_LBUTTONDOWN:
        OnInputPush(nX, nY, 0);
        return 0;
    case GUIM_RBUTTONDOWN:
        OnInputPush(nX, nY, 1);
        return 0;
    case GUIM_LBUTTONUP:
        OnInputRelease(nX, nY, 0);
        return 0;
    case GUIM_RBUTTONUP:
        OnInputRelease(nX, nY, 1);
        return 0;
    case GUIM_MOUSEMOVE:
        OnInputMoving(nX, nY);
        return 0;
    case GUIM_KEYDOWN:
        OnKeyDown(static_cast<int32_t>(wParam));
        return 0;
    case GUIM_KEYUP:
        OnKeyUp(static_cast<int32_t>(wParam));
        return 0;
    case GUIM_DATA_LOADED:
        // A wParam other than 0 does not start OnDataLoaded. The message is reported as not
        // handled in both cases.
        if (wParam == 0) OnDataLoaded();
        return GUI_NOT_HANDLED;
    case GUIM_COMMAND:
        // The order decides who gets a command: the creator dialog first, then the rites, and
        // RootCommand when both decline. The test stops at the first taker, so one command is not
        // acted on twice.
        if (OnCreatorDialogResult(wParam) || OnRitesCommand(wParam)) return 0;
        return RootCommand(GUI_COMMAND_ID(wParam), GUI_COMMAND_CODE(wParam));
    case GUIM_NOTIFY:
        if (OnRitesNotice(wParam, lParam)) return 0;
        return RootNotify(static_cast<int32_t>(wParam), reinterpret_cast<GUI_NOTIFY*>(lParam));
    default:
        return guiDefaultProc(this, nMessage, wParam, lParam);
    }
}

// The current input mode is a set of routine pointers. A null pointer means the mode ignores that
// button, and the click is then dropped silently. Button 0 is the primary one; any other number
// selects the secondary routine.
void CZarn::OnInputPush(int32_t nX, int32_t nY, int32_t nButton)
{
    ZARN_POINT_ROUTINE pfn = nButton == 0 ? m_pfnPrimaryPush : m_pfnSecondaryPush;
    if (pfn) pfn(this, nX, nY);
}

void CZarn::OnInputRelease(int32_t nX, int32_t nY, int32_t nButton)
{
    ZARN_POINT_ROUTINE pfn = nButton == 0 ? m_pfnPrimaryRelease : m_pfnSecondaryRelease;
    if (pfn) pfn(this, nX, nY);
}

// Builds a quit job, hangs it on a task and hands the task to the task list. Returns 1 once the
// task has been handed over and 0 when an object could not be made, with the handles obtained so
// far given back.
int32_t CZarn::AddQuitTask()
{
    Handle__ hJob = CreateObjectWithHandle(OBJECT_KIND_JOBHEADER);
    if (!IsValidHandle(hJob)) {
        ClientLogPrintf("MessageProc: CreateHandle fail!");
        return 0;
    }
    JOBHEADER* pJob = GetJobData(hJob);
    Handle__ hTask = CreateObjectWithHandle(OBJECT_KIND_TASK);
    CTask* pTask = IsValidHandle(hTask) ? GetTaskData(hTask) : nullptr;
    // Gathers three failures: no job data, no task handle, no task data. The log text tells a
    // missing handle from missing data, and the task handle is released only if it was valid.
    if (!pJob || !pTask) {
        ClientLogPrintf(IsValidHandle(hTask) || !pJob ? "MessageProc: GetHandleData fail!"
                                                      : "MessageProc: CreateHandle fail!");
        ReleaseHandle(hJob);
        if (IsValidHandle(hTask)) ReleaseHandle(hTask);
        return 0;
    }
    pJob->nType = JOB_TYPE_QUIT;
    pTask->SetJob(hJob);
    TaskAdd(hTask);
    return 1;
}

void CZarn::StartHandCountDown() { StartGameSettingInfoCountDown(g_GameSetting.wCountDown); }

// Carries out what the player picked in the action offer. The choice and the selected tiles are
// read from globals, so they must be filled in before the dialog's command arrives. An unknown
// choice does nothing.
void CZarn::TakeActionChoice()
{
    const PLAYER& own = m_aryPlayer[0];
    // Seat 0 is the local player. While auto play or pause is on for that seat, the ready and pass
    // choices below do not open the hand for input.
    const bool bFree = own.m_bAuto == 0 && own.m_bPause == 0;
    switch (g_nMahJongOptionChoice) {
    case CHOICE_CHOW:
        MakeSequence(g_anSelectedChow[0], g_anSelectedChow[1]);
        StartHandCountDown();
        break;
    case CHOICE_PUNG:
        MakeTriplet();
        StartHandCountDown();
        break;
    case CHOICE_KONG:
        MakeQuadruplet();
        StartHandCountDown();
        break;
    case CHOICE_CONCEALED_KONG:
        MakeConcealedQuadruplet(g_nSelectedConcealedKong);
        break;
    case CHOICE_UPGRADE_KONG:
        UpgradeToQuadruplet(g_nSelectedUpgradeKong);
        break;
    case CHOICE_WIN:
        DeclareWin();
        break;
    case CHOICE_READY:
    case CHOICE_READY_AND_SHOW:
        // Pattern 3 stands for ready and 4 for ready with the hand shown. It is only remembered as
        // pending here, and must be set before discarding is enabled.
        m_nPendingWinPattern = g_nMahJongOptionChoice == CHOICE_READY ? 3 : 4;
        if (bFree) EnableDiscard(1);
        break;
    case CHOICE_PASS:
        // Pass is called only if the offer contained that option. The hand is then reopened on the
        // player's own turn, where discard and flower are separate bits and both may be enabled.
        if (m_MahJongOption.bFlag[OPTION_PASS] == 1) Pass();
        if (IsMyTurn() && bFree) {
            if (m_dwOptionFunctions & OPTION_FUNCTION_DISCARD) EnableDiscard(1);
            if (m_dwOptionFunctions & OPTION_FUNCTION_FLOWER) EnableShowFlower(1);
        }
        break;
    default:
        break;
    }
}

// Writes the settings held in globals through the service, and saves nothing without one.
// RootCommand runs UpdateSystemSetting before it, and that order must stay.
void CZarn::SaveSystemSettings()
{
    if (!m_pIService) return;
    m_pIService->SaveBGMConfig(SavedSwitch(g_bBGM));
    m_pIService->SaveSoundEffectConfig(SavedSwitch(g_bSoundEffect));
    m_pIService->SaveSpeechEffectConfig(SavedSwitch(g_bSpeechEffect));
    m_pIService->SaveFunnyAnimationConfig(SavedSwitch(g_bFunnyAnimation));
    m_pIService->SaveChatBubbleConfig(SavedSwitch(g_bChatBubble));
    m_pIService->SaveSystemCursorConfig(SavedSwitch(g_bSystemCursor));
    // Saved the plain way round, 1 for on, unlike the six switches above, which go through
    // SavedSwitch and store 1 as 0.
    m_pIService->SaveMoneyDisplayConfig(g_bMoneyDisplayTotal == 1 ? 1 : 0);
}

// Runs when a result screen is closed: the server is told first, a private table then settles who
// still has to accept, the shown winnings are cleared, and a pending licence comes last.
void CZarn::NextGameStep()
{
    NotifyServerReadyToNextRound();
    // The acceptance round concerns private tables in table mode 0. In other games the ready
    // notice above is enough.
    if (g_GameSetting.wPrivateTable == 1 && m_eTableMode == 0) {
        const char* pszChief = GetChiefAccount();
        if (m_strMyAccount == pszChief) {
            bool bReady = true;
            // The chief looks for players who have not accepted, leaving himself out. A seat whose
            // account has no user record does not hold up the start.
            for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
                const PLAYER& player = m_aryPlayer[nSeat];
                if (player.m_strAccount == pszChief) continue;
                const USER* pUser = QueryUser(player.m_strAccount.GetString());
                if (pUser && pUser->bAccepted == 0) bReady = false;
            }
            if (bReady) {
                NotifyServerStartPlaying();
            } else {
                // The chief's own waiting window gives way to the list of candidates, which is
                // filled after it has been activated.
                DeactivateWaitAccept();
                ActivatePrivateGameAccept();
                UpdatePrivateGameAcceptCandidate();
            }
        } else if (const USER* pOwn = QueryUser(m_strMyAccount.GetString());
                   pOwn && pOwn->bAccepted == 0) {
            // Any other player who has not accepted yet gets the waiting window; one who has
            // accepted sees nothing new.
            ActivateWaitAccept();
        }
    }
    // Both amounts are zeroed before the seat's display is refreshed, so the new round starts from
    // 0 on screen too.
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        m_aryPlayer[nSeat].m_nMoneyTotal = 0;
        m_aryPlayer[nSeat].m_nMoneyLast = 0;
        UpdatePersonalMoney(nSeat);
    }
    // A rank level-up that came with the game: the curtain comes down and the licence follows.
    if (IsLicenseLevelUpPending()) {
        DropCurtain();
        ActivateLicense();
    }
}

// Sorts commands by sender: the range of hand buttons, then the seat panels, then single ids. A
// known sender with an unexpected code is still answered as not handled.
intptr_t CZarn::RootCommand(int32_t nID, int32_t nCode)
{
    if (nID >= IDC_HAND_BUTTON_FIRST && nID <= IDC_HAND_BUTTON_LAST) {
        if (nCode != GUIN_CLICKED) return GUI_NOT_HANDLED;
        // The tile's place in the hand is the button's distance from the first id, so the hand
        // buttons need consecutive ids.
        PrivateHandClicked(nID - IDC_HAND_BUTTON_FIRST);
        return 0;
    }
    if (const int32_t nSeat = SeatOfPanel(nID); nSeat >= 0) {
        if (nCode != kMedalPageLeft && nCode != kMedalPageRight) return GUI_NOT_HANDLED;
        if (nCode == kMedalPageLeft)
            MedalPageLeft(nSeat);
        else
            MedalPageRight(nSeat);
        return 0;
    }
    switch (nID) {
    case IDC_MAHJONG_OPTION:
        if (nCode != 0) return GUI_NOT_HANDLED;
        TakeActionChoice();
        return 0;
    case IDC_SYSTEM_ICON_SMALL:
    case IDC_SYSTEM_ICON_LARGE:
        if (nCode != GUIN_POPUP_OVER && nCode != GUIN_POPUP_LEAVE && nCode != GUIN_CLICKED)
            return GUI_NOT_HANDLED;
        SystemSettingIconCommand(nID, nCode);
        return 0;
    case IDC_SYSTEM_SETTING:
        if (nCode != 0) return GUI_NOT_HANDLED;
        UpdateSystemSetting();
        SaveSystemSettings();
        return 0;
    case IDC_CYCLE_RESULT:
    case IDC_CYCLE_RESULT_GUILD:
        if (nCode != 0) return GUI_NOT_HANDLED;
        NextGameStep();
        return 0;
    case IDC_ACTIVE_DRAW:
        if (nCode != GUIN_CLICKED) return GUI_NOT_HANDLED;
        RequestDraw();
        EnableActiveDrawButton(0);
        return 0;
    case IDC_MESSAGE_BOX:
        if (nCode != 0) return GUI_NOT_HANDLED;
        // Closing the message box leaves the game, yet the command is reported as not handled,
        // unlike the other dialogs here.
        QuitGame();
        return GUI_NOT_HANDLED;
    case IDC_LICENSE:
        if (nCode != 0) return GUI_NOT_HANDLED;
        RiseCurtain();
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
}

// Answers tool tip requests by writing into the notification itself; the other notices drive the
// scene's progress or the quit question.
intptr_t CZarn::RootNotify(int32_t nSender, GUI_NOTIFY* pNotify)
{
    if (!pNotify) return GUI_NOT_HANDLED;
    if (nSender == 0 && pNotify->nCode == GUIN_TOOLTIP_TEXT) {
        // Tip ids are laid out seat by seat, FLOWER_SIZE to a seat. An offset equal to FLOWER_SIZE
        // is therefore seat 1, place 0. The range check must precede the division, since the
        // results index arrays.
        const int32_t nTip = pNotify->nID - IDC_FLOWER_TIP_FIRST;
        if (nTip < 0 || nTip >= PLAYER_SEAT_COUNT * FLOWER_SIZE) return GUI_NOT_HANDLED;
        const int32_t nSeat = nTip / FLOWER_SIZE, nPlace = nTip % FLOWER_SIZE;
        CGObject* pFlower = m_aryPlayer[nSeat].m_pFlowerGraphic[nPlace];
        // The text goes into a member array because its address is handed out in nValue and has to
        // outlive this call. A place without a flower gives an empty tip.
        char* pszText = m_aszFlowerTip[nSeat][nPlace];
        std::snprintf(pszText, sizeof m_aszFlowerTip[0][0], "%s",
                      pFlower ? pFlower->GetText() : "");
        pNotify->nValue = reinterpret_cast<intptr_t>(pszText);
        return 1;
    }
    if (SeatOfPanel(nSender) >= 0 && pNotify->nCode == 1) {
        // A stopped scene must not be restarted by a panel whose animation ends late, so the
        // notice is consumed without effect.
        if (m_bSceneStopped != 0) return 0;
        bool bBusy = false;
        for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
            // A panel without the face control does not answer.
            const intptr_t nFrame = guiSendDlgItemMessage(
                m_aryPlayer[nSeat].m_pSeatPanel, kSeatPanelFace, kSeatPanelFrameQuery, 0, 0);
            if (nFrame != 0 && nFrame != GUI_NOT_HANDLED) bBusy = true;
        }
        // One panel finishing is not enough: all seats are asked, and the scene resumes when none
        // reports a running frame. If seat 1 ends while seat 3 still answers 5, the state stays as
        // it is until a later notice.
        if (!bBusy) m_eSceneState = m_eSceneResumeState;
        return 0;
    }
    if (nSender >= kDiceThrowFirst && nSender <= kDiceThrowLast &&
        pNotify->nCode == GUIN_ANIMATION_EVENT) {
        if (pNotify->nValue2 == 0) EndSceneEventWait(); // the event number; nValue is the frame
        return 0;
    }
    if (nSender == IDC_QUIT && pNotify->nCode == GUIN_MOVE_DONE) {
        // The yes and no buttons become usable once the quit window has finished moving.
        guiEnableWindow(guiGetDlgItem(m_pQuitButton, IDC_QUIT_YES), 1);
        guiEnableWindow(guiGetDlgItem(m_pQuitButton, IDC_QUIT_NO), 1);
        return 0;
    }
    return GUI_NOT_HANDLED;
}
