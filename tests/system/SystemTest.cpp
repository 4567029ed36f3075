// The whole system as separate processes in a private runtime folder: the game server peer playing
// a scenario, the stand-in lobby with a join session, and the program (headless) with its real
// server-connection, resource and avatar libraries and the client double. The lobby hands the
// program its options, command line, account and the server's address; the program connects,
// sends the service-code line ahead of the client's log-in and ends through the quit request.
#include "support/ProgramInstall.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using ztest::ChildProcess;
using ztest::MsSince;
using Clock = ztest::SteadyClock;

// Program string 2 (the caption of every box) and string 12 (the connect failure).
const std::string kCaption = "Tilmora \xB3\xC2\xB1N"; // Tilmora 麻將
const std::string kBox12 = "\xB3s\xBDu\xB9"
                           "C\xC0\xB8\xA6\xF8\xAA"
                           "A\xBE\xB9\xA5\xA2\xB1\xD1!"; // 連線遊戲伺服器失敗!

const std::string kServiceCode = "SC7788";

class System : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client double beside the real libraries; of the installation only the tile packs.
        ASSERT_TRUE(install.Make("tilmora-system-",
                                 std::string(PROGRAM_DOUBLES_DIR) + "/libZarnClient.so",
                                 ztest::ProgramInstall::Data::TilePacks));
    }

    // Starts the game server peer on a port of its choice; 0 when it did not come up.
    int StartServer(const std::string& scenario)
    {
        install.Write("scenario.txt", scenario);
        return install.StartServer(server, {"--timeout", "8000", install.Path("scenario.txt")});
    }

    // Starts the lobby with a join session towards the port given; false when its window did not
    // come up.
    bool StartLobby(int port) { return install.StartLobby(lobby, port); }

    // Runs the program without a command line (so it asks the lobby for one) and the headless
    // script given; the exit status, -1 after timeoutMs.
    int RunProgram(const std::string& script, int timeoutMs)
    {
        install.Write("script.txt", script);
        std::map<std::string, std::string> programEnv =
            install.HeadlessEnv(install.Path("script.txt"));
        programEnv["TILMORA_TEST_JOURNAL"] = install.Path("journal.txt");
        programEnv["TILMORA_TEST_LOGIN"] = "1";
        ChildProcess program;
        if (!install.StartProgram(program, programEnv)) return -1;
        return program.Wait(timeoutMs);
    }

    std::string Read(const std::string& name) { return install.Read(name); }
    std::string ErrorFile() { return install.ErrorFile(); }

    // Checks that the lines come in this order in text, each after the one before.
    static void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines) {
            size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos)
                << "missing or out of order: \"" << line << "\" in\n"
                << text;
            at = found + line.size();
        }
    }

    // The lobby's view of the start-up: options, command line, the lists, the window
    // registration, the join session, then the request for the service code.
    void ExpectLobbyConversation()
    {
        const std::string log = Read("lobby.txt");
        std::vector<std::string> order = {"recv 25 ", "answer 25 ", "recv 28 ", "answer 28 "};
        for (int i = 0; i < 14; ++i)
            order.push_back("recv 30 " + std::to_string(std::to_string(i).size() + 1) + " " +
                            std::to_string(i));
        order.insert(order.end(), {"recv 23 ", "recv 1 ", "send 3 11 JoinSession",
                                   "recv 35 20 GAMEINFO 0 SERVCODE", "answer 35 "});
        ExpectInOrder(log, order);
    }

    ztest::ProgramInstall install;
    ChildProcess server, lobby;
};

TEST_F(System, TheProgramJoinsTheServerSendsTheServiceCodeFirstAndEndsThroughTheQuitRequest)
{
    // The service code, then the client's log-in with the lobby's account; a welcome back; then
    // the quit request from the window's close, after which the program's library closes.
    const int port = StartServer("expect 123 " + kServiceCode +
                                 "\n"
                                 "expect-kind -\n"
                                 "expect 104 tbq50002 player07 Nick07\n"
                                 "send 107 2011.05.25 x\n"
                                 "expect 105\n"
                                 "expect-close\n");
    ASSERT_GT(port, 0);
    ASSERT_TRUE(StartLobby(port));

    // The headless script runs on the program's own clock, which moves 1 ms a loop pass; the long
    // wait behind the close outlasts the run's time-out, so the program ends only through its own
    // quit path. The double sends its quit request once the server has greeted it.
    const auto start = Clock::now();
    const int status = RunProgram("wait 10\nclose\nwait 100000000\n", 8000);
    EXPECT_EQ(status, 0) << "ran " << MsSince(start) << " ms\n"
                         << Read("journal.txt") << ErrorFile();
    EXPECT_EQ(server.Wait(3000), 0);
    EXPECT_EQ(lobby.Stop(3000), 0);

    EXPECT_EQ(Read("boxes.txt"), "");
    EXPECT_EQ(ErrorFile(), "");
    EXPECT_EQ(ztest::ReadWholeFile(install.data + "/error.log"), "");
    ExpectLobbyConversation();
    // The client heard of the account and the address before the connect, got the server's line,
    // and after its quit request the library's exit notice; the window went last.
    const std::string journal = Read("journal.txt");
    ExpectInOrder(journal, {"register 1\n", "account player07 Nick07\n",
                            "address 127.0.0.1 " + std::to_string(port) + "\n", "connected\n",
                            "received 107 2011.05.25 x\n", "received 103 207 5\n", "exit "});
    ExpectInOrder(journal, {"quit ", "received 103 207 5\n"});
    size_t notice = journal.find("received 103 207 5\n");
    EXPECT_EQ(journal.find("received 103 207 5\n", notice + 1), std::string::npos)
        << "a second exit notice";
}

TEST_F(System, AServerAddressNobodyListensOnShowsBoxTwelveAndTheProgramRunsOn)
{
    // A bound socket that does not listen: a connect to its port is refused.
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    ASSERT_TRUE(StartLobby(port));

    // A few thousand loop passes of the program's own clock, then the end of the script.
    const int status = RunProgram("wait 20000\nquit\n", 8000);
    close(holder);
    EXPECT_EQ(status, 0) << Read("journal.txt") << ErrorFile();
    EXPECT_EQ(lobby.Stop(3000), 0);

    EXPECT_EQ(Read("boxes.txt"), kCaption + "\t" + kBox12 + "\n");
    EXPECT_NE(
        ErrorFile().find("CLobbyServer::Connect 127.0.0.1 " + std::to_string(port) + " Fail!"),
        std::string::npos)
        << ErrorFile();
    ExpectLobbyConversation();
    const std::string journal = Read("journal.txt");
    ExpectInOrder(journal, {"account player07 Nick07\n",
                            "address 127.0.0.1 " + std::to_string(port) + "\n", "exit "});
    // The program drew frames on after the failure, until the script ended it.
    const size_t box = journal.find("address ");
    ASSERT_NE(box, std::string::npos);
    int framesAfter = 0;
    for (size_t at = journal.find("frame ", box); at != std::string::npos;
         at = journal.find("frame ", at + 1))
        ++framesAfter;
    EXPECT_GE(framesAfter, 10) << journal;
    EXPECT_EQ(journal.find("connected"), std::string::npos);
    EXPECT_EQ(journal.find("received"), std::string::npos);
}

} // namespace
