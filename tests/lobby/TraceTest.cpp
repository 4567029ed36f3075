// The trace-window client against the trace viewer, a process of its own.
#include "host/services/ServiceClientW32.h"
#include "host/services/TraceClient.h"
#include "platform/Ipc.h"
#include "tests/lobby/Support.h"

#include <gmock/gmock.h>
#include <unistd.h>

using ::testing::ElementsAre;

namespace {

// Runs trace clients against a viewer process and checks the lines of kind number, tab and text
// which that process writes to a file in the test's folder. A test starts the viewer when its
// scenario needs one, sends through a client, then reads the file back. Stopping the viewer first,
// or polling while it still runs, keeps the read from coming before the last line is written.
class TraceTest : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        m_output = m_folder + "/trace.out";
        unsetenv("TILMORA_TRACE_TOKEN");
    }
    void StartViewer(std::vector<std::string> arguments = {})
    {
        ASSERT_TRUE(viewer.Start(PeerProgram("zarn-trace"), arguments, m_output));
        ASSERT_TRUE(WaitForWindow(kTraceWindowClass, kTraceWindowTitle));
    }
    std::vector<std::string> Lines() { return ReadLines(m_output); }
    CChildProcess viewer;
    std::string m_output;
};

TEST_F(TraceTest, NothingIsSentOrRememberedWithoutAViewer)
{
    CTraceClient client;
    client.SetName("tbq50002");
    client.Send(TRACE_TEXT, "lost");
    EXPECT_FALSE(client.IsRegistered());

    StartViewer();
    client.Send(TRACE_TEXT, "first");
    client.Send(TRACE_TEXT, "second");
    EXPECT_TRUE(client.IsRegistered());
    viewer.Stop();
    // The kind 0 line carries the name that was set while no viewer ran. There is no kind 2 line,
    // because that SetName had nobody to tell.
    EXPECT_THAT(Lines(), ElementsAre("0\ttbq50002 ZarnTrace", "1\tfirst", "1\tsecond"));
}

TEST_F(TraceTest, StartUpSequenceAndEnd)
{
    StartViewer();
    {
        CTraceClient client;
        client.SetName("tbq50002");
        client.Send(TRACE_TEXT, "tbq70002:line");
    }
    // The viewer is still running, so the file is polled until the kind 3 line, sent as the client
    // leaves its scope, makes four.
    ASSERT_TRUE(WaitFor([&] { return Lines().size() == 4; }));
    EXPECT_THAT(Lines(),
                ElementsAre("0\ttbq50002 ZarnTrace", "2\ttbq50002", "1\ttbq70002:line", "3\t"));
}

TEST_F(TraceTest, UnnamedClientLongNamesAndLongLines)
{
    setenv("TILMORA_TRACE_TOKEN", "Token1234", 1);
    StartViewer();
    CTraceClient unnamed;
    unnamed.Send(TRACE_TEXT, std::string(9000, 'z').c_str());
    CTraceClient named;
    named.SetName(std::string(40, 'n').c_str());
    EXPECT_EQ(std::string(named.Name()), std::string(31, 'n'));
    viewer.Stop();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "0\t-NONE " + std::to_string(gettid()) + "- Token1234");
    // Of 9000 characters 8191 arrive, cut without an error, as the 40-character name is cut to 31.
    EXPECT_EQ(lines[1], "1\t" + std::string(8191, 'z'));
    EXPECT_EQ(lines[3], "2\t" + std::string(31, 'n'));
}

TEST_F(TraceTest, ServiceTraceMessageCarriesThePrefix)
{
    StartViewer();
    CServiceClientW32 service;
    service.TraceMessage("hello %s %d");
    viewer.Stop();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 8), "0\t-NONE ");
    EXPECT_EQ(lines[1], "1\ttbq70002:hello %s %d");
}

TEST_F(TraceTest, HangingViewerDelaysEachMessageByAtMostTheTimeOut)
{
    StartViewer({"--hang-ms", "1200"});
    CTraceClient client;
    auto start = std::chrono::steady_clock::now();
    client.Send(TRACE_REGISTER, "only"); // one message, no registration before it
    long long elapsed = MillisecondsSince(start);
    // A single wait must fit these bounds: a registration sent first would add another wait of 900
    // ms or more and pass 1400.
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 1400);
}

} // namespace
