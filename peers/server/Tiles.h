// The server's own view of the tiles: codes, faces, the wall of a hand and the winning-hand test.
// A code is family * 64 + number * 4 + copy (families 0-2 the suits with numbers 1-9, 4 the winds
// 0-3, 5 the dragons 0-2, 8 and 9 the flowers 0-3 with copy 0 only). A face is 1-42: flowers 1-8,
// winds 9-12, dragons 13-15, then the three suits 16-24, 25-33 and 34-42.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tilmora {

constexpr int FACE_COUNT = 43; // faces 1-42; 0 unused

// The face of a code, or 0 when the number is no tile.
int FaceOf(int nCode);
inline bool IsFlowerFace(int nFace) { return nFace >= 1 && nFace <= 8; }
inline bool IsFlower(int nCode) { return IsFlowerFace(FaceOf(nCode)); }
// The suit of a face, 0-2, or -1 for honours and flowers; the number of a suit face, 1-9.
inline int SuitOf(int nFace) { return nFace >= 16 && nFace <= 42 ? (nFace - 16) / 9 : -1; }
inline int SuitNumber(int nFace) { return (nFace - 16) % 9 + 1; }

// Every tile of a set: 136 codes, or 144 with the eight flowers.
std::vector<int> AllTiles(bool bFlowers);

// Counts per face of a list of codes.
using FaceCounts = std::array<int, FACE_COUNT>;
FaceCounts CountFaces(const std::vector<int>& codes);

// A winning hand: the concealed tiles are one pair plus melds (three equal faces, or three
// consecutive numbers of one suit; honours only form triplets). No flower, 3n + 2 tiles. No other
// pattern wins (seven pairs do not).
bool IsWinningHand(const FaceCounts& counts);
bool IsWinningCodes(const std::vector<int>& codes);
// The faces that would complete the concealed tiles (3n + 1 of them) into a winning hand, given
// that no fifth copy of a face exists (held counts the tiles of each face already out of reach
// of the wall: the hand and its sets).
std::vector<int> WaitingFaces(const FaceCounts& hand, const FaceCounts& held);

// A small deterministic generator, so that one seed deals the same wall everywhere.
class CSeededRandom {
public:
    explicit CSeededRandom(uint64_t seed) : m_State(seed) {}
    uint64_t Next();
    // 0 <= value < nBound (nBound > 0).
    int Below(int nBound);

private:
    uint64_t m_State;
};

// The tiles shuffled by the generator: draws come from the front, replacements from the back.
std::vector<int> ShuffledWall(bool bFlowers, CSeededRandom& random);

} // namespace tilmora
