// Stand-ins for procedures whose dialogs are still being built. The action-choice buttons' one
// behaves as a push button; the screens leave every message to the default handling.
#include "gui/GuiTypes.h"
#include "table/DialogProcs.h"


#define PENDING_PROC(NAME)                                                                                             \
    intptr_t NAME(CGObject*, int32_t, intptr_t, intptr_t) { return GUI_NOT_HANDLED; }

PENDING_PROC(QuitProc)
PENDING_PROC(WaitAcceptProc)
PENDING_PROC(BuyTokenProc)
PENDING_PROC(BuyFailProc)
PENDING_PROC(LuckyTileProc)
