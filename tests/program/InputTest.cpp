// Window input as the client receives it: the headless window's input through the window
// procedure, the key poll, and the key and character tables.
#include "host/WindowProc.h"
#include "host/ProgramStrings.h"
#include "platform/Clock.h"
#include "platform/WindowHeadless.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

int GameKeyToVirtualKey(int nGameKey); // host/services/ServiceWindow.cpp

namespace {

using Msg = std::tuple<int, long long, long long>;
std::vector<Msg> g_seen;

long long Point(int x, int y) { return (static_cast<long long>(y) << 16) | x; }

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClockSetManual(100000);
        g_seen.clear();
        SetGameInputSink([](int m, intptr_t w, intptr_t l) { g_seen.emplace_back(m, w, l); });
        window = InitWindow(nullptr, 1);
        ASSERT_NE(window, nullptr);
        backend = static_cast<CHeadlessBackend*>(&window->Backend());
        for (uint32_t& cell : g_adwKeyState) cell = KEY_CELL_UP;
        g_dwLastKeyPoll = 0;
        Feed({Event(InputKind::FocusGained)});
    }
    void TearDown() override
    {
        DestroyMainWindow();
        SetGameInputSink(nullptr);
        ClockUseSystem();
    }
    static InputEvent Event(InputKind kind)
    {
        InputEvent e;
        e.kind = kind;
        return e;
    }
    static InputEvent Button(InputKind kind, int button, int x, int y, int clicks = 1)
    {
        InputEvent e = Event(kind);
        e.button = button;
        e.x = x;
        e.y = y;
        e.clicks = clicks;
        return e;
    }
    static InputEvent Key(InputKind kind, int vk, bool repeat = false)
    {
        InputEvent e = Event(kind);
        e.vk = vk;
        e.repeat = repeat;
        return e;
    }
    static InputEvent Text(const char* utf8)
    {
        InputEvent e = Event(InputKind::Text);
        e.text = utf8;
        return e;
    }
    // Feeds events and takes every message, one at a time, as the main loop does.
    void Feed(const std::vector<InputEvent>& events)
    {
        for (const InputEvent& e : events) backend->Push(e);
        WindowMessage msg;
        while (window->PeekMessage(msg)) window->DispatchMessage(msg);
    }
    // Only the game messages whose numbers are listed (key data left out for key messages).
    static std::vector<Msg> Without(std::vector<Msg> seen, bool dropKeyData)
    {
        if (dropKeyData)
            for (Msg& m : seen)
                if (std::get<0>(m) == 15 || std::get<0>(m) == 16 || std::get<0>(m) == 17)
                    std::get<2>(m) = 0;
        return seen;
    }
    CPlatformWindow* window = nullptr;
    CHeadlessBackend* backend = nullptr;
};

TEST_F(InputTest, PointerMessagesKeepTheDoubleClickParityAndMoveBeforeAPress)
{
    Feed({Button(InputKind::ButtonDown, 1, 10, 20, 1), Button(InputKind::ButtonUp, 1, 10, 20),
          Button(InputKind::ButtonDown, 1, 10, 20, 2), Button(InputKind::ButtonUp, 1, 10, 20),
          Button(InputKind::ButtonDown, 1, 10, 20, 3), Button(InputKind::ButtonUp, 1, 10, 20),
          Button(InputKind::ButtonDown, 2, 30, 40, 1), Button(InputKind::ButtonUp, 2, 30, 40),
          Button(InputKind::ButtonDown, 2, 30, 40, 2), Button(InputKind::ButtonUp, 2, 30, 40)});
    const long long a = Point(10, 20), b = Point(30, 40);
    std::vector<Msg> expected = {{6, 0, a}, {2, 1, a}, {3, 0, a},  {27, 1, a},
                                 {3, 0, a}, {2, 1, a}, {3, 0, a},  {6, 0, b},
                                 {4, 2, b}, {5, 0, b}, {28, 2, b}, {5, 0, b}};
    EXPECT_EQ(g_seen, expected);
}

// Over the client area the pointer is where the window's events put it, whatever a lagging
// pointer query of the backend says (a warped pointer leaves the desktop's cached position
// behind): the gui takes the pointer of each drawn frame from here, and a press follows it.
TEST_F(InputTest, ThePointerOverTheWindowIsWhereItsEventsPutIt)
{
    int x = 0, y = 0;
    InputEvent move = Event(InputKind::Motion);
    move.x = 100, move.y = 200;
    Feed({move});
    backend->SetPointer(5, 6); // the query still answers the place before
    ASSERT_TRUE(window->GetCursorPos(x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 200));
    Feed({Button(InputKind::ButtonDown, 1, 300, 310), Button(InputKind::ButtonUp, 1, 300, 310)});
    backend->SetPointer(5, 6);
    ASSERT_TRUE(window->GetCursorPos(x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(300, 310));
    // Outside the client area only the query can tell.
    Feed({Event(InputKind::PointerLeft)});
    backend->SetPointer(-10, 50);
    ASSERT_TRUE(window->GetCursorPos(x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-10, 50));
}

TEST_F(InputTest, MotionIsCoalescedAndMotionOutsideTheClientAreaIsDropped)
{
    InputEvent m1 = Event(InputKind::Motion), m2 = m1, out = m1;
    m1.x = 1, m1.y = 2;
    m2.x = 799, m2.y = 599;
    out.x = 800, out.y = 5;
    Feed({m1, m2, out});
    EXPECT_EQ(g_seen, (std::vector<Msg>{{6, 0, Point(799, 599)}}));
}

TEST_F(InputTest, ShiftAndControlCodesFollowTheLeftKey)
{
    Feed({Key(InputKind::KeyDown, VK_RSHIFT), Key(InputKind::KeyUp, VK_RSHIFT),
          Key(InputKind::KeyDown, VK_LSHIFT), Key(InputKind::KeyDown, VK_RSHIFT),
          Key(InputKind::KeyUp, VK_RSHIFT), Key(InputKind::KeyUp, VK_LSHIFT),
          Key(InputKind::KeyDown, VK_LCONTROL), Key(InputKind::KeyUp, VK_LCONTROL),
          Key(InputKind::KeyDown, VK_RCONTROL), Key(InputKind::KeyUp, VK_RCONTROL)});
    std::vector<Msg> expected = {{15, 145, 0}, {16, 145, 0}, {15, 144, 0}, {15, 144, 0},
                                 {16, 144, 0}, {16, 145, 0}, {15, 146, 0}, {16, 145 + 2, 0},
                                 {15, 147, 0}, {16, 147, 0}};
    EXPECT_EQ(Without(g_seen, true), expected);
}

TEST_F(InputTest, SpaceRepeatsAsTheKeyRepeatsAndCharactersArriveAsBig5Bytes)
{
    Feed({Key(InputKind::KeyDown, VK_SPACE), Key(InputKind::KeyDown, VK_SPACE, true), Text(" "),
          Key(InputKind::KeyUp, VK_SPACE), Text("a"), Text("\xE4\xB8\xAD"),
          Text("\xF0\x9F\x98\x80"), Key(InputKind::KeyDown, VK_BACK),
          Key(InputKind::KeyDown, VK_ESCAPE), Key(InputKind::KeyDown, VK_RETURN)});
    // 中 is A4 A4 in Big5; an emoji has no Big5 form and is dropped.
    std::vector<Msg> expected = {{15, 26, 0}, {15, 26, 0},   {17, 32, 0},   {16, 26, 0},
                                 {17, 97, 0}, {17, 0xA4, 0}, {17, 0xA4, 0}, {17, 11, 0},
                                 {17, 12, 0}, {17, 13, 0}};
    EXPECT_EQ(Without(g_seen, true), expected);
    // The key data of a repeat has bit 30 set.
    EXPECT_EQ(std::get<2>(g_seen[1]) & (1 << 30), 1 << 30);
}

TEST_F(InputTest, PolledKeysGiveOnePressAndOneReleaseBehindTheFiftyMillisecondGate)
{
    ClockAdvance(100);
    Feed({Key(InputKind::KeyDown, 'A')}); // the key message itself polls
    EXPECT_EQ(g_seen, (std::vector<Msg>{{15, 65, 0}}));
    ClockAdvance(50);
    Feed({Key(InputKind::KeyDown, 'A', true), Key(InputKind::KeyUp, 'A')});
    UpdateKeyState(); // 50 ms after the last poll: nothing yet
    EXPECT_EQ(g_seen.size(), 1u);
    ClockAdvance(1);
    UpdateKeyState();
    EXPECT_EQ(g_seen, (std::vector<Msg>{{15, 65, 0}, {16, 65, 0}}));

    // Without the focus nothing is polled, and the cell stays down until the focus is back.
    ClockAdvance(100);
    Feed({Key(InputKind::KeyDown, 'B')});
    Feed({Event(InputKind::FocusLost), Key(InputKind::KeyUp, 'B')});
    ClockAdvance(100);
    UpdateKeyState();
    EXPECT_EQ(g_adwKeyState[GameKeyToSlot(66)], KEY_CELL_DOWN);
    Feed({Event(InputKind::FocusGained)});
    ClockAdvance(100);
    UpdateKeyState();
    EXPECT_EQ(g_seen.back(), Msg(16, 66, 0));
}

TEST_F(InputTest, CloseIsAQuitRequestThatLeavesTheWindowOpen)
{
    Feed({Event(InputKind::Close)});
    EXPECT_TRUE(window->IsWindow());
    EXPECT_EQ(MainWindow(), window);
}

TEST(KeyTables, GameKeysSlotsAndCharacters)
{
    struct {
        int vk, code;
    } keys[] = {{VK_BACK, 5},    {VK_TAB, 6},   {VK_RETURN, 8}, {VK_ESCAPE, 21}, {VK_SPACE, 26},
                {VK_PRIOR, 27},  {VK_HOME, 30}, {VK_LEFT, 31},  {VK_DOWN, 34},   {VK_INSERT, 39},
                {VK_DELETE, 40}, {'0', 48},     {'9', 57},      {'A', 65},       {'Z', 90},
                {VK_F1, 118},    {VK_F12, 129}, {0x60, 160},    {VK_SHIFT, 145}, {VK_CONTROL, 147}};
    for (auto k : keys) EXPECT_EQ(VirtualKeyToGameKey(k.vk, nullptr), k.code) << k.vk;
    struct {
        int code, slot;
    } slots[] = {{0, -1},  {1, 0},   {41, 40}, {42, -1}, {47, -1},   {48, 41},
                 {57, 50}, {58, -1}, {64, -1}, {65, 51}, {159, 145}, {160, -1}};
    for (auto s : slots) EXPECT_EQ(GameKeyToSlot(s.code), s.slot) << s.code;
    EXPECT_EQ(CharToGameChar(8), 11);
    EXPECT_EQ(CharToGameChar(27), 12);
    EXPECT_EQ(CharToGameChar(97), 97);
    EXPECT_EQ(PolledKeys().size(), 62u);
    // The service's reverse table agrees for every key the window reports.
    for (auto k : keys) {
        if (k.code != 160 && k.code != 145 && k.code != 147) {
            EXPECT_EQ(GameKeyToVirtualKey(k.code), k.vk) << k.code;
        }
    }
    EXPECT_EQ(GameKeyToVirtualKey(144), VK_LSHIFT);
    EXPECT_EQ(GameKeyToVirtualKey(15), 0);
}

TEST(ProgramStrings, TableAndMissingIds)
{
    EXPECT_STREQ(LoadProgramString(9), "\xB0\xCF"); // 區
    EXPECT_STREQ(LoadProgramString(10), "\xC6U");   // 廳
    EXPECT_STREQ(LoadProgramString(14),
                 "\xBD\xD0\xC3\xF6\xB3\xAC\xA4W\xA4@\xAD\xD3\xB5{\xA6\xA1\xAB\xE1\xA6"
                 "A\xB1\xD2\xB0\xCA");
    EXPECT_STREQ(LoadProgramString(1), "string resource does not exist!");
    EXPECT_STREQ(LoadProgramString(16), "string resource does not exist!");
    char small[4];
    EXPECT_EQ(CopyProgramString(5, small, sizeof small), 3);
    EXPECT_STREQ(small, "Win");
}

} // namespace
