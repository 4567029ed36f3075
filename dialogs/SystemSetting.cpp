// The system settings: seven pairs of choice boxes (music, sound effects, speech, funny
// animations, chat bubbles, system cursor, money display), each pair showing its setting. OK
// hands the new values to the game object as GUIM_COMMAND (IDC_SYSTEM_SETTING, code 0), which
// applies and saves them; a dialog closed any other way puts the values back as they were.
#include "table/DialogProcs.h"

#include "gui/GCheckBox.h"
#include "gui/Gui.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/play/ActionOffer.h"

namespace {

constexpr int32_t kOK = 0;

// A pair: the setting, the box of the value 1 and the box of the value 0.
struct SETTING_PAIR {
    int32_t* pbValue;
    int32_t nOnBox;
    int32_t nOffBox;
};

const SETTING_PAIR kPairs[] = {
    {&g_bBGM, 2612, 2613},
    {&g_bSoundEffect, 2614, 2615},
    {&g_bSpeechEffect, 2616, 2617},
    {&g_bFunnyAnimation, 2618, 2619},
    {&g_bChatBubble, 2620, 2621},
    {&g_bSystemCursor, 2622, 2623},
    {&g_bMoneyDisplayTotal, 2625, 2624},
};
constexpr int kPairCount = sizeof kPairs / sizeof kPairs[0];

// The values when the dialog opened, and whether OK took the new ones.
int32_t g_abSettingBefore[kPairCount] = {};
int32_t g_bSettingTaken = 0;

// The box of the value is selected (state 0), the other not (state 1).
void ShowPair(CGObject* pDialog, const SETTING_PAIR& pair)
{
    const bool bOn = *pair.pbValue == 1;
    guiSendDlgItemMessage(pDialog, pair.nOnBox, GCBM_SETCHECK, bOn ? 0 : 1, 0);
    guiSendDlgItemMessage(pDialog, pair.nOffBox, GCBM_SETCHECK, bOn ? 1 : 0, 0);
}

void PressOK(CGObject* pDialog)
{
    CGObject* pOK = guiGetDlgItem(pDialog, kOK);
    if (!pOK) return;
    guiSendMessage(pOK, GUIM_LBUTTONDOWN, 0, 0);
    guiSendMessage(pOK, GUIM_LBUTTONUP, 0, 0);
}

intptr_t Clicked(CGObject* pDialog, int32_t nID)
{
    if (nID == kOK) {
        g_bSettingTaken = 1;
        if (CGObject* pParent = pDialog->GetParent())
            guiPostMessage(pParent, GUIM_COMMAND, GUI_MAKECOMMAND(IDC_SYSTEM_SETTING, 0),
                           reinterpret_cast<intptr_t>(pDialog));
        guiEndDialog(pDialog);
        return 0;
    }
    for (const SETTING_PAIR& pair : kPairs) {
        if (nID != pair.nOnBox && nID != pair.nOffBox) continue;
        *pair.pbValue = nID == pair.nOnBox ? 1 : 0;
        ShowPair(pDialog, pair);
        return 0;
    }
    return GUI_NOT_HANDLED;
}

} // namespace

intptr_t SystemSettingProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZARN_GUARD_BEGIN
    if (!pDialog) return GUI_NOT_HANDLED;
    switch (nMessage) {
    case GUIM_INITDIALOG:
        for (int i = 0; i < kPairCount; ++i) {
            g_abSettingBefore[i] = *kPairs[i].pbValue;
            ShowPair(pDialog, kPairs[i]);
        }
        g_bSettingTaken = 0;
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) != GUIN_CLICKED) return GUI_NOT_HANDLED;
        return Clicked(pDialog, GUI_COMMAND_ID(wParam));
    case GUIM_KEYUP:
        if (wParam != GAME_KEY_ESCAPE && wParam != GAME_KEY_SPACE) return GUI_NOT_HANDLED;
        PressOK(pDialog);
        return 0;
    case GUIM_ENDDIALOG:
        if (!g_bSettingTaken)
            for (int i = 0; i < kPairCount; ++i) *kPairs[i].pbValue = g_abSettingBefore[i];
        g_bSettingTaken = 1;
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZARN_GUARD_END("SystemSettingProc(%p, %d, %d, %d)", static_cast<void*>(pDialog), nMessage,
                   static_cast<int>(wParam), static_cast<int>(lParam))
}
