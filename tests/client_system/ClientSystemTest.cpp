// The game client in the whole system: the program (headless, on its settable clock) with the
// real client, connection, resource and avatar libraries, the stand-in lobby with a join session
// and the game server peer playing a scenario. The peer checks every line the client sends.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kLogin = "expect 123 SC7788\nexpect 104 tbq50002 player07 Nick07\n";
const std::string kJoin = kLogin + "send 107 2011.05.25 x\nexpect 103 107 0 ENCNICK01\n";
// Numbered texts 249 and 248 of the installation, in Big5.
const std::string kVersionBox =
    "\xaa\xa9\xa5\xbb\xbf\xf9\xbb\x7e\t"
    "\xaa\xa9\xa5\xbb\xa4\xa3\xb2\xc5, \xbd\xd0\xa7\xf3\xb7s\xb5{\xa6\xa1\n";

int MsSince(Clock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A child process in a process group of its own, killed at the latest when the object goes.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process()
    {
        if (m_pid > 0) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }

    bool Start(const std::vector<std::string>& argv, const std::string& folder,
               const std::map<std::string, std::string>& env, bool captureOut)
    {
        int fds[2] = {-1, -1};
        if (captureOut && pipe2(fds, O_CLOEXEC) != 0) return false;
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            setpgid(0, 0);
            if (captureOut) dup2(fds[1], STDOUT_FILENO);
            if (chdir(folder.c_str()) != 0) _exit(126);
            for (const auto& [name, value] : env)
                value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        setpgid(m_pid, m_pid);
        if (captureOut) {
            close(fds[1]);
            m_out = fds[0];
        }
        return true;
    }

    // The first stdout line, within timeoutMs.
    std::string FirstLine(int timeoutMs)
    {
        std::string text;
        const auto start = Clock::now();
        while (text.find('\n') == std::string::npos && MsSince(start) < timeoutMs) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, timeoutMs - MsSince(start)) <= 0) break;
            char c[64];
            ssize_t n = read(m_out, c, sizeof c);
            if (n <= 0) break;
            text.append(c, static_cast<size_t>(n));
        }
        return text.substr(0, text.find('\n'));
    }

    // The exit status; -1 after timeoutMs (then killed) or on a signal.
    int Wait(int timeoutMs, bool terminate = false)
    {
        if (m_pid <= 0) return -1;
        if (terminate) kill(m_pid, SIGTERM);
        const auto start = Clock::now();
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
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

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

class ClientSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.Make("tilmora-client-"));
        bin = tmp.Path() + "/bin";
        data = tmp.Path() + "/root/data";
        runtime = tmp.Path() + "/runtime";
        for (const std::string& d : {bin, data, runtime, tmp.Path() + "/c"})
            fs::create_directories(d);
        chmod(runtime.c_str(), 0700);
        fs::copy_file(std::string(ZARN_BIN_DIR) + "/Tilmora", bin + "/Tilmora");
        for (const char* lib : {"libRovask.so", "libVekRes.so", "libQuelbe.so", "libZarnClient.so"})
            fs::create_symlink(std::string(ZARN_BIN_DIR) + "/" + lib, bin + "/" + lib);
        // The generated installation: the tile packs and the language texts.
        for (const char* folder : {"Data/Regular", "Data/ChineseTrad"}) {
            fs::create_directories(data + "/" + folder);
            for (const auto& entry :
                 fs::directory_iterator(fs::path(ZARN_BUILD_DIR) / "data" / folder))
                fs::create_symlink(entry.path(),
                                   data + "/" + folder + "/" + entry.path().filename().string());
        }
        env = {{"TILMORA_RUNTIME_DIR", runtime},
               {"TILMORA_SHM_SCOPE", fs::path(tmp.Path()).filename().string()},
               {"TILMORA_C_DRIVE", tmp.Path() + "/c"},
               {"TILMORA_LIBRARY_PATH", ""},
               {"TILMORA_FRAME_KEY_PLUS", ""},
               {"TILMORA_FRAME_KEY_MINUS", ""}};
    }

    // Runs the scenario against the program driven by the headless script; returns the
    // program's exit status and keeps the peer's.
    int Run(const std::string& scenario, const std::string& script)
    {
        Write("scenario.txt", scenario);
        Write("script.txt", script);
        Process server, lobby, program;
        if (!server.Start({std::string(ZARN_BIN_DIR) + "/tilmora-server", "--port", "0",
                           "--timeout", "60000", tmp.Path() + "/scenario.txt"},
                          tmp.Path(), env, true))
            return -2;
        const std::string port = server.FirstLine(5000);
        if (!port.starts_with("PORT ")) return -3;
        if (!lobby.Start({std::string(ZARN_BIN_DIR) + "/zarn-lobby", "--session", "join",
                          "--account", "player07", "--nickname", "Nick07", "--server",
                          "127.0.0.1:" + port.substr(5), "--servcode", "SC7788", "--log",
                          tmp.Path() + "/lobby.txt"},
                         tmp.Path(), env, false))
            return -4;
        const auto start = Clock::now();
        bool up = false;
        while (!up && MsSince(start) < 5000) {
            for (const auto& entry : fs::directory_iterator(runtime))
                if (entry.path().filename().string().starts_with("DAZEVadi-")) up = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!up) return -5;
        std::map<std::string, std::string> programEnv = env;
        programEnv["TILMORA_BACKEND"] = "headless";
        programEnv["TILMORA_HEADLESS_SCRIPT"] = tmp.Path() + "/script.txt";
        programEnv["TILMORA_MESSAGEBOX_LOG"] = tmp.Path() + "/boxes.txt";
        programEnv["SDL_AUDIODRIVER"] = "dummy";
        if (!program.Start({bin + "/Tilmora"}, data, programEnv, false)) return -6;
        const int status = program.Wait(90000);
        serverStatus = server.Wait(5000);
        lobby.Wait(3000, true);
        return status;
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(tmp.Path() + "/" + name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name)
    {
        return ztest::ReadWholeFile(tmp.Path() + "/" + name);
    }

    ztest::TempFolder tmp;
    std::string bin, data, runtime;
    std::map<std::string, std::string> env;
    int serverStatus = -1;
};

// The script closes the window and then waits longer than any run lasts, so the program ends
// only through the client's own quit.
const std::string kCloseAfter = "close\nwait 100000000\n";

TEST_F(ClientSystem, LogsInJoinsKeepsAliveAfterAMinuteAndQuitsWhenTheWindowCloses)
{
    const int status =
        Run(kJoin + "expect 103 141\nexpect 105\nexpect-close\n", "wait 61000\n" + kCloseAfter);
    EXPECT_EQ(status, 0) << ztest::ReadWholeFile(data + "/ErrMsg.TXT");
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
