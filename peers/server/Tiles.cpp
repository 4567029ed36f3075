/*
 * Turns tile codes into faces and counts per face, then judges hands on those counts alone, so the
 * copy of a tile plays no part there. The win test tries each possible pair and has a backtracking
 * search split the rest into melds; the search for waiting faces runs that same test per candidate
 * face. The wall is built in a fixed order before the seeded shuffle, which keeps it repeatable.
 */
#include "peers/server/Tiles.h"

#include <algorithm>

namespace tilmora {

int FaceOf(int nCode)
{
    if (nCode < 0 || nCode >= 1024) return 0;
    int family = nCode / 64;
    int number = (nCode / 4) % 16;
    int copy = nCode % 4;
    switch (family) {
    case 0:
    case 1:
    case 2:
        // Code 86 is family 1, number 5, copy 2, which gives 16 + 9 + 5 - 1 = face 29.
        return number >= 1 && number <= 9 ? 16 + family * 9 + number - 1 : 0;
    case 4:
        return number <= 3 ? 9 + number : 0;
    case 5:
        return number <= 2 ? 13 + number : 0;
    case 8:
    case 9:
        return number <= 3 && copy == 0 ? 1 + (family - 8) * 4 + number : 0;
    default:
        return 0;
    }
}

std::vector<int> AllTiles(bool bFlowers)
{
    std::vector<int> tiles;
    for (int family : {0, 1, 2})
        for (int number = 1; number <= 9; ++number)
            for (int copy = 0; copy < 4; ++copy) tiles.push_back(family * 64 + number * 4 + copy);
    for (int number = 0; number < 4; ++number)
        for (int copy = 0; copy < 4; ++copy) tiles.push_back(256 + number * 4 + copy);
    for (int number = 0; number < 3; ++number)
        for (int copy = 0; copy < 4; ++copy) tiles.push_back(320 + number * 4 + copy);
    if (bFlowers)
        for (int family : {8, 9})
            for (int number = 0; number < 4; ++number) tiles.push_back(family * 64 + number * 4);
    return tiles;
}

FaceCounts CountFaces(const std::vector<int>& codes)
{
    FaceCounts counts{};
    // A code that is no tile lands in slot 0, which IsWinningHand rejects.
    for (int code : codes) ++counts[FaceOf(code)];
    return counts;
}

namespace {

// Whether the counts from face nFrom on split wholly into melds; backtracking over the first
// face still held (a triplet of it, or a sequence starting at it).
bool SplitsIntoMelds(FaceCounts& c, int nFrom)
{
    int f = nFrom;
    while (f < FACE_COUNT && c[f] == 0) ++f;
    if (f == FACE_COUNT) return true;
    if (c[f] >= 3) {
        c[f] -= 3;
        bool ok = SplitsIntoMelds(c, f);
        // Put the counts back before looking at the result, so the caller's array is unchanged on
        // success and failure alike.
        c[f] += 3;
        if (ok) return true;
    }
    int suit = SuitOf(f);
    // A number of at most 7 keeps the sequence inside its suit (face 24 is a 9, face 25 the next
    // suit's 1) and f + 2 inside the array.
    if (suit >= 0 && SuitNumber(f) <= 7 && c[f + 1] > 0 && c[f + 2] > 0) {
        --c[f], --c[f + 1], --c[f + 2];
        bool ok = SplitsIntoMelds(c, f);
        ++c[f], ++c[f + 1], ++c[f + 2];
        if (ok) return true;
    }
    return false;
}

} // namespace

bool IsWinningHand(const FaceCounts& counts)
{
    if (counts[0] != 0) return false; // a number that is no tile
    int total = 0;
    for (int f = 1; f < FACE_COUNT; ++f) {
        if (IsFlowerFace(f) && counts[f] > 0) return false;
        total += counts[f];
    }
    if (total < 2 || total % 3 != 2) return false;
    FaceCounts c = counts;
    for (int f = 9; f < FACE_COUNT; ++f) {
        if (c[f] < 2) continue;
        c[f] -= 2;
        // Start at 9 again, not at f: tiles below the pair need melds too.
        bool ok = SplitsIntoMelds(c, 9);
        c[f] += 2;
        if (ok) return true;
    }
    return false;
}

bool IsWinningCodes(const std::vector<int>& codes) { return IsWinningHand(CountFaces(codes)); }

std::vector<int> WaitingFaces(const FaceCounts& hand, const FaceCounts& held)
{
    std::vector<int> faces;
    FaceCounts c = hand;
    for (int f = 9; f < FACE_COUNT; ++f) {
        if (held[f] >= 4) continue;
        ++c[f];
        if (IsWinningHand(c)) faces.push_back(f);
        --c[f];
    }
    return faces;
}

uint64_t CSeededRandom::Next()
{
    // splitmix64
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int CSeededRandom::Below(int nBound)
{
    return static_cast<int>(Next() % static_cast<uint64_t>(nBound));
}

std::vector<int> ShuffledWall(bool bFlowers, CSeededRandom& random)
{
    std::vector<int> wall = AllTiles(bFlowers);
    // Slot i is swapped with one from 0 to i, one draw per step; changing the order or number of
    // draws changes the wall a seed gives.
    for (int i = static_cast<int>(wall.size()) - 1; i > 0; --i)
        std::swap(wall[i], wall[random.Below(i + 1)]);
    return wall;
}

} // namespace tilmora
