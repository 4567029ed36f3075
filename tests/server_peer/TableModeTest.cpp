// The server peer's table mode against the tests' own client: whole hands to the money result and
// the end, the mirror lines agreeing with what was sent, refused requests, the log format.
#include "server_peer/TableClient.h"
#include "server_peer/TableHarness.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct PlayedTable {
    int nExit = -1;
    bool bPlayed = false;
    std::string log, error, failure;
    std::vector<HandEvents> hands;
    std::vector<std::string> mirror;
    std::vector<std::string> sent;
};

PlayedTable PlayTable(TABLE_OPTIONS options, TableClient::Policy policy = TableClient::FIRST_OFFER)
{
    options.nTimeoutMs = 5000;
    InProcessTable table;
    PlayedTable played;
    if (!table.Start(options)) return played;
    TableClient client(table.ClientFd(), policy);
    played.bPlayed = client.Play("p0");
    played.nExit = table.Finish();
    played.log = table.Log();
    played.error = table.Error();
    played.failure = client.Failure();
    played.hands = client.Hands();
    played.mirror = client.MirrorLines();
    played.sent = client.Sent();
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
        std::printf("seed %3llu exit %d%s%s%s%s%s %s\n", static_cast<unsigned long long>(seed), p.nExit,
                    e.bExhausted ? " exhausted" : "", e.bKong ? " kong" : "", e.bLocalFlower ? " flower" : "",
                    e.bLocalDiscardWin ? " local-discard-win" : "", e.bLocalSelfDrawn ? " local-self-drawn" : "",
                    p.error.c_str());
    }
}

TEST(TableMode, SeedOnePlaysAWholeHand)
{
    PlayedTable p = PlayTable(Seed(1));
    EXPECT_TRUE(p.bPlayed) << p.failure;
    EXPECT_EQ(p.nExit, 0) << p.error;
    EXPECT_EQ(VisibleEndLines(p.log), p.mirror) << p.log;
    if (getenv("SHOWLOG")) std::puts(p.log.c_str());
}
