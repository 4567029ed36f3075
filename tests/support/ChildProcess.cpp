/*
 * Runs a program as a child in its own process group and collects its output and exit status.
 * Start forks and sets up the child; ReadLine takes lines from the pipe, keeping the rest in
 * m_buffered. Running does the reaping that Wait and Stop build on, and m_pid falls back to -1
 * once the child is reaped, so that no signal goes to a number the system may have given away
 * again.
 */
#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ztest {

int MsSince(SteadyClock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& folder,
                         const std::map<std::string, std::string>& env, bool captureOut,
                         const std::string& errorPath)
{
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps the pipe out of other programs started meanwhile; the copy that dup2
    // makes for stdout stays open.
    if (captureOut && pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        setpgid(0, 0);
        if (captureOut) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        if (!errorPath.empty()) {
            // Opened before chdir, so a relative errorPath counts from the parent's folder.
            const int fd = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // _exit skips the exit handlers and stream buffers copied from the parent. The codes
            // 125, 126 and 127 tell which step failed.
            if (fd < 0) _exit(125);
            dup2(fd, STDERR_FILENO);
            close(fd);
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
    // Both sides set the group, so that a kill right after the start already reaches it.
    setpgid(pid, pid);
    m_pid = pid;
    m_status = -1;
    if (captureOut) {
        // While the parent held this end open, a read would never see the end of the child's
        // output.
        close(pipeFds[1]);
        m_out = pipeFds[0];
    }
    return true;
}

bool ChildProcess::ReadLine(std::string* line, int timeoutMs)
{
    const auto start = SteadyClock::now();
    for (;;) {
        const size_t newline = m_buffered.find('\n');
        if (newline != std::string::npos) {
            *line = m_buffered.substr(0, newline);
            m_buffered.erase(0, newline + 1);
            return true;
        }
        // Checked after the buffer, so a line already received is returned even with a timeout of
        // 0.
        const int left = timeoutMs - MsSince(start);
        if (m_out < 0 || left <= 0) return false;
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) return false;
        char chunk[256];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0) return false;
        m_buffered.append(chunk, static_cast<size_t>(n));
    }
}

bool ChildProcess::Running()
{
    if (m_pid <= 0) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
    m_pid = -1;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int ChildProcess::Wait(int timeoutMs)
{
    const auto start = SteadyClock::now();
    while (Running()) {
        if (MsSince(start) > timeoutMs) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            m_status = -1;
            m_bTimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

int ChildProcess::Stop(int timeoutMs)
{
    // SIGTERM goes to the child alone; the kill after a timeout reaches its whole group.
    if (m_pid > 0) kill(m_pid, SIGTERM);
    return Wait(timeoutMs);
}

void ChildProcess::Kill()
{
    if (m_pid > 0) kill(-m_pid, SIGKILL);
}

} // namespace ztest
