// The state of the game dialogs that outlives a call: pages, countdowns, the selected candidate,
// the personal record's texts and the speech choices.
#pragma once

#include "foundation/StringClass.h"

#include <cstdint>

extern int32_t g_nGameSettingInfoCountDown;
extern int32_t g_nFirstResultBonusIndexInOnePage;
extern int32_t g_nMoneyResultCountDown;
extern CString_ g_strSelectedCandidate;
extern int32_t g_nCycleResultCountDown;
extern int32_t g_nFirstUserListIndexInOnePage;
extern CString_ g_strRecordNickname;
extern CString_ g_strRecordTitle;
extern CString_ g_strRecordVoice;
extern CString_ g_strRecordPlayTime;
extern CString_ g_strRecordMoney;
extern CString_ g_strRecordGames;
extern CString_ g_strRecordField13;
extern CString_ g_strRecordField19;
extern CString_ g_strRecordWinRate;
extern CString_ g_strRecordRank;
extern CString_ g_strRecordGuild;
extern int32_t g_nSpeechEmotion;
extern int32_t g_nSpeechPhrase;
