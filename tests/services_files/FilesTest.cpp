// The open-file table, the path operations, the data folders and the platform's path resolution.
#include "TestEnv.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/FileTable.h"
#include "host/services/ServiceClientW32.h"
#include "platform/Path.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// These tests pin down three layers: the handle-based file calls of the service, splitting and
// joining of Windows-style paths, and the lookup that turns such paths into real names on disk.
// The open-file table is shared state outside the service object, so the fixture empties it before
// and after each test; otherwise the first handle would not be 1. File contents go in with Put and
// come back with Get, while the code under test sees the same files by relative path.
class FileTableTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        files::FreeFileOpenTable();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the streams are closed while the test folder is still in place,
        // then the base class has its turn.
        files::FreeFileOpenTable();
        TempFolderTest::TearDown();
    }
    CServiceClientW32 m_service;
};

TEST_F(FileTableTest, HandlesAreNotReusedBeforeTheSearchWraps)
{
    int a = m_service.Open("a.bin", 4);
    int b = m_service.Open("b.bin", 4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    m_service.Close(a);
    // Entry 1 is free again, yet the search goes on from the last entry handed out, so a stale
    // handle does not at once name another file.
    EXPECT_EQ(m_service.Open("c.bin", 4), 3);
    // Fill the table; the search wraps and finds the free entry 1, then the table is full.
    for (int i = 4; i <= 999; ++i) ASSERT_EQ(m_service.Open("d.bin", 4), i);
    // Handles run from 1 to 999. With 999 just given out the search starts over and finds entry 1,
    // the one closed above.
    EXPECT_EQ(m_service.Open("e.bin", 4), 1);
    // A full table is reported as -1, not by an exception, unlike a file that cannot be opened.
    EXPECT_EQ(m_service.Open("f.bin", 4), -1);
    EXPECT_EQ(m_service.Open("", 4), -1);
    EXPECT_EQ(m_service.Open(nullptr, 4), -1);
}

TEST_F(FileTableTest, FailedOpenThrowsLogsAndClosesEveryFile)
{
    int a = m_service.Open("a.bin", 4);
    ASSERT_GT(a, 0);
    try {
        // The parent folder does not exist, so the file cannot be created and Open throws.
        m_service.Open(".\\no\\such\\folder\\x.bin", 4);
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "Fopen fail!");
    }
    // The failure closed files that had nothing to do with it: handle a is dead now, and callers
    // must not go on using handles they held before the exception.
    EXPECT_EQ(files::Stream(a), nullptr);
    EXPECT_EQ(m_service.Write(a, "x", 1), 0);
    // The exception passes two levels and each logs it, the inner one first; the two lines give
    // path and mode in opposite order.
    EXPECT_EQ(ErrorLines(),
              "AccessFileOpen_ (4, .\\no\\such\\folder\\x.bin) catch exception!\n"
              "CServiceClientW32::Open (.\\no\\such\\folder\\x.bin, 4) catch exception!\n");
}

TEST_F(FileTableTest, ReadWriteSeekAndSize)
{
    Put("data.bin", std::string(60, 'x'));
    int h = m_service.Open("data.bin", 4);
    char buffer[100];
    EXPECT_EQ(m_service.Read(h, buffer, 100), 0); // a partial read fails
    // Needed after the failed read, which may have moved the position.
    EXPECT_EQ(m_service.Seek(h, 10, 0), 0);
    EXPECT_EQ(m_service.Seek(h, 5, 3), 0); // any other origin does nothing
    EXPECT_EQ(m_service.FilePosition(h), 10);
    EXPECT_EQ(m_service.Size(h), 60);
    EXPECT_EQ(m_service.FilePosition(h), 10); // the position is kept
    // Position 10 plus 50 bytes is exactly the end of the 60-byte file, so this read is complete
    // and succeeds.
    EXPECT_EQ(m_service.Read(h, buffer, 50), 1);
    EXPECT_EQ(m_service.Read(h, buffer, 0), 0);
    EXPECT_EQ(m_service.Read(h, nullptr, 1), 0);
    // Writes always go to the end, whatever Seek did.
    EXPECT_EQ(m_service.Seek(h, 0, 0), 0);
    EXPECT_EQ(m_service.Write(h, "abc", 3), 1);
    EXPECT_EQ(m_service.PutChar(h, 'd'), 'd');
    EXPECT_EQ(m_service.Size(h), 64);
    // 60 + 3 + 1 bytes make 64, so one back from the end is offset 63, the 'd'. A C stream also
    // needs a seek between writing and reading.
    EXPECT_EQ(m_service.Seek(h, -1, 2), 0);
    EXPECT_EQ(m_service.GetChar(h), 'd');
    EXPECT_EQ(m_service.Seek(h, -100, 0), -1);
    m_service.Close(h);
    EXPECT_EQ(Get("data.bin"), std::string(60, 'x') + "abcd");
}

// GetChar gives 0xFF both for a real byte FF and at the end, so a caller must ask EOF_ after the
// call. Having read the last byte does not set it yet; the next attempt does.
TEST_F(FileTableTest, GetCharOfByteFFAndEndOfFileAreToldApartByEOF)
{
    Put("ff.bin", "\xFF");
    int h = m_service.Open("ff.bin", 4);
    EXPECT_EQ(m_service.GetChar(h), 0xFF);
    EXPECT_EQ(m_service.EOF_(h), 0);
    EXPECT_EQ(m_service.GetChar(h), 0xFF);
    EXPECT_EQ(m_service.EOF_(h), 1);
}

TEST_F(FileTableTest, HandlesThatAreNotOpenTouchNothing)
{
    // Below the range, the unused 0, unopened entries inside the table, the first number past it
    // and one far outside.
    for (int h : {-1, 0, 5, 999, 1000, 123456}) {
        char c = 0;
        EXPECT_EQ(m_service.Read(h, &c, 1), 0);
        EXPECT_EQ(m_service.Write(h, &c, 1), 0);
        EXPECT_EQ(m_service.Seek(h, 0, 0), -1);
        EXPECT_EQ(m_service.Size(h), 0);
        EXPECT_EQ(m_service.FilePosition(h), 0);
        EXPECT_EQ(m_service.GetChar(h), 0xFF);
        EXPECT_EQ(m_service.PutChar(h, 1), 0xFF);
        // Reporting the end here lets a loop that reads until EOF_ stop on a bad handle.
        EXPECT_EQ(m_service.EOF_(h), 1);
        m_service.Close(h);
    }
}

TEST(PathOperations, LimitsAndFolders)
{
    CServiceClientW32 s;
    EXPECT_EQ(s.GetMaxPath(), 260);
    // The limits count the terminator: "C:" and its zero byte fill 3.
    EXPECT_EQ(s.GetMaxDrive(), 3);
    EXPECT_EQ(s.GetMaxDir(), 256);
    EXPECT_EQ(s.GetMaxFileName(), 256);
    EXPECT_EQ(s.GetMaxExt(), 256);
    EXPECT_STREQ(s.GetDataLanguagePath(), ".\\Data\\ChineseTrad");
    EXPECT_STREQ(s.GetDataRegularPath(), ".\\Data\\Regular");
    EXPECT_STREQ(s.GetSoundLanguagePath(), ".\\Sound\\ChineseTrad");
    EXPECT_STREQ(s.GetSoundRegularPath(), ".\\Sound\\Regular");
}

// In each case the four parts joined in order give the path again; no character is lost or added.
struct SplitCase {
    const char* path;
    const char *drive, *dir, *name, *ext;
};

// The folder ends at the last slash of either kind, and the extension starts at the last dot after
// it. So "a.b\c" has no extension, and "x/y.tar.gz" splits into "y.tar" and ".gz".
TEST(PathOperations, SplitPathTable)
{
    const SplitCase cases[] = {
        {".\\Data\\Regular\\config.ini", "", ".\\Data\\Regular\\", "config", ".ini"},
        {"C:\\a\\b.c", "C:", "\\a\\", "b", ".c"},
        {"noext", "", "", "noext", ""},
        {"a.b\\c", "", "a.b\\", "c", ""},
        {"dir/", "", "dir/", "", ""},
        {"x/y.tar.gz", "", "x/", "y.tar", ".gz"},
        {"", "", "", "", ""},
        {"\xB3\x5C.bmp", "", "", "\xB3\x5C", ".bmp"}, // the trail byte 0x5C is no separator
    };
    CServiceClientW32 s;
    for (const SplitCase& c : cases) {
        char drive[3], dir[256], name[256], ext[256];
        s.SplitPath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    s.SplitPath("a\\b.c", nullptr, nullptr, nullptr, nullptr); // every output may be null
    char name[256];
    s.SplitPath((std::string(400, 'n') + ".x").c_str(), nullptr, nullptr, name, nullptr);
    // 400 characters are cut to 255, leaving room for the terminator in a 256-byte buffer.
    EXPECT_EQ(std::strlen(name), 255u);
}

// MakePath supplies what the parts lack: a colon after the drive letter, a backslash after a
// folder without a separator and a dot before the extension. Null and empty parts add nothing.
TEST(PathOperations, MakePathTable)
{
    struct Case {
        const char *drive, *dir, *name, *ext, *out;
    };
    const Case cases[] = {
        {nullptr, ".\\Data\\Regular", "config", "ini", ".\\Data\\Regular\\config.ini"},
        {"C", "\\a\\", "b", ".c", "C:\\a\\b.c"},
        {"", "dir/", "n", "", "dir/n"},
        {nullptr, nullptr, "n", nullptr, "n"},
        {nullptr, "\xB3\x5C", "n", "e",
         "\xB3\x5C\\n.e"}, // ends in a Big5 character, not a backslash
    };
    CServiceClientW32 s;
    for (const Case& c : cases) {
        char out[260];
        s.MakePath(out, c.drive, c.dir, c.name, c.ext);
        EXPECT_STREQ(out, c.out);
    }
    char out[260];
    s.MakePath(out, nullptr, std::string(300, 'd').c_str(), "n", "e");
    // The result is cut to 259 characters plus the terminator, so the name and extension are lost
    // here.
    EXPECT_EQ(std::strlen(out), 259u);
}

class PathResolveTest : public TempFolderTest {};

TEST_F(PathResolveTest, BackslashesCaseAndTheCDrive)
{
    Put("Data/Regular/Config.INI", "x");
    EXPECT_EQ(ResolvePath(".\\data\\REGULAR\\config.ini"), "./Data/Regular/Config.INI");
    // A last part that matches nothing keeps its spelling, so a new file can be created under it.
    EXPECT_EQ(ResolvePath("Data/Regular/new.ini"), "Data/Regular/new.ini");
    EXPECT_EQ(ResolvePath(".\\missing\\Config.INI"), "./missing/Config.INI"); // left as written
    EXPECT_EQ(ResolvePath(m_folder + "/DATA/regular/"), m_folder + "/Data/Regular/");
    // An exact match wins over another spelling.
    Put("Data/Regular/config.ini", "y");
    EXPECT_EQ(ResolvePath(".\\Data\\Regular\\config.ini"), "./Data/Regular/config.ini");
    // "C:\" is the per-user folder.
    Put("C/Logs/ErrMsg.TXT", "z");
    EXPECT_EQ(ResolvePath("C:\\logs\\errmsg.txt"), m_folder + "/C/Logs/ErrMsg.TXT");
    EXPECT_EQ(ResolvePath("c:\\new.txt"), m_folder + "/C/new.txt");
    // A Big5 trail byte 0x5C stays; Big5 characters never match by letter case.
    EXPECT_EQ(ToNativeSeparators("a\\\xB3\x5C\\b"), "a/\xB3\x5C/b");
    EXPECT_TRUE(EqualNoCaseBig5("AbC", "aBc"));
    // The trail bytes are the codes of 'A' and 'a', but these are two different characters.
    EXPECT_FALSE(EqualNoCaseBig5("\xA4\x41", "\xA4\x61"));
}

TEST_F(PathResolveTest, IsFileExistFindsFilesAndFolders)
{
    CServiceClientW32 s;
    Put("Data/Regular/a.txt", "x");
    // The name is looked up without regard to letter case, as in ResolvePath.
    EXPECT_EQ(s.IsFileExist(".\\Data\\Regular\\A.TXT"), 1);
    EXPECT_EQ(s.IsFileExist(".\\Data"), 1);
    EXPECT_EQ(s.IsFileExist(".\\Data\\nothing"), 0);
    EXPECT_EQ(s.IsFileExist(""), 0);
    EXPECT_EQ(s.IsFileExist(nullptr), 0);
}

} // namespace
