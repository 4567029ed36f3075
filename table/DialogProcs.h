// The procedures of the game's dialogs and of the widgets that carry a dialog's procedure, by
// name, for the game object that opens or builds them. They are defined in dialogs/.
#pragma once

#include "gui/GObject.h"

#include <cstdint>

// The procedure of the action-choice buttons, which the own hand's tile buttons carry too: a
// press inside the button sends GUIM_COMMAND (its control id, notification 100) to its parent.
intptr_t MahJongOptionButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
