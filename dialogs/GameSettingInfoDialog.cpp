// The game-setting information panel (the turn countdown, the stake level and the list of the
// table's settings that fades in and out) and the rise-stake picture of a hand's start.
#include "dialogs/DialogGlobals.h"
#include "dialogs/DialogSupport.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Gui.h"
#include "gui/Task.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"

#include <cstdio>
#include <utility>

// Seconds left in the turn as the panel shows them: set by notice 4, taken down by CountDownTick,
// which stops it at 0.
int32_t g_nGameSettingInfoCountDown = 0;

namespace {

constexpr int32_t kUnits = 2554;
constexpr int32_t kTens = 2555;
constexpr int32_t kRound = 2557;
constexpr int32_t kOpenList = 2558;
constexpr int32_t kPanel = 2559;
// The nine lines take IDs 2560 to 2568, directly below the close control at 2569.
// UpdateGameSettingList writes to them by number, so both have to change together.
constexpr int32_t kFirstLine = 2560;
constexpr int32_t kLineCount = 9;
constexpr int32_t kCloseList = 2569;
constexpr int32_t kStake = 2729;
constexpr int32_t kTimerCountDown = 1001;
constexpr int32_t kTimerRiseStake = 1004;
constexpr int32_t kStakePicture = 2727;
constexpr int32_t kStakeAnimation = 2728;
constexpr int32_t kSoundCountDown = 2;

// The countdown digits.
void ShowCount(CGObject* pDialog, int32_t nCount)
{
    // Each digit is an animation whose frame number is the digit: 37 sets units to frame 7 and
    // tens to frame 3.
    SetFrame(pDialog, kUnits, nCount % 10);
    SetFrame(pDialog, kTens, nCount / 10);
}

// strText has to stay a reference. Callers format into strLine in the argument beside it, and C++
// does not fix the order of arguments, so a copy could be taken before the text is written. A line
// whose text fails keeps its old caption.
void SetLine(CGObject* pDialog, int32_t nID, bool bFormatted, const std::string& strText)
{
    if (bFormatted) SetItemText(pDialog, nID, strText);
}

// A numbered text, or the empty text when it is missing.
std::string TextOrEmpty(int32_t nID) { return LoadNumberedText(nID); }

void FadeBoth(CGObject* pDialog, uint8_t byTarget, int8_t chStep)
{
    CZarn* pGame = DialogGame(pDialog);
    for (int32_t nID : {kPanel, kCloseList}) {
        CGObject* pItem = guiGetDlgItem(pDialog, nID);
        if (!pItem || !pGame) continue;
        Handle__ hTask = CreateFadeTask(pItem, byTarget, chStep, 20);
        // A result other than 0 means the game did not take the task, so its handle is released
        // here.
        if (pGame->TaskAdd(hTask) != 0) ReleaseHandle(hTask);
    }
}

} // namespace

void ShowGameSettingListCtrl(CGObject* pDialog, int32_t bShow)
{
    ZGUARD_BEGIN
    for (int32_t i = 0; i < kLineCount; ++i) ShowItem(pDialog, kFirstLine + i, bShow);
    ZGUARD_END(ClientLogPrintf, "ShowGameSettingListCtrl(%p, %s)", static_cast<void*>(pDialog),
               bShow ? "True" : "False")
}

void UpdateGameSettingList(CGObject* pDialog)
{
    ZGUARD_BEGIN
    const GAME_SETTING& s = g_GameSetting;
    std::string strLine;
    // 0 and 1 have a text each; any other value gives an empty word inside the line.
    const std::string strPrivate = s.wPrivateTable == 0   ? TextOrEmpty(31)
                                   : s.wPrivateTable == 1 ? TextOrEmpty(32)
                                                          : "";
    const std::string strItem7 = TextOrEmpty(s.nItem7 == 1 ? 37 : 38);
    SetLine(pDialog, 2560, FormatNumberedText(strLine, 218, "s", s.strZoneName.GetString()),
            strLine);
    SetLine(pDialog, 2561, FormatNumberedText(strLine, 23, "s", strPrivate.c_str()), strLine);
    SetLine(pDialog, 2562, FormatNumberedText(strLine, 24, "s", s.strTableName.GetString()),
            strLine);
    SetLine(pDialog, 2563, FormatNumberedText(strLine, 25, "dd", s.nRangeLow, s.nRangeHigh),
            strLine);
    SetLine(pDialog, 2564, FormatNumberedText(strLine, 26, "d", int(s.wItem3)), strLine);
    SetLine(pDialog, 2565, FormatNumberedText(strLine, 27, "d", int(s.wItem8)), strLine);
    SetLine(pDialog, 2566, FormatNumberedText(strLine, 28, "d", int(s.wCountDown)), strLine);
    SetLine(pDialog, 2567, FormatNumberedText(strLine, 29, "s", strItem7.c_str()), strLine);
    // The special rules line starts from its own text on every update, so the rules are never
    // appended twice.
    if (!FormatNumberedText(strLine, 30, "")) return;
    const struct {
        bool bOn;
        int32_t nText;
    } rules[] = {{s.wItem9 == 1, 268}, {s.wFlowerTiles == 1, 324}, {s.wItem10 == 1, 314}};
    // With wItem9 and wItem10 on and the flower tiles off, the line is text 30, a comma, text 268,
    // a comma and text 314.
    for (const auto& rule : rules)
        if (rule.bOn) strLine += "," + TextOrEmpty(rule.nText);
    // Keeps the line, with its terminator, within the 4096 bytes that the dialogs use for texts.
    if (strLine.size() > 4095) strLine.resize(4095);
    SetItemText(pDialog, 2568, strLine);
    ZGUARD_END(ClientLogPrintf, "UpdateGameSettingList(%p)", static_cast<void*>(pDialog))
}

namespace {

void InitInfo(CGObject* pDialog)
{
    // A units frame lasts one second and a tens frame ten, in step with the digits they show.
    for (auto [nID, dwDelay] : {std::pair<int32_t, uint32_t>{kUnits, 1000}, {kTens, 10000}}) {
        SetFrame(pDialog, nID, 0);
        if (auto* pDigit = dynamic_cast<CGAnimation*>(guiGetDlgItem(pDialog, nID)))
            pDigit->SetFrameDelay(dwDelay);
    }
    SetFrame(pDialog, kRound, 0);
    // The panel and the close control start fully transparent, so the first opening fades in from
    // nothing. The close control stays disabled until that fade is done.
    for (int32_t nID : {kPanel, kCloseList})
        if (CGObject* pItem = guiGetDlgItem(pDialog, nID)) pItem->SetAlpha(0);
    EnableItem(pDialog, kCloseList, 0);
    UpdateGameSettingList(pDialog);
}

// Serves two senders, told apart by wParam: the close control when its fade ends, and the game
// object with its numbered notices.
void Notify(CGObject* pDialog, intptr_t wParam, const GUI_NOTIFY* pNotify)
{
    if (!pNotify) return;
    if (wParam == kCloseList) {
        if (pNotify->nCode != GUIN_FADE_DONE) return;
        CGObject* pClose = guiGetDlgItem(pDialog, kCloseList);
        if (!pClose) return;
        // The final alpha tells which fade ended: 255 is the opening, which now brings the lines,
        // and 0 is the closing, which hides the faded controls and frees the open button. Other
        // values change nothing.
        if (pClose->GetAlpha() == 255) {
            ShowGameSettingListCtrl(pDialog, 1);
            EnableItem(pDialog, kCloseList, 1);
        } else if (pClose->GetAlpha() == 0) {
            ShowItem(pDialog, kPanel, 0);
            ShowItem(pDialog, kCloseList, 0);
            EnableItem(pDialog, kOpenList, 1);
        }
        return;
    }
    if (wParam != ZARN_ROOT_ID) return;
    switch (pNotify->nCode) {
    case REFRESH_GAME_SETTING:
        UpdateGameSettingList(pDialog);
        break;
    case 4:
        g_nGameSettingInfoCountDown = static_cast<int32_t>(pNotify->nValue);
        ShowCount(pDialog, g_nGameSettingInfoCountDown);
        // Restarted, so a new turn gets a full second before its first tick even if the former
        // count was still running.
        RestartTimer(pDialog, kTimerCountDown, 1000);
        break;
    case 5:
        ShowCount(pDialog, 0);
        StopTimer(pDialog, kTimerCountDown);
        break;
    case 13:
        // Levels 0 to 4 use frames 1 to 5, and level 5 hides the control. Any other level leaves
        // the display as it is.
        if (g_nRiseStakeLevel >= 0 && g_nRiseStakeLevel <= 4) {
            SetFrame(pDialog, kStake, g_nRiseStakeLevel + 1);
            ShowItem(pDialog, kStake, 1);
        } else if (g_nRiseStakeLevel == 5) {
            ShowItem(pDialog, kStake, 0);
        }
        break;
    default:
        break;
    }
}

void CountDownTick(CGObject* pDialog)
{
    // The timer runs one tick beyond zero: from 2, the ticks show 1 and 0, and the third reaches
    // -1, is set back to 0 and stops the timer.
    if (--g_nGameSettingInfoCountDown < 0) {
        g_nGameSettingInfoCountDown = 0;
        StopTimer(pDialog, kTimerCountDown);
    }
    ShowCount(pDialog, g_nGameSettingInfoCountDown);
    CZarn* pGame = DialogGame(pDialog);
    CMJService* pService = DialogService();
    // The sound plays only on the player's own turn, with sound effects on, once the count is 2 or
    // less.
    if (g_bSoundEffect == 1 && g_nGameSettingInfoCountDown <= 2 && pGame &&
        pGame->IsMyTurn() == 1 && pService)
        pService->PlaySoundEffect(kSoundCountDown);
}

void Click(CGObject* pDialog, int32_t nID)
{
    if (nID == kOpenList) {
        // Stays disabled until the closing fade is done, so the list cannot be opened again while
        // it is open or fading.
        EnableItem(pDialog, kOpenList, 0);
        ShowItem(pDialog, kPanel, 1);
        ShowItem(pDialog, kCloseList, 1);
        FadeBoth(pDialog, 255, 10);
    } else if (nID == kCloseList) {
        // The lines are hidden at once because only the panel and the close control take part in
        // the fade. Disabling the close control prevents a second closing.
        ShowGameSettingListCtrl(pDialog, 0);
        EnableItem(pDialog, kCloseList, 0);
        FadeBoth(pDialog, 0, -10);
    }
}

} // namespace

intptr_t GameSettingInfoProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        InitInfo(pDialog);
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) == GUIN_CLICKED) Click(pDialog, GUI_COMMAND_ID(wParam));
        return 0;
    case GUIM_NOTIFY:
        Notify(pDialog, wParam, reinterpret_cast<const GUI_NOTIFY*>(lParam));
        return 0;
    case GUIM_TIMER:
        // Other timer IDs are ignored but still count as handled.
        if (wParam == kTimerCountDown) CountDownTick(pDialog);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "GameSettingInfoProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

intptr_t RiseStakeProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        // Here the level is the frame itself, without the added 1 of the information panel. Levels
        // 0 to 4 show the animation and level 5 the still picture, each hiding the other; other
        // levels leave both as they are.
        if (g_nRiseStakeLevel >= 0 && g_nRiseStakeLevel <= 4) {
            SetFrame(pDialog, kStakeAnimation, g_nRiseStakeLevel);
            ShowItem(pDialog, kStakeAnimation, 1);
            ShowItem(pDialog, kStakePicture, 0);
        } else if (g_nRiseStakeLevel == 5) {
            ShowItem(pDialog, kStakePicture, 1);
            ShowItem(pDialog, kStakeAnimation, 0);
        }
        // The picture closes itself after four seconds, with no click needed.
        RestartTimer(pDialog, kTimerRiseStake, 4000);
        return 1;
    case GUIM_TIMER:
        if (wParam == kTimerRiseStake) {
            // Stopped before the dialog ends, so the timer cannot fire for it a second time.
            StopTimer(pDialog, kTimerRiseStake);
            guiEndDialog(pDialog);
        }
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "RiseStakeProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

// The round number is used directly as the frame. InitInfo sets that frame to 0, so this has to
// run after the panel is initialised for the round to show.
void CZarn::ShowGameSettingInfoRound()
{
    ZARN_GUARD_BEGIN
    SetFrame(m_pGameSettingInfoDlg, kRound, m_nRound);
    ZARN_GUARD_END("CZarn::ShowGameSettingInfoRound")
}
