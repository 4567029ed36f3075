// The option list of the offer message and the two list comparisons of the kong offers.
#include "table/messages/OptionRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int result; // values used, -1 broken
    MAHJONG_OPTION record;
};

Parsed Parse(int count, const std::vector<int32_t>& values)
{
    Parsed p{};
    p.result =
        ParseMahJongOptions(values.data(), static_cast<int>(values.size()), count, &p.record);
    return p;
}

std::string Flags(const MAHJONG_OPTION& r)
{
    std::string s;
    for (int i = 0; i < OPTION_FLAG_COUNT; ++i) s += r.bFlag[i] ? '1' : '0';
    return s;
}

TEST(OptionList, EveryTypeSetsItsFlagAndReadsItsData)
{
    struct Case {
        int count;
        std::vector<int32_t> values;
        int result;
        const char* flags; // chow pung exp conc added win ready shown discard flower pass
    };
    const Case cases[] = {
        {1, {0, 0}, 2, "00000000100"},
        {1, {0, 2, 7, 8}, 4, "00000000100"}, // the ints after the count are skipped
        {1, {1, 0}, 2, "00000000010"},
        {3, {2, 3, 4}, 3, "00000100000"},
        {1, {5, 36}, 2, "00001000000"},
        {1, {6, 36, 37, 38, 39}, 5, "00010000000"},
        {1, {7, 36, 37, 38}, 4, "00100000000"},
        {3, {8, 4, 8, 9, 8, 16, 10, 16, 20}, 9, "10000000000"},
        {1, {11, 68, 69}, 3, "01000000000"},
        {4, {12, 14, 13, 15}, 4, "00000010000"},
        {2, {16, 17}, 2, "00000001001"},
        // The offers of a whole turn: pung with a pass, then a discard with a self-drawn win.
        {2, {11, 68, 69, 17}, 4, "01000000001"},
        {2, {0, 0, 2}, 3, "00000100100"},
        // Values past the options are not taken.
        {1, {0, 0, 5}, 2, "00000000100"},
        // Broken lists: unknown type, cut short, a count that runs past the end, a negative count.
        {2, {0, 0, 18}, -1, "00000000100"},
        {1, {6, 36, 37}, -1, "00000000000"},
        {1, {0, 5, 1}, -1, "00000000000"},
        {1, {0, -1}, -1, "00000000000"},
        {2, {2}, -1, "00000100000"},
        {-1, {}, -1, "00000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        Parsed p = Parse(c.count, c.values);
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(Flags(p.record), c.flags);
    }
}

TEST(OptionList, KindsOfTheOfferedTilesAreKept)
{
    Parsed p = Parse(5, {8, 4, 8, 10, 16, 20, 11, 68, 69, 6, 36, 37, 38, 39, 5, 132});
    ASSERT_EQ(p.result, 16);
    EXPECT_EQ(p.record.nChowKind[0][0], 16);
    EXPECT_EQ(p.record.nChowKind[0][1], 17);
    EXPECT_EQ(p.record.nChowKind[1][0], 0);
    EXPECT_EQ(p.record.nChowKind[2][0], 19);
    EXPECT_EQ(p.record.nChowKind[2][1], 20);
    EXPECT_EQ(p.record.nPungKind, 25);
    ASSERT_EQ(p.record.nConcealedKongCount, 1);
    EXPECT_EQ(p.record.nConcealedKongKind[0], 24);
    ASSERT_EQ(p.record.nAddedKongCount, 1);
    EXPECT_EQ(p.record.nAddedKongKind[0], 34);
    // A fifth added kong has no place and is left out.
    Parsed full = Parse(5, {5, 4, 5, 8, 5, 12, 5, 16, 5, 20});
    EXPECT_EQ(full.result, 10);
    EXPECT_EQ(full.record.nAddedKongCount, 4);
}

TEST(OptionList, IdenticalAndSubsetCompareAsTheirRulesSay)
{
    struct Case {
        std::vector<int32_t> a, b;
        int identical, subset;
    };
    const Case cases[] = {
        {{5, 7}, {7, 5}, 1, 1}, {{5, 5}, {5, 5}, 0, 0}, // repeated values make four pairs
        {{5, 7}, {7, 9}, 0, 1},                         // one shared value and b not longer
        {{5}, {5, 7}, 0, 0},    {{}, {}, 1, 0},         {{5, 7}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const int na = static_cast<int>(c.a.size()), nb = static_cast<int>(c.b.size());
        EXPECT_EQ(IsIdentical(c.a.data(), na, c.b.data(), nb), c.identical);
        EXPECT_EQ(IsSubset(c.a.data(), na, c.b.data(), nb), c.subset);
    }
}

} // namespace
