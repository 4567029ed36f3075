// The spin: clicks, held buttons and the acceleration table, press and release routing to its
// buttons, its own focus, keys, the packed value and range messages and their failures.
#include "ControlsSupport.h"

#include "gui/GSpin.h"

#include "foundation/TextException.h"

#include <map>
#include <string>
#include <vector>

using namespace controls;
using guitest::Probe;
using guitest::Received;
using guitest::Recorder;

namespace {

// One step notification as the parent saw it: the position after the step and the signed step it
// carried. The defaulted comparison lets a test check a whole run of steps, order included, in a
// single EXPECT_EQ.
struct Step {
    intptr_t value;
    intptr_t delta;
    bool operator==(const Step&) const = default;
};

// Builds a small live tree, parent over spin over two probe buttons, and drives the spin through
// guiSendMessage or its own methods. What the spin sends on lands in Recorder::log, and its step
// notifications land in steps. The buttons are declared after the spin, so they are destroyed
// before it, and the parent goes last.
class SpinTest : public ControlsTest {
protected:
    Probe parent;
    CGSpin spin;
    Probe up{nullptr, GSPIN_ID_UP};
    Probe down{nullptr, GSPIN_ID_DOWN};
    // Reading a missing entry yields 0, so a button that no test has set counts as not held. The
    // tests use 2 for held and 1 for let go.
    std::map<const CGObject*, intptr_t> buttonState; // answer to GUIM_GETSTATE
    // Looked up with count() first, because 0 is a real answer here, meaning handled. A button
    // without an entry falls through to the default procedure instead.
    std::map<const CGObject*, intptr_t> pressAnswer; // answer to a press
    std::vector<Step> steps;

    void SetUp() override
    {
        ControlsTest::SetUp();
        for (CGObject* p : {static_cast<CGObject*>(&parent), static_cast<CGObject*>(&up),
                            static_cast<CGObject*>(&down)})
            Record(*p);
        parent.AddChild(&spin);
        spin.SetID(40);
        spin.SetLogSink(&sinkLog);
        spin.Show(1);
        spin.SetPosition(100, 100, 0);
        spin.SetWidth(20);
        spin.SetHeight(40);
        up.SetPosition(0, 0, 0);
        up.SetWidth(20);
        up.SetHeight(20);
        up.SetFocusable(1);
        down.SetPosition(0, 20, 0);
        down.SetWidth(20);
        down.SetHeight(20);
        down.SetFocusable(1);
        spin.AddChild(&up);
        spin.AddChild(&down);
        // A new spin has the range 0 to 0, which would clamp each position to 0, so a usable range
        // has to be set before any test moves the value.
        spin.SetRange(0, 100);
        // Answers for the recorded probes. Tests that assign their own hook replace this one
        // entirely, so from then on steps, buttonState and pressAnswer are no longer used.
        Recorder::hook = [this](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
            // The sender, ID and code are checked here, so each test that causes a step also
            // verifies the notification's header without repeating those checks.
            if (m == GUIM_NOTIFY && p == &parent) {
                const GUI_NOTIFY* n = reinterpret_cast<const GUI_NOTIFY*>(l);
                EXPECT_EQ(w, 40);
                EXPECT_EQ(n->pObject, &spin);
                EXPECT_EQ(n->nID, 40);
                EXPECT_EQ(n->nCode, GUIN_SPIN_STEP);
                steps.push_back({n->nValue, n->nValue2});
                return 0;
            }
            if (m == GUIM_GETSTATE) return buttonState[p];
            if (m == GUIM_LBUTTONDOWN && pressAnswer.count(p)) return pressAnswer[p];
            return guiDefaultProc(p, m, w, l);
        };
    }
    intptr_t Send(int32_t message, intptr_t w = 0, intptr_t l = 0)
    {
        return guiSendMessage(&spin, message, w, l);
    }
    // Sends the command a button would send its parent when clicked, so a click can be tested
    // without pressing and releasing a probe.
    intptr_t Click(int32_t id) { return Send(GUIM_COMMAND, GUI_MAKECOMMAND(id, GUIN_CLICKED)); }
    // What a widget received, other than the state queries.
    static std::vector<Received> Got(const CGObject* p)
    {
        std::vector<Received> out;
        // State queries are left out because Update polls the buttons with them; counted in, they
        // would upset the tests that compare the exact number of messages.
        for (const Received& r : Recorder::log)
            if (r.object == p && r.message != GUIM_GETSTATE) out.push_back(r);
        return out;
    }
    // The table is taken by value so that its storage outlives the send. A failed ASSERT only
    // leaves this helper, and the calling test runs on with the old table.
    void SetTable(std::vector<SPIN_ACCEL> table)
    {
        ASSERT_EQ(Send(GSM_SETACCEL, static_cast<intptr_t>(table.size()),
                       reinterpret_cast<intptr_t>(table.data())),
                  1);
    }
};

} // namespace

TEST_F(SpinTest, StartsAtZeroWithOneEntryTable)
{
    CGSpin fresh;
    EXPECT_EQ(fresh.GetPos(), 0);
    // Starting from -1 makes the test fail if GetRange leaves either output unwritten, since the
    // expected value is 0.
    int32_t lower = -1, upper = -1;
    fresh.GetRange(&lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    SPIN_ACCEL entries[3]{};
    // Room for three entries is offered and 1 comes back: the result is the number of entries
    // copied, not the number asked for.
    EXPECT_EQ(fresh.GetAccel(3, entries), 1);
    EXPECT_EQ(entries[0].nSec, 1);
    EXPECT_EQ(entries[0].nInc, 1);
    EXPECT_EQ(fresh.GetCallback(), &SpinProc);
    EXPECT_EQ(fresh.GetDefaultCallback(), &SpinProc);
}

// after is the position once clamped and delta is the step as reported. The two are kept apart
// because they disagree at the ends of the range.
struct ClickCase {
    const char* name;
    int32_t firstIncrement;
    int32_t start;
    int32_t id;
    int32_t after;
    int32_t delta;
};

class SpinClickTest : public SpinTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SpinClickTest, ClickStepsByTheFirstIncrementAndReportsTheStep)
{
    const ClickCase& c = GetParam();
    spin.SetRange(0, 10);
    // A click uses entry 0 only. The 50 in the second entry would push the value to an end of the
    // range if the wrong entry were picked.
    SetTable({{1, c.firstIncrement}, {1, 50}});
    spin.SetPos(c.start);
    EXPECT_EQ(Click(c.id), 0);
    EXPECT_EQ(spin.GetPos(), c.after);
    EXPECT_EQ(steps, (std::vector<Step>{{c.after, c.delta}}));
}

// In DownByThreeClamped, 2 - 3 gives -1, which is held at 0 while the notification still says -3.
// In UpByThree, 2 + 3 = 5 fits the range, so position and report agree.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SpinClickTest,
    ::testing::Values(ClickCase{"Up", 1, 4, GSPIN_ID_UP, 5, 1},
                      ClickCase{"Down", 1, 4, GSPIN_ID_DOWN, 3, -1},
                      // The value stays at the end of the range; the step is still reported.
                      ClickCase{"UpAtTheTop", 1, 10, GSPIN_ID_UP, 10, 1},
                      ClickCase{"DownAtTheBottom", 1, 0, GSPIN_ID_DOWN, 0, -1},
                      ClickCase{"DownByThreeClamped", 3, 2, GSPIN_ID_DOWN, 0, -3},
                      ClickCase{"UpByThree", 3, 2, GSPIN_ID_UP, 5, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinTest, OtherCommandsDoNotStep)
{
    spin.SetPos(5);
    // A command needs both a button's ID and the clicked code. Here the ID is right and the code
    // is not, and the next line has it the other way round. Both still answer 0, so only the
    // position and the empty step list show that nothing happened.
    EXPECT_EQ(Send(GUIM_COMMAND, GUI_MAKECOMMAND(GSPIN_ID_UP, 6)), 0);
    EXPECT_EQ(Send(GUIM_COMMAND, GUI_MAKECOMMAND(4, GUIN_CLICKED)), 0);
    EXPECT_EQ(spin.GetPos(), 5);
    EXPECT_TRUE(steps.empty());
}

TEST_F(SpinTest, SpinWithoutParentStepsSilently)
{
    parent.RemoveChild(&spin);
    spin.SetPos(5);
    EXPECT_EQ(Click(GSPIN_ID_UP), 0);
    EXPECT_EQ(spin.GetPos(), 6);
    EXPECT_TRUE(steps.empty());
}

TEST_F(SpinTest, PositionAndRangeMessagesPackSixteenBitHalves)
{
    spin.SetRange(1, 9);
    spin.SetPos(7);
    // The position travels in the high half, so 7 comes back as 7 << 16.
    EXPECT_EQ(Send(GSM_GETPOS), 0x00070000);
    EXPECT_EQ(Send(GSM_GETRANGE), 0x00010009);
    // The answer is the position before the change, 7 here and 9 on the next set. The new value is
    // clamped to the range: 20 becomes 9 and -5 becomes 1.
    EXPECT_EQ(Send(GSM_SETPOS, 0, 20), 7);
    EXPECT_EQ(spin.GetPos(), 9);
    EXPECT_EQ(Send(GSM_SETPOS, 0, -5), 9);
    EXPECT_EQ(spin.GetPos(), 1);
    // 406 takes lower from the low half, while 405 reports it in the high half.
    EXPECT_EQ(Send(GSM_SETRANGE, 0, (30 << 16) | 2), 0);
    // Lower 2 sits in the high half and upper 30, which is 0x1E, in the low half. A packed range
    // read with one message therefore cannot be passed back unchanged to the other.
    EXPECT_EQ(Send(GSM_GETRANGE), 0x0002001E);
    EXPECT_EQ(Send(GSM_RESERVED1), 0);
    EXPECT_EQ(Send(GSM_RESERVED2), 0);
}

TEST_F(SpinTest, RangeIsCheckedButDoesNotMoveTheValue)
{
    spin.SetRange(0, 10);
    spin.SetPos(0);
    try {
        spin.SetRange(5, 3);
        ADD_FAILURE();
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "CGSpin::SetRange: nLower > nUpper");
    }
    // The value 0 now lies outside 3 to 5 and stays there until the next SetPos, which clamps it
    // to 3. Code reading the position after a range change must allow for this.
    spin.SetRange(3, 5);
    EXPECT_EQ(spin.GetPos(), 0);
    spin.SetPos(spin.GetPos());
    EXPECT_EQ(spin.GetPos(), 3);
    // The low half is the lower bound, so this asks for 5 to 3. The exception from SetRange passes
    // out through the message call to the sender.
    EXPECT_THROW(Send(GSM_SETRANGE, 0, (3 << 16) | 5), CTextException);
}

TEST_F(SpinTest, AccelerationTableIsCopiedAndBadTablesAreRefused)
{
    SetTable({{1, 1}, {2, 5}, {3, 9}});
    SPIN_ACCEL out[4]{};
    EXPECT_EQ(Send(GSM_GETACCEL, 2, reinterpret_cast<intptr_t>(out)), 2);
    EXPECT_EQ(out[1].nSec, 2);
    EXPECT_EQ(out[1].nInc, 5);
    EXPECT_EQ(out[2].nSec, 0); // not copied
    EXPECT_EQ(Send(GSM_GETACCEL, 4, reinterpret_cast<intptr_t>(out)), 3);
    EXPECT_EQ(Send(GSM_GETACCEL, -1, reinterpret_cast<intptr_t>(out)), 0);
    EXPECT_EQ(Send(GSM_GETACCEL, 3, 0), 0);

    // A single zero increment in any entry refuses the whole table. The increment also divides the
    // repeat interval, as in the 2000 / 4 ms worked out below.
    const SPIN_ACCEL zero[2] = {{1, 1}, {1, 0}};
    EXPECT_EQ(Send(GSM_SETACCEL, 2, 0), 0);
    EXPECT_EQ(Send(GSM_SETACCEL, 0, reinterpret_cast<intptr_t>(zero)), 0);
    EXPECT_EQ(Send(GSM_SETACCEL, -3, reinterpret_cast<intptr_t>(zero)), 0);
    EXPECT_EQ(Send(GSM_SETACCEL, 2, reinterpret_cast<intptr_t>(zero)), 0);
    // Still three entries: a refused table leaves the earlier one in force.
    EXPECT_EQ(spin.GetAccelCount(), 3);
}

TEST_F(SpinTest, HeldButtonAcceleratesThroughTheTable)
{
    // An entry's interval is nSec * 1000 / nInc, so these give 1000 ms and 100 ms. When an
    // interval runs out, the spin first moves on to the next entry and then steps by that entry's
    // increment; the last entry repeats.
    SetTable({{1, 1}, {1, 10}});
    buttonState[&up] = 2;
    spin.Update(999);
    EXPECT_EQ(spin.GetPos(), 0);
    spin.Update(1); // 1000 ms at entry 0: one step of entry 1's increment
    EXPECT_EQ(spin.GetPos(), 10);
    spin.Update(99);
    EXPECT_EQ(spin.GetPos(), 10);
    spin.Update(1); // entry 1 steps every 100 ms
    spin.Update(100);
    EXPECT_EQ(spin.GetPos(), 30);
    // Each step reports +1, whatever it moved by.
    EXPECT_EQ(steps, (std::vector<Step>{{10, 1}, {20, 1}, {30, 1}}));

    // Letting go starts the table again.
    buttonState[&up] = 1;
    // This update is what notices the release and clears the progress. Afterwards 500 ms is not
    // enough, and the full 1000 ms of entry 0 must pass again before the value goes from 30 to 40.
    spin.Update(100);
    buttonState[&up] = 2;
    spin.Update(500);
    EXPECT_EQ(spin.GetPos(), 30);
    spin.Update(500);
    EXPECT_EQ(spin.GetPos(), 40);
}

TEST_F(SpinTest, HeldDownButtonStepsDown)
{
    spin.SetPos(50);
    // The first step already uses the second entry's increment, so 50 goes to 48 and not 46. That
    // entry then waits 1000 / 2 = 500 ms before the next step.
    SetTable({{2, 4}, {1, 2}});
    buttonState[&down] = 2;
    spin.Update(500); // 2000 / 4 ms at entry 0
    EXPECT_EQ(spin.GetPos(), 48);
    spin.Update(500);
    EXPECT_EQ(spin.GetPos(), 46);
    EXPECT_EQ(steps, (std::vector<Step>{{48, -1}, {46, -1}}));
}

TEST_F(SpinTest, UpdateNeedsBothButtons)
{
    spin.RemoveChild(&down);
    buttonState[&up] = 2;
    spin.Update(5000);
    EXPECT_EQ(spin.GetPos(), 0);
    EXPECT_TRUE(Got(&up).empty());
    // The unfiltered log is checked too: with one button gone, Update does not even ask the
    // remaining one for its state.
    EXPECT_TRUE(Recorder::Messages(&up).empty());
}

TEST_F(SpinTest, PressGoesToTheButtonUnderThePointerWhichTakesTheSpinFocus)
{
    pressAnswer[&up] = 0;
    pressAnswer[&down] = 0;
    // At y = 20 both buttons are hit, since their far edges count as inside. The point reaches the
    // down button in its own coordinates, so 20 - 20 = 0.
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(5, 20)), 0); // shared edge: the later child
    EXPECT_EQ(spin.GetFocusChild(), &down);
    auto got = Got(&down);
    ASSERT_EQ(got.size(), 2u);
    // The press arrives before the focus message. The 0 in the latter's wParam says that no button
    // held the focus before.
    EXPECT_EQ(got[0].message, GUIM_LBUTTONDOWN);
    EXPECT_EQ(got[0].lParam, GUI_MAKEPOINT(5, 0));
    EXPECT_EQ(got[1].message, GUIM_SETFOCUS);
    EXPECT_EQ(got[1].wParam, 0);

    // Moving to the up button: the old one loses the focus, the new one gains it.
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 4)), 0);
    EXPECT_EQ(spin.GetFocusChild(), &up);
    EXPECT_EQ(spin.GetPreviousFocusChild(), &down);
    EXPECT_EQ(Got(&down).back().message, GUIM_KILLFOCUS);
    // Each focus message names the other party: the loser is told who gains the focus, and the
    // gainer is told who lost it.
    EXPECT_EQ(Got(&down).back().wParam, reinterpret_cast<intptr_t>(&up));
    EXPECT_EQ(Got(&up).back().message, GUIM_SETFOCUS);
    EXPECT_EQ(Got(&up).back().wParam, reinterpret_cast<intptr_t>(&down));
}

TEST_F(SpinTest, PressAnswersFromTheButtonOrTheDefault)
{
    // The probe buttons answer a press as the default procedure does.
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 30)), GUI_NOT_HANDLED);
    EXPECT_EQ(spin.GetFocusChild(), &down);
    // Outside both buttons the focus goes to none.
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 60)), GUI_NOT_HANDLED);
    EXPECT_EQ(spin.GetFocusChild(), nullptr);
    EXPECT_EQ(Got(&down).back().message, GUIM_KILLFOCUS);
    // A button that cannot take the focus still gets the press.
    up.SetFocusable(0);
    pressAnswer[&up] = 0;
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 3)), 0);
    EXPECT_EQ(spin.GetFocusChild(), nullptr);
    // The press being the last message received shows that no focus message followed it.
    EXPECT_EQ(Got(&up).back().message, GUIM_LBUTTONDOWN);
}

TEST_F(SpinTest, ReleaseGoesToTheFocusButtonWhereverThePointerIs)
{
    Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 3));
    Recorder::log.clear();
    Send(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(3, 30)); // over the other button
    EXPECT_TRUE(Got(&down).empty());
    ASSERT_EQ(Got(&up).size(), 1u);
    EXPECT_EQ(Got(&up)[0].message, GUIM_LBUTTONUP);
    // The up button sits at the spin's origin, so its coordinates and the spin's are the same
    // here.
    EXPECT_EQ(Got(&up)[0].lParam, GUI_MAKEPOINT(3, 30));

    Recorder::log.clear();
    Recorder::hook = [](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
        return m == GUIM_LBUTTONUP ? 0 : guiDefaultProc(p, m, w, l);
    };
    EXPECT_EQ(Send(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(4, 5)), 0);
    EXPECT_EQ(Got(&up).back().lParam, GUI_MAKEPOINT(4, 5));
    // Over the other button the focus button's answer is not used.
    EXPECT_EQ(Send(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(4, 25)), GUI_NOT_HANDLED);
}

TEST_F(SpinTest, HiddenOrDisabledSpinPassesNoPointerOrKeyToItsButtons)
{
    // One flag is off in each pass, first visible and then enabled, which shows that either one
    // alone is enough to block input.
    for (int hidden : {1, 0}) {
        spin.Show(hidden ? 0 : 1);
        spin.Enable(hidden ? 1 : 0);
        EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 3)), GUI_NOT_HANDLED);
        EXPECT_EQ(Send(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(3, 3)), GUI_NOT_HANDLED);
        EXPECT_EQ(Send(GUIM_KEYDOWN, GSPIN_KEY_UP), GUI_NOT_HANDLED);
    }
    EXPECT_TRUE(Got(&up).empty());
    EXPECT_EQ(spin.GetFocusChild(), nullptr);
}

TEST_F(SpinTest, ArrowKeysPressAndReleaseTheButtons)
{
    const struct {
        int32_t message;
        intptr_t key;
        const CGObject* button;
        int32_t forwarded;
    } cases[] = {
        {GUIM_KEYDOWN, GSPIN_KEY_UP, &up, GUIM_LBUTTONDOWN},
        {GUIM_KEYUP, GSPIN_KEY_UP, &up, GUIM_LBUTTONUP},
        {GUIM_KEYDOWN, GSPIN_KEY_DOWN, &down, GUIM_LBUTTONDOWN},
        {GUIM_KEYUP, GSPIN_KEY_DOWN, &down, GUIM_LBUTTONUP},
    };
    for (const auto& c : cases) {
        Recorder::log.clear();
        // The spin answers 0 itself, although the probe returns the default answer to the press.
        EXPECT_EQ(Send(c.message, c.key), 0);
        auto got = Got(c.button);
        // Exactly one message: a key forwards the press or release but does not move the spin's
        // focus, as a pointer press would.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, c.forwarded);
        EXPECT_EQ(got[0].lParam, 0);
    }
    Recorder::log.clear();
    EXPECT_EQ(Send(GUIM_KEYDOWN, 33), GUI_NOT_HANDLED);
    EXPECT_EQ(Send(GUIM_KEYUP, 31), GUI_NOT_HANDLED);
    EXPECT_TRUE(Got(&up).empty());
    EXPECT_TRUE(Got(&down).empty());
}

TEST_F(SpinTest, ShowAndEnableReachBothButtons)
{
    up.Show(1);
    down.Show(1);
    EXPECT_EQ(guiShowWindow(&spin, 0), 1);
    EXPECT_EQ(up.IsVisible(), 0);
    EXPECT_EQ(down.IsVisible(), 0);
    EXPECT_EQ(guiEnableWindow(&spin, 0), 1);
    EXPECT_EQ(up.IsEnabled(), 0);
    EXPECT_EQ(down.IsEnabled(), 0);
    // Sent directly, without guiEnableWindow, so it is the spin's own handling of the message that
    // passes the flag to the buttons.
    EXPECT_EQ(Send(GUIM_ENABLE, 1), 0);
    EXPECT_EQ(up.IsEnabled(), 1);
    EXPECT_EQ(down.IsEnabled(), 1);
}

TEST_F(SpinTest, FailureInsideUpdateIsLoggedAndThrownOn)
{
    buttonState[&up] = 2;
    // The failure starts in a button's answer to the state query, so it crosses the message call
    // before Update logs it, with its elapsed time, and throws it on.
    Recorder::hook = [](CGObject*, int32_t m, intptr_t, intptr_t) -> intptr_t {
        if (m == GUIM_GETSTATE) ThrowText("boom");
        return 0;
    };
    EXPECT_THROW(spin.Update(16), CTextException);
    ASSERT_FALSE(sinkLog.lines.empty());
    EXPECT_EQ(sinkLog.lines.back(), "CGSpin::Update(16) catch exception!");
}

TEST_F(SpinTest, RemovedFocusButtonIsForgotten)
{
    Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 3));
    ASSERT_EQ(spin.GetFocusChild(), &up);
    {
        Probe gone{nullptr, 9};
        gone.SetWidth(20);
        gone.SetHeight(20);
        gone.SetFocusable(1);
        // Added last and overlapping the up button, so it wins the hit test and takes the focus.
        // It is then destroyed at the end of the block while still the focus child.
        spin.AddChild(&gone);
        Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 3));
        ASSERT_EQ(spin.GetFocusChild(), &gone);
    }
    Recorder::log.clear();
    // With the focus child cleared on removal there is no one to forward to. A pointer kept past
    // that point would send this release to a destroyed object.
    EXPECT_EQ(Send(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(3, 3)), GUI_NOT_HANDLED);
    EXPECT_EQ(spin.GetFocusChild(), nullptr);
}
