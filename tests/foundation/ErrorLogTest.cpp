/*
 * Checks the error log from the banner and the line cut through the choice of file to the guard
 * macros that log exceptions on their way up. The fixture fixes clock and time zone so that whole
 * files can be compared byte for byte. The fallback tests steer the log through environment
 * variables and folders made under the test folder, covering permissions, links and ownership. Log
 * file, run state and environment belong to the whole process, so each test sets up what it needs
 * before its first line is written.
 */
#include "TestFolder.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// tm_year counts from 1900 and tm_mon from 0, so 126 and 10 mean November 2026. timegm reads the
// fields as UTC, which matches the zone set in SetUp and yields the "11/01/26 09:05:07" of
// kBanner.
std::time_t FixedClock()
{
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 10; // November
    when.tm_mday = 1;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    return ::timegm(&when);
}

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        SetErrorLogClock(FixedClock);
        FreshErrorFile();
    }
    void TearDown() override { SetErrorLogClock(nullptr); }

    // A path that cannot be opened even by root: its parent is a regular file.
    static std::string Unopenable(const std::string& name)
    {
        // A regular file used as a folder makes the open fail for its type, not for permissions,
        // which root would bypass.
        std::string blocker = TestFolder() + "/blocker";
        std::ofstream(blocker) << "x";
        return blocker + "/" + name;
    }
};

// Sets (or, given nullopt, unsets) one environment variable and puts the former value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // The old value is copied into a string because a later setenv may invalidate the pointer
        // that getenv returned. An unset variable leaves m_old empty, which is not the same as a
        // variable set to "".
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Nested objects for the same variable unwind in reverse order, so the outermost one puts back
    // the value from before the test.
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// The other user of the ownership cases (they need root to give a folder away).
constexpr uid_t kOtherUser = 65534;

const char kBanner[] = "\r\n\r\n\r\nTime:11/01/26 09:05:07\r\n";

// The banner belongs to the run, not to the file: after the reset it is written again although the
// file already has contents.
TEST_F(ErrorLogTest, FirstLineOfEachRunGetsTheBanner)
{
    WriteErrorLog("first");
    WriteErrorLog("%s", "second");
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()), std::string(kBanner) + "first\r\nsecond\r\n");

    ResetErrorLogRun(); // the next run (or the other deliverable's copy) writes its own banner
    WriteErrorLog("third %d", 3);
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()),
              std::string(kBanner) + "first\r\nsecond\r\n" + kBanner + "third 3\r\n");
}

TEST_F(ErrorLogTest, LongLineIsCutTo4095Characters)
{
    // The limit counts the text alone: 4095 characters are kept and the line end is added after
    // them.
    WriteErrorLog("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()), kBanner + std::string(4095, 'x') + "\r\n");
}

TEST_F(ErrorLogTest, FallsBackToTheCDriveFolderThenDropsTheLine)
{
    const std::string fallback = TestFolder() + "/C/ErrMsg.TXT";
    std::filesystem::remove(fallback);

    // Each row pairs a primary file with a drive folder and says which of the two receives the
    // line; the fallback is used only if the primary cannot be opened. The row where neither opens
    // must stay last, because the check after the loop looks at what it left behind.
    struct Case {
        std::string primary;
        std::string cDrive;
        bool reachesPrimary;
        bool reachesFallback;
    } cases[] = {
        {ErrorFilePath(), TestFolder() + "/C", true, false},
        {Unopenable("ErrMsg.TXT"), TestFolder() + "/C", false, true},
        {"", TestFolder() + "/C", false, true}, // never given a name
        {Unopenable("ErrMsg.TXT"), Unopenable("C"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary + " | " + c.cDrive);
        FreshErrorFile();
        // Removes the file of the row before, so that a line found there can only come from this
        // row.
        std::filesystem::remove(fallback);
        SetErrorLogFile(c.primary.c_str());
        ::setenv("TILMORA_C_DRIVE", c.cDrive.c_str(), 1);
        WriteErrorLog("line");
        EXPECT_EQ(ReadWholeFile(ErrorFilePath()),
                  c.reachesPrimary ? kBanner + std::string("line\r\n") : "");
        EXPECT_EQ(ReadWholeFile(fallback),
                  c.reachesFallback ? kBanner + std::string("line\r\n") : "");
    }
    // An empty read does not tell a missing file from an empty one, so existence is checked
    // separately.
    EXPECT_FALSE(std::filesystem::exists(fallback)) << "nothing is created when neither opens";
}

TEST_F(ErrorLogTest, FallbackFileIsPrivateAndNeverFollowsALink)
{
    const std::string folder = TestFolder() + "/C";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0700); // whatever the umask: a folder others may write to is refused
    const std::string fallback = folder + "/ErrMsg.TXT";
    std::filesystem::remove(fallback);
    SetErrorLogFile("");

    WriteErrorLog("private");
    auto perms = std::filesystem::status(fallback).permissions() & std::filesystem::perms::all;
    // Exactly 0600: the owner may read and write, and nobody else has any access.
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::remove(fallback);
    const std::string victim = TestFolder() + "/victim";
    std::ofstream(victim) << "keep";
    // The link takes the place of the log file itself. Had the log followed it, the new line would
    // have ended up in victim, which must still read "keep".
    std::filesystem::create_symlink(victim, fallback);
    WriteErrorLog("through the link");
    EXPECT_EQ(ReadWholeFile(victim), "keep");
    std::filesystem::remove(fallback);
}

TEST_F(ErrorLogTest, FallbackFolderOthersCouldReachIsRefused)
{
    SetErrorLogFile("");
    const std::string victim = TestFolder() + "/victim-folder";
    std::filesystem::create_directories(victim);
    ::chmod(victim.c_str(), 0700);

    // What counts is who could change the folder, not who can read it: 0755 is accepted, while
    // 0770 and 0777 are refused. The sticky bit in 01777 does not help, since others could still
    // create the file first.
    struct Case {
        const char* name;
        mode_t mode;     // of the folder, made anew for the case
        bool link;       // the folder is a link to the private victim folder
        bool otherOwner; // the folder belongs to another user
        bool written;
    } cases[] = {
        {"private", 0700, false, false, true},
        {"readable by others", 0755, false, false, true},
        {"writable by the group", 0770, false, false, false},
        {"writable by everyone", 0777, false, false, false},
        {"sticky and writable by everyone", 01777, false, false, false},
        {"a link to a private folder", 0700, true, false, false},
        {"owned by another user", 0700, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The skip comes before n is raised and before any folder is made, so the remaining rows
        // run unchanged without root.
        if (c.otherOwner && ::geteuid() != 0) continue; // only root can give a folder away
        const std::string folder = TestFolder() + "/c-drive-" + std::to_string(++n);
        if (c.link) {
            std::filesystem::create_symlink(victim, folder);
        } else {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            // mkdir applies the umask, which would turn 0777 into 0755 under 022 and so into an
            // accepted folder. chmod sets the exact mode.
            ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
            if (c.otherOwner) {
                ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
            }
        }
        ScopedEnv drive("TILMORA_C_DRIVE", folder);
        // Starts a new run for each row, so the expected text can include the banner each time.
        ResetErrorLogRun();
        WriteErrorLog("line");
        // For the link row the check looks inside victim, because that is where a followed link
        // would have put the file.
        const std::string fallback = (c.link ? victim : folder) + "/ErrMsg.TXT";
        EXPECT_EQ(ReadWholeFile(fallback), c.written ? kBanner + std::string("line\r\n") : "");
        if (!c.written) {
            EXPECT_FALSE(std::filesystem::exists(fallback));
        }
        // The same folder named with a trailing slash is judged the same way.
        ScopedEnv slashed("TILMORA_C_DRIVE", folder + "/");
        // The file from the first write has to go, or the accepted rows would pass without a
        // second write.
        std::filesystem::remove(fallback);
        WriteErrorLog("again");
        // On the link row the trailing slash makes path lookup step through the link to the real
        // folder, so a check that examines the path as given would see an ordinary private folder.
        EXPECT_EQ(std::filesystem::exists(fallback), c.written);
    }
}

TEST_F(ErrorLogTest, DefaultFallbackFolderAndTheFolderAboveItMustBeOurs)
{
    SetErrorLogFile("");
    ScopedEnv drive("TILMORA_C_DRIVE", std::nullopt);
    // The link's target and its C folder are both private, so the link row can be refused only for
    // being a link and not for its permissions.
    const std::string elsewhere = TestFolder() + "/elsewhere";
    std::filesystem::create_directories(elsewhere + "/C");
    ::chmod(elsewhere.c_str(), 0700);
    ::chmod((elsewhere + "/C").c_str(), 0700);

    enum Setup { Nothing, OpenToAll, Link, OtherOwner, OpenCFolder };
    struct Case {
        const char* name;
        Setup setup; // of "<state>/tilmora" (or its "C" below) before the first line
        bool written;
    } cases[] = {
        {"nothing there yet", Nothing, true},
        {"tilmora writable by everyone", OpenToAll, false},
        {"tilmora a link to a private folder", Link, false},
        {"tilmora owned by another user", OtherOwner, false},
        {"C writable by everyone", OpenCFolder, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup == OtherOwner && ::geteuid() != 0) continue;
        // A fresh state folder for each row keeps the folders that one row creates from affecting
        // the next.
        const std::string state = TestFolder() + "/state-" + std::to_string(++n);
        const std::string own = state + "/tilmora";
        ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
        switch (c.setup) {
        case Nothing:
            break;
        case OpenToAll:
            ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
            break;
        case Link:
            std::filesystem::create_symlink(elsewhere, own);
            break;
        case OtherOwner:
            ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
            ASSERT_EQ(::chown(own.c_str(), kOtherUser, kOtherUser), 0);
            break;
        case OpenCFolder:
            ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
            // Here tilmora itself is private and only C is open to all, which proves that both
            // levels are judged.
            ASSERT_EQ(::mkdir((own + "/C").c_str(), 0700), 0);
            ASSERT_EQ(::chmod((own + "/C").c_str(), 0777), 0);
            break;
        }
        ScopedEnv home("XDG_STATE_HOME", state);
        // The path is the same for refused rows: DriveCFolder names the folder, and the refusal
        // shows only when a line is written.
        EXPECT_EQ(DriveCFolder(), own + "/C");
        ResetErrorLogRun();
        WriteErrorLog("line");
        EXPECT_EQ(ReadWholeFile(own + "/C/ErrMsg.TXT"),
                  c.written ? kBanner + std::string("line\r\n") : "");
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/C/ErrMsg.TXT"))
            << "nothing went through the link";
        if (c.setup == Nothing) {
            struct stat info;
            // lstat describes the entry itself, so a link in place of the folder would not pass
            // for a private one. The mask 0777 leaves just the permission bits to compare.
            ASSERT_EQ(::lstat(own.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folders made are private";
            ASSERT_EQ(::lstat((own + "/C").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
}

TEST_F(ErrorLogTest, CDriveFolderWithoutHomeComesFromThePasswordEntry)
{
    ScopedEnv drive("TILMORA_C_DRIVE", std::nullopt);
    // XDG_STATE_HOME must be unset as well, or the lookup would not get as far as HOME.
    ScopedEnv state("XDG_STATE_HOME", std::nullopt);
    {
        ScopedEnv home("HOME", TestFolder() + "/home");
        EXPECT_EQ(DriveCFolder(), TestFolder() + "/home/.local/state/tilmora/C");
    }
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->pw_dir, nullptr);
    // Copied into a string before DriveCFolder runs, because getpwuid returns storage that a later
    // call may overwrite.
    const std::string expected = std::string(entry->pw_dir) + "/.local/state/tilmora/C";
    // An empty HOME must count as no HOME, or the path would start at the root as "/.local/state".
    // The cast gives both list items the same type, which the deduction needs.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
        ScopedEnv unset("HOME", home ? std::optional<std::string>(home) : std::nullopt);
        EXPECT_EQ(DriveCFolder(), expected);
    }
}

// Three guarded levels: each writes its own line, inner to outer, and the same exception arrives
// at the top.
void Inner(const char* name, int kind)
{
    ZGUARD_BEGIN
    if (kind == 0) ThrowTextF("bad %s", LogText(name));
    // An int is no CTextException, so the guards take their other branch and log "catch unknow
    // exception!".
    throw 42;
    // The name goes through LogText because it may be null; the second half of the test expects it
    // to appear as NULL.
    ZGUARD_END(WriteErrorLog, "CInner::Open(%s, %d)", LogText(name), kind)
}
void Middle(const char* name, int kind)
{
    ZGUARD_BEGIN
    Inner(name, kind);
    ZGUARD_END(WriteErrorLog, "CMiddle::Load(%s)", LogText(name))
}
void Outer(const char* name, int kind)
{
    ZGUARD_BEGIN
    Middle(name, kind);
    // A format without arguments is allowed too, and the guard appends its own ending to it.
    ZGUARD_END(WriteErrorLog, "COuter::Update")
}

TEST_F(ErrorLogTest, GuardChainLogsEveryLevelAndThrowsOn)
{
    try {
        // Kind 0 throws the text "bad a.txt" in Inner. It passes three guards, which log Inner,
        // Middle and Outer in that order, and arrives here with its text unchanged.
        Outer("a.txt", 0);
        FAIL() << "nothing thrown";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "bad a.txt");
    }
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()), std::string(kBanner) +
                                                  "CInner::Open(a.txt, 0) catch exception!\r\n"
                                                  "CMiddle::Load(a.txt) catch exception!\r\n"
                                                  "COuter::Update catch exception!\r\n");

    // Clears the file so that the comparison below sees the lines of the second chain only, again
    // starting with a banner.
    FreshErrorFile();
    try {
        Outer(nullptr, 1);
        FAIL() << "nothing thrown";
    } catch (int value) {
        // Catching it as an int with the value 42 shows that the guards rethrow the original
        // exception and do not wrap it in a type of their own.
        EXPECT_EQ(value, 42);
    }
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()),
              std::string(kBanner) + "CInner::Open(NULL, 1) catch unknow exception!\r\n"
                                     "CMiddle::Load(NULL) catch unknow exception!\r\n"
                                     "COuter::Update catch unknow exception!\r\n");
}

} // namespace
