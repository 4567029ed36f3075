/*
 * Keeps the wall as a ring of slots that two ends eat into from opposite directions.
 * SetStockpileBreak puts the ends on neighbouring stacks, and TakeStockpileTile then removes a
 * tile at one end and moves that end on, with a STOCKPILE_DIRECTION supplying the step and the log
 * names. A STOCKPILE_END is passed by value but holds references, so every write to it lands in
 * the caller's own variables. The functions keep no state themselves; slots, positions and draw
 * counts belong to the caller.
 */
#include "table/model/Wall.h"

#include "foundation/LogForward.h"
#include "gui/GObject.h"

const STOCKPILE_DIRECTION STOCKPILE_FRONT = {+1,
                                             "RemoveOneInStockpileAtFront",
                                             "m_nStockpileIteratorOfSeatBegin",
                                             "m_nStockpileIteratorOfStackBegin",
                                             "m_nStockpileIteratorOfIndexBegin",
                                             "CZarn"};
const STOCKPILE_DIRECTION STOCKPILE_REAR = {-1,
                                            "RemoveOneInStockpileAtRear",
                                            "m_nStockpileIteratorOfSeatEnd",
                                            "m_nStockpileIteratorOfStackEnd",
                                            "m_nStockpileIteratorOfIndexEnd",
                                            "CGZRule"};

int StockpileCapacity(int nLength)
{
    // A length outside 1 to STOCKPILE_STACK_COUNT counts as the full length, the same rule as in
    // the draw and the break, so capacity and wrapping agree. Length 17 gives 4 x 2 x 17 = 136.
    if (nLength < 1 || nLength > STOCKPILE_STACK_COUNT) nLength = STOCKPILE_STACK_COUNT;
    return PLAYER_SEAT_COUNT * STOCKPILE_LEVEL_COUNT * nLength;
}

int TakeStockpileTile(STOCKPILE_SLOTS& slots, STOCKPILE_END end, const STOCKPILE_DIRECTION& d,
                      int nLength, int nLeft)
{
    if (nLeft <= 0) return -1;
    if (nLength < 1 || nLength > STOCKPILE_STACK_COUNT) nLength = STOCKPILE_STACK_COUNT;
    const int seat = end.nSeat;
    int level = end.nLevel;
    const int index = end.nIndex;
    // The bounds are tested before the slot array is touched, and the index against the length in
    // use, so stack 17 is refused when the length is 17.
    if (seat < 0 || seat >= PLAYER_SEAT_COUNT || level < 0 || level >= STOCKPILE_LEVEL_COUNT ||
        index < 0 || index >= nLength) {
        ClientLogPrintf("CZarn::%s: %s=%d %s=%d %s=%d over limit!", d.pszOperation, d.pszSeat, seat,
                        d.pszLevel, level, d.pszIndex, index);
        return -2;
    }
    // The ends can meet in one stack: if the rear has taken the upper tile, the front still points
    // at it and gets the lower one instead. From a lower position there is nothing further to fall
    // back to.
    if (!slots[seat][level][index].bPresent) {
        if (level != Z_LEVEL1) {
            ClientLogPrintf("CZarn::%s: %s=%d %s=%d %s=%d, %s should be Z_LEVEL1", d.pszOperation,
                            d.pszSeat, seat, d.pszLevel, level, d.pszIndex, index, d.pszLevel);
            return -2;
        }
        if (!slots[seat][Z_LEVEL0][index].bPresent) {
            ClientLogPrintf("CZarn::%s: %s=%d %s=%d %s=%d is hided", d.pszOperation, d.pszSeat,
                            seat, d.pszLevel, Z_LEVEL0, d.pszIndex, index);
            return -3;
        }
        level = Z_LEVEL0;
    }

    STOCKPILE_TILE& slot = slots[seat][level][index];
    if (!slot.bPresent)
        ClientLogPrintf("%s::%s: GetStockpileTileGraphic(%d,%d,%d) tile graphic is hided.",
                        d.pszHiddenPrefix, d.pszOperation, seat, level, index);
    slot.bPresent = 0;
    if (slot.pGraphic) slot.pGraphic->Show(0);

    // After an upper tile the lower one of the same stack; after a lower tile the next stack's
    // upper tile in the direction of the end.
    int nextSeat = seat;
    int nextIndex = index;
    int nextLevel = Z_LEVEL0;
    // With length 17 the front goes from the lower tile of seat 0, stack 16, to the upper tile of
    // seat 3, stack 0. The rear goes from seat 0, stack 0, to seat 1, stack 16.
    if (level == Z_LEVEL0) {
        nextLevel = Z_LEVEL1;
        nextIndex = index + d.nStep;
        if (nextIndex >= nLength) {
            nextIndex = 0;
            nextSeat = (seat + 3) % PLAYER_SEAT_COUNT;
        } else if (nextIndex < 0) {
            nextIndex = nLength - 1;
            nextSeat = (seat + 1) % PLAYER_SEAT_COUNT;
        }
    }
    end.nSeat = nextSeat;
    end.nLevel = nextLevel;
    end.nIndex = nextIndex;
    ++end.nDrawn;
    return 0;
}

void SetStockpileBreak(STOCKPILE_END front, STOCKPILE_END rear, int nSeat, int nStack, int nLength)
{
    if (nLength < 1 || nLength > STOCKPILE_STACK_COUNT) nLength = STOCKPILE_STACK_COUNT;
    // The second modulo brings a negative seat into range: -1 becomes 3.
    nSeat = ((nSeat % PLAYER_SEAT_COUNT) + PLAYER_SEAT_COUNT) % PLAYER_SEAT_COUNT;
    if (nStack < 0) nStack = 0;
    // With length 18, seat 0 and stack 20 become seat 3 and stack 2.
    if (nStack >= nLength) {
        nSeat = (nSeat + 3) % PLAYER_SEAT_COUNT;
        nStack %= nLength;
    }
    front.nSeat = nSeat;
    front.nLevel = Z_LEVEL1;
    front.nIndex = nStack;
    rear.nLevel = Z_LEVEL1;
    if (nStack - 1 < 0) {
        rear.nSeat = (nSeat + 1) % PLAYER_SEAT_COUNT;
        rear.nIndex = nLength - 1;
    } else {
        rear.nSeat = nSeat;
        rear.nIndex = nStack - 1;
    }
}

// Only the presence flags are set. Widgets hidden by draws stay hidden, and the positions and draw
// counts of both ends are left alone.
void RefillStockpile(STOCKPILE_SLOTS& slots)
{
    for (auto& side : slots)
        for (auto& level : side)
            for (STOCKPILE_TILE& slot : level) slot.bPresent = 1;
}
