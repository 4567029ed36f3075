// The main loop's pacing on a settable clock, the cursor step, and what the window layer writes
// and computes for the screen: window placement, screenshot numbering and the bitmap file.
#include "host/WinMain.h"
#include "host/WindowProc.h"
#include "platform/Clock.h"
#include "platform/WindowHeadless.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the main loop one pass at a time on a manual clock and a headless window, with a recording
// target standing in for the program. Each call that belongs to a pass leaves its name in a list,
// so the tests compare the order of steps as well as their number. The target's plain fields set
// what the loop is told about quitting, redrawing and the cursor, and tests change them between
// passes. The remaining tests call the window placement, screenshot and message queue functions
// directly and need no loop.
class CRecordingTarget : public CMainLoopTarget {
public:
    int IsQuitGame() override { return quit; }
    void Update() override { calls.push_back("Update"); }
    void UpdateKeyState() override { calls.push_back("Keys"); }
    bool AvatarStep() override { return true; }
    int IsRedrawRequested() override { return redraw; }
    // Drops the request as well as recording the call, so one request set by a test accounts for
    // one frame.
    void ClearRedrawRequest() override
    {
        calls.push_back("Clear");
        redraw = 0;
    }
    void UpdateGraphic() override { calls.push_back("Draw"); }
    void Render() override { calls.push_back("Render"); }
    // Counted apart from the call list, so reading the setting does not disturb the expected order
    // of steps.
    bool SystemCursorOn() override
    {
        ++cursorSettingReads;
        return cursorOn;
    }
    int Count(const std::string& what) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }

    int quit = 0;
    int redraw = 0;
    bool cursorOn = true;
    int cursorSettingReads = 0;
    std::vector<std::string> calls;
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClockSetManual(5000);
        auto backend = std::make_unique<CHeadlessBackend>();
        // Taken before the move below: the window owns the backend from then on, and this pointer
        // is good only as long as the window lives.
        headless = backend.get();
        window = CPlatformWindow::Create("t", true, 800, 600, nullptr, std::move(backend));
        ASSERT_TRUE(window);
    }
    void TearDown() override { ClockUseSystem(); }
    LOOP_PASS Pass() { return MainLoopPass(*window, state, target); }

    std::unique_ptr<CPlatformWindow> window;
    CHeadlessBackend* headless = nullptr;
    // Carries the pacing and the pointer's last side from pass to pass; each test gets a fresh one
    // with its fixture.
    MAIN_LOOP_STATE state;
    CRecordingTarget target;
};

TEST_F(LoopTest, FirstPassDrawsThenEverySixtySixMillisecondsOrOnRequest)
{
    EXPECT_EQ(Pass(), LOOP_PASS::Idle);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Update", "Keys", "Draw", "Render"}));
    EXPECT_EQ(ClockMilliseconds(), 5001u); // the idle pass sleeps 1 ms

    target.calls.clear();
    // The frame was drawn at 5000 and the pass slept to 5001, so this makes 5065 and nothing is
    // due. That pass sleeps 1 ms in turn, and the next one, at 5066, draws.
    ClockAdvance(64); // 65 ms after the frame
    Pass();
    EXPECT_EQ(target.Count("Draw"), 0);
    Pass(); // 66 ms
    EXPECT_EQ(target.Count("Draw"), 1);
    // A frame drawn because its time has come clears the request too, even though none was set
    // here.
    EXPECT_EQ(target.Count("Clear"), 1);

    target.calls.clear();
    // Only 1 ms has passed since the last frame, so the request alone brings this one.
    target.redraw = 1;
    Pass();
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"Update", "Keys", "Clear", "Draw", "Render"}));
}

TEST_F(LoopTest, APassThatTakesAMessageRunsNoIdleStepAndAPostedCloseEndsTheLoop)
{
    Pass();
    // Makes a frame overdue, so its absence below is due to the message and not to the pacing.
    ClockAdvance(200);
    target.calls.clear();
    window->PostMessage(WM_USER + 7, 0, 0);
    EXPECT_EQ(Pass(), LOOP_PASS::Message);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Update"}));
    window->PostMessage(WM_CLOSE, 0, 0);
    // The quit field is still 0 here: the result comes from the close message itself. The field is
    // tried on its own afterwards.
    EXPECT_EQ(Pass(), LOOP_PASS::Quit);
    target.quit = 1;
    EXPECT_EQ(Pass(), LOOP_PASS::Quit);
}

TEST_F(LoopTest, ThePacingHoldsAcrossTheClockWrap)
{
    // Sixteen milliseconds before the 32-bit clock wraps. The pass sleeps to 0xFFFFFFF1 and 70
    // more give 55; unsigned subtraction still finds 71 ms since the frame, while comparing the
    // plain times would hold the picture back.
    ClockSetManual(0xFFFFFFF0u);
    Pass();
    target.calls.clear();
    ClockAdvance(70); // past the wrap
    Pass();
    EXPECT_EQ(target.Count("Draw"), 1);
}

TEST_F(LoopTest, CursorStepShowsOnLeavingAndFollowsTheSettingOnComingBack)
{
    struct {
        bool settingOn;
        std::vector<std::pair<int, int>> path; // pointer positions
        int counter;                           // display counter afterwards
    } cases[] = {
        {true, {{10, 10}}, 0}, // inside from the start: nothing
        {true,
         {{-5, 10}, {10, 10}, {900, 10}, {10, 10}},
         4},                              // on: every leave and every return shows
        {false, {{-5, 10}, {10, 10}}, 0}, // off: the return hides again
        {false, {{800, 600}}, 0},         // the edges are inside
    };
    for (const auto& c : cases) {
        // State and window are new for each case, so the counter starts at 0 and the pointer
        // counts as inside.
        MAIN_LOOP_STATE s;
        auto w = CPlatformWindow::Create("t", true, 800, 600, nullptr,
                                         std::make_unique<CHeadlessBackend>());
        auto* b = static_cast<CHeadlessBackend*>(&w->Backend());
        for (auto [x, y] : c.path) {
            b->SetPointer(x, y);
            CursorStep(*w, s, c.settingOn);
        }
        EXPECT_EQ(w->CursorCounter(), c.counter);
    }
}

// The setting comes from the settings file: idle passes read it only when the pointer comes back.
TEST_F(LoopTest, IdlePassesReadTheCursorSettingOnlyWhenThePointerComesBack)
{
    headless->SetPointer(-5, 10);
    // Passes with the pointer at rest outside add nothing: only the crossing raises the counter.
    for (int i = 0; i < 3; ++i) Pass();
    headless->SetPointer(10, 10);
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(target.cursorSettingReads, 1);
    EXPECT_EQ(window->CursorCounter(), 2); // shown on leaving, and on coming back as it says
}

TEST(WindowPlace, CentresTheClientAreaAndLiftsItByTheCaption)
{
    // The client area is 800 x 600, so the frame's 6 and 29 give 806 x 629. Half of 629 is taken
    // as 314, which puts the window at 109, 47.
    WINDOW_PLACE p = PlaceWindow(1024, 768, 6, 29, 23);
    EXPECT_EQ(p.width, 806);
    EXPECT_EQ(p.height, 629);
    EXPECT_EQ(p.x, 512 - 403);
    EXPECT_EQ(p.y, 384 - 314 - 23); // halves round toward zero
    WINDOW_PLACE q = PlaceWindow(800, 600, 0, 0, 0);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

class ScreenShotTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the folder is searched.
    void Touch(const std::string& name) { std::ofstream(folder.Path() + "/" + name) << "x"; }
    CTempFolder folder;
};

TEST_F(ScreenShotTest, NumberIsOneAboveTheHighestPicture)
{
    EXPECT_EQ(NextScreenShotNumber(folder.Path()), 0);
    for (const char* n :
         {"Zarn0000.bmp", "Zarn0001.bmp", "Zarn0002.bmp", "Zarn0003.bmp", "Zarn0004.bmp"})
        Touch(n);
    EXPECT_EQ(NextScreenShotNumber(folder.Path()), 5);
    Touch("Zarnabc.bmp"); // does not fit: changes nothing
    Touch("other.bmp");
    EXPECT_EQ(NextScreenShotNumber(folder.Path()), 5);
    Touch("zarn9999.BMP");
    Touch("Zarn10000.bmp"); // past four digits, still no picture is written over
    // The numbers are compared as values: as text, 10000 would sort before 9999.
    EXPECT_EQ(NextScreenShotNumber(folder.Path()), 10001);
    EXPECT_EQ(NextScreenShotNumber(folder.Path() + "/missing"), 0);
}

TEST_F(ScreenShotTest, BitmapFileIsBottomUpWithAFiftyFourByteHeader)
{
    DeviceBitmap bitmap(3, 2);
    // The two rows differ in colour, so the order of rows in the file shows.
    for (int x = 0; x < 3; ++x) {
        bitmap.Set(x, 0, DeviceBitmap::Rgb(0x10, 0x20, 0x30));
        bitmap.Set(x, 1, DeviceBitmap::Rgb(0xA0, 0xB0, 0xC0));
    }
    std::unique_ptr<BITMAP_INFO> info(MakeBitmapInfo(bitmap));
    ASSERT_TRUE(info);
    // Three pixels of 4 bytes make a 12-byte row, which needs no padding; two rows make 24, and 54
    // bytes of header bring the file to 78.
    EXPECT_EQ(info->biSizeImage, 24u);
    const std::string path = folder.Path() + "/shot.bmp";
    ASSERT_EQ(WriteBitmapFile(path.c_str(), info.get(), bitmap), 1);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 78u);
    // Reads a little-endian number byte by byte; the cast to uint8_t keeps bytes from 0x80 up from
    // being sign-extended where char is signed.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 78u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(22), 2u); // positive height: bottom-up
    EXPECT_EQ(uint8_t(bytes[28]), 32);
    // The first row in the file is the bottom row: blue, green, red, 0.
    EXPECT_EQ(uint8_t(bytes[54]), 0xC0);
    EXPECT_EQ(uint8_t(bytes[56]), 0xA0);
    // One 12-byte row further on is the top row of the picture, beginning with its blue.
    EXPECT_EQ(uint8_t(bytes[54 + 12]), 0x30);
}

TEST(PlatformWindow, PostingFromOtherThreadsKeepsEveryMessageAndFailsOnceDestroyed)
{
    auto w = CPlatformWindow::Create("t", false, 100, 100, nullptr,
                                     std::make_unique<CHeadlessBackend>());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&w, t] {
            for (int i = 0; i < 250; ++i) w->PostMessage(WM_USER + 1, static_cast<uintptr_t>(t), i);
        });
    // Every post is finished before the count starts, so an empty queue means that all 4 x 250
    // messages were taken.
    for (auto& t : threads) t.join();
    int count = 0;
    WindowMessage msg;
    while (w->PeekMessage(msg)) ++count;
    EXPECT_EQ(count, 1000);
    w->Destroy();
    EXPECT_FALSE(w->PostMessage(WM_USER + 1, 0, 0));
}

} // namespace
