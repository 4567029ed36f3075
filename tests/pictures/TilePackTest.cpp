// The tile packs' index tables: built from fixtures, refused when broken, and the five
// installed packs of the generated data tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/ErrorLog.h"
#include "graphics/ZmxPack.h"
#include "host/services/ServiceClientW32.h"
#include "pictures/PackFixtures.h"

namespace {

using gfxtest::TempDir;
using pictest::PackOfCount;
using pictest::TextBytes;

// Builds index tables that give names to the pictures of a pack, and loads pictures by those
// names. The fixture writes small packs and tables to a temp folder and sends the error log there,
// so a test can compare the exact message or its absence. A table built directly belongs to the
// test, which either closes its pack and deletes it or appends it to m_ZmxPackTables; TearDown
// empties that list through ReleaseZmxPack. InitZmxPack fills the same list from paths relative to
// the current folder, so tests of it change folder first.
class TilePacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorLogFile(dir.File("ErrMsg.TXT").c_str());
        ResetErrorLogRun();
    }
    void TearDown() override
    {
        svc.ReleaseZmxPack();
        SetErrorLogFile("");
    }
    std::string Log()
    {
        // If no log was written the stream does not open and the result is empty, which is what
        // the checks for silence rely on.
        std::ifstream in(dir.File("ErrMsg.TXT"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes both files under fixed names, replacing those of the call before. A non-null result
    // is the caller's to close and delete.
    ZMX_PACK_TABLE* Build(const std::vector<uint8_t>& table, int entries)
    {
        dir.Write("p.zmx", PackOfCount(entries));
        dir.Write("p_zmx.txt", table);
        return svc.BuildZmxPackTable(dir.File("p.zmx").c_str(), dir.File("p_zmx.txt").c_str());
    }
    // Declared before svc, so the folder outlives the service that has pack files in it.
    TempDir dir;
    CServiceClientW32 svc;
};

TEST_F(TilePacks, TablesNameTheEntriesInOrder)
{
    struct Case {
        const char* text;
        int entries;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"0 \"a.bmp\"\n1 \"b.bmp\"\n-1 \"END\"\n", 2, {"a.bmp", "b.bmp"}},
        {"0 \"a.bmp\"\r\n1 \"b.bmp\"", 2, {"a.bmp", "b.bmp"}}, // no END: to the end of the file
        {"0 \"a.bmp\"\n-1 \"END\"\n7 \"ignored\" junk", 1, {"a.bmp"}}, // nothing is read after END
        {"-1 \"END\"\n", 0, {}},
        {"0\t\"\xA4\xA4\\x.bmp\"\n", 1, {"\xA4\xA4\\x.bmp"}}, // Big5 names stay bytes
    };
    for (const Case& c : cases) {
        ZMX_PACK_TABLE* t = Build(TextBytes(c.text), c.entries);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(std::vector<std::string>(t->FileNames.begin(), t->FileNames.end()), c.names);
        EXPECT_EQ(t->strPackPath, dir.File("p.zmx"));
        // The pack goes first, since its pointer is read from the table deleted next.
        CloseZmxPack(t->pPack);
        delete t;
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(TilePacks, AUtf16TableGivesTheSameNames)
{
    ZMX_PACK_TABLE* t =
        Build(pictest::Utf16Bytes(u"0 \"\u4E2D.bmp\"\r\n1 \"B.bmp\"\r\n-1 \"END\"\r\n"), 2);
    ASSERT_NE(t, nullptr);
    // The UTF-16 name is stored as Big5 bytes: U+4E2D becomes A4 A4, the same form a plain table
    // would give.
    EXPECT_EQ(t->FileNames[0], "\xA4\xA4.bmp");
    EXPECT_EQ(t->FileNames[1], "B.bmp");
    CloseZmxPack(t->pPack);
    delete t;
}

TEST_F(TilePacks, BrokenTablesAreRefusedWithTheirMessages)
{
    const std::string pack = dir.File("p.zmx"), table = dir.File("p_zmx.txt");
    struct Case {
        const char* text;
        int entries;
        std::string message;
    };
    // The indexes must count up from 0 without a gap, so the 3 standing where 2 is due is
    // reported, and the number of names must equal the number of entries in the pack.
    const Case cases[] = {
        {"0 \"a\"\n1 \"b\"\n3 \"c\"\n", 3,
         "CServiceClientW32::BuildZmxPackTable(" + pack + ", " + table +
             "): c's index(3) in table file not match the sequence!"},
        {"0 \"a\"\n1 \"b\n", 2,
         "CServiceClientW32::BuildZmxPackTable(" + pack + ", " + table +
             "): StringInQuotes(\"b, szFileName) fail!"},
        {"0 \"a\"\n-1 \"END\"\n", 2,
         "CServiceClientW32::BuildZmxPackTable(" + pack + ", " + table +
             "): package file count(2) not match the table size(1)"},
        {"0 \"a\"\nnot-a-number \"b\"\n", 2, ""}, // refused, never read forever
    };
    for (const Case& c : cases) {
        ResetErrorLogRun();
        // Clears the log so that a message from an earlier case can't satisfy this one. Removing a
        // file that does not exist is no error.
        std::filesystem::remove(dir.File("ErrMsg.TXT"));
        EXPECT_EQ(Build(TextBytes(c.text), c.entries), nullptr) << c.text;
        if (c.message.empty())
            EXPECT_EQ(Log(), "");
        else
            EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
    }
    // Missing files fail without a line.
    std::filesystem::remove(dir.File("ErrMsg.TXT"));
    // The files of the last case are still in the folder, so this call lacks just the table and
    // the next one just the pack.
    EXPECT_EQ(svc.BuildZmxPackTable(pack.c_str(), dir.File("none.txt").c_str()), nullptr);
    EXPECT_EQ(svc.BuildZmxPackTable(dir.File("none.zmx").c_str(), table.c_str()), nullptr);
    EXPECT_EQ(svc.BuildZmxPackTable(nullptr, table.c_str()), nullptr);
    EXPECT_EQ(Log(), "");
}

TEST_F(TilePacks, APackCutShortStillLoadsAndSaysSoOnceNamingTheFile)
{
    dir.Write("p_zmx.txt", TextBytes("0 \"a.bmp\"\n1 \"b.bmp\"\n2 \"c.bmp\"\n"));
    std::vector<uint8_t> bytes = PackOfCount(3);
    // The pack is 16 bytes of offsets and three entries of 10, 46 in all. Cut to 43, it still
    // holds entries 0 and 1 whole (up to byte 36), while entry 2 should run to 46.
    bytes.resize(bytes.size() - 3); // the last entry loses its end
    dir.Write("p.zmx", bytes);
    ZMX_PACK_TABLE* t =
        svc.BuildZmxPackTable(dir.File("p.zmx").c_str(), dir.File("p_zmx.txt").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FileNames.size(), 3u);
    svc.m_ZmxPackTables.push_back(t);
    ZMX_PICTURE* whole = svc.LoadZmx8("b.bmp"); // the whole entries still draw
    EXPECT_NE(whole, nullptr);
    FreeGraphic(whole);
    EXPECT_EQ(svc.LoadZmx8("c.bmp"), nullptr);
    const std::string log = Log();
    const std::string line = "CServiceClientW32::BuildZmxPackTable(" + dir.File("p.zmx") + ", " +
                             dir.File("p_zmx.txt") + "): package file cut short at entry 2!";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // First and last find at the same place mean the line occurs once, even after the failed load
    // of c.bmp.
    EXPECT_EQ(log.find(line), log.rfind(line));
}

TEST_F(TilePacks, NamesAreFoundIgnoringCaseInListOrder)
{
    // The first colour tells which entry was found: 0x0800 and 0x0900 are in pack a, 0x4000 and
    // 0x4100 in pack b. X\Both.bmp is in both, as 0x0900 and 0x4000.
    dir.Write("a.zmx", PackOfCount(2, 0x0800));
    dir.Write("a.txt", TextBytes("0 \"X\\One.bmp\"\n1 \"X\\Both.bmp\"\n"));
    dir.Write("b.zmx", PackOfCount(2, 0x4000));
    dir.Write("b.txt", TextBytes("0 \"X\\Both.bmp\"\n1 \"X\\\xA4\x41.bmp\"\n"));
    for (const char* n : {"a", "b"}) {
        std::string base = dir.File(n);
        ZMX_PACK_TABLE* t = svc.BuildZmxPackTable((base + ".zmx").c_str(), (base + ".txt").c_str());
        ASSERT_NE(t, nullptr);
        svc.m_ZmxPackTables.push_back(t);
    }
    // Gives the stored colour of the named picture, or -1 for none, which no 16-bit colour can
    // equal. Loading by name leaves the colour as the pack has it, so the checks use unconverted
    // values.
    auto first = [&](const char* name) -> int {
        ZMX_PICTURE* p = svc.LoadZmx8(name);
        if (!p) return -1;
        int c = zmx::Field16(p, zmx::kPlainPixels);
        FreeGraphic(p);
        return c;
    };
    EXPECT_EQ(first("x\\one.BMP"), 0x0800);
    EXPECT_EQ(first("X/Both.bmp"), 0x0900);      // the earlier pack wins; a slash is a backslash
    EXPECT_EQ(first("X\\\xA4\x41.bmp"), 0x4100); // 乃: its trail byte is 'A'
    EXPECT_EQ(first("X\\\xA4\x61.bmp"), -1);     // and is not folded to 'a'
    EXPECT_EQ(first("X\\none.bmp"), -1);
    EXPECT_EQ(first(nullptr), -1);
}

TEST(StringInQuotesCases, CopiesBetweenTheQuotesWithinTheOutput)
{
    // Room for seven characters and the terminator: 1234567 fits, and 12345678 is refused rather
    // than cut.
    char out[8];
    struct Case {
        const char* text;
        int result;
        const char* out;
    };
    // An empty text counts as success with an empty result, while a text with one quote missing at
    // either end fails.
    const Case cases[] = {
        {"\"abc\"", 1, "abc"},
        {"\"\"", 1, ""},
        {"", 1, ""},
        {"abc\"", 0, nullptr},
        {"\"abc", 0, nullptr},
        {"\"", 0, nullptr},
        {"\"1234567\"", 1, "1234567"},
        {"\"12345678\"", 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringInQuotes(c.text, out, sizeof out), c.result) << c.text;
        // After a failure the content of the buffer is left unchecked.
        if (c.out) {
            EXPECT_STREQ(out, c.out);
        }
    }
    EXPECT_EQ(StringInQuotes(nullptr, out, sizeof out), 0);
    EXPECT_EQ(StringInQuotes("\"a\"", nullptr, 8), 0);
}

// The current folder for one test.
class InFolder {
public:
    // The old folder is read in the initializer, before the change, so that the destructor can
    // return to it even when an ASSERT leaves the test early. The current folder is shared by the
    // whole process.
    explicit InFolder(const std::string& path) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~InFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

TEST_F(TilePacks, TheInstalledPacksLoadAndServeTheTilePictures)
{
    // The pack paths are relative, starting with .\Data, so they resolve only from this folder.
    InFolder in(std::string(ZARN_BUILD_DIR) + "/data");
    ASSERT_EQ(svc.InitZmxPack(), 1);
    ASSERT_EQ(svc.m_ZmxPackTables.size(), 5u);
    // The list keeps the loading order, in which myown is third.
    EXPECT_EQ(svc.m_ZmxPackTables[2]->strPackPath, ".\\Data\\Regular\\myown.zmx");
    int size = 0;
    tGraphic g =
        svc.MakeZmx8(".\\Data\\Regular\\myown_PrivateHand\\t01.bmp",
                     ".\\Data\\Regular\\myown_PrivateHand\\myown_PrivateHanda.bmp", 0, &size);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(size, 0);
    EXPECT_EQ(svc.GraphicWidth(g), 38);
    svc.GetGraphicFreeCallback()(g);
    svc.ReleaseZmxPack();
    EXPECT_TRUE(svc.m_ZmxPackTables.empty());
}

TEST_F(TilePacks, APackThatFailsStopsTheStartAndKeepsTheTablesBefore)
{
    std::filesystem::create_directories(dir.File("Data/Regular"));
    const char* names[] = {"discard", "immediatesuccessor", "myown", "opposition", "predecessor"};
    for (const char* n : names) {
        dir.Write(std::string("Data/Regular/") + n + ".zmx", PackOfCount(1));
        dir.Write(std::string("Data/Regular/") + n + "_zmx.txt",
                  TextBytes(std::string("0 \"") + n + "\"\n"));
    }
    // Overwrites the third pack with three bytes, too few even for one 32-bit offset.
    dir.Write("Data/Regular/myown.zmx", {1, 2, 3}); // not a pack
    InFolder in(dir.File(""));
    EXPECT_EQ(svc.InitZmxPack(), 0);
    // discard and immediatesuccessor were loaded before the failure and stay in the list;
    // opposition and predecessor, though intact, are not added. TearDown releases the two.
    EXPECT_EQ(svc.m_ZmxPackTables.size(), 2u);
}

} // namespace
