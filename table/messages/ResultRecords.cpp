/*
 * Holds the result, stake and token globals in their empty starting state, with two lookups that
 * turn server numbers into a picture or a stake level and give -1 when nothing matches.
 */
#include "table/messages/ResultRecords.h"

#include "table/Tile.h"

int32_t g_anResultMoney[RESULT_WIND_COUNT] = {};
CString_ g_astrResultText[RESULT_WIND_COUNT];
CString_ g_strMoneyResultText;
RESULT_BONUS g_aResultBonus[RESULT_ITEM_COUNT] = {};
int32_t g_nResultBonusCount = 0;
int32_t g_nResultTotal = 0;
int32_t g_nWinKind = WIN_KIND_NONE;
int32_t g_nResultMark = 0;
// Starts at -1 because 0 is a real seat.
int32_t g_nWinnerSeat = -1;
int32_t g_nWinningTile = TILE_EMPTY;
int32_t g_nMoneyResultKind = 0;

int32_t g_anCycleResult[RESULT_WIND_COUNT] = {};
int32_t g_anCycleResultKind[RESULT_WIND_COUNT] = {};
int32_t g_anCycleGuildValue[RESULT_WIND_COUNT] = {};

int32_t g_nRiseStakeLevel = 0;

int32_t MoneyResultItemFrame(int32_t nItem)
{
    if (nItem >= 0 && nItem <= 74) return nItem;
    // Pictures skip items 75 and 76, so item 77 takes picture 75.
    if (nItem >= 77 && nItem <= 80) return nItem - 2;
    if (nItem == 81) return 81;
    return -1;
}

int32_t RiseStakeLevelOf(float fMultiplier)
{
    const float kMultipliers[] = {2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 0.0f};
    // Exact comparison works because these small whole numbers have exact float values.
    for (int level = 0; level < 6; ++level)
        if (fMultiplier == kMultipliers[level]) return level;
    return -1;
}

uint16_t g_wTokenTotal = 0;
uint16_t g_wTokenCount = 0;
ITEM_ENTRY g_aItem[ITEM_LIST_LIMIT] = {};
int32_t g_nItemCount = 0;
