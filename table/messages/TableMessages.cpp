// The server's table and hand messages: every code of category 103 but the exit notice goes to
// its decoder here.
//
// Outside input never steers the client past its tables: a seat, order, count, tile or code out
// of range, a message cut short and a message with fields past its end are each logged and
// dropped, and the next message is decoded as usual. The mirror is checked before it changes, so
// a dropped message leaves it as it was. Nothing the server sends ends the program: where a
// message disagrees with the mirror (a draw from an empty wall, an 85th discard, a deal that
// does not fit) the message is logged and dropped instead of thrown.
//
// A table begins with the log-in and the join; then the table mode (161 0), the settings (148),
// the user list (156), the chief (162, before its own record), a record per user (163), the
// start (152), the seat list (175); per hand the new hand (153), the dice with three dice (174),
// the wall opening (177), the deal (179), then the turns; after the last hand the game over
// (200). The turn message (180) comes before every draw, discard, flower and claim of its seat.
#include "table/Zarn.h"

#include "table/ZarnGuard.h"
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

namespace {

struct TABLE_MESSAGE {
    int32_t nCode;
    bool bGated; // ignored while a late viewer has not got the table yet
    TABLE_MESSAGE_DECODER pfnDecode;
};

constexpr TABLE_MESSAGE kMessages[] = {
    {148, false, OnServerInfo},
    {150, false, OnAccepted},
    {151, false, OnRejected},
    {152, false, OnStartGame},
    {153, false, OnNewHand},
    {154, false, OnTableReset},
    {155, false, OnSystemMessage},
    {156, false, OnPlayerList},
    {157, false, OnPlayerJoin},
    {158, false, OnPlayerLeave},
    {161, false, OnPlayerType},
    {162, false, OnChief},
    {163, false, OnUserRecord},
    {165, false, OnUserMedal},
    {167, false, OnLimitOut},
    {168, false, OnKickOut},
    {171, false, OnChat},
    {172, false, OnOptionList},
    {173, false, OnTableState},
    {174, false, OnDice},
    {175, false, OnAssignSeat},
    {176, false, OnListSeat},
    {177, false, OnWallOpening},
    {178, true, OnDealDone},
    {179, false, OnDealTile},
    {180, true, OnTurn},
    {181, true, OnDrawTile},
    {182, true, OnDropTile},
    {183, true, OnSupplyTile},
    {184, true, OnShowFlower},
    {185, true, OnSequence},
    {186, true, OnTriplet},
    {187, true, OnQuadruplet},
    {188, true, OnConcealedQuadruplet},
    {189, true, OnAddedQuadruplet},
    {190, true, OnReadyHand},
    {191, false, OnOpenHand},
    {192, false, OnExposedSets},
    {193, false, OnFlowers},
    {194, false, OnWallAndDiscards},
    {195, true, OnWin},
    {196, false, OnHandEnd},
    {197, false, OnScoringItems},
    {198, false, OnMoney},
    {199, false, OnResult},
    {200, false, OnGameOver},
    {201, false, OnAuto},
    {202, false, OnPause},
    {203, false, OnPhrase},
    {204, false, OnEvent},
    {205, false, OnTone},
    {208, false, OnStake},
    {210, false, OnShowToken},
    {211, false, OnItemList},
    {212, false, OnRequestResult},
    {213, false, OnTokenBought},
    {214, false, OnTokenUsed},
    {217, false, OnTemper},
    {222, false, OnShuffleEnd},
    {223, false, OnGiveTile},
    {224, false, OnShuffleBack},
    {225, false, OnShuffleOut},
    {226, false, OnShuffleIn},
    {227, false, OnShuffleOpen},
    {228, false, OnOptions},
    {229, false, OnHand},
    {230, false, OnNotice},
    {231, false, OnLuckyTile},
    {232, false, OnWindNotice},
    {236, false, OnQuestInfo},
};

// Codes the table has no use for.
constexpr int32_t kIgnored[] = {149, 159, 160, 164, 166, 169, 170, 206, 209,
                                215, 216, 218, 219, 220, 221, 233, 234, 235};

} // namespace

void CZarn::DecodeTableMessage(int32_t nCode, CMessageReader& reader)
{
    ZARN_GUARD_BEGIN
    for (const TABLE_MESSAGE& message : kMessages) {
        if (message.nCode != nCode) continue;
        if (message.bGated && m_eTableMode == 1 && !IsLateViewerReady()) return;
        message.pfnDecode(*this, reader);
        return;
    }
    for (int32_t nIgnored : kIgnored)
        if (nIgnored == nCode) return;
    DropMessage("code %d unknown, dropped", nCode);
    ZARN_GUARD_END("CZarn::DecodeTableMessage(%d)", nCode)
}
