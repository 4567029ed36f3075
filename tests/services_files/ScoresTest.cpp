// Score templates and the active game score.
#include "TestEnv.h"

#include "host/services/ScoreFiles.h"
#include "host/services/ServiceClientW32.h"

#include <filesystem>
#include <algorithm>
#include <vector>

namespace {

// The tests write and read score files through the service and compare the numbers. A template is
// a text file of "KEY number" lines in Data/Regular, chosen by an index from 0 to 3; the active
// game score is the first line of resource/gamedetail.scr, a leading number followed by values.
// The count argument tells a load how much room the array has, and for the game score it comes
// back as the number of values read. Arrays are filled with -1 beforehand, so that untouched
// places show.
std::string Utf16(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

class ScoresTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(m_folder + "/Data/Regular");
    }
    CServiceClientW32 m_service;
};

TEST_F(ScoresTest, SevenyEightValuesRoundTrip)
{
    std::vector<int> values(78), back(78, -1);
    // Each value differs from the others, so a swapped pair would show. The first is -50 and the
    // last 77 * 3 - 50 = 181, both looked for in the text below.
    for (int i = 0; i < 78; ++i) values[i] = i * 3 - 50;
    m_service.SaveScoretemplate(2, values.data(), 78);
    std::string text = Get("Data/Regular/st_customize.txt");
    EXPECT_EQ(text.substr(0, 15), "ZHUANGJIA -50\nL");
    EXPECT_NE(text.find("\nHEPAIGUOZHUANG 181\n"), std::string::npos);
    int count = 78;
    m_service.LoadScoretemplate(2, back.data(), &count);
    EXPECT_EQ(back, values);
    EXPECT_EQ(count, 78);
}

TEST_F(ScoresTest, EightyTwoValuesKeepOnlyTheItemsWithAKey)
{
    std::vector<int> values(82, 7), back(82, -1);
    m_service.SaveScoretemplate(0, values.data(), 82);
    std::string text = Get("Data/Regular/st_taiwan.txt");
    // One line for each of the 78 keys; values 78 to 81 have no key and are not saved.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 78);
    int count = 82;
    m_service.LoadScoretemplate(0, back.data(), &count);
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 78), std::vector<int>(78, 7));
    EXPECT_EQ(std::vector<int>(back.begin() + 78, back.end()),
              std::vector<int>(4, -1)); // untouched
}

// The keys are not compared: ZIMO stands first and fills place 0, though a saved file begins with
// ZHUANGJIA. Three numbers for a count of 5 give 5, 6, 7 and then 7 twice more.
TEST_F(ScoresTest, LoadIsByPositionAndFillsWithTheLastValue)
{
    Put("Data/Regular/st_lowerlimit.txt", "ZIMO 5\r\nZHUANGJIA 6\r\nWHATEVER 7\r\n");
    // The sixth place lies beyond the count and must keep its -1.
    int values[6] = {-1, -1, -1, -1, -1, -1};
    int count = 5;
    m_service.LoadScoretemplate(3, values, &count);
    EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{5, 6, 7, 7, 7, -1}));

    // UTF-16 after FF FE reads the same.
    Put("Data/Regular/st_char_flower.txt", Utf16("ZIMO 5\nZHUANGJIA 6\nWHATEVER 7\n"));
    int wide[6] = {-1, -1, -1, -1, -1, -1};
    m_service.LoadScoretemplate(1, wide, &count);
    EXPECT_EQ(std::vector<int>(wide, wide + 6), (std::vector<int>{5, 6, 7, 7, 7, -1}));
}

TEST_F(ScoresTest, MalformedTemplatesAndArgumentsAreRefused)
{
    int values[4] = {-1, -1, -1, -1};
    int count = 4;
    // A key far longer than its buffer, a line without a number, an empty file, a missing file.
    Put("Data/Regular/st_taiwan.txt", std::string(5000, 'K') + " 1\nBROKEN x\nNEXT 3\n");
    // Four pairs are read: the long key with 1, BROKEN with no number, x with no number, NEXT with
    // 3. Where the number is missing, the previous value is repeated.
    m_service.LoadScoretemplate(0, values, &count);
    EXPECT_EQ(std::vector<int>(values, values + 4),
              (std::vector<int>{1, 1, 1, 3})); // as "%s %d" reads: "x" becomes the next key
    Put("Data/Regular/st_taiwan.txt", "ONLY_KEYS\nAND_MORE\n");
    int none[2] = {-1, -1};
    count = 2;
    m_service.LoadScoretemplate(0, none, &count);
    // Without a single number there is no last value to repeat, so the array stays as it was.
    EXPECT_EQ(none[0], -1);
    std::filesystem::remove(m_folder + "/Data/Regular/st_customize.txt");
    m_service.LoadScoretemplate(2, none, &count);
    EXPECT_EQ(none[1], -1);
    // The valid indexes end at 3; a wrong index or a null pointer makes the call do nothing.
    m_service.LoadScoretemplate(4, none, &count);
    m_service.LoadScoretemplate(-1, none, &count);
    m_service.LoadScoretemplate(0, nullptr, &count);
    m_service.LoadScoretemplate(0, none, nullptr);
    m_service.SaveScoretemplate(4, none, 2);
    m_service.SaveScoretemplate(1, nullptr, 2);
    // The refused save with a null array must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/Data/Regular/st_char_flower.txt"));
}

class GameScoreTest : public ScoresTest {
protected:
    int Load(const std::string& file, int room, int& leading, std::vector<int>& values)
    {
        Put("resource/gamedetail.scr", file);
        // At least one element, so that data() points to real storage even for a room of 0.
        values.assign(static_cast<size_t>(room > 0 ? room : 1), -1);
        int count = room;
        int result = m_service.LoadActiveGameScore(&leading, values.data(), &count);
        // Cut to the returned count, so the tests compare just what was read.
        values.resize(static_cast<size_t>(count > 0 ? count : 0));
        return result;
    }
};

TEST_F(GameScoreTest, FirstLineOnly)
{
    int leading = 0;
    std::vector<int> values;
    // With room for 4 the rest of the line is dropped, and the second line is not used to go on.
    EXPECT_EQ(Load("9 1 2 3 4 5 6 7 8 9 10\n11 12\n", 4, leading, values), 1);
    EXPECT_EQ(leading, 9);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Load("\t5\t-1  2\r\n3\n", 82, leading, values), 1);
    EXPECT_EQ(leading, 5);
    EXPECT_EQ(values, (std::vector<int>{-1, 2}));
    EXPECT_EQ(Load(Utf16("8 7 6"), 82, leading, values), 1);
    EXPECT_EQ(leading, 8);
    EXPECT_EQ(values, (std::vector<int>{7, 6}));
    // No room for values is no failure: the leading number is still delivered.
    EXPECT_EQ(Load("4", 0, leading, values), 1);
    EXPECT_EQ(leading, 4);
}

TEST_F(GameScoreTest, EmptyFirstLineOrMissingFileGivesZero)
{
    int leading = 0;
    std::vector<int> values;
    // A first line of blanks counts as no score; the numbers on the second line are not taken
    // instead.
    EXPECT_EQ(Load(" \t\n1 2 3\n", 4, leading, values), 0);
    EXPECT_NE(
        ErrorLines().find("CServiceClientW32::LoadActiveGameScore: Score template not exist!"),
        std::string::npos);
    std::filesystem::remove_all(m_folder + "/resource");
    int count = 4;
    EXPECT_EQ(m_service.LoadActiveGameScore(&leading, values.data(), &count), 0);
    EXPECT_EQ(m_service.LoadActiveGameScore(nullptr, values.data(), &count), 0);
}

} // namespace
