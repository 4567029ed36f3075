// The simulated players' choices and the tile picks they share with the offers.
#include "peers/server/Table.h"

#include <algorithm>
#include <cstdlib>

namespace tilmora {

namespace {

// Each choice below walks a sorted copy of the hand, so the result depends on which tiles are held
// and not on their order, and the caller's hand stays as it was.
std::vector<int> Sorted(std::vector<int> codes)
{
    std::sort(codes.begin(), codes.end());
    return codes;
}

int FirstOfFace(const std::vector<int>& sorted, int nFace)
{
    for (int code : sorted)
        if (FaceOf(code) == nFace) return code;
    return -1;
}

} // namespace

// Scores how useful each tile is to the rest of the hand and gives up the least useful; an empty
// hand yields -1. A paired 5 beside one 6 scores 6 + 3 = 9, a lone tile without a suit 0.
int SimulatedDiscard(const std::vector<int>& hand)
{
    FaceCounts counts = CountFaces(hand);
    int best = -1;
    int bestScore = 0;
    for (int code : Sorted(hand)) {
        int face = FaceOf(code);
        // Copies of the face count most, then near numbers of the same suit.
        int score = (counts[face] - 1) * 6;
        if (SuitOf(face) >= 0) {
            int number = SuitNumber(face);
            // The range test must come before the lookup: past 1 or 9, face + step would leave the
            // suit.
            for (int step : {-2, -1, 1, 2})
                if (number + step >= 1 && number + step <= 9 && counts[face + step] > 0)
                    score += std::abs(step) == 1 ? 3 : 1;
        }
        // On a tie the later, higher code wins.
        if (best < 0 || score <= bestScore) {
            best = code;
            bestScore = score;
        }
    }
    return best;
}

std::vector<std::pair<int, std::array<int, 2>>> SequencesWith(const std::vector<int>& hand,
                                                              int nCode)
{
    std::vector<std::pair<int, std::array<int, 2>>> result;
    int face = FaceOf(nCode);
    if (SuitOf(face) < 0) return result;
    int number = SuitNumber(face);
    std::vector<int> sorted = Sorted(hand);
    const int steps[3][2] = {{1, 2}, {-1, 1}, {-2, -1}};
    for (int variant = 0; variant < 3; ++variant) {
        int a = number + steps[variant][0], b = number + steps[variant][1];
        // With number 8, variant 0 would need 9 and 10 and is skipped, while 7-9 and 6-7 remain
        // possible.
        if (a < 1 || b > 9) continue;
        int first = FirstOfFace(sorted, face + steps[variant][0]);
        int second = FirstOfFace(sorted, face + steps[variant][1]);
        if (first >= 0 && second >= 0) result.push_back({variant, {first, second}});
    }
    return result;
}

std::vector<int> TilesOfFace(const std::vector<int>& hand, int nFace, int nCount)
{
    std::vector<int> codes;
    for (int code : Sorted(hand))
        if (FaceOf(code) == nFace && static_cast<int>(codes.size()) < nCount) codes.push_back(code);
    // All or nothing: too few copies give an empty list.
    if (static_cast<int>(codes.size()) < nCount) codes.clear();
    return codes;
}

} // namespace tilmora
