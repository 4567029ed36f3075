// The dialog's input distribution: hit tests, forwarding in child coordinates, the focus item,
// keyboard navigation, dragging and what reaches the dialog procedure.
#include "foundation/TextException.h"
#include "gui/Dialog.h"
#include "gui/PushButton.h"
#include "support/GuiTestSupport.h"

#include <deque>
#include <memory>
#include <ostream>
#include <string>

using namespace guitest;

namespace {

// The KEY_ values go with GUIM_KEYDOWN and GUIM_KEYUP, the CHAR_ values with GUIM_CHAR. They are
// separate numberings and must not be mixed: Tab is 6 as a key and 9 as a character.
constexpr intptr_t KEY_TAB = 6;
constexpr intptr_t KEY_ENTER = 8;
constexpr intptr_t KEY_LEFT = 31;
constexpr intptr_t KEY_UP = 32;
constexpr intptr_t KEY_RIGHT = 33;
constexpr intptr_t KEY_DOWN = 34;
constexpr intptr_t CHAR_TAB = 9;
constexpr intptr_t CHAR_A = 'a';

// Tests send raw messages to one recorded dialog at (50, 40), 300 by 200, and then read
// Recorder::log to see who received what and in which order. Probes record what they are sent;
// buttons show their effect through their state and their commands.
class DialogTest : public GuiTest {
protected:
    CGDialog dialog;
    // A deque, not a vector, because the dialog and the tests hold addresses of these children:
    // emplace_back on a deque leaves existing elements where they are. Declared after the dialog,
    // the children are also destroyed before it.
    std::deque<Probe> probes;
    std::deque<CGPushButton> buttons;

    void SetUp() override
    {
        GuiTest::SetUp();
        // The held flag is static, so a press left unreleased elsewhere in the same process would
        // carry over into this test.
        CGDialog::ResetHeldFlag();
        dialog.SetPosition(50, 40, 0);
        dialog.SetWidth(300);
        dialog.SetHeight(200);
        dialog.Show(1);
        // Installed last, since Show(1) sends GUIM_INITDIALOG, which would otherwise already be in
        // the log when a test starts.
        dialog.SetCallback(&Recorder::Proc);
    }
    void TearDown() override
    {
        CGDialog::ResetHeldFlag();
        GuiTest::TearDown();
    }

    // Adds a visible, recorded child at a position relative to the dialog. The order of the calls
    // matters: it gives the tab order, and a later child lies above an earlier one.
    Probe& AddProbe(int x, int y, int w, int h, int focusable = 1, int tabStop = 1)
    {
        Probe& probe = probes.emplace_back();
        probe.SetPosition(x, y, 0);
        probe.SetWidth(w);
        probe.SetHeight(h);
        probe.SetFocusable(focusable);
        probe.SetTabStop(tabStop);
        probe.Show(1);
        Record(probe);
        dialog.AddChild(&probe);
        return probe;
    }
    // Unlike a probe, a button keeps its own procedure, so it really reacts to presses and keys.
    CGPushButton& AddButton(int x, int y)
    {
        CGPushButton& button = buttons.emplace_back();
        // The size is read after emplace_back, so the first button gets ID 101 and the second 102.
        button.SetID(static_cast<int32_t>(100 + buttons.size()));
        button.SetPosition(x, y, 0);
        button.SetWidth(80);
        button.SetHeight(24);
        button.SetFrameCount(3);
        button.SetFocusable(1);
        button.Show(1);
        dialog.AddChild(&button);
        return button;
    }
    intptr_t Send(int32_t message, int x, int y)
    {
        return guiSendMessage(&dialog, message, 0, GUI_MAKEPOINT(x, y));
    }
    intptr_t Key(int32_t message, intptr_t code)
    {
        return guiSendMessage(&dialog, message, code, 0);
    }
    // What the dialog procedure received.
    static std::vector<Received> UserCalls(CGObject* dialogObject)
    {
        std::vector<Received> out;
        for (const Received& r : Recorder::log)
            if (r.object == dialogObject) out.push_back(r);
        return out;
    }
    // Copies the matching entries in logged order, so a stored result survives a later clear of
    // the log. Each call builds a new vector; a reference into an unstored one ends with the full
    // expression.
    static std::vector<Received> Got(const CGObject* object)
    {
        std::vector<Received> out;
        for (const Received& r : Recorder::log)
            if (r.object == object) out.push_back(r);
        return out;
    }
    // Counts since the log was last cleared, so a test that never clears it sees the sum of all
    // its clicks.
    int Commands() const
    {
        int count = 0;
        for (const Received& r : Recorder::log)
            if (r.object == &dialog && r.message == GUIM_COMMAND) ++count;
        return count;
    }
};

// Presses, releases and moves -------------------------------------------------------------------

TEST_F(DialogTest, PressOnEmptySpaceDropsTheFocusItemAndThenDrags)
{
    // The edit covers x 10 to 109 and y 10 to 29, so the press at (200, 150) hits no child.
    Probe& edit = AddProbe(10, 10, 100, 20);
    dialog.SetDragMove(1);
    dialog.SetFocus(&edit);
    // SetFocus has just logged GUIM_SETFOCUS for the edit, which would spoil the count of one
    // below.
    Recorder::log.clear();

    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 200, 150), GUI_NOT_HANDLED); // the recorder's answer
    ASSERT_EQ(Got(&edit).size(), 1u);
    EXPECT_EQ(Got(&edit)[0].message, GUIM_KILLFOCUS);
    // wParam names the item that gets the focus next; 0 means there is none.
    EXPECT_EQ(Got(&edit)[0].wParam, 0);
    EXPECT_EQ(dialog.GetFocusItem(), nullptr);
    EXPECT_EQ(CGDialog::GetHeldFlag(), 1);
    ASSERT_EQ(UserCalls(&dialog).size(), 1u);
    EXPECT_EQ(UserCalls(&dialog)[0].message, GUIM_LBUTTONDOWN);

    Recorder::log.clear();
    // The dialog moves by the distance from the press point: 210 - 200 = 10 and 155 - 150 = 5, so
    // 50 becomes 60 and 40 becomes 45.
    EXPECT_EQ(Send(GUIM_MOUSEMOVE, 210, 155), 0);
    EXPECT_EQ(dialog.GetX(), 60);
    EXPECT_EQ(dialog.GetY(), 45);
    // The router now sends positions relative to the moved dialog: 5 more to the right.
    EXPECT_EQ(Send(GUIM_MOUSEMOVE, 205, 150), 0);
    // Still measured from the press point (200, 150), not from the previous move: 205 - 200 adds 5
    // to 60, and 150 - 150 leaves y alone. Measured from (210, 155), the dialog would jump back to
    // (55, 40).
    EXPECT_EQ(dialog.GetX(), 65);
    EXPECT_EQ(dialog.GetY(), 45);
    EXPECT_TRUE(Recorder::log.empty());

    Send(GUIM_LBUTTONUP, 205, 150);
    EXPECT_EQ(CGDialog::GetHeldFlag(), 0);
    Send(GUIM_MOUSEMOVE, 250, 150);
    EXPECT_EQ(dialog.GetX(), 65);
}

TEST_F(DialogTest, DragNeedsTheDragMoveFlag)
{
    AddProbe(10, 10, 10, 10);
    // The fixture does not turn dragging on. With it on, this press and the move by (10, 10) would
    // take the dialog to (60, 50).
    Send(GUIM_LBUTTONDOWN, 200, 150);
    Send(GUIM_MOUSEMOVE, 210, 160);
    EXPECT_EQ(dialog.GetX(), 50);
    EXPECT_EQ(dialog.GetY(), 40);
}

TEST_F(DialogTest, PressOnFocusableButtonTakesTheFocusSoMovingDoesNotDrag)
{
    CGPushButton& button = AddButton(20, 150);
    // Dragging is on so that only the focus item can be what stops it; otherwise the move to (40,
    // 165) would shift the dialog by (10, 5).
    dialog.SetDragMove(1);
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 30, 160), 0); // consumed by the button
    EXPECT_TRUE(UserCalls(&dialog).empty());
    EXPECT_EQ(dialog.GetFocusItem(), &button);
    EXPECT_EQ(button.GetState(), CGPushButton::STATE_PRESSED);
    EXPECT_EQ(Send(GUIM_MOUSEMOVE, 40, 165), 0);
    EXPECT_EQ(dialog.GetX(), 50);
    EXPECT_EQ(dialog.GetY(), 40);
}

TEST_F(DialogTest, PressOnNonFocusableChildClearsTheFocusItem)
{
    Probe& edit = AddProbe(10, 10, 50, 20);
    Probe& image = AddProbe(100, 10, 50, 50, 0);
    dialog.SetFocus(&edit);
    // The image cannot take the focus, so the edit loses it and nobody gains it. The image still
    // gets the press in its own coordinates, 110 - 100 and 20 - 10, and no GUIM_SETFOCUS, as its
    // log holds just one message.
    Send(GUIM_LBUTTONDOWN, 110, 20);
    EXPECT_EQ(dialog.GetFocusItem(), nullptr);
    ASSERT_EQ(Got(&image).size(), 1u);
    EXPECT_EQ(Got(&image)[0].lParam, GUI_MAKEPOINT(10, 10));
}

TEST_F(DialogTest, ReleaseOverSecondChildGoesToTheFocusItemInItsCoordinates)
{
    Probe& first = AddProbe(20, 150, 80, 24);
    Probe& second = AddProbe(200, 150, 80, 24);
    Send(GUIM_LBUTTONDOWN, 30, 160);
    Recorder::log.clear();
    // The point lies over the second child, but the press gave the first one the focus, and a
    // release over a child goes to the focus item. There x is 210 - 20 = 190, well beyond its
    // width of 80.
    Send(GUIM_LBUTTONUP, 210, 160);
    ASSERT_EQ(Got(&first).size(), 1u);
    EXPECT_EQ(Got(&first)[0].message, GUIM_LBUTTONUP);
    EXPECT_EQ(Got(&first)[0].lParam, GUI_MAKEPOINT(190, 10));
    EXPECT_TRUE(Got(&second).empty());
}

TEST_F(DialogTest, ReleaseOverAnotherButtonDoesNotClickEither)
{
    CGPushButton& first = AddButton(20, 150);
    CGPushButton& second = AddButton(200, 150);
    Send(GUIM_LBUTTONDOWN, 30, 160);
    // The first button gets this release at x 190, outside its 80 pixels, so it returns to normal
    // without sending a command.
    Send(GUIM_LBUTTONUP, 210, 160);
    EXPECT_EQ(first.GetState(), CGPushButton::STATE_NORMAL);
    EXPECT_EQ(second.GetState(), CGPushButton::STATE_NORMAL);
    EXPECT_EQ(Commands(), 0);
    // Leftwards the relative position is negative and wraps to a large one: no click either.
    Send(GUIM_LBUTTONDOWN, 210, 160);
    // Relative to the second button x is 30 - 200 = -170.
    Send(GUIM_LBUTTONUP, 30, 160);
    EXPECT_EQ(second.GetState(), CGPushButton::STATE_NORMAL);
    EXPECT_EQ(Commands(), 0);

    // A press and release on the same button clicks it; the dialog procedure is told.
    Send(GUIM_LBUTTONDOWN, 210, 160);
    Send(GUIM_LBUTTONUP, 215, 165);
    // The log has not been cleared since the start, so a count of one also covers the two earlier
    // attempts.
    ASSERT_EQ(Commands(), 1);
    // Taken by value, because UserCalls returns a temporary vector that is gone after this
    // statement.
    const Received command = UserCalls(&dialog).back();
    EXPECT_EQ(command.wParam, GUI_MAKECOMMAND(second.GetID(), GUIN_CLICKED));
    EXPECT_EQ(command.lParam, reinterpret_cast<intptr_t>(&second));
}

TEST_F(DialogTest, ReleaseOutsideEveryChildIsNotForwarded)
{
    CGPushButton& button = AddButton(20, 150);
    Send(GUIM_LBUTTONDOWN, 30, 160);
    // No child lies at (290, 10), and such a release does not go to the focus item, in contrast to
    // one over another child. The button therefore stays pressed, while the held flag is cleared
    // all the same and the dialog procedure gets the message.
    Send(GUIM_LBUTTONUP, 290, 10);
    EXPECT_EQ(button.GetState(), CGPushButton::STATE_PRESSED);
    EXPECT_EQ(CGDialog::GetHeldFlag(), 0);
    ASSERT_FALSE(UserCalls(&dialog).empty());
    EXPECT_EQ(UserCalls(&dialog).back().message, GUIM_LBUTTONUP);
}

// Both children cover the same square, and the one added later is hit first. A primary press
// passes over it when it is hidden or disabled and finds the one below; a secondary press stops at
// it and is forwarded to neither.
TEST_F(DialogTest, PrimaryPressSkipsHiddenChildrenSecondaryPressIsBlocked)
{
    Probe& below = AddProbe(0, 0, 100, 100, 0);
    Probe& above = AddProbe(0, 0, 100, 100, 0);
    for (int hidden = 0; hidden < 2; ++hidden) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        // One obstacle per round: first visible but disabled, then enabled but hidden.
        above.Show(hidden ? 0 : 1);
        above.Enable(hidden ? 1 : 0);
        Recorder::log.clear();
        Send(GUIM_LBUTTONDOWN, 10, 10);
        // Neither probe is focusable, so the press brings no focus messages and the list has a
        // single entry.
        EXPECT_EQ(Recorder::Messages(&below), std::vector<int32_t>{GUIM_LBUTTONDOWN});
        Recorder::log.clear();
        Send(GUIM_RBUTTONDOWN, 10, 10);
        Send(GUIM_RBUTTONUP, 10, 10);
        EXPECT_TRUE(Got(&below).empty());
        EXPECT_TRUE(Got(&above).empty());
        EXPECT_EQ(UserCalls(&dialog).size(), 2u);
    }
}

TEST_F(DialogTest, SecondaryButtonMovesTheFocusOnlyToFocusableChildren)
{
    Probe& edit = AddProbe(0, 0, 50, 50);
    Probe& image = AddProbe(100, 0, 50, 50, 0);
    Probe& other = AddProbe(200, 0, 50, 50);
    Send(GUIM_RBUTTONDOWN, 10, 10);
    EXPECT_EQ(dialog.GetFocusItem(), &edit);
    // In contrast to a primary press, a secondary press on a child that cannot take the focus
    // leaves the focus item as it was.
    Send(GUIM_RBUTTONDOWN, 110, 10);
    EXPECT_EQ(dialog.GetFocusItem(), &edit);
    EXPECT_EQ(CGDialog::GetHeldFlag(), 0);

    // A secondary release over another child goes to the focus item, and the dialog procedure
    // is called whatever the item answers.
    Recorder::log.clear();
    Recorder::hook = [](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t { return 0; };
    Send(GUIM_RBUTTONUP, 210, 5);
    ASSERT_EQ(Got(&edit).size(), 1u);
    // The edit sits at (0, 0), so the position arrives unchanged although it is far outside the
    // edit.
    EXPECT_EQ(Got(&edit)[0].lParam, GUI_MAKEPOINT(210, 5));
    EXPECT_TRUE(Got(&other).empty());
    EXPECT_EQ(UserCalls(&dialog).size(), 1u);
    (void)image;
}

TEST_F(DialogTest, MoveTellsTheChildUnderThePreviousPointThatItWasLeft)
{
    Probe& left = AddProbe(0, 0, 50, 50);
    Probe& right = AddProbe(100, 0, 50, 50);
    Send(GUIM_MOUSEMOVE, 10, 10);
    Send(GUIM_MOUSEMOVE, 110, 10);
    // The second move crosses from left to right and causes the GUIM_MOUSELEAVE; this third one
    // stays inside the same child, so no other leave is sent.
    Send(GUIM_MOUSEMOVE, 120, 10);
    EXPECT_EQ(Recorder::Messages(&left), (std::vector<int32_t>{GUIM_MOUSEMOVE, GUIM_MOUSELEAVE}));
    EXPECT_EQ(Recorder::Messages(&right), (std::vector<int32_t>{GUIM_MOUSEMOVE, GUIM_MOUSEMOVE}));
    EXPECT_EQ(Got(&right)[1].lParam, GUI_MAKEPOINT(20, 10));
}

TEST_F(DialogTest, ForwardedAnswerOfZeroConsumesOtherwiseTheProcedureGetsTheSameValues)
{
    Probe& child = AddProbe(0, 0, 50, 50);
    Recorder::hook = [&](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
        if (p == &child) return 0;
        return guiDefaultProc(p, m, w, l);
    };
    EXPECT_EQ(Send(GUIM_MOUSEMOVE, 10, 10), 0);
    EXPECT_TRUE(UserCalls(&dialog).empty());

    Recorder::hook = nullptr;
    EXPECT_EQ(Send(GUIM_MOUSEMOVE, 20, 30), GUI_NOT_HANDLED);
    ASSERT_EQ(UserCalls(&dialog).size(), 1u);
    EXPECT_EQ(UserCalls(&dialog)[0].wParam, 0);
    EXPECT_EQ(UserCalls(&dialog)[0].lParam, GUI_MAKEPOINT(20, 30));
}

TEST_F(DialogTest, HeldFlagIsSharedSoAPressOnOneDialogStartsADragOfAnother)
{
    CGDialog other;
    other.SetPosition(400, 300, 0);
    other.SetDragMove(1);
    other.SetCallback(&Recorder::Proc);
    Send(GUIM_LBUTTONDOWN, 5, 5);
    guiSendMessage(&other, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(7, 9));
    // The held flag is shared but the press point is not: this dialog never saw a press, so it
    // moves by the full (7, 9), to 400 + 7 and 300 + 9. Measured from the other press at (5, 5),
    // it would end at (402, 304).
    EXPECT_EQ(other.GetX(), 407);
    EXPECT_EQ(other.GetY(), 309);
}

TEST_F(DialogTest, WithoutAProcedureTheDialogDistributesNothing)
{
    CGDialog plain;
    Probe child;
    child.SetWidth(50);
    child.SetHeight(50);
    child.Show(1);
    Record(child);
    plain.AddChild(&child);
    // SetCallback was never called here, and that is what installs the distribution. The press is
    // inside the visible child and still does not reach it.
    EXPECT_EQ(guiSendMessage(&plain, GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(5, 5)), GUI_NOT_HANDLED);
    EXPECT_TRUE(Recorder::log.empty());
}

TEST_F(DialogTest, SetCallbackInstallsThePreprocessorAndANullProcedureAnswersAsDefault)
{
    CGDialog plain;
    EXPECT_EQ(plain.SetCallback(&Recorder::Proc), nullptr);
    // GetCallback shows the preprocessor, not the procedure that was passed in. For the same
    // reason the next SetCallback returns the preprocessor as the previous callback, not the
    // recorder.
    EXPECT_EQ(plain.GetCallback(), &CGDialog::PreprocessCallback);
    EXPECT_EQ(plain.SetCallback(nullptr), &CGDialog::PreprocessCallback);
    plain.SetText("Hello");
    // The answer 5 is the length of "Hello": a null procedure falls back to the default handling.
    EXPECT_EQ(guiSendMessage(&plain, GUIM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(guiSendMessage(&plain, GUIM_LBUTTONDOWN, 0, 0), GUI_NOT_HANDLED);
    EXPECT_TRUE(Recorder::log.empty());
}

// Focus item --------------------------------------------------------------------------------

TEST_F(DialogTest, SetFocusTellsTheOldItemThenTheNewOne)
{
    Probe& a = AddProbe(0, 0, 10, 10);
    Probe& b = AddProbe(20, 0, 10, 10);
    EXPECT_EQ(dialog.SetFocus(&a), nullptr);
    EXPECT_EQ(dialog.SetFocus(&b), &a);
    EXPECT_EQ(dialog.SetFocus(&b), &b); // the same item again: nothing is sent
    // One message comes from the first call, which has no old item to tell, two from the second
    // and none from the third.
    ASSERT_EQ(Recorder::log.size(), 3u);
    EXPECT_EQ(Recorder::log[0].object, &a);
    EXPECT_EQ(Recorder::log[0].message, GUIM_SETFOCUS);
    EXPECT_EQ(Recorder::log[0].wParam, 0);
    EXPECT_EQ(Recorder::log[1].object, &a);
    EXPECT_EQ(Recorder::log[1].message, GUIM_KILLFOCUS);
    // Each message names the other party: the loser is told who gets the focus, the gainer who had
    // it.
    EXPECT_EQ(Recorder::log[1].wParam, reinterpret_cast<intptr_t>(&b));
    EXPECT_EQ(Recorder::log[2].object, &b);
    EXPECT_EQ(Recorder::log[2].message, GUIM_SETFOCUS);
    EXPECT_EQ(Recorder::log[2].wParam, reinterpret_cast<intptr_t>(&a));
}

TEST_F(DialogTest, LosingAndRegainingTheToolkitFocusDropsAndRestoresTheItem)
{
    Probe& edit = AddProbe(0, 0, 10, 10);
    dialog.SetFocus(&edit);
    Recorder::log.clear();
    // The dialog drops its item but remembers it, so that the GUIM_SETFOCUS below can bring it
    // back. Both messages also go on to the dialog procedure.
    guiSendMessage(&dialog, GUIM_KILLFOCUS, 0, 0);
    EXPECT_EQ(dialog.GetFocusItem(), nullptr);
    guiSendMessage(&dialog, GUIM_SETFOCUS, 0, 0);
    EXPECT_EQ(dialog.GetFocusItem(), &edit);
    EXPECT_EQ(Recorder::Messages(&edit), (std::vector<int32_t>{GUIM_KILLFOCUS, GUIM_SETFOCUS}));
    EXPECT_EQ(Recorder::Messages(&dialog), (std::vector<int32_t>{GUIM_KILLFOCUS, GUIM_SETFOCUS}));
}

TEST_F(DialogTest, ADestroyedFocusItemIsForgottenSoKeysGoNowhere)
{
    Probe& kept = AddProbe(0, 0, 10, 10);
    // Held by pointer so that it can be destroyed in the middle of the test, while it is both a
    // child and the focus item.
    auto gone = std::make_unique<Probe>();
    gone->SetFocusable(1);
    gone->SetTabStop(1);
    gone->Show(1);
    dialog.AddChild(gone.get());
    dialog.SetFocus(&kept);
    dialog.SetFocus(gone.get());
    gone.reset();
    EXPECT_EQ(dialog.GetFocusItem(), nullptr);
    // Tab, and losing and regaining the toolkit focus, touch only the live child.
    Key(GUIM_KEYDOWN, KEY_TAB);
    guiSendMessage(&dialog, GUIM_KILLFOCUS, 0, 0);
    guiSendMessage(&dialog, GUIM_SETFOCUS, 0, 0);
    EXPECT_EQ(dialog.GetFocusItem(), &kept);
}

TEST_F(DialogTest, ShowSendsInitDialogEvenWhenAlreadyVisible)
{
    Recorder::log.clear();
    // Show answers the previous visibility, hence 1, 1 and 0. The two Show(1) calls send
    // GUIM_INITDIALOG; hiding does not.
    EXPECT_EQ(dialog.Show(1), 1);
    EXPECT_EQ(dialog.Show(0), 1);
    EXPECT_EQ(dialog.Show(1), 0);
    EXPECT_EQ(Recorder::Messages(&dialog),
              (std::vector<int32_t>{GUIM_INITDIALOG, GUIM_INITDIALOG}));
}

TEST_F(DialogTest, DrawsNothingAndAnswersOne)
{
    // The dialog has been given no graphic and still answers 1.
    EXPECT_EQ(dialog.Blt(&service.screen, 0, 0, 0, 0, 10, 10, 255, 0), 1);
}

// Keys ----------------------------------------------------------------------------------------

struct TabCase {
    // Also becomes part of the test's name, so it must be unique, not empty, and made of letters
    // and digits.
    const char* name;
    const char* children; // per child: t tab stop, n no tab stop, h hidden, d disabled
    int focus;            // index of the focus item before, -1 none
    intptr_t key;
    int expected; // index of the focus item after, -1 none
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of TabCase;
// without it a failure would print the struct as raw bytes.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class DialogTabs : public DialogTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(DialogTabs, KeyMovesTheFocusItem)
{
    const TabCase& c = GetParam();
    std::vector<Probe*> children;
    for (const char* p = c.children; *p; ++p) {
        // Hidden and disabled children remain tab stops, so it is only their state that makes the
        // navigation skip them.
        Probe& probe =
            AddProbe(static_cast<int>(children.size()) * 20, 0, 10, 10, 1, *p == 'n' ? 0 : 1);
        if (*p == 'h') probe.Show(0);
        if (*p == 'd') probe.Enable(0);
        children.push_back(&probe);
    }
    if (c.focus >= 0) dialog.SetFocus(children[c.focus]);
    // The answer is 0 even in rows where the focus does not move: navigation keys are consumed
    // either way.
    EXPECT_EQ(Key(GUIM_KEYDOWN, c.key), 0);
    EXPECT_EQ(dialog.GetFocusItem(), c.expected >= 0 ? children[c.expected] : nullptr);
}

// With a focus item, the search steps from it and wraps: in "tnht", Up from 3 passes 2 (hidden)
// and 1 (no tab stop) and ends at 0. Without one there is no search: Tab looks at child zero, Left
// at the last child, tab stop or not. So "htt" leaves the focus empty although children 1 and 2
// would qualify.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogTabs,
    ::testing::Values(TabCase{"TabWrapsToTheFirst", "tttt", 3, KEY_TAB, 0},
                      TabCase{"TabSkipsHiddenAndDisabled", "thdt", 0, KEY_TAB, 3},
                      TabCase{"TabSkipsNonTabStops", "tnt", 0, KEY_TAB, 2},
                      TabCase{"RightAndDownGoForward", "ttt", 0, KEY_RIGHT, 1},
                      TabCase{"DownGoesForward", "ttt", 1, KEY_DOWN, 2},
                      TabCase{"LeftWrapsToTheLast", "tttt", 0, KEY_LEFT, 3},
                      TabCase{"UpSkipsBackwards", "tnht", 3, KEY_UP, 0},
                      TabCase{"SingleChildKeepsTheFocus", "t", 0, KEY_TAB, 0},
                      TabCase{"NoOtherTabStopKeepsTheFocus", "tnn", 0, KEY_TAB, 0},
                      TabCase{"NoFocusGoesToChildZeroEvenWithoutTabStop", "ntt", -1, KEY_TAB, 0},
                      TabCase{"NoFocusAndHiddenChildZeroDoesNothing", "htt", -1, KEY_TAB, -1},
                      TabCase{"NoFocusAndLeftGoesToTheLastChild", "ttn", -1, KEY_LEFT, 2},
                      TabCase{"NoChildrenDoesNothing", "", -1, KEY_TAB, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TabFromAFocusItemThatIsNotAChildStays)
{
    AddProbe(0, 0, 10, 10);
    Probe stranger;
    // SetFocus accepts an object that is not a child. The search then has no place to start from,
    // so Tab is consumed and the focus does not jump to the child.
    dialog.SetFocus(&stranger);
    EXPECT_EQ(Key(GUIM_KEYDOWN, KEY_TAB), 0);
    EXPECT_EQ(dialog.GetFocusItem(), &stranger);
}

TEST_F(DialogTest, KeyAnsweredByTheFocusItemDoesNotNavigate)
{
    Probe& a = AddProbe(0, 0, 10, 10);
    // Gives Tab somewhere to go, so that only the first probe's answer of 0 can keep the focus in
    // place.
    AddProbe(20, 0, 10, 10);
    dialog.SetFocus(&a);
    Recorder::hook = [&](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
        if (p == &a && m == GUIM_KEYDOWN) return 0;
        return guiDefaultProc(p, m, w, l);
    };
    Recorder::log.clear();
    EXPECT_EQ(Key(GUIM_KEYDOWN, KEY_TAB), 0);
    EXPECT_EQ(dialog.GetFocusItem(), &a);
    EXPECT_TRUE(UserCalls(&dialog).empty());
}

TEST_F(DialogTest, OtherKeysGoToTheProcedure)
{
    AddProbe(0, 0, 10, 10);
    EXPECT_EQ(Key(GUIM_KEYDOWN, KEY_ENTER), GUI_NOT_HANDLED);
    EXPECT_EQ(Recorder::Messages(&dialog), std::vector<int32_t>{GUIM_KEYDOWN});
}

TEST_F(DialogTest, KeyReleaseReachesOnlyTheItemThatSawThePress)
{
    Probe& a = AddProbe(0, 0, 10, 10);
    Probe& b = AddProbe(20, 0, 10, 10);
    Recorder::hook = [](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t { return 0; };
    dialog.SetFocus(&a);
    Key(GUIM_KEYDOWN, KEY_ENTER);
    // The focus moves between press and release. The release fits neither item: the first no
    // longer has the focus, and the second never saw the press, so it goes straight to the dialog
    // procedure.
    dialog.SetFocus(&b);
    Recorder::log.clear();
    Key(GUIM_KEYUP, KEY_ENTER);
    EXPECT_TRUE(Got(&a).empty());
    EXPECT_TRUE(Got(&b).empty());
    EXPECT_EQ(Recorder::Messages(&dialog), std::vector<int32_t>{GUIM_KEYUP});

    Key(GUIM_KEYDOWN, KEY_ENTER);
    Recorder::log.clear();
    EXPECT_EQ(Key(GUIM_KEYUP, KEY_ENTER), 0);
    EXPECT_EQ(Recorder::Messages(&b), std::vector<int32_t>{GUIM_KEYUP});
    EXPECT_TRUE(UserCalls(&dialog).empty());
}

TEST_F(DialogTest, CharactersGoToTheFocusItemAndTabCharacterIsDropped)
{
    EXPECT_EQ(Key(GUIM_CHAR, CHAR_A), 0); // no focus item
    Probe& edit = AddProbe(0, 0, 10, 10);
    dialog.SetFocus(&edit);
    Recorder::log.clear();
    // The Tab character is consumed before the focus item or the dialog procedure sees it; Tab
    // acts through its key code instead.
    EXPECT_EQ(Key(GUIM_CHAR, CHAR_TAB), 0);
    EXPECT_TRUE(Recorder::log.empty());

    EXPECT_EQ(Key(GUIM_CHAR, CHAR_A), GUI_NOT_HANDLED); // the edit answers as default
    ASSERT_EQ(Got(&edit).size(), 1u);
    EXPECT_EQ(Got(&edit)[0].wParam, CHAR_A);
    EXPECT_EQ(Recorder::Messages(&dialog), std::vector<int32_t>{GUIM_CHAR});

    Recorder::hook = [](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t { return 0; };
    Recorder::log.clear();
    EXPECT_EQ(Key(GUIM_CHAR, CHAR_A), 0);
    EXPECT_TRUE(UserCalls(&dialog).empty());
}

TEST_F(DialogTest, EnterOnTheFocusedButtonClicksIt)
{
    CGPushButton& button = AddButton(20, 150);
    dialog.SetFocus(&button);
    // The press has to go through the dialog first, because a release is forwarded only to the
    // item that saw the press. The pair yields one click.
    EXPECT_EQ(Key(GUIM_KEYDOWN, KEY_ENTER), 0);
    EXPECT_EQ(Key(GUIM_KEYUP, KEY_ENTER), 0);
    ASSERT_EQ(Commands(), 1);
    EXPECT_EQ(UserCalls(&dialog).back().wParam, GUI_MAKECOMMAND(button.GetID(), GUIN_CLICKED));
}

TEST_F(DialogTest, FailureInsideIsLoggedAndThrownOn)
{
    dialog.SetLogSink(&sinkLog);
    Recorder::hook = [&](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
        // The hook runs inside the dialog procedure, so the exception leaves through
        // PreprocessCallback, which logs it and throws it on.
        if (p == &dialog) throw CTextException("broken");
        return guiDefaultProc(p, m, w, l);
    };
    EXPECT_THROW(guiSendMessage(&dialog, GUIM_TIMER, 7, 9), CTextException);
    ASSERT_FALSE(sinkLog.lines.empty());
    char expected[128];
    // The numbers are the message, wParam and lParam: 25 is GUIM_TIMER, then 7 and 9 as sent
    // above.
    snprintf(expected, sizeof expected,
             "CGDialog::PreprocessCallback(%p, 25, 7, 9) catch exception!",
             static_cast<void*>(&dialog));
    EXPECT_EQ(sinkLog.lines[0], expected);

    // A failure in a child while the focus moves is named at every level it passes.
    sinkLog.lines.clear();
    Probe& first = AddProbe(0, 0, 10, 10);
    Probe& second = AddProbe(20, 0, 10, 10);
    dialog.SetFocus(&first);
    // Throws only when the second probe is given the focus, which is in the middle of the Tab
    // navigation.
    Recorder::hook = [&](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
        if (p == &second && m == GUIM_SETFOCUS) throw CTextException("broken");
        return guiDefaultProc(p, m, w, l);
    };
    EXPECT_THROW(Key(GUIM_KEYDOWN, KEY_TAB), CTextException);
    // The innermost level logs first: SetFocus, then NextTabStopItem, then PreprocessCallback.
    // Further lines are allowed, so only the first three are compared.
    ASSERT_GE(sinkLog.lines.size(), 3u);
    snprintf(expected, sizeof expected, "CGDialog::SetFocus(%p) catch exception!",
             static_cast<void*>(&second));
    EXPECT_EQ(sinkLog.lines[0], expected);
    EXPECT_EQ(sinkLog.lines[1], "CGDialog::NextTabStopItem catch exception!");
    // Here 15 is GUIM_KEYDOWN and 6 is KEY_TAB.
    snprintf(expected, sizeof expected,
             "CGDialog::PreprocessCallback(%p, 15, 6, 0) catch exception!",
             static_cast<void*>(&dialog));
    EXPECT_EQ(sinkLog.lines[2], expected);
}

} // namespace
