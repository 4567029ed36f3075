// Procedures of dialogs whose own files are not in the build yet: each leaves every message to
// the dialog's class procedure.
#include "table/DialogProcs.h"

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
