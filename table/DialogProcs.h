// The dialog procedures the game object opens its screens with (each defined in dialogs/).
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

class CGObject;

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
