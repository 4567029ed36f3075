// Table mode: the connection part (log-in, join, lines the client may send at any time, quit,
// exit notice) and the set-up of the table before the first hand.
#include "peers/server/Fields.h"
#include "peers/server/Table.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The client went away: by its quit line, or by closing the connection.
struct ClientGone {
    bool bQuit;
};

const char kVersion[] = "2011.05.25";
const char kGameCode[] = "tbq50002";
// The room: zone + "區" + hall + "廳" in Big5 (東區一廳), the texts the client cuts it at.
const char kRoom[] = "\xAA\x46\xB0\xCF\xA4\x40\xC6\x55";
const int kCountdownSeconds = 15;

} // namespace

void CTable::Send(const std::string& text)
{
    if (!m_bMuted) m_Link.Send(text);
}

void CTable::Refuse(const std::string& line, const std::string& why)
{
    throw PeerFailure{PEER_EXIT_PROTOCOL, "refused \"" + LoggableClientLine(line) + "\": " + why};
}

std::vector<std::string> CTable::Await(std::initializer_list<int> codes)
{
    for (;;) {
        std::string line;
        int kind = 0;
        if (!m_Link.Next(&line, &kind,
                         PeerClock::now() + std::chrono::milliseconds(m_Options.nTimeoutMs)))
            throw ClientGone{false};
        if (line == "105") throw ClientGone{true};
        std::vector<std::string> fields = SplitFields(line);
        int code = CodeOf(fields);
        if (code >= 0 && std::find(codes.begin(), codes.end(), code) != codes.end()) return fields;
        if (code >= 0 && TakeAnyTimeLine(fields)) continue;
        Refuse(line, "not offered or out of turn");
    }
}

// Lines the client sends on its own at any moment of the game; their fields are checked.
bool CTable::TakeAnyTimeLine(const std::vector<std::string>& fields)
{
    int value = 0;
    size_t n = fields.size();
    switch (CodeOf(fields)) {
    case 136: // automatic play on or off
        if (n != 2) return false;
        ToggleTakeOver();
        return true;
    case 144: // a token item bought: sold, or refused with the request result
        return TakePurchase(fields);
    case 145: // the token choice is over
        return n == 2;
    case 141: // keep-alive
    case 108: // the chief's start request, repeated
    case 135: // the cycle result was read
    case 137: // pause (the stand-in does not pause)
        return n == 2;
    case 143: // acknowledgement of an exit notice or a kick-out
        return n == 3 && (fields[2] == "207" || fields[2] == "168");
    case 114: // record query
        return n == 3 && !fields[2].empty();
    case 112: // record field query: the account, then 33 1 2 ... 33
        if (n != 37 || fields[2].empty() || fields[3] != "33") return false;
        for (int i = 1; i <= 33; ++i)
            if (!ParseInt(fields[3 + i], &value) || value != i) return false;
        return true;
    case 140: // speech tone
        return n == 3 && ParseInt(fields[2], &value) && value >= 0 && value <= 3;
    case 138: // speech
    case 139: // effect
        return n == 3 && ParseInt(fields[2], &value);
    case 118: // chat: the rest of the line
    case 216: // temper: id and text
        return n >= 3;
    case 105: // the creator's table settings: 14 values
        return n == 16;
    case 106: // the creator's score template and 82 option values
        return n == 85;
    case 119: // a watcher's own scene: seated, ready to play
        return m_Options.bWatch && n == 2;
    case 120:
        return n == 2 && (m_Options.bWatch || TakeReadyAfterSale());
    default:
        return false;
    }
}

void CTable::ToggleTakeOver()
{
    m_bTakeOver = !m_bTakeOver;
    Send(std::string("103 201 ") + (m_bTakeOver ? "1" : "0") + " 0");
}

void CTable::LogIn()
{
    std::string line;
    int kind = 0;
    auto deadline = [this] {
        return PeerClock::now() + std::chrono::milliseconds(m_Options.nTimeoutMs);
    };
    if (!m_Link.Next(&line, &kind, deadline())) throw ClientGone{false};
    // The service code the host may send first is taken and never shown.
    if (line.compare(0, 4, "123 ") == 0 && !m_Link.Next(&line, &kind, deadline()))
        throw ClientGone{false};
    // The nickname is one word: it goes to the client again in the user list.
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != 4 || fields[0] != "104" || fields[1] != kGameCode || fields[2].empty() ||
        fields[3].empty())
        Refuse(line, "not the log-in line \"104 tbq50002 <account> <nickname>\"");
    if (!m_Options.strAccount.empty() && fields[2] != m_Options.strAccount)
        Refuse(line, "the account is not " + m_Options.strAccount);
    m_strClient = fields[2];
    m_strClientNickname = fields[3];
    // A watcher leaves all four seats to simulated players b1-b4; a player sits at order 0.
    const int first = m_Options.bWatch ? 0 : 1;
    if (!m_Options.bWatch) {
        m_aSeat[0].strAccount = m_strClient;
        m_aSeat[0].strNickname = m_strClientNickname;
    }
    for (int i = first; i < 4; ++i) {
        m_aSeat[i].strAccount = "b" + std::to_string(i + 1 - first);
        m_aSeat[i].strNickname = "B" + std::to_string(i + 1 - first);
        if (m_aSeat[i].strAccount == m_strClient)
            Refuse(line, "the account is a simulated player's");
    }
    for (TABLE_SEAT& seat : m_aSeat) seat.nMoney = m_nStartMoney;
    Send(std::string("107 ") + kVersion + " tilmora");
    // The join: "103 107 0 <encoded nickname>", the nickname possibly empty.
    fields = Await({107});
    if (fields.size() != 4 || fields[2] != "0")
        Refuse("103 107 ...", "the join line is not \"103 107 0 <encoded>\"");
}

// Records: field 1 the money, field 21 the character.
std::string CTable::UserRecordLine(const std::string& strAccount, int nCharacter) const
{
    return "103 163 " + strAccount + " 0 2 1 " + std::to_string(m_nStartMoney) + " 21 " +
           std::to_string(nCharacter);
}

// The table's settings: the creator's, else the stand-in's own (an open table named Table1).
std::string CTable::ServerInfoLine() const
{
    const bool bPrivate = m_Options.bPrivate || (!m_vSettings.empty() && m_vSettings[2] == "1");
    if (m_vSettings.empty())
        return std::string("103 148 ") + (bPrivate ? "1" : "0") + " 0 0 1 0 " +
               std::to_string(kCountdownSeconds) + " 3 1 0 Table1 " + kRoom + " 0 1 0 0 " +
               (m_Options.bFlowers ? "1" : "0");
    const std::vector<std::string>& f = m_vSettings;
    return std::string("103 148 ") + (bPrivate ? "1" : "0") + " " + f[3] + " " + f[4] + " " + f[5] +
           " 0 " + f[7] + " " + f[8] + " " + f[10] + " " + m_vOptions[2] + " " + f[11] + " " +
           kRoom + " " + f[12] + " " + f[9] + " " + f[13] + " " + f[14] + " " + f[15];
}

void CTable::SetUpTable()
{
    const std::string& me = m_aSeat[0].strAccount;
    const bool bPrivate = m_Options.bPrivate || (!m_vSettings.empty() && m_vSettings[2] == "1");
    Send("103 161 0");
    Send(ServerInfoLine());
    if (!m_vOptions.empty()) {
        std::string options = "103 172";
        for (size_t i = 3; i < m_vOptions.size(); ++i) options += " " + m_vOptions[i];
        Send(options);
    }
    // At a private table the chief sits alone at first; the others come one by one.
    std::string list = bPrivate ? "103 156 1 0 0" : "103 156 1 0 3";
    for (const TABLE_SEAT& seat : m_aSeat) {
        list += " " + seat.strAccount + " " + seat.strNickname;
        if (bPrivate) break;
    }
    Send(list);
    Send("103 162 " + me);
    for (int i = 0; i < (bPrivate ? 1 : 4); ++i) Send(UserRecordLine(m_aSeat[i].strAccount, i + 1));
    SendItemList();
    if (bPrivate)
        AwaitAcceptance();
    else
        Await({108});
    Send("103 152");
    std::string seats = "103 175";
    for (const TABLE_SEAT& seat : m_aSeat) seats += " " + seat.strAccount;
    Send(seats);
    Await({119});
}

void CTable::SendExitNotice()
{
    std::string notice = "103 207 " + std::to_string(m_Options.nExitReason);
    if (m_Options.bExitText) notice += " " + m_Options.strExitText;
    Send(notice);
    AwaitDeparture();
}

// After the last hand or an exit notice: the client acknowledges what it likes, then quits or
// closes.
void CTable::AwaitDeparture()
{
    m_bAllHandsPlayed = true;
    for (;;) Await({});
}

void CTable::Run()
{
    try {
        LogIn();
        if (m_Options.bCreate) TakeCreatorSettings();
        if (m_Options.nExitReason >= 0 && m_Options.nExitHand == 0) SendExitNotice();
        if (m_Options.bWatch)
            SetUpWatch();
        else
            SetUpTable();
        for (int hand = 1; hand <= m_Options.nHands; ++hand) {
            PlayHand(hand);
            if (m_Options.nExitReason >= 0 && m_Options.nExitHand == hand) SendExitNotice();
        }
        if (m_Options.bLevelUp)
            Send("103 236 " + m_aSeat[0].strAccount + " 2 Level2 1 1 1 500 done done");
        if (m_Options.bCycle) SendCycleResults();
        Send("103 200");
        AwaitDeparture();
    } catch (const ClientGone& gone) {
        if (!gone.bQuit && !m_bAllHandsPlayed)
            throw PeerFailure{PEER_EXIT_PROTOCOL,
                              "the client closed the connection before the end"};
    }
}
