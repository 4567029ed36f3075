// Dice, the wall opening, the deal, the end of the deal and the turn.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"

#include "table/ZarnGlobals.h"
#include "table/model/Hand.h"
#include "table/protocol/ProtocolCodes.h"

namespace {
constexpr int32_t kKongCountAtDeal = 16;
}

void OnDice(CZarn& game, CMessageReader& reader)
{
    int32_t nCount = 0;
    if (!reader.PopInt32(&nCount) || (nCount != 3 && nCount != 6))
        return DropMessage("code 174 dice count %d out of range, dropped", nCount);
    int32_t dice[6];
    for (int i = 0; i < nCount; ++i)
        if (!PopInRange(reader, &dice[i], 1, 6, 174, "die")) return;
    int32_t nUnused = 0;
    reader.PopInt32(&nUnused);
    if (!AtEnd(reader, 174)) return;
    // The first three are the deal's throw that opens the wall; a second three (n = 6) are the
    // seating throw, kept for the seating scene.
    for (int i = 0; i < nCount; ++i) game.m_anDice[i] = dice[i];
    game.m_nDiceStep = 0;
}

void OnWallOpening(CZarn& game, CMessageReader& reader)
{
    const int32_t nSeat = PopOrderSeat(game, reader, 177);
    if (nSeat < 0 || !AtEnd(reader, 177)) return;
    game.m_strDrawStart = game.m_aryPlayer[nSeat].m_strAccount;
    // A total not below the wall length opens on the side before, at total mod length.
    game.SetStockpileIterators(nSeat, game.m_anDice[0] + game.m_anDice[1] + game.m_anDice[2]);
}

void OnDealTile(CZarn& game, CMessageReader& reader)
{
    const int32_t nBankerSeat = game.QuerySeat(game.m_strBanker.GetString());
    const int32_t nOwnCount = nBankerSeat == 0 ? 14 : 13;
    int32_t codes[PRIVATE_HAND_SIZE];
    for (int i = 0; i < nOwnCount; ++i)
        if (!PopTile(reader, &codes[i], 179)) return;
    if (!AtEnd(reader, 179)) return;

    game.DeactivateMahJongOption();
    game.DeactivateMoneyResult();
    game.DeactivateCycleResult();
    game.DeactivateCycleResultGuild();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        game.ResetHandTiles(nSeat);
        game.ResetPlayerStatus(nSeat);
        game.Deal(nSeat, game.m_aanDealPlaceholder[static_cast<size_t>(nSeat)].data(),
                  nSeat == nBankerSeat ? 14 : 13);
        game.UpdatePersonalInformation(nSeat);
    }
    game.Deal(0, codes, nOwnCount);
    game.m_nFrontDrawCount = 0;
    game.m_nRearDrawCount = 0;
    game.m_nKongCount = kKongCountAtDeal;
    game.m_nDiscardCount = 0;
    for (int32_t& nCode : game.m_aDiscardedTile) nCode = TILE_EMPTY;
    game.m_nLastDiscardSeat = -1;
    g_nWinnerSeat = -1;
    g_nWinKind = WIN_KIND_NONE;
    g_nWinningTile = TILE_EMPTY;
    game.m_bDealing = 1;
    game.m_nPendingWin = 0;
    game.m_nLastClaim = 0;
    game.m_nLastConcealedKongCount = 0;
    game.m_nLastAddedKongCount = 0;
    game.EnableDiscard(0);
    game.m_dwOptionFunctions = 0;
    if (g_GameSetting.wItem10 == 1) {
        game.ActivateLuckyTile();
        SendRefresh(game, game.m_pLuckyTileDlg, REFRESH_LUCKY_RESET);
    }
    // The deal scene ends with the client's "ready to play" (120), which the server awaits before
    // the first turn.
    game.StartDealScene();
}

void OnDealDone(CZarn& game, CMessageReader& reader)
{
    game.m_bDealing = 0;
    if (game.m_aryPlayer[0].m_bPause == 0) game.EnableOptionButton_Pause(1);
}

void OnTurn(CZarn& game, CMessageReader& reader)
{
    const int32_t nSeat = PopOrderSeat(game, reader, 180);
    if (nSeat < 0) return;
    int32_t nUnused = 0;
    reader.PopInt32(&nUnused);
    if (!AtEnd(reader, 180)) return;

    game.StopGameSettingInfoCountDown();
    game.SkipSceneAnimation();
    if (game.m_nTurnSeat >= 0 && game.m_nTurnSeat < PLAYER_SEAT_COUNT)
        game.m_aryPlayer[game.m_nTurnSeat].m_nLastAction = LAST_ACTION_WAITS;
    game.m_nTurnSeat = nSeat;
    game.DeactivateMahJongOption();
    if (nSeat == 0 && game.m_eTableMode == 0) {
        PLAYER& own = game.m_aryPlayer[0];
        game.EnableOptionButton_Pause(own.m_bPause ? 0 : 1);
        game.EnableOptionButton_Function(own.m_bPause ? 0 : 1);
        game.SortPrivateHand(0);
        game.DrawPrivateHand(0);
        // A flower in the hand is shown at once, one per turn message.
        const int nFlower = FindFlowerInPlayerHand(own);
        if (nFlower >= 0)
            game.SendRequest("%d %d %d", CATEGORY_GAME, CS_SHOWFLOWER, own.m_aPrivateHand[nFlower]);
        game.m_nPendingWin = 0;
        game.StartGameSettingInfoCountDown(g_GameSetting.wCountDown);
    }
    for (int32_t n = 0; n < PLAYER_SEAT_COUNT; ++n) RefreshSeat(game, n, REFRESH_PANEL);
}
