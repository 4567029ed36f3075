/*
 * Plays one seat at the server's table over a socket and keeps its own account of each hand, which
 * tests compare with the server's log. Play loops over Next, which turns received bytes into one
 * text message; most 103 messages go on as numbers to Take, which updates the mirror and hands
 * option lists to Offer for an answer. The order of messages matters: 153 clears the state, 179
 * deals, 180 names the seat that later tile messages apply to, and 198 writes the mirror lines.
 * Seat 0 is the local player, whose tiles are known by code, while the other seats have a bare
 * count.
 */
#include "server_peer/TableClient.h"

#include "connection/FrameCodec.h"
#include "peers/server/Tiles.h"
#include "platform/Socket.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Runs of blanks count as one separator, so a trailing space gives no empty word.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The face of a code as the tests count it: the family and number, copies merged.
int FaceKey(int code) { return code / 4; }
bool IsFlowerCode(int code) { return code >= 512 && code < 1024; }

// Takes out one tile by its exact code, not its face; a code that is not there leaves the list as
// it was.
void Erase(std::vector<int>& v, int code)
{
    auto at = std::find(v.begin(), v.end(), code);
    if (at != v.end()) v.erase(at);
}

// Each number brings its own leading space, so the result is appended straight to a command: {16,
// 20} gives " 16 20" and an empty list gives nothing.
std::string Join(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) text += " " + std::to_string(v);
    return text;
}

} // namespace

std::vector<std::string> EndLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("END ", 0) == 0) lines.push_back(line);
    return lines;
}

void TableClient::Send(const std::string& text)
{
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    // The terminating zero travels inside the frame; Next cuts incoming text at the same mark.
    std::string message = text + '\0';
    int n = EncodeFrame(FRAME_MINUS, ProcessFrameKeys(), message.data(),
                        static_cast<int>(message.size()), frame);
    if (n > 0) SockSendAll(m_fd, frame, static_cast<size_t>(n));
    // Recorded without the zero and unmasked, so a test must mask secret fields itself before
    // comparing with the log.
    m_vSent.push_back(text);
}

// Decoding comes before waiting because one receive can bring several frames, and the surplus
// stays in m_Incoming for the next call. The timeout applies to each wait, so a message arriving
// in pieces may take longer in total.
bool TableClient::Next(std::string* pText, int timeoutMs)
{
    uint8_t packet[FRAME_MAX_BODY];
    for (;;) {
        FRAME_DECODED frame;
        FRAME_STATUS status = DecodeFrame(reinterpret_cast<const uint8_t*>(m_Incoming.data()),
                                          m_Incoming.size(), ProcessFrameKeys(), packet, &frame);
        if (status == FRAME_OK) {
            m_Incoming.erase(0, static_cast<size_t>(frame.nConsumed));
            std::string text(reinterpret_cast<char*>(packet), static_cast<size_t>(frame.nLength));
            *pText = text.substr(0, text.find('\0'));
            m_vReceived.push_back(*pText);
            return true;
        }
        // A status other than "need more" ends the reading, as more bytes would not mend a frame
        // that failed to decode.
        if (status != FRAME_NEED_MORE || SockWaitReadable(m_fd, timeoutMs) != 1) return false;
        char buffer[4096];
        ssize_t n = SockRecv(m_fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        m_Incoming.append(buffer, static_cast<size_t>(n));
    }
}

bool TableClient::Play(const std::string& account, bool bServiceCode)
{
    if (bServiceCode) Send("123 SECRET99");
    Send("104 tbq50002 " + account + " Nick");
    std::string text;
    while (!m_bDone) {
        if (!Next(&text)) {
            // A reason that is already set is kept; otherwise the last message received shows how
            // far the game got.
            if (m_Failure.empty())
                m_Failure = "the server went away after \"" +
                            (m_vReceived.empty() ? std::string() : m_vReceived.back()) + "\"";
            return false;
        }
        // With a count of 2 the first match lowers it to 1 and the second to 0, which sends the
        // line. The count then stays at 0, so it goes out once, ahead of the normal answer to the
        // same message.
        if (m_nOnCount > 0 && text.rfind(m_OnPrefix, 0) == 0 && --m_nOnCount == 0) Send(m_OnLine);
        std::vector<std::string> w = Words(text);
        if (w.size() >= 2 && w[0] == "107") {
            Send("103 107 0 ");
            AnyTimeLines();
            continue;
        }
        if (w.size() < 2 || w[0] != "103") continue;
        // f[0] is the message number and its arguments start at f[1]. Words that are not numbers
        // become 0, so text fields must be read from w.
        std::vector<int> f;
        for (size_t i = 1; i < w.size(); ++i) f.push_back(std::atoi(w[i].c_str()));
        if (f[0] == 156) {
            // Accounts are text, hence w: seats 0 to 3 are at words 5, 7, 9 and 11.
            for (int i = 0; i < 4; ++i) m_aAccount[i] = w[5 + 2 * i];
        } else if (f[0] == 163) {
            // The counter is not reset, so the reply goes out once, at the fourth 163.
            if (++m_nRecords == 4) Send("103 108");
        } else if (f[0] == 175) {
            Send("103 119");
        } else if (!Take(f)) {
            return false;
        }
    }
    return true;
}

void TableClient::AnyTimeLines()
{
    if (!m_bAnyTime) return;
    std::string settings = "103 105 0 0 2 1 0 15 3 1 1 MyTable 0 0 0 1";
    std::string options = "103 106 0";
    for (int i = 0; i < 82; ++i) options += " " + std::to_string(i % 3);
    // The 33 announces how many values follow and must agree with the loop below.
    std::string fields = "103 112 b1 33";
    for (int i = 1; i <= 33; ++i) fields += " " + std::to_string(i);
    for (const std::string& line :
         {std::string("103 141"), std::string("103 140 2"), settings, options,
          std::string("103 114 b1"), fields, std::string("103 143 207"),
          std::string("103 118 hello there"), std::string("103 108")})
        Send(line);
}

// The drawn tile may have left the hand since, for example as a shown flower; then the highest
// code is chosen. The hand must not be empty, since the result of max_element is dereferenced.
int TableClient::DiscardChoice() const
{
    if (std::count(m_vHand.begin(), m_vHand.end(), m_nLastAdded)) return m_nLastAdded;
    return *std::max_element(m_vHand.begin(), m_vHand.end());
}

// The hand messages: the mirror follows each, and the local player answers what needs an answer.
bool TableClient::Take(const std::vector<int>& f)
{
    auto n = f.size();
    auto other = [&](int delta) { m_aSeat[m_nTurn].nCount += delta; };
    // Null from 153 until 180 names a seat, so messages that expose tiles rely on a 180 before
    // them.
    MirrorSeat* turn = m_nTurn >= 0 ? &m_aSeat[m_nTurn] : nullptr;
    // Moves the newest discard into a set of the seat on turn. A set is five numbers: type 3 holds
    // three own tiles and then the discard, the others put the discard in the middle and -1 last.
    // Own tiles 4 and 12 claiming 8 as type 1 give 1 4 8 12 -1.
    auto claim = [&](int type, std::vector<int> own) {
        int discard = m_vDiscards.back();
        m_vDiscards.pop_back();
        for (int c : own) m_nTurn == 0 ? Erase(m_vHand, c) : other(-1);
        if (type == 3)
            turn->vSets.insert(turn->vSets.end(), {3, own[0], own[1], own[2], discard});
        else
            turn->vSets.insert(turn->vSets.end(), {type, own[0], discard, own[1], -1});
        if (m_nTurn == 0) m_aSeat[0].nCount = static_cast<int>(m_vHand.size());
        // Another seat gives three tiles and is credited with one at once, a net loss of two. The
        // local hand gets its extra tile when 183 arrives.
        if (type == 3) {
            m_vHands.back().bKong = true;
            if (m_nTurn != 0) other(1);
        }
    };
    switch (f[0]) {
    case 153:
        m_nBanker = f[1];
        // Opens the event record that later messages reach through back(); the number of records
        // also serves as the hand number at 198.
        m_vHands.push_back({});
        m_vHand.clear();
        m_vDiscards.clear();
        for (MirrorSeat& s : m_aSeat) s = {};
        m_nTurn = -1;
        m_bLastWasDiscard = false;
        m_nWinner = m_nWinTile = -1;
        m_nSelfDrawn = 0;
        break;
    case 179:
        m_vHand.assign(f.begin() + 1, f.end());
        // With banker 2, seat 2 has 14 tiles and the rest 13. The local deal must have the size
        // this gives for seat 0, or Play ends with the failure below.
        for (int o = 0; o < 4; ++o) m_aSeat[o].nCount = o == m_nBanker ? 14 : 13;
        if (static_cast<int>(m_vHand.size()) != m_aSeat[0].nCount) {
            m_Failure = "the deal does not match the banker";
            return false;
        }
        // The last tile dealt counts as drawn, so DiscardChoice has an answer before the first
        // real draw.
        m_nLastAdded = m_vHand.back();
        if (m_vDealAnswer.empty()) Send("103 120");
        for (const std::string& line : m_vDealAnswer) Send(line);
        // Emptied after use, so later deals get the usual 103 120.
        m_vDealAnswer.clear();
        AnyTimeLines();
        break;
    case 180:
        m_nTurn = f[1];
        if (m_nTurn == 0) {
            // The first flower of the sorted hand is shown at once.
            std::vector<int> hand = m_vHand;
            // A copy is sorted; m_vHand keeps its order. The flower itself leaves the hand when
            // 184 confirms it.
            std::sort(hand.begin(), hand.end());
            for (int c : hand)
                if (IsFlowerCode(c)) {
                    Send("103 124 " + std::to_string(c));
                    break;
                }
        }
        break;
    case 181:
        other(1);
        if (m_nTurn == 0) {
            m_vHand.push_back(f[1]);
            m_nLastAdded = f[1];
        }
        m_bLastWasDiscard = false;
        break;
    case 183:
        m_vHand.push_back(f[1]);
        m_aSeat[0].nCount = static_cast<int>(m_vHand.size());
        m_nLastAdded = f[1];
        m_bLastWasDiscard = false;
        break;
    // For another seat the count stays put: one tile is shown and its replacement is not counted
    // separately.
    case 184:
        turn->vFlowers.push_back(f[1]);
        if (m_nTurn == 0) {
            Erase(m_vHand, f[1]);
            m_aSeat[0].nCount = static_cast<int>(m_vHand.size());
            m_vHands.back().bLocalFlower = true;
        }
        m_bLastWasDiscard = false;
        break;
    case 182:
        if (m_nTurn == 0) Erase(m_vHand, f[1]);
        other(-1);
        m_vDiscards.push_back(f[1]);
        m_bLastWasDiscard = true;
        // Kept for 195, which needs to know whose discard was the last tile event.
        m_nDiscarder = m_nTurn;
        break;
    case 185:
    case 186:
        claim(f[0] == 185 ? 1 : 2, {f[1], f[2]});
        m_bLastWasDiscard = false;
        break;
    case 187:
        claim(3, {f[1], f[2], f[3]});
        m_bLastWasDiscard = false;
        break;
    case 188:
        // Another seat loses four and gains one, a net loss of three; the local hand loses its
        // four codes and waits for 183.
        for (int i = 1; i <= 4; ++i) m_nTurn == 0 ? Erase(m_vHand, f[i]) : other(-1);
        if (m_nTurn != 0) other(1);
        turn->vSets.insert(turn->vSets.end(), {4, f[1], f[2], f[3], f[4]});
        m_vHands.back().bKong = true;
        m_bLastWasDiscard = false;
        break;
    case 189:
        // Upgrades a type 2 set of the same face and fills its free last slot. With 2 16 17 18 -1
        // and tile 19, both 16 / 4 and 19 / 4 are 4, so the set becomes 3 16 17 18 19.
        for (size_t i = 0; i + 5 <= turn->vSets.size(); i += 5)
            if (turn->vSets[i] == 2 && FaceKey(turn->vSets[i + 1]) == FaceKey(f[1])) {
                turn->vSets[i] = 3;
                turn->vSets[i + 4] = f[1];
            }
        if (m_nTurn == 0) Erase(m_vHand, f[1]);
        m_vHands.back().bKong = true;
        m_bLastWasDiscard = false;
        break;
    case 190:
        if (f[1] == 0) m_vHands.back().bLocalReady = true;
        break;
    case 195:
        m_nWinner = f[1];
        m_nWinTile = f[2];
        // A win is on a discard when the last tile event was a discard by another seat. If seat 2
        // has just discarded and 195 names seat 0, this gives 0; after a draw by the winner it
        // gives 1.
        m_nSelfDrawn = m_bLastWasDiscard && m_nDiscarder != f[1] ? 0 : 1;
        // The winning discard moves from the pile to the winner's hand, so the mirror shows it in
        // one place.
        if (!m_nSelfDrawn) {
            m_vDiscards.pop_back();
            m_aSeat[f[1]].nCount += 1;
            if (f[1] == 0) m_vHand.push_back(f[2]);
        }
        if (f[1] == 0)
            (m_nSelfDrawn ? m_vHands.back().bLocalSelfDrawn : m_vHands.back().bLocalDiscardWin) =
                true;
        break;
    case 196:
        if (n >= 2 && f[1] == 0) m_vHands.back().bExhausted = true;
        break;
    case 198:
        // The mirror is written before the reply, while the state still belongs to the finished
        // hand.
        Mirror(static_cast<int>(m_vHands.size()));
        Send("103 134");
        break;
    case 200:
        Send("105");
        m_bDone = true;
        break;
    case 207:
        Send("103 143 207");
        Send("105");
        m_bDone = true;
        break;
    case 228:
        Offer(f);
        break;
    default:
        break;
    }
    // Seat 0's count is taken from its real tiles after the message, which overrides whatever
    // other() added or removed for it.
    m_aSeat[0].nCount = static_cast<int>(m_vHand.size());
    return true;
}

// Answers an option list: the draw at once, otherwise the first option offered (a discard being
// the drawn tile); with DECLARE_READY a ready hand offered is declared first.
void TableClient::Offer(const std::vector<int>& f)
{
    if (f.size() < 4) return;
    std::vector<std::vector<int>> options;
    // Options start at index 4 and follow one another without separators, so the type decides how
    // many numbers belong to each. Types 0 and 1 carry their own count: 0 2 16 20 13 splits into
    // {0, 2, 16, 20} and {13}.
    for (size_t i = 4; i < f.size();) {
        int type = f[i++];
        int data = type == 0 || type == 1    ? 1 + (i < f.size() ? f[i] : 0)
                   : type == 5               ? 1
                   : type == 6               ? 4
                   : type == 7               ? 3
                   : type >= 8 && type <= 11 ? 2
                                             : 0;
        std::vector<int> option{type};
        // A list that breaks off early gives a shorter option instead of a read past its end.
        for (int k = 0; k < data && i < f.size(); ++k) option.push_back(f[i++]);
        options.push_back(option);
    }
    // -2 means that nothing is armed; going back to it before sending makes the line go out once.
    if (m_nSabotageType != -2)
        for (const auto& o : options)
            if (m_nSabotageType == -1 || o[0] == m_nSabotageType) {
                m_nSabotageType = -2;
                return Send(m_Sabotage);
            }
    for (const auto& o : options)
        if (o[0] == 13) return Send("103 121");
    if (m_ePolicy == DECLARE_READY)
        for (const auto& o : options)
            if (o[0] == 15) {
                // The declaration goes first, then the discard that leaves the hand waiting.
                Send("103 130 3");
                return Send("103 122 " + std::to_string(ReadyDiscard()));
            }
    const std::vector<int>& o = options.front();
    std::vector<int> data(o.begin() + 1, o.end());
    switch (o[0]) {
    case 0:
        // The tiles listed in the option are not used; the policy picks the discard from the
        // mirrored hand.
        return Send("103 122 " + std::to_string(DiscardChoice()));
    case 2:
    case 3:
    case 4:
        return Send("103 131");
    case 5:
        return Send("103 129" + Join(data));
    case 6:
        return Send("103 128" + Join(data));
    case 7:
        return Send("103 127" + Join(data));
    case 8:
    case 9:
    case 10:
        return Send("103 125" + Join(data));
    case 11:
        return Send("103 126" + Join(data));
    default:
        // Types without a case of their own, type 1 among them, end here. The answer names the
        // newest discard, or 0 when the pile is empty.
        return Send("103 132 " + std::to_string(m_vDiscards.empty() ? 0 : m_vDiscards.back()));
    }
}

// A discard that leaves the hand waiting (the server's own evaluation tells), the drawn tile
// first.
int TableClient::ReadyDiscard() const
{
    // The preferred tile is put in front and so occurs twice; the second try merely repeats the
    // first.
    std::vector<int> order = m_vHand;
    order.insert(order.begin(), DiscardChoice());
    for (int code : order) {
        std::vector<int> rest = m_vHand;
        Erase(rest, code);
        tilmora::FaceCounts held = tilmora::CountFaces(rest);
        // The same counts serve as the hand and as the tiles already out, so exposed sets and
        // discards are not considered. From Ea Ea Ea Hi So, dropping So leaves a wait for Hi, and
        // So is returned.
        if (!tilmora::WaitingFaces(held, held).empty()) return code;
    }
    return DiscardChoice();
}

void TableClient::Mirror(int nHand)
{
    std::string head = "END " + std::to_string(nHand) + " ";
    // A drawn second hand reads "END 2 RESULT draw -1 -1 0", since 153 reset the winner and the
    // winning tile to -1.
    m_vMirror.push_back(head + "RESULT " + (m_nWinner >= 0 ? "win " : "draw ") +
                        std::to_string(m_nWinner) + " " + std::to_string(m_nWinTile) + " " +
                        std::to_string(m_nWinner >= 0 ? m_nSelfDrawn : 0));
    for (int o = 0; o < 4; ++o) {
        const MirrorSeat& s = m_aSeat[o];
        std::vector<int> hand = m_vHand;
        // Sorted so that the line does not depend on the order in which the tiles were drawn.
        std::sort(hand.begin(), hand.end());
        std::string line = head + "SEAT " + std::to_string(o) + " " + m_aAccount[o] + " HAND " +
                           std::to_string(s.nCount);
        // Other seats' tiles are hidden: the count alone stands for them.
        line += o == 0 ? Join(hand) : " *";
        // vSets is flat, five numbers to a set, so its size over five is the number of sets; one
        // set gives " SETS 1" and then its five numbers.
        line += " SETS " + std::to_string(s.vSets.size() / 5) + Join(s.vSets);
        line += " FLOWERS " + std::to_string(s.vFlowers.size()) + Join(s.vFlowers);
        m_vMirror.push_back(line);
    }
    m_vMirror.push_back(head + "DISCARDS " + std::to_string(m_vDiscards.size()) +
                        Join(m_vDiscards));
}
