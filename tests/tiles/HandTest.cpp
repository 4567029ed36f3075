// The winning-hand and ready-hand tests, checked against a brute-force decomposer.
#include "table/Tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// Kinds by name, for readable hands.
enum : int {
    E = 9,
    S,
    W,
    N,
    HIT,
    LUCK,
    BLANK,
    W1 = 16,
    W2,
    W3,
    W4,
    W5,
    W6,
    W7,
    W8,
    W9,
    T1 = 25,
    T2,
    T3,
    T4,
    T5,
    T6,
    T7,
    T8,
    T9,
    S1 = 34,
    S2,
    S3,
    S4,
    S5,
    S6,
    S7,
    S8,
    S9,
};

using Counts = std::array<int, 43>;

bool IsSuit(int kind) { return kind >= W1 && kind <= 42; }
// Chows start at numbers 1-7 of one suit.
bool ChowStarts(int kind) { return IsSuit(kind) && (kind - W1) % 9 <= 6; }

// Every way to split the tiles into exactly one pair and melds, tried until one fits: the lowest
// tile left must open a pung, the pair or a chow.
bool Decompose(Counts& c, bool pairTaken)
{
    int k = 1;
    while (k <= 42 && c[k] == 0) ++k;
    if (k > 42) return pairTaken;
    if (k < E) return false; // flowers take no part
    bool ok = false;
    if (c[k] >= 3) {
        c[k] -= 3;
        ok = Decompose(c, pairTaken);
        c[k] += 3;
    }
    if (!ok && !pairTaken && c[k] >= 2) {
        c[k] -= 2;
        ok = Decompose(c, true);
        c[k] += 2;
    }
    if (!ok && ChowStarts(k) && c[k + 1] > 0 && c[k + 2] > 0) {
        --c[k], --c[k + 1], --c[k + 2];
        ok = Decompose(c, pairTaken);
        ++c[k], ++c[k + 1], ++c[k + 2];
    }
    return ok;
}

bool ReferenceWins(const std::vector<int>& kinds)
{
    Counts c{};
    for (int kind : kinds) {
        if (kind < 1 || kind > 42) return false;
        ++c[kind];
    }
    return Decompose(c, false);
}

TILE_KIND_LIST ToList(std::vector<int> kinds, bool sort = true)
{
    if (sort) std::sort(kinds.begin(), kinds.end());
    TILE_KIND_LIST list = {};
    for (int kind : kinds) list.nKind[list.nCount++] = kind;
    return list;
}

std::string Describe(const std::vector<int>& kinds)
{
    std::string text;
    for (int kind : kinds) text += std::to_string(kind) + " ";
    return text;
}

struct HandCase {
    const char* what;
    std::vector<int> kinds;
    int wins;
};

TEST(WinningHand, NamedHands)
{
    const HandCase cases[] = {
        {"pair only", {E, E}, 1},
        {"pair of a suit", {W5, W5}, 1},
        {"single honour", {E, E, E, N, W1, W2, W3, T1, T1, T1, S5, S5, S5, S5}, 0},
        {"four of one honour", {E, E, E, E, W1, W1, W1, T1, T1, T1, S5, S5, S5, S5}, 0},
        {"two honour pairs", {E, E, N, N, W1, W2, W3, T1, T2, T3, S5, S5, S5, S5}, 0},
        {"blank pung, east pair, suit melds",
         {E, E, BLANK, BLANK, BLANK, W1, W2, W3, T4, T5, T6, S9, S9, S9},
         1},
        {"pair of nines with three chows and a pung",
         {W1, W2, W3, W4, W5, W6, W7, W8, W9, W9, W9, T2, T2, T2},
         1},
        {"run 1-2-3 and a lone 9", {E, E, W1, W2, W3, W9, T1, T2}, 0},
        {"run 1-2-3 and a lone 9 without a pair yet", {W1, W2, W3, W9, T1, T1, T1, S4}, 0},
        {"honours never chow", {E, S, W, W1, W1}, 0},
        {"chow does not wrap past nine", {W8, W9, T1, E, E}, 0},
        {"chow does not cross suits", {W8, W9, T1, T5, T5}, 0},
        {"four of a suit tile: pung and chow", {W1, W1, W1, W1, W2, W3, E, E}, 1},
        {"pair inside runs", {W1, W1, W1, W2, W3}, 1},
        {"pair chosen after a failed first try", {W1, W1, W1, W2, W2}, 1},
        {"pairs of a run", {W1, W1, W2, W2, W3, W3, W4, W4}, 1},
        {"nine gates wait completed", {W1, W1, W1, W2, W3, W4, W5, W5, W6, W7, W8, W9, W9, W9}, 1},
        {"seven pairs is no winning hand here",
         {W1, W1, W3, W3, W5, W5, T2, T2, T7, T7, S1, S1, E, E},
         0},
        {"two pairs in different suits", {W1, W1, T1, T1, S1, S2, S3, S4}, 0},
        {"seventeen tiles", {E, E, E, S, S, S, W, W, W, N, N, N, HIT, HIT, HIT, LUCK, LUCK}, 1},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReferenceWins(c.kinds), c.wins == 1) << "the reference disagrees with the table";
        EXPECT_EQ(EvaluateWinningHand(ToList(c.kinds)), c.wins);
        EXPECT_EQ(IsWinningHand(ToList(c.kinds)), c.wins);
    }
}

TEST(WinningHand, FlowersNeverWin)
{
    const std::vector<int> winning = {E, E, W1, W2, W3, T4, T5, T6, S7, S8, S9, HIT, HIT, HIT};
    ASSERT_EQ(IsWinningHand(ToList(winning)), 1);
    for (int flower = 1; flower <= 8; ++flower) {
        SCOPED_TRACE(flower);
        std::vector<int> withFlower = winning;
        withFlower.back() = flower; // 13 tiles and a flower
        EXPECT_EQ(IsWinningHand(ToList(withFlower)), 0);
        withFlower = winning;
        withFlower.push_back(flower); // a winning hand and a flower
        EXPECT_EQ(IsWinningHand(ToList(withFlower)), 0);
        EXPECT_EQ(EvaluateWinningHand(ToList(withFlower)), 0);
        // Waits on the east wind, but holds a flower.
        EXPECT_EQ(IsWinningHandWith(ToList({E, W1, W2, W3, flower}), E), 0);
        EXPECT_EQ(IsWinningHandWith(ToList({E, W1, W2, W3}), E), 1);
        EXPECT_EQ(IsWinningHandWith(ToList({flower, E}), E), 0);
    }
}

// Lists that read as empty or leave tiles unread are no winning hands.
TEST(WinningHand, NothingButPairAndMeldsOfRealTiles)
{
    const HandCase cases[] = {
        {"empty list", {}, 0},
        {"one chow, no pair", {W1, W2, W3}, 0},
        {"three pairs, one per suit", {W1, W1, T1, T1, S1, S1}, 0},
        {"pungs only", {E, E, E, W1, W1, W1}, 0},
        {"no-tile kind in front", {0, W1, W2, W3, E}, 0},
        {"TILE_EMPTY left unconverted", {-1, -1, W1, W1, W1}, 0},
        {"kind above 42", {E, E, 43, 43, 43}, 0},
        {"five of one tile", {W1, W1, W1, W1, W1}, 0},
        {"five of one honour", {E, E, E, E, E, W1, W2, W3}, 0},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EvaluateWinningHand(ToList(c.kinds)), c.wins);
    }
    // Suits before honours: the honours behind the suits are never read.
    EXPECT_EQ(EvaluateWinningHand(ToList({W1, W2, W3, E, E}, false)), 0);
    EXPECT_EQ(EvaluateWinningHand(ToList({W1, W2, W3, E, E})), 1);
    // A count that lies about the list.
    TILE_KIND_LIST list = ToList({E, E});
    list.nCount = 20;
    EXPECT_EQ(EvaluateWinningHand(list), 0);
    list.nCount = -1;
    EXPECT_EQ(EvaluateWinningHand(list), 0);
}

// Every multiset of one group with up to four of each number and 3n + 2 tiles that fit the list.
void CompareWholeGroup(int firstKind, int numbers)
{
    std::vector<int> counts(numbers, 0);
    long compared = 0, winning = 0;
    while (true) {
        int total = 0;
        for (int c : counts) total += c;
        if (total % 3 == 2 && total <= TILE_KIND_LIST_SIZE) {
            std::vector<int> kinds;
            for (int n = 0; n < numbers; ++n) kinds.insert(kinds.end(), counts[n], firstKind + n);
            const bool expected = ReferenceWins(kinds);
            const int got = EvaluateWinningHand(ToList(kinds));
            ASSERT_EQ(got, expected ? 1 : 0) << Describe(kinds);
            ++compared;
            winning += expected;
        }
        int n = 0;
        while (n < numbers && counts[n] == 4) counts[n++] = 0;
        if (n == numbers) break;
        ++counts[n];
    }
    EXPECT_GT(winning, 0);
    EXPECT_GT(compared, winning);
}

TEST(WinningHand, EverySingleSuitHandAgreesWithTheReference)
{
    for (int first : {W1, T1, S1}) {
        SCOPED_TRACE(first);
        CompareWholeGroup(first, 9);
    }
}

TEST(WinningHand, EveryHonourHandAgreesWithTheReference) { CompareWholeGroup(E, 7); }

// A random multiset of up to four copies of each kind in the given range.
std::vector<int> RandomHand(std::mt19937& rng, int size, int firstKind)
{
    std::vector<int> wall;
    for (int kind = firstKind; kind <= 42; ++kind) wall.insert(wall.end(), kind < E ? 1 : 4, kind);
    std::shuffle(wall.begin(), wall.end(), rng);
    wall.resize(size);
    return wall;
}

// A winning hand built from a pair and melds, at most four copies of each kind.
std::vector<int> RandomWinningHand(std::mt19937& rng, int melds)
{
    while (true) {
        Counts c{};
        std::uniform_int_distribution<int> kind(E, 42);
        c[kind(rng)] += 2;
        for (int m = 0; m < melds; ++m) {
            const int k = kind(rng);
            if (ChowStarts(k) && rng() % 2) {
                ++c[k], ++c[k + 1], ++c[k + 2];
            } else {
                c[k] += 3;
            }
        }
        if (std::all_of(c.begin(), c.end(), [](int n) { return n <= 4; })) {
            std::vector<int> kinds;
            for (int k = E; k <= 42; ++k) kinds.insert(kinds.end(), c[k], k);
            return kinds;
        }
    }
}

TEST(WinningHand, RandomMixedHandsAgreeWithTheReference)
{
    std::mt19937 rng(20240611);
    long winning = 0;
    for (int round = 0; round < 60000; ++round) {
        std::vector<int> kinds;
        switch (round % 3) {
        case 0:
            kinds = RandomHand(rng, 2 + 3 * (round / 3 % 6), E);
            break;
        case 1:
            kinds = RandomWinningHand(rng, round / 3 % 6);
            break;
        default: {
            // A winning hand with one tile swapped for another: mostly near misses.
            kinds = RandomWinningHand(rng, 4);
            kinds[rng() % kinds.size()] = E + static_cast<int>(rng() % 34);
            Counts c{};
            for (int k : kinds) ++c[k];
            if (*std::max_element(c.begin(), c.end()) > 4) continue;
        }
        }
        const bool expected = ReferenceWins(kinds);
        winning += expected;
        ASSERT_EQ(IsWinningHand(ToList(kinds)), expected ? 1 : 0) << Describe(kinds);
    }
    EXPECT_GE(winning, 20000);
}

TEST(WinsWithExtraKind, AddsTheKindAndSorts)
{
    // Waits on 1 and 4 of WAN only.
    const std::vector<int> waiting = {T5, E, W3, T5, W2, E, T5};
    for (int kind = 1; kind <= 42; ++kind) {
        SCOPED_TRACE(kind);
        const int expected = (kind == W1 || kind == W4) ? 1 : 0;
        EXPECT_EQ(WinsWithExtraKind(ToList(waiting, false), kind), expected);
        EXPECT_EQ(IsWinningHandWith(ToList(waiting), kind), expected);
    }
}

TEST(WinsWithExtraKind, NoFifthCopyAndNoRoomMeanNo)
{
    // Four 1WAN held: a fifth would make pung-and-pair, but does not exist.
    EXPECT_EQ(WinsWithExtraKind(ToList({W1, W1, W1, W1, W2, W3, W5, W6, W7, E, E, E, N}), W1), 0);
    EXPECT_EQ(WinsWithExtraKind(ToList({W1, W1, W1, W1}), W1), 0);
    EXPECT_EQ(WinsWithExtraKind(ToList({W1, W1, W1, W1}), W2), 0);
    // Three held: the fourth may complete the hand.
    EXPECT_EQ(WinsWithExtraKind(ToList({W1, W1, W1, W2, W3, E, E}), W1), 1);

    // A full list that is itself winning cannot take another kind.
    const std::vector<int> full = {E, E, E, S, S, S, W, W, W, N, N, N, HIT, HIT, HIT, LUCK, LUCK};
    ASSERT_EQ(EvaluateWinningHand(ToList(full)), 1);
    for (int kind = E; kind <= 42; ++kind)
        EXPECT_EQ(WinsWithExtraKind(ToList(full), kind), 0) << kind;
}

// The code of a kind's given copy, written out from the tile table.
int CodeOf(int kind, int copy)
{
    if (kind <= 4) return 512 + 4 * (kind - 1);
    if (kind <= 8) return 576 + 4 * (kind - 5);
    if (kind <= 12) return 256 + 4 * (kind - E) + copy;
    if (kind <= 15) return 320 + 4 * (kind - HIT) + copy;
    const int suit = (kind - W1) / 9;
    return 64 * suit + 4 * ((kind - W1) % 9 + 1) + copy;
}

std::vector<int> ToCodes(const std::vector<int>& kinds)
{
    std::vector<int> codes;
    Counts used{};
    for (int kind : kinds) codes.push_back(CodeOf(kind, used[kind]++ % 4));
    return codes;
}

// The ready-hand answer worked out with the reference: each kind in the order of its first place,
// when taking one away leaves a hand that some honour or suit tile (not a fifth copy) completes.
std::vector<int> ReferenceDiscards(const std::vector<int>& kinds)
{
    std::vector<int> discards;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int k = kinds[i];
        if (k < 1 || std::find(discards.begin(), discards.end(), k) != discards.end()) continue;
        std::vector<int> rest = kinds;
        rest.erase(std::find(rest.begin(), rest.end(), k));
        if (std::any_of(rest.begin(), rest.end(), [](int r) { return r < E; })) continue;
        for (int candidate = E; candidate <= 42; ++candidate) {
            if (std::count(rest.begin(), rest.end(), candidate) >= 4) continue;
            std::vector<int> with = rest;
            with.push_back(candidate);
            if (ReferenceWins(with)) {
                discards.push_back(k);
                break;
            }
        }
    }
    return discards;
}

TEST(WinPattern, WaitingHandHasNothingToDiscard)
{
    const std::vector<int> codes = ToCodes({E, E, W2, W3, W4, T5, T5, T5, S1, S2, S3, HIT, HIT});
    int kinds[14] = {-7};
    int count = -7;
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 13, kinds, &count), 0);
    EXPECT_EQ(kinds[0], -7);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 1, kinds, &count), 0);
    EXPECT_EQ(count, -7);
}

TEST(WinPattern, WinningHandListsEveryDiscardThatStillWaits)
{
    // 1WAN-9WAN, 9WAN twice more and a pung of 2TON: already winning.
    const std::vector<int> hand = {T2, W9, W1, W5, W2, T2, W3, W9, W4, W6, T2, W7, W8, W9};
    std::vector<int> codes = ToCodes(hand);
    ASSERT_EQ(IsWinningHand(ToList(hand)), 1);
    int kinds[14] = {};
    int count = -1;
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 14, kinds, &count), 1);
    const std::vector<int> expected = ReferenceDiscards(hand);
    EXPECT_EQ(std::vector<int>(kinds, kinds + count), expected);
    // Every face of the hand can go, each at least waiting on itself; the order is that of first
    // places in the hand.
    EXPECT_EQ(expected, (std::vector<int>{T2, W9, W1, W5, W2, W3, W4, W6, W7, W8}));
    // Outputs are optional.
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 14, nullptr, nullptr), 1);
}

TEST(WinPattern, OnlyRealTilesAreOffered)
{
    // An empty place beside a waiting hand is no discard.
    std::vector<int> codes = ToCodes({E, E, W2, W3, W4, T5, T5, T5, S1, S2, S3, HIT, HIT});
    codes.insert(codes.begin() + 4, TILE_EMPTY);
    int kinds[14] = {};
    int count = -1;
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 14, kinds, &count), 0);
    EXPECT_EQ(count, 0);

    // A flower in the hand spoils every discard but its own.
    codes = ToCodes({E, E, W2, W3, W4, T5, T5, T5, S1, S2, S3, HIT, HIT, 3});
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 14, kinds, &count), 1);
    EXPECT_EQ(std::vector<int>(kinds, kinds + count), std::vector<int>{3});

    // More than a hand can hold is refused.
    codes = ToCodes({E, E, E, W2, W3, W4, T5, T5, T5, S1, S2, S3, HIT, HIT, HIT, N, N});
    count = -1;
    EXPECT_EQ(HandCanMakeWinPattern(codes.data(), 17, kinds, &count), 0);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(HandCanMakeWinPattern(nullptr, 14, kinds, &count), 0);
    EXPECT_EQ(count, -1);
}

TEST(WinPattern, RandomHandsAgreeWithTheReference)
{
    std::mt19937 rng(7110);
    long offering = 0;
    for (int round = 0; round < 3000; ++round) {
        const int size = (round % 2) ? 14 : 11;
        std::vector<int> kinds;
        if (round % 5 == 0) {
            kinds = RandomHand(rng, size, 1);
        } else {
            // A winning hand with one or two tiles swapped: many keep a wait.
            kinds = RandomWinningHand(rng, (size - 2) / 3);
            for (int swaps = 1 + round % 2; swaps > 0; --swaps)
                kinds[rng() % kinds.size()] = E + static_cast<int>(rng() % 34);
            Counts c{};
            for (int k : kinds) ++c[k];
            if (*std::max_element(c.begin(), c.end()) > 4) continue;
        }
        std::shuffle(kinds.begin(), kinds.end(), rng);
        const std::vector<int> codes = ToCodes(kinds);
        const std::vector<int> expected = ReferenceDiscards(kinds);
        int out[14];
        int count = -1;
        ASSERT_EQ(HandCanMakeWinPattern(codes.data(), size, out, &count), expected.empty() ? 0 : 1)
            << Describe(kinds);
        ASSERT_EQ(std::vector<int>(out, out + count), expected) << Describe(kinds);
        offering += !expected.empty();
    }
    EXPECT_GT(offering, 500);
}

} // namespace
