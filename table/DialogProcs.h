// The dialog procedures the game object opens, by the names of its screens, with the resource
// ids of their dialogs. The procedures live with the dialogs; the game object reaches them only
// through these declarations.
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

class CGObject;

#define ZARN_DIALOG_PROC(NAME)                                                                     \
    intptr_t NAME(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)

// A button that is clicked on the press: a press inside a shown, enabled button tells its parent
// at once (GUIM_COMMAND, GUIN_CLICKED); the own hand's tile buttons and the active-draw button
// use it too.
intptr_t MahJongOptionButtonProc(CGObject* pButton, int32_t nMessage, intptr_t wParam,
                                 intptr_t lParam);

// Seat panels: each passes its arguments and its seat to the shared procedure.
ZARN_DIALOG_PROC(PersonalInfoMyOwnProc);
ZARN_DIALOG_PROC(PersonalInfoImmediateSuccessorProc);
ZARN_DIALOG_PROC(PersonalInfoOppositionProc);
ZARN_DIALOG_PROC(PersonalInfoPredecessorProc);

// The option bar and its temper page.
ZARN_DIALOG_PROC(OptionProc);
ZARN_DIALOG_PROC(TemperProc);

// The action choice (2527): chow, pung, kong, win, the two ready declarations and pass; its main
// row shown (without the ready buttons), hidden, disabled; the system settings (2611).
ZARN_DIALOG_PROC(MahJongOptionProc);
void ShowMainMahJongOption(CGObject* pDialog);
void HideMainMahJongOption(CGObject* pDialog);
void DisableMainMahJongOption(CGObject* pDialog);
ZARN_DIALOG_PROC(SystemSettingProc);

// Screens the option bar and its icons open.
ZARN_DIALOG_PROC(QuitProc);
ZARN_DIALOG_PROC(UserListProc);
ZARN_DIALOG_PROC(EffectListProc);
ZARN_DIALOG_PROC(SpeechProc);

// Game settings and score detail
inline constexpr int32_t IDC_GAME_SETTING = 1027;
inline constexpr int32_t IDC_SCORE_DETAIL = 1028;
ZARN_DIALOG_PROC(GameSettingProc);
ZARN_DIALOG_PROC(ScoreDetailProc);

// Game-setting information, rise stake and money result
inline constexpr int32_t IDC_GAME_SETTING_INFO = 2552;
inline constexpr int32_t IDC_MONEY_RESULT = 2570;
inline constexpr int32_t IDC_RISE_STAKE = 2726;
ZARN_DIALOG_PROC(GameSettingInfoProc);
ZARN_DIALOG_PROC(RiseStakeProc);
ZARN_DIALOG_PROC(MoneyResultProc);

// Private-game acceptance and cycle results
inline constexpr int32_t IDC_PRIVATE_GAME_ACCEPT = 2626;
inline constexpr int32_t IDC_CYCLE_RESULT = 2649;
inline constexpr int32_t IDC_CYCLE_RESULT_GUILD = 2666;
ZARN_DIALOG_PROC(PrivateGameAcceptProc);
ZARN_DIALOG_PROC(CycleResultProc);
ZARN_DIALOG_PROC(CycleResultGuildProc);

// User list, personal record, effects and speech
inline constexpr int32_t IDC_USER_LIST = 2671;
inline constexpr int32_t IDC_PERSONAL_RECORD = 2690;
inline constexpr int32_t IDC_EFFECT_LIST = 2691;
inline constexpr int32_t IDC_SPEECH = 2703;
ZARN_DIALOG_PROC(PersonalRecordProc);

// What the game object hands to the dialogs before it opens them.
#include "foundation/StringClass.h"
inline constexpr int32_t PRIVATE_CANDIDATE_COUNT = 3;
// The accounts of the three players waiting at a private table, filled from the occupied seats.
extern CString_ g_astrCandidate[PRIVATE_CANDIDATE_COUNT];
// The own speech voice (0 or 1), set before the speech dialog opens.
extern int32_t g_nSpeechVoice;

// Waiting, purchase and lucky-tile screens.
ZARN_DIALOG_PROC(WaitAcceptProc);
ZARN_DIALOG_PROC(BuyTokenProc);
ZARN_DIALOG_PROC(BuyFailProc);
ZARN_DIALOG_PROC(LuckyTileProc);

// Shuffle phase, waiting and token screens.
inline constexpr int32_t IDC_WAIT_ACCEPT = 2712;
inline constexpr int32_t IDC_BUY_TOKEN = 2718;
inline constexpr int32_t IDC_BUY_TOKEN_CONFIRM = 2723;
inline constexpr int32_t IDC_BUY_FAIL = 2725;
inline constexpr int32_t IDC_SHUFFLE_PRIVATE_HAND = 2745;
inline constexpr int32_t IDC_LUCKY_TILE = 2781;
ZARN_DIALOG_PROC(BuyTokenConfirmProc);
ZARN_DIALOG_PROC(ShufflePrivateHandProc);

// Ceremonies, the quit panel and the message box.
inline constexpr int32_t IDC_QUIT = 2668;
inline constexpr int32_t IDC_MESSAGE_BOX = 2730;
inline constexpr int32_t IDC_LICENSE = 2876;
inline constexpr int32_t IDC_CURTAIN = 2904;
inline constexpr int32_t IDC_COLORED_RIBBON = 2907;
ZARN_DIALOG_PROC(MessageBoxProc);
ZARN_DIALOG_PROC(LicenseProc);
ZARN_DIALOG_PROC(CurtainProc);
ZARN_DIALOG_PROC(ColoredRibbonProc);
