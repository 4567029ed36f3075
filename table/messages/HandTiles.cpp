// Draws, discards, flowers and their replacements, chows, pungs, kongs and the ready hand. Every
// one of them belongs to the turn seat.
//
// Other seats' hands are placeholders: they get one for each tile they draw or take from the
// wall's rear, and lose one for each tile they give away, whatever its code. The local seat's
// replacement tile after a flower or a kong comes on its own (code 183).
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

#include "table/ZarnGlobals.h"
#include "table/model/Hand.h"

namespace {

// Plays the server's tile moves on the table, for the local hand with real codes and for hidden
// hands with placeholders. The acting seat is not in most of these messages: it is m_nTurnSeat, so
// OnTurn must have run first. Handlers check the message, the hand and the wall before they move
// tiles. Chows, pungs and kongs share PopClaim for the checks and FinishClaim for the redraw and
// sound. m_nLastDiscardSeat links the handlers to OnWin: a discard sets it, and draws, flowers and
// claims clear it.
enum CLAIM_ANIMATION {
    CLAIM_CHOW,
    CLAIM_PUNG,
    CLAIM_EXPOSED_KONG,
    CLAIM_CONCEALED_KONG,
    CLAIM_ADDED_KONG,
    CLAIM_WIN,
    CLAIM_READY
};

constexpr int kPhraseChow = 34;
constexpr int kPhrasePung = 35;
constexpr int kPhraseKong = 36;
constexpr int kPhraseReady = 42;
constexpr int kEffectDraw = 5;
constexpr int kEffectDiscard = 0;
constexpr int kEffectSupply = 6;
constexpr int kEffectClaim = 7;
// The ready hand's sound.
constexpr int kEffectReady = 3;
constexpr int kMusicReady = 2;

// The turn seat, or -1 with a log line.
int32_t TurnSeat(CZarn& game, int32_t nCode)
{
    // Covers the time before a first valid turn message as well, when the index could not be used
    // on m_aryPlayer.
    if (game.m_nTurnSeat >= 0 && game.m_nTurnSeat < PLAYER_SEAT_COUNT) return game.m_nTurnSeat;
    DropMessage("code %d without a turn seat, dropped", nCode);
    return -1;
}

// Another seat, or any seat while the local player only views, gets placeholders; the local
// player's own tiles come with their codes. All hands are open in table mode 3.
bool GetsPlaceholder(CZarn& game, int32_t nSeat)
{
    // In table mode 0, seat 2 gets placeholders and seat 0 does not; in mode 1, say, seat 0 gets
    // them too; in mode 3 no seat does.
    return (nSeat != 0 || game.m_eTableMode != 0) && game.m_eTableMode != 3;
}

// The own hand is known tile by tile: a tile it gives away must be in it (each code once).
// Other seats' hidden hands cannot be checked.
bool OwnHandHolds(CZarn& game, int32_t nSeat, const int32_t* pnCodes, int nCount, int32_t nCode)
{
    if (nSeat != 0 || game.m_eTableMode != 0) return true;
    // The search blanks entries as it matches them, so it works on a copy and leaves the real hand
    // alone.
    HAND_COPY copy = CopyPrivateHand(game.m_aryPlayer[0]);
    for (int i = 0; i < nCount; ++i) {
        int at = -1;
        for (int j = 0; j < PRIVATE_HAND_SIZE && at < 0; ++j)
            if (copy.nCode[j] == pnCodes[i]) at = j;
        if (at < 0) {
            DropMessage("code %d gives tile %d the own hand does not hold, dropped", nCode,
                        pnCodes[i]);
            return false;
        }
        // A matched entry cannot serve twice: a message naming the same code twice fails on the
        // second one if the hand holds it once.
        copy.nCode[at] = TILE_EMPTY;
    }
    return true;
}

USER* UserOfSeat(CZarn& game, int32_t nSeat)
{
    return game.QueryUser(game.m_aryPlayer[nSeat].m_strAccount.GetString());
}

// A wall tile taken from the rear for a replacement, with a placeholder for a hidden hand.
void TakeReplacement(CZarn& game, int32_t nSeat)
{
    // Callers have checked that the wall is not empty. The local player's replacement arrives
    // later through OnSupplyTile, which does not touch the wall count, so the tile is taken off
    // here for every seat.
    game.RemoveOneInStockpileAtRear();
    if (GetsPlaceholder(game, nSeat)) game.AddToPrivateHand(nSeat, TILE_EMPTY);
}

// The claims on the last discard and the kongs: the checks every one of them makes first.
struct CLAIM {
    int32_t nSeat = -1;
    // Four entries fit the largest claim, the concealed kong, whose tiles all come from the hand.
    int32_t anCode[4] = {};
};

// nTiles counts the tiles that come from the hand, not the size of the set: 2 for a chow or pung,
// 3 for a kong on a discard, 4 for a concealed kong and 1 for an added one. The flags choose the
// further checks. Nothing on the table changes here, so a caller can simply return on false.
bool PopClaim(CZarn& game, CMessageReader& reader, int32_t nCode, int nTiles, bool bTakesDiscard,
              bool bNewSet, bool bReplacement, CLAIM* pClaim)
{
    for (int i = 0; i < nTiles; ++i)
        if (!PopTile(reader, &pClaim->anCode[i], nCode)) return false;
    if (!AtEnd(reader, nCode)) return false;
    pClaim->nSeat = TurnSeat(game, nCode);
    if (pClaim->nSeat < 0) return false;
    const PLAYER& player = game.m_aryPlayer[pClaim->nSeat];
    if (bTakesDiscard && game.GetLastDiscard() == TILE_EMPTY) {
        DropMessage("code %d claims a discard while none lies there, dropped", nCode);
        return false;
    }
    // An added kong passes false for bNewSet, as it grows an existing triplet and must still work
    // with four sets exposed.
    if (bNewSet && player.m_nExposedSetCount >= EXPOSED_SET_SIZE) {
        DropMessage("code %d makes a fifth exposed set, dropped", nCode);
        return false;
    }
    // The only check on the tiles of a hidden hand, where OwnHandHolds lets every code pass.
    if (player.m_nPrivateHandCount < nTiles) {
        DropMessage("code %d takes %d tiles from a hand of %d, dropped", nCode, nTiles,
                    player.m_nPrivateHandCount);
        return false;
    }
    if (!OwnHandHolds(game, pClaim->nSeat, pClaim->anCode, nTiles, nCode)) return false;
    // Tested here because the callers move tiles before TakeReplacement, which does not look at
    // the wall itself.
    if (bReplacement && game.GetStockpileTileCount() <= 0) {
        DropMessage("code %d RemoveOneInStockpileAtRear fail!", nCode);
        return false;
    }
    return true;
}

// Must run after the tiles have moved and after any placeholder was added, since it sorts and
// draws the hand as it then stands.
void FinishClaim(CZarn& game, int32_t nSeat, int32_t nLastAction, int nPhrase, int nAnimation)
{
    PLAYER& player = game.m_aryPlayer[nSeat];
    player.m_nLastAction = nLastAction;
    // The discard is gone or out of date, so a win of this seat in its turn now counts as
    // self-drawn in OnWin.
    game.m_nLastDiscardSeat = -1;
    game.SortPrivateHand(nSeat);
    game.DeactivateMahJongOption();
    game.DrawExposedSuits(nSeat);
    game.DrawPrivateHand(nSeat);
    PlayEffect(game, kEffectClaim);
    SpeakPhrase(game, UserOfSeat(game, nSeat), nPhrase);
    if (g_bFunnyAnimation == 1) RefreshSeat(game, nSeat, REFRESH_CLAIM, nAnimation);
    game.RequestRedraw();
}

void ClaimSequenceOrTriplet(CZarn& game, CMessageReader& reader, int32_t nCode, int32_t nType)
{
    CLAIM claim;
    if (!PopClaim(game, reader, nCode, 2, true, true, false, &claim)) return;
    // The discard is taken back first because its code is needed for the set. With 10 discards
    // lying, the last is in place 9; afterwards the count is 9 and that emptied place is redrawn.
    const int32_t nDiscard = game.TakeBackLastDiscard();
    game.DrawDiscardPlace(game.m_nDiscardCount);
    for (int i = 0; i < 2; ++i) game.RemoveFromPrivateHand(claim.nSeat, claim.anCode[i]);
    // The discard goes in the middle between the two hand tiles, and -1 marks the unused fourth
    // place. No replacement is taken: a hand of 13 drops to 11 and the seat has to discard.
    AddExposedSetToPlayer(game.m_aryPlayer[claim.nSeat], nType, claim.anCode[0], nDiscard,
                          claim.anCode[1], -1);
    if (nType == EXPOSED_SEQUENCE)
        FinishClaim(game, claim.nSeat, LAST_ACTION_SEQUENCE, kPhraseChow, CLAIM_CHOW);
    else
        FinishClaim(game, claim.nSeat, LAST_ACTION_TRIPLET, kPhrasePung, CLAIM_PUNG);
}

} // namespace

void OnDrawTile(CZarn& game, CMessageReader& reader)
{
    // The tile's code comes only to the seat that draws it.
    int32_t nTile = TILE_EMPTY;
    if (reader.HasMore() && !PopTile(reader, &nTile, 181)) return;
    if (!AtEnd(reader, 181)) return;
    const int32_t nSeat = TurnSeat(game, 181);
    if (nSeat < 0) return;
    // Checked before the wall is touched, so a refused draw does not shorten it.
    if (game.m_aryPlayer[nSeat].m_nPrivateHandCount >= PRIVATE_HAND_SIZE)
        return DropMessage("CZarn::AddToPrivateHand(%d, %d) private hand is full!", nSeat, nTile);
    if (game.RemoveOneInStockpileAtFront() != 0)
        return DropMessage("CZarn::MessageEvent: RemoveOneInStockpileAtFront fail at SC_DRAWTILE!");
    game.DeactivateMahJongOption();
    game.EnableActiveDrawButton(0);
    // Without a code in the message nTile is still TILE_EMPTY, which is the placeholder a hidden
    // hand needs.
    game.AddToPrivateHand(nSeat, nTile);
    game.m_aryPlayer[nSeat].m_nLastAction = LAST_ACTION_DREW;
    game.m_nLastDiscardSeat = -1;
    game.DrawPrivateHand(nSeat);
    PlayEffect(game, kEffectDraw);
    game.RequestRedraw();
}

void OnDropTile(CZarn& game, CMessageReader& reader)
{
    int32_t nTile = 0;
    if (!PopTile(reader, &nTile, 182) || !AtEnd(reader, 182)) return;
    const int32_t nSeat = TurnSeat(game, 182);
    if (nSeat < 0) return;
    if (game.m_nDiscardCount >= DISCARD_PLACE_COUNT) return DropMessage("Discard too much tile!!");
    PLAYER& player = game.m_aryPlayer[nSeat];
    // A hand with a tile to give away has a size of 2 modulo 3: 14, or 11 after one exposed set,
    // then 8, 5 and 2. At other sizes, such as 13, the discard is shown but the hand is neither
    // checked nor reduced.
    if (player.m_nPrivateHandCount % 3 == 2 && !OwnHandHolds(game, nSeat, &nTile, 1, 182)) return;
    game.DeactivateMahJongOption();
    game.EnableDiscard(0);
    player.m_nLastAction = LAST_ACTION_DISCARDED;
    game.PutTileToDiscardedArea(nTile);
    // PutTileToDiscardedArea has raised the count, so the new tile lies at count - 1.
    game.DrawDiscardPlace(game.m_nDiscardCount - 1);
    // Must stay ahead of the removal below: the test sees the hand with the discarded tile still
    // in it.
    if (nSeat == 0 && !CZarn::IsWinningHand(PlayerHandKinds(player))) game.m_nPendingWin = 0;
    if (player.m_nPrivateHandCount % 3 == 2) game.RemoveFromPrivateHand(nSeat, nTile);
    game.SortPrivateHand(nSeat);
    // From here until a draw, flower, supply or claim clears it, a win of another seat is taken as
    // a win on this tile.
    game.m_nLastDiscardSeat = nSeat;
    game.DrawPrivateHand(nSeat);
    PlayEffect(game, kEffectDiscard);
    if (USER* pUser = UserOfSeat(game, nSeat))
        SpeakPhrase(game, pUser, CZarn::CodeToCountSlot(nTile));
    else
        DropMessage("SC_DROPTILE QueryUser(%s) fail!", player.m_strAccount.GetString());
    game.RequestRedraw();
}

void OnShowFlower(CZarn& game, CMessageReader& reader)
{
    int32_t nFlower = 0;
    if (!PopTile(reader, &nFlower, 184) || !AtEnd(reader, 184)) return;
    // Kinds 1 to 8 are the flowers; anything else would end up among the seat's flowers.
    const int nKind = CZarn::CodeToKind(nFlower);
    if (nKind < 1 || nKind > 8)
        return DropMessage("code 184 tile %d is no flower, dropped", nFlower);
    const int32_t nSeat = TurnSeat(game, 184);
    if (nSeat < 0) return;
    PLAYER& player = game.m_aryPlayer[nSeat];
    if (player.m_nFlowerCount >= FLOWER_SIZE)
        return DropMessage("code 184 shows a ninth flower, dropped");
    if (!OwnHandHolds(game, nSeat, &nFlower, 1, 184)) return;
    // The wall is tested before the flower leaves the hand, so the seat is not left without a
    // replacement.
    if (game.GetStockpileTileCount() <= 0)
        return DropMessage("SC_BUHUA RemoveOneInStockpileAtRear fail!");
    game.DeactivateMahJongOption();
    player.m_nLastAction = LAST_ACTION_SHOWED_FLOWER;
    game.RemoveFromPrivateHand(nSeat, nFlower);
    AddFlowerToPlayer(player, nFlower);
    game.DrawFlowers(nSeat);
    // A hidden hand keeps its size, 14 - 1 + 1 = 14, while the local hand stays one short until
    // OnSupplyTile delivers the tile.
    TakeReplacement(game, nSeat);
    game.m_nLastDiscardSeat = -1;
    game.DrawPrivateHand(nSeat);
    // The flower action holds only during the calls above; afterwards the seat counts as having
    // drawn.
    player.m_nLastAction = LAST_ACTION_DREW;
    game.SortPrivateHand(nSeat);
}

// Adds the replacement tile's code to the hand. The wall is not reduced here, because
// TakeReplacement already did so when the flower or kong was shown.
void OnSupplyTile(CZarn& game, CMessageReader& reader)
{
    int32_t nTile = 0;
    if (!PopTile(reader, &nTile, 183) || !AtEnd(reader, 183)) return;
    const int32_t nSeat = TurnSeat(game, 183);
    if (nSeat < 0) return;
    if (!game.AddToPrivateHand(nSeat, nTile)) return;
    game.m_nLastDiscardSeat = -1;
    // Sorted only during the deal; later the new tile is drawn where AddToPrivateHand put it.
    if (game.m_bDealing) game.SortPrivateHand(nSeat);
    game.DrawPrivateHand(nSeat);
    if (nSeat == 0 && game.m_eTableMode == 0) {
        const int nKind = CZarn::CodeToKind(nTile);
        game.m_aryPlayer[0].m_nLastAction =
            nKind >= 1 && nKind <= 8 ? LAST_ACTION_DREW_FLOWER : LAST_ACTION_DREW;
    }
    PlayEffect(game, kEffectSupply);
}

void OnSequence(CZarn& game, CMessageReader& reader)
{
    ClaimSequenceOrTriplet(game, reader, 185, EXPOSED_SEQUENCE);
}
void OnTriplet(CZarn& game, CMessageReader& reader)
{
    ClaimSequenceOrTriplet(game, reader, 186, EXPOSED_TRIPLET);
}

void OnQuadruplet(CZarn& game, CMessageReader& reader)
{
    CLAIM claim;
    if (!PopClaim(game, reader, 187, 3, true, true, true, &claim)) return;
    const int32_t nDiscard = game.TakeBackLastDiscard();
    game.DrawDiscardPlace(game.m_nDiscardCount);
    for (int i = 0; i < 3; ++i) game.RemoveFromPrivateHand(claim.nSeat, claim.anCode[i]);
    // Here the discard takes the last place, after the three hand tiles, unlike in a chow or pung.
    AddExposedSetToPlayer(game.m_aryPlayer[claim.nSeat], EXPOSED_QUADRUPLET, claim.anCode[0],
                          claim.anCode[1], claim.anCode[2], nDiscard);
    ++game.m_nKongCount;
    // Comes before FinishClaim so that a placeholder is included in the sorting and drawing. A
    // hidden hand of 13 gives 3 and gets 1, leaving 11, which again calls for a discard.
    TakeReplacement(game, claim.nSeat);
    game.m_nPendingWin = 1;
    FinishClaim(game, claim.nSeat, LAST_ACTION_QUADRUPLET, kPhraseKong, CLAIM_EXPOSED_KONG);
}

void OnConcealedQuadruplet(CZarn& game, CMessageReader& reader)
{
    CLAIM claim;
    // No discard is involved, so the claim works with an empty discard area, but it still needs a
    // free set place and a wall tile.
    if (!PopClaim(game, reader, 188, 4, false, true, true, &claim)) return;
    for (int i = 0; i < 4; ++i) game.RemoveFromPrivateHand(claim.nSeat, claim.anCode[i]);
    AddExposedSetToPlayer(game.m_aryPlayer[claim.nSeat], EXPOSED_CONCEALED_QUADRUPLET,
                          claim.anCode[0], claim.anCode[1], claim.anCode[2], claim.anCode[3]);
    ++game.m_nKongCount;
    TakeReplacement(game, claim.nSeat);
    FinishClaim(game, claim.nSeat, LAST_ACTION_CONCEALED_QUADRUPLET, kPhraseKong,
                CLAIM_CONCEALED_KONG);
}

void OnAddedQuadruplet(CZarn& game, CMessageReader& reader)
{
    CLAIM claim;
    if (!PopClaim(game, reader, 189, 1, false, false, true, &claim)) return;
    PLAYER& player = game.m_aryPlayer[claim.nSeat];
    // The set is searched by kind, as the fourth tile has a code of its own. This comes before any
    // change, so a missing triplet leaves the hand intact.
    const int nSet = FindTripletOfKind(player, CZarn::CodeToKind(claim.anCode[0]));
    if (nSet < 0)
        return DropMessage("code 189 without a triplet of %s, dropped",
                           CZarn::CodeToString(claim.anCode[0]));
    if (!UserOfSeat(game, claim.nSeat))
        DropMessage("SC_BUGANG QueryUser(%s) fail!", player.m_strAccount.GetString());
    // The triplet is turned into a kong in place, filling the fourth entry that was -1; the number
    // of exposed sets stays the same.
    player.m_aExposedSet[nSet].nType = EXPOSED_QUADRUPLET;
    player.m_aExposedSet[nSet].nTile[3] = claim.anCode[0];
    game.RemoveFromPrivateHand(claim.nSeat, claim.anCode[0]);
    ++game.m_nKongCount;
    TakeReplacement(game, claim.nSeat);
    FinishClaim(game, claim.nSeat, LAST_ACTION_ADDED_QUADRUPLET, kPhraseKong, CLAIM_ADDED_KONG);
}

void OnReadyHand(CZarn& game, CMessageReader& reader)
{
    const int32_t nSeat = PopOrderSeat(game, reader, 190);
    if (nSeat < 0 || !AtEnd(reader, 190)) return;
    // The message carries only the order: the mark is the seat's own declaration when the client
    // knows it (the local player's: 4 shown gives 1 open, 3 gives 2 kept), else 2 kept.
    PLAYER& player = game.m_aryPlayer[nSeat];
    player.m_nWinPatternState =
        nSeat == 0 && game.m_eTableMode == 0 && game.m_nDeclaredWinPattern == 4 ? 1 : 2;
    // OnOptions reads the same mark: at 1 it enables the draw button instead of requesting the
    // draw at once.
    if (player.m_nWinPatternState == 1)
        game.DrawPrivateHandOpen(nSeat);
    else
        game.DrawPrivateHand(nSeat);
    game.UpdatePersonalInformation(nSeat);
    RestartMusic(game, kMusicReady);
    PlayEffect(game, kEffectReady);
    USER* pUser = UserOfSeat(game, nSeat);
    if (!pUser) DropMessage("SC_TINGPAI QueryUser(%s) fail!", player.m_strAccount.GetString());
    SpeakPhrase(game, pUser, kPhraseReady);
    if (g_bFunnyAnimation == 1) RefreshSeat(game, nSeat, REFRESH_CLAIM, CLAIM_READY);
}
