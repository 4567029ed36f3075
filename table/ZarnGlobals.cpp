#include "table/ZarnGlobals.h"

GAME_SETTING g_GameSetting;
GAME_OPTION g_GameOption;
CString_ g_strZoneName;
CString_ g_strHallName;

int32_t g_bBGM = 0;
int32_t g_bSoundEffect = 0;
int32_t g_bSpeechEffect = 0;
int32_t g_bFunnyAnimation = 0;
int32_t g_bChatBubble = 0;
int32_t g_bSystemCursor = 0;
int32_t g_bMoneyDisplayTotal = 0;
int32_t g_nSpeechTone = 0;
int32_t g_nSpeechVoice = 0;

int32_t g_bCycleLeave = 0;
int32_t g_bCycleChoiceLocked = 0;

void ResetGameSetting()
{
    // The zone and hall names, the option values and the later values keep what they hold.
    g_GameSetting.wPrivateTable = 0;
    g_GameSetting.strTableName = "";
    g_GameSetting.nRangeLow = 0;
    g_GameSetting.nRangeHigh = 0;
    g_GameSetting.wItem3 = 1;
    g_GameSetting.wScoreTemplate = 0;
    g_GameSetting.wCountDown = 8;
    g_GameSetting.wItem6 = 3;
    g_GameSetting.nItem7 = 1;
}
