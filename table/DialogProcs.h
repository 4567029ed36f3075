// The dialog procedures the game object opens, and the procedures of the widgets that carry a
// dialog's procedure, by the names of their screens. They live in dialogs/; the game object only
// names them here.
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

class CGObject;

// The procedure of the action-choice buttons, which the own hand's tile buttons carry too: a
// press inside the button sends GUIM_COMMAND (its control id, notification 100) to its parent.
intptr_t MahJongOptionButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

// Seat panels: each passes its arguments and its seat to the shared procedure.
intptr_t PersonalInfoMyOwnProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t PersonalInfoImmediateSuccessorProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t PersonalInfoOppositionProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t PersonalInfoPredecessorProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);

// The option bar and its temper page.
intptr_t OptionProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t TemperProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);

// Screens the option bar and its icons open.
intptr_t MahJongOptionProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t SystemSettingProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t QuitProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t UserListProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t EffectListProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t SpeechProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
