// Table mode: the other ways to a table. A creator's settings come after the join; at a private
// table the chief accepts or rejects each simulated joiner; a watcher arrives at a hand already
// playing and sees it to its end; the cycle results may follow the last hand.
#include "peers/server/Fields.h"
#include "peers/server/Table.h"

#include <algorithm>

namespace {

// One field of the creator's 105 line: its place and the values it may take.
struct SETTING_FIELD {
    size_t nIndex;
    int nLow;
    int nHigh;
};

// Private flag, range low and high, seats, the unused 0, countdown, stake kind, score kind,
// two flags, then (after the name) three flags and the flowers.
constexpr SETTING_FIELD kSettingFields[] = {
    {2, 0, 1},  {3, -32768, 32767}, {4, -32768, 32767}, {5, 1, 4},  {6, 0, 0},
    {7, 0, 99}, {8, 0, 3},          {9, 1, 2},          {10, 0, 1}, {12, 0, 1},
    {13, 0, 1}, {14, 0, 1},         {15, 0, 1},
};

bool InRange(const std::string& text, int nLow, int nHigh)
{
    int value = 0;
    return ParseInt(text, &value) && value >= nLow && value <= nHigh;
}

} // namespace

void CTable::TakeCreatorSettings()
{
    std::vector<std::string> fields = Await({105});
    std::string line = "103 105 ...";
    if (fields.size() != 16) Refuse(line, "the table settings are not 14 values");
    for (const SETTING_FIELD& f : kSettingFields)
        if (!InRange(fields[f.nIndex], f.nLow, f.nHigh))
            Refuse(line, "setting " + std::to_string(f.nIndex - 1) + " out of range");
    if (fields[11].empty()) Refuse(line, "the table has no name");
    int low = 0, high = 0;
    ParseInt(fields[3], &low);
    ParseInt(fields[4], &high);
    if (high < low + 2) Refuse(line, "the range is narrower than 2");
    m_vSettings = fields;
    fields = Await({106});
    if (fields.size() != 85 || !InRange(fields[2], 0, 3))
        Refuse("103 106 ...", "not a score rule and 82 option values");
    for (size_t i = 3; i < fields.size(); ++i)
        if (!InRange(fields[i], 0, 65535)) Refuse("103 106 ...", "an option value out of range");
    m_vOptions = fields;
    m_Options.bFlowers = m_vSettings[15] == "1";
}

// Joiner k (b<k>, nickname B<k>) sits at the order and waits for the chief.
void CTable::SeatJoiner(int nOrder)
{
    ++m_nJoiners;
    TABLE_SEAT& seat = m_aSeat[static_cast<size_t>(nOrder)];
    seat.strAccount = "b" + std::to_string(m_nJoiners);
    seat.strNickname = "B" + std::to_string(m_nJoiners);
    if (seat.strAccount == m_strClient) {
        ++m_nJoiners;
        seat.strAccount = "b" + std::to_string(m_nJoiners);
        seat.strNickname = "B" + std::to_string(m_nJoiners);
    }
    Send("103 157 " + seat.strAccount + " " + seat.strNickname + " 0");
    Send(UserRecordLine(seat.strAccount, nOrder + 1));
}

// Accept (103 103 <account>) seats a waiting joiner for good; reject (103 104 <account>) sends
// it away (158) and the next joiner takes the seat. The chief's start (103 108) comes once all
// three are accepted.
void CTable::AwaitAcceptance()
{
    m_nJoiners = 0;
    std::array<bool, 4> accepted{true, false, false, false};
    for (int order = 1; order < 4; ++order) SeatJoiner(order);
    for (;;) {
        std::vector<std::string> fields = Await({103, 104, 108});
        const std::string line = "103 " + fields[1] + (fields.size() > 2 ? " " + fields[2] : "");
        if (CodeOf(fields) == 108) {
            if (fields.size() != 2) Refuse(line, "the start request carries fields");
            if (std::find(accepted.begin(), accepted.end(), false) != accepted.end())
                Refuse(line, "the start before three joiners were accepted");
            return;
        }
        int order = -1;
        for (int i = 1; i < 4; ++i)
            if (fields.size() == 3 && m_aSeat[static_cast<size_t>(i)].strAccount == fields[2])
                order = i;
        if (order < 0) Refuse(line, "no joiner of that account sits at the table");
        if (CodeOf(fields) == 103) {
            accepted[static_cast<size_t>(order)] = true;
            continue;
        }
        accepted[static_cast<size_t>(order)] = false;
        Send("103 158 " + fields[2]);
        SeatJoiner(order);
    }
}

// The watcher is a visitor: the table is b1's (the chief), and the first hand goes on unheard
// until a few tiles lie discarded.
void CTable::SetUpWatch()
{
    m_bTakeOver = true;
    Send("103 161 1");
    Send(ServerInfoLine());
    Send("103 162 " + m_aSeat[0].strAccount);
    std::string list = "103 156 4 1 0";
    for (const TABLE_SEAT& seat : m_aSeat) list += " " + seat.strAccount + " " + seat.strNickname;
    Send(list + " " + m_strClient + " " + m_strClientNickname);
    for (int i = 0; i < 4; ++i) Send(UserRecordLine(m_aSeat[i].strAccount, i + 1));
    Send(UserRecordLine(m_strClient, 5));
    Send("103 152");
    m_bMuted = true;
}

// What a late viewer needs before the hand's messages count: the hand's numbers and dice, the
// table state, the seats in play order, the wall with the discards, and every seat's sets,
// flowers and (covered) hand.
void CTable::SendTableState()
{
    m_bMuted = false;
    Send("103 153 " + std::to_string(m_nBanker) + " " + std::to_string(m_nBankerMoves / 4 % 4) +
         " " + std::to_string(m_nBankerMoves % 4) + " " + std::to_string(m_nBankerStreak));
    Send("103 174 3" + Numbers({m_anDice[0], m_anDice[1], m_anDice[2]}) + " 0");
    Send("103 173 " + std::to_string(m_nBankerMoves % 4) + " " + std::to_string(m_nBanker) + " " +
         std::to_string(m_nBanker) + " " + std::to_string(m_nBankerMoves / 4 % 4) + " " +
         std::to_string(std::max(m_nTurn, 0)));
    std::string seats = "103 176";
    for (const TABLE_SEAT& seat : m_aSeat) seats += " " + seat.strAccount;
    Send(seats);
    Send("103 194 " + std::to_string(m_nBanker) + " " + std::to_string(m_nFront) + " " +
         std::to_string(m_nRear) + " " + std::to_string(m_vDiscards.size()) + Numbers(m_vDiscards));
    for (int order = 0; order < 4; ++order) {
        const TABLE_SEAT& seat = m_aSeat[static_cast<size_t>(order)];
        std::string sets =
            "103 192 " + std::to_string(order) + " " + std::to_string(seat.vSets.size());
        for (const TABLE_MELD& meld : seat.vSets) {
            sets += " " + std::to_string(meld.nType) +
                    Numbers({meld.anCode[0], meld.anCode[1], meld.anCode[2]});
            if (meld.nType >= 3) sets += " " + std::to_string(meld.anCode[3]);
        }
        Send(sets);
        Send("103 193 " + std::to_string(order) + " " + std::to_string(seat.vFlowers.size()) +
             Numbers(seat.vFlowers));
        Send("103 229 " + std::to_string(order) + " " + std::to_string(seat.vHand.size()) +
             Numbers(std::vector<int>(seat.vHand.size(), 1024)));
    }
}

// 199: per wind the money won or lost over the cycle, its kind (3 the most, 4 the least, 5 the
// others) and the money in hundreds. The client's "ready for the next round" (135) stays; its
// quit ends the run.
void CTable::SendCycleResults()
{
    m_bAllHandsPlayed = true;
    std::vector<int> result, kind, value;
    int64_t most = m_aSeat[0].nMoney, least = m_aSeat[0].nMoney;
    for (const TABLE_SEAT& seat : m_aSeat) {
        most = std::max(most, seat.nMoney);
        least = std::min(least, seat.nMoney);
    }
    for (const TABLE_SEAT& seat : m_aSeat) {
        const int won = static_cast<int>(seat.nMoney - m_nStartMoney);
        result.push_back(won);
        kind.push_back(most != least && seat.nMoney == most    ? 3
                       : most != least && seat.nMoney == least ? 4
                                                               : 5);
        value.push_back(won / 100);
    }
    Send("103 199" + Numbers(result) + Numbers(kind) + Numbers(value));
    Await({135});
}
