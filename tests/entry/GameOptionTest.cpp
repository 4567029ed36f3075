/*
 * Checks how an option string becomes a GAME_OPTION record. Two annotated token tables, one using
 * the list forms and one the single-value forms, are joined into strings, cut short or changed at
 * one index, and passed through ParseError, which turns a thrown text into a return value. The
 * tests therefore depend on the order of the tokens: inserting one shifts the indexes used further
 * down. A sample file supplies a full string whose fields are compared one by one.
 */
#include "EntryTestSupport.h"

#include "foundation/TextException.h"
#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Thrown for a count of zero or less; a count too large for the string gives the text of the
// missing token instead.
const char kBadCount[] = "\xB0\xD1\xBC\xC6\xBF\xF9\xBB\x7E"; // 參數錯誤

// Parses into a fresh record; the text thrown, or "" when none.
std::string ParseError(const std::string& text, EntryCreate& record, int* pnResult = nullptr)
{
    // pnResult is written on a normal return alone, so after a throw it keeps the caller's value.
    // The record belongs to the caller and can be examined after a failure.
    try {
        int n = ParseGameOption(&record, text.c_str());
        if (pnResult) *pnResult = n;
        return "";
    } catch (const CTextException& e) {
        return e.Text();
    }
}

std::string ParseError(const std::string& text)
{
    // For tests that look at the thrown text alone; the record is discarded.
    auto record = std::make_unique<EntryCreate>();
    return ParseError(text, *record);
}

std::string Fixture()
{
    // A file that cannot be read gives "", which the parser accepts without throwing, so the
    // caller has to check for an empty text itself.
    std::ifstream in(ZARN_SOURCE_DIR "/peers/lobby/GameOption.txt");
    std::string line;
    std::getline(in, line);
    return line;
}

template <class T>
std::vector<T> Values(const CAryE_<T>& list)
{
    // Copied into a vector so that one comparison covers the length, the order and the values.
    return std::vector<T>(list.begin(), list.end());
}

// A string as tokens, each with the text the parse throws when the string stops just before it.
typedef std::vector<std::pair<const char*, const char*>> Annotated;

// The groups are written here with a leading "1" and a count where they hold a list. Index 2 is
// the count for the private-table values "0 1", index 49 the count for two low and high pairs, and
// index 58 the count for one group of three numbers. Repeated elements repeat their text, as the
// pairs do with "Format 69 error!" and "Format 70 error!".
const Annotated kListForms = {
    {"0", "Format error!"},      {"1", "Format 1 error!"},     {"2", "Format 2 error!"},
    {"0", "Format 3error!"},     {"1", "Format 3error!"},      {"1", "Format 4 error!"},
    {"100", "Format 5 error!"},  {"1000", "Format 6 error!"},  {"200", "Format 7 error!"},
    {"2000", "Format 8 error!"}, {"100", "Format 9 error!"},   {"200", "Format 10 error!"},
    {"1", "Format 14 error!"},   {"2", "Format 15 error!"},    {"1", "Format 16 error!"},
    {"2", "Format 16 error!"},   {"1", "Format 18 error!"},    {"0", "Format 18 error!"},
    {"1", "Format 21 error!"},   {"5", "Format 22 error!"},    {"30", "Format 23 error!"},
    {"1", "Format 25 error!"},   {"1", "Format 26 error!"},    {"3", "Format 27 error!"},
    {"1", "Format 29 error!"},   {"1", "Format 30 error!"},    {"2", "Format 31 error!"},
    {"1", "Format 33 error!"},   {"1", "Format 34 error!"},    {"7", "Format 35 error!"},
    {"1", "Format 37 error!"},   {"Name", "Format 38 error!"}, {"1", "Format 39 error!"},
    {"1", "Format 40 error!"},   {"0", "Format 41 error!"},    {"1", "Format 43 error!"},
    {"1", "Format 44 error!"},   {"0", "Format 45 error!"},    {"1", "Format 47 error!"},
    {"1", "Format 48 error!"},   {"0", "Format 49 error!"},    {"1", "Format 74 error!"},
    {"2", "Format 75 error!"},   {"0", "Format 76 error!"},    {"1", "Format 76 error!"},
    {"1", "Format 65 error!"},   {"2", "Format 66 error!"},    {"0", "Format 67 error!"},
    {"1", "Format 67 error!"},   {"2", "Format 68 error!"},    {"0", "Format 69 error!"},
    {"1", "Format 70 error!"},   {"1", "Format 69 error!"},    {"2", "Format 70 error!"},
    {"0", "Format error!"},      {"0", "Format error!"},       {"0", "Format error!"},
    {"0", "Format error!"},      {"1", "Format error!"},       {"3", "Format error!"},
    {"4", "Format error!"},      {"5", "Format error!"},
};

// The same groups with one value in place of a list, so the string is shorter: 41 tokens against
// 62. Index 30 counts the option values "5 6", and index 37 counts the groups of three at the end.
const Annotated kSingleForms = {
    {"0", "Format error!"},     {"2", "Format 1 error!"},  {"7", "Format error!"},
    {"0", "Format 4 error!"},   {"9", "Format 11 error!"}, {"10", "Format 12 error!"},
    {"20", "Format 13 error!"}, {"0", "Format 14 error!"}, {"3", "Format 17 error!"},
    {"0", "Format 18 error!"},  {"5", "Format 20 error!"}, {"0", "Format 21 error!"},
    {"15", "Format 24 error!"}, {"0", "Format 25 error!"}, {"4", "Format 28 error!"},
    {"0", "Format 29 error!"},  {"2", "Format 32 error!"}, {"0", "Format 33 error!"},
    {"8", "Format 36 error!"},  {"0", "Format 37 error!"}, {"0", "Format 39 error!"},
    {"6", "Format 42 error!"},  {"0", "Format 43 error!"}, {"1", "Format 46 error!"},
    {"0", "Format 47 error!"},  {"1", "Format 64 error!"}, {"0", "Format 74 error!"},
    {"1", "Format 77 error!"},  {"0", "Format 65 error!"}, {"3", "Format 71 error!"},
    {"2", "Format 72 error!"},  {"5", "Format 73 error!"}, {"6", "Format 73 error!"},
    {"0", "Format error!"},     {"0", "Format error!"},    {"0", "Format error!"},
    {"0", "Format error!"},     {"1", "Format error!"},    {"3", "Format error!"},
    {"4", "Format error!"},     {"5", "Format error!"},
};

std::string Join(const Annotated& tokens, size_t nCount, const char* pszSeparator = " ")
{
    // No separator follows the last token, so a cut string ends right after a complete token.
    std::string text;
    for (size_t i = 0; i < nCount; ++i) {
        if (i) text += pszSeparator;
        text += tokens[i].first;
    }
    return text;
}

// Replaces token i of an annotated string.
std::string With(const Annotated& tokens, std::vector<std::pair<size_t, const char*>> changes)
{
    // Works on a copy, because the tables are shared by the tests.
    Annotated copy = tokens;
    for (auto& [i, token] : changes) copy[i].first = token;
    return Join(copy, copy.size());
}

} // namespace

TEST(GameOption, KnownGoodStringFieldByField)
{
    std::string text = Fixture();
    ASSERT_FALSE(text.empty());
    auto record = std::make_unique<EntryCreate>();
    int nResult = 0;
    ASSERT_EQ(ParseError(text, *record, &nResult), "");
    EXPECT_EQ(nResult, 1);
    const GAME_OPTION& o = record->GameOption;
    EXPECT_EQ(o.nItem0, 0);
    EXPECT_EQ(o.wPrivateTable, 0);
    // The list holds the permitted values, and wPrivateTable above is the one chosen among them;
    // the other groups with a list are checked in the same way.
    EXPECT_EQ(Values(o.aPrivateTable), (std::vector<uint16_t>{0, 1}));
    EXPECT_STREQ(o.szTableName, "MyTable");
    EXPECT_EQ(o.nRangeLowMin, 100);
    EXPECT_EQ(o.nRangeLowMax, 1000);
    EXPECT_EQ(o.nRangeHighMin, 200);
    EXPECT_EQ(o.nRangeHighMax, 2000);
    EXPECT_EQ(o.nRangeLow, 100);
    EXPECT_EQ(o.nRangeHigh, 200);
    EXPECT_EQ(o.wItem3, 1);
    EXPECT_EQ(Values(o.aItem3), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(o.wCountDown, 10);
    EXPECT_EQ(o.wCountDownMin, 5);
    EXPECT_EQ(o.wCountDownMax, 30);
    EXPECT_EQ(o.wItem6, 3);
    EXPECT_EQ(Values(o.aItem6), (std::vector<uint16_t>{3, 4, 5}));
    EXPECT_EQ(o.wItem8, 1);
    EXPECT_EQ(Values(o.aItem8), (std::vector<uint16_t>{1}));
    EXPECT_EQ(o.nItem7, 1);
    EXPECT_EQ(Values(o.aItem7), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(o.nItem12, 0);
    EXPECT_EQ(Values(o.aItem12), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(o.wItem9, 0);
    EXPECT_EQ(Values(o.aItem9), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(o.wItem10, 0);
    EXPECT_EQ(Values(o.aItem10), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(o.wFlowerTiles, 1);
    EXPECT_EQ(Values(o.aFlowerTiles), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(o.wScoreTemplate, 0);
    EXPECT_EQ(Values(o.aScoreTemplate), (std::vector<uint16_t>{0, 1, 2, 3}));
    // The two lists run in parallel: entry i of aOptionList is a value and entry i of aOptionRange
    // its limits, such as 1 within 1 to 3 for entry 0. Entry 81 is checked because it is the last,
    // which a miscounted pair would spoil.
    ASSERT_EQ(o.aOptionRange.size, 82);
    ASSERT_EQ(o.aOptionList.size, 82);
    EXPECT_EQ(o.aOptionRange[0].wLow, 1);
    EXPECT_EQ(o.aOptionRange[0].wHigh, 3);
    EXPECT_EQ(o.aOptionRange[1].wLow, 2);
    EXPECT_EQ(o.aOptionRange[1].wHigh, 5);
    EXPECT_EQ(o.aOptionRange[81].wLow, 0);
    EXPECT_EQ(o.aOptionRange[81].wHigh, 1);
    EXPECT_EQ(o.aOptionList[0], 1);
    EXPECT_EQ(o.aOptionList[1], 2);
    EXPECT_EQ(o.aOptionList[81], 0);
    ASSERT_EQ(o.aBonusUnit.size, 1);
    EXPECT_EQ(o.aBonusUnit[0].a, 0);
    EXPECT_EQ(o.aBonusUnit[0].b, 1);
    EXPECT_EQ(o.aBonusUnit[0].c, 1);
    // The option string does not fill the room names, so the parse must leave them empty.
    EXPECT_STREQ(o.szZoneName, "");
    EXPECT_STREQ(o.szHallName, "");
}

TEST(GameOption, SingleFormsFillDefaultsAndLimits)
{
    auto record = std::make_unique<EntryCreate>();
    ASSERT_EQ(ParseError(Join(kSingleForms, kSingleForms.size()), *record), "");
    const GAME_OPTION& o = record->GameOption;
    EXPECT_EQ(o.wPrivateTable, 7);
    // A single value also fills the list, which then has one entry, so code that reads the list
    // works with either form.
    EXPECT_EQ(Values(o.aPrivateTable), (std::vector<uint16_t>{7}));
    EXPECT_EQ(o.nRangeLow, 10);
    // With no limits in the string, the value becomes its own minimum and maximum.
    EXPECT_EQ(o.nRangeLowMin, 10);
    EXPECT_EQ(o.nRangeLowMax, 10);
    EXPECT_EQ(o.nRangeHigh, 20);
    EXPECT_EQ(o.nRangeHighMin, 20);
    EXPECT_EQ(o.nRangeHighMax, 20);
    EXPECT_EQ(o.wCountDown, 15);
    EXPECT_EQ(o.wCountDownMin, 15);
    EXPECT_EQ(o.wCountDownMax, 15);
    EXPECT_STREQ(o.szTableName, "");
    EXPECT_EQ(o.nItem7, 8);
    EXPECT_EQ(o.wFlowerTiles, 1);
    EXPECT_EQ(o.wScoreTemplate, 3);
    EXPECT_EQ(Values(o.aScoreTemplate), (std::vector<uint16_t>{3}));
    EXPECT_EQ(Values(o.aOptionList), (std::vector<uint16_t>{5, 6}));
    ASSERT_EQ(o.aOptionRange.size, 2);
    // The single form has no pairs, so the low and high limits both take the option's value.
    EXPECT_EQ(o.aOptionRange[1].wLow, 6);
    EXPECT_EQ(o.aOptionRange[1].wHigh, 6);
    // (3, 4, 5) with wItem8 2.
    ASSERT_EQ(o.aBonusUnit.size, 1);
    EXPECT_EQ(o.aBonusUnit[0].a, 3);
    // The second and third numbers are multiplied by wItem8, 4 * 2 = 8 and 5 * 2 = 10, while the
    // first stays 3.
    EXPECT_EQ(o.aBonusUnit[0].b, 8);
    EXPECT_EQ(o.aBonusUnit[0].c, 10);
}

TEST(GameOption, EveryCutThrowsTheTextOfTheFirstMissingToken)
{
    for (const Annotated* tokens : {&kListForms, &kSingleForms}) {
        // A string of k tokens ends just before token k, so that token's text is expected. The
        // loop starts at 1 because an empty string is not an error.
        for (size_t k = 1; k < tokens->size(); ++k) {
            SCOPED_TRACE(Join(*tokens, k));
            EXPECT_EQ(ParseError(Join(*tokens, k)), (*tokens)[k].second);
        }
        // Joined with tabs the full string must parse as well, so a tab separates tokens here just
        // as a blank does.
        EXPECT_EQ(ParseError(Join(*tokens, tokens->size(), "\t")), "");
    }
}

TEST(GameOption, ValueRules)
{
    // The index of a token in kSingleForms / kListForms and what replacing it does.
    struct Case {
        const Annotated* tokens;
        size_t nIndex;
        const char* pszToken;
        // A pointer to member lets one loop check different fields of the record.
        uint16_t GAME_OPTION::*pField;
        uint16_t wExpected;
    } cases[] = {
        {&kSingleForms, 8, "70000", &GAME_OPTION::wItem3, 4464}, // low 16 bits
        {&kSingleForms, 8, "x12", &GAME_OPTION::wItem3, 0},      // no leading digit
        {&kSingleForms, 8, "12x", &GAME_OPTION::wItem3, 12},     // digits up to the first non-digit
        {&kSingleForms, 8, "-1", &GAME_OPTION::wItem3, 65535},
        {&kListForms, 44, "9", &GAME_OPTION::wFlowerTiles, 9}, // the second value is the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszToken);
        auto record = std::make_unique<EntryCreate>();
        ASSERT_EQ(ParseError(With(*c.tokens, {{c.nIndex, c.pszToken}}), *record), "");
        EXPECT_EQ(record->GameOption.*c.pField, c.wExpected);
    }

    auto record = std::make_unique<EntryCreate>();
    // Token 0 is stored as a 32-bit number, so it is limited to the largest value, unlike the
    // 16-bit fields above, which keep the low bits: 70000 - 65536 = 4464.
    ASSERT_EQ(ParseError(With(kSingleForms, {{0, "3000000000"}}), *record), "");
    EXPECT_EQ(record->GameOption.nItem0, 2147483647); // a 32-bit long saturates
}

TEST(GameOption, BonusUnitsUseTheSignedMultiplier)
{
    auto record = std::make_unique<EntryCreate>();
    // Token 16 feeds wItem8. Its 16 bits count as -1 when signed, so 4 and 5 become -4 and -5; an
    // unsigned multiplier would give large positive products.
    ASSERT_EQ(ParseError(With(kSingleForms, {{16, "65535"}}), *record), "");
    ASSERT_EQ(record->GameOption.aBonusUnit.size, 1);
    EXPECT_EQ(record->GameOption.aBonusUnit[0].a, 3);
    EXPECT_EQ(record->GameOption.aBonusUnit[0].b, -4);
    EXPECT_EQ(record->GameOption.aBonusUnit[0].c, -5);
}

TEST(GameOption, FlowerListOfOneValueTakesIt)
{
    auto record = std::make_unique<EntryCreate>();
    // The flower group as "1 1 4": one value.
    Annotated tokens = kListForms;
    // Index 42 is the count of the flower group and 43 its first value. The second value at 44 has
    // to go, or it would be read as the start of the next group. With two values the second is the
    // default, so a list of one needs this rule of its own.
    tokens[42].first = "1";
    tokens[43].first = "4";
    tokens.erase(tokens.begin() + 44);
    ASSERT_EQ(ParseError(Join(tokens, tokens.size()), *record), "");
    EXPECT_EQ(record->GameOption.wFlowerTiles, 4);
}

TEST(GameOption, CountsAreCheckedBeforeTheyIndexAnything)
{
    // Each case changes one count and leaves the tokens after it alone. Seven pairs at index 49
    // would need 14 tokens where 12 remain: six pairs fit, and the first thing missing is the low
    // value of the seventh, hence "Format 69 error!".
    struct Case {
        const Annotated* tokens;
        size_t nIndex;
        const char* pszCount;
        const char* pszExpected;
    } cases[] = {
        {&kListForms, 2, "0", kBadCount}, // value group
        {&kListForms, 2, "-1", kBadCount},
        {&kListForms, 46, "0", kBadCount},   // score rules
        {&kListForms, 49, "0", kBadCount},   // option pairs
        {&kSingleForms, 30, "0", kBadCount}, // option values
        {&kSingleForms, 37, "0", kBadCount}, // bonus units
        {&kSingleForms, 37, "-5", kBadCount},
        // Counts the string cannot fill fail at once with the text of the first missing token.
        {&kListForms, 2, "2000000000", "Format 3error!"},
        {&kListForms, 49, "2000000000", "Format 69 error!"}, // 12 tokens left: a low value
        {&kListForms, 49, "7", "Format 69 error!"},
        {&kSingleForms, 30, "2000000000", "Format 73 error!"},
        {&kSingleForms, 37, "2147483647", "Format error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszCount) + " at " + std::to_string(c.nIndex));
        EXPECT_EQ(ParseError(With(*c.tokens, {{c.nIndex, c.pszCount}})), c.pszExpected);
    }
}

TEST(GameOption, LengthAndEmptyText)
{
    // 4096 characters are already too many, whatever the wording of the text suggests. 4095 pass
    // the length check and fail later, since a single long token is no complete option string.
    EXPECT_EQ(ParseError(std::string(4096, '1')), "szOption length over 4096!");
    EXPECT_NE(ParseError(std::string(4095, '1')), "szOption length over 4096!");

    auto record = std::make_unique<EntryCreate>();
    // Starts at -1 so that the 0 below proves that the parser returned it and that no exception
    // was thrown.
    int nResult = -1;
    EXPECT_EQ(ParseError("", *record, &nResult), "");
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(record->GameOption.aPrivateTable.size, 0);
    EXPECT_EQ(record->GameOption.nItem0, 0);
    // A null record or text gives 0 as well, without an exception.
    EXPECT_EQ(ParseGameOption(nullptr, "0"), 0);
    EXPECT_EQ(ParseGameOption(record.get(), nullptr), 0);
}

TEST(GameOption, TableNameKeepsTwentyThreeBytesAndWholeCharacters)
{
    auto record = std::make_unique<EntryCreate>();
    // Index 31 is the table name. Of the 26 letters, 23 are kept, which ends the name at W.
    ASSERT_EQ(ParseError(With(kListForms, {{31, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}}), *record), "");
    EXPECT_STREQ(record->GameOption.szTableName, "ABCDEFGHIJKLMNOPQRSTUVW");
    // 22 letters and a double-byte character: the character does not fit whole and is dropped.
    ASSERT_EQ(ParseError(With(kListForms, {{31, "ABCDEFGHIJKLMNOPQRSTUV\xA4\xA4"}}), *record), "");
    // 22 letters and two more bytes make 24, one over the limit, and half a character must not be
    // stored.
    EXPECT_STREQ(record->GameOption.szTableName, "ABCDEFGHIJKLMNOPQRSTUV");
}

TEST(GameOption, FailureIsLoggedAndThrownOn)
{
    // The string ends before index 6 of the list form, so the text of that token is thrown.
    std::string text = "0 1 2 0 1 1";
    auto record = std::make_unique<EntryCreate>();
    EXPECT_EQ(ParseError(text, *record), "Format 5 error!");
    char expected[256];
    // The expected line is built with the same record address, so it also shows which record the
    // failed call was given.
    std::snprintf(expected, sizeof expected,
                  "ParseGameOption(%p, 0 1 2 0 1 1) catch exception!\r\n",
                  static_cast<void*>(record.get()));
    EXPECT_NE(ErrorFileText().find(expected), std::string::npos) << ErrorFileText();
    // Values stored before the failure stay.
    EXPECT_EQ(Values(record->GameOption.aPrivateTable), (std::vector<uint16_t>{0, 1}));
}
