// Screens whose procedures come with their own parts of the table: until then each leaves every
// message to the default handling.
#include "gui/GuiTypes.h"
#include "table/DialogProcs.h"

#define PENDING_PROC(NAME)                                                                                             \
    intptr_t NAME(CGObject*, int32_t, intptr_t, intptr_t) { return GUI_NOT_HANDLED; }

PENDING_PROC(MahJongOptionProc)
PENDING_PROC(MahJongOptionButtonProc)
PENDING_PROC(SystemSettingProc)
PENDING_PROC(QuitProc)
PENDING_PROC(UserListProc)
PENDING_PROC(EffectListProc)
PENDING_PROC(SpeechProc)
