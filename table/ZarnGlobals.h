// The client library's global state beside its one game object: the copy of the program's game
// options, the settings of a table the player creates, the system-setting flags and the speech
// tone, and the two cycle-result flags the exit notice sets.
#pragma once

#include "foundation/StringClass.h"
#include "interfaces/GameOption.h"

#include <cstdint>

// The number of option values of a table.
inline constexpr int32_t GAME_OPTION_VALUE_COUNT = 82;

// The settings of a table the local player creates; sent by the join answer.
struct GAME_SETTING {
    uint16_t wPrivateTable = 0;
    CString_ strTableName;
    int32_t nRangeLow = 0;
    int32_t nRangeHigh = 0;
    uint16_t wItem3 = 1;
    uint16_t wScoreTemplate = 0;
    uint16_t wCountDown = 8;
    uint16_t wItem6 = 3;
    int32_t nItem7 = 1;
    uint16_t awOptionList[GAME_OPTION_VALUE_COUNT] = {};
    uint16_t wItem8 = 0;
    CString_ strZoneName;
    CString_ strHallName;
    uint16_t wItem9 = 0;
    uint16_t wItem10 = 0;
    uint16_t wFlowerTiles = 0;
    int32_t nItem12 = 0;
    uint16_t wStacksPerSide = 17;
};

extern GAME_SETTING g_GameSetting;
// Back to the values at construction of the game object.
void ResetGameSetting();

// The library's copy of the program's game options, with the room's zone and hall names.
extern GAME_OPTION g_GameOption;
extern CString_ g_strZoneName;
extern CString_ g_strHallName;

// The system-setting flags (1 on) and the speech tone 0-3.
extern int32_t g_bBGM;
extern int32_t g_bSoundEffect;
extern int32_t g_bSpeechEffect;
extern int32_t g_bFunnyAnimation;
extern int32_t g_bChatBubble;
extern int32_t g_bSystemCursor;
extern int32_t g_bMoneyDisplayTotal;
extern int32_t g_nSpeechTone;
// The voice the speech dialog plays in (0 or 1), taken from the own character.
extern int32_t g_nSpeechVoice;

// The cycle-result choice: 1 leave after the cycle; while locked it cannot be changed.
extern int32_t g_bCycleLeave;
extern int32_t g_bCycleChoiceLocked;
