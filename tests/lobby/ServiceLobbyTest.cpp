// The service's clock, lists, notifications without a lobby, and the web page.
#include "host/services/ServiceClientW32.h"
#include "platform/Clock.h"
#include "tests/lobby/Support.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

using ::testing::HasSubstr;

namespace {

class ServiceTest : public LobbyTest {
protected:
    void TearDown() override
    {
        // The manual clock belongs to the whole process. Left in place, it would stand still for
        // the tests that follow.
        ClockUseSystem();
        LobbyTest::TearDown();
    }
    CServiceClientW32 service;
};

TEST_F(ServiceTest, ElapsedTimeCountsFromTheLastReadingAndWraps)
{
    ClockSetManual(0xFFFFFFF0u);
    EXPECT_EQ(service.StartElapsedTime(), 0xFFFFFFF0u);
    ClockAdvance(30);
    // The clock passes zero after 16 of the 30 ms and reads 14. Subtracting 0xFFFFFFF0 from 14 in
    // unsigned arithmetic still gives 30.
    EXPECT_EQ(service.ElapsedTime(), 30u); // across the wrap
    ClockAdvance(30);
    // Each reading becomes the new starting point, so the second result is 30 and not 60.
    EXPECT_EQ(service.ElapsedTime(), 30u); // not the time since the first start
    EXPECT_EQ(service.m_dwElapsedStart, 0xFFFFFFF0u + 60u);
}

// The result is the number of characters copied, without the terminator. A null text means that
// the buffer must not be touched.
struct RogueCase {
    int index;
    int size;
    bool nullBuffer;
    int result;
    const char* text;
};

void PrintTo(const RogueCase& c, std::ostream* out)
{
    *out << "index " << c.index << " size " << c.size << (c.nullBuffer ? " null buffer" : "");
}

class GetRogueCases : public ServiceTest, public ::testing::WithParamInterface<RogueCase> {};

TEST_P(GetRogueCases, CopyWithinTheBuffer)
{
    service.AppendRogueList("abcdef");
    service.AppendRogueList("");      // ignored
    service.AppendRogueList(nullptr); // ignored
    ASSERT_EQ(service.GetRogueCount(), 1);
    char buffer[16];
    // The filler tells an untouched buffer from one that received an empty string.
    std::memset(buffer, '#', sizeof buffer);
    const RogueCase& c = GetParam();
    EXPECT_EQ(service.GetRogue(c.index, c.nullBuffer ? nullptr : buffer, c.size), c.result);
    if (c.text)
        EXPECT_STREQ(buffer, c.text);
    else
        EXPECT_EQ(buffer[0], '#');
}

// "abcdef" needs 7 bytes, so size 7 takes it whole and size 6 cuts it to 5 letters. Size 1 has
// room for the terminator alone and still writes it. Size 0, a null buffer and an index outside
// the list write nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetRogueCases,
    ::testing::Values(RogueCase{0, 4, false, 3, "abc"}, RogueCase{0, 16, false, 6, "abcdef"},
                      RogueCase{0, 7, false, 6, "abcdef"}, RogueCase{0, 6, false, 5, "abcde"},
                      RogueCase{0, 1, false, 0, ""}, RogueCase{0, 0, false, 0, nullptr},
                      RogueCase{0, 4, true, 0, nullptr}, RogueCase{1, 4, false, 0, nullptr},
                      RogueCase{-1, 4, false, 0, nullptr}));

TEST_F(ServiceTest, TemperDataAccess)
{
    service.AppendTemperData(3, "happy");
    service.AppendTemperData(4, nullptr); // ignored
    // An empty text is kept as an entry here, and so is the number -1, whereas an empty rogue name
    // is ignored.
    service.AppendTemperData(-1, "");
    ASSERT_EQ(service.GetTemperDataCount(), 2);
    int number = 0;
    char text[8];
    EXPECT_EQ(service.GetTemperData(0, &number, text, sizeof text), 1);
    EXPECT_EQ(number, 3);
    EXPECT_STREQ(text, "happy");
    EXPECT_EQ(service.GetTemperData(0, &number, text, 4), 1); // cut to the buffer
    EXPECT_STREQ(text, "hap");
    EXPECT_EQ(service.GetTemperData(2, &number, text, sizeof text), 0); // the count itself
    EXPECT_EQ(service.GetTemperData(-1, &number, text, sizeof text), 0);
    EXPECT_EQ(service.GetTemperData(0, nullptr, text, sizeof text), 0);
    EXPECT_EQ(service.GetTemperData(0, &number, nullptr, sizeof text), 0);
    EXPECT_EQ(service.GetTemperData(0, &number, text, 0), 0);
}

TEST_F(ServiceTest, NotificationsWithoutALobbyReturnZeroExceptTheNicknameRequest)
{
    CRecordingGame game;
    // With a game attached, an encoded nickname would show up as a recorded call, so the empty
    // list below means that no answer came.
    LobbyLink().Attach(&game, &service);
    EXPECT_EQ(service.RegisterLobbyWindow(), 0);
    EXPECT_EQ(service.NotifyLobbyNewTable(), 0);
    EXPECT_EQ(service.NotifyLobbyStatus2(), 0);
    EXPECT_EQ(service.NotifyLobbyStatus1(), 0);
    EXPECT_EQ(service.RequestEncodenickname(), 1);
    EXPECT_TRUE(game.calls.empty());
}

class WebPageTest : public ServiceTest {
protected:
    void SetUp() override
    {
        // Has to come first because it creates m_folder, which the paths below are built from.
        ServiceTest::SetUp();
        // An opener that writes its arguments, one a line.
        m_opener = m_folder + "/opener";
        m_output = m_folder + "/opened";
        std::ofstream(m_opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                                << m_output << "'; done\n";
        // Without the execute permission the script could not be started.
        chmod(m_opener.c_str(), 0700);
        setenv("TILMORA_URL_OPENER", m_opener.c_str(), 1);
    }
    void TearDown() override
    {
        // The variable would otherwise stay set for later tests and name a script in a folder that
        // is about to be removed.
        unsetenv("TILMORA_URL_OPENER");
        ServiceTest::TearDown();
    }
    std::string m_opener;
    std::string m_output;
};

TEST_F(WebPageTest, WebAddressGoesToTheOpenerAsOneArgument)
{
    const char* address = "https://example.org/a b;$(touch x)&c=1";
    // Follows the convention of ShellExecute, where a value above 32 means success.
    EXPECT_GT(service.OpenInExplorer(address), 32);
    // The opener runs as a process of its own, so its output may appear only after OpenInExplorer
    // has returned.
    ASSERT_TRUE(WaitFor([&] { return !ReadLines(m_output).empty(); }));
    // A single line proves that the address was not split at the blank, and that no shell acted on
    // the semicolon or the $(touch x).
    EXPECT_EQ(ReadLines(m_output), std::vector<std::string>{address});
}

TEST_F(WebPageTest, OtherAddressesAreRefused)
{
    for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "-h", "javascript:x", ""})
        EXPECT_EQ(service.OpenInExplorer(address), 0) << address;
    EXPECT_EQ(service.OpenInExplorer(nullptr), 0);
    setenv("TILMORA_URL_OPENER", "/nonexistent/opener", 1);
    // This address has an accepted scheme, so the call gets as far as starting the opener and
    // fails there. The 2 tells a missing program from a refused address, which gives 0.
    EXPECT_EQ(service.OpenInExplorer("http://example.org"), 2);
    EXPECT_THAT(ErrorLog(), HasSubstr("only http and https addresses are opened"));
    EXPECT_TRUE(ReadLines(m_output).empty());
}

} // namespace
