// The action choice and the system settings over dialogs built by the test: the focus each offer
// gives, the candidate lists, choices taken on the press and handed to the parent, and the
// settings' pairs with OK.
#include "InputFixture.h"

#include "gui/GCheckBox.h"
#include "support/GuiTestSupport.h"
#include "table/ZarnGlobals.h"

namespace {

using guitest::Recorder;

// A dialog with the controls of the action choice (or of the system settings), each 40 x 30 in a
// row, under a parent that records what it is told.
class DialogTest : public inputtest::InputTest {
protected:
    CGObject parent;
    CGDialog dialog;
    // Owns the controls, since the dialog gets only raw pointers. Declared after the dialog, so
    // the controls are destroyed before it.
    std::vector<std::unique_ptr<CGObject>> items;

    template <class T = CGPushButton>
    void Add(int nID)
    {
        auto item = std::make_unique<T>();
        item->SetID(nID);
        // The count is read before the push, so the first control sits at x 0 and the third, 2530
        // in the action choice, at 80.
        item->SetPosition(40 * static_cast<int>(items.size()), 0, 0);
        item->SetWidth(40);
        item->SetHeight(30);
        item->Show(1);
        dialog.AddChild(item.get());
        items.push_back(std::move(item));
    }
    void BuildActionChoice()
    {
        for (int id : {2528, 2529, 2530, 2531, 2532, 2533, 2534, 2535, 2536, 2778,
                       2543, 2779, 2537, 2538, 2539, 2540, 2541, 2542, 5000, 5001,
                       5002, 2544, 2545, 2546, 2547, 2548, 2549, 2550, 2551})
            Add(id);
        Open(&MahJongOptionProc);
    }
    void Open(GUICALLBACK pfnProc)
    {
        parent.SetCallback(&Recorder::Proc);
        dialog.SetParent(&parent);
        // Wide enough for the longest row: 29 controls of 40 end at 1160.
        dialog.SetWidth(2000);
        dialog.SetHeight(100);
        dialog.SetCallback(pfnProc);
        Recorder::Clear();
        // Hidden first, so that the show below also starts from a hidden dialog when one test
        // opens it several times. Offers and candidates must be set before this, as the tests
        // check the focus and buttons right after it.
        dialog.Show(0);
        guiShowWindow(&dialog, 1);
    }
    void Offer(std::initializer_list<int32_t*> offers)
    {
        // The flags are globals that outlive a test, so all eight are cleared before the given
        // ones are set.
        for (int32_t* p :
             {&g_bOfferChow, &g_bOfferPung, &g_bOfferKong, &g_bOfferConcealedKong,
              &g_bOfferUpgradeKong, &g_bOfferWin, &g_bOfferReady, &g_bOfferReadyAndShow})
            *p = 0;
        for (int32_t* p : offers) *p = 1;
    }
    CGObject* Item(int nID) { return guiGetDlgItem(&dialog, nID); }
    int Focus()
    {
        CGObject* p = dialog.GetFocusItem();
        return p ? p->GetID() : -1;
    }
    void PressItem(int nID)
    {
        CGObject* p = Item(nID);
        // The press goes to the dialog, not to the control, so the dialog itself has to find the
        // control under the point. For 2530 that point is (85, 5).
        guiSendMessage(&dialog, GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(p->GetX() + 5, 5));
    }
    // The commands the parent got once the posted ones are delivered.
    std::vector<intptr_t> Commands()
    {
        // A choice is posted, not sent, so the log lacks it until the queue is delivered. The log
        // is emptied at the end, and the next call returns only newer commands.
        guiDispatchMessages();
        std::vector<intptr_t> out;
        for (const guitest::Received& r : Recorder::log)
            if (r.object == &parent && r.message == GUIM_COMMAND) out.push_back(r.wParam);
        Recorder::Clear();
        return out;
    }
    void TearDown() override
    {
        dialog.SetParent(nullptr);
        inputtest::InputTest::TearDown();
    }
};

// The fixture gives the dialog no ID, and the same dialog reports IDC_SYSTEM_SETTING under the
// other procedure, so the ID in the command comes from the procedure.
const intptr_t kChoiceMade = GUI_MAKECOMMAND(IDC_MAHJONG_OPTION, 0);

TEST_F(DialogTest, EachOfferGivesItsButtonsAndTheFocus)
{
    struct Case {
        std::vector<int32_t*> offers;
        // With several offers one button gets the focus: 2534 wins over 2530, and 2530 over 2529
        // and 2531. With none there is no focus, yet 2535 stays enabled.
        int nFocus;
        std::vector<int> enabled;
    } cases[] = {
        {{}, -1, {2535}},
        {{&g_bOfferWin, &g_bOfferPung}, 2534, {2530, 2534, 2535}},
        {{&g_bOfferChow, &g_bOfferPung, &g_bOfferKong}, 2530, {2529, 2530, 2531, 2535}},
        {{&g_bOfferReady}, 2532, {2532, 2535}},
    };
    g_nChowCandidateCount = 1;
    for (const Case& c : cases) {
        // Offer takes an initializer list, not a vector, so it only clears the flags of the
        // previous case here and the loop sets the new ones.
        Offer({});
        for (int32_t* p : c.offers) *p = 1;
        BuildActionChoice();
        EXPECT_EQ(Focus(), c.nFocus);
        std::vector<int> enabled;
        for (int id = 2529; id <= 2535; ++id)
            if (Item(id)->IsEnabled() == 1) enabled.push_back(id);
        EXPECT_EQ(enabled, c.enabled) << c.nFocus;
        EXPECT_EQ(Item(2539)->IsVisible(), 0);
        EXPECT_EQ(g_nMahJongOptionChoice, CHOICE_PASS);
        // The next case adds the same IDs again, and an empty list makes its row start at x 0.
        items.clear();
    }
}

TEST_F(DialogTest, AChoiceIsTakenOnThePressAndPassIsToldAtOnce)
{
    Offer({&g_bOfferPung});
    BuildActionChoice();
    PressItem(2529); // chow is not offered: the disabled button ignores the press
    EXPECT_EQ(Commands(), std::vector<intptr_t>{});
    PressItem(2530);
    // Must come before Commands(), which empties the queue.
    EXPECT_EQ(guiGetPostedMessageCount(), 1) << "posted on the press, before any release";
    EXPECT_EQ(Commands(), std::vector<intptr_t>{kChoiceMade});
    EXPECT_EQ(g_nMahJongOptionChoice, CHOICE_PUNG);
    EXPECT_EQ(dialog.IsVisible(), 0);
    // Shown again with a ready hand offered: the ready buttons are back. Pass by message 9 is
    // told at once.
    Offer({&g_bOfferReady});
    guiShowWindow(&dialog, 1);
    EXPECT_EQ(Item(2532)->IsVisible(), 1);
    EXPECT_EQ(Item(2532)->IsEnabled(), 1);
    guiSendMessage(&dialog, GUIM_ACTION, 0, 0);
    // Read without delivering posted messages: pass reaches the parent inside the send, unlike the
    // pung above, which waited in the queue.
    EXPECT_EQ(Recorder::Messages(&parent), std::vector<int32_t>{GUIM_COMMAND});
    EXPECT_EQ(g_nMahJongOptionChoice, CHOICE_PASS);
}

TEST_F(DialogTest, TwoChowsOpenTheListAndADigitTakesTheSecond)
{
    Offer({&g_bOfferChow});
    g_nChowCandidateCount = 2;
    g_anChowCandidate[0][0] = 17, g_anChowCandidate[0][1] = 18;
    g_anChowCandidate[1][0] = 18, g_anChowCandidate[1][1] = 20;
    BuildActionChoice();
    PressItem(2529);
    // With two candidates the press settles nothing yet; it swaps the buttons for the list.
    EXPECT_EQ(Commands(), std::vector<intptr_t>{});
    EXPECT_EQ(Item(2539)->IsVisible(), 1);
    EXPECT_EQ(Item(2542)->IsVisible(), 1);
    EXPECT_EQ(Item(5002)->IsVisible(), 0);
    EXPECT_EQ(Item(2529)->IsVisible(), 0);
    // The digit counts from 1, so key 2 takes candidate 1, the pair 18 and 20.
    guiSendMessage(&dialog, GUIM_KEYDOWN, GAME_KEY_2, 0);
    EXPECT_EQ(Commands(), std::vector<intptr_t>{kChoiceMade});
    EXPECT_EQ(g_anSelectedChow[0], 18);
    EXPECT_EQ(g_anSelectedChow[1], 20);
}

TEST_F(DialogTest, TheKongListShowsUpgradesFirstThenConcealedKongs)
{
    Offer({&g_bOfferConcealedKong, &g_bOfferUpgradeKong});
    g_nUpgradeKongCandidateCount = 1, g_anUpgradeKongCandidate[0] = 30;
    g_nConcealedKongCandidateCount = 1, g_anConcealedKongCandidate[0] = 12;
    BuildActionChoice();
    // One upgrade and one concealed kong make two candidates, so 2531 opens a list although
    // g_bOfferKong itself is not set.
    PressItem(2531);
    EXPECT_EQ(Item(2545)->IsVisible(), 1);
    EXPECT_EQ(Item(2547)->IsVisible(), 1);
    EXPECT_EQ(Item(2549)->IsVisible(), 0);
    EXPECT_EQ(g_anKongChoice[0].nCode, CHOICE_UPGRADE_KONG);
    EXPECT_EQ(g_anKongChoice[1].nCode, CHOICE_CONCEALED_KONG);
    // 2547 stands for entry 1 of g_anKongChoice, the concealed kong, so tile 12 is selected and
    // not 30.
    PressItem(2547);
    EXPECT_EQ(Commands(), std::vector<intptr_t>{kChoiceMade});
    EXPECT_EQ(g_nMahJongOptionChoice, CHOICE_CONCEALED_KONG);
    EXPECT_EQ(g_nSelectedConcealedKong, 12);
}

TEST_F(DialogTest, SettingPairsShowTheirValueAndOnlyOkKeepsAChange)
{
    for (int id = 2612; id <= 2625; ++id) Add<CGCheckBox>(id);
    Add(0);
    g_bSystemCursor = 1;
    Open(&SystemSettingProc);
    auto state = [&](int id) { return guiSendDlgItemMessage(&dialog, id, GCBM_GETCHECK, 0, 0); };
    EXPECT_EQ(state(2622), 0) << "state 0 is the selected box";
    EXPECT_EQ(state(2623), 1);
    guiSendMessage(&dialog, GUIM_COMMAND, GUI_MAKECOMMAND(2623, GUIN_CLICKED), 0);
    // The click changes the global at once, before OK; closing without OK has to restore the value
    // held when the dialog was shown.
    EXPECT_EQ(g_bSystemCursor, 0);
    EXPECT_EQ(state(2622), 1);
    EXPECT_EQ(state(2623), 0);
    // Closed without OK: the value comes back.
    guiEndDialog(&dialog);
    EXPECT_EQ(g_bSystemCursor, 1);
    guiShowWindow(&dialog, 1);
    guiSendMessage(&dialog, GUIM_COMMAND, GUI_MAKECOMMAND(2623, GUIN_CLICKED), 0);
    // Drops what the reopening and the click logged, leaving only the command that OK causes.
    Recorder::Clear();
    guiSendMessage(&dialog, GUIM_KEYUP, GAME_KEY_ESCAPE, 0); // presses OK
    EXPECT_EQ(Commands(), std::vector<intptr_t>{GUI_MAKECOMMAND(IDC_SYSTEM_SETTING, 0)});
    EXPECT_EQ(g_bSystemCursor, 0);
    // A failed EXPECT does not end the test, so the global is reset here whatever the check above
    // found.
    g_bSystemCursor = 0;
}

} // namespace
