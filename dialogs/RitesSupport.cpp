/*
 * Helpers that sort out raw dialog messages and act on a dialog's controls. GameNotice and
 * ClickedID reduce a message to a notice or a control id, with null or -1 for anything else, so
 * callers can test one value. AnswerOkCancel builds on ClickedID and PressForKey to run a whole
 * OK/Cancel box.
 */
#include "dialogs/RitesSupport.h"

#include "gui/Animation.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/Zarn.h"

#include <cstdlib>

namespace rites {

namespace {
constexpr intptr_t kRootID = 100;
}

void SetRollingFrame(CGObject* pDialog, int32_t nID)
{
    int32_t nCount =
        static_cast<int32_t>(guiSendDlgItemMessage(pDialog, nID, GAM_GETFRAMECOUNT, 0, 0));
    if (nCount >= 43) nCount = 35;
    if (nCount <= 0) return;
    // With a count of 43 or more the draw is 0 to 34; as 0 becomes 1, frame 1 comes up twice as
    // often as the others.
    int32_t nFrame = std::rand() % nCount;
    if (nFrame == 0) nFrame = 1;
    SetItemFrame(pDialog, nID, nFrame);
}

void PlayEffectSound(int32_t nEffect)
{
    CMJService* pService = nullptr;
    if (g_bSoundEffect == 1 && guiQueryService(&pService) && pService)
        pService->PlaySoundEffect(nEffect);
}

const GUI_NOTIFY* GameNotice(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    if (nMessage != GUIM_NOTIFY || wParam != kRootID || !lParam) return nullptr;
    return reinterpret_cast<const GUI_NOTIFY*>(lParam);
}

int32_t ClickedID(int32_t nMessage, intptr_t wParam)
{
    if (nMessage != GUIM_COMMAND || GUI_COMMAND_CODE(wParam) != GUIN_CLICKED) return -1;
    return GUI_COMMAND_ID(wParam);
}

void PressForKey(CGObject* pDialog, intptr_t nKey)
{
    if (nKey == GAME_KEY_ESCAPE)
        PressItem(pDialog, ID_CANCEL);
    else if (nKey == GAME_KEY_SPACE)
        PressItem(pDialog, ID_OK);
}

intptr_t AnswerOkCancel(CGObject* pDialog, int32_t nDialogID, int32_t nMessage, intptr_t wParam)
{
    if (nMessage == GUIM_KEYUP) {
        PressForKey(pDialog, wParam);
        return 0;
    }
    // Messages that are no click give -1, which matches neither button and so falls to the default
    // handling.
    const int32_t nID = ClickedID(nMessage, wParam);
    if (nID != ID_OK && nID != ID_CANCEL) return GUI_NOT_HANDLED;
    PostAnswer(pDialog, nDialogID, nID);
    guiEndDialog(pDialog);
    return 0;
}

int32_t TilePictureOf(int32_t nCode)
{
    return CZarn::KindToSuitsFirstIndex(CZarn::CodeToKind(nCode));
}

} // namespace rites
