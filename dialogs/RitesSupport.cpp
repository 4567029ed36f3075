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

CZarn* GameOf(CGObject* pDialog)
{
    for (CGObject* pObject = pDialog ? pDialog->GetParent() : nullptr; pObject;
         pObject = pObject->GetParent())
        if (CZarn* pGame = dynamic_cast<CZarn*>(pObject)) return pGame;
    return nullptr;
}

void PressItem(CGObject* pDialog, int32_t nID)
{
    CGObject* pItem = guiGetDlgItem(pDialog, nID);
    if (!pItem) return;
    guiSendMessage(pItem, GUIM_LBUTTONDOWN, 0, 0);
    guiSendMessage(pItem, GUIM_LBUTTONUP, 0, 0);
}

void ShowItem(CGObject* pDialog, int32_t nID, int32_t bShow)
{
    if (CGObject* pItem = guiGetDlgItem(pDialog, nID)) guiShowWindow(pItem, bShow);
}

void EnableItem(CGObject* pDialog, int32_t nID, int32_t bEnable)
{
    if (CGObject* pItem = guiGetDlgItem(pDialog, nID)) guiEnableWindow(pItem, bEnable);
}

void SetItemFrame(CGObject* pDialog, int32_t nID, int32_t nFrame)
{
    guiSendDlgItemMessage(pDialog, nID, GAM_SETFRAME, nFrame, 0);
}

void SetRollingFrame(CGObject* pDialog, int32_t nID)
{
    int32_t nCount =
        static_cast<int32_t>(guiSendDlgItemMessage(pDialog, nID, GAM_GETFRAMECOUNT, 0, 0));
    if (nCount >= 43) nCount = 35;
    if (nCount <= 0) return;
    int32_t nFrame = std::rand() % nCount;
    if (nFrame == 0) nFrame = 1;
    SetItemFrame(pDialog, nID, nFrame);
}

void RestartTimer(CGObject* pDialog, int32_t nID, uint32_t dwInterval)
{
    guiKillTimer(pDialog, nID);
    guiSetTimer(pDialog, nID, dwInterval, nullptr);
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

void PostAnswer(CGObject* pDialog, int32_t nDialogID, int32_t nAnswer)
{
    if (pDialog && pDialog->GetParent())
        guiPostMessage(pDialog->GetParent(), GUIM_COMMAND, GUI_MAKECOMMAND(nDialogID, nAnswer),
                       reinterpret_cast<intptr_t>(pDialog));
}

int32_t TilePictureOf(int32_t nCode)
{
    return CZarn::KindToSuitsFirstIndex(CZarn::CodeToKind(nCode));
}

} // namespace rites
