// The shuffle phase's messages: the screen opens, tiles leave and join the local hand, a tile
// comes back, and the screen closes.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"
#include "table/play/Shuffle.h"

#include <algorithm>

namespace {

// Keeps the local hand, the list of tiles put aside and the shuffle dialog in step while tiles are
// exchanged. m_vecShuffleTile is the shared state: OnShuffleOpen empties it, OnShuffleOut moves
// tiles into it from the hand, and OnShuffleBack moves one back. OnShuffleIn adds new tiles to the
// hand without touching the list, and OnShuffleEnd clears it and sorts the hand.
constexpr int32_t kShuffleTileOut = 18;

// A count 0-14 and that many tile codes.
bool PopTiles(CMessageReader& reader, int32_t nCode, int32_t* pnTiles, int32_t* pnCount)
{
    // The upper bound keeps the loop inside the callers' arrays of PRIVATE_HAND_SIZE entries.
    if (!PopInRange(reader, pnCount, 0, PRIVATE_HAND_SIZE, nCode, "count")) return false;
    for (int i = 0; i < *pnCount; ++i)
        if (!PopTile(reader, &pnTiles[i], nCode)) return false;
    return AtEnd(reader, nCode);
}

} // namespace

void OnShuffleOpen(CZarn& game, CMessageReader& reader)
{
    game.m_vecShuffleTile.clear();
    game.ActivateShufflePrivateHand();
    game.EnableShuffleTile(1);
}

void OnShuffleOut(CZarn& game, CMessageReader& reader)
{
    int32_t tiles[PRIVATE_HAND_SIZE], nCount = 0;
    if (!PopTiles(reader, 225, tiles, &nCount)) return;
    const PLAYER& own = game.m_aryPlayer[0];
    for (int i = 0; i < nCount; ++i) {
        // The range is taken anew for each tile, because the removal below changes the hand and
        // its count.
        const int32_t* pBegin = own.m_aPrivateHand.data;
        const int32_t* pEnd = pBegin + own.m_nPrivateHandCount;
        if (std::find(pBegin, pEnd, tiles[i]) == pEnd) {
            DropMessage("code 225 tile %d is not in the hand, skipped", tiles[i]);
            continue;
        }
        game.RemoveFromPrivateHand(0, tiles[i]);
        game.m_vecShuffleTile.push_back(tiles[i]);
        SendRefresh(game, game.m_pShuffleDlg, kShuffleTileOut, 0, tiles[i]);
    }
    game.DrawPrivateHand(0);
}

void OnShuffleIn(CZarn& game, CMessageReader& reader)
{
    int32_t tiles[PRIVATE_HAND_SIZE], nCount = 0;
    if (!PopTiles(reader, 226, tiles, &nCount)) return;
    // Checked before the dialog hears of the exchange: 11 tiles held and 4 coming in make 15, more
    // than the 14 a hand can hold.
    if (game.m_aryPlayer[0].m_nPrivateHandCount + nCount > PRIVATE_HAND_SIZE)
        return DropMessage("code 226 overfills the hand, dropped");
    SHUFFLE_EXCHANGE exchange;
    exchange.nCount = nCount;
    std::copy(tiles, tiles + nCount, exchange.anTile);
    // The dialog receives the address of a local variable, so it must not keep the pointer beyond
    // this function.
    SendRefresh(game, game.m_pShuffleDlg, REFRESH_SHUFFLE_EXCHANGE,
                reinterpret_cast<intptr_t>(&exchange));
    for (int i = 0; i < nCount; ++i) game.AddToPrivateHand(0, tiles[i]);
    game.DrawPrivateHand(0);
    game.EnableShuffleTile(0);
}

void OnShuffleBack(CZarn& game, CMessageReader& reader)
{
    int32_t nTile = 0;
    if (!PopTile(reader, &nTile, 224) || !AtEnd(reader, 224)) return;
    // The tile comes back into the hand it left; one that was never put aside is not added.
    auto it = std::find(game.m_vecShuffleTile.begin(), game.m_vecShuffleTile.end(), nTile);
    if (it == game.m_vecShuffleTile.end())
        return DropMessage("code 224 tile %d was not put aside, dropped", nTile);
    // The tile leaves the list only once the hand has accepted it, so a failed add does not lose
    // it. The iterator stays valid because the list is not changed in between.
    if (!game.AddToPrivateHand(0, nTile)) return;
    game.m_vecShuffleTile.erase(it);
    game.DrawPrivateHand(0);
    SendRefresh(game, game.m_pShuffleDlg, REFRESH_SHUFFLE_BACK, 1, nTile);
}

void OnShuffleEnd(CZarn& game, CMessageReader& reader)
{
    game.DeactivateShufflePrivateHand();
    game.m_vecShuffleTile.clear();
    game.SortPrivateHand(0);
    game.DrawPrivateHand(0);
    game.EnableShuffleTile(0);
}
