// The server peer's own tile faces and winning-hand test.
#include "peers/server/Tiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tilmora;

namespace {

// Faces by name: "1W".."9W", "1T".."9T", "1S".."9S", winds "E S W N" as "Ea So We No", dragons
// "Hi Lu Bl", flowers "F1".."F8".
int Face(const std::string& name)
{
    if (name.size() == 2 && name[0] >= '1' && name[0] <= '9') {
        int n = name[0] - '0';
        if (name[1] == 'W') return 15 + n;
        if (name[1] == 'T') return 24 + n;
        if (name[1] == 'S') return 33 + n;
    }
    if (name[0] == 'F') return name[1] - '0';
    const char* honours[] = {"Ea", "So", "We", "No", "Hi", "Lu", "Bl"};
    for (int i = 0; i < 7; ++i)
        if (name == honours[i]) return 9 + i;
    return 0;
}

FaceCounts Counts(const std::string& hand)
{
    FaceCounts counts{};
    for (size_t i = 0; i + 1 < hand.size(); i += 3) ++counts[Face(hand.substr(i, 2))];
    return counts;
}

} // namespace

TEST(ServerHandEvaluation, FacesOfCodes)
{
    struct {
        int code;
        int face;
    } cases[] = {{4, 16},  {39, 24}, {68, 25}, {159, 40}, {256, 9}, {271, 12}, {320, 13}, {330, 15},
                 {512, 1}, {588, 8}, {513, 0}, {0, 0},    {40, 0},  {1024, 0}, {-4, 0},   {332, 0}};
    for (const auto& c : cases) EXPECT_EQ(FaceOf(c.code), c.face) << c.code;
    EXPECT_EQ(AllTiles(true).size(), 144u);
    EXPECT_EQ(AllTiles(false).size(), 136u);
    FaceCounts all = CountFaces(AllTiles(false));
    EXPECT_EQ(all[0], 0);
    for (int f = 9; f < FACE_COUNT; ++f) EXPECT_EQ(all[f], 4) << f;
}

TEST(ServerHandEvaluation, WinningHandsAreOnePairAndMelds)
{
    struct {
        const char* hand;
        bool wins;
    } cases[] = {
        {"1W 2W 3W 4W 5W 6W 7W 8W 9W Ea Ea Ea Hi Hi", true},  // three chows, an honour pung, a pair
        {"1W 2W 3W 4W 5W 6W 7W 8W 9W 9W", false},             // ten tiles, 3n + 1
        {"9W 9W 1W 2W 3W 4W 5W 6W 7W 8W 9W 5T 5T 5T", true},  // the pair inside the run
        {"1W 1W 1W 2W 3W 4W 5W 6W 7W 8W 9W 9W 9W 5W", true},  // nine gates shape
        {"1W 1W 2W 2W 3W 3W 4W 4W 5S 5S 7T 7T Bl Bl", false}, // seven pairs do not win
        {"Ea Ea Ea So So So We We We No No No Hi Hi", true},  // honours only
        {"Ea So We 1W 2W 3W 4W 5W 6W 7W 8W 9W Hi Hi", false}, // winds make no sequence
        {"8W 9W 1T 1T 1T 2S 3S 4S 5S 6S 7S Lu Lu Lu", false}, // 8-9 alone is no meld
        {"8W 9W 1T 2T 3T 4T 5T 6T 7T 8T 9T Lu Lu", false},    // sequences never cross suits
        {"1W 2W 3W 4W 5W 6W 7W 8W 9W Ea Ea Ea F1 Hi", false}, // a flower never wins
        {"1S 1S", true},                                      // a pair alone (four sets exposed)
        {"1S 2S 3S 3S 3S", true},
        {"1S 2S 4S 3S 3S", false},
        {"2T 2T 2T 3T 3T 3T 4T 4T 4T 5T 5T", true}, // pungs or chows, either split
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWinningHand(Counts(c.hand)), c.wins) << c.hand;
}

TEST(ServerHandEvaluation, WaitingFacesNeverCountAFifthCopy)
{
    struct {
        const char* hand;
        const char* held; // extra tiles out of the wall's reach (exposed sets)
        std::vector<std::string> waits;
    } cases[] = {
        {"1W 2W 3W 4W 5W 6W 7W 8W Ea Ea Hi Hi Hi", "", {"3W", "6W", "9W"}},
        {"2S 3S 4S 5S 6S 7S 8S Ea Ea Ea Hi Hi Hi", "", {"2S", "5S", "8S"}},
        {"Ea Ea Ea Hi", "", {"Hi"}},
        {"Ea Ea Ea Hi", "Hi Hi Hi", {}}, // every other Hi is already out
        {"1W 1W 1W 1W 2W 3W 4W 9T 9T 9T 5S 6S 7S", "", {"4W"}},
        {"1W 3W 5W 7W 9W Ea So We No Hi Lu Bl 1T", "", {}},
    };
    for (const auto& c : cases) {
        FaceCounts hand = Counts(c.hand);
        FaceCounts held = hand;
        FaceCounts extra = Counts(c.held);
        for (int f = 0; f < FACE_COUNT; ++f) held[f] += extra[f];
        std::vector<int> expected;
        for (const std::string& w : c.waits) expected.push_back(Face(w));
        EXPECT_EQ(WaitingFaces(hand, held), expected) << c.hand;
    }
}

TEST(ServerHandEvaluation, OneSeedDealsOneWall)
{
    CSeededRandom a(7), b(7), c(8);
    std::vector<int> wall = ShuffledWall(true, a);
    EXPECT_EQ(wall, ShuffledWall(true, b));
    EXPECT_NE(wall, ShuffledWall(true, c));
    std::vector<int> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, AllTiles(true));
}
