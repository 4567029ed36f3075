// Whole hands from the log-in to the money result against the stand-in game server in its table
// mode. The game object runs in this process on a clock of its own that moves 66 ms a frame; the
// real server-connection library carries its messages; a test driver plays the local seat
// through the player's actions, as a player would choose in the action choice; the seating and
// the deal run as the client's own scene, frame by frame. At the end the
// client's mirror of the hand must be the server's own, line for line.
#include "table_messages/TableHarness.h"
#include "table_system/TableServer.h"

#include "interfaces/MJServer.h"
#include "support/TempFolder.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using tabletest::ServerLibrary;
using tabletest::ServerProcess;

// What the driver saw of the hand, for the seeds' expectations.
struct HandEvents {
    int kongs = 0, flowers = 0, claims = 0, readyHands = 0;
};

// Plays the local seat: a win when offered, then a kong, a pung, a chow, a discard; declines
// with a pass. A discard keeps a ready hand when it can and declares it when offered.
class Driver {
public:
    explicit Driver(CZarn& game) : m_game(game) {}

    // The seating and the deal are the client's own scene, which reports the seats arranged
    // (119) and the readiness to play (120) itself.
    void Step()
    {
        // An offer or a money result received in the frame before has been decoded by now: the
        // player answers the offer, or reads the money result and presses OK.
        while (m_offers < m_offersDecoded) {
            ++m_offers;
            Choose();
        }
        while (m_money < m_moneyDecoded) {
            ++m_money;
            mirrors.push_back(MirrorLines());
            m_game.NotifyServerReadyToNextPlay();
        }
        m_moneyDecoded = m_moneyReceived;
    }
    // Every message the client receives, before it is decoded in the next frame: the offers and
    // the money results among them are answered once the client has decoded them.
    void Received(const char* pBuffer, int nSize)
    {
        const std::string line(pBuffer, strnlen(pBuffer, static_cast<size_t>(nSize)));
        if (line.starts_with("103 228 ")) ++m_offersReceived;
        if (line.starts_with("103 198 ")) ++m_moneyReceived;
    }
    // The client decodes at the start of a frame what the frame before received.
    void FrameStarts() { m_offersDecoded = m_offersReceived; }

    std::vector<std::vector<std::string>> mirrors;
    HandEvents events;

private:
    void Choose()
    {
        const MAHJONG_OPTION& o = m_game.m_MahJongOption;
        const PLAYER& own = m_game.m_aryPlayer[0];
        if (o.bDrawAsked && own.m_nWinPatternState == 1) return m_game.RequestDraw();
        if (o.bFlag[OPTION_WIN]) return m_game.DeclareWin();
        if (o.bFlag[OPTION_CONCEALED_KONG] && o.nConcealedKongCount > 0) {
            ++events.kongs;
            return m_game.MakeConcealedQuadruplet(o.nConcealedKongKind[0]);
        }
        if (o.bFlag[OPTION_ADDED_KONG] && o.nAddedKongCount > 0) {
            ++events.kongs;
            return m_game.UpgradeToQuadruplet(o.nAddedKongKind[0]);
        }
        if (o.bFlag[OPTION_EXPOSED_KONG]) {
            ++events.kongs;
            return m_game.MakeQuadruplet();
        }
        if (o.bFlag[OPTION_PUNG]) {
            ++events.claims;
            return m_game.MakeTriplet();
        }
        if (o.bFlag[OPTION_CHOW]) {
            for (const auto& kinds : o.nChowKind)
                if (kinds[0] > 0) {
                    ++events.claims;
                    return m_game.MakeSequence(kinds[0], kinds[1]);
                }
        }
        if (o.bFlag[OPTION_DISCARD]) {
            int kinds[14] = {}, count = 0;
            if (m_game.CanMakeWinPattern(kinds, &count) && count > 0) {
                if (o.bFlag[OPTION_READY_SHOWN] && own.m_nWinPatternState == 0) {
                    ++events.readyHands;
                    m_game.DeclareWinPatternAndShow();
                }
                return m_game.Discard(kinds[0]);
            }
            // Else the tile that came last.
            return m_game.Discard(
                CZarn::CodeToKind(own.m_aPrivateHand[own.m_nPrivateHandCount - 1]));
        }
        if (o.bFlag[OPTION_PASS]) return m_game.Pass();
    }

    // The hand as the server writes it at the end: the own seat whole; another seat's hand by
    // its count only, its tiles being hidden.
    std::vector<std::string> MirrorLines()
    {
        std::vector<std::string> lines;
        std::ostringstream result;
        const int winner = g_nWinnerSeat >= 0 ? m_game.m_aryPlayer[g_nWinnerSeat].m_nPlayOrder : -1;
        result << "RESULT " << (winner >= 0 ? "win " : "draw ") << winner << " "
               << (winner >= 0 ? g_nWinningTile : -1) << " "
               << (g_nWinKind == WIN_KIND_SELF_DRAWN ? 1 : 0);
        lines.push_back(result.str());
        for (int order = 0; order < 4; ++order) {
            const PLAYER& p = *m_game.QueryPlayerByWind(order);
            std::vector<int> hand(p.m_aPrivateHand.data,
                                  p.m_aPrivateHand.data + p.m_nPrivateHandCount);
            std::sort(hand.begin(), hand.end());
            std::ostringstream line;
            line << "SEAT " << order << " " << p.m_strAccount.GetString() << " HAND "
                 << hand.size();
            if (order == 0)
                for (int code : hand) line << " " << code;
            line << " SETS " << p.m_nExposedSetCount;
            for (int i = 0; i < p.m_nExposedSetCount; ++i) {
                const EXPOSED_SET& s = p.m_aExposedSet[i];
                line << " " << s.nType << " " << s.nTile[0] << " " << s.nTile[1] << " "
                     << s.nTile[2] << " " << s.nTile[3];
            }
            line << " FLOWERS " << p.m_nFlowerCount;
            for (int i = 0; i < p.m_nFlowerCount; ++i) line << " " << p.m_aFlower[i];
            lines.push_back(line.str());
        }
        std::ostringstream discards;
        discards << "DISCARDS " << m_game.m_nDiscardCount;
        for (int i = 0; i < m_game.m_nDiscardCount; ++i)
            discards << " " << m_game.m_aDiscardedTile[i];
        lines.push_back(discards.str());
        return lines;
    }

    CZarn& m_game;
    int m_offers = 0, m_money = 0;
    int m_offersReceived = 0, m_offersDecoded = 0, m_moneyReceived = 0, m_moneyDecoded = 0;
};

// The server's END lines of each hand, the hand number and the other seats' hidden tiles taken
// out the way the client's mirror shows them.
std::vector<std::vector<std::string>> ServerMirrors(const std::string& log)
{
    std::vector<std::vector<std::string>> hands;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("END ")) continue;
        std::istringstream fields(line.substr(4));
        size_t hand = 0;
        fields >> hand;
        std::string rest;
        std::getline(fields, rest);
        rest = rest.substr(1);
        if (rest.starts_with("SEAT ") && !rest.starts_with("SEAT 0 ")) {
            // "SEAT o acc HAND n c... SETS": keep the count only.
            size_t at = rest.find(" HAND ");
            size_t sets = rest.find(" SETS ");
            std::istringstream count(rest.substr(at + 6));
            int n = 0;
            count >> n;
            rest = rest.substr(0, at) + " HAND " + std::to_string(n) + rest.substr(sets);
        }
        if (hands.size() < hand) hands.resize(hand);
        hands[hand - 1].push_back(rest);
    }
    return hands;
}

struct RunResult {
    int serverStatus = -1;
    std::vector<std::vector<std::string>> client, server;
    HandEvents events;
    std::string log;
};

RunResult PlayTable(uint64_t seed, int hands, bool flowers = true,
                    const std::vector<std::string>& extraOptions = {})
{
    RunResult run;
    ztest::TempFolder tmp;
    if (!tmp.Make("tilmora-table-")) return run;
    const std::string logPath = tmp.Path() + "/server.log";
    ServerProcess process;
    std::vector<std::string> options = {"--seed",    std::to_string(seed),
                                        "--hands",   std::to_string(hands),
                                        "--flowers", flowers ? "1" : "0"};
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    const int port = tabletest::StartTableServer(process, logPath, options);
    if (port <= 0) return run;

    tabletest::TableClient client;
    ServerLibrary library;
    if (!library.server) return run;
    tabletest::CaptureLog serverLog;
    CMJServer& server = *library.server;
    server.AttachLog(&serverLog);
    server.AttachServiceInterface(&client.service);
    server.OnInitial();
    CZarn& game = *client.game;
    game.OnEncodenicknameReceived("enc");
    game.OnGameServerAddressReceived("127.0.0.1", static_cast<uint16_t>(port));
    if (!server.Connect("127.0.0.1", static_cast<uint16_t>(port))) return run;
    game.OnGameServerConnected();

    Driver driver(game);
    bool quitSent = false;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (Clock::now() < deadline) {
        client.service.dwNow += 66;
        server.Update();
        driver.FrameStarts();
        game.UpdateData();
        game.UpdateGraphic();
        game.UpdateInput();
        for (;;) {
            int size = sizeof buffer;
            if (server.GetReceiveMessage(buffer, &size) <= 0) break;
            driver.Received(buffer, size);
            game.OnReveiveMessage(buffer, size);
        }
        driver.Step();
        tabletest::SendAll(server, game);
        // After the last hand the table is left.
        if (!quitSent && driver.mirrors.size() == static_cast<size_t>(hands) &&
            ztest::ReadWholeFile(logPath).find("S: 103 200") != std::string::npos) {
            game.QuitGame();
            quitSent = true;
        }
        if (process.Poll() >= 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    run.serverStatus = tabletest::FinishServer(process, server);
    run.log = ztest::ReadWholeFile(logPath);
    run.server = ServerMirrors(run.log);
    run.client = driver.mirrors;
    run.events = driver.events;
    if (run.serverStatus != 0)
        run.log += "\nclient log:\n" + testing::PrintToString(client.log.lines);
    return run;
}

// The server's log as the failure shows it: the lines of the table, not the record queries.
std::string Excerpt(const std::string& log)
{
    std::string out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find(" 103 112 ") == std::string::npos) out += line + "\n";
    return out.size() > 20000 ? out.substr(out.size() - 20000) : out;
}

void ExpectMirrorsAgree(const RunResult& run, int hands)
{
    ASSERT_EQ(run.serverStatus, 0) << Excerpt(run.log);
    ASSERT_EQ(run.server.size(), static_cast<size_t>(hands)) << Excerpt(run.log);
    ASSERT_EQ(run.client.size(), static_cast<size_t>(hands)) << Excerpt(run.log);
    for (int h = 0; h < hands; ++h) EXPECT_EQ(run.client[h], run.server[h]) << "hand " << h + 1;
}

// What the server's END lines of a hand show.
struct HandShape {
    bool bDraw = false, bLocalWin = false, bSelfDrawn = false, bLocalKong = false,
         bLocalFlower = false;
};

HandShape ShapeOf(const std::vector<std::string>& lines)
{
    HandShape shape;
    std::istringstream result(lines.at(0));
    std::string word, kind;
    int winner = -1, tile = -1, self = 0;
    result >> word >> kind >> winner >> tile >> self;
    shape.bDraw = kind == "draw";
    shape.bLocalWin = winner == 0;
    shape.bSelfDrawn = self == 1;
    const std::string& own = lines.at(1);
    std::istringstream sets(own.substr(own.find(" SETS ") + 6));
    int count = 0;
    sets >> count;
    for (int i = 0; i < count; ++i) {
        int type = 0, c = 0;
        sets >> type >> c >> c >> c >> c;
        shape.bLocalKong = shape.bLocalKong || type >= 3;
    }
    shape.bLocalFlower = own.find(" FLOWERS 0") == std::string::npos;
    return shape;
}

TEST(WholeHand, SeedsPlayToTheMoneyResultWithTheMirrorExact)
{
    struct Case {
        uint64_t seed;
        bool flowers;
        const char* shows;
        bool (*expect)(const HandShape&, const HandEvents&);
    };
    const Case cases[] = {
        {120, true, "an exhausted wall, with the local player's flowers",
         [](const HandShape& h, const HandEvents&) { return h.bDraw && h.bLocalFlower; }},
        {46, false, "an exhausted wall of 136 tiles (17 stacks a side)",
         [](const HandShape& h, const HandEvents&) { return h.bDraw; }},
        {7, true, "the local player's kong and flower, then another seat's self-drawn win",
         [](const HandShape& h, const HandEvents& e) {
             return h.bLocalKong && h.bLocalFlower && h.bSelfDrawn && e.kongs > 0;
         }},
        {100, true, "the local player's self-drawn win after a ready hand shown open",
         [](const HandShape& h, const HandEvents& e) {
             return h.bLocalWin && h.bSelfDrawn && e.readyHands == 1;
         }},
        {22, true, "the local player's win on a discard after a kong and a ready hand",
         [](const HandShape& h, const HandEvents& e) {
             return h.bLocalWin && !h.bSelfDrawn && h.bLocalKong;
         }},
        {1, true, "chows claimed by the local player, another seat's win on a discard",
         [](const HandShape& h, const HandEvents& e) {
             return !h.bLocalWin && !h.bSelfDrawn && e.claims == 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ": " << c.shows);
        RunResult run = PlayTable(c.seed, 1, c.flowers);
        ExpectMirrorsAgree(run, 1);
        if (run.server.size() == 1) EXPECT_TRUE(c.expect(ShapeOf(run.server[0]), run.events));
    }
}

// Several hands at one table: the banker moves on, so the local player is dealt 13 tiles too.
TEST(WholeHand, ATableOfHandsKeepsTheMirrorExactHandAfterHand)
{
    RunResult run = PlayTable(3, 4);
    ExpectMirrorsAgree(run, 4);
    std::istringstream in(run.log);
    std::string line;
    std::vector<int> dealt;
    while (std::getline(in, line))
        if (line.starts_with("S: 103 179 "))
            dealt.push_back(static_cast<int>(std::count(line.begin(), line.end(), ' ')) - 2);
    EXPECT_EQ(dealt.size(), 4u);
    EXPECT_NE(std::find(dealt.begin(), dealt.end(), 13), dealt.end())
        << "the banker never moved on";
}

// A watcher's mirror: no seat's tiles are known, only their counts.
std::vector<std::string> CountsOnly(std::vector<std::string> lines)
{
    for (std::string& line : lines) {
        if (!line.starts_with("SEAT ")) continue;
        const size_t at = line.find(" HAND "), sets = line.find(" SETS ");
        std::istringstream count(line.substr(at + 6));
        int n = 0;
        count >> n;
        line = line.substr(0, at) + " HAND " + std::to_string(n) + line.substr(sets);
    }
    return lines;
}

// The local account watches b1's table: it arrives while the first hand is already playing, is
// brought up to date by the table's state and follows the hand to the money result, its mirror
// the server's own but for the hidden tiles.
TEST(WholeHand, AWatcherArrivingMidHandSeesItToItsEndWithTheMirrorExact)
{
    for (const uint64_t seed : {3u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RunResult run = PlayTable(seed, 1, true, {"--watch", "1"});
        ASSERT_EQ(run.serverStatus, 0) << Excerpt(run.log);
        ASSERT_EQ(run.server.size(), 1u) << Excerpt(run.log);
        ASSERT_EQ(run.client.size(), 1u) << Excerpt(run.log);
        EXPECT_EQ(CountsOnly(run.client[0]), CountsOnly(run.server[0]));
        EXPECT_NE(run.log.find("S: 103 194 "), std::string::npos);
    }
}

} // namespace
