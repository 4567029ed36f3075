// Table mode: the server seats the local player (play order 0, the chief) with three simulated
// players and plays whole hands by the rules (README.md).
#pragma once

#include "peers/server/Link.h"
#include "peers/server/Tiles.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct TABLE_OPTIONS {
    uint64_t qwSeed = 1;
    int nHands = 1;
    int nTimeoutMs = 10000;  // idle waiting for the client
    bool bFlowers = true;    // 144 tiles with the eight flowers, else 136
    std::string strAccount;  // the local account the log-in must name; empty: any
    int nExitReason = -1;    // an exit notice to send, -1 none
    std::string strExitText; // its text, when bExitText
    bool bExitText = false;
    int nExitHand = 0;     // the notice goes out after this many hands (0: right after the join)
    bool bShuffle = false; // each deal is followed by the shuffle phase of the local seat
    int nBuy = 0;          // token purchases: 0 not sold, 1 sold, 2 refused
    bool bLevelUp = false; // the local player's rank level rises after the last hand
    bool bCreate = false;  // the client creates the table: its settings follow the join
    bool bPrivate = false; // joiners sit only when the chief accepts them
    bool bWatch = false;   // the local account watches four simulated players
    bool bCycle = false;   // the cycle results follow the last hand
    int nPaceMs = 0;       // a pause before each turn, so that a person can follow the hand
};

// One exposed set: type 1 sequence, 2 triplet, 3 quadruplet, 4 concealed quadruplet; the codes in
// the order the client stores them, -1 in the fourth place of types 1 and 2.
struct TABLE_MELD {
    int nType = 0;
    std::array<int, 4> anCode{-1, -1, -1, -1};
};

struct TABLE_SEAT {
    std::string strAccount;
    std::string strNickname;
    std::vector<int> vHand;
    std::vector<TABLE_MELD> vSets;
    std::vector<int> vFlowers;
    int nReadyMark = 0; // 0 none, 1 declared and shown, 2 declared and kept
    int nLastTile = -1; // the tile that joined the hand last (the one a self-drawn win names)
    int64_t nMoney = 0;
};

// What a seat does with the turn once it holds 3n + 2 tiles.
struct TABLE_ACTION {
    enum Kind { DISCARD, WIN, CONCEALED_KONG, ADDED_KONG } eKind = DISCARD;
    std::vector<int> vCodes; // the discard, the four concealed tiles or the added tile
    int nReadyMark = 0;      // a ready hand declared with the discard (1 shown, 2 kept)
};

// A claim on a discard, in rising priority.
struct TABLE_CLAIM {
    enum Kind { NONE, CHOW, PUNG, KONG, WIN } eKind = NONE;
    int nOrder = -1;
    std::vector<int> vOwn; // the claimer's own tiles, in the order they go out
};

class CTable {
public:
    CTable(CServerLink& link, const TABLE_OPTIONS& options) : m_Link(link), m_Options(options) {}
    // The whole run; throws PeerFailure when it does not end normally.
    void Run();

private:
    // Connection and set-up (TableSession.cpp).
    void LogIn();
    void SetUpTable();
    // The creator's settings (103 105 and 103 106), checked; they make the table's 148 and 172.
    void TakeCreatorSettings();
    std::string ServerInfoLine() const;
    // A private table: simulated joiners sit and wait until the chief accepts three of them.
    void SeatJoiner(int nOrder);
    void AwaitAcceptance();
    // A watcher: the table, its four simulated players, and the hand as far as it has come.
    void SetUpWatch();
    void SendTableState();
    // The cycle results after the last hand; the client leaves, or stays for the next cycle.
    void SendCycleResults();
    void SendExitNotice();
    void AwaitDeparture();
    void Send(const std::string& text);
    // The next client line: the quit ends the run, lines that may come at any time are taken
    // here, and the first line whose code is one of the codes is returned (its fields split).
    std::vector<std::string> Await(std::initializer_list<int> codes);
    bool TakeAnyTimeLine(const std::vector<std::string>& fields);
    // The client's Auto button: the server plays the local seat until it is pressed again.
    void ToggleTakeOver();
    [[noreturn]] void Refuse(const std::string& line, const std::string& why);

    // Token items (TableTokens.cpp), only with purchases on: the item list at the set-up, the
    // token counts before each deal, and the answer to a purchase.
    bool SellsTokens() const { return m_Options.nBuy != 0 && !m_Options.bWatch; }
    void SendItemList();
    void SendTokenCounts();
    bool TakePurchase(const std::vector<std::string>& fields);
    // The ready line the client owes after a sale (it comes with the sale's answer, after its
    // choice is over); true when this one was owed.
    bool TakeReadyAfterSale();

    // One hand (TableHand.cpp).
    void PlayHand(int nHand);
    bool Deal(int nHand);
    // The local seat puts up to four tiles aside, may take them back, and gets them exchanged.
    void ShufflePhase();
    bool DrawFront(int nOrder);
    bool ReplaceFlowers(int nOrder);
    bool TakeRear(int nOrder);
    void TurnTo(int nOrder, bool bForce = false);
    TABLE_ACTION LocalAction(bool bDrew);
    TABLE_ACTION SimulatedAction(int nOrder, bool bDrew);
    TABLE_CLAIM LocalClaim(int nDiscarder, int nCode);
    TABLE_CLAIM SimulatedClaim(int nOrder, int nDiscarder, int nCode);
    TABLE_CLAIM BestClaim(int nDiscarder, int nCode);
    void Discard(int nOrder, const TABLE_ACTION& action);
    void TakeClaim(const TABLE_CLAIM& claim, int nCode);
    bool Kong(int nOrder, const TABLE_ACTION& action);
    void EndHand(int nHand, int nWinner, int nTile, bool bSelfDrawn);
    void WriteMirror(int nHand, int nWinner, int nTile, bool bSelfDrawn);
    int Remaining() const { return static_cast<int>(m_vWall.size()) - m_nFront - m_nRear; }
    // The seat whose hidden tiles go to the client: none for a watcher.
    bool IsClientSeat(int nOrder) const { return nOrder == 0 && !m_Options.bWatch; }
    std::string UserRecordLine(const std::string& strAccount, int nCharacter) const;

    static constexpr int64_t m_nStartMoney = 100000;
    CServerLink& m_Link;
    TABLE_OPTIONS m_Options;
    std::array<TABLE_SEAT, 4> m_aSeat;
    std::vector<int> m_vWall;
    int m_nFront = 0;
    int m_nRear = 0;
    std::vector<int> m_vDiscards;
    int m_nTurn = -1;
    int m_nBanker = 0;
    int m_nBankerMoves = 0;
    int m_nBankerStreak = 0;
    bool m_bAllHandsPlayed = false;
    bool m_bTakeOver = false; // the server plays the local seat
    std::string m_strClient;  // the client's account and nickname (a watcher sits nowhere)
    std::string m_strClientNickname;
    std::vector<std::string> m_vSettings; // the creator's 105 fields, empty without a creator
    std::vector<std::string> m_vOptions;  // the creator's 106 fields
    int m_nJoiners = 3;                   // simulated players that have sat down so far
    bool m_bMuted = false;                // a watcher not yet arrived hears nothing
    std::array<int, 3> m_anDice{1, 1, 1};
    int m_nTokensLeft = 0;          // the local player's tokens not yet used
    bool m_bReadyAfterSale = false; // a sale was answered; its ready line has not come yet
};

// The decisions of a simulated player (TablePlayers.cpp): deterministic from the tiles alone.
namespace tilmora {
// The tile to discard: the one that helps the hand least (lone honours first), ties to the higher
// code.
int SimulatedDiscard(const std::vector<int>& hand);
// Each sequence the discard completes with two own tiles (lowest codes, in rising order): the
// variant (0 the discard lowest, 1 in the middle, 2 highest) and the two codes.
std::vector<std::pair<int, std::array<int, 2>>> SequencesWith(const std::vector<int>& hand,
                                                              int nCode);
// The first nCount own tiles of the face, lowest codes first; empty when fewer are held.
std::vector<int> TilesOfFace(const std::vector<int>& hand, int nFace, int nCount);
} // namespace tilmora
