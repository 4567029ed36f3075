// The local player's actions: each turns a choice into one request to the server and changes
// nothing of the hand; the hand changes when the server's answer arrives. Tiles are picked by kind
// from a copy of the own hand (seat 0), so picking one kind twice gives two different tiles.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "table/ZarnGuard.h"
#include "table/model/Hand.h"
#include "table/protocol/ProtocolCodes.h"

namespace {

// Picks count tiles of the kind from the copy: true when all were there.
bool PickTiles(HAND_COPY& copy, int32_t nKind, int nCount, int32_t* pnCodes)
{
    // Tiles come out of the copy one at a time, and the first miss ends the loop. On false,
    // pnCodes may be partly filled and the copy already short of the tiles taken, so callers drop
    // both and send nothing.
    for (int i = 0; i < nCount; ++i) {
        pnCodes[i] = PickKind(copy.nCode, nKind);
        if (pnCodes[i] == TILE_EMPTY) return false;
    }
    return true;
}

// A claim made while a win was on offer is remembered.
void NoteClaim(CZarn& game)
{
    // Runs after the request has gone out, so an action that fails to find its tiles leaves
    // m_nPendingWin alone. The flag is only set here, not cleared when no win was on offer.
    if (game.m_MahJongOption.bFlag[OPTION_WIN] == 1) game.m_nPendingWin = 1;
}

int32_t LastDiscardKind(CZarn& game) { return CZarn::CodeToKind(game.GetLastDiscard()); }

} // namespace

// Space in DiscardKeyDown ends here, and m_pfnHandClicked decides what the click means:
// DiscardModule normally, SelectShuffleTileModule during tile selection. With no handler installed
// the click is ignored.
void CZarn::PrivateHandClicked(int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (!m_pfnHandClicked) return;
    const PLAYER& own = m_aryPlayer[0];
    // A place outside the private hand (an exposed set's place, or past the hand) is no tile.
    const int32_t nIndex = nPosition - SUIT_COUNT * own.m_nExposedSetCount;
    // Both limits matter: the count rejects places beyond the tiles held, and PRIVATE_HAND_SIZE
    // bounds the index even if the count were larger.
    if (nIndex < 0 || nIndex >= own.m_nPrivateHandCount || nIndex >= PRIVATE_HAND_SIZE) {
        ClientLogPrintf("CZarn::PrivateHandClicked(%d): no tile at that place", nPosition);
        return;
    }
    // Kinds 1 to 8 are flowers. Clicking a tile of kind 12 while a flower sits at index 5 moves
    // the click to the place 5 after the exposed sets; clicking a flower keeps its own place.
    const int32_t nKind = CodeToKind(own.m_aPrivateHand[nIndex]);
    const int nFlower = FindFlowerInPlayerHand(own);
    // A flower is always shown before anything else.
    if ((nKind < 1 || nKind > 8) && nFlower >= 0)
        nPosition = SUIT_COUNT * own.m_nExposedSetCount + nFlower;
    // The handler takes a place, not an index, because it subtracts the exposed sets again itself.
    // That is why the flower's index is turned back into a place above.
    m_pfnHandClicked(this, nPosition);
    ZARN_GUARD_END("CZarn::PrivateHandClicked(%d)", nPosition)
}

void CZarn::RequestDraw()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %d", CATEGORY_GAME, CS_DRAWTILE);
    ZARN_GUARD_END("CZarn::RequestDraw")
}

// Takes a kind, not a place, so the code sent is the one PickKind finds and need not be the very
// tile that was clicked.
void CZarn::Discard(int nTileKind)
{
    ZARN_GUARD_BEGIN
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t nCode = TILE_EMPTY;
    if (!PickTiles(copy, nTileKind, 1, &nCode)) {
        ClientLogPrintf("CZarn::Discard: PickKind(%s(%d)) fail!", KindToString(nTileKind),
                        nTileKind);
        return;
    }
    SendRequest("%d %d %d", CATEGORY_GAME, CS_DROPTILE, nCode);
    ZARN_GUARD_END("CZarn::Discard(%d)", nTileKind)
}

// DiscardModule routes kinds 1 to 8 here; the range is not checked again.
void CZarn::ShowFlower(int nTileKind)
{
    ZARN_GUARD_BEGIN
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t nCode = TILE_EMPTY;
    if (!PickTiles(copy, nTileKind, 1, &nCode)) {
        ClientLogPrintf("CZarn::ShowFlower: PickKind(%s(%d)) fail!", KindToString(nTileKind),
                        nTileKind);
        return;
    }
    SendRequest("%d %d %d", CATEGORY_GAME, CS_SHOWFLOWER, nCode);
    ZARN_GUARD_END("CZarn::ShowFlower(%d)", nTileKind)
}

// Both picks share one copy, and only the two hand tiles are sent, not the claimed discard.
void CZarn::MakeSequence(int nFirst, int nSecond)
{
    ZARN_GUARD_BEGIN
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t codes[2];
    if (!PickTiles(copy, nFirst, 1, &codes[0]) || !PickTiles(copy, nSecond, 1, &codes[1])) {
        ClientLogPrintf("CZarn::MakeSequence: PickKind fail!");
        return;
    }
    SendRequest("%d %d %d %d", CATEGORY_GAME, CS_CHIPAI, codes[0], codes[1]);
    NoteClaim(*this);
    ZARN_GUARD_END("CZarn::MakeSequence(%d, %d)", nFirst, nSecond)
}

void CZarn::MakeTriplet()
{
    ZARN_GUARD_BEGIN
    const int32_t nKind = LastDiscardKind(*this);
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t codes[2];
    // The kind test comes first, so without a valid last discard no pick is tried. Two hand tiles
    // are enough, as the discard is the third.
    if (nKind < 1 || !PickTiles(copy, nKind, 2, codes)) {
        ClientLogPrintf("CZarn::MakeTriplet: PickKind(%s(%d)) fail!", KindToString(nKind), nKind);
        return;
    }
    SendRequest("%d %d %d %d", CATEGORY_GAME, CS_PENGPAI, codes[0], codes[1]);
    NoteClaim(*this);
    ZARN_GUARD_END("CZarn::MakeTriplet")
}

void CZarn::MakeQuadruplet()
{
    ZARN_GUARD_BEGIN
    const int32_t nKind = LastDiscardKind(*this);
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t codes[3];
    // Three tiles must come from the hand, the discard being the fourth.
    if (nKind < 1 || !PickTiles(copy, nKind, 3, codes)) {
        ClientLogPrintf("CZarn::MakeQuadruplet: PickKind(%s(%d)) fail!", KindToString(nKind),
                        nKind);
        return;
    }
    SendRequest("%d %d %d %d %d", CATEGORY_GAME, CS_MINGGANG, codes[0], codes[1], codes[2]);
    NoteClaim(*this);
    ZARN_GUARD_END("CZarn::MakeQuadruplet")
}

// All four tiles come from the own hand, so the last discard is not consulted.
void CZarn::MakeConcealedQuadruplet(int nValue)
{
    ZARN_GUARD_BEGIN
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t codes[4];
    if (!PickTiles(copy, nValue, 4, codes)) {
        ClientLogPrintf("CZarn::MakeConcealedQuadruplet: PickKind(%s(%d)) fail!",
                        KindToString(nValue), nValue);
        return;
    }
    SendRequest("%d %d %d %d %d %d", CATEGORY_GAME, CS_ANGANG, codes[0], codes[1], codes[2],
                codes[3]);
    NoteClaim(*this);
    ZARN_GUARD_END("CZarn::MakeConcealedQuadruplet(%d)", nValue)
}

// Sends the single added tile; whether a matching triplet is exposed is not checked here.
void CZarn::UpgradeToQuadruplet(int nValue)
{
    ZARN_GUARD_BEGIN
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    int32_t nCode = TILE_EMPTY;
    if (!PickTiles(copy, nValue, 1, &nCode)) {
        ClientLogPrintf("CZarn::UpgradeToQuadruplet: PickKind(%s(%d)) fail!", KindToString(nValue),
                        nValue);
        return;
    }
    SendRequest("%d %d %d", CATEGORY_GAME, CS_BUGANG, nCode);
    NoteClaim(*this);
    ZARN_GUARD_END("CZarn::UpgradeToQuadruplet(%d)", nValue)
}

// DiscardModule calls this before it sends the discard, when m_nPendingWinPattern is 3. It then
// resets the pending value, while m_nDeclaredWinPattern keeps the choice.
void CZarn::DeclareWinPattern()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %d %d", CATEGORY_GAME, CS_WINPATTERN, 3);
    m_nDeclaredWinPattern = 3;
    ZARN_GUARD_END("CZarn::DeclareWinPattern")
}

void CZarn::DeclareWinPatternAndShow()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %d %d", CATEGORY_GAME, CS_WINPATTERN, 4);
    m_nDeclaredWinPattern = 4;
    ZARN_GUARD_END("CZarn::DeclareWinPatternAndShow")
}

void CZarn::DeclareWin()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %d", CATEGORY_GAME, CS_HUPAI);
    // The kind is recorded only if a triplet was on offer along with the win.
    if (m_MahJongOption.bFlag[OPTION_PUNG] == 1) m_nLastClaim = LastDiscardKind(*this);
    ZARN_GUARD_END("CZarn::DeclareWin")
}

void CZarn::Pass()
{
    ZARN_GUARD_BEGIN
    // Before any discard there is nothing to pass on: nothing is sent.
    const int32_t nCode = GetLastDiscard();
    if (nCode == TILE_EMPTY) {
        ClientLogPrintf("CZarn::Pass: no discard to pass on");
        return;
    }
    SendRequest("%d %d %d", CATEGORY_GAME, CS_PASS, nCode);
    // Passing counts as well: letting an offered win go sets m_nPendingWin, but only once the pass
    // was sent.
    NoteClaim(*this);
    ZARN_GUARD_END("CZarn::Pass")
}

void CZarn::EmptyHandRoutine(CZarn*, int32_t) {}
