// The state messages that bring a late viewer up to date: the table state, open hands, exposed
// sets, flowers, the wall with the discards, and hands.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

#include "table/model/Hand.h"
#include "table/model/Wall.h"

namespace {

// Late-viewer flags: 0 table state, 1 seat list, 2 wall, 3 exposed sets, 4 hands, 5 flowers.
enum { LATE_TABLE_STATE, LATE_SEAT_LIST, LATE_WALL, LATE_EXPOSED_SETS, LATE_HANDS, LATE_FLOWERS };

// An order, a count within the limit and that many tile codes.
bool PopSeatAndCodes(CZarn& game, CMessageReader& reader, int32_t nCode, int nLimit,
                     int32_t* pnSeat, int32_t* pnCodes, int32_t* pnCount)
{
    *pnSeat = PopOrderSeat(game, reader, nCode);
    // A negative seat means failure, and the caller must then leave the other outputs alone.
    if (*pnSeat < 0) return false;
    // The caller's code array holds nLimit entries, so the count has to pass this check before it
    // is used for reading.
    if (!PopInRange(reader, pnCount, 0, nLimit, nCode, "count")) return false;
    if (!PopInts(reader, pnCodes, *pnCount)) {
        DropMessage("code %d cut short, dropped", nCode);
        return false;
    }
    return AtEnd(reader, nCode);
}

// Shared by both hand messages: the code picks how the hand is drawn, everything else is the same.
// The seat is dealt first, because the drawing follows from the tiles it holds.
void SetHand(CZarn& game, CMessageReader& reader, int32_t nCode)
{
    int32_t nSeat = -1, nCount = 0;
    int32_t codes[PRIVATE_HAND_SIZE];
    if (!PopSeatAndCodes(game, reader, nCode, PRIVATE_HAND_SIZE, &nSeat, codes, &nCount)) return;
    game.Deal(nSeat, codes, nCount);
    if (nCode == 191)
        game.DrawPrivateHandOpen(nSeat);
    else
        game.DrawPrivateHand(nSeat);
    // Set last, so a dropped message does not mark the hands as received.
    game.m_abLateViewer[LATE_HANDS] = 1;
}

} // namespace

// Keeps five numbers for later use: OnListSeat reads entries 1, 2 and 4 as play orders, so this
// message has to be decoded before the seat list for the banker, draw start and turn to be right.
void OnTableState(CZarn& game, CMessageReader& reader)
{
    int32_t values[5];
    if (!PopInts(reader, values, 5)) return DropMessage("code 173 cut short, dropped");
    if (!AtEnd(reader, 173)) return;
    for (int i = 0; i < 5; ++i) game.m_anLateViewer[i] = values[i];
    game.m_abLateViewer[LATE_TABLE_STATE] = 1;
    RestartMusic(game);
}

void OnOpenHand(CZarn& game, CMessageReader& reader) { SetHand(game, reader, 191); }
void OnHand(CZarn& game, CMessageReader& reader) { SetHand(game, reader, 229); }

// Collects the sets in a local array and replaces the player's sets only after the last field has
// been checked.
void OnExposedSets(CZarn& game, CMessageReader& reader)
{
    const int32_t nSeat = PopOrderSeat(game, reader, 192);
    if (nSeat < 0) return;
    int32_t nCount = 0;
    // Twice the number of places is allowed because empty entries count here too; the sets that
    // are really kept are limited below.
    if (!PopInRange(reader, &nCount, 0, 2 * EXPOSED_SET_SIZE, 192, "count")) return;
    EXPOSED_SET sets[EXPOSED_SET_SIZE];
    int nSets = 0;
    for (int i = 0; i < nCount; ++i) {
        EXPOSED_SET set;
        if (!PopInRange(reader, &set.nType, 0, EXPOSED_CONCEALED_QUADRUPLET, 192, "set type"))
            return;
        // The tile count follows from the type: from EXPOSED_QUADRUPLET upwards a set has four
        // tiles, below it three. An empty entry also carries three codes, which must be read to
        // reach the next entry.
        const int nTiles = set.nType >= EXPOSED_QUADRUPLET ? 4 : 3;
        if (!PopInts(reader, set.nTile, nTiles)) return DropMessage("code 192 cut short, dropped");
        if (nTiles == 3) set.nTile[3] = -1;
        // Type 0 is an empty place and is skipped.
        if (set.nType == 0) continue;
        // Checked before the write, since the local array has no room for one more.
        if (nSets >= EXPOSED_SET_SIZE)
            return DropMessage("code 192 with more than four sets, dropped");
        sets[nSets++] = set;
    }
    if (!AtEnd(reader, 192)) return;
    PLAYER& player = *game.QueryPlayer(nSeat);
    // The message carries the complete list, so the old sets are dropped before the new ones are
    // added.
    player.m_nExposedSetCount = 0;
    for (int i = 0; i < nSets; ++i)
        AddExposedSetToPlayer(player, sets[i].nType, sets[i].nTile[0], sets[i].nTile[1],
                              sets[i].nTile[2], sets[i].nTile[3]);
    game.DrawExposedSuits(nSeat);
    game.m_abLateViewer[LATE_EXPOSED_SETS] = 1;
}

void OnFlowers(CZarn& game, CMessageReader& reader)
{
    int32_t nSeat = -1, nCount = 0;
    int32_t codes[FLOWER_SIZE];
    if (!PopSeatAndCodes(game, reader, 193, FLOWER_SIZE, &nSeat, codes, &nCount)) return;
    PLAYER& player = *game.QueryPlayer(nSeat);
    // As with the exposed sets, the received flowers replace the old ones.
    player.m_nFlowerCount = 0;
    for (int i = 0; i < nCount; ++i) AddFlowerToPlayer(player, codes[i]);
    game.DrawFlowers(nSeat);
    game.m_abLateViewer[LATE_FLOWERS] = 1;
}

// Rebuilds the wall from a full one by taking off as many tiles as were drawn, then puts down the
// discards. The dice must already be known, because their sum fixes where the wall opens.
void OnWallAndDiscards(CZarn& game, CMessageReader& reader)
{
    const int32_t nSeat = PopOrderSeat(game, reader, 194);
    if (nSeat < 0) return;
    const int32_t nCapacity = StockpileCapacity(game.GetStockpileLength());
    int32_t nFront = 0, nRear = 0, nCount = 0;
    // The second field is the number of tiles taken from the front.
    if (!PopInRange(reader, &nFront, 0, nCapacity, 194, "front")) return;
    // Front and rear draws share one wall: with a capacity of 136 and 60 taken from the front, at
    // most 76 can be gone from the rear.
    if (!PopInRange(reader, &nRear, 0, nCapacity - nFront, 194, "rear")) return;
    if (!PopInRange(reader, &nCount, 0, nCapacity, 194, "count")) return;
    int32_t discards[WALL_TILE_COUNT];
    if (!PopInts(reader, discards, nCount)) return DropMessage("code 194 cut short, dropped");
    if (!AtEnd(reader, 194)) return;

    // From here on the mirror changes, so every field has to be checked by now.
    RefillStockpile(game.m_aStockpile);
    game.ShowStockpileTileGraphic();
    game.m_nFrontDrawCount = 0;
    game.m_nRearDrawCount = 0;
    game.SetStockpileIterators(nSeat, game.m_anDice[0] + game.m_anDice[1] + game.m_anDice[2]);
    for (int i = 0; i < nRear; ++i) game.RemoveOneInStockpileAtRear();
    for (int i = 0; i < nFront; ++i) game.RemoveOneInStockpileAtFront();
    // Discards past the 84 places are not put down.
    game.m_nDiscardCount = 0;
    for (int i = 0; i < nCount; ++i) game.PutTileToDiscardedArea(discards[i]);
    game.HideDiscardedTileGraphic();
    // Runs over the discards actually put down, not over nCount: with 86 received and 84 places,
    // places 0 to 83 are drawn.
    for (int i = 0; i < game.m_nDiscardCount; ++i) game.DrawDiscardPlace(i);
    for (int32_t n = 0; n < PLAYER_SEAT_COUNT; ++n) {
        // Every seat gets 13 placeholder tiles, so real hands have to arrive after this message; a
        // hand set earlier would be dealt over.
        game.Deal(n, game.m_aanDealPlaceholder[static_cast<size_t>(n)].data(), 13);
        game.DrawPrivateHand(n);
    }
    game.m_abLateViewer[LATE_WALL] = 1;
}
