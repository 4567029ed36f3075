// Creating a table (launch mode 1) against the stand-in server: the game settings open first on
// the opening picture, the player's clicks choose the settings within what the lobby allows, the
// server hears exactly those choices once they are confirmed, and the table opens with them. One
// hand plays (the server plays the local seat after the Auto button), the money result shows and
// is closed, and the cycle results after the last hand leave the table with the quit.
#include "table_system/TableSession.h"

#include "dialogs/GameSettingRules.h"
#include "gui/Dialog.h"
#include "table/DialogProcs.h"
#include "table/ZarnGlobals.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

template <class T>
void Allow(CAryE_<T>& list, std::initializer_list<T> values)
{
    list.Alloc_(static_cast<int32_t>(values.size()));
    int i = 0;
    for (T v : values) list[i++] = v;
}

// What the lobby allows this creator: no private table, two seat counts, rules 0 and 1, stake
// kinds 0 and 3, the flowers either way, and never the last flag.
GAME_OPTION LobbyOptions()
{
    GAME_OPTION o;
    std::snprintf(o.szTableName, sizeof o.szTableName, "%s", "Mine");
    o.nRangeLow = 10, o.nRangeHigh = 20;
    o.nRangeLowMin = 5, o.nRangeLowMax = 30, o.nRangeHighMin = 8, o.nRangeHighMax = 40;
    o.wItem3 = 1, o.wCountDown = 15, o.wCountDownMin = 5, o.wCountDownMax = 30;
    o.nItem7 = 1, o.wItem8 = 1, o.wFlowerTiles = 1;
    Allow<uint16_t>(o.aPrivateTable, {0});
    Allow<uint16_t>(o.aItem3, {1, 2});
    Allow<uint16_t>(o.aScoreTemplate, {0, 1});
    Allow<uint16_t>(o.aItem6, {0, 3});
    Allow<int32_t>(o.aItem7, {1});
    Allow<uint16_t>(o.aItem9, {0});
    Allow<uint16_t>(o.aItem10, {0});
    Allow<uint16_t>(o.aFlowerTiles, {0, 1});
    Allow<int32_t>(o.aItem12, {0});
    o.aOptionList.Alloc_(82);
    for (int i = 0; i < 82; ++i) o.aOptionList[i] = static_cast<uint16_t>(500 + i);
    o.aOptionRange.Alloc_(82);
    for (int i = 0; i < 82; ++i) o.aOptionRange[i] = {0, 999};
    return o;
}

// Rule 1's option values over rule 0's (the default), with entries 75-80 the lobby's own.
std::string ExpectedOptionLine()
{
    const int rule0[82] = {0,  0,  0, 1,  1, 2, 99, 99,  0,   13, 10, 7, 3, 0, 99, 0, 10,
                           7,  3,  3, 1,  0, 1, 1,  1,   0,   0,  0,  1, 1, 0, 0,  0, 0,
                           0,  0,  0, 0,  0, 0, 0,  0,   0,   0,  0,  0, 0, 0, 0,  0, 0,
                           13, 99, 1, 1,  3, 6, 99, 9,   9,   2,  2,  2, 1, 1, 1,  1, 1,
                           1,  1,  1, 18, 1, 4, 1,  999, 999, 0,  0,  0, 0, 1};
    const int rule1[52] = {1, 1, 1, 1, 1, 3, 24, 16, 8, 16, 8, 8, 4, 8, 5, 2, 8, 8,
                           4, 4, 2, 2, 1, 1, 1,  8,  8, 1,  1, 1, 0, 0, 0, 1, 1, 2,
                           1, 2, 1, 1, 1, 1, 2,  0,  0, 0,  0, 0, 0, 0, 0, 1};
    std::string line = "103 106 1";
    for (int i = 0; i < 82; ++i) {
        const int value = i < 52 ? rule1[i] : i >= 75 && i <= 80 ? 500 + i : rule0[i];
        line += " " + std::to_string(value);
    }
    return line;
}

CGObject* Item(CGObject* pDialog, int nID)
{
    return pDialog ? guiGetDlgItem(pDialog, nID) : nullptr;
}

bool Shown(CGObject* p) { return p && p->IsVisible(); }

// The program's start in launch mode 1 with the lobby's options; the settings dialog it opened.
CGObject* StartCreator(tabletest::TableSession& s, const std::vector<std::string>& serverOptions,
                       GAME_OPTION& options)
{
    ResetOptionTemplates();
    g_GameSetting = GAME_SETTING{};
    if (!s.Start(serverOptions, EXECUTE_CREATE)) return nullptr;
    s.game->GameOption(&options);
    if (s.game->OnInitial() != 1) return nullptr;
    return s.game->m_pGameSettingDlg;
}

} // namespace

TEST(CreatorSession, TheChosenSettingsMakeTheTableAHandPlaysAndTheCycleResultLeaves)
{
    tabletest::TableSession s;
    GAME_OPTION options = LobbyOptions();
    CGObject* pSettings =
        StartCreator(s, {"--create", "1", "--hands", "1", "--cycle", "1"}, options);

    // The settings first, modal over the opening picture.
    ASSERT_TRUE(Shown(pSettings));
    ASSERT_NE(s.game->m_pBackground, nullptr);
    EXPECT_TRUE(IsValidHandle(s.game->m_pBackground->GetGraphic()));
    EXPECT_FALSE(s.log.Has("LoadBackground(opening.bmp)"));

    // The lobby connects the creator while the settings are still open: the server's welcome
    // comes, and the creator does not join before the settings are confirmed.
    ASSERT_TRUE(s.Connect());
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("S: 107 "); }));
    for (int i = 0; i < 20; ++i) s.Frame();
    EXPECT_FALSE(s.Heard("C: 103 107 "));

    // The player's choices: two of them the lobby refuses (a private table, the last flag).
    for (int nID : {1002, 1007, 1015, 1024, 2859, 2795}) s.Click(Item(pSettings, nID));
    EXPECT_EQ(g_GameSetting.wPrivateTable, 0);
    EXPECT_EQ(g_GameSetting.nItem12, 0);
    EXPECT_EQ(g_GameSetting.wItem3, 2);
    EXPECT_EQ(g_GameSetting.wScoreTemplate, 1);
    EXPECT_EQ(g_GameSetting.wItem6, 3);
    EXPECT_EQ(g_GameSetting.wFlowerTiles, 0);
    s.Click(Item(pSettings, 0));
    EXPECT_FALSE(Shown(pSettings));

    // The join, then the settings field for field.
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("C: 103 106 "); })) << s.ServerLog();
    const std::string log = s.ServerLog();
    // The log masks the encoded nickname.
    EXPECT_NE(log.find("C: 103 107 ***\nC: 103 105 0 10 20 2 0 15 3 1 1 Mine 0 0 0 0\nC: " +
                       ExpectedOptionLine() + "\n"),
              std::string::npos)
        << log.substr(0, 3000);

    // The table opens with the settings: 136 tiles, 17 stacks a side.
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("S: 103 152"); })) << s.ServerLog();
    EXPECT_EQ(s.game->GetStockpileLength(), 17);
    s.game->RequestServerTakeOver();

    // The money result, closed by its OK once shown.
    ASSERT_TRUE(s.RunUntil([&] { return Shown(s.game->m_pMoneyResultDlg); }, 60))
        << s.ServerLog().substr(s.ServerLog().size() > 3000 ? s.ServerLog().size() - 3000 : 0);
    EXPECT_TRUE(s.Heard("S: 103 198 "));
    CGObject* pMoney = s.game->m_pMoneyResultDlg;
    ASSERT_TRUE(s.RunUntil([&] { return Shown(Item(pMoney, 0)); }));
    s.Click(Item(pMoney, 0));
    EXPECT_FALSE(Shown(pMoney));
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("C: 103 134"); }));

    // The cycle results after the last hand: left as they open (leave), closed by OK.
    ASSERT_TRUE(s.RunUntil([&] { return Shown(s.game->m_pCycleResultDlg); })) << s.ServerLog();
    CGObject* pCycle = s.game->m_pCycleResultDlg;
    ASSERT_TRUE(s.RunUntil([&] { return Shown(Item(pCycle, 0)); }));
    EXPECT_FALSE(s.Heard("C: 105"));
    s.Click(Item(pCycle, 0));
    EXPECT_FALSE(Shown(pCycle));
    s.RunUntil([] { return false; }, 5);
    EXPECT_EQ(s.Finish(), 0) << s.ServerLog();
    EXPECT_TRUE(s.Heard("C: 105\n"));
    EXPECT_FALSE(s.Heard("S: 103 200"));
}

// A private table: the creator's choice makes the server's table private, the acceptance screen
// lists the joiners as they sit, a rejected joiner is sent away and the next one takes the slot,
// and the third acceptance starts the game and closes the screen.
TEST(CreatorSession, APrivateTablesChiefRejectsOneJoinerAndAcceptsThree)
{
    tabletest::TableSession s;
    GAME_OPTION options = LobbyOptions();
    Allow<uint16_t>(options.aPrivateTable, {0, 1});
    CGObject* pSettings = StartCreator(s, {"--create", "1", "--hands", "1"}, options);
    ASSERT_TRUE(Shown(pSettings));
    s.Click(Item(pSettings, 1002));
    s.Click(Item(pSettings, 0));
    ASSERT_TRUE(s.Connect());
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("S: 103 163 b3 "); })) << s.ServerLog();
    EXPECT_TRUE(s.Heard("C: 103 105 1 "));

    CGObject* pAccept = s.game->m_pPrivateGameAcceptDlg;
    ASSERT_TRUE(Shown(pAccept));
    auto slotReady = [&](int slot, const char* pszNickname) {
        CGObject* pName = Item(pAccept, 2628 + 3 * slot);
        CGObject* pSelect = Item(pAccept, 2629 + 3 * slot);
        return pName && std::string(pName->GetText()) == pszNickname && pSelect->IsEnabled();
    };
    ASSERT_TRUE(
        s.RunUntil([&] { return slotReady(0, "B1") && slotReady(1, "B2") && slotReady(2, "B3"); }));
    // A click's command is handled in the next frame: accept and reject wait for the selection.
    auto choose = [&](int slot, int nButton) {
        s.Click(Item(pAccept, 2629 + 3 * slot));
        for (int i = 0; i < 2; ++i) s.Frame();
        s.Click(Item(pAccept, nButton));
        for (int i = 0; i < 5; ++i) s.Frame();
    };
    choose(1, 2648);
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("C: 103 104 b2\n"); }));
    ASSERT_TRUE(s.RunUntil([&] { return slotReady(1, "B4"); })) << s.ServerLog();
    choose(0, 2647);
    choose(1, 2647);
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("C: 103 103 b4\n"); }));
    EXPECT_TRUE(Shown(pAccept));
    EXPECT_FALSE(s.Heard("C: 103 108"));
    choose(2, 2647);
    EXPECT_FALSE(Shown(pAccept));
    ASSERT_TRUE(s.RunUntil([&] { return s.Heard("S: 103 175 p0 b1 b4 b3\n"); })) << s.ServerLog();
    const std::string log = s.ServerLog();
    EXPECT_NE(log.find("C: 103 103 b1\n"), std::string::npos);
    EXPECT_NE(log.find("C: 103 103 b4\n"), std::string::npos);
    EXPECT_NE(log.find("C: 103 103 b3\n"), std::string::npos);
    s.game->QuitGame();
    s.RunUntil([] { return false; }, 5);
    EXPECT_EQ(s.Finish(), 0) << s.ServerLog();
}
