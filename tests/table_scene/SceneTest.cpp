// The scene of the seating and the deal on the settable clock, with the widgets of the generated
// tree: the states in order with the frames each wait lasts, the lines the server gets, the
// skip from every state, and waits that the seat-panel task never cuts short.
#include "SceneTestSupport.h"

#include "gui/Animation.h"
#include "gui/Factory.h"
#include "table/messages/ResultRecords.h"
#include "table/model/Wall.h"

#include <sstream>

namespace {

using scenetest::DataTree;
using scenetest::SceneGame;

const std::vector<std::string> kTable = {
    "161 0",
    "148 0 0 0 1 0 8 3 1 0 Table1 ZONEHALL 0 1 0 0 1",
    "156 1 0 3 p0 N0 b1 B1 b2 B2 b3 B3",
    "162 p0",
    "163 p0 0 2 1 100000 21 1",
    "163 b1 0 2 1 100000 21 2",
    "163 b2 0 2 1 100000 21 3",
    "163 b3 0 2 1 100000 21 4",
    "152",
};
const std::vector<std::string> kDeal = {
    "153 0 0 0 0",
    "174 3 1 1 2 0",
    "177 0",
    "179 4 8 12 16 20 24 28 32 36 68 72 76 80 84",
};

// The states as the frames ran them, a repeated state written once with its count: "47x16".
class Trace {
public:
    void Add(int nState)
    {
        if (!m_states.empty() && m_states.back().first == nState)
            ++m_states.back().second;
        else
            m_states.push_back({nState, 1});
    }
    std::string Text() const
    {
        std::ostringstream out;
        for (const auto& [state, count] : m_states) {
            if (out.tellp() > 0) out << " ";
            out << state;
            if (count > 1) out << "x" << count;
        }
        return out.str();
    }

private:
    std::vector<std::pair<int, int>> m_states;
};

// Frames until the scene rests (stopped, or waiting for the server after the seating).
std::string RunScene(SceneGame& g, int nLimit = 600)
{
    Trace trace;
    for (int i = 0; i < nLimit; ++i) {
        CZarn& game = *g.game;
        if (game.m_bSceneStopped) break;
        if (game.m_eSceneState == SCENE_EVENT_WAIT && game.m_eSceneResumeState == SCENE_EVENT_WAIT)
            break;
        // The state as the frame's drawing runs it, after the data update of the frame.
        g.service.dwNow += 66;
        game.UpdateData();
        trace.Add(game.m_eSceneState);
        game.UpdateGraphic();
    }
    return trace.Text();
}

std::vector<std::string> Requests(SceneGame& g, int nCode)
{
    std::vector<std::string> out;
    const std::string prefix = "103 " + std::to_string(nCode);
    for (const std::string& line : g.Sent())
        if (line == prefix || line.starts_with(prefix + " ")) out.push_back(line);
    return out;
}

// A loaded scene: the table's users and seats, the dice and winds of the generated tree.
struct LoadedScene {
    DataTree tree;
    std::unique_ptr<SceneGame> g;
    bool Make()
    {
        if (!tree.Make()) return false;
        g = std::make_unique<SceneGame>(2);
        for (const std::string& line : kTable) g->Feed(line);
        g->game->LoadDice();
        g->game->LoadWindTileForSequence();
        g->Sent();
        return true;
    }
};

TEST(Scene, TheSeatingRunsItsStatesWithTheirWaitsAndReportsTheSeatsOnce)
{
    LoadedScene s;
    if (!s.Make()) GTEST_SKIP() << "no generated data";
    SceneGame& g = *s.g;
    g.Feed("175 p0 b1 b2 b3");
    const std::string trace = RunScene(g);
    // The panel tasks first; the throw of 8 frames of 80 ms, one frame step per drawn frame; the
    // waits of 1000, 900, 900, 1800, 1000 and 1000 ms at 66 ms a frame; no seat panels in this
    // build, so 13 and 14 pass on at once.
    EXPECT_EQ(
        trace,
        "48x5 0 48x8 1 2 47x16 3 4 47x14 5 6 47x14 7 8 47x28 9 10 47x16 11 12 47x16 13 14 15");
    EXPECT_EQ(Requests(g, 119).size(), 1u);
    // The seats' winds show their play order; the chief's seat threw.
    EXPECT_EQ(g.game->m_pThrowInUse, g.game->m_apThrowDice[0]);
    EXPECT_EQ(static_cast<CGAnimation*>(g.game->m_apDiceFace[2])->GetFrame(),
              g.game->m_anDice[5] - 1);
    for (int i = 0; i < 10; ++i) g.Frame();
    EXPECT_EQ(g.game->m_eSceneState, SCENE_EVENT_WAIT);
    EXPECT_TRUE(Requests(g, 119).empty());
}

TEST(Scene, TheDealThrowsFromTheDrawStartDealsFiftyThreeTilesAndReportsReady)
{
    LoadedScene s;
    if (!s.Make()) GTEST_SKIP() << "no generated data";
    SceneGame& g = *s.g;
    g.Feed("175 p0 b1 b2 b3");
    RunScene(g);
    g.Sent();
    for (const std::string& line : kDeal) g.Feed(line);
    const int nWallBefore = g.game->GetStockpileTileCount();
    const std::string trace = RunScene(g);
    // Dice 1, 1, 2 from seat 0: seat (0 - 4 % 4 + 5) % 4 = 1 throws. Without the wall and hand
    // pictures the deal states pass on at once.
    EXPECT_EQ(trace, "16 48x8 17 18 47x16 19 20 47x14 21 22 47x14 23 24 47x16 25 27 28 29 30 31 32 "
                     "33 34 35 36 37 "
                     "38 39 40 41 42 43 44 45 46");
    EXPECT_EQ(g.game->m_pThrowInUse, g.game->m_apThrowDice[1]);
    EXPECT_EQ(nWallBefore - g.game->GetStockpileTileCount(), 53);
    EXPECT_EQ(Requests(g, 120).size(), 1u);
    EXPECT_EQ(g.game->m_bSceneStopped, 1);
    EXPECT_EQ(g.game->m_eSceneState, SCENE_IDLE);
}

// With token items and tokens left the deal ends on the purchase screen, which tells the server
// when the choice is over; when that screen cannot be built the end of the choice goes out at
// once instead of leaving the table waiting.
TEST(Scene, TheDealEndsOnThePurchaseScreenOrTellsTheChoiceIsOverWithoutIt)
{
    for (bool bScript : {true, false}) {
        DataTree tree;
        std::set<std::string> leftOut;
        if (!bScript) leftOut.insert("Data/Regular/buy_token_unicode.txt");
        if (!tree.Make(leftOut)) GTEST_SKIP() << "no generated data";
        SceneGame g(2);
        for (const std::string& line : kTable) g.Feed(line);
        g.Feed("211 0 3 3 Item1 1 1 0 Item2 2 1 0 Item3 3 1 0");
        g.Feed("175 p0 b1 b2 b3");
        RunScene(g);
        g.Sent();
        for (const std::string& line : kDeal) g.Feed(line);
        RunScene(g);
        const std::vector<std::string> sent = g.Sent();
        g_nItemCount = 0;
        g_wTokenCount = g_wTokenTotal = 0;
        EXPECT_EQ(g.game->m_bSceneStopped, 1) << bScript;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "103 120"), 0) << bScript;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "103 145"), bScript ? 0 : 1);
        const bool bShown = g.game->m_pBuyTokenDlg && g.game->m_pBuyTokenDlg->IsVisible() == 1;
        EXPECT_EQ(bShown, bScript);
    }
}

TEST(Scene, WithTheTilePicturesEveryDealStateWaitsOnTheDrawnFrames)
{
    LoadedScene s;
    if (!s.Make()) GTEST_SKIP() << "no generated data";
    SceneGame& g = *s.g;
    CZarn& game = *g.game;
    for (int step = 0; step <= 4; ++step) game.Loading(step);
    g.Feed("175 p0 b1 b2 b3");
    RunScene(g);
    g.Sent();
    for (const std::string& line : kDeal) g.Feed(line);
    const std::string trace = RunScene(g);
    // The wall shows for 500 ms, each seat's tiles for 300 ms, the dealer's last tile for 50 ms
    // and the covered hands for 100 ms, at 66 ms a frame.
    std::string deal;
    for (int state = 28; state <= 43; ++state) deal += " " + std::to_string(state) + " 47x5";
    EXPECT_EQ(trace, "16 48x8 17 18 47x16 19 20 47x14 21 22 47x14 23 24 47x16 25 27 47x8" + deal +
                         " 44 47 45 47x2 46");
    EXPECT_EQ(Requests(g, 120).size(), 1u);
    // The hands stand sorted; the own hand shows its tiles.
    for (int p = 1; p < 14; ++p)
        EXPECT_LE(game.m_aryPlayer[0].m_aPrivateHand[p - 1], game.m_aryPlayer[0].m_aPrivateHand[p]);
}

TEST(Scene, TheThrowerOfTheDealIsCountedFromTheDrawStartSeat)
{
    SceneGame g(2);
    for (const std::string& line : kTable) g.Feed(line);
    g.Feed("175 p0 b1 b2 b3");
    struct Case {
        int start;
        int dice[3];
        int seat;
    };
    const Case cases[] = {
        {0, {1, 1, 2}, 1}, {0, {1, 1, 1}, 2}, {1, {1, 1, 2}, 2},
        {3, {2, 2, 2}, 2}, {2, {6, 6, 6}, 1}, {3, {1, 1, 4}, 2},
    };
    for (const Case& c : cases) {
        g.game->m_strDrawStart = g.game->m_aryPlayer[c.start].m_strAccount;
        for (int i = 0; i < 3; ++i) g.game->m_anDice[i] = c.dice[i];
        g.game->m_eSceneState = SCENE_THROW_DEAL_DICE;
        EXPECT_EQ(g.game->SceneThrowerSeat(), c.seat)
            << c.start << ": " << c.dice[0] << c.dice[1] << c.dice[2];
    }
}

TEST(Scene, TheSkipEndsFromEveryStateAndStopsWhereNothingMoves)
{
    for (int state = 0; state <= SCENE_STAND_HANDS; ++state) {
        SCOPED_TRACE(testing::Message() << "from state " << state);
        LoadedScene s;
        if (!s.Make()) GTEST_SKIP() << "no generated data";
        SceneGame& g = *s.g;
        g.Feed("175 p0 b1 b2 b3");
        if (state > SCENE_SEATS_ARRANGED)
            for (const std::string& line : kDeal) g.Feed(line);
        g.game->m_bSceneStopped = 0;
        g.game->m_eSceneState = state;
        g.game->m_eSceneResumeState = state;
        g.game->SkipSceneAnimation();
        if (state <= SCENE_SEATS_ARRANGED) {
            EXPECT_EQ(g.game->m_eSceneState, SCENE_EVENT_WAIT);
            EXPECT_EQ(g.game->m_eSceneResumeState, SCENE_EVENT_WAIT);
            EXPECT_EQ(Requests(g, 119).size(), 1u);
        } else {
            EXPECT_EQ(g.game->m_bSceneStopped, 1);
            EXPECT_EQ(g.game->m_eSceneState, SCENE_IDLE);
            EXPECT_EQ(Requests(g, 120).size(), 1u);
        }
        // The frames after it have nothing left to run.
        for (int i = 0; i < 3; ++i) g.Frame();
        EXPECT_TRUE(g.game->m_bSceneStopped == 1 ||
                    g.game->m_eSceneResumeState == SCENE_EVENT_WAIT);
    }
}

TEST(Scene, ASkipOnAStateThatCannotMoveStopsThereAndTheFramesRetryIt)
{
    struct Case {
        const char* what;
        int state;
        void (*block)(CZarn&);
        const char* line;
    };
    const Case cases[] = {
        {"the chief not in the user list", SCENE_THROW_SEAT_DICE,
         [](CZarn& game) { game.ClearUserList(); }, "m_szChief not in user list!"},
        {"an empty wall", 30,
         [](CZarn& game) {
             while (game.RemoveOneInStockpileAtFront() == 0) {}
         },
         "RemoveOneInStockpileAtFront fail at BANKERS_OPPOSITION_TAKE_1ST_SET_TILE!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedScene s;
        if (!s.Make()) GTEST_SKIP() << "no generated data";
        SceneGame& g = *s.g;
        g.Feed("175 p0 b1 b2 b3");
        for (const std::string& line : kDeal) g.Feed(line);
        c.block(*g.game);
        g.game->m_bSceneStopped = 0;
        g.game->m_eSceneState = c.state;
        g.game->m_eSceneResumeState = c.state;
        g.game->SkipSceneAnimation();
        EXPECT_EQ(g.game->m_eSceneState, c.state);
        EXPECT_TRUE(g.log.Has(c.line));
        EXPECT_TRUE(g.log.Has("makes no progress"));
        const size_t nLines = g.log.lines.size();
        g.Frame();
        EXPECT_EQ(g.game->m_eSceneState, c.state);
        EXPECT_GT(g.log.lines.size(), nLines);
    }
}

TEST(Scene, TheSeatPanelTaskNeverCutsATimedWaitShort)
{
    LoadedScene s;
    if (!s.Make()) GTEST_SKIP() << "no generated data";
    SceneGame& g = *s.g;
    g.Feed("175 p0 b1 b2 b3");
    // Up to the wait of the first die face.
    for (int i = 0; i < 200 && g.game->m_eSceneResumeState != SCENE_STOP_SEAT_DIE_2; ++i) g.Frame();
    ASSERT_EQ(g.game->m_eSceneState, SCENE_TIMED_WAIT);
    // The four seat panels are there, a next-step task starts while it waits, and the data
    // update runs ten times a frame.
    for (int seat = 0; seat < 4; ++seat)
        g.game->m_aryPlayer[seat].m_pSeatPanel =
            static_cast<CGObject*>(CreateObject(OBJECT_KIND_DIALOG));
    g.game->TaskAdd(CreateNextScaneAnimationStepTask());
    uint32_t dwWaited = 0;
    while (g.game->m_eSceneState == SCENE_TIMED_WAIT && dwWaited < 5000) {
        for (int i = 0; i < 10; ++i) {
            g.service.dwNow += 6;
            g.game->UpdateData();
        }
        dwWaited += 60;
        g.game->UpdateGraphic();
    }
    EXPECT_GE(dwWaited, 900u);
    EXPECT_LT(dwWaited, 1000u);
    EXPECT_EQ(g.game->m_eSceneState, SCENE_STOP_SEAT_DIE_2);
    for (int seat = 0; seat < 4; ++seat) g.game->m_aryPlayer[seat].m_pSeatPanel = nullptr;
}

} // namespace
