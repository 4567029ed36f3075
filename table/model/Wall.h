// The wall: four sides of two-tile stacks in front of the seats, with a front position that
// draws go forward from and a rear position that replacement tiles go backward from.
//
// The wall is a ring: forward from stack i of seat s is stack i + 1, and past the last stack
// (length - 1) stack 0 of seat (s + 3) mod 4; backward from stack 0 of seat s is the last stack of
// seat (s + 1) mod 4. Both ends take the upper tile of a stack before its lower tile.
#pragma once

#include "table/model/Player.h"

#include <cstdint>

typedef STOCKPILE_TILE STOCKPILE_SLOTS[PLAYER_SEAT_COUNT][STOCKPILE_LEVEL_COUNT]
                                      [STOCKPILE_STACK_COUNT];

// One end of the wall: its position and the tiles drawn there since the deal.
struct STOCKPILE_END {
    int32_t& nSeat;
    int32_t& nLevel;
    int32_t& nIndex;
    int32_t& nDrawn;
};

// Which end a draw takes from, with the names its log lines use.
struct STOCKPILE_DIRECTION {
    int nStep;                   // +1 front, -1 rear
    const char* pszOperation;    // "RemoveOneInStockpileAtFront"
    const char* pszSeat;         // "m_nStockpileIteratorOfSeatBegin"
    const char* pszLevel;        // "m_nStockpileIteratorOfStackBegin"
    const char* pszIndex;        // "m_nStockpileIteratorOfIndexBegin"
    const char* pszHiddenPrefix; // the class name the "tile graphic is hided" line carries
};
extern const STOCKPILE_DIRECTION STOCKPILE_FRONT;
extern const STOCKPILE_DIRECTION STOCKPILE_REAR;

// The tiles a wall of the length holds: 8 per stack and side pair (144 with 18 stacks, 136 with 17).
int StockpileCapacity(int nLength);

// Takes the tile at the end's position and moves the position on: 0. With no tile left (nLeft 0
// or less) -1; when the slot and the lower slot below it are gone -2 or -3 with a log line; on
// failure the position is unchanged. A position outside the slot array is refused with -2 and
// logged. The taken slot's widget is hidden.
int TakeStockpileTile(STOCKPILE_SLOTS& slots, STOCKPILE_END end,
                      const STOCKPILE_DIRECTION& direction, int nLength, int nLeft);

// The break: the front position becomes (seat, upper, stack) and the rear the stack before it,
// wrapping below 0 to the last stack of seat (seat + 1) mod 4. A stack not below the length moves
// to seat (seat + 3) mod 4 at stack mod length. Draw counts are not touched.
void SetStockpileBreak(STOCKPILE_END front, STOCKPILE_END rear, int nSeat, int nStack, int nLength);

// Every slot present again, stacks past the length included.
void RefillStockpile(STOCKPILE_SLOTS& slots);
