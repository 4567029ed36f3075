// The seat panels' shared procedure and the routine that applies the shown-item table.
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

// The procedure of the four seat panels, with the panel's seat 0-3.
intptr_t PersonalInfoSeatProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam,
                              int32_t nSeat);
// Shows the items whose entries are 1 and hides the others; the medal widgets only when the
// seat's user has medals.
void UpdatePersonalInfoItem(CGObject* pDialog, int32_t nSeat);
