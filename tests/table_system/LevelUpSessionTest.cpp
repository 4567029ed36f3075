// A rank level step reported by the server after the last hand, celebrated on the installed
// screens once the cycle is over: the curtain comes down, the licence opens with the new level,
// its reward and the ribbon, closes on OK and the curtain rises; then the quit panel leaves the
// table.
#include "table_system/InstalledTable.h"

#include "gui/Gui.h"
#include "interfaces/GameKeys.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/play/ActionOffer.h"
#include "table/views/rites/RitesState.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kLevel2Picture = 2880;
constexpr int32_t kMoney500Row0 = 2897;
constexpr int32_t kRulesButton = 2878;
constexpr int32_t kQuitButton = 2670;
constexpr int32_t kCurtainPrimary = 2905;
constexpr int32_t kPass = 2535;
constexpr int32_t kOk = 0;

bool Shown(CGObject* pWidget) { return pWidget && pWidget->IsVisible() == 1; }
bool ItemShown(CGObject* pDialog, int32_t nID) { return Shown(guiGetDlgItem(pDialog, nID)); }

// The rules page's setting for the test's run.
class RulesPage {
public:
    explicit RulesPage(const char* pszAddress) { setenv("TILMORA_RULES_URL", pszAddress, 1); }
    ~RulesPage() { unsetenv("TILMORA_RULES_URL"); }
};

TEST(LevelUpSession, TheLevelStepIsCelebratedAfterTheCycleAndTheQuitPanelLeaves)
{
    RulesPage rules("https://rules.invalid/levels");
    g_nLicenseLevel = 0;
    g_nQuestItemCount = 0;
    tabletest::InstalledTable table;
    ASSERT_TRUE(table.Start({"--seed", "4", "--hands", "1", "--level-up", "1"}))
        << table.ServerLog();
    CZarn& game = *table.game;
    // The ceremony's screens and the quit panel, built as the table loads them.
    ASSERT_EQ(game.LoadLicenseLevelUp(), 1);
    ASSERT_EQ(game.LoadCurtain(), 1);
    ASSERT_EQ(game.LoadQuitButton(), 1);
    ASSERT_FALSE(g_vecCurtainPrimaryDown.empty());

    int moneyReceived = 0, moneyDecoded = 0, moneyRead = 0;
    bool ribbonSeen = false;
    auto frame = [&] {
        moneyDecoded = moneyReceived;
        table.Frame([&](const std::string& line) {
            if (line.starts_with("103 198 ")) ++moneyReceived;
            // The stand-in server reports no cycle: its result comes to the client here, just
            // before the quest data, as a server ends a cycle.
            if (line.starts_with("103 236 ")) {
                const std::string cycle = "103 199 100 -100 50 -50 1 2 2 2 100 -100 50 -50";
                game.OnReveiveMessage(cycle.c_str(), static_cast<int>(cycle.size()) + 1);
            }
        });
        ribbonSeen = ribbonSeen || Shown(game.m_pRibbonDlg);
        table.SendAll();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    };
    // Frames until the condition holds or the server ends; false on the time limit.
    auto until = [&](const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!done() && Clock::now() < deadline && table.process.Poll() < 0) frame();
        return done();
    };

    // The hand: the lit drawn tile discarded by the space bar, every claim passed, the money
    // result read. The game's end then closes the cycle's result, and the ceremony begins.
    const bool bCeremony = until([&] {
        while (moneyRead < moneyDecoded) {
            ++moneyRead;
            tabletest::CloseMoneyResult(game);
        }
        if (game.IsActionChoiceShown())
            tabletest::Click(game, guiGetDlgItem(game.m_pActionChoiceDlg, kPass));
        else if (game.m_pfnKeyDown == &CZarn::DiscardKeyDown)
            for (int32_t nMessage : {GUIM_KEYDOWN, GUIM_KEYUP})
                game.GUIMessageCallback(nMessage, GAME_KEY_SPACE, 0);
        return Shown(game.m_pLicenceDlg);
    });
    ASSERT_TRUE(bCeremony) << table.ServerLog();
    // The quest data kept the level and the reward; the step is shown once.
    EXPECT_EQ(g_nLicenseLevel, 2);
    ASSERT_EQ(g_nQuestItemCount, 1);
    EXPECT_EQ(g_aQuestItem[0].nType, 0);
    EXPECT_EQ(g_aQuestItem[0].nValue, 500);
    EXPECT_EQ(game.IsLicenseLevelUpPending(), 0);
    EXPECT_TRUE(Shown(game.m_pCurtainDlg));

    // The licence opens: the level, the reward and the OK button once its animation is through,
    // the ribbon over it; the curtain comes down its whole path.
    CGObject* pLicence = game.m_pLicenceDlg;
    EXPECT_FALSE(ItemShown(pLicence, kOk));
    ASSERT_TRUE(until([&] { return ItemShown(pLicence, kOk); }));
    EXPECT_TRUE(ItemShown(pLicence, kLevel2Picture));
    EXPECT_TRUE(ItemShown(pLicence, kMoney500Row0));
    until([&] { return ribbonSeen && !Shown(game.m_pRibbonDlg); });
    EXPECT_TRUE(ribbonSeen);
    EXPECT_FALSE(Shown(game.m_pRibbonDlg)) << "the ribbon plays once and ends";
    const CURTAIN_POINT last = g_vecCurtainPrimaryDown.back();
    CGObject* pPrimary = guiGetDlgItem(game.m_pCurtainDlg, kCurtainPrimary);
    ASSERT_NE(pPrimary, nullptr);
    EXPECT_TRUE(until([&] { return pPrimary->GetX() == last.x && pPrimary->GetY() == last.y; }))
        << pPrimary->GetX() << " " << pPrimary->GetY();

    tabletest::Click(game, guiGetDlgItem(pLicence, kRulesButton));
    EXPECT_EQ(table.service.opened, std::vector<std::string>{"https://rules.invalid/levels"});

    // OK: the licence closes by its animation, and its end raises the curtain, which goes.
    tabletest::Click(game, guiGetDlgItem(pLicence, kOk));
    EXPECT_FALSE(ItemShown(pLicence, kLevel2Picture));
    ASSERT_TRUE(until([&] { return !Shown(pLicence) && !Shown(game.m_pCurtainDlg); }));
    EXPECT_EQ(game.IsLicenseLevelUpPending(), 0);

    // The quit panel's quit button; a question, when one is asked, is answered OK.
    ASSERT_TRUE(Shown(game.m_pQuitButton));
    tabletest::Click(game, guiGetDlgItem(game.m_pQuitButton, kQuitButton));
    frame();
    if (CGObject* pBox = guiGetTopDialog(); Shown(pBox) && pBox->GetID() == IDC_MESSAGE_BOX)
        tabletest::Click(game, guiGetDlgItem(pBox, kOk));
    until([&] { return table.ServerLog().find("C: 105\n") != std::string::npos; });
    const int status = table.Finish();
    const std::string log = table.ServerLog();
    EXPECT_NE(log.find("C: 105\n"), std::string::npos) << log;
    EXPECT_EQ(status, 0) << log;
}

} // namespace
