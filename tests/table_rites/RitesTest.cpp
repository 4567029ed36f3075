// The shuffle phase, the ceremonies, the quit question and the test commands of a table: the
// game object fed with server lines, and the screens' procedures on hand-built dialogs driven
// by the settable gui clock.
#include "table_messages/TableHarness.h"

#include "dialogs/DialogSupport.h"
#include "gui/Animation.h"
#include "gui/Dialog.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "table/DialogProcs.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"
#include "table/play/Shuffle.h"
#include "table/views/rites/RitesState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tabletest;

// Procedures with their own helpers (the dialogs' files).
void ShowLicenseItem(CGObject* pDialog);
extern int32_t g_nTokenSelect;
extern int32_t g_nLuckyTileCount;

namespace {

void RecordTextMessages(CGObject* pDialog, int32_t nID);

// A widget that keeps the notices it gets.
struct Notices {
    std::vector<int32_t> codes;
    std::vector<intptr_t> values2;
};
Notices* g_pNotices = nullptr;
intptr_t NoticeRecorder(CGObject*, int32_t nMessage, intptr_t, intptr_t lParam)
{
    if (nMessage == GUIM_NOTIFY && g_pNotices) {
        const auto* pNotify = reinterpret_cast<const GUI_NOTIFY*>(lParam);
        g_pNotices->codes.push_back(pNotify->nCode);
        g_pNotices->values2.push_back(pNotify->nValue2);
    }
    return 0;
}

class RitesTest : public ::testing::Test {
protected:
    void SetUp() override { g_pNotices = &notices; }
    void TearDown() override
    {
        g_pNotices = nullptr;
        client.reset();
        ReleaseAllObjects();
        guiResetState();
    }
    CZarn& Game() { return *client->game; }
    CGObject* Recorder()
    {
        auto* pObject = static_cast<CGObject*>(CreateObject(OBJECT_KIND_STATIC));
        pObject->SetCallback(NoticeRecorder);
        return pObject;
    }
    // A dialog under the game object with the controls: kind and id. The text widgets named in
    // texts record their text messages from the start (RecordTextMessages).
    CGDialog* Dialog(GUICALLBACK pfnProc,
                     std::initializer_list<std::pair<int32_t, int32_t>> controls,
                     std::initializer_list<int32_t> texts = {})
    {
        auto* pDialog = static_cast<CGDialog*>(CreateObject(OBJECT_KIND_DIALOG));
        pDialog->SetParent(&Game());
        for (const auto& [nKind, nID] : controls) {
            auto* pItem = static_cast<CGObject*>(CreateObject(nKind));
            pItem->SetID(nID);
            pItem->SetWidth(10);
            pItem->SetHeight(10);
            pItem->Show(1);
            pItem->Enable(1);
            pDialog->AddChild(pItem);
            pItem->SetParent(pDialog);
        }
        for (const int32_t nID : texts) RecordTextMessages(pDialog, nID);
        pDialog->SetCallback(pfnProc);
        pDialog->Show(1);
        return pDialog;
    }
    // Runs the gui clock on by the milliseconds, in steps of the interval, dispatching what fires.
    void Run(uint32_t dwMilliseconds, uint32_t dwStep = 10)
    {
        for (uint32_t t = 0; t < dwMilliseconds; t += dwStep) {
            guiAdvanceTick(dwStep);
            guiRunTimers();
            guiDispatchMessages();
        }
    }
    static int32_t Enabled(CGObject* pDialog, int32_t nID)
    {
        return guiGetDlgItem(pDialog, nID)->IsEnabled();
    }
    static int32_t Visible(CGObject* pDialog, int32_t nID)
    {
        return guiGetDlgItem(pDialog, nID)->IsVisible();
    }
    static void Notify(CGObject* pDialog, CZarn& game, int32_t nCode, intptr_t nValue = 0,
                       intptr_t nValue2 = 0)
    {
        SendRefresh(game, pDialog, nCode, nValue, nValue2);
    }

    std::unique_ptr<TableClient> client = std::make_unique<TableClient>();
    Notices notices;
};

constexpr int W1 = 0 * 64 + 1 * 4, W1b = W1 + 1, T5 = 1 * 64 + 5 * 4, S9 = 2 * 64 + 9 * 4,
              E = 4 * 64;

// The phase as the server runs it: tiles put aside, one taken back, the choice finished, the
// exchange and the close. The client's requests change nothing until the server confirms.
// A text widget of a dialog takes its text through the text message, which lays the text out
// and draws it (keeping the text alone draws nothing). This harness's service measures no text,
// so the widget only keeps what the message brings; LastTextMessage tells what that was.
std::map<const CGObject*, std::string> g_textMessages;

void RecordTextMessages(CGObject* pDialog, int32_t nID)
{
    CGObject* pText = guiGetDlgItem(pDialog, nID);
    ASSERT_NE(pText, nullptr);
    g_textMessages.erase(pText);
    pText->SetCallback(
        [](CGObject* pObject, int32_t nMessage, intptr_t, intptr_t lParam) -> intptr_t {
            if (nMessage != GUIM_SETTEXT || !lParam) return 0;
            g_textMessages[pObject] = reinterpret_cast<const char*>(lParam);
            pObject->SetText(reinterpret_cast<const char*>(lParam));
            return 1;
        });
}

std::string LastTextMessage(CGObject* pDialog, int32_t nID)
{
    const auto found = g_textMessages.find(guiGetDlgItem(pDialog, nID));
    return found == g_textMessages.end() ? "(none)" : found->second;
}

TEST_F(RitesTest, ShuffleExchangeFollowsTheServer)
{
    client->FeedAll(TableSetUp());
    const int32_t hand[13] = {W1,     W1b,    T5,     S9,     E,     W1 + 8, W1 + 12,
                              T5 + 4, T5 + 8, S9 - 4, S9 - 8, E + 4, E + 8};
    ASSERT_EQ(Game().Deal(0, hand, 13), 1);
    client->Sent();
    Game().m_pShuffleDlg = Recorder();
    Game().m_pShuffleDlg->Show(0);

    client->Feed("227");
    EXPECT_EQ(Game().m_pShuffleDlg->IsVisible(), 1);
    Game().AbandonPrivateHandToShuffle(CZarn::CodeToKind(W1));
    Game().AbandonPrivateHandToShuffle(20); // no such tile in the hand
    Game().TileToShuffleClicked(T5);
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"103 218 4", "103 218 84"}));
    EXPECT_TRUE(Game().m_vecShuffleTile.empty());

    client->Feed("225 3 4 5 84");
    EXPECT_EQ(Game().m_vecShuffleTile, (std::vector<int32_t>{W1, W1b, T5}));
    EXPECT_EQ(client->Hand(0).size(), 10u);
    EXPECT_EQ(notices.codes, (std::vector<int32_t>{18, 18, 18}));
    EXPECT_EQ(notices.values2, (std::vector<intptr_t>{W1, W1b, T5}));

    // The first of the two of a kind goes back; a code never put aside sends nothing.
    Game().RetractPrivateHandFromShuffle(CZarn::CodeToKind(W1));
    Game().RetractPrivateHandFromShuffleByCode(S9);
    Game().RetractPrivateHandFromShuffleByCode(T5);
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"103 219 4", "103 219 84"}));
    client->Feed("224 4");
    EXPECT_EQ(Game().m_vecShuffleTile, (std::vector<int32_t>{W1b, T5}));
    EXPECT_EQ(client->Hand(0).size(), 11u);
    EXPECT_EQ(notices.codes.back(), 19);
    EXPECT_EQ(notices.values2.back(), W1);
    client->Feed("224 152");   // never put aside: the hand keeps its size
    client->Feed("225 1 152"); // not in the hand: nothing leaves it
    EXPECT_EQ(client->Hand(0).size(), 11u);
    EXPECT_EQ(Game().m_vecShuffleTile.size(), 2u);
    EXPECT_TRUE(client->log.Has("code 224 tile 152 was not put aside"));
    EXPECT_TRUE(client->log.Has("code 225 tile 152 is not in the hand"));

    Game().ShufflePrivateHandDoneClicked();
    Game().NotifyServerShufflePrivateHandDone();
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"103 221", "103 220"}));
    EXPECT_EQ(Game().m_pShuffleDlg->IsVisible(), 1); // the server closes the phase

    client->Feed("226 2 100 101");
    EXPECT_EQ(notices.codes.back(), 22);
    EXPECT_EQ(client->Hand(0).size(), 13u);
    client->Feed("222");
    EXPECT_EQ(Game().m_pShuffleDlg->IsVisible(), 0);
    EXPECT_TRUE(Game().m_vecShuffleTile.empty());
    Game().TileToShuffleClicked(W1 + 8); // the screen is hidden: nothing
    EXPECT_TRUE(client->Sent().empty());
}

TEST_F(RitesTest, ShuffleScreenCountsSlotsAndFinishesByItself)
{
    client->FeedAll(TableSetUp());
    client->Sent();
    const int32_t A = OBJECT_KIND_ANIMATION, B = OBJECT_KIND_PUSHBUTTON;
    CGDialog* pDialog = Dialog(ShufflePrivateHandProc,
                               {{A, 2746},
                                {A, 2747},
                                {A, 2748},
                                {A, 2749},
                                {B, 2772},
                                {B, 2773},
                                {B, 2774},
                                {B, 2775},
                                {B, 2750},
                                {B, 0},
                                {OBJECT_KIND_TEXT, 2608}},
                               {2608});
    Game().m_pShuffleDlg = pDialog;
    guiSendMessage(pDialog, GUIM_INITDIALOG, 0, 0);
    guiSendMessage(pDialog, GUIM_INITDIALOG, 0, 0); // shown again: one timer still
    EXPECT_STREQ(guiGetDlgItem(pDialog, 2608)->GetText(), "20");
    EXPECT_EQ(LastTextMessage(pDialog, 2608), "20");
    EXPECT_EQ(Enabled(pDialog, 0), 0);
    EXPECT_EQ(Visible(pDialog, 2746), 0);

    for (int32_t nTile : {W1, W1b}) Notify(pDialog, Game(), 18, 0, nTile);
    EXPECT_EQ(Enabled(pDialog, 0), 0);
    EXPECT_EQ(Enabled(pDialog, 2773), 1);
    Notify(pDialog, Game(), 18, 0, T5);
    EXPECT_EQ(Enabled(pDialog, 0), 1); // usable from the third tile
    Notify(pDialog, Game(), 19, 0, W1b);
    EXPECT_EQ(Enabled(pDialog, 0), 0);
    EXPECT_EQ(Visible(pDialog, 2747), 0);

    // A slot's button asks for its tile back; the tile stays until the server confirms.
    Game().m_vecShuffleTile = {W1, T5};
    PressItem(pDialog, 2772);
    guiDispatchMessages();
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"103 219 4"}));

    Run(5000, 1000);
    EXPECT_STREQ(guiGetDlgItem(pDialog, 2608)->GetText(), "15");
    EXPECT_EQ(LastTextMessage(pDialog, 2608), "15");
    Run(16000, 1000); // the countdown runs out: the finish button presses itself
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"103 221"}));
    EXPECT_EQ(Enabled(pDialog, 0), 0);

    SHUFFLE_EXCHANGE exchange;
    exchange.nCount = 40; // more than a hand: read no further than the record
    for (int i = 0; i < PRIVATE_HAND_SIZE; ++i) exchange.anTile[i] = S9;
    Notify(pDialog, Game(), 22, reinterpret_cast<intptr_t>(&exchange));
    EXPECT_STREQ(guiGetDlgItem(pDialog, 2608)->GetText(), "00");
    Run(3000, 50);
    EXPECT_TRUE(client->Sent().empty());
    Run(2100, 50); // rolled 3 s, shown 2 s, then the notice
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"103 220"}));
    Run(5000, 50);
    EXPECT_TRUE(client->Sent().empty());
}

// The curtain moves each part along its path, one point a tick; rising ends the dialog.
TEST_F(RitesTest, CurtainWalksItsPathsAndEndsWhenRisen)
{
    CGDialog* pDialog =
        Dialog(CurtainProc, {{OBJECT_KIND_STATIC, 2905}, {OBJECT_KIND_STATIC, 2906}});
    Game().m_pCurtainDlg = pDialog;
    g_vecCurtainPrimaryDown.clear();
    g_vecCurtainSecondaryDown.clear();
    g_vecCurtainPrimaryUp.clear();
    g_vecCurtainSecondaryUp.clear();
    for (int i = 0; i < 10; ++i) g_vecCurtainPrimaryDown.push_back({i, 10 * i});
    for (int i = 0; i < 12; ++i) g_vecCurtainSecondaryDown.push_back({100 + i, 20 * i});
    g_vecCurtainPrimaryUp = {{5, 5}};
    pDialog->Show(0);

    Game().DropCurtain();
    EXPECT_EQ(pDialog->IsVisible(), 1);
    Run(33 * 10, 33);
    EXPECT_EQ(guiGetDlgItem(pDialog, 2905)->GetY(), 90);
    EXPECT_EQ(guiGetDlgItem(pDialog, 2906)->GetY(), 180);
    EXPECT_EQ(guiGetTimerCount(), 1);
    Run(33 * 2, 33);
    EXPECT_EQ(guiGetDlgItem(pDialog, 2905)->GetY(), 90); // stopped after ten
    EXPECT_EQ(guiGetDlgItem(pDialog, 2906)->GetY(), 220);
    EXPECT_EQ(guiGetTimerCount(), 0);
    EXPECT_EQ(pDialog->IsVisible(), 1); // down, it stays

    Game().RiseCurtain();
    Run(33 * 2, 33);
    EXPECT_EQ(guiGetDlgItem(pDialog, 2905)->GetY(), 5);
    EXPECT_EQ(pDialog->IsVisible(), 0);
}

TEST_F(RitesTest, LicenceShowsOncePerLevelStepAndItsEndRaisesTheCurtain)
{
    CGObject* pLicence = Recorder();
    pLicence->Show(0);
    Game().m_pLicenceDlg = pLicence;
    Game().m_pCurtainDlg = Recorder();
    Game().ActivateLicense();
    EXPECT_EQ(pLicence->IsVisible(), 0); // nothing pending
    Game().m_bLevelUpPending = 1;
    Game().ActivateLicense();
    EXPECT_EQ(pLicence->IsVisible(), 1);
    EXPECT_EQ(Game().IsLicenseLevelUpPending(), 0);

    guiSendMessage(&Game(), GUIM_COMMAND, GUI_MAKECOMMAND(IDC_LICENSE, 0), 0);
    EXPECT_EQ(notices.codes, (std::vector<int32_t>{29}));
}

// The whole ceremony on the gui clock: the curtain comes down, the licence card opens and shows
// the level with the ribbon, OK closes the card, and its end raises the curtain.
TEST_F(RitesTest, CeremonyOpensAnimatesAndCloses)
{
    const int32_t A = OBJECT_KIND_ANIMATION, S = OBJECT_KIND_STATIC, B = OBJECT_KIND_PUSHBUTTON;
    std::initializer_list<std::pair<int32_t, int32_t>> none = {};
    CGDialog* pRibbon = Dialog(ColoredRibbonProc, {{A, 2908}, {A, 2909}});
    pRibbon->Show(0);
    CGDialog* pLicence = Dialog(LicenseProc, none);
    pLicence->Show(0);
    for (const auto& [nKind, nID] :
         std::vector<std::pair<int32_t, int32_t>>{{A, 2877}, {B, 0}, {B, 2878}}) {
        auto* pItem = static_cast<CGObject*>(CreateObject(nKind));
        pItem->SetID(nID);
        pItem->SetWidth(10);
        pItem->SetHeight(10);
        pLicence->AddChild(pItem);
        pItem->SetParent(pLicence);
    }
    for (int32_t nID = 2879; nID <= 2928; ++nID) {
        auto* pItem = static_cast<CGObject*>(CreateObject(S));
        pItem->SetID(nID);
        pItem->Show(0);
        pLicence->AddChild(pItem);
        pItem->SetParent(pLicence);
    }
    for (int32_t nID : {2908, 2909})
        static_cast<CGAnimation*>(guiGetDlgItem(pRibbon, nID))->SetFrameCount(4);
    static_cast<CGAnimation*>(guiGetDlgItem(pLicence, 2877))->SetFrameCount(6);
    guiGetDlgItem(pLicence, 2877)->Show(1);
    guiGetDlgItem(pLicence, 0)->Show(0);
    guiGetDlgItem(pLicence, 2878)->Show(0);
    Game().m_pLicenceDlg = pLicence;
    Game().m_pRibbonDlg = pRibbon;
    Game().m_pCurtainDlg = Recorder();
    g_nLicenseLevel = 3;
    g_nQuestItemCount = 1;
    g_aQuestItem[0] = {1, 0, 500};

    Game().m_bLevelUpPending = 1;
    Game().DropCurtain();
    Game().ActivateLicense();
    EXPECT_EQ(pLicence->IsVisible(), 1);
    EXPECT_EQ(Visible(pLicence, 2881), 0); // the card is still opening
    auto Frames = [&](int nTicks) {
        for (int i = 0; i < nTicks; ++i) {
            Game().ProcessGraphic(33);
            guiAdvanceTick(33);
            guiRunTimers();
            guiDispatchMessages();
        }
    };
    Frames(8);
    EXPECT_EQ(Visible(pLicence, 2881), 1);
    EXPECT_EQ(Visible(pLicence, 2897), 1);
    EXPECT_EQ(Visible(pLicence, 0), 1);
    EXPECT_EQ(pRibbon->IsVisible(), 1);
    EXPECT_EQ(guiGetDlgItem(pRibbon, 2909)->GetDrawFlags(), 1);
    Frames(20); // 83 ms a frame: the ribbon has played and ended
    EXPECT_EQ(pRibbon->IsVisible(), 0);

    PressItem(pLicence, 0);
    EXPECT_EQ(Visible(pLicence, 2881), 0);
    EXPECT_EQ(pLicence->IsVisible(), 1); // the card closes first
    Frames(8);
    EXPECT_EQ(pLicence->IsVisible(), 0);
    EXPECT_EQ(notices.codes, (std::vector<int32_t>{30, 29}));
}

// Curtain path scripts: one point per root item, only x and y read; a missing script ends the
// reading with the paths read so far; a second loading does not double them.
class PathService : public TableService {
public:
    struct Point {
        int x, y, width;
    };
    std::map<std::string, std::vector<Point>> scripts;
    void MakePath(char* pszPath, const char*, const char*, const char* pszName,
                  const char*) override
    {
        std::snprintf(pszPath, 260, "%s", pszName);
    }
    RC* OpenResourceScript(const char* pszPath) override
    {
        auto it = scripts.find(pszPath);
        return it == scripts.end() ? nullptr : reinterpret_cast<RC*>(&it->second);
    }
    void CloseResourceScript(RC*) override { ++closed; }
    int GetRootItemCount(RC* pScript) override { return static_cast<int>(Points(pScript).size()); }
    RC_ITEM_NODE* GetRootItem(RC* pScript, int n) override
    {
        return reinterpret_cast<RC_ITEM_NODE*>(&Points(pScript).at(static_cast<size_t>(n)));
    }
    int GetItemX(RC_ITEM_NODE* pNode) override { return reinterpret_cast<Point*>(pNode)->x; }
    int GetItemY(RC_ITEM_NODE* pNode) override { return reinterpret_cast<Point*>(pNode)->y; }
    int closed = 0;

private:
    static std::vector<Point>& Points(RC* pScript)
    {
        return *reinterpret_cast<std::vector<Point>*>(pScript);
    }
};

TEST_F(RitesTest, CurtainPathsAreReadFromTheirScripts)
{
    PathService paths;
    Game().AttachServiceInterface(&paths);
    for (int i = 0; i < 10; ++i)
        paths.scripts["curtain_primary_trace_down.txt"].push_back({i, -i, 99});
    for (int i = 0; i < 12; ++i)
        paths.scripts["curtain_primary_trace_up.txt"].push_back({2 * i, i, 99});
    EXPECT_EQ(Game().LoadCurtain(), 0); // the secondary scripts are missing
    EXPECT_EQ(g_vecCurtainPrimaryDown.size(), 10u);
    EXPECT_EQ(g_vecCurtainPrimaryUp.size(), 12u);
    EXPECT_EQ(g_vecCurtainPrimaryUp[11].x, 22);
    EXPECT_EQ(g_vecCurtainPrimaryDown[9].y, -9);
    EXPECT_TRUE(g_vecCurtainSecondaryDown.empty());
    EXPECT_EQ(paths.closed, 2);

    paths.scripts["curtain_secondary_trace_down.txt"] = {{1, 1, 0}};
    paths.scripts["curtain_secondary_trace_up.txt"] = {{2, 2, 0}};
    EXPECT_EQ(Game().LoadCurtain(), 1);
    EXPECT_EQ(g_vecCurtainPrimaryDown.size(), 10u);
    EXPECT_EQ(g_vecCurtainSecondaryUp.size(), 1u);
    Game().AttachServiceInterface(&client->service);
}

// Rewards fill three rows; a type-2 reward takes two rows; the level picture by the level.
TEST_F(RitesTest, LicenceRewardsFillThreeRows)
{
    struct Case {
        int32_t nLevel;
        std::vector<QUEST_ITEM> items;
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {5, {{1, 0, 500}, {1, 1, 3960}, {1, 2, 7}, {1, 0, 200}}, {2894, 2897, 2917, 2927}},
        {0, {{1, 2, 7}, {1, 0, 1000}}, {2900, 2918, 2921}},
        {17, {{13, 0, 2000}, {13, 3, 1000}, {1, 0, 123}, {1, 1, 5}}, {2903}},
    };
    std::vector<std::pair<int32_t, int32_t>> controls;
    for (int32_t nID = 2879; nID <= 2928; ++nID) controls.push_back({OBJECT_KIND_STATIC, nID});
    for (const Case& c : cases) {
        auto* pDialog = static_cast<CGDialog*>(CreateObject(OBJECT_KIND_DIALOG));
        for (const auto& [nKind, nID] : controls) {
            auto* pItem = static_cast<CGObject*>(CreateObject(nKind));
            pItem->SetID(nID);
            pDialog->AddChild(pItem);
            pItem->SetParent(pDialog);
        }
        g_nLicenseLevel = c.nLevel;
        g_nQuestItemCount = static_cast<int32_t>(c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) g_aQuestItem[i] = c.items[i];
        ShowLicenseItem(pDialog);
        std::vector<int32_t> shown;
        for (int32_t nID = 2879; nID <= 2928; ++nID)
            if (Visible(pDialog, nID) == 1) shown.push_back(nID);
        std::sort(shown.begin(), shown.end());
        std::vector<int32_t> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << "level " << c.nLevel;
    }
}

// The quit question: the answer decides; Escape answers Cancel.
TEST_F(RitesTest, QuitQuestionAnswerDecides)
{
    CGDialog* pBox = Dialog(
        MessageBoxProc,
        {{OBJECT_KIND_PUSHBUTTON, 0}, {OBJECT_KIND_PUSHBUTTON, 1}, {OBJECT_KIND_TEXT, 2731}});
    RecordTextMessages(pBox, 2731);
    g_strMessageBoxText = "Leave?";
    guiSendMessage(pBox, GUIM_INITDIALOG, 0, 0);
    EXPECT_EQ(LastTextMessage(pBox, 2731), "Leave?");
    EXPECT_STREQ(guiGetDlgItem(pBox, 2731)->GetText(), "Leave?");
    guiSendMessage(pBox, GUIM_KEYUP, 21, 0);
    guiDispatchMessages();
    EXPECT_TRUE(client->Sent().empty());
    EXPECT_EQ(pBox->IsVisible(), 0);

    pBox->Show(1);
    guiSendMessage(pBox, GUIM_KEYUP, 26, 0);
    guiDispatchMessages();
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"105"}));
}

// Quitting from the quit panel: its quit button asks, and OK sends the quit.
TEST_F(RitesTest, QuitPanelQuitsOnlyOnOK)
{
    CGDialog* pPanel =
        Dialog(QuitProc, {{OBJECT_KIND_PUSHBUTTON, 2669}, {OBJECT_KIND_PUSHBUTTON, 2670}});
    guiSendMessage(pPanel, GUIM_INITDIALOG, 0, 0);
    PressItem(pPanel, 2670); // not playing: leaves at once
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"105"}));
    guiSendMessage(pPanel, GUIM_COMMAND, GUI_MAKECOMMAND(IDC_MESSAGE_BOX, 1), 0);
    EXPECT_TRUE(client->Sent().empty());
    guiSendMessage(pPanel, GUIM_COMMAND, GUI_MAKECOMMAND(IDC_MESSAGE_BOX, 0), 0);
    EXPECT_EQ(client->Sent(), (std::vector<std::string>{"105"}));

    // The slide: both buttons wait for its end, out by the quit button's width (10, kept a
    // multiple of the step so that the move stops) and back.
    pPanel->SetPosition(700, 500, 0);
    guiSendMessage(pPanel, GUIM_INITDIALOG, 0, 0);
    pPanel->SetID(IDC_QUIT);
    Game().m_pQuitButton = pPanel;
    for (int32_t nTarget : {708, 700}) {
        PressItem(pPanel, 2669);
        EXPECT_EQ(Enabled(pPanel, 2669), 0);
        EXPECT_EQ(Enabled(pPanel, 2670), 0);
        for (int i = 0; i < 20; ++i) {
            guiAdvanceTick(5);
            Game().TaskUpdate();
        }
        EXPECT_EQ(pPanel->GetX(), nTarget);
        EXPECT_EQ(Enabled(pPanel, 2669), 1);
    }
}

TEST_F(RitesTest, WaitingDotsCountFourThenNone)
{
    const int32_t S = OBJECT_KIND_STATIC;
    CGDialog* pDialog = Dialog(
        WaitAcceptProc, {{S, 2714}, {S, 2715}, {S, 2716}, {S, 2717}, {OBJECT_KIND_TEXT, 2713}});
    std::vector<int> shown;
    for (int second = 0; second < 6; ++second) {
        Run(1000, 100);
        int n = 0;
        for (int32_t nID = 2714; nID <= 2717; ++nID) n += Visible(pDialog, nID);
        shown.push_back(n);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    RecordTextMessages(pDialog, 2713);
    Notify(pDialog, Game(), 11, reinterpret_cast<intptr_t>("waiting"));
    EXPECT_STREQ(guiGetDlgItem(pDialog, 2713)->GetText(), "waiting");
    EXPECT_EQ(LastTextMessage(pDialog, 2713), "waiting");
}

// Whatever ends the purchase sends the confirmed item, if any, and always the end of the choice.
TEST_F(RitesTest, TokenPurchaseEndsWithItsRequests)
{
    const int32_t A = OBJECT_KIND_ANIMATION, B = OBJECT_KIND_PUSHBUTTON;
    g_nItemCount = 3;
    g_aItem[2].nValue = 77;
    struct Case {
        bool bConfirm;
        std::vector<std::string> sent;
    };
    for (const Case& c : {Case{false, {"103 145"}}, Case{true, {"103 144 77", "103 145"}}}) {
        CGDialog* pDialog =
            Dialog(BuyTokenProc,
                   {{B, 1}, {B, 2720}, {B, 2721}, {B, 2722}, {A, 2719}, {A, 2554}, {A, 2555}});
        if (c.bConfirm) {
            g_nTokenSelect = 2; // the confirmation answers OK for item 2
            guiSendMessage(pDialog, GUIM_COMMAND, GUI_MAKECOMMAND(IDC_BUY_TOKEN_CONFIRM, 0), 0);
        } else {
            Run(9000, 500);
            EXPECT_TRUE(client->Sent().empty());
            Run(2000, 500); // ten seconds: the dialog closes by itself
        }
        EXPECT_EQ(pDialog->IsVisible(), 0);
        EXPECT_EQ(client->Sent(), c.sent);
    }
}

TEST_F(RitesTest, LuckyTilesRevealFiveAndLogASixth)
{
    CGDialog* pDialog = Dialog(LuckyTileProc, {});
    for (int32_t nID = 2782; nID <= 2786; ++nID) {
        auto* pItem = static_cast<CGAnimation*>(CreateObject(OBJECT_KIND_ANIMATION));
        pItem->SetID(nID);
        pItem->SetFrameCount(43);
        pDialog->AddChild(pItem);
        pItem->SetParent(pDialog);
    }
    Notify(pDialog, Game(), 26);
    for (int nKind = 16; nKind < 22; ++nKind) Notify(pDialog, Game(), 25, nKind);
    EXPECT_TRUE(client->log.Has("LuckyTileProc: too many lucky tile!!"));
    Run(1100, 20);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<CGAnimation*>(guiGetDlgItem(pDialog, 2782 + i))->GetFrame(),
                  CZarn::KindToSuitsFirstIndex(16 + i));
    EXPECT_EQ(guiGetTimerCount(), 0);
    Notify(pDialog, Game(), 26);
    EXPECT_EQ(g_nLuckyTileCount, 0);
}

TEST_F(RitesTest, TestCommandsActLocallyOnly)
{
    client->FeedAll(TableSetUp());
    client->Sent();
    CGObject* pCurtain = Recorder();
    CGObject* pPanel = Recorder();
    CGObject* pLicence = Recorder();
    Game().m_pCurtainDlg = pCurtain;
    Game().m_aryPlayer[0].m_pSeatPanel = pPanel;
    Game().m_pLicenceDlg = pLicence;
    struct Case {
        const char* pszLine;
        std::vector<int32_t> codes; // notices to the curtain and the own panel
        int32_t nAvatarSteps;
    };
    const Case cases[] = {
        {"DropCurtain", {30}, 0},
        {"DropCurtain(7)", {30}, 0},
        {"dropcurtain", {}, 0},
        {"RiseCurtain", {29}, 0},
        {"LevelUp", {27}, 0},
        {"UpdatePersonalAvatar(2)", {}, 1},
        {"UpdatePersonalAvatar( -0)", {}, 1},
        {"UpdatePersonalAvatar(7)", {}, 0},
        {"UpdatePersonalAvatar", {}, 0},
        {"UpdatePersonalAvatar(2", {}, 0},
        {"NoSuchCommand(1)", {}, 0},
        {"", {}, 0},
        {nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        notices.codes.clear();
        Game().ExecCommand(c.pszLine);
        EXPECT_EQ(notices.codes, c.codes) << (c.pszLine ? c.pszLine : "NULL");
    }
    for (int i = 0; i < 2; ++i) { // the command sets the pending flag each time
        pLicence->Show(0);
        Game().ExecCommand("ActivateLicense");
        EXPECT_EQ(pLicence->IsVisible(), 1);
        EXPECT_EQ(g_nLicenseLevel, 1);
        EXPECT_EQ(g_nQuestItemCount, 3);
    }
    EXPECT_TRUE(client->Sent().empty());
}

} // namespace
