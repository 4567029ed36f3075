// The whole system as separate processes in a private runtime folder: the game server peer playing
// a scenario, the stand-in lobby with a join session, and the program (headless) with its real
// server-connection, resource and avatar libraries and the client double. The lobby hands the
// program its options, command line, account and the server's address; the program connects,
// sends the service-code line ahead of the client's log-in and ends through the quit request.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Program string 2 (the caption of every box) and string 12 (the connect failure).
const std::string kCaption = "Tilmora \xB3\xC2\xB1N"; // Tilmora 麻將
const std::string kBox12 = "\xB3s\xBDu\xB9"
                           "C\xC0\xB8\xA6\xF8\xAA"
                           "A\xBE\xB9\xA5\xA2\xB1\xD1!"; // 連線遊戲伺服器失敗!

const std::string kServiceCode = "SC7788";

int MsSince(Clock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// One child process in a process group of its own; killed and reaped at the latest when the object goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (m_pid > 0) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }

    // Starts argv[0] in folder with the environment changed by env; stdout comes to this process
    // through a pipe when captureOut is set.
    bool Start(const std::vector<std::string>& argv, const std::string& folder,
               const std::map<std::string, std::string>& env, bool captureOut = false)
    {
        int pipeFds[2] = {-1, -1};
        if (captureOut && pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            setpgid(0, 0);
            if (captureOut) {
                dup2(pipeFds[1], STDOUT_FILENO);
                close(pipeFds[0]);
                close(pipeFds[1]);
            }
            if (chdir(folder.c_str()) != 0) _exit(126);
            for (const auto& [name, value] : env) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        setpgid(pid, pid);
        m_pid = pid;
        if (captureOut) {
            close(pipeFds[1]);
            m_out = pipeFds[0];
        }
        return true;
    }

    // One line of the child's stdout, within timeoutMs.
    bool ReadLine(std::string* line, int timeoutMs)
    {
        const auto start = Clock::now();
        for (;;) {
            size_t newline = m_buffered.find('\n');
            if (newline != std::string::npos) {
                *line = m_buffered.substr(0, newline);
                m_buffered.erase(0, newline + 1);
                return true;
            }
            int left = timeoutMs - MsSince(start);
            if (m_out < 0 || left <= 0) return false;
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) return false;
            char chunk[256];
            ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0) return false;
            m_buffered.append(chunk, static_cast<size_t>(n));
        }
    }

    // The exit status, or -1 when the child did not end within timeoutMs (it is then killed) or
    // ended by a signal.
    int Wait(int timeoutMs)
    {
        if (m_pid <= 0) return -1;
        const auto start = Clock::now();
        int status = 0;
        for (;;) {
            pid_t r = waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) break;
            if (MsSince(start) > timeoutMs) {
                kill(-m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                m_pid = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Asks the child to end (SIGTERM) and waits for it.
    int Stop(int timeoutMs)
    {
        if (m_pid > 0) kill(m_pid, SIGTERM);
        return Wait(timeoutMs);
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffered;
};

class System : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.Make("tilmora-system-"));
        bin = tmp.Path() + "/bin";
        data = tmp.Path() + "/root/data";
        runtime = tmp.Path() + "/runtime";
        for (const std::string& d : {bin, data, runtime, tmp.Path() + "/c"})
            fs::create_directories(d);
        chmod(runtime.c_str(), 0700);
        // A copy of the program, so that its own folder is bin/, beside the real libraries and the
        // client double.
        fs::copy_file(std::string(ZARN_BIN_DIR) + "/Tilmora", bin + "/Tilmora");
        for (const char* lib : {"libRovask.so", "libVekRes.so", "libQuelbe.so"})
            fs::create_symlink(std::string(ZARN_BIN_DIR) + "/" + lib, bin + "/" + lib);
        fs::create_symlink(std::string(PROGRAM_DOUBLES_DIR) + "/libZarnClient.so",
                           bin + "/libZarnClient.so");
        // The tile packs of the generated installation, which the start-up builds first.
        const fs::path generated = fs::path(ZARN_BUILD_DIR) / "data/Data/Regular";
        fs::create_directories(data + "/Data/Regular");
        for (const auto& entry : fs::directory_iterator(generated)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".zmx") || name.ends_with("_zmx.txt"))
                fs::create_symlink(entry.path(), data + "/Data/Regular/" + name);
        }
        env = {
            {"TILMORA_RUNTIME_DIR", runtime},
            {"TILMORA_SHM_SCOPE", ZARN_SHM_TAG + fs::path(tmp.Path()).filename().string()},
            {"TILMORA_C_DRIVE", tmp.Path() + "/c"},
            {"TILMORA_LIBRARY_PATH", ""},
            {"TILMORA_FRAME_KEY_PLUS", ""},
            {"TILMORA_FRAME_KEY_MINUS", ""},
        };
    }

    // Starts the game server peer on a port of its choice; 0 when it did not come up.
    int StartServer(const std::string& scenario)
    {
        WriteFile(tmp.Path() + "/scenario.txt", scenario);
        if (!server.Start({std::string(ZARN_BIN_DIR) + "/tilmora-server", "--port", "0",
                           "--timeout", "8000", tmp.Path() + "/scenario.txt"},
                          tmp.Path(), env, true))
            return 0;
        std::string line;
        if (!server.ReadLine(&line, 5000) || !line.starts_with("PORT ")) return 0;
        return std::atoi(line.c_str() + 5);
    }

    // Starts the lobby with a join session towards the port given; false when its window did not
    // come up.
    bool StartLobby(int port)
    {
        if (!lobby.Start({std::string(ZARN_BIN_DIR) + "/zarn-lobby", "--session", "join",
                          "--account", "player07", "--nickname", "Nick07", "--server",
                          "127.0.0.1:" + std::to_string(port), "--servcode", kServiceCode, "--log",
                          tmp.Path() + "/lobby.txt"},
                         tmp.Path(), env))
            return false;
        const auto start = Clock::now();
        while (MsSince(start) < 5000) {
            for (const auto& entry : fs::directory_iterator(runtime))
                if (entry.path().filename().string().starts_with("DAZEVadi-")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Runs the program without a command line (so it asks the lobby for one) and the headless
    // script given; the exit status, -1 after timeoutMs.
    int RunProgram(const std::string& script, int timeoutMs)
    {
        WriteFile(tmp.Path() + "/script.txt", script);
        std::map<std::string, std::string> programEnv = env;
        programEnv["TILMORA_BACKEND"] = "headless";
        programEnv["TILMORA_HEADLESS_SCRIPT"] = tmp.Path() + "/script.txt";
        programEnv["TILMORA_MESSAGEBOX_LOG"] = tmp.Path() + "/boxes.txt";
        programEnv["TILMORA_TEST_JOURNAL"] = tmp.Path() + "/journal.txt";
        programEnv["TILMORA_TEST_LOGIN"] = "1";
        programEnv["SDL_AUDIODRIVER"] = "dummy";
        Child program;
        if (!program.Start({bin + "/Tilmora"}, data, programEnv)) return -1;
        return program.Wait(timeoutMs);
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Read(const std::string& name)
    {
        return ztest::ReadWholeFile(tmp.Path() + "/" + name);
    }
    std::string ErrorFile() { return ztest::ReadWholeFile(data + "/ErrMsg.TXT"); }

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

    ztest::TempFolder tmp;
    std::string bin, data, runtime;
    std::map<std::string, std::string> env;
    Child server, lobby;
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
    EXPECT_EQ(ztest::ReadWholeFile(data + "/error.log"), "");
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
