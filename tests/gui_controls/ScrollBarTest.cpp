// The scroll bar: its position and range messages and the arrow flags.
#include "ControlsSupport.h"

#include "gui/GScrollBar.h"

#include <string>
#include <vector>

using namespace controls;

namespace {

// An arrow that keeps every Enable call.
class Arrow : public CGObject {
public:
    // The bar tells its arrows from other children by ID, so each test arrow is given one when it
    // is built.
    explicit Arrow(int32_t id) { SetID(id); }
    int32_t Enable(int32_t bEnabled) override
    {
        // Recorded first and then passed to the base, so the arrow still changes state as a normal
        // widget does.
        calls.push_back(bEnabled);
        return CGObject::Enable(bEnabled);
    }
    std::vector<int32_t> calls;
};

class KindBar : public CGScrollBar {
public:
    // Writes the kind straight into the inherited field, since the flag rules differ between kind
    // 0 and kind 1.
    explicit KindBar(int32_t kind) { m_nKind = kind; }
};

class ScrollBarTest : public ControlsTest {
protected:
    CGScrollBar bar;
    intptr_t Send(int32_t message, intptr_t w = 0, intptr_t l = 0)
    {
        return guiSendMessage(&bar, message, w, l);
    }
};

} // namespace

TEST_F(ScrollBarTest, NewBarIsKindOneAtZeroAndDrawsNothing)
{
    EXPECT_EQ(bar.GetKind(), 1);
    EXPECT_EQ(Send(GSBM_GETPOS), 0);
    EXPECT_EQ(bar.GetCallback(), &ScrollBarProc);
    // Drawing reports success although no blit is made.
    EXPECT_EQ(bar.Blt(&pictures.screen, 0, 0, 0, 0, 10, 10, 255, 0), 1);
    EXPECT_TRUE(pictures.blts.empty());
}

TEST_F(ScrollBarTest, SetPosKeepsToTheRange)
{
    // Setting a range does not pull the position into it: the position stays 0, below the new
    // minimum of 10.
    EXPECT_EQ(Send(GSBM_SETRANGE, 10, 20), 0);
    EXPECT_EQ(Send(GSBM_SETPOS, 9), 0);
    EXPECT_EQ(Send(GSBM_SETPOS, 21), 0);
    EXPECT_EQ(bar.GetPosition(), 0);
    // An accepted move answers the previous position, here 0, so it looks the same as the refusals
    // above; GetPosition tells them apart.
    EXPECT_EQ(Send(GSBM_SETPOS, 15), 0);
    EXPECT_EQ(Send(GSBM_SETPOS, 20), 15);
    EXPECT_EQ(Send(GSBM_GETPOS), 20);
    // The range is taken unchecked and the position kept.
    EXPECT_EQ(Send(GSBM_SETRANGEREDRAW, 30, 25), 20);
    int32_t lower = 0, upper = 0;
    EXPECT_EQ(
        Send(GSBM_GETRANGE, reinterpret_cast<intptr_t>(&lower), reinterpret_cast<intptr_t>(&upper)),
        0);
    EXPECT_EQ(lower, 30);
    EXPECT_EQ(upper, 25);
    lower = 0;
    // Either output may be left out: a null second pointer is skipped and the lower bound is still
    // written.
    EXPECT_EQ(Send(GSBM_GETRANGE, reinterpret_cast<intptr_t>(&lower), 0), 0);
    EXPECT_EQ(lower, 30);
}

TEST_F(ScrollBarTest, ScrollInfoMovesWhatTheMaskNames)
{
    // The range is -5 to 50, the page 7 and the position 99. The mask names position and range, so
    // the page is not taken.
    GUI_SCROLLINFO in{24, GSIF_POS | GSIF_RANGE, -5, 50, 7, 99};
    EXPECT_EQ(Send(GSBM_SETSCROLLINFO, 0, reinterpret_cast<intptr_t>(&in)), 1);
    EXPECT_EQ(bar.GetPosition(), 99); // not checked against the range
    EXPECT_EQ(bar.GetMinimum(), -5);
    EXPECT_EQ(bar.GetMaximum(), 50);
    in = {24, GSIF_RANGE, 1, 2, 0, 3};
    Send(GSBM_SETSCROLLINFO, 0, reinterpret_cast<intptr_t>(&in));
    // The second structure carries a position of 3, but its mask names only the range, so 99
    // stays.
    EXPECT_EQ(bar.GetPosition(), 99);
    EXPECT_EQ(bar.GetMaximum(), 2);

    // Every output starts at -1, so a field the mask does not ask for can be seen to stay
    // untouched.
    GUI_SCROLLINFO out{0, GSIF_POS, -1, -1, -1, -1};
    EXPECT_EQ(Send(GSBM_GETSCROLLINFO, 0, reinterpret_cast<intptr_t>(&out)), 1);
    EXPECT_EQ(out.nPos, 99);
    EXPECT_EQ(out.nMin, -1);
    out.fMask = GSIF_RANGE;
    Send(GSBM_GETSCROLLINFO, 0, reinterpret_cast<intptr_t>(&out));
    EXPECT_EQ(out.nMin, 1);
    EXPECT_EQ(out.nMax, 2);
    EXPECT_EQ(out.nPage, -1);
    // Without a structure in lParam both messages answer 0.
    EXPECT_EQ(Send(GSBM_GETSCROLLINFO), 0);
    EXPECT_EQ(Send(GSBM_SETSCROLLINFO), 0);
}

TEST_F(ScrollBarTest, OtherMessagesGetTheDefaultHandling)
{
    EXPECT_EQ(Send(GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("bar")), 1);
    EXPECT_STREQ(bar.GetText(), "bar");
    EXPECT_EQ(Send(GUIM_LBUTTONDOWN), GUI_NOT_HANDLED);
}

// The call lists hold the values passed to Enable, in order: 0 disables and 1 enables, and an
// empty list means the arrow was never touched.
struct ArrowCase {
    const char* name;
    int32_t kind;
    bool haveFirst, haveSecond;
    int32_t flags;
    intptr_t result;
    std::vector<int32_t> firstCalls, secondCalls;
};

class EnableArrowTest : public ControlsTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(EnableArrowTest, FlagsAreHandledInOrder)
{
    const ArrowCase& c = GetParam();
    KindBar bar(c.kind);
    // The third child has an ID that no flag refers to, so it must never receive a call.
    Arrow first(4), second(5), other(6);
    bar.AddChild(&other);
    if (c.haveFirst) bar.AddChild(&first);
    if (c.haveSecond) bar.AddChild(&second);
    EXPECT_EQ(guiSendMessage(&bar, GSBM_ENABLEARROWS, c.flags, 0), c.result);
    EXPECT_EQ(first.calls, c.firstCalls);
    EXPECT_EQ(second.calls, c.secondCalls);
    EXPECT_TRUE(other.calls.empty());
}

// Flags are worked through from the lowest bit, and the first one refused ends the run with 0.
// With 0x0C on kind 1, bit 0x04 disables the first arrow, then 0x08 is refused and the first arrow
// stays disabled. With 0x48 the refusal of 0x08 comes first, so 0x40 never enables anything. A
// missing arrow also ends the run: in MissingSecond the first is already disabled by then.
INSTANTIATE_TEST_SUITE_P(
    Flags, EnableArrowTest,
    ::testing::Values(ArrowCase{"None", 1, true, true, 0, 1, {}, {}},
                      ArrowCase{"DisableBoth", 1, true, true, 0x01, 1, {0}, {0}},
                      ArrowCase{"DisableBothThenEnable", 1, true, true, 0x41, 1, {0, 1}, {0, 1}},
                      ArrowCase{"SecondOnKindOne", 1, true, true, 0x02, 1, {}, {0}},
                      ArrowCase{"SecondRefusedOnKindZero", 0, true, true, 0x02, 0, {}, {}},
                      ArrowCase{"FirstByFour", 1, true, true, 0x04, 1, {0}, {}},
                      ArrowCase{"EightRefusedOnKindOne", 1, true, true, 0x08, 0, {}, {}},
                      ArrowCase{"EightOnKindZero", 0, true, true, 0x08, 1, {0}, {}},
                      ArrowCase{"SecondBySixteen", 0, true, true, 0x10, 1, {}, {0}},
                      ArrowCase{"ThirtyTwoOnKindOne", 1, true, true, 0x20, 1, {0}, {}},
                      ArrowCase{"ThirtyTwoRefusedOnKindZero", 0, true, true, 0x20, 0, {}, {}},
                      ArrowCase{"RefusalStopsLaterFlags", 1, true, true, 0x48, 0, {}, {}},
                      ArrowCase{"EarlierFlagsStay", 1, true, true, 0x0C, 0, {0}, {}},
                      ArrowCase{"MissingSecond", 1, true, false, 0x01, 0, {0}, {}},
                      ArrowCase{"MissingFirst", 1, false, true, 0x40, 0, {}, {}},
                      ArrowCase{"NoArrowsNoFlags", 1, false, false, 0, 1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
