// The game object's wall, hands and discards: the seat lookups and guards around the mirror's
// hand and wall operations.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/model/Hand.h"
#include "table/model/Wall.h"

namespace {

// Guards the indexing of m_aryPlayer and m_aStockpile; seats run from 0 to PLAYER_SEAT_COUNT - 1.
bool IsSeat(int32_t nSeat) { return nSeat >= 0 && nSeat < PLAYER_SEAT_COUNT; }

} // namespace

// A seat out of range deals nothing and gives 0, unlike the two reset methods below, which throw
// for it. Otherwise the answer is that of DealToPlayer.
int32_t CZarn::Deal(int32_t nSeat, const int32_t* pnCodes, int32_t nCount)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    return DealToPlayer(m_aryPlayer[nSeat], pnCodes, nCount);
    ZARN_GUARD_END("CZarn::Deal(%d, %p, %d)", nSeat, static_cast<const void*>(pnCodes), nCount)
}

void CZarn::ResetHandTiles(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) ThrowTextF("Unknow seat %d!", nSeat);
    // The player record and the seat's graphics are separate state, so resetting the one does not
    // stand in for the hide calls that follow. The seat was checked first because all five calls
    // depend on it.
    ResetPlayerHand(m_aryPlayer[nSeat]);
    HidePrivateHandGraphic(nSeat);
    HideExposedPrivateHandGraphic(nSeat);
    HideExposedSuitGraphic(nSeat);
    HideFlowersSuitGraphic(nSeat);
    ZARN_GUARD_END("CZarn::ResetHandTiles(%d)", nSeat)
}

void CZarn::ResetPlayerStatus(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) ThrowTextF("Unknow seat %d!", nSeat);
    // Zero is also the state RouteKeyDown demands of seat 0 before the T and S keys may set a
    // pending win pattern.
    m_aryPlayer[nSeat].m_nWinPatternState = 0;
    ZARN_GUARD_END("CZarn::ResetPlayerStatus(%d)", nSeat)
}

int32_t CZarn::AddToPrivateHand(int32_t nSeat, int32_t nCode)
{
    ZARN_GUARD_BEGIN
    if (IsSeat(nSeat) && AddToPlayerHand(m_aryPlayer[nSeat], nCode)) return 1;
    // Reached both when AddToPlayerHand refuses the tile and when the seat is out of range, so the
    // log text alone does not tell the two apart.
    ClientLogPrintf("CZarn::AddToPrivateHand(%d, %d) private hand is full!", nSeat, nCode);
    return 0;
    ZARN_GUARD_END("CZarn::AddToPrivateHand(%d, %d)", nSeat, nCode)
}

int32_t CZarn::RemoveFromPrivateHand(int32_t nSeat, int32_t nCode)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    return RemoveFromPlayerHand(m_aryPlayer[nSeat], nCode);
    ZARN_GUARD_END("CZarn::RemoveFromPrivateHand(%d, %s)", nSeat, ::CodeToString(nCode))
}

void CZarn::SortPrivateHand(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (IsSeat(nSeat)) SortPlayerHand(m_aryPlayer[nSeat]);
    ZARN_GUARD_END("CZarn::SortPrivateHand(%d)", nSeat)
}

int32_t CZarn::PutTileToDiscardedArea(int32_t nCode)
{
    ZARN_GUARD_BEGIN
    if (m_nDiscardCount < 0) m_nDiscardCount = 0;
    // A full area refuses the tile with 0 and keeps what it has; the count therefore never passes
    // DISCARD_PLACE_COUNT here.
    if (m_nDiscardCount >= DISCARD_PLACE_COUNT) return 0;
    m_aDiscardedTile[m_nDiscardCount++] = nCode;
    return 1;
    ZARN_GUARD_END("CZarn::PutTileToDiscardedArea(%s(%d))", ::CodeToString(nCode), nCode)
}

int32_t CZarn::GetLastDiscard() const
{
    // The count is checked at both ends because it is used as an index right after; a count
    // outside 1 to DISCARD_PLACE_COUNT reads as no discard.
    if (m_nDiscardCount <= 0 || m_nDiscardCount > DISCARD_PLACE_COUNT) return TILE_EMPTY;
    return m_aDiscardedTile[m_nDiscardCount - 1];
}

// Undoes the last PutTileToDiscardedArea. With 5 discards the tile at index 4 is returned, its
// place becomes TILE_EMPTY and the count drops to 4. With no discard nothing changes.
int32_t CZarn::TakeBackLastDiscard()
{
    const int32_t nCode = GetLastDiscard();
    if (nCode == TILE_EMPTY) return TILE_EMPTY;
    m_aDiscardedTile[--m_nDiscardCount] = TILE_EMPTY;
    return nCode;
}

int32_t CZarn::GetStockpileLength() const
{
    // Only 17 is honoured as a shorter wall; any other setting, 0 included, gives the full
    // STOCKPILE_STACK_COUNT.
    const int32_t nLength = g_GameSetting.wStacksPerSide;
    return nLength == 17 ? 17 : STOCKPILE_STACK_COUNT;
}

// With 17 stacks a side the wall holds 136 tiles, not 144: counting from 144 would let both ends
// run into each other's taken tiles instead of reporting an empty wall.
int32_t CZarn::GetStockpileTileCount()
{
    // Computed afresh from the two draw counts, so no separate total can drift. With 17 stacks, 50
    // front draws and 3 rear draws it is 136 - 53 = 83. At 0 TakeStockpileTile answers -1.
    return StockpileCapacity(GetStockpileLength()) - m_nFrontDrawCount - m_nRearDrawCount;
}

// The local STOCKPILE_END binds the Begin members and the front draw count by reference, so a
// successful draw moves the game object's own position and lowers GetStockpileTileCount by one. On
// failure the members stay as they were.
int32_t CZarn::RemoveOneInStockpileAtFront()
{
    ZARN_GUARD_BEGIN
    STOCKPILE_END front{m_nStockpileIteratorOfSeatBegin, m_nStockpileIteratorOfStackBegin,
                        m_nStockpileIteratorOfIndexBegin, m_nFrontDrawCount};
    return TakeStockpileTile(m_aStockpile, front, STOCKPILE_FRONT, GetStockpileLength(),
                             GetStockpileTileCount());
    ZARN_GUARD_END("CZarn::RemoveOneInStockpileAtFront")
}

// Same path with the End members and the rear draw count. Both ends share one slot array and one
// tile count, so a draw at either end shortens what is left for the other.
int32_t CZarn::RemoveOneInStockpileAtRear()
{
    ZARN_GUARD_BEGIN
    STOCKPILE_END rear{m_nStockpileIteratorOfSeatEnd, m_nStockpileIteratorOfStackEnd,
                       m_nStockpileIteratorOfIndexEnd, m_nRearDrawCount};
    return TakeStockpileTile(m_aStockpile, rear, STOCKPILE_REAR, GetStockpileLength(),
                             GetStockpileTileCount());
    ZARN_GUARD_END("CZarn::RemoveOneInStockpileAtRear")
}

void CZarn::SetStockpileIterators(int32_t nSeat, int32_t nStack)
{
    STOCKPILE_END front{m_nStockpileIteratorOfSeatBegin, m_nStockpileIteratorOfStackBegin,
                        m_nStockpileIteratorOfIndexBegin, m_nFrontDrawCount};
    STOCKPILE_END rear{m_nStockpileIteratorOfSeatEnd, m_nStockpileIteratorOfStackEnd,
                       m_nStockpileIteratorOfIndexEnd, m_nRearDrawCount};
    // The order of the two ends matters, since both have the same type: the first gets the break
    // stack and the second the stack behind it. The bound draw counts are not reset, nor are the
    // slots refilled.
    SetStockpileBreak(front, rear, nSeat, nStack, GetStockpileLength());
}

namespace {

void CheckStockpileSlot(const char* pszOperation, int32_t nSeat, int32_t nZ, int32_t nIndex)
{
    if (!IsSeat(nSeat)) ThrowTextF("CZarn::%s: nSeat=%d over limit!", pszOperation, nSeat);
    if (nZ < 0 || nZ >= STOCKPILE_LEVEL_COUNT)
        ThrowTextF("CZarn::%s: nZ=%d over limit!", pszOperation, nZ);
    // Checked against the array size, not the length in use, so the last stack can still be
    // addressed while the wall is 17 long.
    if (nIndex < 0 || nIndex >= STOCKPILE_STACK_COUNT)
        ThrowTextF("CZarn::%s: nIndex=%d over limit!", pszOperation, nIndex);
}

} // namespace

STOCKPILE_TILE* CZarn::GetStockpileTileGraphic(int32_t nSeat, int32_t nZ, int32_t nIndex)
{
    ZARN_GUARD_BEGIN
    CheckStockpileSlot("GetStockpileTileGraphic", nSeat, nZ, nIndex);
    // Points into the game object's own array: changes made through it alter the wall, and it must
    // not outlive the object.
    return &m_aStockpile[nSeat][nZ][nIndex];
    ZARN_GUARD_END("CZarn::GetStockpileTile(%d, %d, %d)", nSeat, nZ, nIndex)
}

void CZarn::SetStockpileTileGraphic(int32_t nSeat, int32_t nZ, int32_t nIndex, CGObject* pGraphic)
{
    ZARN_GUARD_BEGIN
    CheckStockpileSlot("SetStockpileTileGraphic", nSeat, nZ, nIndex);
    // Replaces the pointer only. The presence flag keeps its value, and a widget set there before
    // is neither hidden nor deleted.
    m_aStockpile[nSeat][nZ][nIndex].pGraphic = pGraphic;
    ZARN_GUARD_END("CZarn::GetStockpileTileGraphic(%d, %d, %d, %p)", nSeat, nZ, nIndex,
                   static_cast<void*>(pGraphic))
}

int CZarn::CanMakeWinPattern(int* pnKinds, int* pnCount)
{
    ZARN_GUARD_BEGIN
    const PLAYER& own = m_aryPlayer[0];
    // Works on the private hand of seat 0 alone, the player at this client; both output pointers
    // go straight through to the free function.
    return ::HandCanMakeWinPattern(own.m_aPrivateHand.data, own.m_nPrivateHandCount, pnKinds,
                                   pnCount);
    ZARN_GUARD_END("CZarn::CanMakeWinPattern(%p, %p)", static_cast<void*>(pnKinds),
                   static_cast<void*>(pnCount))
}
