// The game client in the whole system: the program (headless, on its settable clock) with the
// real client, connection, resource and avatar libraries, the stand-in lobby with a join session
// and the game server peer playing a scenario. The peer checks every line the client sends.
#include "support/ProgramInstall.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ztest::ChildProcess;

const std::string kLogin = "expect 123 SC7788\nexpect 104 tbq50002 player07 Nick07\n";
const std::string kJoin = kLogin + "send 107 2011.05.25 x\nexpect 103 107 0 ENCNICK01\n";
// Numbered texts 249 and 248 of the installation, in Big5.
const std::string kVersionBox =
    "\xaa\xa9\xa5\xbb\xbf\xf9\xbb\x7e\t"
    "\xaa\xa9\xa5\xbb\xa4\xa3\xb2\xc5, \xbd\xd0\xa7\xf3\xb7s\xb5{\xa6\xa1\n";

class ClientSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.Make("tilmora-client-", ztest::ProgramInstall::RealClient(),
                                 ztest::ProgramInstall::Data::Everything));
    }

    // Runs the scenario against the program driven by the headless script; returns the
    // program's exit status and keeps the peer's.
    int Run(const std::string& scenario, const std::string& script)
    {
        install.Write("scenario.txt", scenario);
        install.Write("script.txt", script);
        ChildProcess server, lobby, program;
        const int port =
            install.StartServer(server, {"--timeout", "60000", install.Path("scenario.txt")});
        if (port <= 0) return -3;
        if (!install.StartLobby(lobby, port)) return -5;
        if (!install.StartProgram(program, install.HeadlessEnv(install.Path("script.txt"))))
            return -6;
        const int status = program.Wait(90000);
        serverStatus = server.Wait(5000);
        lobby.Stop(3000);
        return status;
    }

    std::string Read(const std::string& name) { return install.Read(name); }

    ztest::ProgramInstall install;
    int serverStatus = -1;
};

// The script closes the window and then waits longer than any run lasts, so the program ends
// only through the client's own quit.
const std::string kCloseAfter = "close\nwait 100000000\n";

TEST_F(ClientSystem, LogsInJoinsKeepsAliveAfterAMinuteAndQuitsWhenTheWindowCloses)
{
    const int status =
        Run(kJoin + "expect 103 141\nexpect 105\nexpect-close\n", "wait 61000\n" + kCloseAfter);
    EXPECT_EQ(status, 0) << install.ErrorFile();
    EXPECT_EQ(serverStatus, 0);
    EXPECT_EQ(Read("boxes.txt"), "");
}

TEST_F(ClientSystem, AnotherProtocolVersionShowsTheBoxAndQuits)
{
    const int status =
        Run(kLogin + "send 107 2011.05.24 x\nexpect 105\nexpect-close\n", "wait 100000000\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(serverStatus, 0);
    EXPECT_EQ(Read("boxes.txt"), kVersionBox);
}

TEST_F(ClientSystem, EveryExitReasonIsAcknowledgedAndOnlyAnUnknownOneQuits)
{
    struct ExitCase {
        const char* notice;
        bool quits;
    };
    const ExitCase cases[] = {
        {"103 207 0 cycle", false}, {"103 207 1 kicked", false}, {"103 207 2 cycle", false},
        {"103 207 3 cycle", false}, {"103 207 4 closed", false}, {"103 207 5", false},
        {"103 207 9", true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.notice);
        // Without a quit of its own the client waits for the window's close.
        const std::string script = c.quits ? "wait 100000000\n" : "wait 3000\n" + kCloseAfter;
        const int status =
            Run(kJoin + "send " + c.notice + "\nexpect 103 143 207\nexpect 105\nexpect-close\n",
                script);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(serverStatus, 0);
    }
}

} // namespace
