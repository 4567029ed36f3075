// Tile codes and what is derived from them, the money format and the kind lists.
#include "table/Tile.h"

#include "foundation/LogForward.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks tile code conversions against a table built here by arithmetic, then number formatting
// and the fixed-size kind lists. The conversion tests sweep a wide range of integers, so codes
// without a face are tried as well as the valid ones. Their fixture sends the client log to this
// sink, which keeps each message as a string, so a test can tell the calls that log from the
// silent ones. Lines pile up until a test clears them. The formatting and list tests need no
// fixture and look for writes outside the permitted space.
class RecordingSink : public CLogW32 {
public:
    void LogPrintf(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        // Longer messages are cut to 8191 characters and a terminating zero.
        char text[8192];
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

class TileCodeTest : public ::testing::Test {
protected:
    void SetUp() override { SetClientLogTarget(&sink); }
    // Runs before the sink member is destroyed, so the log target never points at a dead object.
    void TearDown() override { SetClientLogTarget(nullptr); }
    RecordingSink sink;
};

// One face as the tile table lists it.
struct Face {
    std::string name;
    int kind;
    // Position from 1 to 42 with the suits in front: suits 1 to 27, winds 28 to 31, dragons 32 to
    // 34, flowers 35 to 42.
    int suitsFirst;
    // Winds take 0 to 3, suits 4 to 30 and dragons 31 to 33; flowers have no slot and carry -1.
    int countSlot;
};

// Every valid code with its face, written out row by row from the tile table.
std::map<int, Face> ExpectedTiles()
{
    std::map<int, Face> tiles;
    const char* suits[3] = {"WAN", "TON", "SUO"};
    for (int s = 0; s < 3; ++s) {
        for (int n = 1; n <= 9; ++n) {
            for (int c = 0; c < 4; ++c) {
                // Numbers start at 1, so the first four codes of each block of 64 stay unused. The
                // last copy of 7SUO has s = 2, n = 7, c = 3: code 128 + 28 + 3 = 159, kind 15 + 18
                // + 7 = 40.
                tiles[64 * s + 4 * n + c] =
                    Face{std::to_string(n) + suits[s], 15 + 9 * s + n, 9 * s + n, 3 + 9 * s + n};
            }
        }
    }
    const char* winds[4] = {"WIND_EAST", "WIND_SOUTH", "WIND_WEST", "WIND_NORTH"};
    for (int w = 0; w < 4; ++w) {
        for (int c = 0; c < 4; ++c) tiles[256 + 4 * w + c] = Face{winds[w], 9 + w, 28 + w, w};
    }
    const char* dragons[3] = {"DRAGON_HIT", "DRAGON_LUCK", "DRAGON_BLANK"};
    for (int d = 0; d < 3; ++d) {
        for (int c = 0; c < 4; ++c)
            tiles[320 + 4 * d + c] = Face{dragons[d], 13 + d, 32 + d, 31 + d};
    }
    const char* seasons[4] = {"FLOWER_SPRING", "FLOWER_SUMMER", "FLOWER_FALL", "FLOWER_WINTER"};
    const char* plants[4] = {"FLOWER_PLUM", "FLOWER_ORCHID", "FLOWER_CHRYSANTHEMUM",
                             "FLOWER_BAMBOO"};
    for (int f = 0; f < 4; ++f) {
        // A flower exists once, so just the code with copy 0 is entered, and 513 to 515 have no
        // face.
        tiles[512 + 4 * f] = Face{seasons[f], 1 + f, 35 + f, -1};
        tiles[576 + 4 * f] = Face{plants[f], 5 + f, 39 + f, -1};
    }
    return tiles;
}

// Numbers to try as codes: everything near the used range, and the extremes.
std::vector<int> CandidateCodes()
{
    std::vector<int> codes;
    for (int code = -300; code <= 4200; ++code) codes.push_back(code);
    // The low 16 bits of 65536 + 4 and 65536 + 256 are the valid codes 4 and 256, so a conversion
    // that narrowed its argument would wrongly accept them.
    for (int code : {INT_MIN, INT_MIN + 1, -1024, 65536 + 4, 65536 + 256, INT_MAX - 3, INT_MAX})
        codes.push_back(code);
    return codes;
}

TEST_F(TileCodeTest, EveryCodeConvertsAsTheTileTableSays)
{
    const std::map<int, Face> tiles = ExpectedTiles();
    // 27 suit faces and 7 honours with four copies each make 136, and 8 single flowers bring it to
    // 144.
    ASSERT_EQ(tiles.size(), 144u);
    int valid = 0;
    for (int code : CandidateCodes()) {
        SCOPED_TRACE(code);
        sink.lines.clear();
        const auto it = tiles.find(code);
        if (it == tiles.end()) {
            EXPECT_EQ(CodeToKind(code), -1);
            EXPECT_EQ(CodeToCountSlot(code), -1);
            // Must come before the CodeToString call below, which is the one expected to log.
            EXPECT_TRUE(sink.lines.empty());
            EXPECT_STREQ(CodeToString(code), "Unknow");
            EXPECT_EQ(sink.lines, std::vector<std::string>{"CodeToString(" + std::to_string(code) +
                                                           ") unknow"});
            continue;
        }
        ++valid;
        const Face& face = it->second;
        EXPECT_EQ(CodeToKind(code), face.kind);
        EXPECT_EQ(CodeToString(code), face.name);
        EXPECT_EQ(KindToString(face.kind), face.name);
        EXPECT_EQ(KindToSuitsFirstIndex(face.kind), face.suitsFirst);
        EXPECT_EQ(CodeToCountSlot(code), face.countSlot);
        EXPECT_TRUE(sink.lines.empty());
    }
    // Proves that the sweep reached every code in the table; a narrower candidate range would
    // otherwise pass unnoticed.
    EXPECT_EQ(valid, 144);
}

TEST_F(TileCodeTest, NamedEdgeCodes)
{
    EXPECT_EQ(CodeToKind(513), -1); // a flower with copy 1
    EXPECT_EQ(CodeToKind(TILE_EMPTY), -1);
    EXPECT_EQ(CodeToKind(159), 40); // last copy of 7SUO
    EXPECT_EQ(CodeToCountSlot(512), -1);
    EXPECT_EQ(CodeToCountSlot(330), 33);
    EXPECT_STREQ(CodeToString(330), "DRAGON_BLANK");

    EXPECT_STREQ(CodeToString(TILE_EMPTY), "Unknow");
    EXPECT_STREQ(KindToString(0), "Unknow");
    // Exactly two lines, in call order: the numeric conversions above and the successful name
    // lookup logged nothing.
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{"CodeToString(1024) unknow", "KindToString(0) unknow"}));
}

TEST_F(TileCodeTest, KindsOutsideTheRangeAreNoFace)
{
    // 0 and 43 are the nearest neighbours of the valid range 1 to 42.
    for (int kind : {INT_MIN, -1, 0, 43, 64, 1024, INT_MAX}) {
        SCOPED_TRACE(kind);
        sink.lines.clear();
        // Here 0 means no face, since real positions start at 1; the code conversions use -1
        // instead.
        EXPECT_EQ(KindToSuitsFirstIndex(kind), 0);
        EXPECT_EQ(KindToGroup(kind), TILE_GROUP_NONE);
        EXPECT_EQ(KindToGroupNumber(kind), 0);
        EXPECT_TRUE(sink.lines.empty());
        EXPECT_STREQ(KindToString(kind), "Unknow");
        EXPECT_EQ(sink.lines,
                  std::vector<std::string>{"KindToString(" + std::to_string(kind) + ") unknow"});
    }
}

TEST_F(TileCodeTest, DerivedNumbersAreOneToOne)
{
    std::set<int> suitsFirst, names;
    std::set<std::string> texts;
    for (int kind = 1; kind <= 42; ++kind) {
        suitsFirst.insert(KindToSuitsFirstIndex(kind));
        texts.insert(KindToString(kind));
    }
    // 42 distinct values with lowest 1 and highest 42 leave no gap, so the mapping is a
    // permutation of 1 to 42.
    EXPECT_EQ(suitsFirst.size(), 42u);
    EXPECT_EQ(*suitsFirst.begin(), 1);
    EXPECT_EQ(*suitsFirst.rbegin(), 42);
    EXPECT_EQ(texts.size(), 42u);

    std::set<int> slots;
    for (const auto& [code, face] : ExpectedTiles()) {
        // The four copies of a face share a slot, so 136 codes should collapse to 34 entries.
        if (face.countSlot >= 0) slots.insert(CodeToCountSlot(code));
    }
    EXPECT_EQ(slots.size(), 34u);
    EXPECT_EQ(*slots.begin(), 0);
    EXPECT_EQ(*slots.rbegin(), 33);
}

TEST_F(TileCodeTest, GroupsAndGroupNumbers)
{
    struct Row {
        int first, last, group, firstNumber;
    };
    const Row rows[] = {
        {1, 8, TILE_GROUP_FLOWER, 1}, {9, 15, TILE_GROUP_HONOUR, 1}, {16, 24, TILE_GROUP_WAN, 1},
        {25, 33, TILE_GROUP_TON, 1},  {34, 42, TILE_GROUP_SUO, 1},
    };
    for (const Row& row : rows) {
        for (int kind = row.first; kind <= row.last; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(KindToGroup(kind), row.group);
            // Numbering restarts in each group: kind 30 is TON number 1 + 30 - 25 = 6.
            EXPECT_EQ(KindToGroupNumber(kind), row.firstNumber + kind - row.first);
        }
    }
}

TEST_F(TileCodeTest, FlowerLabelsAreBig5)
{
    const std::pair<int, const char*> labels[] = {
        {512, "1\xAC\x4B"}, {516, "2\xAE\x4C"}, {520, "3\xAC\xEE"}, {524, "4\xA5\x56"},
        {576, "1\xB1\xF6"}, {580, "2\xC4\xF5"}, {584, "3\xB5\xE2"}, {588, "4\xA6\xCB"},
    };
    std::set<int> flowerCodes;
    for (const auto& [code, text] : labels) {
        SCOPED_TRACE(code);
        flowerCodes.insert(code);
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        // The result counts a digit and one two-byte character, without the terminating zero, so
        // four bytes are written in all.
        EXPECT_EQ(TileCodeToFlowerLabel(code, buffer), 3);
        EXPECT_EQ(std::memcmp(buffer, text, 4), 0); // with its terminating zero
        // The filler behind the terminator must survive.
        EXPECT_EQ(buffer[4], 'x');
        EXPECT_EQ(TileCodeToFlowerLabel(code, nullptr), 0);
    }
    for (int code : CandidateCodes()) {
        if (flowerCodes.count(code)) continue;
        char buffer[4] = {'x', 'x', 'x', 'x'};
        ASSERT_EQ(TileCodeToFlowerLabel(code, buffer), 0) << code;
        // A refused code leaves the buffer as it was, without even a terminator.
        ASSERT_EQ(std::memcmp(buffer, "xxxx", 4), 0) << code;
    }
}

TEST(FormatNumberWithCommas, TextsAndTheSizeThatJustFits)
{
    // The rows flank the places where a comma appears, with and without a sign. INT_MIN has no
    // positive counterpart in 32 bits, so it cannot simply be negated before formatting.
    const std::pair<int32_t, const char*> rows[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {12345, "12,345"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {-1234567, "-1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [value, text] : rows) {
        SCOPED_TRACE(value);
        // The size counts the terminating zero: "-1,000" has six characters and needs 7.
        const int fits = static_cast<int>(std::strlen(text)) + 1;
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(FormatNumberWithCommas(value, buffer, fits), 1);
        EXPECT_STREQ(buffer, text);
        EXPECT_EQ(buffer[fits], '#');

        std::memset(buffer, '#', sizeof buffer);
        for (int size : {fits - 1, 1, 0, -1}) {
            EXPECT_EQ(FormatNumberWithCommas(value, buffer, size), 0) << size;
        }
        // After all the refused sizes the whole buffer still holds filler, so no partial text was
        // written.
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
        EXPECT_EQ(FormatNumberWithCommas(value, nullptr, 4096), 0);
    }
}

TEST(FormatNumberWithCommas, MinusThousandNeedsSevenBytes)
{
    char buffer[4096] = "unchanged";
    EXPECT_EQ(FormatNumberWithCommas(-1000, buffer, 6), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(FormatNumberWithCommas(-1000, buffer, 7), 1);
    EXPECT_STREQ(buffer, "-1,000");
}

// Does no bounds check, so pass at most TILE_KIND_LIST_SIZE kinds. Places behind the count stay 0.
TILE_KIND_LIST MakeList(std::initializer_list<int> kinds)
{
    TILE_KIND_LIST list = {};
    for (int kind : kinds) list.nKind[list.nCount++] = kind;
    return list;
}

std::vector<int> Entries(const TILE_KIND_LIST& list)
{
    // Valid while the count lies between 0 and the list size, because it is used as the end of the
    // range.
    return {list.nKind, list.nKind + list.nCount};
}

TEST(KindList, AppendStopsAtSeventeen)
{
    TILE_KIND_LIST list = {};
    for (int i = 0; i < TILE_KIND_LIST_SIZE; ++i) ASSERT_EQ(KindListAppend(&list, 42 - i), 1);
    EXPECT_EQ(list.nCount, 17);
    EXPECT_EQ(KindListAppend(&list, 9), 0);
    EXPECT_EQ(list.nCount, 17);
    // Kinds went in as 42, 41 and so on, so the seventeenth is 42 - 16 = 26: appending keeps the
    // order and does not sort.
    EXPECT_EQ(list.nKind[16], 26);
}

TEST(KindList, SortOrdersOnlyTheCountedEntries)
{
    TILE_KIND_LIST list = MakeList({30, 9, 16, 42, 9, 1, 25});
    // A sort over the whole storage would pull this 3 in between 1 and 9.
    list.nKind[7] = 3; // behind the count
    KindListSort(&list);
    EXPECT_EQ(Entries(list), (std::vector<int>{1, 9, 9, 16, 25, 30, 42}));
    EXPECT_EQ(list.nKind[7], 3);

    TILE_KIND_LIST full = {};
    // 7 and 17 share no factor, so this yields each number from 0 to 16 once, out of order (0, 7,
    // 14, 4, ...). Sorted, entry i must equal i.
    for (int i = 0; i < 17; ++i) full.nKind[full.nCount++] = (i * 7) % 17;
    KindListSort(&full);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(full.nKind[i], i);
}

TEST(KindList, RemoveTakesTheFirstEqualEntry)
{
    struct Row {
        std::vector<int> before;
        int kind;
        int result;
        std::vector<int> after;
    };
    const Row rows[] = {
        {{16, 17, 18, 17}, 17, 1, {16, 17, 18}},
        {{20, 16, 18}, 20, 1, {16, 18}},     // entries behind move forward and are sorted
        {{20, 16, 18}, 18, 1, {20, 16}},     // the last entry goes without a sort
        {{20, 16, 18}, 19, 0, {20, 16, 18}}, // not held
        {{9}, 9, 1, {}},
        {{}, 9, 0, {}},
    };
    for (const Row& row : rows) {
        TILE_KIND_LIST list = {};
        for (int kind : row.before) list.nKind[list.nCount++] = kind;
        EXPECT_EQ(KindListRemove(&list, row.kind), row.result);
        EXPECT_EQ(Entries(list), row.after);
        // The place vacated at the end is reset to 0 rather than keeping a stale copy.
        for (int i = list.nCount; i < TILE_KIND_LIST_SIZE; ++i) EXPECT_EQ(list.nKind[i], 0);
    }
}

TEST(KindList, DamagedCountsStayInsideTheList)
{
    TILE_KIND_LIST list = MakeList({5, 4, 3});
    list.nCount = 100;
    KindListSort(&list); // reads no further than the storage
    EXPECT_EQ(KindListAppend(&list, 1), 0);
    // A negative count passes a plain check against the upper limit, yet would index in front of
    // the array, so it has to be refused separately.
    list.nCount = -2;
    EXPECT_EQ(KindListAppend(&list, 1), 0);
    EXPECT_EQ(KindListRemove(&list, 5), 0);
    EXPECT_EQ(KindListAppend(nullptr, 1), 0);
    EXPECT_EQ(KindListRemove(nullptr, 1), 0);
}

} // namespace
