/*
 * Gives connection tests a scratch folder, a simple service, a log kept in memory, and helpers
 * that run a server object against a peer in a child process. A test calls Start, which returns
 * once the port has been read from the child's stdout, then runs frames through PumpUntil and
 * collects what arrived with TakeMessages. Wait reaps the child and yields its exit status. Start
 * writes its files into the current folder, so the fixture's SetUp has to come first.
 */
#include "Support.h"

#include "connection/ServerLog.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// Reads up to the next space or the end of the budget and leaves the cursor behind what it read.
// From "103 182 5" it returns 103 and the cursor stands at "182 5". The budget is passed by value,
// so the caller must reduce it by the distance moved. A zero byte does not stop the scan, but it
// ends the number.
int32_t CTestService::PopInt32(char** ppCursor, int nBudget)
{
    if (!ppCursor || !*ppCursor || nBudget <= 0) return 0;
    char field[4096];
    int n = 0;
    char* p = *ppCursor;
    while (nBudget > 0) {
        char c = *p++;
        --nBudget;
        if (c == ' ') break;
        // Characters past 4095 are consumed but not stored, which keeps room for the zero.
        if (n < 4095) field[n++] = c;
    }
    *ppCursor = p;
    field[n] = '\0';
    long long v = std::strtoll(field, nullptr, 10);
    // Out-of-range numbers are clamped, not wrapped: "3000000000" gives 2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return static_cast<int32_t>(v);
}

int CTestService::LoadRCString(int nID, char* pszBuffer, int nSize)
{
    if (!pszBuffer || nSize <= 0) return 0;
    pszBuffer[0] = '\0';
    return 0;
}

// Both character types are char here, so one plain copy serves both directions. The destination
// must have room for the source and its zero.
int CTestService::CharToTCharCopy(char* pszDest, const char* pszSource)
{
    if (!pszDest || !pszSource) return 0;
    std::strcpy(pszDest, pszSource);
    return 1;
}

int CTestService::TCharToCharCopy(char* pszDest, const char* pszSource)
{
    return CharToTCharCopy(pszDest, pszSource);
}

// Text beyond 4095 characters is cut.
void CTestLog::LogPrintf(const char* format, ...)
{
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines.emplace_back(text);
}

bool CTestLog::Has(const std::string& line) const
{
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

void ConnectionFixture::SetUp()
{
    ASSERT_TRUE(m_Scratch.MakeAndEnter("zconn-"));
    m_Folder = m_Scratch.Path();
}

// The log files are closed before their folder is removed. The clock is shared by the process, so
// one set by a test must not reach the next.
void ConnectionFixture::TearDown()
{
    CloseServerLogFiles();
    SetServerLogClock(nullptr);
    m_Scratch.Remove();
}

std::string ConnectionFixture::ErrorLog() const
{
    return ztest::ReadWholeFile(m_Folder + "/error.log");
}

PeerProcess::~PeerProcess()
{
    // A timeout of 0 checks once and kills a child that is still running, so the destructor
    // neither lingers nor leaves a zombie.
    if (m_Pid > 0) Wait(0);
}

bool PeerProcess::Start(const std::string& scenario, int timeoutMs)
{
    static int s_nCount = 0;
    std::string name = "scenario" + std::to_string(++s_nCount) + ".txt";
    std::ofstream(name, std::ios::binary) << scenario;
    // The absolute path keeps Errors working after a change of the current folder.
    m_ErrFile = std::filesystem::absolute("peer" + std::to_string(s_nCount) + ".err").string();

    int out[2];
    // Both ends close in the child on exec; the copy made as its stdout stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, m_ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string program = std::string(ZARN_BIN_DIR) + "/tilmora-server";
    std::string timeout = std::to_string(timeoutMs);
    char* argv[] = {program.data(), const_cast<char*>("--timeout"), timeout.data(), name.data(),
                    nullptr};
    int rc = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv, environ);
    // Once the parent's write end is closed as well, a child that exits early shows up as end of
    // file in the read loop.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        m_Pid = -1;
        ::close(out[0]);
        return false;
    }
    // The first line is "PORT <n>".
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Waiting in slices of 100 ms lets the loop notice the deadline while the child is silent.
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[64];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    unsigned port = 0;
    // On failure here m_Pid stays set, so the destructor still reaps the child.
    if (std::sscanf(line.c_str(), "PORT %u", &port) != 1 || port == 0 || port > 65535) return false;
    m_wPort = static_cast<uint16_t>(port);
    return true;
}

int PeerProcess::Wait(int timeoutMs)
{
    if (m_Pid <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(m_Pid, &status, WNOHANG);
        if (r == m_Pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &status, 0);
            m_Pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Forgetting the pid makes a second Wait return -1 instead of waiting for a number that may be
    // reused. A child ended by a signal also gives -1.
    m_Pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PeerProcess::Errors() const { return ztest::ReadWholeFile(m_ErrFile); }

// Runs at least one frame, and checks done() before the deadline so that success on the last frame
// counts.
bool PumpUntil(CMJServer& server, const std::function<bool()>& done, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        server.Update();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<std::string> TakeMessages(CMJServer& server)
{
    std::vector<std::string> texts;
    for (int guard = 0; guard < 10000; ++guard) {
        char buffer[4096];
        // Set again for every call, since it passes the capacity in and the message size out.
        int size = sizeof buffer;
        int n = server.GetReceiveMessage(buffer, &size);
        if (n == 0 && size == 0) break;
        EXPECT_EQ(n, size);
        if (n != size) break;
        texts.emplace_back(buffer, ::strnlen(buffer, static_cast<size_t>(n)));
    }
    return texts;
}

int SendText(CMJServer& server, const std::string& text)
{
    return server.SendOutMessage(text.c_str(), static_cast<int>(text.size()) + 1);
}
