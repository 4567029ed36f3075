// Resource scripts through the service: the node tree and its getters, numbered texts, the profile
// and the speech tables read at start-up.
#include "TestEnv.h"

#include "foundation/TextException.h"
#include "host/services/ResourceScript.h"
#include "host/services/ServiceClientW32.h"

#include <cstring>
#include <filesystem>

namespace {

// The loaded tables and the program string loader are reached through free functions, not through
// m_service, so they outlive one test. Both are reset before and after the body; without that, a
// table read by one case could answer the look-ups of the next.
class ScriptServiceTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ScriptTables().Clear();
        SetProgramStringLoader(nullptr);
    }
    void TearDown() override
    {
        ScriptTables().Clear();
        SetProgramStringLoader(nullptr);
        TempFolderTest::TearDown();
    }
    CServiceClientW32 m_service;
};

TEST_F(ScriptServiceTest, TreeOfTheGoldenFixture)
{
    Put("Data/Regular/box.txt", ReadFixture("message_box_utf16.txt"));
    RC* script = m_service.OpenResourceScript(".\\Data\\Regular\\box.txt");
    ASSERT_NE(script, nullptr);
    // Three root items make 0 to 2 the valid indexes. The two checks below step just outside them,
    // and both must give null.
    ASSERT_EQ(m_service.GetRootItemCount(script), 3);
    EXPECT_EQ(m_service.GetRootItem(script, -1), nullptr);
    EXPECT_EQ(m_service.GetRootItem(script, 3), nullptr);

    RC_ITEM_NODE* dialog = m_service.GetRootItem(script, 0);
    EXPECT_EQ(m_service.GetItemType(dialog), 1);
    EXPECT_EQ(m_service.GetItemID(dialog), 2730);
    EXPECT_STREQ(m_service.GetItemCaption(dialog), "Message box");
    EXPECT_EQ(m_service.GetItemStyle(dialog), 0x30);
    EXPECT_EQ(m_service.GetItemWidth(dialog), 300);
    EXPECT_EQ(m_service.GetItemHeight(dialog), 200);
    EXPECT_EQ(m_service.GetItemVBorderParam1(dialog), 4);
    EXPECT_EQ(m_service.GetItemVBorderParam2(dialog), 200);
    EXPECT_STREQ(m_service.GetItemVBorderFile(dialog), "border_v.bmp");
    EXPECT_EQ(m_service.GetItemHBorderParam1(dialog), 5);
    EXPECT_EQ(m_service.GetItemHBorderParam2(dialog), 6);
    EXPECT_STREQ(m_service.GetItemHBorderFile(dialog), "data\\border_h.bmp");
    ASSERT_EQ(m_service.GetChildItemCount(dialog), 11);
    EXPECT_EQ(m_service.GetChildItem(dialog, 11), nullptr);
    EXPECT_EQ(m_service.GetChildItem(dialog, -1), nullptr);

    // Type numbers of the children, in file order.
    const int types[] = {9, 6, 6, 11, 5, 8, 10, 13, 12, 7, 16};
    // The positions matter further down: child 5 has type 8 and is asked for its frame count,
    // child 3 has type 11 and is asked for its edit style. A child added to the fixture shifts
    // these indexes.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(m_service.GetItemType(m_service.GetChildItem(dialog, i)), types[i]) << i;

    RC_ITEM_NODE* ok = m_service.GetChildItem(dialog, 1);
    EXPECT_EQ(m_service.GetItemX(ok), 60);
    EXPECT_EQ(m_service.GetItemY(ok), 150);
    EXPECT_EQ(m_service.GetItemParam(ok), 4);
    EXPECT_STREQ(m_service.GetItemGraphicFile(ok), "btn_ok.bmp");
    // The second graphic name of this button reads as an empty string. A null pointer is what a
    // null node gives, so the two cases stay apart.
    EXPECT_STREQ(m_service.GetItemGraphicFile2(ok), "");
    EXPECT_EQ(m_service.GetItemFrameCount(m_service.GetChildItem(dialog, 5)), 8);
    EXPECT_EQ(m_service.GetItemEditStyle(m_service.GetChildItem(dialog, 3)), 0x0C);
    EXPECT_EQ(m_service.GetItemButtonStyle(m_service.GetChildItem(dialog, 6)), 0x02);
    EXPECT_EQ(m_service.GetItemListBoxStyle(m_service.GetChildItem(dialog, 7)), 0x06);
    EXPECT_STREQ(m_service.GetItemGraphicFile2(m_service.GetChildItem(dialog, 8)), "down.bmp");
    EXPECT_STREQ(m_service.GetItemCaption(m_service.GetChildItem(dialog, 0)), "");

    EXPECT_EQ(m_service.GetItemType(m_service.GetRootItem(script, 1)), 15);
    // A script table reports type 0, the same number a null node gives, so type 0 alone does not
    // prove that a node is missing.
    EXPECT_EQ(m_service.GetItemType(m_service.GetRootItem(script, 2)), 0); // SCRIPTTABLE
    EXPECT_EQ(m_service.GetStaticID(), -1);
    m_service.CloseResourceScript(script);
    // Closing null has to be accepted, because opening gives null for a script it cannot read and
    // a caller may then close without a check.
    m_service.CloseResourceScript(nullptr);
}

TEST_F(ScriptServiceTest, NullNodeAndScriptGiveZeroOrNull)
{
    // With a null argument the number getters answer 0 and the getters of texts and nodes answer
    // null. Such a 0 looks the same as a stored 0.
    EXPECT_EQ(m_service.GetRootItemCount(nullptr), 0);
    EXPECT_EQ(m_service.GetRootItem(nullptr, 0), nullptr);
    EXPECT_EQ(m_service.GetItemType(nullptr), 0);
    EXPECT_EQ(m_service.GetItemStyle(nullptr), 0);
    EXPECT_EQ(m_service.GetItemID(nullptr), 0);
    EXPECT_EQ(m_service.GetItemCaption(nullptr), nullptr);
    EXPECT_EQ(m_service.GetItemGraphicFile4(nullptr), nullptr);
    EXPECT_EQ(m_service.GetItemHBorderFile(nullptr), nullptr);
    EXPECT_EQ(m_service.GetChildItemCount(nullptr), 0);
    EXPECT_EQ(m_service.GetChildItem(nullptr, 0), nullptr);
}

TEST_F(ScriptServiceTest, UnreadableOrRejectedScriptGivesNullAndAQuoteErrorIsThrownOn)
{
    EXPECT_EQ(m_service.OpenResourceScript(".\\none.txt"), nullptr);
    EXPECT_EQ(m_service.OpenResourceScript(nullptr), nullptr);
    // An END with no table or dialog open before it is a rejected script: the result is null and
    // no exception leaves the call.
    Put("bad.txt", "END\n");
    EXPECT_EQ(m_service.OpenResourceScript("bad.txt"), nullptr);
    // After C++ escaping the entry line is 1 a followed by a single backslash at the line end.
    // This failure is not turned into null: the exception reaches the caller.
    Put("quote.txt", "STRINGTABLE\nBEGIN\n1 a\\\nEND\n");
    EXPECT_THROW(m_service.OpenResourceScript("quote.txt"), CTextException);
    // The service writes its log line before the exception goes on, and names the path just as the
    // caller passed it.
    EXPECT_NE(
        ErrorLines().find("CServiceClientW32::OpenResourceScript(quote.txt) catch exception!"),
        std::string::npos);
}

// Adds small table files at the paths LoadResourceTables reads. PutTables only writes them; a test
// has to load them afterwards, and the last test of this fixture leaves PutTables out to see what
// missing files do.
class ResourceTablesTest : public ScriptServiceTest {
protected:
    void PutTables()
    {
        // Number 7 stands twice to show which entry wins, and 9 has an empty text to compare with
        // a number that is not in the table.
        Put("Data/ChineseTrad/string_unicode.txt",
            "STRINGTABLE\nBEGIN\n7 \"0123456789\"\n8 \"four\"\n7 \"second\"\n9 \"\"\nEND\n");
        Put("Data/Regular/rc_profile_unicode.txt",
            "SCRIPTTABLE\nBEGIN\n2730 \"msgbox.txt\"\n1028 \"\"\nEND\n");
        std::string male;
        // The tone is not written as a number in the table: the position of a STRINGTABLE in the
        // file decides it. The fourth table is therefore tone 3, and its entry 58 is m3_58.wav.
        // Entries 0 and 58 are the ends of the accepted range, while 59 and -1 lie just outside
        // it.
        for (int tone = 0; tone < 6; ++tone) {
            male += "STRINGTABLE\nBEGIN\n";
            male += "0 \"m" + std::to_string(tone) + "_0.wav\"\n";
            male += "58 \"m" + std::to_string(tone) +
                    "_58.wav\"\n59 \"too_far.wav\"\n-1 \"neg.wav\"\nEND\n";
        }
        Put("Data/ChineseTrad/speech_file_table_male_unicode.txt", male);
        // One table only, so the other tones of this file have no entries.
        Put("Data/ChineseTrad/speech_file_table_female_unicode.txt",
            "STRINGTABLE\nBEGIN\n3 \"f.wav\"\nEND\n");
    }
};

TEST_F(ResourceTablesTest, NumberedTexts)
{
    PutTables();
    m_service.LoadResourceTables();
    char buffer[32];
    EXPECT_EQ(m_service.LoadRCString(7, buffer, sizeof buffer), 10); // the first of two entries
    EXPECT_STREQ(buffer, "0123456789");
    // The size counts the terminator: 5 bytes hold four characters and the zero. The result is the
    // 4 characters copied, not the full length of 10.
    EXPECT_EQ(m_service.LoadRCString(7, buffer, 5), 4);
    EXPECT_STREQ(buffer, "0123");
    // The exact fit: four characters and the terminator fill the 5 bytes, and nothing is cut.
    EXPECT_EQ(m_service.LoadRCString(8, buffer, 5), 4);
    EXPECT_STREQ(buffer, "four");
    // One byte has room for the terminator alone, so the buffer becomes empty and the count is 0.
    EXPECT_EQ(m_service.LoadRCString(8, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // An entry with an empty text also returns 0, so the result does not tell an empty text from a
    // missing one.
    EXPECT_EQ(m_service.LoadRCString(9, buffer, sizeof buffer), 0);
    buffer[0] = 'z';
    EXPECT_EQ(m_service.LoadRCString(8, buffer, 0), 0); // nothing is written
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(m_service.LoadRCString(8, nullptr, 10), 0);
}

TEST_F(ResourceTablesTest, ADamagedTableIsDroppedWithOneLineNamingItsFileAndLine)
{
    PutTables();
    // A line no table takes, after the table: the whole table goes, as before, and says where.
    Put("Data/ChineseTrad/string_unicode.txt",
        "STRINGTABLE\nBEGIN\n7 \"seven\"\n\n# a comment\nEND\nTEXTS \"after the table\"\n");
    m_service.LoadResourceTables();
    char buffer[16];
    // Entry 7 was well formed and stood before the bad line, yet it is gone too: a table file is
    // taken whole or not at all.
    EXPECT_EQ(m_service.LoadRCString(7, buffer, sizeof buffer), 0);
    const std::string lines = ErrorLines();
    EXPECT_NE(lines.find("RC::Open(.\\Data\\ChineseTrad\\string_unicode.txt) fail at line 7!"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("rc_profile_unicode"), std::string::npos); // the sound tables say nothing
    // A missing table is skipped without a word.
    std::filesystem::remove(m_folder + "/Data/ChineseTrad/string_unicode.txt");
    // The message of the first load has to go, or the check for silence after the second load
    // would find it.
    std::filesystem::remove(m_folder + "/ErrMsg.TXT");
    m_service.LoadResourceTables();
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(ResourceTablesTest, MissingTextsComeFromTheProgramsOwnStrings)
{
    PutTables();
    m_service.LoadResourceTables();
    // The buffer starts with other text to show that a number found nowhere still leaves an empty
    // string behind.
    char buffer[16] = "junk";
    EXPECT_EQ(m_service.LoadRCString(5, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // This loader knows number 5 alone. snprintf cuts to the given size and strlen counts what was
    // kept, so a size of 8 yields "program" and 7, not the 12 characters of the whole text.
    SetProgramStringLoader([](int id, char* out, int size) -> int {
        if (id != 5) return 0;
        std::snprintf(out, static_cast<size_t>(size), "%s", "program five");
        return static_cast<int>(std::strlen(out));
    });
    EXPECT_EQ(m_service.LoadRCString(5, buffer, 8), 7);
    EXPECT_STREQ(buffer, "program");
    EXPECT_EQ(m_service.LoadRCString(8, buffer, sizeof buffer), 4); // the table still comes first
}

TEST_F(ResourceTablesTest, ProfileAndSpeech)
{
    PutTables();
    m_service.LoadResourceTables();
    EXPECT_STREQ(m_service.QueryRCProfile(2730), "msgbox.txt");
    // An entry with an empty text gives an empty string, while a number missing from the profile
    // gives null.
    EXPECT_STREQ(m_service.QueryRCProfile(1028), "");
    EXPECT_EQ(m_service.QueryRCProfile(1), nullptr);
    // The arguments are the file (0 male, 1 female), the tone and the entry number. Numbers inside
    // the ranges without an entry give an empty string; a file, tone or entry number outside them
    // gives null.
    EXPECT_STREQ(SpeechFileName(0, 0, 0), "m0_0.wav");
    EXPECT_STREQ(SpeechFileName(0, 3, 58), "m3_58.wav");
    EXPECT_STREQ(SpeechFileName(0, 1, 1), "");
    EXPECT_STREQ(SpeechFileName(1, 0, 3), "f.wav");
    EXPECT_STREQ(SpeechFileName(1, 1, 3), "");
    EXPECT_EQ(SpeechFileName(0, 4, 0), nullptr); // tones 4 and 5 of the file are ignored
    EXPECT_EQ(SpeechFileName(0, 0, 59), nullptr);
    EXPECT_EQ(SpeechFileName(2, 0, 0), nullptr);
}

TEST_F(ResourceTablesTest, MissingTablesStayEmptyWithoutAMessage)
{
    // PutTables is left out on purpose. An unread speech slot is still in range and gives an empty
    // string, whereas the profile has no such slots and gives null.
    m_service.LoadResourceTables();
    char buffer[8];
    EXPECT_EQ(m_service.LoadRCString(7, buffer, sizeof buffer), 0);
    EXPECT_EQ(m_service.QueryRCProfile(2730), nullptr);
    EXPECT_STREQ(SpeechFileName(0, 0, 0), "");
    EXPECT_EQ(ErrorLines(), "");
}

} // namespace

namespace {

// The installation tree the build generates: its tables read completely (read only; nothing is
// written there).
TEST_F(ScriptServiceTest, GeneratedInstallationTablesRead)
{
    const std::string data = std::string(ZARN_BUILD_DIR) + "/data";
    if (!std::filesystem::exists(data + "/Data/ChineseTrad/string_unicode.txt"))
        GTEST_SKIP() << "no generated data";
    // The service reads its tables by relative paths, so the current folder has to move to the
    // generated tree. The checks below are EXPECT and not ASSERT, because a failed ASSERT would
    // return before the last line puts the test folder back.
    std::filesystem::current_path(data);
    m_service.LoadResourceTables();
    EXPECT_FALSE(ScriptTables().texts.empty());
    EXPECT_STRNE(SpeechFileName(0, 0, 0), "");
    EXPECT_STRNE(SpeechFileName(1, 3, 0), "");
    RC* script = m_service.OpenResourceScript(".\\Data\\Regular\\loadingbar.txt");
    EXPECT_NE(script, nullptr);
    m_service.CloseResourceScript(script);
    std::filesystem::current_path(m_folder);
}

} // namespace
