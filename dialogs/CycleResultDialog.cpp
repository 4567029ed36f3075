// The results of a cycle of hands, plain and with guild values: the player chooses to go on at
// the table or to leave, and the dialog's end, however it comes, carries the choice out.
#include "dialogs/DialogGlobals.h"
#include "dialogs/DialogSupport.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Gui.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/messages/ResultRecords.h"

#include <cstdio>

// Seconds left before the dialog closes itself; InitDialog loads it from the kind and Timer takes
// one off per tick.
int32_t g_nCycleResultCountDown = 0;

namespace {

constexpr int32_t kContinue = 2604;
constexpr int32_t kLeave = 2605;
constexpr int32_t kCountDown = 2608;
// Each wind owns four consecutive controls from here: name, result, kind text and guild value.
// Wind 2 starts at 2650 + 4 * 2 = 2658 and ends at 2661.
constexpr int32_t kFirstWind = 2650;
constexpr int32_t kTimerCountDown = 1001;

// What differs between the two result dialogs. nResourceID is also the command ID that EndDialog
// posts to the game when the player goes on.
struct CYCLE_KIND {
    int32_t nResourceID;
    int32_t nSeconds;
    bool bGuild;
};
constexpr CYCLE_KIND kPlain{IDC_CYCLE_RESULT, 10, false};
constexpr CYCLE_KIND kGuild{IDC_CYCLE_RESULT_GUILD, 20, true};

void ShowChoice(CGObject* pDialog)
{
    // State 0 is on, so a choice to leave gives kLeave 0 and kContinue 1.
    SetCheck(pDialog, kLeave, g_bCycleLeave == 1 ? 0 : 1);
    SetCheck(pDialog, kContinue, g_bCycleLeave == 1 ? 1 : 0);
}

void ShowCountDown(CGObject* pDialog)
{
    ShowCountDownText(pDialog, kCountDown, g_nCycleResultCountDown);
}

void InitDialog(CGObject* pDialog, const CYCLE_KIND& kind)
{
    CZarn* pGame = DialogGame(pDialog);
    // Leaving is the default: a player who never clicks leaves when the countdown ends the dialog,
    // and with g_bCycleChoiceLocked set both boxes are disabled on this choice.
    g_bCycleLeave = 1;
    for (int32_t w = 0; w < RESULT_WIND_COUNT; ++w) {
        const int32_t nBase = kFirstWind + 4 * w;
        PLAYER* pPlayer = nullptr;
        // The user's nickname comes first; the plain dialog falls back to the player's own, while
        // the guild dialog shows an empty name.
        USER* pUser = UserOfWind(pGame, w, &pPlayer);
        if (pUser)
            SetItemText(pDialog, nBase, pUser->szNickname);
        else if (!kind.bGuild && pPlayer)
            SetItemText(pDialog, nBase, pPlayer->m_strNickname.GetString());
        else
            SetItemText(pDialog, nBase, "");
        std::string strText;
        // On failure strText is empty, so the control is blanked rather than left with an old
        // caption.
        FormatNumberedText(strText, 67, "d", g_anCycleResult[w]);
        SetItemText(pDialog, nBase + 1, strText);
        // Kinds 3, 4 and 5 take numbered texts 71, 72 and 73; any other kind blanks the control.
        const int32_t nKind = g_anCycleResultKind[w];
        SetItemText(pDialog, nBase + 2,
                    nKind >= 3 && nKind <= 5 ? LoadNumberedText(71 + nKind - 3) : std::string());
        if (kind.bGuild) {
            char szValue[16];
            std::snprintf(szValue, sizeof szValue, "%d", g_anCycleGuildValue[w]);
            SetItemText(pDialog, nBase + 3, szValue);
        }
    }
    ShowChoice(pDialog);
    const int32_t bFree = g_bCycleChoiceLocked == 1 ? 0 : 1;
    EnableItem(pDialog, kContinue, bFree);
    EnableItem(pDialog, kLeave, bFree);
    RestartTimer(pDialog, kTimerCountDown, 1000);
    g_nCycleResultCountDown = kind.nSeconds;
    ShowCountDown(pDialog);
    HideOkForThreeSeconds(pDialog);
}

// Runs on GUIM_ENDDIALOG, so OK and the expired countdown share one exit. The clearing and the
// timer stops come before the check for the game, so they happen even without one.
void EndDialog(CGObject* pDialog, const CYCLE_KIND& kind)
{
    for (int32_t& n : g_anCycleResult) n = 0;
    if (kind.bGuild)
        for (int32_t& n : g_anCycleGuildValue) n = 0;
    StopTimer(pDialog, kTimerCountDown);
    StopTimer(pDialog, TIMER_SHOW_OK);
    CZarn* pGame = DialogGame(pDialog);
    if (!pGame) return;
    if (g_bCycleLeave == 1) {
        // A level step is celebrated before the table is left.
        if (pGame->IsLicenseLevelUpPending() == 1) {
            pGame->DropCurtain();
            pGame->ActivateLicense();
            pGame->DisconnectGame();
        } else {
            pGame->QuitGame();
        }
    } else {
        // Code 0 under this dialog's resource ID tells the game that the player goes on.
        guiPostMessage(pGame, GUIM_COMMAND, GUI_MAKECOMMAND(kind.nResourceID, 0),
                       reinterpret_cast<intptr_t>(pDialog));
    }
}

void Click(CGObject* pDialog, int32_t nID)
{
    CZarn* pGame = DialogGame(pDialog);
    if (nID == kLeave) {
        g_bCycleLeave = 1;
    } else if (nID == kContinue) {
        // A match cannot be continued at the table.
        g_bCycleLeave = pGame && pGame->GetExecuteMode() == EXECUTE_MATCH ? 1 : 0;
    } else if (nID == 0) {
        // Only ends the dialog; the choice itself is carried out in EndDialog.
        guiEndDialog(pDialog);
        return;
    } else {
        return;
    }
    // Redrawn from g_bCycleLeave, because a click on continue in a match has been turned back into
    // leave.
    ShowChoice(pDialog);
}

void Timer(CGObject* pDialog, int32_t nID)
{
    if (nID == kTimerCountDown) {
        // Zero is still shown for one tick: from 10, the tenth tick shows 0 and the eleventh
        // reaches -1 and ends the dialog.
        if (--g_nCycleResultCountDown < 0) {
            StopTimer(pDialog, kTimerCountDown);
            guiEndDialog(pDialog);
            return;
        }
        ShowCountDown(pDialog);
    } else if (nID == TIMER_SHOW_OK) {
        RevealOk(pDialog);
    }
}

intptr_t CycleProc(const CYCLE_KIND& kind, CGObject* pDialog, int32_t nMessage, intptr_t wParam)
{
    switch (nMessage) {
    case GUIM_INITDIALOG:
        InitDialog(pDialog, kind);
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) == GUIN_CLICKED) Click(pDialog, GUI_COMMAND_ID(wParam));
        return 0;
    case GUIM_TIMER:
        Timer(pDialog, static_cast<int32_t>(wParam));
        return 0;
    case GUIM_ENDDIALOG:
        EndDialog(pDialog, kind);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
}

} // namespace

intptr_t CycleResultProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    return CycleProc(kPlain, pDialog, nMessage, wParam);
    ZGUARD_END(ClientLogPrintf, "CycleResultProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

intptr_t CycleResultGuildProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    return CycleProc(kGuild, pDialog, nMessage, wParam);
    ZGUARD_END(ClientLogPrintf, "CycleResultGuildProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}
