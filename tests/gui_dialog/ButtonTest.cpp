// Push, tile and pop-up buttons: the state machine, the click notification, the keyboard click,
// the state answer and the drawing of the frame strip.
#include "ButtonTestSupport.h"
#include "gui/PushButton.h"

#include <ostream>
#include <string>

using namespace guitest;

namespace {

constexpr intptr_t KEY_ENTER = 8;
// Stands for a key that the push button does not act on.
constexpr intptr_t KEY_ESCAPE = 21;
constexpr int32_t BUTTON_ID = 77;

// A button of 40 x 20 under a recording parent.
template <class Button>
struct Rig {
    // Declared before the button, so the button is destroyed first, while its parent still exists.
    Probe parent;
    Button button;
    Rig(int32_t frames)
    {
        // The parent's messages go through the recorder, which is how the button's notifications
        // become countable.
        parent.SetCallback(&Recorder::Proc);
        parent.AddChild(&button);
        button.SetID(BUTTON_ID);
        button.SetPosition(10, 10, 0);
        button.SetWidth(40);
        button.SetHeight(20);
        button.SetFrameCount(frames);
        button.Show(1);
    }
    // Counts matches in the shared log since it was last cleared, not since the last Run.
    // Comparing the button's address as well as its ID keeps apart rigs that use the same ID.
    int Notifications(int32_t code) const
    {
        int count = 0;
        for (const Received& r : Recorder::log)
            if (r.object == &parent && r.message == GUIM_COMMAND &&
                r.wParam == GUI_MAKECOMMAND(BUTTON_ID, code) &&
                r.lParam == reinterpret_cast<intptr_t>(&button))
                ++count;
        return count;
    }
    // One letter per event: p press, m move, l leave, i release inside, o release outside,
    // r secondary press, R secondary release, d disable, e enable, f focus gained, k focus lost.
    void Run(const std::string& events)
    {
        for (char event : events) {
            // Events that call a method instead of sending a message leave this at 0, so they pass
            // the check after the switch.
            intptr_t result = 0;
            switch (event) {
            case 'p':
                result = guiSendMessage(&button, GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(5, 5));
                break;
            case 'm':
                result = guiSendMessage(&button, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(6, 6));
                break;
            case 'l':
                result = guiSendMessage(&button, GUIM_MOUSELEAVE, 0, 0);
                break;
            case 'i':
                // The far corner of a 40 x 20 button. Both edges count as inside, so this release
                // clicks, whereas x = 41 in the next case is one past the edge and does not.
                result = guiSendMessage(&button, GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(40, 20));
                break;
            case 'o':
                result = guiSendMessage(&button, GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(41, 5));
                break;
            case 'r':
                result = guiSendMessage(&button, GUIM_RBUTTONDOWN, 0, GUI_MAKEPOINT(5, 5));
                break;
            case 'R':
                result = guiSendMessage(&button, GUIM_RBUTTONUP, 0, GUI_MAKEPOINT(5, 5));
                break;
            case 'd':
                button.Enable(0);
                break;
            case 'e':
                button.Enable(1);
                break;
            case 'f':
                result = guiSendMessage(&button, GUIM_SETFOCUS, 0, 0);
                break;
            case 'k':
                result = guiSendMessage(&button, GUIM_KILLFOCUS, 0, 0);
                break;
            // Hides the button for the events that follow.
            case 'h':
                button.Show(0);
                break;
            }
            // Holds for hidden and disabled buttons too: pointer and focus events they ignore are
            // still answered 0, not passed back as unhandled.
            EXPECT_EQ(result, 0) << "event " << event;
        }
    }
};

class ButtonTest : public GuiTest {};

// state and frame are separate expectations because they can differ: a button pressed and then
// left stays in state 2 but shows frame 0.
struct StateCase {
    const char* name;
    int32_t frames;
    const char* events;
    int32_t state;
    int32_t frame;
    int clicks;
};

// GoogleTest finds this overload by argument type and prints the name and events of a failing case
// in place of its raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name << " " << c.events; }

class PushButtonStates : public GuiTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PushButtonStates, EventsLeadToStateFrameAndClicks)
{
    const StateCase& c = GetParam();
    Rig<CGPushButton> rig(c.frames);
    rig.Run(c.events);
    EXPECT_EQ(rig.button.GetState(), c.state);
    EXPECT_EQ(rig.button.GetShownFrame(), c.frame);
    EXPECT_EQ(rig.Notifications(GUIN_CLICKED), c.clicks);
}

// The frame count limits which states exist: hover needs two frames, pressed three and disabled
// four. So "mp" with two frames stays hovered, and "pd" with three keeps state 2. A click depends
// only on a release inside a visible, enabled button, so "i" clicks without any press before it.
INSTANTIATE_TEST_SUITE_P(
    Table, PushButtonStates,
    ::testing::Values(StateCase{"OneFrameNeverLeavesFrameZeroButClicks", 1, "mpi", 0, 0, 1},
                      StateCase{"TwoFramesHoverButNoPress", 2, "mp", 1, 1, 0},
                      StateCase{"ThreeFramesPressShowsFrameTwo", 3, "p", 2, 2, 0},
                      StateCase{"LeavingWhilePressedShowsFrameZero", 3, "pl", 2, 0, 0},
                      StateCase{"ComingBackShowsPressedAgain", 3, "plm", 2, 2, 0},
                      StateCase{"ReleaseOutsideResetsWithoutClick", 3, "plo", 0, 0, 0},
                      StateCase{"ReleaseOnFarEdgeClicks", 3, "pi", 0, 0, 1},
                      StateCase{"ReleaseWithoutPressClicks", 4, "i", 0, 0, 1},
                      StateCase{"SecondaryButtonPressesButNeverClicks", 3, "rR", 0, 0, 0},
                      StateCase{"LeaveFromHoverIsNormal", 4, "ml", 0, 0, 0},
                      StateCase{"DisableFourFramesShowsFrameThree", 4, "d", 3, 3, 0},
                      StateCase{"DisableThreeFramesKeepsFrame", 3, "pd", 2, 2, 0},
                      StateCase{"EnableReturnsToFrameZero", 3, "pde", 0, 0, 0},
                      StateCase{"EnableAfterDisabledFrame", 4, "de", 0, 0, 0},
                      StateCase{"DisabledIgnoresPointer", 4, "dpmli", 3, 3, 0},
                      StateCase{"DisabledIgnoresFocusMessages", 4, "dfk", 3, 3, 0},
                      StateCase{"FocusGainedHovers", 2, "f", 1, 1, 0},
                      StateCase{"FocusLostIsNormal", 2, "fk", 0, 0, 0},
                      StateCase{"FocusActsOnHiddenButton", 2, "hf", 1, 1, 0},
                      StateCase{"HiddenIgnoresPointer", 4, "hpi", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PushButtonStateAnswerMapsNormalToThree)
{
    // The answer is not the state number: normal, which is 0, is reported as 3, the same as
    // disabled. Callers can rely on 1 for hover and 2 for pressed, but cannot tell normal from
    // disabled this way.
    const std::pair<const char*, intptr_t> cases[] = {{"", 3}, {"m", 1}, {"p", 2}, {"d", 3}};
    for (const auto& [events, answer] : cases) {
        Rig<CGPushButton> one(4);
        one.Run(events);
        EXPECT_EQ(guiSendMessage(&one.button, GUIM_GETSTATE, 0, 0), answer) << events;
    }
}

TEST_F(ButtonTest, PushButtonEnterDownAndUpClicks)
{
    // Three frames are the least that let the pressed state show between key down and key up.
    Rig<CGPushButton> rig(3);
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_KEYDOWN, KEY_ENTER, 0), 0);
    EXPECT_EQ(rig.button.GetState(), CGPushButton::STATE_PRESSED);
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_KEYUP, KEY_ENTER, 0), 0);
    EXPECT_EQ(rig.Notifications(GUIN_CLICKED), 1);

    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_KEYDOWN, KEY_ESCAPE, 0), GUI_NOT_HANDLED);
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_KEYUP, KEY_ESCAPE, 0), GUI_NOT_HANDLED);
    // A disabled button returns Enter as unhandled, unlike pointer messages, which it answers with
    // 0. The click count therefore stays at 1.
    rig.button.Enable(0);
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_KEYDOWN, KEY_ENTER, 0), GUI_NOT_HANDLED);
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_KEYUP, KEY_ENTER, 0), GUI_NOT_HANDLED);
    EXPECT_EQ(rig.Notifications(GUIN_CLICKED), 1);
}

TEST_F(ButtonTest, PushButtonOtherMessagesGoToDefaultProcedure)
{
    Rig<CGPushButton> rig(1);
    rig.button.SetText("OK");
    // The 2 is the length of "OK". The push button adds nothing for this message, and one that the
    // default procedure does not know either comes back unhandled.
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_GETTEXTLENGTH, 0, 0), 2);
    EXPECT_EQ(guiSendMessage(&rig.button, GUIM_TIMER, 1, 0), GUI_NOT_HANDLED);
}

TEST_F(ButtonTest, PushButtonWithoutParentStillChangesState)
{
    CGPushButton button;
    button.SetWidth(10);
    button.SetHeight(10);
    button.SetFrameCount(3);
    button.Show(1);
    EXPECT_EQ(guiSendMessage(&button, GUIM_LBUTTONDOWN, 0, 0), 0);
    EXPECT_EQ(button.GetState(), CGPushButton::STATE_PRESSED);
    // The release would notify a parent, and there is none. The state must still return to normal.
    EXPECT_EQ(guiSendMessage(&button, GUIM_LBUTTONUP, 0, 0), 0);
    EXPECT_EQ(button.GetState(), CGPushButton::STATE_NORMAL);
}

TEST_F(ButtonTest, FrameCountOutsideRangeIsIgnored)
{
    CGPushButton button;
    button.SetFrameCount(3);
    // Valid counts run from 0 to 4. Values beyond either end are dropped and the last good count
    // stays, while 0 is accepted.
    button.SetFrameCount(5);
    button.SetFrameCount(-1);
    EXPECT_EQ(button.GetFrameCount(), 3);
    button.SetFrameCount(0);
    EXPECT_EQ(button.GetFrameCount(), 0);
}

// Drawing ------------------------------------------------------------------------------------

class ButtonDrawing : public PictureTest {
protected:
    SCREEN_BUFFER* screen() { return &pictures.screen; }
    // height is that of one frame, while pictureH covers the whole strip. Passing less than height
    // * frames produces a strip that ends early. The sink is attached so that tests can also check
    // that nothing was logged.
    template <class Button>
    void Prepare(Button& button, int width, int height, int frames, int pictureW, int pictureH)
    {
        button.SetWidth(width);
        button.SetHeight(height);
        button.SetFrameCount(frames);
        button.Show(1);
        button.SetLogSink(&sinkLog);
        button.SetGraphic(pictures.MakePictureHandle(pictureW, pictureH));
    }
};

TEST_F(ButtonDrawing, ShownFrameSelectsSourceRow)
{
    CGPushButton button;
    Prepare(button, 80, 40, 3, 80, 120);
    // Calling the handler directly puts the button in the pressed state without a message. Frame 2
    // of a strip with 40-pixel rows then starts at 2 * 40 = 80.
    button.OnInputPush(0, 0, 0);
    ASSERT_EQ(button.GetShownFrame(), 2);
    EXPECT_EQ(button.Blt(screen(), 5, 6, 0, 0, 80, 40, 255, 0), 1);
    ASSERT_EQ(pictures.blts.size(), 1u);
    const PictureBlt& b = pictures.blts[0];
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 6);
    EXPECT_EQ(b.srcY, 80);
    EXPECT_EQ(b.width, 80);
    EXPECT_EQ(b.height, 40);
    EXPECT_TRUE(sinkLog.lines.empty());
}

TEST_F(ButtonDrawing, PictureTooNarrowOrTooShortLogsAndDrawsNothing)
{
    CGPushButton narrow;
    // The button is 100 wide and the picture only 80, so the width check fails before any row is
    // considered.
    Prepare(narrow, 100, 40, 1, 80, 40);
    EXPECT_EQ(narrow.Blt(screen(), 0, 0, 0, 0, 100, 40, 255, 0), 0);

    CGPushButton shortStrip;
    // The strip holds two rows, 0 to 39 and 40 to 79. The pressed row would start at 80, exactly
    // at the end, which already counts as too short.
    Prepare(shortStrip, 80, 40, 3, 80, 80);
    shortStrip.OnInputPush(0, 0, 0);
    EXPECT_EQ(shortStrip.Blt(screen(), 0, 0, 0, 0, 80, 40, 255, 0), 0);

    EXPECT_TRUE(pictures.blts.empty());
    ASSERT_EQ(sinkLog.lines.size(), 2u);
    EXPECT_EQ(sinkLog.lines[0], "CGPushButton::Blt: nWidth=100 > nGraphicW=80");
    EXPECT_EQ(sinkLog.lines[1], "CGPushButton::Blt: nAnimationSrcY=80 >= nGraphicH=80");
}

TEST_F(ButtonDrawing, StripShorterThanLastFrameIsNotReadPastItsEnd)
{
    CGPushButton button;
    // Row 2 starts at 80 and the strip ends at 100, so only 100 - 80 = 20 lines are drawn. A
    // partly present row still counts as drawn, unlike one that starts at the end.
    Prepare(button, 80, 40, 3, 80, 100);
    button.OnInputPush(0, 0, 0);
    EXPECT_EQ(button.Blt(screen(), 0, 0, 0, 0, 80, 40, 255, 0), 1);
    ASSERT_EQ(pictures.blts.size(), 1u);
    EXPECT_EQ(pictures.blts[0].srcY, 80);
    EXPECT_EQ(pictures.blts[0].height, 20);
}

TEST_F(ButtonDrawing, NoPictureOrNoServiceDrawsNothingSilently)
{
    CGPushButton button;
    button.SetWidth(10);
    button.SetHeight(10);
    button.SetLogSink(&sinkLog);
    EXPECT_EQ(button.Blt(screen(), 0, 0, 0, 0, 10, 10, 255, 0), 0);

    // The handle is made and attached first, so that the missing service is the only reason left
    // for drawing nothing.
    button.SetGraphic(pictures.MakePictureHandle(10, 10));
    guiSetService(nullptr);
    EXPECT_EQ(button.Blt(screen(), 0, 0, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_TRUE(pictures.blts.empty());
    EXPECT_TRUE(sinkLog.lines.empty());
}

// Throws an int, which no handler for exception classes would match, so the test reaches the code
// that catches unknown types.
class ThrowingPictureService : public PictureService {
public:
    int GraphicWidth(tGraphic) override { throw 5; }
};

TEST_F(ButtonDrawing, FailureWhileDrawingIsLoggedAndThrownOn)
{
    // Declared before the tile so that it outlives it, as the service stays in use while the tile
    // is destroyed.
    ThrowingPictureService throwing;
    guiSetService(&throwing);
    CTileButton tile;
    Prepare(tile, 8, 16, 1, 8, 16);
    // The first seven numbers differ from one another, so a swapped argument would show up in the
    // logged text.
    EXPECT_THROW(tile.Blt(screen(), 1, 2, 3, 4, 5, 6, 7, 1), int);
    char push[160], own[160];
    snprintf(push, sizeof push,
             "CGPushButton::Blt(%p, 1, 2, 3, 4, 5, 6, 7, 1) catch unknow exception!",
             static_cast<void*>(&tile));
    snprintf(own, sizeof own,
             "CTileButton::Blt(%p, 1, 2, 3, 4, 5, 6, 7, 1) catch unknow exception!",
             static_cast<void*>(&tile));
    // The tile's drawing runs inside its own guard and calls the push button's. The inner layer
    // logs first and throws on, then the outer one does the same, giving two lines in this order.
    EXPECT_EQ(sinkLog.lines, (std::vector<std::string>{push, own}));
}

// Tile button --------------------------------------------------------------------------------

TEST_F(ButtonDrawing, HoveredTileIsDrawnRaisedUntilReset)
{
    CTileButton tile;
    // The strip is complete, 4 * 64 = 256, so the raise is the only thing that changes between the
    // three draws.
    Prepare(tile, 48, 64, 4, 48, 256);
    tile.Blt(screen(), 100, 200, 0, 0, 48, 64, 255, 0);
    EXPECT_EQ(guiSendMessage(&tile, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(3, 3)), 0);
    EXPECT_EQ(tile.GetState(), CGPushButton::STATE_HOVER);
    EXPECT_EQ(tile.GetRaise(), 8);
    // Leaving ends neither the raise nor the offset: the next draw is still at 200 - 8 = 192. Only
    // ResetState brings the tile back down, so its owner has to call it.
    guiSendMessage(&tile, GUIM_MOUSELEAVE, 0, 0);
    tile.Blt(screen(), 100, 200, 0, 0, 48, 64, 255, 0);
    tile.ResetState();
    tile.Blt(screen(), 100, 200, 0, 0, 48, 64, 255, 0);

    ASSERT_EQ(pictures.blts.size(), 3u);
    EXPECT_EQ(pictures.blts[0].y, 200);
    EXPECT_EQ(pictures.blts[1].y, 192);  // still raised after the leave
    EXPECT_EQ(pictures.blts[1].srcY, 0); // a tile keeps frame 0 while hovered
    EXPECT_EQ(pictures.blts[2].y, 200);
    EXPECT_EQ(tile.GetState(), CGPushButton::STATE_NORMAL);
}

TEST_F(ButtonTest, PressedTileKeepsItsStateUntilReleased)
{
    Rig<CTileButton> rig(1); // a tile presses whatever its frame count
    rig.Run("mp");
    EXPECT_EQ(rig.button.GetState(), CGPushButton::STATE_PRESSED);
    rig.Run("l");
    // ResetState removes the raise of a hovered tile but does not cancel a press. Only the release
    // below returns the tile to normal, and it still clicks although the pointer had left in
    // between.
    rig.button.ResetState();
    EXPECT_EQ(rig.button.GetState(), CGPushButton::STATE_PRESSED);
    EXPECT_EQ(rig.button.GetRaise(), 0);
    rig.Run("m");
    EXPECT_EQ(rig.button.GetRaise(), 0); // a move over a pressed tile changes nothing
    rig.Run("i");
    EXPECT_EQ(rig.button.GetState(), CGPushButton::STATE_NORMAL);
    EXPECT_EQ(rig.Notifications(GUIN_CLICKED), 1);
}

TEST_F(ButtonTest, DisabledTileIgnoresMovesAndPresses)
{
    Rig<CTileButton> rig(4);
    rig.Run("d");
    // Called directly, past the message handling, to show that these handlers check for the
    // disabled state themselves.
    rig.button.OnInputMoving(1, 1);
    rig.button.OnInputPush(1, 1, 0);
    EXPECT_EQ(rig.button.GetState(), CGPushButton::STATE_DISABLED);
    EXPECT_EQ(rig.button.GetRaise(), 0);
}

// Pop-up button ------------------------------------------------------------------------------

TEST_F(ButtonTest, PopupButtonTellsParentOfEveryMoveAndTheLeave)
{
    Rig<CGPopupButton> rig(3);
    // The pop-up's own procedure is installed in front of the push button's, so it can notify the
    // parent and leave the state changes to the default callback.
    EXPECT_EQ(rig.button.GetCallback(), &PopupButtonProc);
    EXPECT_EQ(rig.button.GetDefaultCallback(), &PushButtonProc);
    // The second move changes no state, yet it is reported as well, so a parent must expect
    // repeated over notifications while the pointer stays on the button.
    rig.Run("mm");
    EXPECT_EQ(rig.Notifications(GUIN_POPUP_OVER), 2);
    rig.Run("l");
    EXPECT_EQ(rig.Notifications(GUIN_POPUP_LEAVE), 1);
    rig.Run("pi");
    EXPECT_EQ(rig.Notifications(GUIN_CLICKED), 1);

    // The notifications do not depend on the flags; the push-button part does.
    rig.Run("d");
    rig.Run("mlp");
    EXPECT_EQ(rig.Notifications(GUIN_POPUP_OVER), 3);
    EXPECT_EQ(rig.Notifications(GUIN_POPUP_LEAVE), 2);
    // With three frames there is no disabled state, so the button stays normal, and the move and
    // press leave it there. The parent still received one more over and one more leave.
    EXPECT_EQ(rig.button.GetState(), CGPushButton::STATE_NORMAL);
}

} // namespace
