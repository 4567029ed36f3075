// The screens that come and go with the game: each built once and handed out again, shown by
// its Activate and hidden by its Deactivate; a screen activated again while it is up keeps its
// one dialog, its widgets and its timers, and only takes the focus again.
#include "SceneTestSupport.h"

#include "gui/Gui.h"
#include "gui/Factory.h"
#include "gui/Layer.h"
#include "table/views/screens/Screens.h"

#include <functional>

namespace {

using scenetest::DataTree;
using scenetest::SceneGame;

// A small dialog per screen id, and the script table that names them.
std::map<std::string, std::string> ScreenScripts(const std::vector<int>& ids)
{
    // Returns path-to-text pairs for the second argument of DataTree::Make, which leaves those
    // names unlinked and writes the texts instead. Ids left out of the argument get neither a
    // script file nor a line in the table, which is how a test takes a screen away.
    std::map<std::string, std::string> files;
    // The 2527 entry is written whatever the ids are, so an empty list still gives a well-formed
    // table with one line.
    std::string profile = "STRINGTABLE\r\nBEGIN\r\n2527 \"mahjong_option_unicode.txt\"\r\n";
    for (int id : ids) {
        const std::string name = "screen_" + std::to_string(id) + ".txt";
        profile += std::to_string(id) + " \"" + name + "\"\r\n";
        // For id 2570 this makes Data/Regular/screen_2570.txt, holding dialog 2570 with a single
        // graphic numbered 2571.
        files["Data/Regular/" + name] = "DIALOG " + std::to_string(id) +
                                        ", 100, 100, 420, 240\r\nBEGIN\r\n"
                                        "GRAPHIC \"\", " +
                                        std::to_string(id + 1) +
                                        ", 0, 0, 420, 60, \"mjopt_back.bmp\"\r\n"
                                        "END\r\n";
    }
    // The key must match the folder and name that Make builds while linking; otherwise the
    // generated table would be linked as well.
    files["Data/Regular/rc_profile_unicode.txt"] = profile + "END\r\n";
    return files;
}

// Counts in both lists of the dialog layer and does not look at visibility, so a hidden duplicate
// is found too. A list that does not exist counts as empty.
int DialogsWithID(int nID)
{
    int n = 0;
    for (int nList = 0; nList < 2; ++nList) {
        const CList_<CGObject*>* pList = GetLayerList(LAYER_DIALOG, nList);
        if (!pList) continue;
        for (CGObject* pObject : *pList) n += pObject->GetID() == nID ? 1 : 0;
    }
    return n;
}

// One row of the table below. An empty deactivate ends the row's checks after the second
// activation, and a false focus leaves the focus unchecked.
struct Screen {
    const char* name;
    int id;
    std::function<void(CZarn&)> activate, deactivate;
    // A pointer to member, so the loop can read the game's current dialog afresh after each call
    // and compare it with the first one.
    CGObject* CZarn::*member;
    bool focus;
};

TEST(Screens, EachScreenActivatedTwiceWhileUpKeepsOneDialogOneSetOfWidgetsAndOneTimer)
{
    const Screen screens[] = {
        {"money result", 2570, [](CZarn& g) { g.ActivateMoneyResult(); }, nullptr,
         &CZarn::m_pMoneyResultDlg, true},
        {"private-game acceptance", 2626, [](CZarn& g) { g.ActivatePrivateGameAccept(); },
         [](CZarn& g) { g.DeactivatePrivateGameAccept(); }, &CZarn::m_pPrivateGameAcceptDlg, true},
        {"cycle results", 2649, [](CZarn& g) { g.ActivateCycleResult(); },
         [](CZarn& g) { g.DeactivateCycleResult(); }, &CZarn::m_pCycleResultDlg, true},
        {"guild cycle results", 2666, [](CZarn& g) { g.ActivateCycleResultGuild(); },
         [](CZarn& g) { g.DeactivateCycleResultGuild(); }, &CZarn::m_pGuildCycleResultDlg, true},
        {"waiting for acceptance", 2712, [](CZarn& g) { g.ActivateWaitAccept(); },
         [](CZarn& g) { g.DeactivateWaitAccept(); }, &CZarn::m_pWaitAcceptDlg, true},
        {"token purchase", 2718, [](CZarn& g) { g.ActivateBuyToken(); },
         [](CZarn& g) { g.DeactivateBuyToken(); }, &CZarn::m_pBuyTokenDlg, true},
        {"purchase failure", 2725, [](CZarn& g) { g.ActivateBuyFail(); },
         [](CZarn& g) { g.DeactivateBuyFail(); }, &CZarn::m_pBuyFailDlg, true},
        {"lucky tile", 2781, [](CZarn& g) { g.ActivateLuckyTile(); },
         [](CZarn& g) { g.DeactivateLuckyTile(); }, &CZarn::m_pLuckyTileDlg, false},
    };
    std::vector<int> ids;
    for (const Screen& s : screens) ids.push_back(s.id);
    DataTree tree;
    // The tree is declared before the game and so outlives it: the game is destroyed while the
    // tree is still the current folder.
    if (!tree.Make({}, ScreenScripts(ids))) GTEST_SKIP() << "no generated data";
    SceneGame g(2);
    CZarn& game = *g.game;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.activate(game);
        CGObject* pDialog = game.*s.member;
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(pDialog->IsVisible(), 1);
        // A timer the screen runs while it is up.
        guiSetTimer(pDialog, 1001, 1000, nullptr);
        // Both counts are taken after the test's own timer is set, so they are the baseline that
        // the second activation must leave unchanged.
        const int nTimers = guiGetTimerCount();
        const int nChildren = pDialog->GetChildCount();
        // The focus is dropped first, so finding it on the dialog afterwards proves that the
        // second activation took it and not the first.
        if (s.focus) guiSetFocus(nullptr);
        s.activate(game);
        EXPECT_EQ(game.*s.member, pDialog);
        // The pointer alone would not show a second dialog that was built and left behind in the
        // layer.
        EXPECT_EQ(DialogsWithID(s.id), 1);
        EXPECT_EQ(pDialog->GetChildCount(), nChildren);
        EXPECT_EQ(guiGetTimerCount(), nTimers);
        if (s.focus) EXPECT_EQ(guiGetFocus(), pDialog);
        guiKillTimer(pDialog, 1001);
        // The money result has no closing call in the table, so it stays up while the remaining
        // screens run in the same game.
        if (!s.deactivate) continue;
        // Ended, it is only hidden; a later Activate shows the same dialog again.
        s.deactivate(game);
        EXPECT_EQ(pDialog->IsVisible(), 0);
        // Closing a hidden screen again must do no harm: the next activation still has to show the
        // same dialog.
        s.deactivate(game);
        s.activate(game);
        EXPECT_EQ(game.*s.member, pDialog);
        EXPECT_EQ(pDialog->IsVisible(), 1);
        s.deactivate(game);
    }
}

TEST(Screens, ScreensWithoutTheirScriptsAreLeftOutAndClosingThemDoesNothing)
{
    DataTree tree;
    // With no ids, the table names none of the screens opened below.
    if (!tree.Make({}, ScreenScripts({}))) GTEST_SKIP() << "no generated data";
    SceneGame g(2);
    CZarn& game = *g.game;
    game.ActivateMoneyResult();
    game.ActivateBuyToken();
    game.ActivateRiseStake();
    EXPECT_EQ(game.m_pMoneyResultDlg, nullptr);
    EXPECT_EQ(game.m_pBuyTokenDlg, nullptr);
    EXPECT_TRUE(g.log.Has("CZarn: guiCreateDialog(2570) fail!"));
    // The two dialogs just checked are null and the cycle results were never opened, so these
    // calls run without a dialog and must simply return.
    game.DeactivateMoneyResult();
    game.DeactivateBuyToken();
    game.DeactivateCycleResult();
    // The countdown is started and stopped though this test never loads the game setting dialog.
    game.StartGameSettingInfoCountDown(15);
    game.StopGameSettingInfoCountDown();
    game.UpdatePrivateGameAcceptCandidate();
    EXPECT_TRUE(g.Sent().empty());
}

TEST(Screens, TheMoneyResultIsBuiltHiddenAtLoadingAndShownAfterTheHand)
{
    DataTree tree;
    if (!tree.Make({}, ScreenScripts({2570, 2552}))) GTEST_SKIP() << "no generated data";
    SceneGame g(2);
    CZarn& game = *g.game;
    EXPECT_EQ(game.LoadMoneyResult(), 1);
    EXPECT_EQ(game.LoadGameSettingInfo(), 1);
    ASSERT_NE(game.m_pMoneyResultDlg, nullptr);
    ASSERT_NE(game.m_pGameSettingInfoDlg, nullptr);
    // Kept to show that the later activation uses the dialog built at loading instead of making
    // another.
    CGObject* pMoney = game.m_pMoneyResultDlg;
    EXPECT_EQ(pMoney->IsVisible(), 0);
    EXPECT_EQ(game.m_pGameSettingInfoDlg->IsVisible(), 0);
    game.ActivateMoneyResult();
    EXPECT_EQ(game.m_pMoneyResultDlg, pMoney);
    EXPECT_EQ(pMoney->IsVisible(), 1);
    EXPECT_EQ(guiGetFocus(), pMoney);
}

// A screen whose set-up, as many dialogs' do, sets its timer and adds a widget each time it runs.
int g_nSetUps = 0;
// Acts on the initialising message alone and leaves the others to the default handling. Each run
// raises the counter and adds a child, so an unwanted second set-up shows in both counts.
intptr_t SettingUpProc(CGObject* pObject, int32_t nMessage, intptr_t, intptr_t)
{
    if (nMessage != GUIM_INITDIALOG) return GUI_NOT_HANDLED;
    ++g_nSetUps;
    guiSetTimer(pObject, 1001, 1000, nullptr);
    auto* pWidget = static_cast<CGObject*>(CreateObject(OBJECT_KIND_STATIC));
    pObject->AddChild(pWidget);
    return 0;
}

TEST(Screens, AScreenUpAlreadyIsNotSetUpAgainButOneShownAgainIs)
{
    DataTree tree;
    if (!tree.Make({}, ScreenScripts({2626}))) GTEST_SKIP() << "no generated data";
    SceneGame g(2);
    CZarn& game = *g.game;
    // The counter is global and would otherwise keep its value from an earlier run in the same
    // process.
    g_nSetUps = 0;
    // The screen borrows the private-game acceptance member, which lets
    // DeactivatePrivateGameAccept close it further down while the test's own procedure does the
    // set-up.
    const ZARN_SCREEN screen{2626, SettingUpProc, &CZarn::m_pPrivateGameAcceptDlg, SCREEN_MODELESS,
                             1};
    CGObject* pDialog = game.OpenScreen(screen, &game);
    ASSERT_NE(pDialog, nullptr);
    // The first opening must set up at least once; the later checks compare with this number, not
    // with a fixed one.
    const int nSetUps = g_nSetUps;
    const int nTimers = guiGetTimerCount();
    const int nChildren = pDialog->GetChildCount();
    EXPECT_GE(nSetUps, 1);
    EXPECT_EQ(game.OpenScreen(screen, &game), pDialog);
    EXPECT_EQ(g_nSetUps, nSetUps);
    EXPECT_EQ(guiGetTimerCount(), nTimers);
    EXPECT_EQ(pDialog->GetChildCount(), nChildren);
    // Hidden and opened again, it runs its set-up once more.
    game.DeactivatePrivateGameAccept();
    // The timer of the first set-up is removed before the reopening sets 1001 again.
    guiKillTimer(pDialog, 1001);
    EXPECT_EQ(game.OpenScreen(screen, &game), pDialog);
    // Exactly one more run is allowed: if the first opening counted 1, this must read 2.
    EXPECT_EQ(g_nSetUps, nSetUps + 1);
}

} // namespace
