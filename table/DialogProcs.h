// The procedures of the game's dialogs and of the widgets that carry a dialog's procedure, by
// name, for the game object that opens or builds them. They are defined in dialogs/.
#pragma once

#include "gui/GObject.h"
#include "gui/GuiTypes.h"

#include <cstdint>

// The procedure of the action-choice buttons, which the own hand's tile buttons carry too: a
// press inside the button sends GUIM_COMMAND (its control id, notification 100) to its parent.
intptr_t MahJongOptionButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

#define ZARN_DIALOG_PROC(NAME) intptr_t NAME(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)

// Results, acceptance, purchase and information screens.
ZARN_DIALOG_PROC(GameSettingInfoProc);
ZARN_DIALOG_PROC(MahJongOptionProc);
ZARN_DIALOG_PROC(MoneyResultProc);
ZARN_DIALOG_PROC(PrivateGameAcceptProc);
ZARN_DIALOG_PROC(CycleResultProc);
ZARN_DIALOG_PROC(CycleResultGuildProc);
ZARN_DIALOG_PROC(WaitAcceptProc);
ZARN_DIALOG_PROC(BuyTokenProc);
ZARN_DIALOG_PROC(BuyFailProc);
ZARN_DIALOG_PROC(RiseStakeProc);
ZARN_DIALOG_PROC(PersonalRecordProc);
ZARN_DIALOG_PROC(LuckyTileProc);
