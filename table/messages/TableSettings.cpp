// Table settings and the game: server info, the option list, the start and end of games, a new
// hand, the table reset and the stake.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"

#include "table/ZarnGlobals.h"
#include "table/protocol/ProtocolCodes.h"

#include <string>

namespace {

// Numbers of the texts that hold the separators; the strings themselves are looked up when a room
// text is split.
constexpr int kTextRoomSeparator1 = 1;
constexpr int kTextRoomSeparator2 = 2;

// The room text is zone + separator 1 + hall + separator 2; without the separators it is all zone.
void SplitRoom(const std::string& room, const std::string& sep1, const std::string& sep2,
               std::string* zone, std::string* hall)
{
    // Searching for an empty string succeeds at position 0 and would give an empty zone, so an
    // empty separator counts as not found.
    size_t at = sep1.empty() ? std::string::npos : room.find(sep1);
    if (at == std::string::npos) {
        *zone = room;
        hall->clear();
        return;
    }
    *zone = room.substr(0, at);
    // With "/" and "#" as separators, "East/Hall 3#x" gives the zone "East", the rest "Hall 3#x"
    // and the hall "Hall 3"; what follows the second separator is dropped.
    std::string rest = room.substr(at + sep1.size());
    // Without the second separator the hall is everything after the first.
    size_t end = sep2.empty() ? std::string::npos : rest.find(sep2);
    *hall = end == std::string::npos ? rest : rest.substr(0, end);
}

// The length check matters while neither account is known: two empty names are equal and would
// make this client the chief.
bool IsOwnChief(CZarn& game)
{
    return game.m_szChief == game.m_strMyAccount && game.m_strMyAccount.GetLength() > 0;
}

} // namespace

// Reads nine numbers, the table and room names and five more numbers into locals, and fills the
// shared settings only when the message ends where it should.
void OnServerInfo(CZarn& game, CMessageReader& reader)
{
    int32_t first[9];
    if (!PopInts(reader, first, 9)) return DropMessage("code 148 cut short, dropped");
    char szTable[MESSAGE_TEXT_SIZE];
    char szRoom[MESSAGE_TEXT_SIZE];
    if (reader.PopString(szTable, sizeof szTable) <= 0)
        return DropMessage("SC_SERVERINFO format error(table name)!");
    if (reader.PopString(szRoom, sizeof szRoom) <= 0)
        return DropMessage("SC_SERVERINFO format error(room name)!");
    int32_t last[5];
    if (!PopInts(reader, last, 5)) return DropMessage("code 148 cut short, dropped");
    if (!AtEnd(reader, 148)) return;

    GAME_SETTING& s = g_GameSetting;
    s.wPrivateTable = static_cast<uint16_t>(first[0]);
    s.nRangeLow = first[1];
    s.nRangeHigh = first[2];
    s.wItem3 = static_cast<uint16_t>(first[3]);
    // Entry 4 is passed over, so from here on the index no longer follows the order of the
    // assignments.
    s.wCountDown = static_cast<uint16_t>(first[5]);
    s.wItem6 = static_cast<uint16_t>(first[6]);
    // Any value other than 0 is stored as 1.
    s.nItem7 = first[7] != 0 ? 1 : 0;
    s.wScoreTemplate = static_cast<uint16_t>(first[8]);
    s.strTableName = szTable;
    s.nItem12 = last[0] != 0 ? 1 : 0;
    s.wItem8 = static_cast<uint16_t>(last[1]);
    s.wItem9 = static_cast<uint16_t>(last[2]);
    s.wItem10 = static_cast<uint16_t>(last[3]);
    s.wFlowerTiles = static_cast<uint16_t>(last[4]);
    // With flower tiles a side has 18 stacks, which at two tiles a stack and four sides makes 144
    // tiles; without them 17 stacks make 136.
    s.wStacksPerSide = s.wFlowerTiles != 0 ? 18 : 17;

    std::string zone, hall;
    SplitRoom(szRoom, NumberedText(game, kTextRoomSeparator1),
              NumberedText(game, kTextRoomSeparator2), &zone, &hall);
    s.strZoneName = zone.c_str();
    s.strHallName = hall.c_str();
    // The names are kept twice, in the settings and in globals of their own, and both have to
    // change together.
    g_strZoneName = zone.c_str();
    g_strHallName = hall.c_str();

    SendRefresh(game, game.m_pGameSettingInfoDlg, REFRESH_GAME_SETTING);
    // The chief is usually named after this message, so the chief's own client may open the
    // waiting dialog too; OnChief closes it again.
    if (game.m_eTableMode == 0 && s.wPrivateTable == 1 && !IsOwnChief(game))
        game.ActivateWaitAccept();
}

// The option list changes as a whole or not at all, each value cut to 16 bits.
void OnOptionList(CZarn& game, CMessageReader& reader)
{
    int32_t values[GAME_OPTION_VALUE_COUNT];
    if (!PopInts(reader, values, GAME_OPTION_VALUE_COUNT))
        return DropMessage("code 172 cut short, dropped");
    if (!AtEnd(reader, 172)) return;
    for (int i = 0; i < GAME_OPTION_VALUE_COUNT; ++i)
        g_GameSetting.awOptionList[i] = static_cast<uint16_t>(values[i]);
}

// Carries no fields that are read here. It closes the results of the last game and puts the table
// into the running state with no seat on turn.
void OnStartGame(CZarn& game, CMessageReader& reader)
{
    game.DeactivateCycleResult();
    game.DeactivateCycleResultGuild();
    g_bCycleLeave = 0;
    game.m_ePhase = 1;
    game.m_bGameRunning = 1;
    game.m_nTurnSeat = -1;
    game.m_nPauseCount = 0;
    game.EnableOptionButton_ServerTakeOver(1);
    if (game.m_eTableMode == 0) {
        // Only in table mode 0 is the speech tone sent to the server; the own user entry gets the
        // same value, so both sides agree.
        game.SendRequest("%d %d %d", CATEGORY_GAME, CS_TONE, g_nSpeechTone);
        if (USER* pOwn = game.QueryUser(game.m_strMyAccount.GetString()))
            pOwn->nTone = g_nSpeechTone;
        else
            DropMessage("SC_STARTGAME QueryUser(%s) fail!", game.m_strMyAccount.GetString());
    }
    RestartMusic(game);
}

// Turns the banker's play order into a seat, so the seating must be done before. All fields are
// checked before the first change.
void OnNewHand(CZarn& game, CMessageReader& reader)
{
    int32_t nOrder = 0;
    if (!PopInRange(reader, &nOrder, 0, 3, 153, "banker order")) return;
    int32_t numbers[3];
    if (!PopInts(reader, numbers, 3)) return DropMessage("code 153 cut short, dropped");
    if (!AtEnd(reader, 153)) return;
    const int32_t nBankerSeat = game.Sequence2Seat(nOrder);
    // The seat indexes the player array below, so an order without a seat has to stop here.
    if (nBankerSeat < 0) return DropMessage("code 153 order %d has no seat, dropped", nOrder);

    game.m_ePhase = 1;
    game.m_nTurnSeat = -1;
    // m_strBanker still names the banker of the hand before, so this has to stay ahead of its
    // assignment below. After OnAssignSeat both names are equal, which gives the first hand a
    // fresh pause count.
    if (game.m_strBanker == game.m_strFirstBanker) {
        game.m_nPauseCount = 0;
        game.EnableOptionButton_Pause(1);
    }
    game.EnableOptionButton_ServerTakeOver(1);
    game.m_strBanker = game.m_aryPlayer[nBankerSeat].m_strAccount;
    game.m_nWind = numbers[0];
    game.m_nRound = numbers[1];
    game.m_nHandNumber = numbers[2];
    game.ShowGameSettingInfoRound();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        game.ResetHandTiles(nSeat);
        game.ResetPlayerStatus(nSeat);
        game.UpdatePersonalInformation(nSeat);
        RefreshSeat(game, nSeat, REFRESH_PANEL);
    }
    game.HideDiscardedTileGraphic();
    game.HideStockpileTileGraphic();
}

// Takes the table back to phase 0, the state in which OnChief may open the acceptance dialog.
// Animations are ended before the tiles they may be showing are hidden.
void OnTableReset(CZarn& game, CMessageReader& reader)
{
    game.m_ePhase = 0;
    game.SkipSceneAnimation();
    game.StopSceneAnimation();
    game.m_bGameRunning = 0;
    game.EnableOptionButton_ServerTakeOver(0);
    game.EnableOptionButton_Pause(0);
    game.SetOptionButtonState(2415, 0);
    game.SetOptionButtonState(2416, 0);
    game.HideDiscardedTileGraphic();
    game.HideStockpileTileGraphic();
    game.DeactivateLuckyTile();
    game.m_strBanker = "";
    game.m_nWind = 0;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        game.ResetHandTiles(nSeat);
        PLAYER& player = game.m_aryPlayer[nSeat];
        // A seat still taken by an account that is no longer in the user list is freed; seats
        // whose user is still listed stay taken.
        if (!player.m_bEmpty && !game.IsUserInList(player.m_strAccount.GetString())) {
            game.ClearPlayer(nSeat);
            RefreshSeat(game, nSeat, REFRESH_SEAT_EMPTIED);
        }
        player.m_nWinPatternState = 0;
        player.m_bAuto = 0;
        player.m_bPause = 0;
        player.m_nLastAction = LAST_ACTION_WAITS;
        game.UpdatePersonalInformation(nSeat);
    }
    StopMusic(game);
}

// The server sends it after the last hand of the table.
void OnGameOver(CZarn& game, CMessageReader& reader)
{
    g_bCycleLeave = 0;
    game.DeactivateCycleResult();
    game.DeactivateCycleResultGuild();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        // The totals collected during the game, to which OnQuestInfo also adds, start again from
        // 0.
        game.m_aryPlayer[nSeat].m_nMoneyTotal = 0;
        game.m_aryPlayer[nSeat].m_nMoneyLast = 0;
        game.UpdatePersonalInformation(nSeat);
    }
    game.m_nPauseCount = 0;
    game.EnableOptionButton_Pause(1);
    game.EnableOptionButton_Function(1);
    // The next game is asked for only by the chief's client, once every user record is there. A
    // private table does not start this way.
    if (game.m_eTableMode == 0 && IsOwnChief(game) && game.IsAllUserRecordArrivied() &&
        g_GameSetting.wPrivateTable == 0)
        game.NotifyServerStartPlaying();
}

void OnStake(CZarn& game, CMessageReader& reader)
{
    float fMultiplier = 0;
    if (!reader.PopFloat(&fMultiplier)) return DropMessage("code 208 without its stake, dropped");
    if (!AtEnd(reader, 208)) return;
    const int32_t nLevel = RiseStakeLevelOf(fMultiplier);
    // A multiplier that matches no level leaves the last level in place, yet the raised stake is
    // switched on either way.
    if (nLevel >= 0) g_nRiseStakeLevel = nLevel;
    game.m_bRiseStake = 1;
}
