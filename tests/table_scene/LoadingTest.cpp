// Loading the table frame by frame on the generated installation tree: each step once and in
// order behind the bar, the lobby told in order at the end, and a missing file at any step
// written in the log without stopping the load.
#include "SceneTestSupport.h"

#include "gui/Animation.h"
#include "table/loading/PhraseTables.h"

namespace {

using scenetest::DataTree;
using scenetest::SceneGame;

// Upper bound on frames, so that a load that never ends fails an expectation instead of hanging
// the test.
constexpr int kFrameLimit = 400;

// What one load did, seen from outside. The three lists run in parallel, with one entry for each
// frame in which the step counter changed.
struct LoadTrace {
    std::vector<int> steps;     // the step that ran, in order
    std::vector<int> barFrames; // the bar's frame when it ran
    std::vector<int> runs;      // the steps run by then
    int frames = 0;             // frames until the lobby heard "status 2"
};

// Drives frames until the lobby's latest message is "status 2" or the limit is reached. It looks
// at the step counter after each frame, so two steps run in a single frame would leave one entry
// and a gap in runs, such as 1, 3.
LoadTrace RunLoad(SceneGame& g)
{
    LoadTrace trace;
    int nLastRuns = 0;
    for (; trace.frames < kFrameLimit; ++trace.frames) {
        g.Frame();
        CZarn& game = *g.game;
        if (game.m_nLoadingStepsRun != nLastRuns) {
            nLastRuns = game.m_nLoadingStepsRun;
            trace.steps.push_back(game.m_nLastLoadingStep);
            trace.runs.push_back(nLastRuns);
            auto* pBar = static_cast<CGAnimation*>(game.m_pLoadingBar);
            // -1 stands for a load without a bar, so the trace also works when the bar could not
            // be built.
            trace.barFrames.push_back(pBar ? pBar->GetFrame() : -1);
        }
        // Checked after recording, so a step run in the last frame is kept. The break skips the
        // increment: a load ending in its tenth frame gives 9, while one that never ends gives
        // exactly kFrameLimit.
        if (!g.service.lobby.empty() && g.service.lobby.back() == "status 2") break;
    }
    return trace;
}

// Runs a complete load for two launch modes. They share the same steps and differ in the lobby
// messages, where mode 3 adds "new table" before the final status.
TEST(Loading, EveryStepRunsOnceInOrderBehindTheBarAndTheLobbyHearsInOrder)
{
    struct Case {
        int mode;
        std::vector<std::string> lobby;
    };
    const Case cases[] = {
        {2, {"register", "encoded nickname", "status 2"}},
        {3, {"register", "encoded nickname", "new table", "status 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "launch mode " << c.mode);
        DataTree tree;
        if (!tree.Make()) GTEST_SKIP() << "no generated data";
        SceneGame g(c.mode);
        // The bar and background are loaded before the steps are scheduled, so the bar is already
        // there when step 0 runs and its first recorded frame is 0, not -1.
        ASSERT_EQ(g.game->LoadLoadingBar(), 1);
        ASSERT_EQ(g.game->LoadRoomBackground("", ""), 1);
        EXPECT_STREQ(g.game->m_pBackground->GetGraphicFile(), ".\\Data\\ChineseTrad\\backp.bmp");
        ASSERT_EQ(g.game->ScheduleInitResourceLoading(), 1);
        const LoadTrace trace = RunLoad(g);
        ASSERT_LT(trace.frames, kFrameLimit) << "the load never ended";
        EXPECT_EQ(trace.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        // Counts rising by one show that no frame ran two steps, which the step list alone would
        // not prove.
        EXPECT_EQ(trace.runs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The bar moves on before each step from the second; the initial data comes after step 7.
        EXPECT_EQ(trace.barFrames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 7}));
        EXPECT_EQ(g.service.lobby, c.lobby);
        // At the end the bar has made its last advance and is hidden; the scene's widgets exist.
        auto* pBar = static_cast<CGAnimation*>(g.game->m_pLoadingBar);
        EXPECT_EQ(pBar->GetFrame(), 8);
        EXPECT_EQ(pBar->IsVisible(), 0);
        for (CGObject* pThrow : g.game->m_apThrowDice) EXPECT_NE(pThrow, nullptr);
        EXPECT_EQ(g.game->AllWindTilesPresent(), 1);
        EXPECT_NE(g.game->m_pToolTip, nullptr);
        // Both ends of this table fit 78 plus the index: 78 + 127 = 205. The second table does not
        // follow such a rule, as neighbouring entries 39 and 40 go down from 228 to 227, so single
        // entries are checked.
        EXPECT_EQ(g_nPhraseTextID[0], 78);
        EXPECT_EQ(g_nPhraseTextID[127], 205);
        EXPECT_EQ(g_nPhraseTextIDTable2[2][39], 228);
        EXPECT_EQ(g_nPhraseTextIDTable2[2][40], 227);
        EXPECT_EQ(g_nPhraseTextIDTable2[7][40], 322);
        EXPECT_EQ(g_nPhraseTextIDTable2[0][0], -1);
        // The loading music was started and has stopped again.
        EXPECT_FALSE(IsValidHandle(g.game->m_hBGM));
        // Nothing goes to the game server.
        EXPECT_TRUE(g.Sent().empty());
    }
}

// Each case leaves one file out of the tree and expects its log line, all nine steps and the
// closing lobby message.
TEST(Loading, AMissingFileAtAnyStepIsLoggedAndTheLoadStillEnds)
{
    struct Case {
        const char* file;
        const char* line;
        // Expected results of the two loads made before scheduling. A 0 here must not keep the
        // steps from running.
        int barBuilt;
        int backgroundShown;
    };
    const Case cases[] = {
        {"Data/Regular/loadingbar.txt",
         "CZarn::LoadLoadingBar: OpenResourceScript(loadingbar.txt) fail!", 0, 1},
        {"Data/Regular/loadingbar.bmp", "CZarn::LoadLoadingBar: SmartReadResource(", 0, 1},
        {"Data/ChineseTrad/backp.bmp", "CZarn::LoadBackground(backp.bmp): ReadGraphicFile fail!", 1,
         0},
        {"Data/Regular/throw_dice_unicode.txt", "OpenResourceScript(throw_dice_unicode.txt) fail!",
         1, 1},
        {"Data/Regular/dice_rotate_unicode.txt",
         "OpenResourceScript(dice_rotate_unicode.txt) fail!", 1, 1},
        {"Data/Regular/dice_unicode.txt", "OpenResourceScript(dice_unicode.txt) fail!", 1, 1},
        {"Data/Regular/wind_4_sequence_unicode.txt",
         "OpenResourceScript(wind_4_sequence_unicode.txt) fail!", 1, 1},
        {"Data/Regular/mahjong_option_unicode.txt",
         "CZarn::LoadMahJongOption: guiCreateDialog(2527) fail!", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DataTree tree;
        // The first argument of Make lists the files to leave out.
        if (!tree.Make({c.file})) GTEST_SKIP() << "no generated data";
        SceneGame g(2);
        EXPECT_EQ(g.game->LoadLoadingBar(), c.barBuilt);
        EXPECT_EQ(g.game->LoadRoomBackground("", ""), c.backgroundShown);
        ASSERT_EQ(g.game->ScheduleInitResourceLoading(), 1);
        const LoadTrace trace = RunLoad(g);
        EXPECT_LT(trace.frames, kFrameLimit) << "the load never ended";
        EXPECT_EQ(trace.steps.size(), 9u);
        EXPECT_TRUE(g.log.Has(c.line)) << testing::PrintToString(g.log.lines);
        // The same three messages as a complete load in mode 2: a missing file does not change
        // what the lobby is told.
        EXPECT_EQ(g.service.lobby.size(), 3u);
    }
}

TEST(Loading, TheRoomTablePicksThePictureByZoneAndHall)
{
    DataTree tree;
    if (!tree.Make()) GTEST_SKIP() << "no generated data";
    SceneGame g(2);
    char szZone[4096] = {};
    // Reads a zone name from the string resources. The buffer is shared by all calls, so the text
    // is returned as a copy that the next call cannot overwrite.
    auto text = [&](int nID) {
        g.service.LoadRCString(nID, szZone, sizeof szZone);
        return std::string(szZone);
    };
    struct Case {
        std::string zone, hall;
        const char* picture;
    };
    // Covers the fallbacks as well: an unlisted hall in zone 18 gets backguild.bmp, and an unknown
    // or empty zone gets backp.bmp. The names written as escapes are compared byte for byte, so
    // they must not depend on the encoding of the source.
    const Case cases[] = {
        {"", "", "backp.bmp"},
        {text(16), "", "backfree.bmp"},
        {text(18), "\xA6\xCB\xBE\xD4", "backguild1.bmp"},
        {text(18), "\xB9\xCE\xBE\xD4", "backguild3.bmp"},
        {text(18), "other", "backguild.bmp"},
        {text(19), "\xA6\xCB\xBE\xD4", "backgamble.bmp"}, // the hall counts only in zone 18
        {text(313), "", "backact.bmp"},
        {text(323), "", "backrace.bmp"},
        {"\xB6\xB3\xAD\x5E", "", "backgrand.bmp"},
        {"\xBB\xA8\xAE\xF0", "", "backgamble.bmp"},
        {"somewhere", "", "backp.bmp"},
    };
    for (const Case& c : cases) {
        // A string that could not be read leaves an empty zone, which would wrongly be tested as
        // the default room, so such a case is skipped. The first case is empty on purpose and
        // stays. The std::string makes this a comparison of text, not of addresses.
        if (c.zone.empty() && c.picture != std::string("backp.bmp")) continue;
        EXPECT_STREQ(g.game->RoomBackgroundOf(c.zone.c_str(), c.hall.c_str()), c.picture)
            << c.zone << "/" << c.hall;
    }
}

TEST(Loading, ASecondBarReplacesTheFirstAndAShortBarStopsAtItsLastFrame)
{
    DataTree tree;
    // The second argument of Make replaces a file's text, here with a bar whose last frame is 4,
    // although a full load advances the bar eight times.
    if (!tree.Make({},
                   {{"Data/Regular/loadingbar.txt",
                     "ANIMATION \"\", ID_STATIC, 200, 560, 400, 16, 5, \"loadingbar.bmp\"\r\n"}}))
        GTEST_SKIP() << "no generated data";
    SceneGame g(2);
    ASSERT_EQ(g.game->LoadLoadingBar(), 1);
    // Kept only to compare addresses; the object is not used after the second load.
    CGObject* pFirst = g.game->m_pLoadingBar;
    ASSERT_EQ(g.game->LoadLoadingBar(), 1);
    EXPECT_NE(g.game->m_pLoadingBar, pFirst);
    const CList_<CGObject*>* pLayer = GetLayerList(5, 0);
    ASSERT_NE(pLayer, nullptr);
    // One entry means that the first bar has left its layer and is not drawn along with the new
    // one.
    EXPECT_EQ(pLayer->size(), 1u);
    ASSERT_EQ(g.game->ScheduleInitResourceLoading(), 1);
    RunLoad(g);
    // The advances beyond the last frame leave the bar at 4; it neither wraps round to 0 nor runs
    // past its end.
    EXPECT_EQ(static_cast<CGAnimation*>(g.game->m_pLoadingBar)->GetFrame(), 4);
}

} // namespace
