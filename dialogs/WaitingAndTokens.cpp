// The waiting screen with its running dots, the token purchase with its confirmation and its
// ten-second countdown, and the notice of a failed purchase.
#include "dialogs/RitesSupport.h"

#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/messages/ResultRecords.h"

using namespace rites;

// Runs the waiting screen and the token purchase on timers and closes the failure notice on OK or
// a key. In the purchase, a clicked item becomes g_nTokenSelect and opens the confirmation, whose
// answer returns as a command under the confirmation's ID and may copy the selection to
// g_nTokenBought. The end of the purchase dialog turns that value into the item request, so
// timeout, cancel and confirmed purchase leave by the same path.
int32_t g_anWaitDot[4] = {};
// In both indices -1 means none. The selection is only a candidate; the bought index alone leads
// to a request.
int32_t g_nTokenSelect = -1;
int32_t g_nTokenBought = -1;
int32_t g_nBuyTokenCountDown = 0;
CGObject* g_pBuyTokenConfirmDlg = nullptr;

namespace {

constexpr int32_t kTimer = 1001;
constexpr int32_t kWaitText = 2713, kFirstDot = 2714;
constexpr int32_t kWaitingText = 11;
constexpr int32_t kTokensUsed = 2719, kFirstItem = 2720, kUnits = 2554, kTens = 2555;
constexpr int32_t kChosenItem = 2724;

// The digit is used as the frame number: 10 gives units 0 and tens 1, 9 gives units 9 and tens 0.
// The second remainder drops hundreds.
void ShowDigits(CGObject* pDialog, int32_t nValue)
{
    SetItemFrame(pDialog, kUnits, nValue % 10);
    SetItemFrame(pDialog, kTens, nValue / 10 % 10);
}

} // namespace

void UpdateDot(CGObject* pDialog)
{
    ZGUARD_BEGIN
    for (int k = 0; k < 4; ++k) ShowItem(pDialog, kFirstDot + k, g_anWaitDot[k] == 1 ? 1 : 0);
    ZGUARD_END(ClientLogPrintf, "UpdateDot(%p)", static_cast<void*>(pDialog))
}

intptr_t WaitAcceptProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    if (const GUI_NOTIFY* pNotice = GameNotice(nMessage, wParam, lParam)) {
        if (pNotice->nCode != kWaitingText) return GUI_NOT_HANDLED;
        // The notice carries the address of the text as an integer; with 0 the present text stays.
        if (pNotice->nValue)
            SetItemText(pDialog, kWaitText, reinterpret_cast<const char*>(pNotice->nValue));
        return 0;
    }
    switch (nMessage) {
    case GUIM_INITDIALOG:
        for (int32_t& bDot : g_anWaitDot) bDot = 0;
        UpdateDot(pDialog);
        RestartTimer(pDialog, kTimer, 1000);
        return 1;
    case GUIM_TIMER: {
        if (wParam != kTimer) return GUI_NOT_HANDLED;
        // Each tick lights the first dark dot, so four ticks build up the row and the fifth clears
        // it.
        int k = 0;
        while (k < 4 && g_anWaitDot[k] == 1) ++k;
        if (k < 4)
            g_anWaitDot[k] = 1;
        else
            for (int32_t& bDot : g_anWaitDot) bDot = 0;
        UpdateDot(pDialog);
        return 0;
    }
    case GUIM_COMMAND:
        if (ClickedID(nMessage, wParam) != ID_OK) return GUI_NOT_HANDLED;
        guiEndDialog(pDialog);
        if (CZarn* pGame = GameOf(pDialog)) pGame->QuitGame();
        return 0;
    case GUIM_KEYUP:
        // Space goes through the OK button and so leaves the game by the same path as a click.
        if (wParam == GAME_KEY_SPACE) PressItem(pDialog, ID_OK);
        return 0;
    case GUIM_ENDDIALOG:
        guiKillTimer(pDialog, kTimer);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("WaitAcceptProc", pDialog, nMessage, wParam, lParam)
}

intptr_t BuyTokenProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        // The frame is the difference itself: a total of 5 and a count of 3 select frame 2.
        SetItemFrame(pDialog, kTokensUsed, g_wTokenTotal - g_wTokenCount);
        // Units 0 and tens 1 spell the starting 10; the first tick changes them to 09.
        SetItemFrame(pDialog, kUnits, 0);
        SetItemFrame(pDialog, kTens, 1);
        g_nBuyTokenCountDown = 10;
        // Both are reset so that a choice from an earlier opening cannot be requested when this
        // one ends.
        g_nTokenSelect = -1;
        g_nTokenBought = -1;
        RestartTimer(pDialog, kTimer, 1000);
        return 1;
    case GUIM_TIMER:
        if (wParam != kTimer) return GUI_NOT_HANDLED;
        // Ten ticks show 9 down to 0 and the eleventh reaches -1 and closes, so the 0 stays for
        // one interval. The counter returns to 0 because ShowDigits would make a negative frame
        // from -1.
        if (--g_nBuyTokenCountDown < 0) {
            g_nBuyTokenCountDown = 0;
            guiKillTimer(pDialog, kTimer);
            guiEndDialog(pDialog);
        }
        ShowDigits(pDialog, g_nBuyTokenCountDown);
        return 0;
    case GUIM_COMMAND: {
        // Code 0 confirms the selection and ends the purchase; any other code drops it and leaves
        // the dialog open for another choice.
        if (GUI_COMMAND_ID(wParam) == IDC_BUY_TOKEN_CONFIRM) {
            if (GUI_COMMAND_CODE(wParam) == 0) {
                g_nTokenBought = g_nTokenSelect;
                guiEndDialog(pDialog);
            } else {
                g_nTokenSelect = -1;
            }
            return 0;
        }
        const int32_t nID = ClickedID(nMessage, wParam);
        if (nID >= kFirstItem && nID < kFirstItem + 3) {
            // IDs 2720 to 2722 become 0 to 2, the range BuyTokenConfirmProc accepts.
            g_nTokenSelect = nID - kFirstItem;
            g_pBuyTokenConfirmDlg =
                guiDialogBox(IDC_BUY_TOKEN_CONFIRM, pDialog, BuyTokenConfirmProc);
            return 0;
        }
        if (nID == ID_CANCEL) {
            g_nTokenSelect = -1;
            guiEndDialog(pDialog);
            return 0;
        }
        return GUI_NOT_HANDLED;
    }
    case GUIM_KEYDOWN:
        PressForKey(pDialog, wParam);
        return 0;
    case GUIM_ENDDIALOG: {
        guiKillTimer(pDialog, kTimer);
        // A confirmation still visible when the purchase ends is ended with it. The global is
        // cleared first, so code run by that end no longer finds the pointer.
        if (g_pBuyTokenConfirmDlg) {
            CGObject* pConfirm = g_pBuyTokenConfirmDlg;
            g_pBuyTokenConfirmDlg = nullptr;
            if (pConfirm->IsVisible() == 1) guiEndDialog(pConfirm);
        }
        CZarn* pGame = GameOf(pDialog);
        if (!pGame) return 0;
        // The chosen item is requested once; the server hears in every case that the
        // choice is over.
        const int32_t nBought = g_nTokenBought;
        // Reset before the request, so a repeated end message finds -1 and requests no item.
        g_nTokenBought = -1;
        // The index must lie below both the item count and the array limit before it reads
        // g_aItem; -1 fails the first test.
        if (nBought >= 0 && nBought < g_nItemCount && nBought < ITEM_LIST_LIMIT)
            pGame->RequestUseItem(g_aItem[nBought].nValue);
        pGame->NotifyServerItemSelected();
        return 0;
    }
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("BuyTokenProc", pDialog, nMessage, wParam, lParam)
}

intptr_t BuyTokenConfirmProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        // The selection serves directly as the frame number, so a value outside 0 to 2 is logged
        // and the dialog ends.
        if (g_nTokenSelect < 0 || g_nTokenSelect > 2) {
            ClientLogPrintf("BuyTokenConfirmProc: g_nTokenSelect=%d", g_nTokenSelect);
            guiEndDialog(pDialog);
            return 1;
        }
        SetItemFrame(pDialog, kChosenItem, g_nTokenSelect);
        return 1;
    default:
        return AnswerOkCancel(pDialog, IDC_BUY_TOKEN_CONFIRM, nMessage, wParam);
    }
    DIALOG_GUARD_END("BuyTokenConfirmProc", pDialog, nMessage, wParam, lParam)
}

intptr_t BuyFailProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        return 1;
    case GUIM_COMMAND:
        if (ClickedID(nMessage, wParam) != ID_OK) return GUI_NOT_HANDLED;
        guiEndDialog(pDialog);
        return 0;
    case GUIM_KEYUP:
        if (wParam == GAME_KEY_ESCAPE || wParam == GAME_KEY_SPACE) {
            PressItem(pDialog, ID_OK);
            PressItem(pDialog, ID_CANCEL);
        }
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("BuyFailProc", pDialog, nMessage, wParam, lParam)
}
