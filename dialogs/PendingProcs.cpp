// Stand-ins for procedures whose dialogs are still being built: each behaves as the widget's own
// class procedure until the real one replaces it.
#include "gui/PushButton.h"
#include "table/DialogProcs.h"

intptr_t MahJongOptionButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    return PushButtonProc(pObject, nMessage, wParam, lParam);
}

// The screens' procedures leave every message to the dialog's class procedure.
#define ZARN_PENDING_PROC(NAME)                                                                    \
    ZARN_DIALOG_PROC(NAME) { return GUI_NOT_HANDLED; }

ZARN_PENDING_PROC(GameSettingInfoProc)
ZARN_PENDING_PROC(MahJongOptionProc)
ZARN_PENDING_PROC(MoneyResultProc)
ZARN_PENDING_PROC(PrivateGameAcceptProc)
ZARN_PENDING_PROC(CycleResultProc)
ZARN_PENDING_PROC(CycleResultGuildProc)
ZARN_PENDING_PROC(WaitAcceptProc)
ZARN_PENDING_PROC(BuyTokenProc)
ZARN_PENDING_PROC(BuyFailProc)
ZARN_PENDING_PROC(RiseStakeProc)
ZARN_PENDING_PROC(PersonalRecordProc)
ZARN_PENDING_PROC(LuckyTileProc)
