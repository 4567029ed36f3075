// The actions the server offers the local player, and the tile it asks the player to give.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

#include "table/ZarnGlobals.h"
#include "table/model/Hand.h"

namespace {

// An offer list is never longer than this many values.
constexpr int kOptionValueLimit = 256;
constexpr int kOptionLimit = 32;

// 1 when every kind of the new list was offered last time: the player is not asked again for a
// kong already declined. (A list merely sharing one kind with the last one is a new offer.)
bool AllOfferedBefore(const int32_t* pnNew, int nNew, const int32_t* pnLast, int nLast)
{
    if (nLast == 0) return false;
    for (int i = 0; i < nNew; ++i) {
        bool found = false;
        for (int j = 0; j < nLast && !found; ++j) found = pnNew[i] == pnLast[j];
        if (!found) return false;
    }
    return true;
}

void SuppressRepeatedOffer(int32_t* pbFlag, const int32_t* pnNew, int nNew, int32_t* pnLast,
                           int32_t* pnLastCount)
{
    if (IsIdentical(pnNew, nNew, pnLast, *pnLastCount) ||
        AllOfferedBefore(pnNew, nNew, pnLast, *pnLastCount))
        *pbFlag = 0;
    for (int i = 0; i < nNew; ++i) pnLast[i] = pnNew[i];
    *pnLastCount = nNew;
}

} // namespace

void OnOptions(CZarn& game, CMessageReader& reader)
{
    int32_t nFunctions = 0, nUnused = 0, nCount = 0;
    if (!reader.PopInt32(&nFunctions) || !reader.PopInt32(&nUnused))
        return DropMessage("code 228 cut short, dropped");
    if (!PopInRange(reader, &nCount, 0, kOptionLimit, 228, "count")) return;
    int32_t values[kOptionValueLimit];
    int nValues = 0;
    while (reader.HasMore() && nValues < kOptionValueLimit) {
        if (!reader.PopInt32(&values[nValues]))
            return DropMessage("code 228 with a field that is no number, dropped");
        ++nValues;
    }
    MAHJONG_OPTION record;
    // Options 0 and 1 carry a count of 0; ints after a count are skipped.
    const int nUsed = ParseMahJongOptions(values, nValues, nCount, &record);
    if (nUsed < 0) return DropMessage("code 228 option list broken, dropped");
    if (nUsed != nValues || reader.HasMore())
        return DropMessage("code 228 with fields past its options, dropped");

    game.m_dwOptionFunctions = static_cast<uint32_t>(nFunctions);
    game.m_MahJongOption = record;
    MAHJONG_OPTION& option = game.m_MahJongOption;
    PLAYER& own = game.m_aryPlayer[0];
    // The local player's draw is offered alone (option 13, after the turn message) and asked for
    // at once; the tile's code then comes with the draw message.
    if (option.bDrawAsked && !own.m_bAuto) {
        if (own.m_nWinPatternState != 1) {
            game.RequestDraw();
        } else {
            game.EnableDiscard(0);
            game.EnableActiveDrawButton(1);
        }
    }
    SuppressRepeatedOffer(&option.bFlag[OPTION_CONCEALED_KONG], option.nConcealedKongKind,
                          option.nConcealedKongCount, game.m_anLastConcealedKong,
                          &game.m_nLastConcealedKongCount);
    SuppressRepeatedOffer(&option.bFlag[OPTION_ADDED_KONG], option.nAddedKongKind,
                          option.nAddedKongCount, game.m_anLastAddedKong,
                          &game.m_nLastAddedKongCount);
    if (!own.m_bAuto && game.ActivateMahJongOption(&game.m_MahJongOption))
        game.StartGameSettingInfoCountDown(g_GameSetting.wCountDown);
}

void OnGiveTile(CZarn& game, CMessageReader& reader)
{
    int32_t nTile = 0;
    if (!PopTile(reader, &nTile, 223) || !AtEnd(reader, 223)) return;
    game.EnableShuffleTile(1);
    const PLAYER& own = game.m_aryPlayer[0];
    const int nIndex = FindInPlayerHand(own, nTile);
    if (nIndex < 0)
        return DropMessage("SC_GIVE_TILE tile of index %d = %d - %d * SUIT_COUNT not exist!",
                           nIndex, nIndex + SUIT_COUNT * own.m_nExposedSetCount,
                           own.m_nExposedSetCount);
    game.HighlightPrivateHandTile(nIndex + SUIT_COUNT * own.m_nExposedSetCount);
}
