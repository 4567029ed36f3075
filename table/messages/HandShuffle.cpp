// The shuffle phase's messages: the screen opens, tiles leave and join the local hand, a tile
// comes back, and the screen closes.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

namespace {

// A count 0-14 and that many tile codes.
bool PopTiles(CMessageReader& reader, int32_t nCode, int32_t* pnTiles, int32_t* pnCount)
{
    if (!PopInRange(reader, pnCount, 0, PRIVATE_HAND_SIZE, nCode, "count")) return false;
    for (int i = 0; i < *pnCount; ++i)
        if (!PopTile(reader, &pnTiles[i], nCode)) return false;
    return AtEnd(reader, nCode);
}

} // namespace

void OnShuffleOpen(CZarn& game, CMessageReader& reader)
{
    ScreenStep(game, SCREEN_SHUFFLE_OPEN);
    game.EnableShuffleTile(1);
}

void OnShuffleOut(CZarn& game, CMessageReader& reader)
{
    int32_t tiles[PRIVATE_HAND_SIZE], nCount = 0;
    if (!PopTiles(reader, 225, tiles, &nCount)) return;
    for (int i = 0; i < nCount; ++i) game.RemoveFromPrivateHand(0, tiles[i]);
    game.DrawPrivateHand(0);
}

void OnShuffleIn(CZarn& game, CMessageReader& reader)
{
    int32_t tiles[PRIVATE_HAND_SIZE], nCount = 0;
    if (!PopTiles(reader, 226, tiles, &nCount)) return;
    if (game.m_aryPlayer[0].m_nPrivateHandCount + nCount > PRIVATE_HAND_SIZE)
        return DropMessage("code 226 overfills the hand, dropped");
    SendRefresh(game, game.m_pShuffleDlg, REFRESH_SHUFFLE_EXCHANGE);
    for (int i = 0; i < nCount; ++i) game.AddToPrivateHand(0, tiles[i]);
    game.DrawPrivateHand(0);
    game.EnableShuffleTile(0);
}

void OnShuffleBack(CZarn& game, CMessageReader& reader)
{
    int32_t nTile = 0;
    if (!PopTile(reader, &nTile, 224) || !AtEnd(reader, 224)) return;
    game.DrawPrivateHand(0);
    SendRefresh(game, game.m_pShuffleDlg, REFRESH_SHUFFLE_BACK, 1);
}

void OnShuffleEnd(CZarn& game, CMessageReader& reader)
{
    ScreenStep(game, SCREEN_SHUFFLE_CLOSE);
    game.SortPrivateHand(0);
    game.DrawPrivateHand(0);
    game.EnableShuffleTile(0);
}
