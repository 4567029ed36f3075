// The users at the table and the four seats: the user list and its lookups, the record request,
// the seat numbering from the viewpoint and the seat lookups.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Factory.h"
#include "table/ZarnGlobals.h"
#include "table/model/Hand.h"
#include "table/protocol/Package.h"
#include "table/protocol/ProtocolCodes.h"

#include <cstring>

namespace {

// A null text equals nothing, not even another null, so the lookups below return no user for a
// null argument.
bool SameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The record fields asked for with every record request.
constexpr int kRecordFieldCount = 33;

} // namespace

USER* CZarn::QueryUser(const char* pszAccount)
{
    for (USER* pUser : m_vecUser)
        if (pUser && SameText(pUser->szAccount, pszAccount)) return pUser;
    return nullptr;
}

// An index is good only until the list changes: once RemoveUser takes out entry 1, the former
// entry 2 answers to 1.
USER* CZarn::QueryUser(int32_t nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int32_t>(m_vecUser.size())) {
        ClientLogPrintf("CZarn::QueryUser: nIndex=%d", nIndex);
        return nullptr;
    }
    return m_vecUser[static_cast<size_t>(nIndex)];
}

// A nickname that SetNickname cut to fit its 260 bytes no longer matches its full text.
USER* CZarn::QueryUserByNickname(const char* pszNickname)
{
    for (USER* pUser : m_vecUser)
        if (pUser && SameText(pUser->szNickname, pszNickname)) return pUser;
    return nullptr;
}

int32_t CZarn::IsUserInList(const char* pszAccount) { return QueryUser(pszAccount) ? 1 : 0; }

USER* CZarn::QueryUserByPlatformNumber(int32_t nNumber)
{
    // The record stays empty until it is filled, so HasRecord must be tested before field 22 is
    // read.
    for (USER* pUser : m_vecUser)
        if (pUser && pUser->HasRecord() && pUser->vRecord[DB_PLATFORM_NUMBER] == nNumber)
            return pUser;
    return nullptr;
}

int32_t CZarn::GetUserCount() { return static_cast<int32_t>(m_vecUser.size()); }

USER* CZarn::AddUser(const char* pszAccount, const char* pszNickname, uint16_t wKind)
{
    USER* pUser = static_cast<USER*>(CreateObject(OBJECT_KIND_USER));
    if (!pUser) {
        ClientLogPrintf("CZarn::AddUser(%s): CreateObject fail!", LogText(pszAccount));
        return nullptr;
    }
    pUser->SetAccount(pszAccount);
    pUser->SetNickname(pszNickname);
    pUser->wKind = wKind;
    // The kind is assigned only after the object exists, so the bot's zero record is made here.
    // With it a bot passes HasRecord at once and does not hold up IsAllUserRecordArrivied.
    if (wKind == USER_BOT) pUser->ClearRecord();
    m_vecUser.push_back(pUser);
    return pUser;
}

void CZarn::RemoveUser(const char* pszAccount)
{
    for (auto it = m_vecUser.begin(); it != m_vecUser.end(); ++it) {
        if (*it && SameText((*it)->szAccount, pszAccount)) {
            // The pointer is saved first because erase invalidates the iterator. The loop must
            // also end here for that reason, so only the first match is removed.
            USER* pUser = *it;
            m_vecUser.erase(it);
            FreeGameUserRecord(pUser);
            return;
        }
    }
}

void CZarn::ClearUserList()
{
    for (USER* pUser : m_vecUser) FreeGameUserRecord(pUser);
    m_vecUser.clear();
}

// Sends two requests: one for the record as a whole, then one that names the fields, with the
// account, the field count 33 and the numbers 1 to 33 in a single line.
void CZarn::QueryRecordFromServer(const char* pszAccount)
{
    const char* pszName = pszAccount ? pszAccount : "";
    SendRequest("%d %d %s", CATEGORY_GAME, CS_QUERYRECORD, pszName);
    char szLine[MESSAGE_TEXT_SIZE];
    int nLength = FormatMessage(szLine, sizeof szLine, "%d %d %s %d", CATEGORY_GAME,
                                CS_QUERYRECORDFIELD, pszName, kRecordFieldCount);
    // A length that is not positive ends the appending, and the check after the loop then keeps
    // the incomplete line from being sent.
    for (int nField = 1; nField <= kRecordFieldCount && nLength > 0; ++nField)
        nLength = AppendMessage(szLine, sizeof szLine, nLength, " %d", nField);
    if (nLength > 0) WriteMessage(szLine, nLength);
}

// Vacant seats do not count, so a table with nobody seated gives 1. A seated account that is not
// in the user list gives 0, just like one whose record is still empty.
int32_t CZarn::IsAllUserRecordArrivied()
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        const PLAYER& player = m_aryPlayer[nSeat];
        if (player.m_bEmpty) continue;
        USER* pUser = QueryUser(player.m_strAccount.GetString());
        if (!pUser || !pUser->HasRecord()) return 0;
    }
    return 1;
}

int32_t CZarn::QuerySeat(const char* pszAccount)
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        const PLAYER& player = m_aryPlayer[nSeat];
        // ClearPlayer leaves an empty account text, so without the m_bEmpty test an empty account
        // would match a vacant seat.
        if (!player.m_bEmpty && player.m_strAccount == pszAccount) return nSeat;
    }
    return -1;
}

int32_t CZarn::QueryVacantSeat()
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        if (m_aryPlayer[nSeat].m_bEmpty) return nSeat;
    return -1;
}

// The result is never null. For a bad seat it points to one shared dummy, recognisable by its
// account text, which the next bad call resets, so nothing stored there lasts.
PLAYER* CZarn::QueryPlayer(int32_t nSeat)
{
    if (nSeat >= 0 && nSeat < PLAYER_SEAT_COUNT && nSeat < m_aryPlayer.Size_())
        return &m_aryPlayer[nSeat];
    // A fresh dummy each time: whatever a caller wrote into the last one is gone.
    static PLAYER s_Dummy;
    s_Dummy = PLAYER();
    s_Dummy.m_strAccount = "error@QueryPlayer";
    return &s_Dummy;
}

PLAYER* CZarn::QueryPlayerByWind(int32_t nOrder)
{
    const int32_t nSeat = Sequence2Seat(nOrder);
    if (nSeat >= 0) return &m_aryPlayer[nSeat];
    static PLAYER s_Dummy;
    s_Dummy = PLAYER();
    s_Dummy.m_strAccount = "error@QueryPlayerByWind!!";
    return &s_Dummy;
}

// Seats without a play order hold -1, so asking for -1 gives the first such seat, not a failure.
int32_t CZarn::Sequence2Seat(int32_t nOrder)
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT && nSeat < m_aryPlayer.Size_(); ++nSeat)
        if (m_aryPlayer[nSeat].m_nPlayOrder == nOrder) return nSeat;
    return -1;
}

void CZarn::ClearPlayer(int32_t nSeat)
{
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT) return;
    PLAYER& player = m_aryPlayer[nSeat];
    player.m_bEmpty = 1;
    player.m_strAccount = "";
    player.m_strNickname = "";
    player.m_nPlayOrder = -1;
    // Empties the hand, sets and flowers through their counts. The seat's widget pointers and
    // picture names are not touched, so its graphics outlive the player.
    ResetPlayerHand(player);
    player.m_nMoneyTotal = 0;
    player.m_nMoneyLast = 0;
    player.m_nMedalPage = 0;
    player.m_nWinPatternState = 0;
    player.m_bAuto = 0;
    player.m_bPause = 0;
    player.m_nLastAction = LAST_ACTION_WAITS;
    player.m_dwLastPhraseTick = 0;
    player.m_nPhraseBurstCount = 0;
}

void CZarn::SeatPlayer(int32_t nSeat, int32_t nOrder, const char* pszAccount)
{
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT) return;
    PLAYER& player = m_aryPlayer[nSeat];
    player.m_strAccount = pszAccount ? pszAccount : "";
    // The nickname is copied once, so the user should be in the list before being seated;
    // otherwise it stays blank even if AddUser follows. Hand, money and flags are left as they
    // are, and clearing them is ClearPlayer's work.
    USER* pUser = QueryUser(pszAccount);
    player.m_strNickname = pUser ? pUser->szNickname : "";
    player.m_nPlayOrder = nOrder;
    player.m_bEmpty = 0;
}

int32_t CZarn::IsAllSeatArranged()
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        if (m_aryPlayer[nSeat].m_nPlayOrder == -1) return 0;
    return 1;
}

int32_t CZarn::IsMyTurn()
{
    const int32_t nSeat = QuerySeat(m_strMyAccount.GetString());
    // The seat is checked first so that an unseated own account, which gives -1, cannot equal a
    // turn seat of -1.
    return nSeat >= 0 && m_nTurnSeat == nSeat ? 1 : 0;
}

int32_t CZarn::GetPrivateTable() const { return g_GameSetting.wPrivateTable; }

int32_t CZarn::IsLateViewerReady() const
{
    // Flags 0 table state, 1 seat list, 2 wall, 3 exposed sets, 4 hands; 5 is the flowers'.
    for (int i = 0; i < 5; ++i)
        if (m_abLateViewer[i] != 1) return 0;
    return 1;
}

int32_t CZarn::GetBankerSequence()
{
    const int32_t nBanker = QuerySeat(m_strBanker.GetString());
    const int32_t nFirst = QuerySeat(m_strFirstBanker.GetString());
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder. Banker seat 1 and first banker seat 3 give -2, then 2.
    return ((nBanker - nFirst) % 4 + 4) % 4;
}

// Returns the play order of the starting player, not the seat number. The result is -1 both when
// that account has no seat and when its seat has no order yet.
int32_t CZarn::GetSequenceToBeginDrawFromStockpile()
{
    const int32_t nSeat = QuerySeat(m_strDrawStart.GetString());
    return nSeat >= 0 ? m_aryPlayer[nSeat].m_nPlayOrder : -1;
}

// Both outputs are optional and stay unwritten when the own account is not listed. A result of 1
// with character -1 means the user is known but the record does not reach the character field.
int32_t CZarn::QueryOwnCharacter(int32_t* pnCharacter, int32_t* pnRecordSize)
{
    USER* pUser = QueryUser(m_strMyAccount.GetString());
    if (!pUser) return 0;
    if (pnRecordSize) *pnRecordSize = pUser->vRecord.Size_();
    if (pnCharacter)
        *pnCharacter = pUser->vRecord.Size_() > DB_CHARACTER ? pUser->vRecord[DB_CHARACTER] : -1;
    return 1;
}

int32_t CZarn::IsOwnAccountListed() { return QueryUser(m_strMyAccount.GetString()) ? 1 : 0; }
