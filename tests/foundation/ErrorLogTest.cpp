#include "TestFolder.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::time_t FixedClock()
{
    std::tm when {};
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
        std::string blocker = TestFolder() + "/blocker";
        std::ofstream(blocker) << "x";
        return blocker + "/" + name;
    }
};

const char kBanner[] = "\r\n\r\n\r\nTime:11/01/26 09:05:07\r\n";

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
    WriteErrorLog("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()), kBanner + std::string(4095, 'x') + "\r\n");
}

TEST_F(ErrorLogTest, FallsBackToTheCDriveFolderThenDropsTheLine)
{
    const std::string fallback = TestFolder() + "/C/ErrMsg.TXT";
    std::filesystem::remove(fallback);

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
        std::filesystem::remove(fallback);
        SetErrorLogFile(c.primary.c_str());
        ::setenv("TILMORA_C_DRIVE", c.cDrive.c_str(), 1);
        WriteErrorLog("line");
        EXPECT_EQ(ReadWholeFile(ErrorFilePath()), c.reachesPrimary ? kBanner + std::string("line\r\n") : "");
        EXPECT_EQ(ReadWholeFile(fallback), c.reachesFallback ? kBanner + std::string("line\r\n") : "");
    }
    EXPECT_FALSE(std::filesystem::exists(fallback)) << "nothing is created when neither opens";
}

TEST_F(ErrorLogTest, FallbackFileIsPrivateAndNeverFollowsALink)
{
    const std::string folder = TestFolder() + "/C";
    std::filesystem::create_directories(folder);
    const std::string fallback = folder + "/ErrMsg.TXT";
    std::filesystem::remove(fallback);
    SetErrorLogFile("");

    WriteErrorLog("private");
    auto perms = std::filesystem::status(fallback).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::remove(fallback);
    const std::string victim = TestFolder() + "/victim";
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, fallback);
    WriteErrorLog("through the link");
    EXPECT_EQ(ReadWholeFile(victim), "keep");
    std::filesystem::remove(fallback);
}

// Three guarded levels: each writes its own line, inner to outer, and the same exception arrives
// at the top.
void Inner(const char* name, int kind)
{
    ZGUARD_BEGIN
        if (kind == 0) ThrowTextF("bad %s", LogText(name));
        throw 42;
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
    ZGUARD_END(WriteErrorLog, "COuter::Update")
}

TEST_F(ErrorLogTest, GuardChainLogsEveryLevelAndThrowsOn)
{
    try {
        Outer("a.txt", 0);
        FAIL() << "nothing thrown";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "bad a.txt");
    }
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()), std::string(kBanner) +
                                                  "CInner::Open(a.txt, 0) catch exception!\r\n"
                                                  "CMiddle::Load(a.txt) catch exception!\r\n"
                                                  "COuter::Update catch exception!\r\n");

    FreshErrorFile();
    try {
        Outer(nullptr, 1);
        FAIL() << "nothing thrown";
    } catch (int value) {
        EXPECT_EQ(value, 42);
    }
    EXPECT_EQ(ReadWholeFile(ErrorFilePath()), std::string(kBanner) +
                                                  "CInner::Open(NULL, 1) catch unknow exception!\r\n"
                                                  "CMiddle::Load(NULL) catch unknow exception!\r\n"
                                                  "COuter::Update catch unknow exception!\r\n");
}

} // namespace
