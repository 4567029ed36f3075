// The headless backend's script steps that hold it in real time: "sleep" for a while of real
// time whatever the program's clock does, "until" for a line in a file that a peer writes.
#include "platform/Clock.h"
#include "platform/WindowHeadless.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class HeadlessScript : public ::testing::Test {
protected:
    void SetUp() override { ClockSetManual(5000); }
    void TearDown() override { ClockUseSystem(); }

    // Polls for up to `real` of real time, the program's clock moving on fast; the kind of the
    // first event, or Motion (which the script never gives here) when none came.
    InputKind PollFor(std::chrono::milliseconds real)
    {
        const auto end = std::chrono::steady_clock::now() + real;
        InputEvent event;
        while (std::chrono::steady_clock::now() < end) {
            if (backend.PollInput(event)) return event.kind;
            ClockAdvance(1000);
            std::this_thread::sleep_for(1ms);
        }
        return InputKind::Motion;
    }

    CHeadlessBackend backend;
};

TEST_F(HeadlessScript, SleepCountsRealTimeNotTheProgramsClock)
{
    ASSERT_TRUE(backend.LoadScript("sleep 80\nclose\n"));
    const auto start = std::chrono::steady_clock::now();
    // The clock moves on a thousand milliseconds a poll: the step holds on all the same.
    EXPECT_EQ(PollFor(3000ms), InputKind::Close);
    // (Less one millisecond: the step counts whole milliseconds.)
    EXPECT_GE(std::chrono::steady_clock::now() - start, 79ms);
    EXPECT_GE(ClockMilliseconds() - 5000u, 10000u);
}

TEST_F(HeadlessScript, UntilHoldsTillTheFileHasTheLineOrALineBeginningWithItsWords)
{
    CTempFolder tmp;
    ASSERT_FALSE(tmp.Path().empty());
    const std::string log = tmp.Path() + "/peer.log";
    ASSERT_TRUE(backend.LoadScript("until " + log + " C: 103 119  # seated\nclose\n"));
    // No file yet, then lines that only contain the text or run on in the same word.
    EXPECT_EQ(PollFor(20ms), InputKind::Motion);
    WriteFileBytes(log, "S: 103 152\nS: C: 103 119\nC: 103 1190\n");
    EXPECT_EQ(PollFor(30ms), InputKind::Motion);
    WriteFileBytes(log, "S: 103 152\nC: 103 1190\nC: 103 119 0\n");
    EXPECT_EQ(PollFor(2000ms), InputKind::Close);
}

TEST_F(HeadlessScript, RepeatRunsTheLoopAgainTillTheFileHasTheLine)
{
    CTempFolder tmp;
    ASSERT_FALSE(tmp.Path().empty());
    const std::string log = tmp.Path() + "/peer.log";
    ASSERT_TRUE(backend.LoadScript("key down A\nloop\nkey down B\nwait 10\nrepeat " + log +
                                   " S: 103 200\nclose\n"));
    int nA = 0, nB = 0;
    InputEvent event;
    for (int i = 0; i < 200; ++i) {
        if (backend.PollInput(event)) {
            ASSERT_EQ(event.kind, InputKind::KeyDown);
            (event.vk == 'A' ? nA : nB) += 1;
        }
        ClockAdvance(5);
    }
    // The step before the loop ran once, the loop round after round.
    EXPECT_EQ(nA, 1);
    EXPECT_GE(nB, 20);
    WriteFileBytes(log, "S: 103 200\n");
    InputKind kind = InputKind::KeyDown;
    for (int i = 0; i < 20 && kind == InputKind::KeyDown; ++i) {
        kind = backend.PollInput(event) ? event.kind : InputKind::KeyDown;
        ClockAdvance(5);
    }
    EXPECT_EQ(kind, InputKind::Close);
}

TEST_F(HeadlessScript, RealTimeStepsWithoutTheirArgumentsAreBadLines)
{
    for (const char* line : {"sleep\n", "sleep 0\n", "until\n", "until /tmp/x\n", "until  \n",
                             "repeat /tmp/x done\n", "loop\nrepeat /tmp/x\n"}) {
        SCOPED_TRACE(line);
        CHeadlessBackend fresh;
        std::string error;
        EXPECT_FALSE(fresh.LoadScript(line, &error));
        EXPECT_NE(error.find("bad line"), std::string::npos);
    }
}

} // namespace
