// Text from outside (lobby records, server lines, data files) reaches the error file only through
// log lines: a control byte in it is written as \xNN, so one call stays one line and no raw byte
// reaches the terminal of whoever reads the file. Bytes from 0x80 up (Big5 text) stay as they are.
#include "TestFolder.h"

#include "foundation/ErrorLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::time_t FixedClock() { return 0; }

class LogEscapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorLogClock(FixedClock);
        FreshErrorFile();
    }
    void TearDown() override { SetErrorLogClock(nullptr); }

    // The line the call wrote, without the banner and the line end.
    static std::string LastLine()
    {
        std::string file = ReadWholeFile(ErrorFilePath());
        if (file.size() < 2 || file.compare(file.size() - 2, 2, "\r\n") != 0)
            return "<no line end>";
        file.resize(file.size() - 2);
        size_t start = file.rfind("\r\n");
        return start == std::string::npos ? file : file.substr(start + 2);
    }
};

TEST_F(LogEscapeTest, ControlBytesFromOutsideAreEscapedAndBig5StaysAsItIs)
{
    struct Case {
        const char* name;
        std::string outside;
        std::string written;
    } cases[] = {
        {"plain", "127.0.0.1", "127.0.0.1"},
        {"line breaks", "a\r\nb\n", "a\\x0D\\x0Ab\\x0A"},
        {"escape sequence", "\x1B[2J\x07", "\\x1B[2J\\x07"},
        {"tab and delete", "\t\x7F", "\\x09\\x7F"},
        {"lowest and highest control", std::string("\x01\x1F", 2), "\\x01\\x1F"},
        {"Big5 text", "\xAA\x46\xB0\xCF\xA4\x40\xC6\x55", "\xAA\x46\xB0\xCF\xA4\x40\xC6\x55"},
        {"Big5 with a control byte", "\xA4\x40\x0A\xA4\x40", "\xA4\x40\\x0A\xA4\x40"},
        {"bytes above 0x7F", "\x80\xFF", "\x80\xFF"},
        {"space and tilde", " ~", " ~"},
        {"backslash is kept", "C:\\ErrMsg.TXT", "C:\\ErrMsg.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshErrorFile();
        ResetErrorLogRun();
        WriteErrorLog("CLobbyServer::Connect %s 9935 Fail!", c.outside.c_str());
        EXPECT_EQ(LastLine(), "CLobbyServer::Connect " + c.written + " 9935 Fail!");
    }
}

TEST_F(LogEscapeTest, EscapedLineIsCutBeforeAnEscapeWouldBeSplit)
{
    // 4093 plain characters leave room for two more; an escape takes four, so it is left out whole.
    WriteErrorLog("%s\n", std::string(4093, 'x').c_str());
    EXPECT_EQ(LastLine(), std::string(4093, 'x'));
    WriteErrorLog("%s", std::string(5000, '\x01').c_str());
    std::string line = LastLine();
    EXPECT_EQ(line.size(), 4092u) << "1023 whole escapes";
    EXPECT_EQ(line.substr(0, 8), "\\x01\\x01");
}

} // namespace
