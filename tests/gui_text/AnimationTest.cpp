/*
 * Drives frame animations by passing elapsed milliseconds to Update and comparing the frame shown
 * after each call. A recording parent collects the notifications that frame events send, while a
 * log sink keeps the lines written when a call throws. The first group covers an animation that
 * plays a frame range a number of times, through direct calls as well as packed messages. The
 * second covers a variant that walks a table of frames with their own delays. Both also check
 * which part of the picture a draw takes.
 */
#include "PictureService.h"
#include "gui/Animation.h"

#include "foundation/TextException.h"

#include <string>
#include <vector>

using namespace guitext;
using guitest::Received;
using guitest::Recorder;

namespace {

struct Event {
    int32_t id, frame, value;
};

// Copies the animation notifications the parent receives (their records live on the stack).
struct EventLog {
    std::vector<Event> events;
    // The hook captures this object's address, so the log must stay in place while messages can
    // arrive. Messages other than notifications go on to the default handling, so the parent
    // otherwise behaves as usual.
    void Install()
    {
        Recorder::hook = [this](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
            if (m == GUIM_NOTIFY) {
                auto* n = reinterpret_cast<GUI_NOTIFY*>(l);
                // Any other notification code fails the test, so the collected list holds
                // animation events only. The sender's ID has to agree in the record and in the
                // message parameter.
                EXPECT_EQ(n->nCode, GUIN_ANIMATION_EVENT);
                EXPECT_EQ(n->nID, static_cast<int32_t>(w));
                events.push_back(
                    {n->nID, static_cast<int32_t>(n->nValue), static_cast<int32_t>(n->nValue2)});
                return 1;
            }
            return guiDefaultProc(p, m, w, l);
        };
    }
};

class AnimationTest : public PictureTest {
protected:
    // Declared before the animation, so it outlives the child that points to it.
    guitest::Probe parent;
    CGAnimation anim;
    EventLog log;

    void SetUp() override
    {
        PictureTest::SetUp();
        Record(parent);
        log.Install();
        anim.SetParent(&parent);
        anim.SetID(7);
        anim.SetLogSink(&sinkLog);
    }
    // Applies the updates in turn and returns the frame seen after each one, so the result has as
    // many entries as the input.
    std::vector<int> Run(const std::vector<int>& updates)
    {
        std::vector<int> frames;
        for (int ms : updates) {
            anim.Update(ms);
            frames.push_back(anim.GetFrame());
        }
        return frames;
    }
};

// Describes one play: a range that runs backward when from is above to, a loop count where -1
// means endless, the elapsed times, and the frame expected after each of them.
struct PlayCase {
    const char* name;
    int from, to, loops;
    std::vector<int> updates;
    std::vector<int> frames;
    int playingAfter;
};

class AnimationPlayTest : public AnimationTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AnimationPlayTest, StepsThroughTheRange)
{
    const PlayCase& c = GetParam();
    anim.SetFrameCount(4);
    anim.SetFrameDelay(100);
    ASSERT_EQ(anim.Play(c.from, c.to, c.loops), 1);
    // Play shows the first frame at once, before any time has passed.
    EXPECT_EQ(anim.GetFrame(), c.from);
    EXPECT_EQ(Run(c.updates), c.frames);
    EXPECT_EQ(anim.IsPlaying(), c.playingAfter);
}

// The last frame gets its full delay before the play stops: ForwardOnce reaches 3 on the third
// update and stops on the fourth. BackwardTwice goes 2, 1, 0, jumps back to 3 for its second loop,
// and its eighth update ends the play on 0. In EarlyUpdatesWait the 99, 0 and 1 add up to the 100
// needed for a step.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnimationPlayTest,
    ::testing::Values(
        PlayCase{"ForwardOnce", 0, 3, 1, {100, 100, 100, 100, 100}, {1, 2, 3, 3, 3}, 0},
        PlayCase{"BackwardTwice",
                 3,
                 0,
                 2,
                 {100, 100, 100, 100, 100, 100, 100, 100},
                 {2, 1, 0, 3, 2, 1, 0, 0},
                 0},
        PlayCase{"Endless", 1, 2, -1, {100, 100, 100, 100, 100}, {2, 1, 2, 1, 2}, 1},
        PlayCase{"EarlyUpdatesWait", 0, 3, 1, {99, 0, 1}, {0, 0, 1}, 1},
        PlayCase{"LateUpdateStepsOnce", 0, 3, 1, {250, 0, 0}, {1, 2, 2}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An update moves at most one frame, however much time has built up. Of 250 ms one step uses 100
// and leaves 150, so an update of 0 ms can still step again and leaves 50.
TEST_F(AnimationTest, LateUpdateKeepsTheRemainder)
{
    anim.SetFrameCount(4);
    anim.SetFrameDelay(100);
    anim.Play(0, 3, 1);
    anim.Update(250);
    EXPECT_EQ(anim.GetFrame(), 1);
    EXPECT_EQ(anim.GetAccumulatedTime(), 150u);
    anim.Update(0);
    EXPECT_EQ(anim.GetFrame(), 2);
    EXPECT_EQ(anim.GetAccumulatedTime(), 50u);
}

TEST_F(AnimationTest, EndlessPlayRunsUntilStoppedAndALaterPlayCountsAgain)
{
    anim.SetFrameCount(2);
    anim.SetFrameDelay(10);
    anim.Play(0, 1, -1);
    // Nine steps from frame 0 alternate 1, 0, 1 and so on, ending on 1.
    Run(std::vector<int>(9, 10));
    EXPECT_EQ(anim.IsPlaying(), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_STOP, 0, 0), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_ISSTOPPED, 0, 0), 1);
    EXPECT_EQ(anim.GetFrame(), 1); // stopping keeps the frame

    anim.Play(0, 1, 2);
    // The count of 2 starts fresh after the endless play: the second update wraps to 0 for the
    // second loop, and the fourth ends it on frame 1.
    EXPECT_EQ(Run({10, 10, 10, 10}), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(anim.IsPlaying(), 0);
}

// The delay is never set here and stays 0. Play accepts that, and the error comes only with the
// first update, which logs its argument before throwing on.
TEST_F(AnimationTest, ZeroDelayRaisesOnTheFirstUpdate)
{
    anim.SetFrameCount(3);
    anim.Play(0, 2, 1);
    try {
        anim.Update(16);
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "Divide by zero!");
    }
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    EXPECT_EQ(sinkLog.lines[0], "CGAnimation::Update(16) catch exception!");
}

TEST_F(AnimationTest, FrameCountBelowOneRaises)
{
    for (int n : {0, -3}) {
        // Cleared in each round so that the count of one line belongs to this value alone.
        sinkLog.lines.clear();
        try {
            anim.SetFrameCount(n);
            FAIL() << n;
        } catch (const CTextException& e) {
            EXPECT_STREQ(e.Text(), "Frame less or equal than zero!");
        }
        ASSERT_EQ(sinkLog.lines.size(), 1u);
        EXPECT_EQ(sinkLog.lines[0],
                  "CGAnimation::SetFrameCount(" + std::to_string(n) + ") catch exception!");
    }
}

TEST_F(AnimationTest, PlayAndSetFrameRespectTheRange)
{
    anim.SetFrameCount(8);
    // With 8 frames the valid indexes are 0 to 7. A refused range returns 0 and starts nothing.
    EXPECT_EQ(anim.Play(0, 8, 1), 0);
    EXPECT_EQ(anim.Play(-1, 3, 1), 0);
    EXPECT_EQ(anim.IsPlaying(), 0);
    ASSERT_EQ(anim.Play(2, 6, 1), 1);
    EXPECT_EQ(anim.SetFrame(5), 1);
    EXPECT_EQ(anim.GetFrame(), 5);
    // Frames 1 and 7 exist but lie outside the playing range 2 to 6, so they are refused and the
    // frame stays at 5.
    EXPECT_EQ(anim.SetFrame(1), 0);
    EXPECT_EQ(anim.SetFrame(7), 0);
    EXPECT_EQ(anim.GetFrame(), 5);
    // A backward range leaves no frame to choose.
    anim.Play(6, 2, 1);
    EXPECT_EQ(anim.SetFrame(4), 0);
    EXPECT_EQ(anim.GetFrame(), 6);
}

// The third update reaches frame 3 and fires the event; the fourth ends the play there. Since the
// count of 1 is already used up, the stop doesn't fire it again.
TEST_F(AnimationTest, EventOnTheLastFrameFiresOnceWithCountOne)
{
    anim.SetFrameCount(4);
    anim.SetFrameDelay(100);
    ASSERT_EQ(anim.SetFrameEvent(3, 0, 1), 1);
    anim.Play(0, 3, 1);
    Run({100, 100, 100, 100});
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, 7);
    EXPECT_EQ(log.events[0].frame, 3);
    EXPECT_EQ(log.events[0].value, 0);
    EXPECT_EQ(anim.GetFrameEvent(3, 0)->bActive, 0);
}

// Arriving on the last frame uses the first count, and the play ending there uses the second, so a
// single pass gives two notifications.
TEST_F(AnimationTest, EventWithLargerCountFiresAgainWhenThePlayStopsOnIt)
{
    anim.SetFrameCount(3);
    anim.SetFrameDelay(10);
    anim.SetFrameEvent(2, 9, 2);
    anim.Play(0, 2, 1);
    Run({10, 10, 10});
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(anim.IsPlaying(), 0);
    EXPECT_EQ(anim.GetFrameEvent(2, 0)->bActive, 0);
}

// A count of -1 is never used up. The four updates show 1, 0, 1, 0, so frame 1 is reached twice.
TEST_F(AnimationTest, EveryTimeEventStaysActive)
{
    anim.SetFrameCount(2);
    anim.SetFrameDelay(10);
    anim.SetFrameEvent(1, 4, -1);
    anim.Play(0, 1, -1);
    Run({10, 10, 10, 10});
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_EQ(anim.GetFrameEvent(1, 0)->bActive, 1);
}

// The message carries the frame in the first parameter, and in the second the count in the high 16
// bits and the value in the low 16. A frame has room for three events, and a frame outside the
// count is refused.
TEST_F(AnimationTest, EventMessagesPackValueAndCount)
{
    anim.SetFrameCount(4);
    anim.SetFrameDelay(10);
    // Count 0 through the message still fires once.
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAMEEVENT, 3, (0 << 16) | 5), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAMEEVENT, 3, (3 << 16) | 6), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAMEEVENT, 3, (1 << 16) | 7), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAMEEVENT, 3, (1 << 16) | 8), 0); // a fourth
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAMEEVENT, 4, 1), 0);
    EXPECT_EQ(anim.GetFrameEvent(3, 1)->nCount, 3);
    EXPECT_EQ(anim.GetFrameEvent(3, 1)->nValue, 6);

    // Events are removed by value, so the second attempt finds nothing and returns 0.
    EXPECT_EQ(guiSendMessage(&anim, GAM_CLEARFRAMEEVENT, 3, 7), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_CLEARFRAMEEVENT, 3, 7), 0);
    EXPECT_EQ(guiSendMessage(&anim, GAM_CLEARFRAMEEVENT, 9, 5), 0);

    // The range is packed with the last frame in the high half and the first in the low half; the
    // other parameter is the loop count. Frame 3 is reached on the third update, where the two
    // remaining events fire in the order they were set.
    EXPECT_EQ(guiSendMessage(&anim, GAM_PLAY, (3 << 16) | 0, 1), 1);
    Run({10, 10, 10});
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].value, 5);
    EXPECT_EQ(log.events[1].value, 6);
    EXPECT_EQ(anim.GetFrameEvent(3, 0)->bActive, 0);
}

TEST_F(AnimationTest, MessagesReportAndControlThePlay)
{
    anim.SetFrameCount(5);
    anim.SetFrameDelay(10);
    EXPECT_EQ(guiSendMessage(&anim, GAM_GETFRAMECOUNT, 0, 0), 5);
    EXPECT_EQ(guiSendMessage(&anim, GAM_ISSTOPPED, 0, 0), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_PLAY, (9 << 16) | 0, 1), 0);
    EXPECT_EQ(guiSendMessage(&anim, GAM_PLAY, (4 << 16) | 1, 1), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_ISSTOPPED, 0, 0), 0);
    anim.Update(10);
    EXPECT_EQ(guiSendMessage(&anim, GAM_GETFRAME, 0, 0), 2);
    // Choosing a frame by message also stops the play. The range 1 to 4 stays in force afterwards,
    // which is why frame 0 is refused.
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAME, 3, 0), 1);
    EXPECT_EQ(guiSendMessage(&anim, GAM_ISSTOPPED, 0, 0), 1);
    EXPECT_EQ(anim.GetFrame(), 3);
    EXPECT_EQ(guiSendMessage(&anim, GAM_SETFRAME, 0, 0), 0);
    // An animation message it doesn't answer is reported as not handled, while the general text
    // message is still answered with 1.
    EXPECT_EQ(guiSendMessage(&anim, GAM_EVENT, 0, 0), GUI_NOT_HANDLED);
    EXPECT_EQ(guiSendMessage(&anim, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("x")), 1);
}

TEST_F(AnimationTest, BltTakesTheFrameRowOfTheStrip)
{
    SCREEN_BUFFER* screen = &service.screen;
    EXPECT_EQ(anim.Blt(screen, 0, 0, 0, 0, 40, 30, 255, 0), 0); // no picture
    // The strip holds four frames of 30 rows one above the other. Frame 2 starts at row 60, and
    // the requested source offset of 2 is added to give 62.
    anim.SetGraphic(service.MakeHandle(40, 120));
    anim.SetWidth(40);
    anim.SetHeight(30);
    anim.SetFrameCount(4);
    anim.Play(2, 3, 1);
    EXPECT_EQ(anim.Blt(screen, 5, 6, 1, 2, 40, 30, 128, 1), 1);
    ASSERT_EQ(service.blts.size(), 1u);
    const PictureBlt& b = service.blts[0];
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 6);
    EXPECT_EQ(b.srcX, 1);
    EXPECT_EQ(b.srcY, 62);
    EXPECT_EQ(b.width, 40);
    EXPECT_EQ(b.height, 30);
    EXPECT_EQ(b.alpha, 128);
    EXPECT_EQ(b.flip, 1);

    // The picture is still set, so the 0 now comes from the absent drawing service.
    guiSetService(nullptr);
    EXPECT_EQ(anim.Blt(screen, 0, 0, 0, 0, 40, 30, 255, 0), 0);
}

class MedalTest : public PictureTest {
protected:
    CMedalAnimation medal;
};

TEST_F(MedalTest, WalksItsStepsWithTheirDelays)
{
    medal.SetFrameCount(2);
    const MEDAL_STEP steps[] = {{0, 200}, {1, 100}};
    medal.SetFrameDelay(steps, 2);
    // Installing the table takes over the first step's delay straight away, before any play.
    EXPECT_EQ(medal.GetFrameDelay(), 200u);
    ASSERT_EQ(guiSendMessage(&medal, GAM_PLAY, (1 << 16) | 0, -1), 1);

    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        medal.Update(50);
        frames.push_back(medal.GetFrame());
    }
    // Frame 0 for 200 ms, frame 1 for 100 ms, and again.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0}));
}

// Frame 2 exists but is outside the played range 0 to 1. The walk still moves on to that step and
// uses its 30 ms, so a step that can't be shown lengthens the time the old frame stays up.
TEST_F(MedalTest, StepOutsideTheRangeKeepsTheFrameButTakesItsDelay)
{
    medal.SetFrameCount(3);
    const MEDAL_STEP steps[] = {{0, 10}, {2, 30}};
    medal.SetFrameDelay(steps, 2);
    medal.Play(0, 1, -1);
    medal.Update(10);
    EXPECT_EQ(medal.GetFrame(), 0);
    EXPECT_EQ(medal.GetStepIndex(), 1);
    EXPECT_EQ(medal.GetFrameDelay(), 30u);
}

// A null table or a length of 0 installs no steps. Time then passes the plain 40 ms delay without
// changing the frame, and the play goes on.
TEST_F(MedalTest, EmptyTableLeavesTheWalkAlone)
{
    medal.SetFrameCount(2);
    medal.SetFrameDelay(nullptr, 2);
    const MEDAL_STEP steps[] = {{1, 10}};
    medal.SetFrameDelay(steps, 0);
    EXPECT_EQ(medal.GetStepCount(), 0);
    medal.SetFrameDelay(40u);
    medal.Play(0, 1, -1);
    medal.Update(50);
    EXPECT_EQ(medal.GetFrame(), 0);
    EXPECT_EQ(medal.IsPlaying(), 1);
}

TEST_F(MedalTest, StartedWithoutStepsRaisesDivideByZero)
{
    medal.SetLogSink(&sinkLog);
    medal.SetFrameCount(2);
    medal.Play(0, 1, -1);
    EXPECT_THROW(medal.Update(5), CTextException);
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    // The single line carries the derived class's name, so the failure isn't logged a second time
    // under the base class.
    EXPECT_EQ(sinkLog.lines[0], "CMedalAnimation::Update(5) catch exception!");
}

TEST_F(MedalTest, BltTakesTheFrameColumn)
{
    medal.SetGraphic(service.MakeHandle(90, 20));
    medal.SetWidth(30);
    medal.SetHeight(20);
    medal.SetFrameCount(3);
    // The table puts the medal on its first step's frame even without a play. The frames lie side
    // by side here, so frame 2 starts at column 60, and the offset of 3 makes 63 while the row
    // offset passes through unchanged.
    const MEDAL_STEP steps[] = {{2, 10}};
    medal.SetFrameDelay(steps, 1);
    EXPECT_EQ(medal.Blt(&service.screen, 0, 0, 3, 4, 30, 20, 255, 0), 1);
    ASSERT_EQ(service.blts.size(), 1u);
    EXPECT_EQ(service.blts[0].srcX, 63);
    EXPECT_EQ(service.blts[0].srcY, 4);
}

} // namespace
