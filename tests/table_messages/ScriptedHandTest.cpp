// A whole hand as the server scripts it: the local player p0 (chief, banker) with three bots.
// Each step is a server line or one of the player's actions; after it, the requests sent, the
// hand counts of all four seats and the discards are as the table says.
#include "table_messages/TableHarness.h"

#include "table/messages/ResultRecords.h"

#include <array>
#include <functional>

namespace {

using tabletest::TableClient;

struct Step {
    std::string line; // a server line, or "" for the action
    std::function<void(CZarn&)> action;
    std::vector<std::string> sent; // requests sent by the step
    std::array<int, 4> counts;     // hand counts of seats 0-3
    int discards;
};

TEST(ScriptedHand, DealClaimsAndWinKeepEveryCountInStep)
{
    TableClient client;
    client.FeedAll(tabletest::TableSetUp());
    const std::vector<std::string> setUp = client.Sent();
    // A record request for each of the four users, the start once all records are in, the tone.
    ASSERT_GE(setUp.size(), 10u);
    EXPECT_EQ(setUp[0], "103 114 p0");
    EXPECT_EQ(setUp[1], "103 112 p0 33 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 "
                        "24 25 26 27 28 29 30 31 32 33");
    EXPECT_EQ(setUp[7], "103 112 b3 33 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 "
                        "24 25 26 27 28 29 30 31 32 33");
    EXPECT_EQ(setUp[8], "103 108");
    EXPECT_EQ(setUp[9], "103 140 0");
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(client.Seat(seat).m_nPlayOrder, seat);
    EXPECT_EQ(client.Seat(2).m_strAccount, "b2");

    CZarn& game = *client.game;
    int kindsBefore[14] = {}, countBefore = -1;
    const std::vector<Step> steps = {
        {"153 0 0 0 0", nullptr, {}, {0, 0, 0, 0}, 0},
        {"174 3 3 4 5 0", nullptr, {}, {0, 0, 0, 0}, 0},
        {"177 0", nullptr, {}, {0, 0, 0, 0}, 0},
        // No frames run here: the deal skips what is left of the seating scene (which reports
        // the seats), and the first turn skips the deal scene (which takes the dealt tiles from
        // the wall and reports ready).
        {"179 4 8 12 16 20 24 28 32 68 69 256 257 320 328",
         nullptr,
         {"103 119"},
         {14, 13, 13, 13},
         0},
        {"",
         [&](CZarn& g) { g.CanMakeWinPattern(kindsBefore, &countBefore); },
         {},
         {14, 13, 13, 13},
         0},
        {"178", nullptr, {}, {14, 13, 13, 13}, 0},
        {"180 0 0", nullptr, {"103 120"}, {14, 13, 13, 13}, 0},
        {"228 1 0 1 0 0", nullptr, {}, {14, 13, 13, 13}, 0},
        {"",
         [](CZarn& g) { g.Discard(CZarn::CodeToKind(328)); },
         {"103 122 328"},
         {14, 13, 13, 13},
         0},
        {"182 328", nullptr, {}, {13, 13, 13, 13}, 1},
        {"180 1 0", nullptr, {}, {13, 13, 13, 13}, 1},
        {"181", nullptr, {}, {13, 14, 13, 13}, 1},
        {"182 70", nullptr, {}, {13, 13, 13, 13}, 2},
        {"228 133120 0 2 11 68 69 17", nullptr, {}, {13, 13, 13, 13}, 2},
        {"", [](CZarn& g) { g.MakeTriplet(); }, {"103 126 68 69"}, {13, 13, 13, 13}, 2},
        {"180 0 0", nullptr, {}, {13, 13, 13, 13}, 2},
        {"186 68 69", nullptr, {}, {11, 13, 13, 13}, 1},
        {"228 1 0 1 0 0", nullptr, {}, {11, 13, 13, 13}, 1},
        {"",
         [](CZarn& g) { g.Discard(CZarn::CodeToKind(320)); },
         {"103 122 320"},
         {11, 13, 13, 13},
         1},
        {"182 320", nullptr, {}, {10, 13, 13, 13}, 2},
        {"180 1 0", nullptr, {}, {10, 13, 13, 13}, 2},
        {"181", nullptr, {}, {10, 14, 13, 13}, 2},
        {"182 260", nullptr, {}, {10, 13, 13, 13}, 3},
        {"180 2 0", nullptr, {}, {10, 13, 13, 13}, 3},
        {"181", nullptr, {}, {10, 13, 14, 13}, 3},
        {"182 36", nullptr, {}, {10, 13, 13, 13}, 4},
        {"228 131076 0 2 2 17", nullptr, {}, {10, 13, 13, 13}, 4},
        {"", [](CZarn& g) { g.DeclareWin(); }, {"103 131"}, {10, 13, 13, 13}, 4},
        {"195 0 36", nullptr, {}, {11, 13, 13, 13}, 3},
        {"196 0 0", nullptr, {}, {11, 13, 13, 13}, 3},
        {"198 300 -100 -100 -100 300 -100 -100 -100", nullptr, {}, {11, 13, 13, 13}, 3},
    };
    int frontDrawsAfterDeal = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line.empty() ? "action" : step.line);
        if (step.action)
            step.action(game);
        else
            client.Feed(step.line);
        EXPECT_EQ(client.Sent(), step.sent);
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(client.Seat(seat).m_nPrivateHandCount, step.counts[seat]) << seat;
        EXPECT_EQ(game.m_nDiscardCount, step.discards);
        if (step.line == "180 0 0" && frontDrawsAfterDeal < 0)
            frontDrawsAfterDeal = game.m_nFrontDrawCount;
        if (step.line == "177 0") {
            // Dice 3 + 4 + 5 = 12 below 18: the wall opens on seat 0 at stack 12.
            EXPECT_EQ(game.m_nStockpileIteratorOfSeatBegin, 0);
            EXPECT_EQ(game.m_nStockpileIteratorOfIndexBegin, 12);
            EXPECT_EQ(game.m_nStockpileIteratorOfIndexEnd, 11);
        }
        if (step.line == "186 68 69") {
            // Before the pung no single discard left a one-tile wait; after it, discarding the
            // hit dragon waits on 3, 6 and 9 WAN.
            EXPECT_EQ(countBefore, 0);
            const PLAYER& own = client.Seat(0);
            ASSERT_EQ(own.m_nExposedSetCount, 1);
            EXPECT_EQ(own.m_aExposedSet[0].nType, EXPOSED_TRIPLET);
            EXPECT_EQ(
                (std::vector<int>(own.m_aExposedSet[0].nTile, own.m_aExposedSet[0].nTile + 3)),
                (std::vector<int>{68, 70, 69}));
            int kinds[14] = {}, count = 0;
            EXPECT_EQ(game.CanMakeWinPattern(kinds, &count), 1);
            EXPECT_EQ(std::vector<int>(kinds, kinds + count), std::vector<int>{13});
        }
    }
    EXPECT_EQ(frontDrawsAfterDeal, 53);
    EXPECT_EQ(game.m_nFrontDrawCount, 53 + 3);
    EXPECT_EQ(client.Hand(0), (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 256, 257, 36}));
    EXPECT_EQ(client.Discards(), (std::vector<int>{328, 320, 260}));
    EXPECT_EQ(g_nWinnerSeat, 0);
    EXPECT_EQ(g_nWinKind, WIN_KIND_DISCARD);
    EXPECT_EQ(client.Seat(0).m_nMoneyLast, 300);
    EXPECT_EQ(client.Seat(1).m_nMoneyTotal, -100);
    EXPECT_EQ(game.m_ePhase, 2);
}

} // namespace
