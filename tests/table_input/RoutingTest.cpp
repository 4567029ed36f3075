// The input router: which widget gets each press, release, move and key, and what the keys and
// the chat line do on the way.
#include "InputFixture.h"

#include "support/GuiTestSupport.h"

namespace {

using guitest::Recorder;
using inputtest::InputTest;
using inputtest::PlaceX;
using inputtest::PlaceY;

// A tile at the hand's first place and a focusable panel over its upper half: a press goes to
// the dialog layer first, a move to the own hand first.
TEST_F(InputTest, PressesHitTheDialogLayerFirstMovesTheHandFirst)
{
    DealOwn({4, 8, 12});
    game.EnableDiscard(1);
    Recorder::Clear();
    CGObject* panel = AddWidget(700, 100, 480, 200, 40, 1);
    panel->SetCallback(&Recorder::Proc);
    Recorder::Clear();
    Move(PlaceX(0), 510);
    EXPECT_EQ(Recorder::Messages(panel), std::vector<int32_t>{})
        << "the move lit the tile, not the panel";
    EXPECT_TRUE(game.IsHandPlaceHighlighted(0));
    game.GUIMessageCallback(GUIM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Recorder::Messages(panel), (std::vector<int32_t>{GUIM_SETFOCUS, GUIM_LBUTTONDOWN}));
    EXPECT_EQ(guiGetFocus(), panel);
    EXPECT_EQ(client.Sent(), std::vector<std::string>{})
        << "the tile under the panel was not clicked";
    // The release goes to the widget that took the press, even over the hand.
    Release(PlaceX(1), PlaceY());
    EXPECT_EQ(Recorder::Messages(panel).back(), GUIM_LBUTTONUP);
}

// A hand tile is clicked on the press: the discard leaves before the button is released, and
// the hand is idle again.
TEST_F(InputTest, AHandTileIsClickedOnThePress)
{
    DealOwn({4, 8, 12, 68});
    game.EnableDiscard(1);
    Press(PlaceX(2), PlaceY());
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 122 12"});
    EXPECT_EQ(game.m_pfnKeyDown, &CZarn::EmptyHook);
    EXPECT_EQ(game.IsHandPlaceUsable(2), 0);
    Release(PlaceX(2), PlaceY());
    EXPECT_EQ(client.Sent(), std::vector<std::string>{});
    EXPECT_EQ(game.m_aryPlayer[0].m_pPrivateHandButton[2]->IsVisible(), 0)
        << "the discarded tile leaves the hand's picture at once";
    // A disabled tile ignores the press.
    Press(PlaceX(3), PlaceY());
    EXPECT_EQ(client.Sent(), std::vector<std::string>{});
}

// A second click soon after the first at the same place comes as a double click in place of its
// press (the window's rule): it is a click all the same, on a hand tile (clicked on the press)
// and on a push button of the dialog layer (clicked on the release).
TEST_F(InputTest, AQuickSecondClickThatComesAsADoubleClickIsTaken)
{
    auto doubleClick = [&](int x, int y) {
        Move(x, y);
        game.GUIMessageCallback(GUIM_LBUTTONDBLCLK, 0, GUI_MAKEPOINT(x, y));
        game.GUIMessageCallback(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(x, y));
    };
    DealOwn({4, 8, 12, 68});
    game.EnableDiscard(1);
    Press(PlaceX(2), PlaceY());
    Release(PlaceX(2), PlaceY());
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 122 12"});
    game.EnableDiscard(1); // the next turn
    doubleClick(PlaceX(3), PlaceY());
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 122 68"});

    CGObject parent;
    parent.SetCallback(&Recorder::Proc);
    auto* button = AddWidget<CGPushButton>(2412, 300, 100, 40, 20, 1);
    button->SetParent(&parent);
    Recorder::Clear();
    Press(310, 110);
    Release(310, 110);
    doubleClick(310, 110);
    int clicks = 0;
    for (const guitest::Received& r : Recorder::log)
        clicks += r.object == &parent && r.message == GUIM_COMMAND &&
                  r.wParam == GUI_MAKECOMMAND(2412, GUIN_CLICKED);
    EXPECT_EQ(clicks, 2);
    button->SetParent(nullptr);
}

// The secondary click: the press shows the first usable flower when the server allows flowers;
// the release answers the action choice with pass, or presses the Function button.
TEST_F(InputTest, TheSecondaryClickShowsAFlowerAndPassesOnTheActionChoice)
{
    struct Case {
        uint32_t dwFunctions;
        bool bFlowerUsable;
        std::vector<std::string> sent;
    } cases[] = {
        {OPTION_FUNCTION_FLOWER, true, {"103 124 516"}},
        {OPTION_FUNCTION_FLOWER, false, {}},
        {OPTION_FUNCTION_DISCARD, true, {}},
    };
    for (const Case& c : cases) {
        DealOwn({4, 516, 12});
        game.m_dwOptionFunctions = c.dwFunctions;
        game.EnableDiscard(1);
        if (!c.bFlowerUsable) guiEnableWindow(&Tile(1), 0);
        Press(600, 100, false);
        EXPECT_EQ(client.Sent(), c.sent) << c.dwFunctions << " " << c.bFlowerUsable;
        Release(600, 100, false);
    }
    // No action choice on screen: the release presses the Function button, which offers nothing
    // with three tiles in the hand.
    EXPECT_EQ(game.m_pActionChoiceDlg, nullptr);
    CGObject* choice = AddWidget(IDC_MAHJONG_OPTION, 189, 246, 300, 100);
    choice->SetCallback(&Recorder::Proc);
    game.m_pActionChoiceDlg = choice;
    Recorder::Clear();
    Release(600, 100, false);
    EXPECT_EQ(Recorder::Messages(choice), std::vector<int32_t>{GUIM_ACTION});
}

// A modal dialog: a press outside reaches no widget and goes to the root; a non-focusable press
// clears the focus and leaves no capture; a release goes to the capture only inside the dialog.
TEST_F(InputTest, AModalDialogTakesOnlyWhatFallsInsideIt)
{
    static std::vector<std::pair<int, int>> rootPresses;
    rootPresses.clear();
    game.m_pfnPrimaryPush = [](CZarn*, int32_t x, int32_t y) { rootPresses.push_back({x, y}); };
    auto* modal = AddWidget<CGDialog>(800, 200, 200, 200, 100, 1);
    modal->SetCallback(&Recorder::Proc);
    guiPushModalDialog(modal);
    Recorder::Clear();
    Press(50, 50);
    EXPECT_EQ(Recorder::Messages(modal), std::vector<int32_t>{});
    EXPECT_EQ(rootPresses, (std::vector<std::pair<int, int>>{{50, 50}}));
    // Inside: the dialog takes the press in its own coordinates and the matching release.
    Recorder::Clear();
    Press(210, 220);
    // The move, the focus, then the press.
    ASSERT_EQ(Recorder::Messages(modal),
              (std::vector<int32_t>{GUIM_MOUSEMOVE, GUIM_SETFOCUS, GUIM_LBUTTONDOWN}));
    EXPECT_EQ(Recorder::log[2].lParam, GUI_MAKEPOINT(10, 20));
    EXPECT_EQ(game.m_pCapture, modal);
    Release(60, 60);
    EXPECT_EQ(Recorder::Messages(modal).back(), GUIM_LBUTTONDOWN)
        << "a release outside reaches nobody";
    EXPECT_EQ(game.m_pCapture, nullptr);
    // Not focusable: the press takes the focus away and captures nothing.
    modal->SetFocusable(0);
    guiSetFocus(modal);
    Press(220, 220);
    EXPECT_EQ(guiGetFocus(), nullptr);
    EXPECT_EQ(game.m_pCapture, nullptr);
    Recorder::Clear();
    Release(220, 220);
    EXPECT_EQ(Recorder::Messages(modal), std::vector<int32_t>{});
}

// A move to the current point goes to the root only; a move back to the point before is a move,
// so that the press after it lands where the pointer is.
TEST_F(InputTest, AMoveToTheSamePointGoesToTheRootOnlyAndAMoveBackCounts)
{
    static int moves = 0;
    moves = 0;
    game.m_pfnInputMoving = [](CZarn*, int32_t, int32_t) { ++moves; };
    Move(10, 10);
    Move(20, 20);
    Move(20, 20);
    EXPECT_EQ(guiGetPreviousPointerX(), 10);
    Move(10, 10);
    EXPECT_EQ(guiGetPointerX(), 10);
    EXPECT_EQ(moves, 4);
    DealOwn({4, 8});
    game.EnableDiscard(1);
    Move(inputtest::PlaceX(0), inputtest::PlaceY());
    Move(inputtest::PlaceX(1), inputtest::PlaceY());
    Press(inputtest::PlaceX(0), inputtest::PlaceY());
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 122 4"});
}

// The option bar with its chat line, for the keys and Enter.
class ChatTest : public InputTest {
protected:
    CGDialog* bar = nullptr;
    CGObject* line = nullptr;
    void SetUp() override
    {
        InputTest::SetUp();
        client.FeedAll(tabletest::TableSetUp());
        client.Sent();
        bar = AddWidget<CGDialog>(IDC_OPTION, 0, 560, 800, 40);
        bar->SetCallback(&Recorder::Proc);
        auto chat = std::make_unique<CGObject>();
        chat->SetID(IDC_OPTION_CHAT);
        chat->SetWidth(300);
        chat->SetHeight(20);
        chat->Show(1);
        bar->AddChild(chat.get());
        line = chat.get();
        widgets.push_back(std::move(chat));
        game.m_pOptionDlg = bar;
        Type();
    }
    void Type()
    {
        guiSetFocus(bar);
        bar->SetFocus(line);
    }
    std::vector<std::string> Enter(const char* pszText)
    {
        line->SetText(pszText);
        game.GUIMessageCallback(GUIM_CHAR, '\r', 0);
        return client.Sent();
    }
};

TEST_F(ChatTest, EnterSendsTheLineAsChatOrRunsATestCommand)
{
    EXPECT_EQ(Enter(""), std::vector<std::string>{});
    EXPECT_EQ(Enter("/"), std::vector<std::string>{"103 118 /"});
    EXPECT_EQ(Enter("//x"), std::vector<std::string>{"103 118 //x"});
    EXPECT_EQ(Enter("hello"), std::vector<std::string>{"103 118 hello"});
    EXPECT_STREQ(line->GetText(), "");
    EXPECT_EQ(Enter("/DropCurtain"), std::vector<std::string>{});
    // Another focus: the character is passed on, nothing is sent.
    guiSetFocus(nullptr);
    EXPECT_EQ(Enter("hello"), std::vector<std::string>{});
}

TEST_F(ChatTest, APressOnEmptyTableKeepsTheChatFocus)
{
    Press(400, 100);
    EXPECT_EQ(guiGetFocus(), bar);
    // A press that gives the focus to another widget takes it.
    CGObject* other = AddWidget(701, 0, 0, 50, 50, 1);
    Press(10, 10);
    EXPECT_EQ(guiGetFocus(), other);
}

TEST_F(ChatTest, EscapeDropsTheChatFocusThenClosesTheTopScreen)
{
    CGObject* money = AddWidget<CGDialog>(2570, 100, 100, 300, 200);
    game.m_pMoneyResultDlg = money;
    KeyDown(GAME_KEY_ESCAPE);
    EXPECT_EQ(guiGetFocus(), nullptr);
    EXPECT_EQ(money->IsVisible(), 1);
    KeyDown(GAME_KEY_ESCAPE);
    EXPECT_EQ(money->IsVisible(), 0);
    // Down on the action choice passes; on another screen it ends it.
    CGObject* choice = AddWidget<CGDialog>(IDC_MAHJONG_OPTION, 189, 246, 300, 100);
    choice->SetCallback(&Recorder::Proc);
    game.m_pActionChoiceDlg = choice;
    Recorder::Clear();
    KeyDown(GAME_KEY_DOWN);
    EXPECT_EQ(Recorder::Messages(choice), std::vector<int32_t>{GUIM_ACTION});
}

TEST_F(ChatTest, ReleasingSpaceClosesResultsButNotTheListsOrTheActionChoice)
{
    guiSetFocus(nullptr);
    struct Case {
        CGObject* CZarn::*pMember;
        int bVisibleAfter;
    } cases[] = {{&CZarn::m_pMoneyResultDlg, 0},
                 {&CZarn::m_pCycleResultDlg, 0},
                 {&CZarn::m_pUserListDlg, 1},
                 {&CZarn::m_pSpeechDlg, 1},
                 {&CZarn::m_pActionChoiceDlg, 1}};
    int id = 3000;
    for (const Case& c : cases) {
        CGObject* screen = AddWidget<CGDialog>(id++, 100, 100, 300, 200);
        game.*c.pMember = screen;
        KeyUp(GAME_KEY_SPACE);
        EXPECT_EQ(screen->IsVisible(), c.bVisibleAfter) << id;
        screen->Show(0);
    }
}

TEST_F(ChatTest, FunctionKeysAskForSpeechAndPageKeysPageTheHistory)
{
    guiSetFocus(nullptr);
    struct Case {
        bool bShift;
        int nKey;
        int nLow; // 4 x group + index
    } cases[] = {{false, 120, 2}, {true, 120, 10}, {false, 124, 6}, {true, 124, 14}};
    for (const Case& c : cases) {
        if (c.bShift) KeyDown(GAME_KEY_LEFT_SHIFT);
        Key(c.nKey);
        if (c.bShift) KeyUp(GAME_KEY_LEFT_SHIFT);
        const std::vector<std::string> sent = client.Sent();
        ASSERT_EQ(sent.size(), 1u) << c.nKey;
        EXPECT_EQ(std::atoi(sent[0].c_str() + 8) & 15, c.nLow) << sent[0];
    }
    CGObject* up = AddWidget(IDC_OPTION_HISTORY_UP, 0, 0, 10, 10);
    bar->AddChild(up);
    up->SetCallback(&Recorder::Proc);
    Recorder::Clear();
    KeyDown(GAME_KEY_PAGE_UP);
    EXPECT_EQ(Recorder::Messages(up), (std::vector<int32_t>{GUIM_LBUTTONDOWN, GUIM_LBUTTONUP}));
}

// T and S choose the ready hand before the discard only when the server allows it and the hand
// can be one tile from winning; the discard then declares it first.
TEST_F(InputTest, ReadyKeysMarkTheDeclarationTheDiscardSendsFirst)
{
    // WAN 1-9, a pair of TON 1, TON 2 and 3, and TON 9 to give away: ready after the discard.
    DealOwn({4, 8, 12, 16, 20, 24, 28, 32, 36, 68, 69, 72, 76, 100});
    KeyDown(GAME_KEY_T);
    EXPECT_EQ(game.m_nPendingWinPattern, 0);
    game.m_dwOptionFunctions = OPTION_FUNCTION_DISCARD | OPTION_FUNCTION_READY_SHOWN;
    KeyDown(GAME_KEY_T);
    EXPECT_EQ(game.m_nPendingWinPattern, 0);
    KeyDown(GAME_KEY_S);
    EXPECT_EQ(game.m_nPendingWinPattern, 4);
    game.EnableDiscard(1);
    Press(PlaceX(13), PlaceY());
    EXPECT_EQ(client.Sent(), (std::vector<std::string>{"103 130 4", "103 122 100"}));
    EXPECT_EQ(game.m_nPendingWinPattern, 0);
}

} // namespace
