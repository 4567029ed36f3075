// The server peer's table mode against the tests' own client: whole hands to the money result and
// the end, the mirror lines agreeing with what was sent, refused requests, the log format.
#include "server_peer/TableClient.h"
#include "server_peer/TableHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <numeric>
#include <sstream>
#include <thread>

namespace {

// Without flowers (136 tiles) this seed's first hand ends with the wall exhausted.
const uint64_t kExhaustedWithoutFlowers = 46;

struct PlayedTable {
    int nExit = -1;
    bool bPlayed = false;
    std::string log, error, failure;
    std::vector<HandEvents> hands;
    std::vector<std::string> mirror;
    std::vector<std::string> sent;
    std::vector<std::string> received;
};

int CountOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The tiles the END lines of one hand account for: hands, sets, flowers and discards.
int TilesAccounted(const std::vector<std::string>& endLines)
{
    int total = 0;
    for (const std::string& line : endLines) {
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        for (size_t i = 0; i + 1 < w.size(); ++i) {
            if (w[i] == "HAND" || w[i] == "FLOWERS" || w[i] == "DISCARDS")
                total += std::stoi(w[i + 1]);
            if (w[i] == "SETS")
                for (size_t k = 0, at = i + 2; k < static_cast<size_t>(std::stoi(w[i + 1]));
                     ++k, at += 5)
                    total += w[at + 4] == "-1" ? 3 : 4;
        }
    }
    return total;
}

PlayedTable PlayTable(TABLE_OPTIONS options, TableClient::Policy policy = TableClient::FIRST_OFFER,
                      const std::function<void(TableClient&)>& prepare = {})
{
    options.nTimeoutMs = 5000;
    InProcessTable table;
    PlayedTable played;
    if (!table.Start(options)) return played;
    TableClient client(table.ClientFd(), policy);
    if (prepare) prepare(client);
    played.bPlayed = client.Play("p0");
    played.nExit = table.Finish();
    played.log = table.Log();
    played.error = table.Error();
    played.failure = client.Failure();
    played.hands = client.Hands();
    played.mirror = client.MirrorLines();
    played.sent = client.Sent();
    played.received = client.Received();
    return played;
}

TABLE_OPTIONS Seed(uint64_t seed, int hands = 1)
{
    TABLE_OPTIONS options;
    options.qwSeed = seed;
    options.nHands = hands;
    return options;
}

} // namespace

// Not a check: lists what each seed's hand shows, to pick the seeds pinned below.
TEST(TableSurvey, DISABLED_Seeds)
{
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        PlayedTable p = PlayTable(Seed(seed));
        const HandEvents& e = p.hands.empty() ? HandEvents{} : p.hands[0];
        bool localKong = false;
        for (const std::string& line : p.sent)
            if (line.rfind("103 127", 0) == 0 || line.rfind("103 128", 0) == 0 ||
                line.rfind("103 129", 0) == 0)
                localKong = true;
        PlayedTable r = PlayTable(Seed(seed), TableClient::DECLARE_READY);
        TABLE_OPTIONS plain = Seed(seed);
        plain.bFlowers = false;
        PlayedTable q = PlayTable(plain);
        if (!q.hands.empty() && q.hands[0].bExhausted)
            std::printf("seed %3llu plain-exhausted\n", static_cast<unsigned long long>(seed));
        bool ready = !r.hands.empty() && r.hands[0].bLocalReady;
        std::printf("seed %3llu exit %d %d%s%s%s%s%s%s%s%s %s\n",
                    static_cast<unsigned long long>(seed), p.nExit, r.nExit,
                    VisibleEndLines(p.log) == p.mirror ? "" : " MISMATCH",
                    localKong ? " local-kong" : "", ready ? " ready" : "",
                    e.bExhausted ? " exhausted" : "", e.bKong ? " kong" : "",
                    e.bLocalFlower ? " flower" : "", e.bLocalDiscardWin ? " local-discard-win" : "",
                    e.bLocalSelfDrawn ? " local-self-drawn" : "", p.error.c_str());
    }
}

// Seeds pinned for what their first hand shows when the local player takes the first action
// offered and otherwise discards its drawn tile (after a claim: its highest code).
struct SeedCase {
    uint64_t qwSeed;
    const char* what;
    bool HandEvents::*pShows;
};

class PinnedSeed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(PinnedSeed, PlaysAWholeHandToTheMoneyResultAndTheEndWithAnExactMirror)
{
    const SeedCase& c = GetParam();
    PlayedTable p = PlayTable(Seed(c.qwSeed));
    ASSERT_TRUE(p.bPlayed) << p.failure << "\n" << p.log;
    EXPECT_EQ(p.nExit, 0) << p.error;
    ASSERT_EQ(p.hands.size(), 1u);
    EXPECT_TRUE(p.hands[0].*c.pShows) << c.what;
    EXPECT_EQ(CountOf(p.received, "103 198 "), 1);
    EXPECT_EQ(p.received.back(), "103 200");
    // What the client saw add up to the server's mirror lines, line for line.
    EXPECT_EQ(VisibleEndLines(p.log), p.mirror) << p.log;
    EXPECT_EQ(CountOf(p.sent, "103 134"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    TableMode, PinnedSeed,
    ::testing::Values(SeedCase{120, "an exhausted wall", &HandEvents::bExhausted},
                      SeedCase{22, "a kong of the local player", &HandEvents::bKong},
                      SeedCase{2, "a flower of the local player", &HandEvents::bLocalFlower},
                      SeedCase{176, "a local win on a discard", &HandEvents::bLocalDiscardWin},
                      SeedCase{29, "a local self-drawn win", &HandEvents::bLocalSelfDrawn}),
    [](const auto& info) { return "Seed" + std::to_string(info.param.qwSeed); });

TEST(TableMode, AnExhaustedWallAccountsForEveryTileWithAndWithoutFlowers)
{
    struct {
        uint64_t seed;
        bool flowers;
        int tiles;
    } cases[] = {{120, true, 144}, {kExhaustedWithoutFlowers, false, 136}};
    for (const auto& c : cases) {
        TABLE_OPTIONS options = Seed(c.seed);
        options.bFlowers = c.flowers;
        PlayedTable p = PlayTable(options);
        ASSERT_EQ(p.nExit, 0) << p.error;
        ASSERT_TRUE(p.hands.at(0).bExhausted) << c.seed;
        EXPECT_EQ(CountOf(p.received, "103 196 0 0"), 1);
        EXPECT_EQ(CountOf(p.received, "103 198 0 0 0 0 0 0 0 0"), 1);
        EXPECT_EQ(TilesAccounted(EndLines(p.log)), c.tiles);
        EXPECT_EQ(CountOf(p.received, "103 184 "), c.flowers ? 8 : 0);
        EXPECT_EQ(VisibleEndLines(p.log), p.mirror) << p.log;
    }
}

TEST(TableMode, SeveralHandsMoveTheBankerAndEndWithGameOver)
{
    PlayedTable p = PlayTable(Seed(1, 4));
    ASSERT_EQ(p.nExit, 0) << p.error;
    ASSERT_EQ(p.hands.size(), 4u);
    EXPECT_EQ(VisibleEndLines(p.log), p.mirror);
    EXPECT_EQ(CountOf(p.received, "103 200"), 1);
    EXPECT_EQ(CountOf(p.sent, "103 134"), 4);
    // The banker keeps the deal after its own win or a drawn hand, else the next order has it.
    std::vector<std::string> results, news;
    for (const std::string& line : EndLines(p.log))
        if (line.find(" RESULT ") != std::string::npos) results.push_back(line);
    for (const std::string& line : p.received)
        if (line.rfind("103 153 ", 0) == 0) news.push_back(line);
    ASSERT_EQ(news.size(), 4u);
    int banker = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(news[i].substr(0, 9), "103 153 " + std::to_string(banker)) << i;
        int winner = std::stoi(results[i].substr(results[i].find(" RESULT ") + 12));
        if (results[i].find("win") != std::string::npos && winner != banker)
            banker = (banker + 1) % 4;
    }
}

TEST(TableMode, AReadyHandDeclaredWithTheDiscardIsAnnounced)
{
    PlayedTable p = PlayTable(Seed(29), TableClient::DECLARE_READY);
    ASSERT_EQ(p.nExit, 0) << p.error;
    ASSERT_TRUE(p.hands.at(0).bLocalReady);
    auto ready = std::find(p.sent.begin(), p.sent.end(), "103 130 3");
    ASSERT_NE(ready, p.sent.end());
    ASSERT_TRUE(ready + 1 != p.sent.end() && ready[1].rfind("103 122 ", 0) == 0);
    // The discard goes out, then the ready announcement of order 0.
    auto discard = std::find(p.received.begin(), p.received.end(), "103 182 " + ready[1].substr(8));
    ASSERT_NE(discard, p.received.end());
    EXPECT_EQ(discard[1], "103 190 0");
}

TEST(TableMode, LinesTheClientMaySendAtAnyTimeAreTaken)
{
    PlayedTable p =
        PlayTable(Seed(1), TableClient::FIRST_OFFER, [](TableClient& c) { c.SendAnyTimeLines(); });
    EXPECT_TRUE(p.bPlayed) << p.failure;
    EXPECT_EQ(p.nExit, 0) << p.error;
}

// A request the server did not offer, or with tiles the player does not hold, ends the run with
// the protocol status after logging the line.
TEST(TableMode, RequestsNotOfferedOrWithTilesNotHeldAreRefused)
{
    struct {
        int type;
        const char* line;
    } cases[] = {
        {0, "103 122 999"},           // a discard not held
        {13, "103 126 4 5"},          // a pung while only the draw is offered
        {0, "103 131"},               // a win not offered
        {0, "103 130 3"},             // no ready hand offered on seed 1's first turn
        {0, "103 132 0"},             // a pass not offered
        {0, "103 128 4 5 6 7"},       // a concealed kong not offered
        {-1, "103 120"},              // out of turn
        {-1, "103 105 0 0 0"},        // the creator's settings, fields missing
        {-1, "104 tbq50002 p0 Nick"}, // a second log-in
    };
    for (const auto& c : cases) {
        PlayedTable p = PlayTable(Seed(1), TableClient::FIRST_OFFER,
                                  [&](TableClient& client) { client.Sabotage(c.type, c.line); });
        EXPECT_EQ(p.nExit, 2) << c.line;
        EXPECT_NE(p.error.find("refused"), std::string::npos) << c.line << ": " << p.error;
        std::string last = "C: " + std::string(c.line) + "\n";
        EXPECT_TRUE(p.log.size() >= last.size() &&
                    p.log.compare(p.log.size() - last.size(), last.size(), last) == 0)
            << c.line << "\n"
            << p.log.substr(p.log.size() > 300 ? p.log.size() - 300 : 0);
    }
}

TEST(TableMode, TheLogInAndJoinAreChecked)
{
    struct {
        std::vector<std::string> lines;
        std::string account;
    } cases[] = {
        {{"104 tbq50003 p0 Nick"}, ""},                // another game
        {{"104 tbq50002 p0"}, ""},                     // the nickname missing
        {{"104 tbq50002 p0 Nick"}, "p9"},              // not the account asked for
        {{"104 tbq50002 p0 Nick", "103 107 1 x"}, ""}, // the join's 0 missing
        {{"104 tbq50002 b1 Nick"}, ""},                // a simulated player's account
    };
    for (const auto& c : cases) {
        TABLE_OPTIONS options = Seed(1);
        options.strAccount = c.account;
        options.nTimeoutMs = 2000;
        InProcessTable table;
        ASSERT_TRUE(table.Start(options));
        TableClient client(table.ClientFd());
        std::string text;
        for (const std::string& line : c.lines) client.Send(line);
        while (client.Next(&text, 2000)) {}
        EXPECT_EQ(table.Finish(), 2) << c.lines.back();
    }
}

TEST(TableMode, AClientThatGoesEarlyOrStaysSilentEndsTheRun)
{
    {
        TABLE_OPTIONS options = Seed(1);
        InProcessTable table;
        ASSERT_TRUE(table.Start(options));
        TableClient client(table.ClientFd());
        client.Send("104 tbq50002 p0 Nick");
        std::string text;
        ASSERT_TRUE(client.Next(&text));
        EXPECT_EQ(text, "107 2011.05.25 tilmora");
        EXPECT_EQ(table.Finish(), 2) << "closed before the end";
    }
    {
        TABLE_OPTIONS options = Seed(1);
        options.nTimeoutMs = 50;
        InProcessTable table;
        ASSERT_TRUE(table.Start(options));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(table.Finish(), 3) << "silent past the time-out";
    }
}

TEST(TableMode, TheQuitLineEndsTheRunNormallyAtAnyTime)
{
    PlayedTable p =
        PlayTable(Seed(1), TableClient::FIRST_OFFER, [](TableClient& c) { c.Sabotage(13, "105"); });
    EXPECT_EQ(p.nExit, 0) << p.error;
}

TEST(TableMode, ExitNoticesGoOutAfterTheJoinOrAfterAHand)
{
    struct {
        int reason;
        const char* text;
        int hand;
        const char* notice;
    } cases[] = {{0, nullptr, 0, "103 207 0"},
                 {1, "Bye", 0, "103 207 1 Bye"},
                 {4, "Later", 1, "103 207 4 Later"},
                 {5, nullptr, 1, "103 207 5"},
                 {9, nullptr, 0, "103 207 9"}};
    for (const auto& c : cases) {
        TABLE_OPTIONS options = Seed(1, 2);
        options.nExitReason = c.reason;
        options.bExitText = c.text != nullptr;
        options.strExitText = c.text ? c.text : "";
        options.nExitHand = c.hand;
        PlayedTable p = PlayTable(options);
        EXPECT_EQ(p.nExit, 0) << c.notice << ": " << p.error;
        EXPECT_EQ(p.received.back(), c.notice);
        EXPECT_EQ(p.hands.size(), static_cast<size_t>(c.hand));
        EXPECT_EQ(CountOf(p.received, "103 200"), 0);
    }
}

// Every seat deals in turn over several hands; whatever the seed, the run ends normally and what
// the client saw adds up to the server's mirror.
TEST(TableMode, ManySeedsAndHandsKeepTheMirrorExact)
{
    for (uint64_t seed = 1; seed <= 20; ++seed)
        for (auto policy : {TableClient::FIRST_OFFER, TableClient::DECLARE_READY}) {
            TABLE_OPTIONS options = Seed(seed, 4);
            options.bFlowers = seed % 3 != 0;
            PlayedTable p = PlayTable(options, policy);
            ASSERT_EQ(p.nExit, 0) << "seed " << seed << ": " << p.error;
            ASSERT_EQ(p.hands.size(), 4u) << seed;
            ASSERT_EQ(VisibleEndLines(p.log), p.mirror) << "seed " << seed;
        }
}

// The Auto button hands the local seat to the server: no more offers, the hand still ends with an
// exact mirror; pressed again it gives the seat back.
TEST(TableMode, TheAutoButtonHandsTheLocalSeatToTheServerAndBack)
{
    for (int type : {13, 0, 11}) {
        PlayedTable p = PlayTable(Seed(22), TableClient::FIRST_OFFER,
                                  [&](TableClient& c) { c.Sabotage(type, "103 136"); });
        ASSERT_EQ(p.nExit, 0) << type << ": " << p.error;
        auto on = std::find(p.received.begin(), p.received.end(), "103 201 1 0");
        ASSERT_NE(on, p.received.end()) << type;
        EXPECT_EQ(std::count_if(on, p.received.end(),
                                [](const std::string& l) { return l.rfind("103 228 ", 0) == 0; }),
                  0);
        EXPECT_EQ(VisibleEndLines(p.log), p.mirror) << type;
    }
    PlayedTable p = PlayTable(Seed(22, 2), TableClient::FIRST_OFFER, [](TableClient& c) {
        c.Sabotage(13, "103 136");
        c.SendOn("103 178", "103 136", 2); // pressed again once the second hand is dealt
    });
    ASSERT_EQ(p.nExit, 0) << p.error;
    auto off = std::find(p.received.begin(), p.received.end(), "103 201 0 0");
    ASSERT_NE(off, p.received.end());
    EXPECT_GT(std::count_if(off, p.received.end(),
                            [](const std::string& l) { return l.rfind("103 228 ", 0) == 0; }),
              0);
    EXPECT_EQ(VisibleEndLines(p.log), p.mirror);
}

// With purchases on, the item list comes with the set-up and the token counts before each deal;
// a purchase is sold while tokens are left (the ready line it owes may come later in the hand) or
// refused, and an item that was not offered is a protocol break.
TEST(TableMode, TokenItemsAreOfferedSoldAndRefused)
{
    const std::string list = "103 211 0 3 3 Item1 1 1 0 Item2 2 1 0 Item3 3 1 0";
    auto counts = [](int left) {
        return "103 210 p0 0 0 0 " + std::to_string(left) + " b1 0 0 0 0 b2 0 0 0 0 b3 0 0 0 0";
    };
    struct {
        int buy;
        std::vector<std::string> answers;  // what goes out at the first deal
        std::vector<std::string> expected; // received in this order
    } cases[] = {
        {1,
         {"103 144 2", "103 145"},
         {list, "103 152", counts(3), "103 213", "103 214 1", counts(2)}},
        {1, {"103 144 3", "103 120"}, {list, counts(3), "103 213", "103 214 1", counts(2)}},
        {2, {"103 144 2", "103 145"}, {list, counts(3), "103 212 144 0 0", counts(3)}},
    };
    for (const auto& c : cases) {
        TABLE_OPTIONS options = Seed(1, 2);
        options.nBuy = c.buy;
        PlayedTable p = PlayTable(options, TableClient::FIRST_OFFER, [&](TableClient& client) {
            client.AnswerFirstDeal(c.answers);
            // The real client's ready line after a sale comes when it reads the sale.
            if (c.answers.back() == "103 145") client.SendOn("103 213", "103 120", 1);
        });
        ASSERT_EQ(p.nExit, 0) << c.answers[0] << ": " << p.error;
        auto at = p.received.begin();
        for (const std::string& line : c.expected) {
            at = std::find(at, p.received.end(), line);
            ASSERT_NE(at, p.received.end()) << line;
        }
        EXPECT_EQ(VisibleEndLines(p.log), p.mirror);
    }
    TABLE_OPTIONS options = Seed(1);
    options.nBuy = 1;
    PlayedTable p = PlayTable(options, TableClient::FIRST_OFFER,
                              [](TableClient& client) { client.Sabotage(-1, "103 144 9"); });
    EXPECT_EQ(p.nExit, 2);
    EXPECT_NE(p.error.find("refused"), std::string::npos) << p.error;
    p = PlayTable(Seed(1), TableClient::FIRST_OFFER,
                  [](TableClient& client) { client.Sabotage(-1, "103 144 1"); });
    EXPECT_EQ(p.nExit, 2) << "nothing is sold without purchases";
}
