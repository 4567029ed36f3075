// Users, seats and the chief: the user list, joins and leaves, the table mode, the chief and the
// private-table acceptance, seating, user records and medals.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/protocol/ProtocolCodes.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kListLimit = 100;  // users in one list
constexpr int kMedalLimit = 256; // medals of one user
// Numbers of texts fetched through NumberedText; the joined and left texts are then filled in with
// a nickname.
constexpr int kTextJoined = 237;
constexpr int kTextVisitor = 238;
constexpr int kTextLeft = 76;
constexpr int kTextDefaultTitle = 3;

// Both names are empty until they are set, and two empty names are equal, hence the length check.
bool IsOwnChief(CZarn& game)
{
    return game.m_szChief == game.m_strMyAccount && game.m_strMyAccount.GetLength() > 0;
}

// A whole decimal number, optionally signed, that fits 32 bits.
bool ParseWholeNumber(const char* psz, int32_t* pnValue)
{
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    char* pEnd = nullptr;
    errno = 0;
    const long nValue = std::strtol(psz, &pEnd, 10);
    // Rejects text without digits, text after the digits and values out of range. The 32-bit
    // limits matter where long has 64 bits. "12" passes, "12a" and "" do not, and on failure the
    // output is left untouched.
    if (pEnd == psz || *pEnd != '\0' || errno != 0 || nValue < INT32_MIN || nValue > INT32_MAX)
        return false;
    *pnValue = static_cast<int32_t>(nValue);
    return true;
}

// One entry of the user list while it is being read. It owns its strings because the read buffers
// are used again for the next entry.
struct LISTED_USER {
    std::string strAccount, strNickname;
    uint16_t wKind;
};

// Seats the four accounts by play order from the viewpoint: the one at i goes to seat
// (i - i0 + 4) mod 4. 0 when the viewpoint is not among them.
bool SeatByOrder(CZarn& game, char (*accounts)[MESSAGE_TEXT_SIZE], int32_t nCode)
{
    // Stays -1 when no account matches; the search stops at the first match.
    int i0 = -1;
    for (int i = 0; i < PLAYER_SEAT_COUNT && i0 < 0; ++i)
        if (game.m_strViewAccount == accounts[i]) i0 = i;
    if (i0 < 0) {
        DropMessage("code %d without the viewpoint %s, dropped", nCode,
                    game.m_strViewAccount.GetString());
        return false;
    }
    // With the viewpoint at order 2, orders 2, 3, 0 and 1 go to seats 0, 1, 2 and 3, so the
    // viewpoint is at seat 0 in every case.
    for (int i = 0; i < PLAYER_SEAT_COUNT; ++i) game.SeatPlayer((i - i0 + 4) % 4, i, accounts[i]);
    return true;
}

// On failure the array may be partly overwritten, so callers must not use it then. The name serves
// only for the log line.
bool PopFourAccounts(CMessageReader& reader, char (*accounts)[MESSAGE_TEXT_SIZE],
                     const char* pszName)
{
    for (int i = 0; i < PLAYER_SEAT_COUNT; ++i) {
        if (reader.PopString(accounts[i], MESSAGE_TEXT_SIZE) <= 0) {
            DropMessage("%s PopString fail!", pszName);
            return false;
        }
    }
    return true;
}

// The candidate list exists for the chief of a private table; for everyone else the call does
// nothing.
void RefreshCandidates(CZarn& game)
{
    if (IsOwnChief(game) && game.GetPrivateTable() == 1) game.UpdatePrivateGameAcceptCandidate();
}

} // namespace

// Replaces the user list and, while the seats are not yet arranged, seats everyone provisionally.
// Reading is finished before the old list is cleared, so a bad message leaves users and seats
// alone.
void OnPlayerList(CZarn& game, CMessageReader& reader)
{
    int32_t counts[3];
    if (!PopInts(reader, counts, 3)) return DropMessage("code 156 cut short, dropped");
    // A negative count is refused on its own, as it could hide behind a larger one in the sum.
    if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0 ||
        counts[0] + counts[1] + counts[2] > kListLimit)
        return DropMessage("code 156 counts %d %d %d out of range, dropped", counts[0], counts[1],
                           counts[2]);
    std::vector<LISTED_USER> users;
    char szAccount[USER_ACCOUNT_SIZE];
    char szNickname[USER_NICKNAME_SIZE];
    // The kind is also the index into the three counts, so the entries come grouped by kind, with
    // the gamers first.
    for (uint16_t wKind = USER_GAMER; wKind <= USER_BOT; ++wKind) {
        for (int i = 0; i < counts[wKind]; ++i) {
            if (reader.PopString(szAccount, sizeof szAccount) <= 0)
                return DropMessage("SC_PLAYERLIST format error(account)!");
            if (reader.PopString(szNickname, sizeof szNickname) <= 0)
                return DropMessage("SC_PLAYERLIST format error(nickname)!");
            users.push_back({szAccount, szNickname, wKind});
        }
    }
    if (!AtEnd(reader, 156)) return;

    game.ClearUserList();
    for (const LISTED_USER& user : users) {
        game.AddUser(user.strAccount.c_str(), user.strNickname.c_str(), user.wKind);
        // The answer to this request is the user record message, decoded by OnUserRecord.
        game.QueryRecordFromServer(user.strAccount.c_str());
    }
    // Once the seats are arranged, a new list changes only the users; seating again here would
    // lose the play orders.
    if (game.IsAllSeatArranged()) return;
    // Gamers sit relative to the viewpoint by their place in the list; their play orders come
    // with the seat list.
    int viewpoint = -1;
    for (int i = 0; i < counts[0]; ++i)
        if (game.m_strViewAccount == users[static_cast<size_t>(i)].strAccount.c_str())
            viewpoint = i;
    // Old occupants have to go first, because the loops below fill vacant seats only.
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) game.ClearPlayer(nSeat);
    if (viewpoint < 0) {
        DropMessage("SC_PLAYERLIST %s not found in list", game.m_strViewAccount.GetString());
    } else {
        for (int i = 0; i < counts[0]; ++i) {
            // The remainder can be negative in C++, hence the added seat count: with the viewpoint
            // at 2, entry 0 gives -2, then 2, and so seat 2.
            const int32_t nSeat =
                ((i - viewpoint) % PLAYER_SEAT_COUNT + PLAYER_SEAT_COUNT) % PLAYER_SEAT_COUNT;
            // With more than four gamers two entries can fall on the same seat; the first one
            // keeps it.
            if (game.m_aryPlayer[nSeat].m_bEmpty)
                game.SeatPlayer(nSeat, -1, users[static_cast<size_t>(i)].strAccount.c_str());
        }
    }
    // Bots come after the gamers and take whatever is left. They are seated even when the
    // viewpoint was not found.
    for (const LISTED_USER& user : users) {
        if (user.wKind != USER_BOT) continue;
        const int32_t nSeat = game.QueryVacantSeat();
        if (nSeat < 0) {
            DropMessage("SC_PLAYERLIST error on no seat for bot!!");
            break;
        }
        game.SeatPlayer(nSeat, -1, user.strAccount.c_str());
    }
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        game.UpdatePersonalInformation(nSeat);
}

// Adds a user who is not yet known, then acts by kind: a bot is seated without a history line, a
// visitor is only announced, and a gamer is seated and announced.
void OnPlayerJoin(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    char szNickname[USER_NICKNAME_SIZE];
    int32_t nKind = 0;
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_PLAYERJOIN format error(account)!");
    if (reader.PopString(szNickname, sizeof szNickname) <= 0)
        return DropMessage("SC_PLAYERJOIN format error(nickname)!");
    if (!PopInRange(reader, &nKind, USER_GAMER, USER_BOT, 157, "kind")) return;
    if (!AtEnd(reader, 157)) return;

    // A known user is neither added nor asked for again, but the seating and the history line
    // below still follow.
    if (!game.QueryUser(szAccount)) {
        if (!game.AddUser(szAccount, szNickname, static_cast<uint16_t>(nKind))) return;
        if (nKind != USER_BOT) game.QueryRecordFromServer(szAccount);
    }
    const std::string strJoined = FillText(NumberedText(game, kTextJoined), {szNickname});
    if (nKind == USER_BOT) {
        const int32_t nSeat = game.QueryVacantSeat();
        if (nSeat < 0)
            return DropMessage("SC_PLAYERJOIN BOT %s cann't find avaible seat!", szAccount);
        game.SeatPlayer(nSeat, -1, szAccount);
        game.UpdatePersonalInformation(nSeat);
    } else if (nKind == USER_VISITOR) {
        AddHistoryLine(game, strJoined + NumberedText(game, kTextVisitor), HISTORY_WHITE);
    } else {
        // A gamer who already has a seat, for example after leaving with the seat kept, stays
        // there.
        if (game.QuerySeat(szAccount) < 0) {
            const int32_t nSeat = game.QueryVacantSeat();
            if (nSeat < 0)
                return DropMessage("SC_PLAYERJOIN GAMER %s cann't find avaible seat!", szAccount);
            game.SeatPlayer(nSeat, -1, szAccount);
            game.UpdatePersonalInformation(nSeat);
        }
        AddHistoryLine(game, strJoined, HISTORY_WHITE);
    }
}

// Has two outcomes. With the seat kept, both the player and the user entry stay and the entry is
// marked as left; otherwise the seat is emptied and the entry removed.
void OnPlayerLeave(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_PLAYERLEAVE format error(account)!");
    // Any further field keeps the seat.
    const bool bSeatKept = reader.HasMore() != 0;
    USER* pUser = game.QueryUser(szAccount);
    // A leave for an unknown account is ignored without a log line.
    if (!pUser) return;
    pUser->bAccepted = 0;
    pUser->bLeft = 1;
    // Nickname and kind are copied while the entry is at hand, so the later steps do not depend on
    // it.
    const std::string strNickname = pUser->szNickname;
    const bool bGamer = pUser->wKind == USER_GAMER;
    const int32_t nSeat = game.QuerySeat(szAccount);
    if (nSeat >= 0) {
        if (bSeatKept) {
            game.ShowDefaultFace(nSeat);
        } else {
            game.ClearPlayer(nSeat);
            RefreshSeat(game, nSeat, REFRESH_SEAT_EMPTIED);
        }
    }
    if (game.m_strMyAccount == szAccount) game.Chat("why ?");
    // Comes after the accepted and left marks are set, so the refresh starts from the new state.
    if (bGamer) RefreshCandidates(game);
    AddHistoryLine(game, FillText(NumberedText(game, kTextLeft), {strNickname}), HISTORY_WHITE);
    // Removal comes last, because the seat lookup and the steps above still work with the listed
    // user.
    if (!bSeatKept) game.RemoveUser(szAccount);
}

// Sets the table mode that other decoders test: 0 is the player's own table, 1 and 3 watch from
// the chief's viewpoint. Any other value is dropped and the old mode stays.
void OnPlayerType(CZarn& game, CMessageReader& reader)
{
    int32_t nType = 0;
    if (!reader.PopInt32(&nType)) return DropMessage("code 161 without its type, dropped");
    if (!AtEnd(reader, 161)) return;
    if (nType != 0 && nType != 1 && nType != 3) return DropMessage("SC_PLAYERTYPE type unknow!!");
    if (game.m_pIService) game.m_pIService->NotifyLobbyStatus1();
    game.m_eTableMode = nType;
    if (nType == 0) {
        game.FocusChatLine();
    } else {
        // Clears what has been received so far; the late-viewer decoders set their own flags
        // again, and OnAssignSeat sets all of them.
        for (int32_t& bFlag : game.m_abLateViewer) bFlag = 0;
        game.m_strViewAccount = game.m_szChief;
    }
}

// Besides storing the chief, this clears the acceptance marks of the seated users and sets up the
// private-table dialogs for the role this client now has.
void OnChief(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_CHIEF format error(account)!");
    if (!AtEnd(reader, 162)) return;
    game.m_szChief = szAccount;
    // A viewer sees the table from the chief's seat: the viewpoint follows the chief named after
    // the table mode.
    if (game.m_eTableMode == 1 || game.m_eTableMode == 3) game.m_strViewAccount = szAccount;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        game.UpdatePersonalInformation(nSeat);
        if (USER* pUser = game.QueryUser(game.m_aryPlayer[nSeat].m_strAccount.GetString()))
            pUser->bAccepted = 0;
        RefreshSeat(game, nSeat, REFRESH_PANEL);
    }
    // Acceptance is a matter for private tables; the rest does not concern other tables.
    if (game.GetPrivateTable() != 1) return;
    if (IsOwnChief(game)) {
        game.DeactivateWaitAccept();
        // The acceptance dialog opens only before a game; in a running game a new chief just loses
        // the waiting dialog.
        if (game.m_ePhase == 0) {
            game.ActivatePrivateGameAccept();
            game.UpdatePrivateGameAcceptCandidate();
        }
    } else {
        SendRefresh(game, game.m_pWaitAcceptDlg, REFRESH_WAITING_TEXT,
                    reinterpret_cast<intptr_t>(""));
    }
}

// Marks the own user as accepted, shows the matching text in the waiting dialog and remembers
// which chief gave the acceptance. OnRejected takes the mark back.
void OnAccepted(CZarn& game, CMessageReader& reader)
{
    if (USER* pOwn = game.QueryUser(game.m_strMyAccount.GetString())) pOwn->bAccepted = 1;
    const std::string text = NumberedText(game, 235);
    // The dialog gets a bare pointer into text, which is valid only while this function runs.
    SendRefresh(game, game.m_pWaitAcceptDlg, REFRESH_WAITING_TEXT,
                reinterpret_cast<intptr_t>(text.c_str()));
    game.m_strAcceptedBy = game.m_szChief;
}

void OnRejected(CZarn& game, CMessageReader& reader)
{
    if (USER* pOwn = game.QueryUser(game.m_strMyAccount.GetString())) pOwn->bAccepted = 0;
    const std::string text = NumberedText(game, 236);
    SendRefresh(game, game.m_pWaitAcceptDlg, REFRESH_WAITING_TEXT,
                reinterpret_cast<intptr_t>(text.c_str()));
    // Seat 0 is the viewpoint's own place and is left out. Only the display of the others is
    // refreshed here; the player entries themselves are not cleared.
    for (int32_t nSeat = 1; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        RefreshSeat(game, nSeat, REFRESH_SEAT_EMPTIED);
}

void OnAssignSeat(CZarn& game, CMessageReader& reader)
{
    // A seat list cut short is dropped like any other message: it never ends the program.
    static char accounts[PLAYER_SEAT_COUNT][MESSAGE_TEXT_SIZE];
    // The seats come in play order, so the place in the list is the order given to each player.
    if (!PopFourAccounts(reader, accounts, "SC_ASSIGNSEAT")) return;
    if (!AtEnd(reader, 175)) return;
    if (!SeatByOrder(game, accounts, 175)) return;
    // Play order 0 is first banker, current banker and start of the draw alike. OnNewHand later
    // compares the first two.
    game.m_strFirstBanker = accounts[0];
    game.m_strBanker = accounts[0];
    game.m_strDrawStart = accounts[0];
    game.m_nRound = 0;
    game.ShowGameSettingInfoRound();
    // The seating scene ends with the client's "seats arranged" (119), which the server awaits
    // before the first hand.
    game.StartSeatingScene();
    game.DeactivatePrivateGameAccept();
    game.DeactivateWaitAccept();
    // A table seated from its start has nothing to catch up on, so every late-viewer part counts
    // as received.
    for (int32_t& bFlag : game.m_abLateViewer) bFlag = 1;
    SendRefresh(game, game.m_pQuitButton, REFRESH_QUIT_BUTTON);
    game.SetOptionButtonState(2415, 0);
    game.SetOptionButtonState(2416, 0);
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        game.UpdatePersonalInformation(nSeat);
}

// Seats the players like OnAssignSeat, but for a table already under way: banker, draw start and
// turn come from the kept table state, and no seating scene is played.
void OnListSeat(CZarn& game, CMessageReader& reader)
{
    static char accounts[PLAYER_SEAT_COUNT][MESSAGE_TEXT_SIZE];
    if (!PopFourAccounts(reader, accounts, "SC_LISTSEAT")) return;
    if (!AtEnd(reader, 176)) return;
    if (!SeatByOrder(game, accounts, 176)) return;
    // The winds and the turn order kept from the table state: 1 banker, 2 draw start, 4 turn.
    auto accountOf = [&](int32_t nOrder) {
        // An order outside 0 to 3 gives an empty name instead of reading past the four accounts.
        return nOrder >= 0 && nOrder < PLAYER_SEAT_COUNT ? accounts[nOrder] : "";
    };
    game.m_strBanker = accountOf(game.m_anLateViewer[1]);
    game.m_strFirstBanker = accounts[0];
    game.m_strDrawStart = accountOf(game.m_anLateViewer[2]);
    game.m_nTurnSeat = game.Sequence2Seat(game.m_anLateViewer[4]);
    // Index 1 is the seat list in the late-viewer flags, whose names are local to another file.
    game.m_abLateViewer[1] = 1;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        game.UpdatePersonalInformation(nSeat);
}

// Replaces the whole record of a listed user, then takes the steps that wait for records: the
// check against the rogue list, the acceptance candidates, the start of play and the pictures.
void OnUserRecord(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_USERRECORD format error(account)!");
    int32_t nPart = 0;
    if (!reader.PopInt32(&nPart)) return DropMessage("code 163 without its part, dropped");
    USER* pUser = game.QueryUser(szAccount);
    if (!pUser) return DropMessage("SC_USERRECORD %s not in list", szAccount);

    // The fields are read into a fresh record first: a field number outside 1-33 would write past
    // the record, so such a message changes nothing.
    int32_t record[USER_RECORD_SIZE] = {};
    std::string strTitle = NumberedText(game, kTextDefaultTitle);
    // With any other part no fields are read, and the user ends up with a record of zeros and the
    // default title.
    if (nPart == 0) {
        int32_t nCount = 0;
        // The count may exceed the number of fields because a field may be repeated; the last
        // value wins.
        if (!PopInRange(reader, &nCount, 0, 4 * USER_RECORD_SIZE, 163, "count")) return;
        for (int i = 0; i < nCount; ++i) {
            int32_t nField = 0;
            if (!PopInRange(reader, &nField, 1, USER_RECORD_SIZE - 1, 163, "field")) return;
            // The title is the one field sent as text; reading it as a number would put every
            // following field out of step.
            if (nField == DB_PLAYERTITLE) {
                char szTitle[MESSAGE_TEXT_SIZE];
                if (reader.PopString(szTitle, sizeof szTitle) <= 0)
                    return DropMessage("SC_USERRECORD %s DB_PLAYERTITLE error!", szAccount);
                strTitle = szTitle;
            } else if (!reader.PopInt32(&record[nField])) {
                return DropMessage("code 163 field %d without its value, dropped", nField);
            }
        }
    }
    if (!AtEnd(reader, 163)) return;
    // The record is written by index right after this, so clearing it has to leave room for all
    // USER_RECORD_SIZE entries.
    pUser->ClearRecord();
    for (int i = 0; i < USER_RECORD_SIZE; ++i) pUser->vRecord[i] = record[i];
    pUser->strTitle = strTitle.c_str();

    // The lobby's rogue list names platform numbers. A name that is not a whole decimal number
    // names nobody, and a record without a platform number (0) matches no name: otherwise every
    // user whose record lacks field 22, the chief included, would be kicked by a list of words.
    const int32_t nPlatformNumber = pUser->vRecord[DB_PLATFORM_NUMBER];
    // Only the chief's client acts on the list, and never against its own account.
    if (IsOwnChief(game) && game.m_pIService && nPlatformNumber != 0 &&
        std::strcmp(szAccount, game.m_strMyAccount.GetString()) != 0) {
        const int nRogues = game.m_pIService->GetRogueCount();
        char szRogue[64];
        for (int i = 0; i < nRogues; ++i) {
            // An entry that cannot be read is skipped and the search goes on.
            if (game.m_pIService->GetRogue(i, szRogue, sizeof szRogue) <= 0) continue;
            int32_t nRogue = 0;
            if (ParseWholeNumber(szRogue, &nRogue) && nRogue == nPlatformNumber) {
                game.KickUser(szAccount);
                break;
            }
        }
    }
    RefreshCandidates(game);
    // Tested after the record is stored, so the record that completes the set is the one that
    // starts play. OnGameOver makes the same test for the next game.
    if (game.m_eTableMode == 0 && IsOwnChief(game) && game.IsAllUserRecordArrivied() &&
        game.GetPrivateTable() == 0)
        game.NotifyServerStartPlaying();
    game.LoadUserPictures(pUser);
    const int32_t nSeat = game.QuerySeat(szAccount);
    if (nSeat >= 0) {
        game.UpdatePersonalInformation(nSeat);
        RefreshSeat(game, nSeat, REFRESH_PANEL);
    }
}

// Replaces the medals of a listed user, whereas OnQuestInfo adds single ones. An unknown user or a
// result other than 0 leaves the known medals as they are.
void OnUserMedal(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_USERMEDAL format error(account)!");
    int32_t nResult = 0;
    int32_t nCount = 0;
    if (!reader.PopInt32(&nResult)) return DropMessage("code 165 without its result, dropped");
    if (!PopInRange(reader, &nCount, 0, kMedalLimit, 165, "count")) return;
    // Sized from a count already checked, so a message cannot ask for more than kMedalLimit
    // entries.
    std::vector<int32_t> medals(static_cast<size_t>(nCount));
    // An empty list skips the read, as the data pointer of an empty vector may be null.
    if (nCount > 0 && !PopInts(reader, medals.data(), nCount))
        return DropMessage("code 165 cut short, dropped");
    if (!AtEnd(reader, 165)) return;
    USER* pUser = game.QueryUser(szAccount);
    if (!pUser) return DropMessage("SC_USERMEDAL user not in list");
    if (nResult != 0) return DropMessage("SC_USERMEDAL query result is %d", nResult);
    pUser->vMedal.assign(medals.begin(), medals.end());
}
