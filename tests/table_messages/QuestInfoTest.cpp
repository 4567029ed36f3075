// The quest message: the own rank level and rewards that the licence screen shows, the level step
// that waits for the ceremony, and what another player's quests or a level without a rank do.
#include "table_messages/TableHarness.h"

#include "table/views/rites/RitesState.h"

#include <string>
#include <vector>

namespace {

using tabletest::TableClient;

// Holds the level, the pending step and the reward rows as plain values, so that a case can be
// compared with its expected result in three checks.
struct Kept {
    int32_t nLevel;
    int32_t bPending;
    std::vector<std::vector<int32_t>> items; // id, type, value
};

// Only the first g_nQuestItemCount rows are read; whatever lies behind them in the array does not
// count.
Kept Read(TableClient& client)
{
    Kept kept{g_nLicenseLevel, client.game->m_bLevelUpPending, {}};
    for (int i = 0; i < g_nQuestItemCount; ++i)
        kept.items.push_back({g_aQuestItem[i].nID, g_aQuestItem[i].nType, g_aQuestItem[i].nValue});
    return kept;
}

TEST(QuestInfo, TheOwnLevelAndRewardsAreKeptAndALevelStepWaitsForTheCeremony)
{
    struct Case {
        const char* pszName;
        std::vector<std::string> lines; // after a level 3 already known
        int32_t nLevel;
        int32_t bPending;
        std::vector<std::vector<int32_t>> items;
    };
    // After the account, level and level text come the number of rewards and then id, type and
    // value for each. The type is kept one lower than it is sent: 2 2 3960 becomes {2, 1, 3960}.
    // Level 17 leaves the known 3 but still replaces the rows, here with none.
    const std::vector<Case> cases = {
        {"a step up with money, a medal and another reward",
         {"236 p0 4 Level4 3 1 1 500 2 2 3960 7 3 1 done done"},
         4,
         1,
         {{1, 0, 500}, {2, 1, 3960}, {7, 2, 1}}},
        {"the same level again is no step",
         {"236 p0 3 Level3 1 1 1 200 done done"},
         3,
         0,
         {{1, 0, 200}}},
        {"a lower level is no step", {"236 p0 2 Level2 0 done done"}, 2, 0, {}},
        {"a level without a rank keeps the known one", {"236 p0 17 Level17 0 done done"}, 3, 0, {}},
        {"a reward of an unknown type has no row",
         {"236 p0 3 Level3 2 1 4 10 1 1 300 done done"},
         3,
         0,
         {{1, 0, 300}}},
        {"another player's quests leave the own ones",
         {"236 b1 9 Level9 1 1 1 500 done done"},
         3,
         0,
         {{5, 0, 1000}}},
        {"a message cut short changes nothing",
         {"236 p0 9 Level9 2 1 1 500"},
         3,
         0,
         {{5, 0, 1000}}},
    };
    for (const Case& c : cases) {
        TableClient client;
        client.FeedAll(tabletest::TableSetUp());
        // Level and rows are globals that outlive the client, so each case sets them again.
        g_nLicenseLevel = 3;
        g_nQuestItemCount = 1;
        // Id 5 appears in none of the messages, so finding this row afterwards proves that the old
        // list was left alone.
        g_aQuestItem[0] = {5, 0, 1000};
        client.FeedAll(c.lines);
        const Kept kept = Read(client);
        EXPECT_EQ(kept.nLevel, c.nLevel) << c.pszName;
        EXPECT_EQ(kept.bPending, c.bPending) << c.pszName;
        EXPECT_EQ(kept.items, c.items) << c.pszName;
    }
    // Cleared so that tests running later do not start with this level and these rows.
    g_nLicenseLevel = 0;
    g_nQuestItemCount = 0;
}

TEST(QuestInfo, MoreRewardsThanTheListHoldsAreRefusedWhole)
{
    TableClient client;
    client.FeedAll(tabletest::TableSetUp());
    g_nLicenseLevel = 1;
    g_nQuestItemCount = 0;
    std::string line = "236 p0 2 Level2 " + std::to_string(QUEST_ITEM_LIMIT + 1);
    // The loop runs to the limit inclusive, giving as many rewards as the count announces. The
    // line is therefore complete and is refused for its size, not for being cut short.
    for (int i = 0; i <= QUEST_ITEM_LIMIT; ++i) line += " 1 1 200";
    client.Feed(line + " done done");
    EXPECT_EQ(g_nQuestItemCount, 0);
    // Going from level 1 to 2 would be a step, so a 0 here shows that the level part was dropped
    // too.
    EXPECT_EQ(client.game->m_bLevelUpPending, 0);
    // The most the list holds is taken.
    line = "236 p0 2 Level2 " + std::to_string(QUEST_ITEM_LIMIT);
    for (int i = 0; i < QUEST_ITEM_LIMIT; ++i) line += " 1 1 200";
    // The same client is used again: the step becomes pending only because the refused line left
    // the level at 1.
    client.Feed(line + " done done");
    EXPECT_EQ(g_nQuestItemCount, QUEST_ITEM_LIMIT);
    EXPECT_EQ(client.game->m_bLevelUpPending, 1);
    g_nLicenseLevel = 0;
    g_nQuestItemCount = 0;
}

} // namespace
