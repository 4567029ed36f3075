// The wall ring: where the break puts both ends, the order in which each end takes its tiles, the
// wrap at the ends of a side and the end of the wall.
#include "table/model/Wall.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct Pos {
    int seat, level, index;
    friend bool operator==(const Pos&, const Pos&) = default;
};

void PrintTo(const Pos& p, std::ostream* os)
{
    *os << "(" << p.seat << ", " << p.level << ", " << p.index << ")";
}

struct Wall {
    STOCKPILE_SLOTS slots;
    int32_t fs = 0, fl = 1, fi = 0, fd = 0;
    int32_t rs = 0, rl = 1, ri = 0, rd = 0;
    STOCKPILE_END Front() { return {fs, fl, fi, fd}; }
    STOCKPILE_END Rear() { return {rs, rl, ri, rd}; }
    int Take(bool front, int length)
    {
        const int left = StockpileCapacity(length) - fd - rd;
        return front ? TakeStockpileTile(slots, Front(), STOCKPILE_FRONT, length, left)
                     : TakeStockpileTile(slots, Rear(), STOCKPILE_REAR, length, left);
    }
    // Positions taken by n draws from one end.
    std::vector<Pos> Draws(bool front, int n, int length)
    {
        std::vector<Pos> taken;
        for (int i = 0; i < n; ++i) {
            Pos at = front ? Pos{fs, fl, fi} : Pos{rs, rl, ri};
            if (Take(front, length) != 0) break;
            taken.push_back(at);
        }
        return taken;
    }
};

TEST(Wall, BreakAndFirstDrawsFromBothEnds)
{
    struct Case {
        int seat, stack, length;
        Pos front, rear;
        std::vector<Pos> frontDraws, rearDraws;
    };
    const Case cases[] = {
        // The end of a side: forward past stack 17 goes to seat 3, the rear walks down.
        {0,
         17,
         18,
         {0, 1, 17},
         {0, 1, 16},
         {{0, 1, 17}, {0, 0, 17}, {3, 1, 0}},
         {{0, 1, 16}, {0, 0, 16}, {0, 1, 15}}},
        // A break at stack 0: the rear starts at the last stack of the next seat.
        {2,
         0,
         18,
         {2, 1, 0},
         {3, 1, 17},
         {{2, 1, 0}, {2, 0, 0}, {2, 1, 1}},
         {{3, 1, 17}, {3, 0, 17}, {3, 1, 16}}},
        {2, 0, 17, {2, 1, 0}, {3, 1, 16}, {}, {{3, 1, 16}, {3, 0, 16}, {3, 1, 15}}},
        // A dice total past the length opens on the side before.
        {1, 20, 18, {0, 1, 2}, {0, 1, 1}, {}, {}},
        {0, 18, 18, {3, 1, 0}, {0, 1, 17}, {}, {}},
        {0, 18, 17, {3, 1, 1}, {3, 1, 0}, {}, {}},
        {0,
         17,
         17,
         {3, 1, 0},
         {0, 1, 16},
         {{3, 1, 0}, {3, 0, 0}, {3, 1, 1}},
         {{0, 1, 16}, {0, 0, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "break " << c.seat << "/" << c.stack << " length " << c.length);
        Wall w;
        SetStockpileBreak(w.Front(), w.Rear(), c.seat, c.stack, c.length);
        EXPECT_EQ((Pos{w.fs, w.fl, w.fi}), c.front);
        EXPECT_EQ((Pos{w.rs, w.rl, w.ri}), c.rear);
        EXPECT_EQ(w.Draws(true, static_cast<int>(c.frontDraws.size()), c.length), c.frontDraws);
        EXPECT_EQ(w.Draws(false, static_cast<int>(c.rearDraws.size()), c.length), c.rearDraws);
    }
}

// Every tile of the wall is taken exactly once, whatever the ends do, and then both ends report
// an empty wall. With 17 stacks the wall holds 136 tiles.
TEST(Wall, WholeWallIsTakenOnceThenEmpty)
{
    for (int length : {18, 17}) {
        SCOPED_TRACE(length);
        Wall w;
        SetStockpileBreak(w.Front(), w.Rear(), 1, 9, length);
        const int capacity = StockpileCapacity(length);
        EXPECT_EQ(capacity, 8 * length);
        for (int i = 0; i < capacity; ++i) ASSERT_EQ(w.Take(i % 3 != 0, length), 0) << "draw " << i;
        int present = 0;
        for (auto& side : w.slots)
            for (int level = 0; level < 2; ++level)
                for (int stack = 0; stack < length; ++stack) present += side[level][stack].bPresent;
        EXPECT_EQ(present, 0);
        const Pos front{w.fs, w.fl, w.fi};
        EXPECT_EQ(w.Take(true, length), -1);
        EXPECT_EQ(w.Take(false, length), -1);
        EXPECT_EQ((Pos{w.fs, w.fl, w.fi}), front);
    }
}

// A position whose tiles are already gone is refused and left where it is.
TEST(Wall, TakenSlotsAreRefused)
{
    Wall w;
    SetStockpileBreak(w.Front(), w.Rear(), 0, 5, 18);
    w.slots[0][1][5].bPresent = 0;
    w.slots[0][0][5].bPresent = 0;
    EXPECT_EQ(w.Take(true, 18), -3);
    w.fl = 0;
    EXPECT_EQ(w.Take(true, 18), -2);
    EXPECT_EQ((Pos{w.fs, w.fl, w.fi}), (Pos{0, 0, 5}));
    EXPECT_EQ(w.fd, 0);
    w.fl = 1;
    w.slots[0][0][5].bPresent = 1;
    EXPECT_EQ(w.Take(true, 18), 0); // the upper tile is gone: the lower one is taken
    EXPECT_EQ((Pos{w.fs, w.fl, w.fi}), (Pos{0, 1, 6}));
    w.fs = 7;
    EXPECT_EQ(w.Take(true, 18), -2);
}

} // namespace
