// What the end of a hand leaves for the money-result, cycle-result and stake screens: globals of
// the client library that the hand and result messages fill and the screens read and clear.
#pragma once

#include "foundation/StringClass.h"

#include <cstdint>

constexpr int RESULT_ITEM_COUNT = 82; // scoring items of a hand; item 81 is the mark
constexpr int RESULT_WIND_COUNT = 4;

struct RESULT_BONUS {
    int32_t nItemFrame; // the item's picture (MoneyResultItemFrame)
    int32_t nValue;
};

enum WIN_KIND : int32_t {
    WIN_KIND_NONE = 0,
    WIN_KIND_SELF_DRAWN = 1,
    WIN_KIND_DISCARD = 2,
};

extern int32_t g_anResultMoney[RESULT_WIND_COUNT];
extern CString_ g_astrResultText[RESULT_WIND_COUNT];
extern CString_ g_strMoneyResultText;
extern RESULT_BONUS g_aResultBonus[RESULT_ITEM_COUNT];
extern int32_t g_nResultBonusCount;
extern int32_t g_nResultTotal;
extern int32_t g_nWinKind; // WIN_KIND
extern int32_t g_nResultMark;
extern int32_t g_nWinnerSeat;  // -1 for none
extern int32_t g_nWinningTile; // the tile of the last win, TILE_EMPTY for none
extern int32_t g_nMoneyResultKind;

extern int32_t g_anCycleResult[RESULT_WIND_COUNT];
extern int32_t g_anCycleResultKind[RESULT_WIND_COUNT];
extern int32_t g_anCycleGuildValue[RESULT_WIND_COUNT];

extern int32_t g_nRiseStakeLevel; // 0-5

// The picture of a scoring item: 0-74 keep their number, 77-80 give 75-78, 81 gives 81, any other
// number -1.
int32_t MoneyResultItemFrame(int32_t nItem);
// The stake level of a multiplier, compared exactly: 2, 3, 4, 6, 8 and 0 give 0-5; -1 for any
// other value.
int32_t RiseStakeLevelOf(float fMultiplier);

// The token and item records of the token screens.
constexpr int ITEM_NAME_SIZE = 64;
constexpr int ITEM_LIST_LIMIT = 64;
struct ITEM_ENTRY {
    char szName[ITEM_NAME_SIZE];
    int32_t nValue;
    uint16_t wValue2;
    uint16_t wValue3;
};
extern uint16_t g_wTokenTotal; // tokens of the table
extern uint16_t g_wTokenCount; // the own tokens left
extern ITEM_ENTRY g_aItem[ITEM_LIST_LIMIT];
extern int32_t g_nItemCount;
