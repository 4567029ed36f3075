// A client of the tests' own for the server peer's table mode: it speaks the framing, keeps a
// mirror of what a client can see (its own tiles, the other seats' counts, every exposed set,
// flower and discard) and plays by a fixed policy: the first action offered, or the discard of its
// drawn tile.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

struct MirrorSeat {
    int nCount = 0;         // tiles in the hand
    std::vector<int> vSets; // type c1 c2 c3 c4, five numbers per set
    std::vector<int> vFlowers;
};

struct HandEvents {
    bool bKong = false;
    bool bLocalFlower = false;
    bool bExhausted = false;
    bool bLocalDiscardWin = false;
    bool bLocalSelfDrawn = false;
    bool bLocalReady = false;
};

class TableClient {
public:
    enum Policy { FIRST_OFFER, DECLARE_READY };

    explicit TableClient(int fd, Policy policy = FIRST_OFFER) : m_fd(fd), m_ePolicy(policy) {}

    // At the first option list that offers the option type (-1: any list), the line goes out in
    // place of the answer.
    void Sabotage(int nOptionType, const std::string& line)
    {
        m_nSabotageType = nOptionType;
        m_Sabotage = line;
    }
    // Sends the line on the n-th server message that starts with the prefix.
    void SendOn(const std::string& prefix, const std::string& line, int nth)
    {
        m_OnPrefix = prefix;
        m_OnLine = line;
        m_nOnCount = nth;
    }
    // The lines sent in place of the ready line at the first deal (a token purchase and the end
    // of the choice, as the client's purchase screen sends them).
    void AnswerFirstDeal(std::vector<std::string> lines) { m_vDealAnswer = std::move(lines); }
    // Sends the lines a client may send at any time (keep-alive, tone, the creator's settings,
    // record queries, acknowledgements) after the join and after each deal.
    void SendAnyTimeLines() { m_bAnyTime = true; }

    void Send(const std::string& text);
    // The next server message; false when the server closed or nothing came within the time.
    bool Next(std::string* pText, int timeoutMs = 5000);
    // Logs in as the account, joins, and plays until the server's 200 (then quits) or an exit
    // notice; false (with Failure()) when the server went away or broke the mirror.
    bool Play(const std::string& account, bool bServiceCode = true);

    const std::string& Failure() const { return m_Failure; }
    const std::vector<std::string>& Received() const { return m_vReceived; }
    const std::vector<std::string>& Sent() const { return m_vSent; }
    const std::vector<HandEvents>& Hands() const { return m_vHands; }
    // The mirror lines of each hand, in the server's END format, made when its 198 arrived.
    const std::vector<std::string>& MirrorLines() const { return m_vMirror; }

private:
    bool Take(const std::vector<int>& f);
    void Offer(const std::vector<int>& f);
    int DiscardChoice() const;
    int ReadyDiscard() const;
    void Mirror(int nHand);
    void AnyTimeLines();

    int m_fd;
    Policy m_ePolicy;
    std::string m_Incoming;
    std::string m_Failure;
    std::vector<std::string> m_vReceived, m_vSent, m_vMirror;
    std::vector<HandEvents> m_vHands;
    std::array<std::string, 4> m_aAccount;
    std::array<MirrorSeat, 4> m_aSeat;
    std::vector<int> m_vHand; // the local tiles
    std::vector<int> m_vDiscards;
    int m_nBanker = 0;
    int m_nTurn = -1;
    int m_nLastAdded = -1;          // the local tile drawn last
    bool m_bLastWasDiscard = false; // the last tile event was a discard
    int m_nDiscarder = -1;
    int m_nRecords = 0;
    int m_nWinner = -1, m_nWinTile = -1, m_nSelfDrawn = 0;
    bool m_bDone = false;
    int m_nSabotageType = -2;
    std::string m_Sabotage;
    bool m_bAnyTime = false;
    std::string m_OnPrefix, m_OnLine;
    int m_nOnCount = 0;
    std::vector<std::string> m_vDealAnswer;
};

// The END lines of a server log.
std::vector<std::string> EndLines(const std::string& log);
