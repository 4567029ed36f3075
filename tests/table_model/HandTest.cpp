// A seat's hand: dealing, adding, removing, sorting and picking.
#include "table/model/Hand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pins down the functions that change or search one seat's tiles, by their return values and by
// the count they leave. The sort and remove tests fill a fresh PLAYER through Give, run one
// operation and read the hand back through Hand. Hand copies only the places below
// m_nPrivateHandCount, so whatever lies behind the count is not compared.
std::vector<int> Hand(const PLAYER& p)
{
    return std::vector<int>(p.m_aPrivateHand.data, p.m_aPrivateHand.data + p.m_nPrivateHandCount);
}

// ASSERT_EQ returns from this helper only, so after a failed deal the calling test still runs on.
void Give(PLAYER& p, const std::vector<int32_t>& codes)
{
    // An empty vector may give a null data(), and DealToPlayer refuses null in the test below, so
    // an empty hand is dealt from a real address with count 0.
    const int32_t none = 0;
    ASSERT_EQ(DealToPlayer(p, codes.empty() ? &none : codes.data(), static_cast<int>(codes.size())),
              1);
}

TEST(Hand, SortPutsSuitsThenHonoursThenTheRest)
{
    struct Case {
        std::vector<int32_t> in, out;
    };
    // Sorting goes by kind, not by code: 6, 5, 4 stay in dealt order, and so do 257, 256.
    const Case cases[] = {
        {{512, 260, 4, 68}, {4, 68, 260, 512}},
        {{512, 40, 4}, {4, 40, 512}}, // 40 is no tile: before the flowers
        {{137, 6, 5, 4, 330, 257, 256}, {6, 5, 4, 137, 257, 256, 330}}, // one kind keeps its order
        {{1024, 1024, 1024}, {1024, 1024, 1024}}, // placeholders are left as they are
        {{1024, 68, 4}, {4, 68, 1024}},           // a hidden tile stays hidden, behind
        {{}, {}},
    };
    for (const Case& c : cases) {
        PLAYER p;
        Give(p, c.in);
        SortPlayerHand(p);
        EXPECT_EQ(Hand(p), std::vector<int>(c.out.begin(), c.out.end()));
    }
}

TEST(Hand, RemoveLowersTheCountOnceEvenForAnAbsentCode)
{
    struct Case {
        std::vector<int32_t> in;
        int32_t code;
        std::vector<int> out;
        int removed;
    };
    const Case cases[] = {
        {{4, 8, 12}, 8, {4, 12}, 1},
        {{4, 8, 12}, 100, {4, 8}, 0},              // absent: the last tile leaves the count
        {{1024, 1024, 1024}, 70, {1024, 1024}, 0}, // another seat's hidden hand shrinks by one
        {{1024, 1024, 1024}, 1024, {1024, 1024}, 1},
        {{}, 4, {}, 0}, // never below 0
    };
    for (const Case& c : cases) {
        PLAYER p;
        Give(p, c.in);
        // The return value, not the lower count, tells whether the code was found.
        EXPECT_EQ(RemoveFromPlayerHand(p, c.code), c.removed);
        EXPECT_EQ(Hand(p), c.out);
        EXPECT_GE(p.m_nPrivateHandCount, 0);
    }
}

TEST(Hand, DealAndAddRefuseWhatDoesNotFit)
{
    PLAYER p;
    const int32_t codes[15] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    EXPECT_EQ(DealToPlayer(p, codes, 15), 0);
    EXPECT_EQ(DealToPlayer(p, codes, -1), 0);
    EXPECT_EQ(DealToPlayer(p, nullptr, 3), 0);
    EXPECT_EQ(p.m_nPrivateHandCount, 0);
    EXPECT_EQ(DealToPlayer(p, codes, 13), 1);
    EXPECT_EQ(AddToPlayerHand(p, 20), 1);
    // 13 dealt tiles and one added make 14, a full hand, so 21 is refused and 20 keeps index 13.
    EXPECT_EQ(AddToPlayerHand(p, 21), 0);
    EXPECT_EQ(p.m_nPrivateHandCount, 14);
    EXPECT_EQ(p.m_aPrivateHand[13], 20);
}

TEST(Hand, PickKindTakesEachTileOnceAndNeverAnEmptyPlace)
{
    PLAYER p;
    Give(p, {68, 4, 69, 70, 71});
    HAND_COPY copy = CopyPrivateHand(p);
    // Five tiles fill places 0 to 4, so place 5 is the first that must be marked empty.
    EXPECT_EQ(copy.nCode[5], TILE_EMPTY);
    EXPECT_EQ(PickKind(copy.nCode, 25), 68);
    EXPECT_EQ(PickKind(copy.nCode, 25), 69);
    EXPECT_EQ(PickKind(copy.nCode, 25), 70);
    EXPECT_EQ(PickKind(copy.nCode, 25), 71);
    // Each pick takes its tile out of the copy, so the four tiles 68 to 71 are used up.
    EXPECT_EQ(PickKind(copy.nCode, 25), TILE_EMPTY);
    EXPECT_EQ(PickKind(copy.nCode, -1), TILE_EMPTY);
    EXPECT_EQ(PickKind(copy.nCode, 16), 4);
}

TEST(Hand, SetsAndFlowersStopAtTheirPlaces)
{
    PLAYER p;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AddExposedSetToPlayer(p, EXPOSED_TRIPLET, 4 * i + 4, 4 * i + 5, 4 * i + 6, -1),
                  1);
    EXPECT_EQ(AddExposedSetToPlayer(p, EXPOSED_TRIPLET, 40, 41, 42, -1), 0);
    // The loop's i = 2 stored 12, 13, 14, hence index 2.
    EXPECT_EQ(FindTripletOfKind(p, CodeToKind(12)), 2);
    EXPECT_EQ(FindTripletOfKind(p, CodeToKind(68)), -1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AddFlowerToPlayer(p, 512 + 4 * (i % 4) + 64 * (i / 4)), 1);
    EXPECT_EQ(AddFlowerToPlayer(p, 512), 0);
    EXPECT_EQ(p.m_nFlowerCount, 8);
}

} // namespace
