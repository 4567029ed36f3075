// The check box: its states and shown frames under presses, state messages and the pointer, its
// notification to the parent, its strip and caption drawing and its failure texts.
#include "ControlsSupport.h"

#include "gui/GCheckBox.h"

#include "foundation/TextException.h"

#include <string>
#include <vector>

using namespace controls;
using guitest::Recorder;

namespace {

// Builds one check box under a recording parent and drives it by messages and direct calls. What
// the box does is read back from four places: its own getters, the messages logged for the parent,
// the drawing and text calls kept by the picture service, and the lines in the log sink. The box
// starts checked, and most expected values rest on that. The parameterised fixtures below derive
// from this one, so their tables share the same starting box.
class CheckBoxTest : public ControlsTest {
protected:
    // Members are destroyed in reverse order, so the box goes before the parent that holds it as a
    // child.
    guitest::Probe parent;
    CGCheckBox box;

    void SetUp() override
    {
        // The base goes first because it installs the picture service. The box was already built
        // under that service, since the ControlsTest constructor runs before the members of this
        // class are made.
        ControlsTest::SetUp();
        Record(parent);
        parent.AddChild(&box);
        // This ID comes back in the low 16 bits of the command's wParam, which Clicks checks.
        box.SetID(77);
        box.Show(1);
        box.SetLogSink(&sinkLog);
    }
    intptr_t Send(int32_t message, intptr_t w = 0, intptr_t l = 0)
    {
        return guiSendMessage(&box, message, w, l);
    }
    // Counts the parent's GUIM_COMMAND entries by scanning the whole log, so the result is a
    // running total and not the number since the last call.
    int Clicks() const
    {
        int n = 0;
        for (const guitest::Received& r : Recorder::log)
            if (r.object == &parent && r.message == GUIM_COMMAND) {
                // The notification code 100 sits above bit 16 and the ID below it: 100 * 65536 +
                // 77 = 6553677.
                EXPECT_EQ(r.wParam, (100 << 16) | 77);
                EXPECT_EQ(r.lParam, reinterpret_cast<intptr_t>(&box));
                ++n;
            }
        return n;
    }
};

// Lets a test put a state value into the box that no operation would.
class CorruptBox : public CGCheckBox {
public:
    void Corrupt(int32_t state) { m_nCheck = state; }
};

} // namespace

TEST_F(CheckBoxTest, StartsCheckedOnFrameOneWithTheDefaultCaptionColours)
{
    EXPECT_EQ(Send(GCBM_GETCHECK), 1);
    EXPECT_EQ(box.GetShownFrame(), 1);
    EXPECT_EQ(box.GetStateCount(), 2);
    EXPECT_EQ(box.GetFrameRows(), 2);
    EXPECT_EQ(box.GetCallback(), &CheckBoxProc);
    EXPECT_EQ(box.GetDefaultCallback(), &CheckBoxProc);
    // The fake service packs five bits a channel: 50 >> 3 is 6, giving 0x18C6. The second colour,
    // 0x03E0, is the green channel at its full 31.
    EXPECT_EQ(box.GetColor1(), pictures.MakeColor(50, 50, 50));
    EXPECT_EQ(box.GetColor2(), 0x03E0);
}

struct PressCase {
    const char* name;
    int32_t states;
    int32_t pushLike;
    // Each pair is what must hold after one more press, counted from the checked state. The frame
    // is listed apart from the state because a push-like box maps them differently.
    std::vector<std::pair<int32_t, int32_t>> afterEachPress; // (state, frame)
};

class CheckBoxPressTest : public CheckBoxTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(CheckBoxPressTest, EachPressMovesTheStateAndNotifiesTheParent)
{
    const PressCase& c = GetParam();
    // The flag is set before the state count, because SetPushLike fixes the frame rows at 4 and a
    // later StateCount must leave them so.
    if (c.pushLike) box.SetPushLike(1);
    box.StateCount(c.states);
    // Changing the mode or count may leave an older frame on show; applying the checked state
    // gives every sequence the same start.
    box.ApplyChecked();
    int presses = 0;
    for (auto [state, frame] : c.afterEachPress) {
        EXPECT_EQ(Send(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(3, 4)), 0);
        ++presses;
        EXPECT_EQ(Send(GCBM_GETCHECK), state) << "press " << presses;
        EXPECT_EQ(box.GetShownFrame(), frame) << "press " << presses;
        // The release neither changes the state nor notifies.
        EXPECT_EQ(Send(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(3, 4)), GUI_NOT_HANDLED);
        EXPECT_EQ(Send(GCBM_GETCHECK), state);
    }
    // One command for each press. A release that also notified would double this number.
    EXPECT_EQ(Clicks(), presses);
}

// A three-state box runs 1, 0, 2, 1, 0. A normal box shows the frame numbered like its state,
// while a push-like one shows frame 2 for unchecked, 0 for checked and 3 for indeterminate. A
// count of one still toggles between 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CheckBoxPressTest,
    ::testing::Values(PressCase{"TwoStates", 2, 0, {{0, 0}, {1, 1}, {0, 0}}},
                      PressCase{"ThreeStates", 3, 0, {{0, 0}, {2, 2}, {1, 1}, {0, 0}}},
                      PressCase{"PushLikeTwo", 2, 1, {{0, 2}, {1, 0}}},
                      PressCase{"PushLikeThree", 3, 1, {{0, 2}, {2, 3}, {1, 0}}},
                      PressCase{"OneState", 1, 0, {{0, 0}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckBoxTest, HiddenOrDisabledBoxIgnoresPressesAndEnter)
{
    box.Show(0);
    // An ignored press still answers 0, so the return value does not tell whether it took effect;
    // the state and the command count checked at the end do.
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN), 0);
    EXPECT_EQ(Send(GUIM_KEYDOWN, GCB_KEY_ENTER), GUI_NOT_HANDLED);
    // Shown again first, so that the next press is refused for being disabled and for no other
    // reason.
    box.Show(1);
    box.Enable(0);
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN), 0);
    EXPECT_EQ(Send(GCBM_GETCHECK), 1);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(CheckBoxTest, EnterPressesOtherKeysAreNotHandled)
{
    EXPECT_EQ(Send(GUIM_KEYDOWN, GCB_KEY_ENTER), 0);
    EXPECT_EQ(Send(GCBM_GETCHECK), 0);
    EXPECT_EQ(Clicks(), 1);
    // Neither another key nor the release of Enter may press the box, so the count stays at the 1
    // that the Enter press made.
    EXPECT_EQ(Send(GUIM_KEYDOWN, 9), GUI_NOT_HANDLED);
    EXPECT_EQ(Send(GUIM_KEYUP, GCB_KEY_ENTER), GUI_NOT_HANDLED);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(CheckBoxTest, ParentWithoutProcedureStillGetsThePress)
{
    CGObject plain;
    // The box leaves the recording parent first, so Clicks cannot be used here; the state going
    // from 1 to 0 is the proof that the press went through.
    parent.RemoveChild(&box);
    plain.AddChild(&box);
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN), 0);
    EXPECT_EQ(Send(GCBM_GETCHECK), 0);
}

// The request is the wParam of GCBM_SETCHECK and the result is its return value. As the box starts
// checked, a stateAfter of 1 also stands for a refused request.
struct SetCheckCase {
    const char* name;
    int32_t states;
    int32_t enabled;
    intptr_t request;
    intptr_t result;
    int32_t stateAfter;
};

class CheckBoxSetTest : public CheckBoxTest, public ::testing::WithParamInterface<SetCheckCase> {};

TEST_P(CheckBoxSetTest, SetCheckAppliesTheRuleSilently)
{
    const SetCheckCase& c = GetParam();
    box.StateCount(c.states);
    box.Enable(c.enabled);
    EXPECT_EQ(Send(GCBM_SETCHECK, c.request), c.result);
    EXPECT_EQ(Send(GCBM_GETCHECK), c.stateAfter);
    // Only presses notify the parent; a state set by message must not, whether it is accepted or
    // refused.
    EXPECT_EQ(Clicks(), 0);
}

// A disabled box refuses even the state it already has. Value 2 needs three states. The unknown
// value 7 answers 0 like an accepted request, yet the box stays checked.
INSTANTIATE_TEST_SUITE_P(
    Requests, CheckBoxSetTest,
    ::testing::Values(SetCheckCase{"Uncheck", 2, 1, 0, 0, 0}, SetCheckCase{"Check", 2, 1, 1, 0, 1},
                      SetCheckCase{"IndeterminateOnTwoStates", 2, 1, 2, GUI_NOT_HANDLED, 1},
                      SetCheckCase{"IndeterminateOnThreeStates", 3, 1, 2, 0, 2},
                      SetCheckCase{"DisabledUncheck", 2, 0, 0, GUI_NOT_HANDLED, 1},
                      SetCheckCase{"DisabledCheck", 3, 0, 1, GUI_NOT_HANDLED, 1},
                      SetCheckCase{"DisabledIndeterminate", 3, 0, 2, GUI_NOT_HANDLED, 1},
                      SetCheckCase{"UnknownValue", 3, 1, 7, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A checked push-like box shows frame 0 at rest and frame 1 while it has the pointer or the focus.
TEST_F(CheckBoxTest, PushLikeBoxLightsUpWhileThePointerIsOverItChecked)
{
    box.SetPushLike(1);
    box.ApplyChecked();
    EXPECT_EQ(box.GetShownFrame(), 0);
    Send(GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(1, 1));
    EXPECT_EQ(box.GetShownFrame(), 1);
    Send(GUIM_MOUSELEAVE);
    EXPECT_EQ(box.GetShownFrame(), 0);
    EXPECT_EQ(Send(GUIM_SETFOCUS), 0);
    EXPECT_EQ(box.GetShownFrame(), 1);
    EXPECT_EQ(Send(GUIM_KILLFOCUS), 0);
    EXPECT_EQ(box.GetShownFrame(), 0);

    // Unchecked, the box keeps frame 2 under the pointer, so lighting up depends on the state as
    // well as the mode.
    box.ApplyUnchecked();
    Send(GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(1, 1));
    EXPECT_EQ(box.GetShownFrame(), 2);
}

TEST_F(CheckBoxTest, NormalBoxIgnoresThePointer)
{
    Send(GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(1, 1));
    Send(GUIM_MOUSELEAVE);
    EXPECT_EQ(box.GetShownFrame(), 1);
}

TEST_F(CheckBoxTest, StateCountSetsTheFrameRows)
{
    box.StateCount(3);
    EXPECT_EQ(box.GetFrameRows(), 3);
    // A count of one is accepted but leaves the rows as they were, here 3 from the call before.
    box.StateCount(1);
    EXPECT_EQ(box.GetFrameRows(), 3);
    box.StateCount(2);
    EXPECT_EQ(box.GetFrameRows(), 2);
    box.SetPushLike(0); // the rows become 4 whatever the flag
    EXPECT_EQ(box.GetFrameRows(), 4);
    box.SetPushLike(1);
    box.StateCount(3);
    EXPECT_EQ(box.GetFrameRows(), 4);
}

TEST_F(CheckBoxTest, InvalidStateCountIsRaisedAndLogged)
{
    for (int32_t n : {0, 4, -1}) {
        // Emptied for each value, so that the check below proves exactly one line for each
        // failure.
        sinkLog.lines.clear();
        try {
            box.StateCount(n);
            ADD_FAILURE() << n;
        } catch (const CTextException& e) {
            EXPECT_STREQ(e.Text(), "Invalid state count!");
        }
        ASSERT_EQ(sinkLog.lines.size(), 1u);
        EXPECT_EQ(sinkLog.lines[0],
                  "CGCheckBox::StateCount(" + std::to_string(n) + ") catch exception!");
    }
    // The refused counts must not be stored: after three failures the box still has its original
    // two states.
    EXPECT_EQ(box.GetStateCount(), 2);
}

TEST_F(CheckBoxTest, GetCheckRaisesForAStateOutsideTheThree)
{
    CorruptBox bad;
    bad.Corrupt(5);
    try {
        // The error is raised inside the message handler and must pass out through guiSendMessage
        // to the caller.
        guiSendMessage(&bad, GCBM_GETCHECK, 0, 0);
        ADD_FAILURE();
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "CGCheckBox::GetCheck value error!");
    }
}

TEST_F(CheckBoxTest, OnInitRendersTheCaptionOnceIntoALabel)
{
    box.SetText("Auto");
    box.SetColors(0x1234, 0x0042);
    box.OnInit();
    ASSERT_EQ(pictures.texts.size(), 1u);
    const TextCall& call = pictures.texts[0];
    EXPECT_EQ(call.text, "Auto");
    EXPECT_EQ(call.font, box.GetFont());
    EXPECT_EQ(call.color1, 0x1234);
    EXPECT_EQ(call.color2, 0x0042);
    EXPECT_EQ(call.key, 1);
    EXPECT_EQ(call.number, 0);
    EXPECT_TRUE(IsValidHandle(box.GetLabelPicture()));
    EXPECT_EQ(PictureService::live, 1);
    // The second call renders a new picture, so a live count still at 1 means the old label was
    // freed.
    box.OnInit(); // a second initialisation replaces the label
    EXPECT_EQ(PictureService::live, 1);
}

TEST_F(CheckBoxTest, EmptyCaptionGivesNoLabel)
{
    // The fake service returns no picture for an empty text, and the box must then hold no valid
    // label handle.
    box.OnInit();
    EXPECT_FALSE(IsValidHandle(box.GetLabelPicture()));
}

TEST_F(CheckBoxTest, PushLikeDropsTheLabel)
{
    box.SetText("Auto");
    box.OnInit();
    box.SetPushLike(1);
    EXPECT_FALSE(IsValidHandle(box.GetLabelPicture()));
    // The label is freed at the switch itself and does not wait for the box to be destroyed.
    EXPECT_EQ(PictureService::live, 0);
}

struct StripCase {
    const char* name;
    int pictureHeight;
    int32_t states; // 0 for push-like with four rows
    int32_t check;
    int srcY;
    int expectedRow;
    int rowHeight;
    int labelY; // relative to the drawing y
};

class CheckBoxBltTest : public CheckBoxTest, public ::testing::WithParamInterface<StripCase> {};

// The row read is srcY plus the frame times the row height, which is the picture height divided by
// the rows. For IndeterminateOfThree that is 5 + 2 * (90 / 3) = 65. The label is offset by (row
// height - 16) / 2, here 7.
TEST_P(CheckBoxBltTest, DrawsTheFrameRowThenTheLabelBesideIt)
{
    const StripCase& c = GetParam();
    box.SetText("On");
    // The label is made before the mode is chosen, so the push-like case also shows that an
    // existing label is no longer drawn.
    box.OnInit();
    if (c.states == 0)
        box.SetPushLike(1);
    else
        box.StateCount(c.states);
    // Sent after StateCount, because the indeterminate value is refused while the box has two
    // states.
    guiSendMessage(&box, GCBM_SETCHECK, c.check, 0);
    box.SetGraphic(pictures.Bind(24, c.pictureHeight));

    // The requested size of 999 by 999 is not used: the strip is always one full row, 24 wide.
    EXPECT_EQ(box.Blt(&pictures.screen, 100, 50, 2, c.srcY, 999, 999, 128, 1), 1);
    ASSERT_GE(pictures.blts.size(), 1u);
    const PictureBlt& strip = pictures.blts[0];
    EXPECT_EQ(strip.srcX, 2);
    EXPECT_EQ(strip.srcY, c.expectedRow);
    EXPECT_EQ(strip.width, 24);
    EXPECT_EQ(strip.height, c.rowHeight);
    EXPECT_EQ(strip.x, 100);
    EXPECT_EQ(strip.y, 50);
    EXPECT_EQ(strip.alpha, 128);
    EXPECT_EQ(strip.flip, 1);
    if (c.states == 0) {
        EXPECT_EQ(pictures.blts.size(), 1u); // no caption on a push-like box
        return;
    }
    ASSERT_EQ(pictures.blts.size(), 2u);
    const PictureBlt& label = pictures.blts[1];
    EXPECT_EQ(label.picture->text, "On");
    // The label starts where the strip ends, 100 + 24. Its own width of 16 is two characters at 8
    // pixels each.
    EXPECT_EQ(label.x, 124);
    EXPECT_EQ(label.y, 50 + c.labelY);
    EXPECT_EQ(label.srcX, 0);
    EXPECT_EQ(label.srcY, 0);
    EXPECT_EQ(label.width, 16);
    EXPECT_EQ(label.height, 16);
    EXPECT_EQ(label.alpha, 128);
    EXPECT_EQ(label.flip, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, CheckBoxBltTest,
    ::testing::Values(
        // 20 high, two rows: the checked frame starts at row 10; the label is centred up.
        StripCase{"CheckedOfTwo", 20, 2, 1, 0, 10, 10, -3},
        StripCase{"UncheckedOfTwo", 20, 2, 0, 0, 0, 10, -3},
        // (15 - 16) / 2 truncates toward zero.
        StripCase{"TruncatesTowardZero", 30, 2, 1, 0, 15, 15, 0},
        StripCase{"IndeterminateOfThree", 90, 3, 2, 5, 65, 30, 7},
        StripCase{"PushLikeUnchecked", 40, 0, 0, 0, 20, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckBoxTest, RowBelowThePictureIsLoggedAndNotDrawn)
{
    box.SetGraphic(pictures.Bind(24, 20));
    // The checked frame starts at 20 / 2 = 10, and a srcY of 10 brings it to 20, just past the
    // last row of the picture.
    EXPECT_EQ(box.Blt(&pictures.screen, 0, 0, 0, 10, 24, 10, 255, 0), 0);
    EXPECT_TRUE(pictures.blts.empty());
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    EXPECT_EQ(sinkLog.lines[0], "CGCheckBox::Blt: nAnimationSrcY=20 >= nGraphicH=20");
}

TEST_F(CheckBoxTest, NothingToDrawWithoutPictureOrService)
{
    EXPECT_EQ(box.Blt(&pictures.screen, 0, 0, 0, 0, 24, 10, 255, 0), 0);
    box.SetGraphic(pictures.Bind(24, 20));
    // Takes the service away while the box holds a picture. The free routine is static, so the
    // picture can still be released later.
    guiSetService(nullptr);
    EXPECT_EQ(box.Blt(&pictures.screen, 0, 0, 0, 0, 24, 10, 255, 0), 0);
    EXPECT_TRUE(pictures.blts.empty());
}

TEST_F(CheckBoxTest, WithoutServiceTheColoursStayUnset)
{
    // Must come before the box is built, since the default colours are made through the service in
    // its constructor.
    guiSetService(nullptr);
    CGCheckBox bare;
    EXPECT_EQ(bare.GetColor1(), 0);
    EXPECT_EQ(bare.GetColor2(), 0);
    bare.SetText("x");
    bare.OnInit();
    EXPECT_FALSE(IsValidHandle(bare.GetLabelPicture()));
}

TEST_F(CheckBoxTest, FailureWhileDrawingIsLoggedAndThrownOn)
{
    box.SetGraphic(pictures.Bind(24, 20));
    pictures.failBlt = true;
    // Row 10 + 4 = 14 lies inside the 20 high picture, so the call gets as far as the service,
    // which throws.
    EXPECT_THROW(box.Blt(nullptr, 1, 2, 3, 4, 5, 6, 7, 0), CTextException);
    char expected[120];
    // The pointer is formatted here too because the text that %p gives for null differs between C
    // libraries.
    snprintf(expected, sizeof expected,
             "CGCheckBox::Blt(%p, 1, 2, 3, 4, 5, 6, 7, 0) catch exception!", nullptr);
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    EXPECT_EQ(sinkLog.lines[0], expected);
}
