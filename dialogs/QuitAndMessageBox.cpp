// The message box with OK and Cancel that answers its opener, and the quit panel that slides out
// from the screen's edge with the quit button.
#include "dialogs/RitesSupport.h"

#include "gui/Task.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/views/rites/RitesState.h"

using namespace rites;

int32_t g_nQuitPanelX = 0;

namespace {

constexpr int32_t kMessageText = 2731;
constexpr int32_t kSlideButton = 2669, kQuitButton = 2670;
constexpr int32_t kGameStarts = 16;

// The panel slides out (step +nStep) by the quit button's width, or back to its place at rest.
// The move ends only on its target exactly, so the distance is kept a multiple of the larger
// step (4): any button width still lets both slides stop.
void Slide(CGObject* pPanel, int32_t nStep)
{
    CZarn* pGame = GameOf(pPanel);
    if (!pGame) return;
    int32_t nTargetX = g_nQuitPanelX;
    if (pPanel->GetX() == g_nQuitPanelX) {
        CGObject* pQuit = guiGetDlgItem(pPanel, kQuitButton);
        nTargetX = pPanel->GetX() + (pQuit ? pQuit->GetWidth() / 4 * 4 : 0);
    } else {
        nStep = -nStep;
    }
    pGame->TaskAdd(
        CreateMoveGUITask(pPanel, nStep, 0, 0, nTargetX, pPanel->GetY(), pPanel->GetZ(), 1));
}

} // namespace

intptr_t MessageBoxProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG: {
        if (CGObject* pText = guiGetDlgItem(pDialog, kMessageText)) {
            CMJService* pService = nullptr;
            if (guiQueryService(&pService) && pService)
                pText->SetColors(pService->MakeColor(50, 0, 50), pService->MakeColor(0, 255, 0));
            // Through the text message, so that the text is laid out and drawn, not only kept.
            SetItemText(pDialog, kMessageText, g_strMessageBoxText.GetString());
        }
        return 1;
    }
    default:
        return AnswerOkCancel(pDialog, IDC_MESSAGE_BOX, nMessage, wParam);
    }
    DIALOG_GUARD_END("MessageBoxProc", pDialog, nMessage, wParam, lParam)
}

intptr_t QuitProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    if (const GUI_NOTIFY* pNotice = GameNotice(nMessage, wParam, lParam)) {
        if (pNotice->nCode != kGameStarts) return GUI_NOT_HANDLED;
        if (pDialog->GetX() == g_nQuitPanelX) Slide(pDialog, 2);
        return 0;
    }
    switch (nMessage) {
    case GUIM_INITDIALOG:
        g_nQuitPanelX = pDialog->GetX();
        return 1;
    case GUIM_COMMAND: {
        if (GUI_COMMAND_ID(wParam) == IDC_MESSAGE_BOX) {
            if (GUI_COMMAND_CODE(wParam) == ID_OK)
                if (CZarn* pGame = GameOf(pDialog)) pGame->QuitGame();
            return 0;
        }
        const int32_t nID = ClickedID(nMessage, wParam);
        if (nID == kSlideButton) {
            // Both buttons wait until the slide has ended (the game object enables them).
            EnableItem(pDialog, kSlideButton, 0);
            EnableItem(pDialog, kQuitButton, 0);
            Slide(pDialog, 4);
            return 0;
        }
        if (nID == kQuitButton) {
            if (CZarn* pGame = GameOf(pDialog)) pGame->ClickQuitGame();
            return 0;
        }
        return GUI_NOT_HANDLED;
    }
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("QuitProc", pDialog, nMessage, wParam, lParam)
}
