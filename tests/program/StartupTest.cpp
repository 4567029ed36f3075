// The program started as a child process on an installation of its own: the start-up failure
// boxes, the single-instance lock, a whole headless run with input and a screenshot, and one run
// in a real X window under Xvfb.
#include "Support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Program string 2 (the caption of every box) and the texts of the boxes the tests expect.
const std::string kCaption = "Tilmora \xB3\xC2\xB1N"; // Tilmora 麻將
const std::string kBox5 =
    "Win32 \xC0\xF4\xB9\xD2\xAA\xEC\xA9l\xA4\xC6\xA5\xA2\xB1\xD1!"; // Win32 環境初始化失敗!
const std::string kBox8 = "\xC5\xAA\xA4J\xA9R\xA5O\xA6"
                          "C\xA5\xA2\xB1\xD1!"; // 讀入命令列失敗!
const std::string kBox15 =
    "\xAA\xEC\xA9l\xA4\xC6 Zmx \xAB\xCA\xB8\xCB\xC0\xC9\xA5\xA2\xB1\xD1!"; // 初始化 Zmx 封裝檔失敗!
const std::string kBox14 = "\xBD\xD0\xC3\xF6\xB3\xAC\xA4W\xA4@\xAD\xD3\xB5{\xA6\xA1\xAB\xE1\xA6"
                           "A\xB1\xD2\xB0\xCA"; // 請關閉上一個程式後再啟動

// bin/ holds a copy of the program (so that its own folder is this one) beside the libraries it
// loads; root/data/ is the current folder, so "..\" is root/.
class Install : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tmp.Path().empty());
        bin = tmp.Path() + "/bin";
        root = tmp.Path() + "/root";
        data = root + "/data";
        runtime = tmp.Path() + "/runtime";
        for (const std::string& d : {bin, data, runtime, tmp.Path() + "/c"})
            fs::create_directories(d);
        chmod(runtime.c_str(), 0700);
        fs::copy_file(std::string(ZARN_BIN_DIR) + "/Tilmora", bin + "/Tilmora");
        Link(std::string(ZARN_BIN_DIR) + "/libQuelbe.so", bin + "/libQuelbe.so");
        for (const char* lib : {"libVekRes.so", "libRovask.so", "libZarnClient.so"})
            Link(std::string(PROGRAM_DOUBLES_DIR) + "/" + lib, bin + "/" + lib);
        LinkTilePacks();
        Script("wait 100\nquit\n");
    }
    // The five tile packs of the generated installation, which the start-up builds first.
    void LinkTilePacks()
    {
        const fs::path generated = fs::path(ZARN_BUILD_DIR) / "data/Data/Regular";
        fs::create_directories(data + "/Data/Regular");
        for (const auto& entry : fs::directory_iterator(generated)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".zmx") || name.ends_with("_zmx.txt"))
                Link(entry.path().string(), data + "/Data/Regular/" + name);
        }
    }
    static void Link(const std::string& target, const std::string& link)
    {
        std::error_code ec;
        fs::remove(link, ec);
        fs::create_symlink(target, link);
    }
    void Script(const std::string& text) { WriteFileBytes(tmp.Path() + "/script.txt", text); }
    RUN_RESULT Run(std::vector<std::string> args, std::map<std::string, std::string> extra = {},
                   int timeoutMs = 20000)
    {
        args.insert(args.begin(), bin + "/Tilmora");
        std::map<std::string, std::string> env = {
            {"TILMORA_BACKEND", "headless"},
            {"TILMORA_RUNTIME_DIR", runtime},
            {"TILMORA_C_DRIVE", tmp.Path() + "/c"},
            {"TILMORA_MESSAGEBOX_LOG", tmp.Path() + "/boxes.txt"},
            {"TILMORA_HEADLESS_SCRIPT", tmp.Path() + "/script.txt"},
            {"TILMORA_TEST_JOURNAL", tmp.Path() + "/journal.txt"},
            {"TILMORA_LIBRARY_PATH", ""},
            {"SDL_AUDIODRIVER", "dummy"},
        };
        for (auto& [k, v] : extra) env[k] = v;
        return RunProcess(args, data, env, timeoutMs);
    }
    std::string Boxes() { return ReadFileBytes(tmp.Path() + "/boxes.txt"); }
    std::string Journal() { return ReadFileBytes(tmp.Path() + "/journal.txt"); }
    std::string ErrorFile() { return ReadFileBytes(data + "/ErrMsg.TXT"); }
    static std::string Box(const std::string& text) { return kCaption + "\t" + text + "\n"; }

    CTempFolder tmp;
    std::string bin, root, data, runtime;
};

TEST_F(Install, WithoutTheResourceLibraryTheStartEndsWithBoxFive)
{
    fs::remove(bin + "/libVekRes.so");
    RUN_RESULT r = Run({"-join"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(Boxes(), Box(kBox5));
    EXPECT_NE(ErrorFile().find("InitWin32Env: LoadVekRes fail!"), std::string::npos);
    EXPECT_EQ(Journal(), ""); // no game library was opened
}

TEST_F(Install, WithoutTheTilePacksTheStartEndsWithBoxFifteen)
{
    fs::remove_all(data + "/Data");
    RUN_RESULT r = Run({"-join"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(Boxes(), Box(kBox15));
}

TEST_F(Install, WithoutTheAvatarLibraryTheStartEndsWithBoxFive)
{
    fs::remove(bin + "/libQuelbe.so");
    RUN_RESULT r = Run({"-join"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(Boxes(), Box(kBox5));
    EXPECT_NE(ErrorFile().find("InitWin32Env: LoadQuelbe fail!"), std::string::npos);
}

// The game kernel refuses mode 0 (box 6, the real client's answer); the error file says why.
TEST_F(Install, WithoutALaunchModeTheErrorFileSaysHowTheProgramIsStarted)
{
    Run({});
    EXPECT_NE(ErrorFile().find("No launch mode: the platform lobby starts the program"),
              std::string::npos);
    EXPECT_EQ(Run({"-join"}).status, 0);
    EXPECT_EQ(ErrorFile().find("No launch mode", ErrorFile().find("No launch mode") + 1),
              std::string::npos);
}

TEST_F(Install, ACommandLineThatDoesNotFitItsBufferEndsWithBoxEight)
{
    RUN_RESULT r = Run({"-join", std::string(5000, 'x')});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(Boxes(), Box(kBox8));
}

TEST_F(Install, ASecondInstanceShowsBoxFourteenExceptInDetailMode)
{
    const std::string lock = runtime + "/Tilmora_mutex.lock";
    int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);

    RUN_RESULT second = Run({"-join"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(Boxes(), Box(kBox14));
    EXPECT_EQ(Journal(), "");

    fs::remove(tmp.Path() + "/boxes.txt");
    RUN_RESULT detail = Run({"-detail"});
    EXPECT_EQ(detail.status, 0);
    EXPECT_EQ(Boxes(), "");
    EXPECT_NE(Journal().find("initial 4"), std::string::npos);
    close(fd);
}

TEST_F(Install, ResourceLibraryBindingAcceptsAMissingSetResNameAndTriesTheNextFile)
{
    // Without resSetResName the library is taken.
    Link(std::string(PROGRAM_PARTIAL_DIR) + "/nosetname/libVekRes.so", bin + "/libVekRes.so");
    EXPECT_EQ(Run({"-join"}).status, 0);
    // An incomplete one in "..\" is let go, and the complete one found by name is taken.
    Link(std::string(PROGRAM_DOUBLES_DIR) + "/libVekRes.so", bin + "/libVekRes.so");
    Link(std::string(PROGRAM_PARTIAL_DIR) + "/nocurhead/libVekRes.so", root + "/libVekRes.so");
    EXPECT_EQ(Run({"-join"}).status, 0);
    EXPECT_EQ(Boxes(), "");
    EXPECT_NE(Journal().find("initial 2"), std::string::npos);
}

TEST_F(Install, AFailureThatReachesTheEntryIsLoggedAndEndsWithStatusOne)
{
    RUN_RESULT r = Run({"-join"}, {{"TILMORA_TEST_THROW", "1"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(ErrorFile().find("WinMain catch->\"client double failed on purpose\""),
              std::string::npos);
}

// Checks the four quarters of the double's picture in a 32-bit bottom-up bitmap file of 800 x 600.
void ExpectDoublePicture(const std::string& bytes)
{
    ASSERT_EQ(bytes.size(), 54u + 800u * 600u * 4u);
    auto pixel = [&](int x, int y) {
        size_t at = 54 + (static_cast<size_t>(599 - y) * 800 + x) * 4;
        return std::tuple<int, int, int>(uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]),
                                         uint8_t(bytes[at]));
    };
    EXPECT_EQ(pixel(100, 100), std::make_tuple(255, 0, 0));
    EXPECT_EQ(pixel(700, 100), std::make_tuple(0, 255, 0));
    EXPECT_EQ(pixel(100, 500), std::make_tuple(0, 0, 255));
    EXPECT_EQ(pixel(700, 500), std::make_tuple(255, 255, 255));
}

TEST_F(Install, AHeadlessRunTakesInputDrawsFramesSavesAScreenshotAndQuitsOnClose)
{
    Script("wait 200\n"
           "focus on\n"
           "move 10 20\n"
           "down left 10 20\n"
           "up left 10 20\n"
           "key down F12\n"
           "wait 100\n"
           "key up F12\n"
           "wait 100\n"
           "close\n");
    RUN_RESULT r = Run({"-join"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(Boxes(), "");
    const std::string journal = Journal();
    EXPECT_NE(journal.find("initial 2"), std::string::npos);
    EXPECT_NE(journal.find("frame 3 "), std::string::npos);
    const long long point = (20LL << 16) | 10;
    EXPECT_NE(journal.find("input 6 0 " + std::to_string(point)), std::string::npos);
    EXPECT_NE(journal.find("input 2 1 " + std::to_string(point)), std::string::npos);
    EXPECT_NE(journal.find("input 3 0 " + std::to_string(point)), std::string::npos);
    EXPECT_NE(journal.find("input 15 129 0"), std::string::npos);
    EXPECT_NE(journal.find("input 16 129 0"), std::string::npos);
    // The close button asked the client, whose quit then ended the loop; the window went last.
    EXPECT_LT(journal.find("quit"), journal.find("exit"));
    ExpectDoublePicture(ReadFileBytes(root + "/Picture/Zarn0000.bmp"));
}

TEST_F(Install, ARealWindowUnderXvfbShowsTheFrameAndTakesTheScreenshotKey)
{
    const char* xvfb = "/usr/bin/xvfb-run";
    if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    std::vector<std::string> args = {xvfb,   "-a", "-s", "-screen 0 1024x768x24", bin + "/Tilmora",
                                     "-join"};
    std::map<std::string, std::string> env = {
        {"TILMORA_BACKEND", "desktop"},
        {"TILMORA_RUNTIME_DIR", runtime},
        {"TILMORA_C_DRIVE", tmp.Path() + "/c"},
        {"TILMORA_MESSAGEBOX_LOG", tmp.Path() + "/boxes.txt"},
        {"TILMORA_TEST_JOURNAL", tmp.Path() + "/journal.txt"},
        {"TILMORA_TEST_PRESS_F12", "1"},
        {"TILMORA_TEST_TEXT", "1"},
        {"TILMORA_LIBRARY_PATH", ""},
        {"SDL_AUDIODRIVER", "dummy"},
        {"SDL_VIDEODRIVER", "x11"},
        // The display libraries keep some memory to the end of the process; the headless runs
        // check the program's own memory.
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    RUN_RESULT r = RunProcess(args, data, env, 60000);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << Journal();
    const std::string shot = root + "/Picture/Zarn0000.bmp";
    const std::string picture = ReadFileBytes(shot);
    ExpectDoublePicture(picture);
    // The line of text: black pixels on the white band, and nothing but white beside it.
    ASSERT_EQ(picture.size(), 54u + 800u * 600u * 4u);
    auto dark = [&](int x, int y) {
        return uint8_t(picture[54 + (static_cast<size_t>(599 - y) * 800 + x) * 4]) < 128;
    };
    int textPixels = 0;
    for (int y = 280; y < 320; ++y)
        for (int x = 0; x < 800; ++x) textPixels += dark(x, y);
    EXPECT_GT(textPixels, 100) << Journal();
    for (int y = 280; y < 320; ++y) EXPECT_FALSE(dark(10, y));
    if (const char* keep = std::getenv("TILMORA_KEEP_SCREENSHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

} // namespace

// A named pipe (or anything else that is not a regular file) in place of a data file is refused
// the way a missing file is, without waiting for a writer that never comes.
TEST_F(Install, ANamedPipeInPlaceOfADataFileFailsLikeTheMissingFile)
{
    for (const char* file : {"Data/ChineseTrad/string_unicode.txt", "Data/Regular/config.ini",
                             "Data/Regular/opposition_zmx.txt", "Data/Regular/discard.zmx"}) {
        SCOPED_TRACE(file);
        const std::string path = data + "/" + file;
        fs::create_directories(fs::path(path).parent_path());
        std::error_code ec;
        fs::remove(path, ec);
        fs::remove(tmp.Path() + "/boxes.txt", ec);
        const RUN_RESULT missing = Run({"-join"});
        const std::string missingBoxes = Boxes();
        ASSERT_FALSE(missing.timedOut);

        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        fs::remove(tmp.Path() + "/boxes.txt", ec);
        const RUN_RESULT piped = Run({"-join"}, {}, 8000);
        EXPECT_FALSE(piped.timedOut);
        EXPECT_EQ(piped.status, missing.status);
        EXPECT_EQ(Boxes(), missingBoxes);
        fs::remove(path, ec);
        LinkTilePacks();
    }
}
