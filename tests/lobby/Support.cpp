/*
 * Gives the lobby tests a scratch folder, waits, child processes and bare window sockets. SetUp
 * points the runtime directory and the error file into a fresh folder and puts the shared
 * LobbyLink() back to its starting state, so that no test sees the one before. The waits poll
 * every 10 ms. CChildProcess holds one child from Start to Stop, and CRawWindow runs the given
 * function on a thread until its destructor sets the stop flag.
 */
#include "tests/lobby/Support.h"

#include "support/ErrorFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/Ipc.h"

extern char** environ;

// In /tmp whatever TMPDIR says: a peer of another user has to reach the sockets below it.
void LobbyTest::SetUp()
{
    ASSERT_TRUE(m_scratch.Make("/tmp/zarn-lobby-test-"));
    m_folder = m_scratch.Path();
    setenv("TILMORA_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
    ztest::UseErrorFileIn(m_folder);
    LobbyLink().Reset();
    LobbyLink().Attach(nullptr, nullptr);
    LobbyLink().SetWindow(nullptr);
    LobbyLink().SetTimeout(kLobbyTimeoutMs);
}

void LobbyTest::TearDown() { m_scratch.Remove(); }

std::string LobbyTest::ErrorLog() const
{
    return ztest::ReadWholeFile(ztest::ErrorFileIn(m_folder));
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        // The last look after the deadline still catches a condition that came true during the
        // final sleep.
        if (MillisecondsSince(start) > timeoutMs) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool WaitForWindow(const char* windowClass, const char* title, int timeoutMs)
{
    return WaitFor([&] { return IpcFindWindow(windowClass, title); }, timeoutMs);
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

std::string PeerProgram(const char* name) { return std::string(ZARN_BIN_DIR) + "/" + name; }

bool CChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outputFile)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings in words, which must stay unchanged until posix_spawn
    // has returned.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The pid is not defined after a failed spawn. Setting it to -1 keeps Stop from signalling a
    // process that is not ours.
    if (rc != 0) m_pid = -1;
    return rc == 0;
}

void CChildProcess::Stop()
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status;
    auto start = std::chrono::steady_clock::now();
    // A result of 0 means that the child is still running. Once it has ended, this call also
    // collects it, so no zombie remains. After 4 seconds SIGKILL ends a child that ignored
    // SIGTERM.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (MillisecondsSince(start) > 4000) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}

CRawWindow::CRawWindow(const char* pszClass, const char* pszTitle, Serve serve)
{
    m_path = IpcWindowPath(pszClass, pszTitle);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_bReady = m_listenFd >= 0 &&
               bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               listen(m_listenFd, 4) == 0;
    // The thread starts only once the socket is listening, so the function never gets a descriptor
    // it cannot accept on.
    if (m_bReady) m_thread = std::thread([this, serve] { serve(m_listenFd, m_bStop); });
}

CRawWindow::~CRawWindow()
{
    // The flag must be set before the join, or the thread would not end. The descriptor is closed
    // after it, because the thread uses it until then.
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listenFd >= 0) close(m_listenFd);
    unlink(m_path.c_str());
}
