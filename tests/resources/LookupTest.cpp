// Lookups over library folders written per test: names of parts and game codes, the search
// order, fallbacks, texts, lists and the game-code switch.
#include "ResFixture.h"
#include "resources/VekRes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bmp = std::unique_ptr<DeviceBitmap>;

// The current folder and the loaded libraries belong to the whole process, so each test gets its
// own folder tree and both are put back afterwards.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = MakeTempFolder("lookup");
        m_cwd = m_root + "/game";
        m_platform = m_root + "/platform";
        std::filesystem::create_directories(m_cwd);
        std::filesystem::create_directories(m_platform);
        ASSERT_NE(getcwd(m_old, sizeof m_old), nullptr);
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
        // Points the second search place into the test's own tree as well.
        Res().SetResPath(m_platform.c_str());
        Forget();
    }
    void TearDown() override
    {
        // Libraries go first, then the process leaves m_cwd, and only then is the tree that
        // contains it removed.
        Forget();
        (void)chdir(m_old);
        RemoveTree(m_root);
    }
    // Drops the loaded libraries of each kind and the current game code, so that the next lookup
    // searches the folders again instead of answering from memory.
    static void Forget()
    {
        for (int k = 0; k < RES_KINDS; ++k) Res().FreeResDll(k);
        CVekRes::strCurGameID[0] = 0;
    }
    static CVekRes& Res() { return TheVekRes(); }
    // The tests give bitmaps of different libraries different widths, so the width tells which
    // library answered; 0 means no bitmap.
    static int Tag(const Bmp& b) { return b ? b->width : 0; }
    // The first pixel carries the resource number, so it tells which entry was chosen: Bmp(1002,
    // 1) reads back as 1002.
    static int Num(const Bmp& b) { return b && !b->pixels.empty() ? int(b->pixels[0]) : 0; }
    static std::string LibName(HRESMODULE lib)
    {
        // Keeps what follows the last slash; without a slash, npos + 1 wraps to 0 and the whole
        // name stays.
        return lib ? lib->folder.substr(lib->folder.rfind('/') + 1) : "(none)";
    }

    std::string m_root, m_cwd, m_platform;
    char m_old[4096] = {};
};

TEST(ResIndex, NumbersOfEveryKind)
{
    // Kinds 0 and 1 give 1000 + a and ignore b. Kinds 2 and 3 give 10000 + 100 * a + b with b held
    // at 10, so (12, 99) becomes 11210. Kinds outside the known ones give 0.
    struct {
        int kind, a, b, expected;
    } cases[] = {
        {0, 5, 0, 1005},    {1, 3, 7, 1003},    {0, 10005, 0, 11005}, {2, 12, 5, 11205},
        {2, 12, 99, 11210}, {3, 12, 10, 11210}, {4, 0, 3, 10003},     {2, 12, 0, 11200},
        {5, 1, 1, 0},       {6, 1, 1, 0},       {-1, 1, 1, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(CVekRes::GetResIndex(c.kind, c.a, c.b), c.expected)
            << c.kind << " " << c.a << " " << c.b;
}

TEST_F(LookupTest, PartsAndGameCodesNameTheLibraries)
{
    // Parts count from 0 but names from 1, and the first has no digit: part 0 is DoZoda, part 1
    // DoZoda2, part 9 DoZoda10. A game code takes the place of the two-letter prefix.
    LibFolder(m_cwd, "DoZoda");
    LibFolder(m_cwd, "DoZoda2");
    LibFolder(m_cwd, "dozoda10"); // names match without regard to case
    LibFolder(m_cwd, "DeVuzad");
    LibFolder(m_cwd, "mjVuzad");
    LibFolder(m_cwd, "mjRarev2");
    LibFolder(m_cwd, "ZiRarev");
    struct {
        int kind, part;
        const char* code;
        const char* expected;
    } cases[] = {
        {2, 0, nullptr, "DoZoda.res"},
        {2, 1, nullptr, "DoZoda2.res"},
        {2, 9, nullptr, "dozoda10.res"},
        {2, 10, nullptr, "(none)"},
        {2, 2, nullptr, "(none)"},
        {1, 0, "mj", "mjVuzad.res"},
        {1, 0, "MJ", "mjVuzad.res"},
        {1, 0, nullptr, "DeVuzad.res"},
        {0, 1, "mj", "mjRarev2.res"},
        {0, 0, nullptr, "ZiRarev.res"},
        {0, 0, "mj", "(none)"},
        {2, 0, "mj", "DoZoda.res"}, // only guilds and medals take the game code
        {1, 0, "../x", "(none)"},   // a game code is never a path
    };
    for (auto& c : cases) {
        // A library loaded by the case before could otherwise answer this one.
        Forget();
        EXPECT_EQ(LibName(Res().LoadResDll(c.kind, c.part, c.code)), c.expected)
            << c.kind << "/" << c.part << "/" << (c.code ? c.code : "none");
    }
}

TEST_F(LookupTest, CurrentFolderFirstThenPlatformFolderAndMissingLibrariesAreTriedAgain)
{
    LibFolder(m_platform, "DeVuzad").Bmp(1001, 2);
    EXPECT_EQ(Tag(Bmp(Res().GetMedalBmp(1, nullptr))), 2);
    // The platform library is loaded by now and would go on answering, hiding the new folder in
    // the current one.
    Forget();
    LibFolder(m_cwd, "DeVuzad").Bmp(1001, 1);
    EXPECT_EQ(Tag(Bmp(Res().GetMedalBmp(1, nullptr))), 1);

    // No Forget between the two calls: the failed search must not be remembered, so the folder
    // made in between is found.
    EXPECT_EQ(Bmp(Res().GetClothBmp(1, 1, 0)), nullptr);
    LibFolder(m_cwd, "DoDerezO").Bmp(10101, 3);
    EXPECT_EQ(Tag(Bmp(Res().GetClothBmp(1, 1, 0))), 3);
}

TEST_F(LookupTest, GuildMarksFallBackWithinTheFirstPartOnly)
{
    LibFolder(m_cwd, "mjRarev").Bmp(1000, 1).Bmp(11000, 1).Bmp(1002, 1).Bmp(11005, 1);
    // Mark 7 exists only here, in both sizes; a picture search that went on to this part would
    // return 1007 instead of the default 1000.
    LibFolder(m_cwd, "mjRarev2").Bmp(1007, 2).Bmp(11007, 2);
    EXPECT_EQ(Num(Bmp(Res().GetGuildBmp(2, "mj"))), 1002);
    EXPECT_EQ(Num(Bmp(Res().GetGuildBmp(7, "mj"))), 1000); // the default mark, not part 2's own
    EXPECT_EQ(Num(Bmp(Res().GetBigGuildBmp(5, "mj"))), 11005);
    EXPECT_EQ(Num(Bmp(Res().GetBigGuildBmp(6, "mj"))), 11000);
    EXPECT_EQ(Res().CheckGuildBmp(7, "mj"), 1); // checks go on to the next part
    EXPECT_EQ(Res().CheckGuildBmp(8, "mj"), 0); // and have no default
    EXPECT_EQ(Res().CheckBigGuildBmp(6, "mj"), 0);
}

TEST_F(LookupTest, ClothingTriesZeroInTheSamePartBeforeTheNext)
{
    // For (5, 3) the first part lacks 10503 but has 10003, which wins over the exact match in the
    // second. For (5, 4) it has neither 10504 nor 10004, so the second part answers.
    LibFolder(m_cwd, "DoDerezO").Bmp(10003, 1);
    LibFolder(m_cwd, "DoDerezO2").Bmp(10503, 2).Bmp(10504, 2);
    EXPECT_EQ(Num(Bmp(Res().GetClothBmp(5, 3, 0))), 10003);
    EXPECT_EQ(Tag(Bmp(Res().GetClothBmp(5, 4, 0))), 2);
    // Unlike the guild checks, this one accepts the fallback: 10903 is nowhere, but 10003 is.
    EXPECT_EQ(Res().CheckClothBmp(9, 3, 0), 1);
    EXPECT_EQ(Res().CheckClothBmp(9, 9, 0), 0);
}

TEST_F(LookupTest, CharactersAcrossPartsAndBackToTheBasePicture)
{
    LibFolder(m_cwd, "DoZoda").Bmp(11200, 1).Bmp(11210, 1);
    LibFolder(m_cwd, "DoZoda2").Bmp(11305, 2);
    // Holds the same number as the first set, so only the width 7 shows that the last argument
    // chose this library.
    LibFolder(m_cwd, "DoZodaM").Bmp(11200, 7);
    EXPECT_EQ(Num(Bmp(Res().LoadCharBmp(12, 99, 0))), 11210); // b = 99 counts as 10
    EXPECT_EQ(Num(Bmp(Res().LoadCharBmp(12, 5, 0))), 11200);  // b missing: the base picture
    EXPECT_EQ(Num(Bmp(Res().LoadCharBmp(13, 5, 0))), 11305);  // found in the second part
    EXPECT_EQ(Bmp(Res().GetCharBmp(12, 5, 0)), nullptr);      // no retry with b = 0
    EXPECT_EQ(Tag(Bmp(Res().LoadCharBmp(12, 0, 1))), 7);      // the second set
    // 11400 is in neither part, and there is no base picture of another character to fall back on.
    EXPECT_EQ(Bmp(Res().LoadCharBmp(14, 0, 0)), nullptr);
    EXPECT_EQ(Res().CheckCharBmp(13, 5, 0), 1);
}

TEST_F(LookupTest, NamesAndDescriptionsAsBig5)
{
    // Names sit at 1000 + n and medal descriptions at 21000 + n. The results count bytes without
    // the terminator, so two Big5 characters give 4.
    LibFolder(m_cwd, "mjVuzad").Str(1001, "新手").Str(21001, "32,32,0, {0, 0 250}");
    LibFolder(m_cwd, "mjRarev").Str(1000, "無公會").Str(1003, "G3");
    LibFolder(m_cwd, "DoDerezO").Str(10002, "C2").Str(30002, "D2");
    char buf[64];
    EXPECT_EQ(Res().GetMedalName(1, buf, sizeof buf, "mj"), 4);
    EXPECT_STREQ(buf, "\xB7\x73\xA4\xE2"); // 新手
    EXPECT_EQ(Res().GetMedalDesc(1, buf, sizeof buf, "mj"), 19);
    EXPECT_STREQ(buf, "32,32,0, {0, 0 250}");
    EXPECT_EQ(Res().GetMedalDesc(2, buf, sizeof buf, "mj"), 0);
    // A missing text also empties the buffer, which still held the description read before.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Res().GetGuildName(3, buf, sizeof buf, "mj"), 2);
    EXPECT_EQ(Res().GetGuildName(9, buf, sizeof buf, "mj"), 6); // the default guild name
    EXPECT_STREQ(buf, "\xB5\x4C\xA4\xBD\xB7\x7C");
    // 10702 is missing, so 10002 supplies the name.
    EXPECT_EQ(Res().GetClothName(7, 2, buf, sizeof buf), 2); // (0, b) in the same part
    EXPECT_STREQ(buf, "C2");
    // A short buffer keeps double-byte characters whole.
    EXPECT_EQ(Res().GetMedalName(1, buf, 4, "mj"), 2);
    // Four bytes leave three for text; the second character needs two, so it is dropped whole
    // rather than cut in half.
    EXPECT_STREQ(buf, "\xB7\x73");
    EXPECT_EQ(Res().GetMedalName(1, buf, 0, "mj"), 0);
    EXPECT_EQ(Res().GetMedalName(1, nullptr, 10, "mj"), 0);
}

TEST_F(LookupTest, ListsCollectEveryPartWithTheirFilters)
{
    // A character's number is (n - 10000) / 100, so 11200 and 11205 both give 12, listed once.
    // 20000 is outside the character range and "face" has no number, while "#11400" counts as
    // 11400.
    LibFolder(m_cwd, "DoZoda").Bmp(11200).Bmp(11205).Bmp(10100);
    LibFolder(m_cwd, "DoZoda2").Bmp(11300).Bmp(20000).NamedBmp("#11400").NamedBmp("face");
    // 1000 and 10999 are the ends of the medal range and become 0 and 9999; 999 and 11000 lie just
    // outside it.
    LibFolder(m_cwd, "DeVuzad").Bmp(1000).Bmp(1005).Bmp(10999).Bmp(11000).Bmp(999);
    // The list calls take no length, so the buffer must have room for the longest list.
    std::vector<int> list(kResListMax, -7);
    ASSERT_EQ(Res().GetCharList(list.data(), 0), 4);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), (std::vector<int>{1, 12, 13, 14}));
    ASSERT_EQ(Res().GetMedalList(list.data(), nullptr), 3);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 3), (std::vector<int>{0, 5, 9999}));
    // The raw list keeps the numbers as they are, and a path ending in .dll still finds the
    // library folder.
    ASSERT_EQ(Res().GetRawResList((m_cwd + "/DoZoda2.dll").c_str(), list.data()), 3);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 3),
              (std::vector<int>{11300, 20000, 11400}));
    EXPECT_EQ(Res().GetRawResList((m_cwd + "/Nothing.dll").c_str(), list.data()), 0);
}

TEST_F(LookupTest, GameCodeSwitchFreesGuildAndMedalLibraries)
{
    LibFolder(m_cwd, "mjVuzad").Bmp(1001, 1);
    LibFolder(m_cwd, "DeVuzad").Bmp(1001, 2);
    LibFolder(m_cwd, "DoZoda").Bmp(11200, 1);
    EXPECT_EQ(Tag(Bmp(Res().GetMedalBmp(1, "mj"))), 1);
    // Comparing the handle across two calls shows that the second one reused the loaded library.
    HRESMODULE first = CVekRes::hResDll[RES_MEDAL][0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Tag(Bmp(Res().GetMedalBmp(1, "mj"))), 1);
    EXPECT_EQ(CVekRes::hResDll[RES_MEDAL][0], first); // loaded once
    // This call carries no game code, so the current code changes from "mj" to none. That frees
    // the guild and medal libraries but leaves the character library loaded. The temporary Bmp
    // deletes the picture at once.
    Bmp(Res().LoadCharBmp(12, 0, 0));
    EXPECT_EQ(CVekRes::hResDll[RES_MEDAL][0], nullptr);
    EXPECT_NE(CVekRes::hResDll[RES_CHAR][0], nullptr);
    EXPECT_EQ(Tag(Bmp(Res().GetMedalBmp(1, nullptr))), 2); // the default library, not the code's
}

TEST_F(LookupTest, NamedLibrariesGiveBitmapsIconsCursorsAndTexts)
{
    // Bitmaps, icons and cursors are asked for by separate calls, and the different widths show
    // which entry came back.
    LibFolder(m_cwd, "VekIcon")
        .Bmp(7, 1)
        .NamedBmp("Logo", 4)
        .NamedBmp("star", 5, "icon")
        .NamedBmp("hand", 6, "cursor")
        .Str(1, "one");
    LibFolder(m_cwd, "Other").NamedBmp("logo", 9);
    EXPECT_EQ(Tag(Bmp(Res().LoadFileBmp("VekIcon", "LOGO"))), 4);
    EXPECT_EQ(Num(Bmp(Res().LoadFileBmp("vekicon", 7))), 7);
    // A name made of "#" and digits means the same entry as the number itself.
    EXPECT_EQ(Num(Bmp(Res().LoadFileBmp("VekIcon", "#7"))), 7);
    std::unique_ptr<ResIcon> icon(Res().LoadFileIcon("VekIcon", "star"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->image.width, 5);
    std::unique_ptr<ResCursor> cursor(Res().LoadFileCursor("VekIcon", "hand"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->image.width, 6);
    char buf[16];
    EXPECT_EQ(Res().GetFileText("VekIcon", 1, buf, sizeof buf), 3);
    EXPECT_EQ(Tag(Bmp(Res().LoadFileBmp("Other", "logo"))), 9); // another name, another library
    // Text 1 exists only in VekIcon, so a 0 here shows that the library used before does not
    // answer for this one.
    EXPECT_EQ(Res().GetFileText("Other", 1, buf, sizeof buf), 0);
    EXPECT_EQ(Bmp(Res().LoadFileBmp("AVeryLongLibraryNameOverTheField", "logo")), nullptr);
}

TEST_F(LookupTest, OwnNamesServeEveryPartFromOneLibrary)
{
    CVekRes own;
    LibFolder(m_cwd, "Faces").Bmp(11200, 3);
    own.SetResName(RES_CHAR, "Faces");
    EXPECT_EQ(Tag(Bmp(own.LoadCharBmp(12, 0, 0))), 3);
    // This asks for 11300, which Faces lacks, and later parts lead back to Faces, so the search
    // ends with nothing.
    EXPECT_EQ(Bmp(own.LoadCharBmp(13, 0, 0)), nullptr); // every part is the same library
    own.SetResName(42, "Faces");                        // not a kind: nothing happens
    own.FreeRes(-1);
}

TEST_F(LookupTest, PlatformFolderByMarkerOrSetting)
{
    std::string parent = m_cwd;
    std::string child = m_cwd + "/sub";
    std::filesystem::create_directories(child);
    ASSERT_EQ(chdir(child.c_str()), 0);
    // With no marker file in place the setting decides. Each later step adds a stronger answer:
    // the marker in the parent folder beats the setting, and one in the current folder beats the
    // parent's, whatever the case of its name.
    setenv("TILMORA_PLATFORM_DIR", m_platform.c_str(), 1);
    ResetPlatformPath();
    EXPECT_EQ(std::string(GetPlatformPath(0)), m_platform);
    WriteFile(parent + "/libDravel.so", "");
    // The path found before is kept until it is reset, so each change needs this call to be seen.
    ResetPlatformPath();
    // Compared in canonical form, since the temporary folder may be reached through symbolic
    // links.
    EXPECT_EQ(std::string(GetPlatformPath(0)), std::filesystem::canonical(parent).string());
    WriteFile(child + "/LIBDRAVEL.SO", "");
    ResetPlatformPath();
    EXPECT_EQ(std::string(GetPlatformPath(0)), std::filesystem::canonical(child).string());
    // The environment outlives the test, so the setting and the path derived from it are cleared
    // for the tests that follow.
    unsetenv("TILMORA_PLATFORM_DIR");
    ResetPlatformPath();
}

} // namespace
