// The server peer as a program in table mode: its command line, the PORT line, a whole hand over
// TCP, and the --log file line for line against what crossed the connection.
#include "server_peer/TableClient.h"
#include "server_peer/TableHarness.h"
#include "platform/Socket.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program; Start passes it on so that the child
// inherits the test's environment.
extern char** environ;

namespace {

// The server program with the arguments; its port from the first stdout line (0 when none).
class ServerProgram {
public:
    // A test that stops early at a failed ASSERT still leaves no server behind. m_Pid is above
    // zero just while a child is unreaped; the check matters because kill with -1 would signal
    // every process the user may signal.
    ~ServerProgram()
    {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }

    // Returns 0 when the pipe or the spawn fails, or when no PORT line arrives. A child that did
    // start stays in m_Pid even then, so Wait can still fetch its exit code. The arguments come by
    // value since argv points into these very strings.
    int Start(std::vector<std::string> args)
    {
        args.insert(args.begin(), std::string(ZARN_BIN_DIR) + "/tilmora-server");
        int out[2];
        // Close-on-exec keeps both pipe ends out of the child; the dup2 action below makes a copy
        // on descriptor 1 without that flag, so stdout alone survives the exec.
        if (::pipe2(out, O_CLOEXEC) != 0) return 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        // The line may come in pieces, so reading goes on to the newline. Five seconds of silence
        // or end of file stops it; end of file can show up because the parent has already closed
        // its own write end.
        while (rc == 0 && line.find('\n') == std::string::npos) {
            pollfd p{out[0], POLLIN, 0};
            char buffer[64];
            ssize_t n = ::poll(&p, 1, 5000) == 1 ? ::read(out[0], buffer, sizeof buffer) : 0;
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        // After a failed spawn the pid's value is unspecified, so it is reset before Wait or the
        // destructor could use it.
        if (rc != 0) m_Pid = -1;
        unsigned port = 0;
        return std::sscanf(line.c_str(), "PORT %u", &port) == 1 ? static_cast<int>(port) : 0;
    }

    // Polls up to 1000 times, 10 ms apart, so for about ten seconds. The result is the exit code,
    // or -1 for a death by signal or a timeout; after a timeout m_Pid is kept and the destructor
    // kills the child.
    int Wait()
    {
        int status = 0;
        for (int i = 0; i < 1000 && m_Pid > 0; ++i) {
            if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                // Once reaped, the pid may be given to another process, so it is forgotten here.
                m_Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t m_Pid = -1;
};

// The caller owns the returned socket and closes it.
int Connect(int port)
{
    int fd = SockOpenStream();
    if (fd != INVALID_SOCKET_FD &&
        SockConnect(fd, SockParseIPv4("127.0.0.1"), htons(static_cast<uint16_t>(port))))
        return fd;
    SockClose(fd);
    return INVALID_SOCKET_FD;
}

// The prefix is cut off and the order kept, so the result compares directly with the client's own
// lists. An empty prefix matches each line and simply splits the text.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

} // namespace

TEST(ServerProgram, TableModeLogsEveryLineBothWaysAndTheMirrorOfEachHand)
{
    ztest::TempFolder folder;
    ASSERT_TRUE(folder.Make("zserver-"));
    std::string log = folder.Path() + "/server.log";
    ServerProgram server;
    int port = server.Start({"--table", "--seed", "22", "--hands", "2", "--port", "0", "--timeout",
                             "5000", "--log", log, "--account", "p0"});
    ASSERT_GT(port, 0);
    int fd = Connect(port);
    ASSERT_NE(fd, INVALID_SOCKET_FD);
    TableClient client(fd);
    EXPECT_TRUE(client.Play("p0")) << client.Failure();
    SockClose(fd);
    // The log is read after the server has exited, when nothing more can be added to it.
    EXPECT_EQ(server.Wait(), 0);

    std::string text = ztest::ReadWholeFile(log);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        EXPECT_TRUE(line.rfind("C: ", 0) == 0 || line.rfind("S: ", 0) == 0 ||
                    line.rfind("END ", 0) == 0)
            << line;
    EXPECT_EQ(text.back(), '\n');
    // The service code and the encoded nickname are never written.
    EXPECT_EQ(text.find("SECRET99"), std::string::npos);
    std::vector<std::string> sent = client.Sent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "123 SECRET99");
    sent[0] = "123 ***";
    EXPECT_EQ(sent[2], "103 107 0 ");
    sent[2] = "103 107 ***";
    EXPECT_EQ(LinesStartingWith(text, "C: "), sent);
    EXPECT_EQ(LinesStartingWith(text, "S: "), client.Received());
    // The client built its mirror from messages alone, so equality here checks the server's END
    // lines against what the player was told.
    EXPECT_EQ(VisibleEndLines(text), client.MirrorLines());
    // Each hand's mirror follows its money result.
    std::vector<std::string> all = LinesStartingWith(text, "");
    int hand = 0;
    for (size_t i = 0; i + 6 < all.size(); ++i) {
        if (all[i].rfind("S: 103 198 ", 0) != 0) continue;
        // For hand 1 the head is "END 1 ", six characters; with RESULT that makes twelve, so
        // substr(12) is the rest of the line and the comparison holds just when the line starts
        // with both.
        std::string head = "END " + std::to_string(++hand) + " ";
        EXPECT_EQ(all[i + 1], head + "RESULT" + all[i + 1].substr(head.size() + 6));
        for (int order = 0; order < 4; ++order)
            EXPECT_EQ(all[i + 2 + order].rfind(head + "SEAT " + std::to_string(order) + " ", 0), 0u)
                << all[i + 2 + order];
        EXPECT_EQ(all[i + 6].rfind(head + "DISCARDS ", 0), 0u);
        EXPECT_EQ(all[i + 7], "C: 103 134");
    }
    EXPECT_EQ(hand, 2);
    // Two hands of six lines: one RESULT, four SEAT and one DISCARDS.
    EXPECT_EQ(LinesStartingWith(text, "END ").size(), 2u * 6);
}

// Start also gives 0 for a server that is merely silent, so exit code 1 is what shows that the
// arguments were refused.
TEST(ServerProgram, BadCommandLinesAreRefused)
{
    std::vector<std::vector<std::string>> cases = {
        {"--table", "scenario.txt"},
        {"--table", "--hands", "0"},
        {"--table", "--seed", "x"},
        {"--table", "--flowers", "2"},
        {"--table", "--exit", "a"},
        {"--table", "--exit", "1:two words"},
        {},
        {"--table", "--account"},
        {"--table", "--watch", "1", "--create", "1"}, // a watcher creates nothing
        {"--table", "--watch", "1", "--private", "1"},
        {"--table", "--private", "2"},
        {"--table", "--pace", "-1"},
    };
    for (const auto& args : cases) {
        ServerProgram server;
        EXPECT_EQ(server.Start(args), 0);
        EXPECT_EQ(server.Wait(), 1) << (args.empty() ? "" : args.back());
    }
}

TEST(ServerProgram, ScenarioModeLogsTheLinesBothWaysToo)
{
    ztest::TempFolder folder;
    ASSERT_TRUE(folder.Make("zserver-"));
    std::string scenario = folder.Path() + "/scenario.txt";
    std::string log = folder.Path() + "/server.log";
    std::FILE* f = std::fopen(scenario.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The script pairs with the client's lines below: skip takes the 123 line, expect 104 the
    // login, and burst 2 sends its text twice with {n} as 1 and 2.
    std::fputs("skip\nexpect 104 tbq50002 p0 Nick\nsend 107 2011.05.25 x\nburst 2 103 155 1 "
               "n{n}\nexpect 105\n",
               f);
    std::fclose(f);
    ServerProgram server;
    int port = server.Start({"--timeout", "5000", "--log", log, scenario});
    ASSERT_GT(port, 0);
    int fd = Connect(port);
    ASSERT_NE(fd, INVALID_SOCKET_FD);
    TableClient client(fd);
    client.Send("123 SECRET99");
    client.Send("104 tbq50002 p0 Nick");
    std::string text;
    // One message from send and two from burst. Reading all three before 105 goes out fixes the
    // order of the log lines.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(client.Next(&text));
    client.Send("105");
    EXPECT_EQ(server.Wait(), 0);
    SockClose(fd);
    EXPECT_EQ(ztest::ReadWholeFile(log),
              "C: 123 ***\nC: 104 tbq50002 p0 Nick\nS: 107 2011.05.25 x\n"
              "S: 103 155 1 n1\nS: 103 155 1 n2\nC: 105\n");
}
