// The dialog procedures the game object opens its screens with, and the widget procedures it
// installs on widgets of its own. They live with the dialogs; the game object knows them only by
// these declarations.
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

class CGObject;

// The action choice (2527): chow, pung, kong, win, the two ready declarations and pass.
intptr_t MahJongOptionProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
// A button that is clicked on the press: a press inside a shown, enabled button tells its parent
// at once (GUIM_COMMAND, GUIN_CLICKED); the own hand's tile buttons and the active-draw button
// use it too.
intptr_t MahJongOptionButtonProc(CGObject* pButton, int32_t nMessage, intptr_t wParam, intptr_t lParam);
// The main row of the action choice: shown (without the ready buttons), hidden, disabled.
void ShowMainMahJongOption(CGObject* pDialog);
void HideMainMahJongOption(CGObject* pDialog);
void DisableMainMahJongOption(CGObject* pDialog);
// The system settings (2611): seven pairs of choice boxes and OK.
intptr_t SystemSettingProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
