// The other ways to a table in the server peer's table mode: a creator's settings make the table,
// a private table's joiners wait for the chief, a watcher arrives at a hand already playing, and
// the cycle results follow the last hand.
#include "server_peer/TableClient.h"
#include "server_peer/TableHarness.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The room the stand-in names, in Big5.
const std::string kRoom = "\xAA\x46\xB0\xCF\xA4\x40\xC6\x55";

// The table-mode options with one way in switched on.
TABLE_OPTIONS Options(bool TABLE_OPTIONS::*pWay, uint64_t seed = 1)
{
    TABLE_OPTIONS options;
    options.*pWay = true;
    options.qwSeed = seed;
    options.nTimeoutMs = 3000;
    return options;
}

std::vector<int> Ints(const std::string& line)
{
    std::istringstream in(line);
    std::vector<int> values;
    for (int v = 0; in >> v;) values.push_back(v);
    return values;
}

// A client driven line by line: logs in as p0, joins, and collects what the server says.
class Exchange {
public:
    explicit Exchange(const TABLE_OPTIONS& options)
    {
        m_bStarted = table.Start(options);
        client = std::make_unique<TableClient>(table.ClientFd());
        client->Send("104 tbq50002 p0 Nick");
        std::string text;
        if (client->Next(&text) && text.starts_with("107 ")) client->Send("103 107 0 x");
    }
    // Server lines up to and including the first that starts with the prefix; empty when the
    // server went quiet first.
    std::vector<std::string> Until(const std::string& prefix)
    {
        std::vector<std::string> lines;
        std::string text;
        while (client->Next(&text, 3000)) {
            lines.push_back(text);
            if (text.starts_with(prefix)) return lines;
        }
        return {};
    }
    int Quit()
    {
        client->Send("105");
        return table.Finish();
    }
    bool Started() const { return m_bStarted; }

    InProcessTable table;
    std::unique_ptr<TableClient> client;

private:
    bool m_bStarted = false;
};

const std::string kSettings = "103 105 0 -5 12 2 0 20 1 1 1 Dragons 0 1 0 0";

std::string OptionValues()
{
    std::string values;
    for (int i = 0; i < 82; ++i) values += " " + std::to_string(i % 7);
    return values;
}

std::string OptionLine() { return "103 106 2" + OptionValues(); }

} // namespace

// The creator's two lines come after the join; the table's settings (148) and option list (172)
// are the creator's, field for field, and its flower choice makes the wall.
TEST(TableWays, TheCreatorsSettingsMakeTheTable)
{
    Exchange x(Options(&TABLE_OPTIONS::bCreate));
    ASSERT_TRUE(x.Started());
    x.client->Send("103 141");
    x.client->Send(kSettings);
    x.client->Send(OptionLine());
    std::vector<std::string> lines = x.Until("103 162 ");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "103 161 0");
    EXPECT_EQ(lines[1], "103 148 0 -5 12 2 0 20 1 1 2 Dragons " + kRoom + " 0 1 1 0 0");
    EXPECT_EQ(lines[2], "103 172" + OptionValues());
    // The server waits for the start once the records are out.
    x.Until("103 163 b3 ");
    EXPECT_EQ(x.Quit(), 0) << x.table.Error();
}

TEST(TableWays, ACreatorsSettingsOutOfRangeAreRefused)
{
    const std::string cases[] = {
        "103 105 0 0 1 1 0 15 3 1 1 T 0 0 0 1",   // a range narrower than 2
        "103 105 2 0 9 1 0 15 3 1 1 T 0 0 0 1",   // a private flag of 2
        "103 105 0 0 9 5 0 15 3 1 1 T 0 0 0 1",   // five seats
        "103 105 0 0 9 1 0 15 3 1 1 T 0 0 0",     // a field missing
        "103 105 0 0 9 1 0 15 3 1 1 T 0 0 0 1 x", // a field more
    };
    for (const std::string& line : cases) {
        Exchange x(Options(&TABLE_OPTIONS::bCreate));
        ASSERT_TRUE(x.Started());
        x.client->Send(line);
        x.client->Send(OptionLine());
        x.Until("never");
        EXPECT_EQ(x.table.Finish(), 2) << line;
        EXPECT_NE(x.table.Error().find("refused"), std::string::npos) << line;
    }
}

// The chief sits alone; three joiners sit one by one and wait. A rejected one leaves (158) and
// the next joiner takes the seat; the start comes once three are accepted, and the seating names
// the accepted three.
TEST(TableWays, APrivateTablesJoinersWaitForTheChiefsAcceptance)
{
    Exchange x(Options(&TABLE_OPTIONS::bPrivate));
    ASSERT_TRUE(x.Started());
    std::vector<std::string> lines = x.Until("103 163 b3 ");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[1].substr(0, 10), "103 148 1 ");
    const std::vector<std::string> expected = {"103 156 1 0 0 p0 Nick",        "103 162 p0",
                                               "103 163 p0 0 2 1 100000 21 1", "103 157 b1 B1 0",
                                               "103 163 b1 0 2 1 100000 21 2", "103 157 b2 B2 0",
                                               "103 163 b2 0 2 1 100000 21 3", "103 157 b3 B3 0",
                                               "103 163 b3 0 2 1 100000 21 4"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected);
    x.client->Send("103 103 b1");
    x.client->Send("103 104 b2");
    lines = x.Until("103 163 b4 ");
    EXPECT_EQ(lines, (std::vector<std::string>{"103 158 b2", "103 157 b4 B4 0",
                                               "103 163 b4 0 2 1 100000 21 3"}));
    x.client->Send("103 103 b3");
    x.client->Send("103 103 b4");
    x.client->Send("103 108");
    lines = x.Until("103 175 ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "103 152");
    EXPECT_EQ(lines[1], "103 175 p0 b1 b4 b3");
    EXPECT_EQ(x.Quit(), 0) << x.table.Error();
}

TEST(TableWays, APrivateTableRefusesAStartTooEarlyAndAnUnknownJoiner)
{
    const std::vector<std::string> cases[] = {
        {"103 103 b1", "103 103 b2", "103 108"}, // two accepted
        {"103 103 b9"},                          // nobody of that account
        {"103 104 p0"},                          // the chief
    };
    for (const auto& sends : cases) {
        Exchange x(Options(&TABLE_OPTIONS::bPrivate));
        ASSERT_TRUE(x.Started());
        x.Until("103 163 b3 ");
        for (const std::string& line : sends) x.client->Send(line);
        x.Until("never");
        EXPECT_EQ(x.table.Finish(), 2) << sends.back();
    }
}

// The watcher is a visitor at b1's table. It hears nothing of the first hand until six tiles
// lie discarded, then the table's state; from there it sees the hand to the money result and
// never a hidden tile. What the state names accounts for every tile taken from the wall.
TEST(TableWays, AWatcherArrivesAtAHandAlreadyPlayingAndSeesItToItsEnd)
{
    Exchange x(Options(&TABLE_OPTIONS::bWatch, 3));
    ASSERT_TRUE(x.Started());
    std::vector<std::string> lines = x.Until("103 152");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "103 161 1");
    EXPECT_EQ(lines[2], "103 162 b1");
    EXPECT_EQ(lines[3], "103 156 4 1 0 b1 B1 b2 B2 b3 B3 b4 B4 p0 Nick");
    // The watcher's own scene may report the seating and the readiness: they are taken.
    x.client->Send("103 119");
    std::vector<std::string> state = x.Until("103 229 3 ");
    ASSERT_EQ(state.size(), 17u);
    const char* order[] = {"103 153 ", "103 174 ", "103 173 ", "103 176 b1 b2 b3 b4", "103 194 "};
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(state[i].starts_with(order[i])) << state[i];
    const std::vector<int> wall = Ints(state[4].substr(8));
    ASSERT_GE(wall.size(), 4u);
    EXPECT_GE(wall[3], 6);
    int placed = wall[3];
    for (size_t seat = 0; seat < 4; ++seat) {
        const std::vector<int> sets = Ints(state[5 + 3 * seat].substr(8));
        const std::vector<int> flowers = Ints(state[6 + 3 * seat].substr(8));
        const std::vector<int> hand = Ints(state[7 + 3 * seat].substr(8));
        ASSERT_EQ(hand.size(), static_cast<size_t>(hand[1] + 2));
        for (size_t i = 2; i < hand.size(); ++i) EXPECT_EQ(hand[i], 1024);
        placed += hand[1] + flowers[1];
        for (size_t i = 2; i < sets.size(); i += sets[i] >= 3 ? 5 : 4)
            placed += sets[i] >= 3 ? 4 : 3;
    }
    EXPECT_EQ(placed, wall[1] + wall[2]) << state[4];
    // The money result closed by the watcher lets the table go on.
    lines = x.Until("103 198 ");
    ASSERT_FALSE(lines.empty());
    x.client->Send("103 134");
    ASSERT_EQ(x.Until("103 200"), std::vector<std::string>{"103 200"});
    bool money = false;
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("103 228 ") || line.starts_with("103 183 ")) << line;
        EXPECT_FALSE(line.starts_with("103 181 ")) << line;
        money = money || line.starts_with("103 198 ");
    }
    EXPECT_TRUE(money);
    EXPECT_EQ(x.Quit(), 0) << x.table.Error();
}

// After the last hand: 199 with each wind's result, kind and value; "ready for the next round"
// brings the game-over line, the quit ends the run without it.
TEST(TableWays, TheCycleResultsFollowTheLastHand)
{
    for (const bool stay : {true, false}) {
        TABLE_OPTIONS options = Options(&TABLE_OPTIONS::bCycle);
        InProcessTable table;
        ASSERT_TRUE(table.Start(options));
        TableClient client(table.ClientFd());
        client.SendOn("103 199 ", stay ? "103 135" : "105", 1);
        client.Play("p0");
        EXPECT_EQ(table.Finish(), 0) << table.Error();
        std::string cycle;
        for (const std::string& line : client.Received())
            if (line.starts_with("103 199 ")) cycle = line;
        const std::vector<int> values = Ints(cycle.substr(8));
        ASSERT_EQ(values.size(), 12u) << cycle;
        EXPECT_EQ(values[0] + values[1] + values[2] + values[3], 0);
        for (int w = 0; w < 4; ++w) {
            EXPECT_GE(values[4 + w], 3);
            EXPECT_LE(values[4 + w], 5);
            EXPECT_EQ(values[8 + w], values[w] / 100);
        }
        const bool gameOver = std::find(client.Received().begin(), client.Received().end(),
                                        "103 200") != client.Received().end();
        EXPECT_EQ(gameOver, stay);
    }
}
