// The system tests' child processes: the program, the stand-in lobby and the stand-in server,
// each in a process group of its own with the environment changed as the test says.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ztest {

using SteadyClock = std::chrono::steady_clock;

// Milliseconds of real time since start.
int MsSince(SteadyClock::time_point start);

// One child process; killed (with its whole group) and reaped at the latest when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts argv[0] in folder. Each entry of env is set in the child, or removed from its
    // environment when its value is empty. captureOut hands the child's stdout to ReadLine;
    // a non-empty errorPath receives its stderr.
    bool Start(const std::vector<std::string>& argv, const std::string& folder,
               const std::map<std::string, std::string>& env, bool captureOut = false,
               const std::string& errorPath = "");

    // The next line of the child's stdout (without its line end), within timeoutMs.
    bool ReadLine(std::string* line, int timeoutMs);

    // The exit status, or -1 when the child ended by a signal or did not end within timeoutMs
    // (it is then killed).
    int Wait(int timeoutMs);
    // Asks the child to end (SIGTERM) and waits for it.
    int Stop(int timeoutMs);
    // Kills the child's group at once; Wait reaps it.
    void Kill();
    // True while the child has not been reaped and has not ended.
    bool Running();
    // True when the last Wait ran out of time and killed the child.
    bool TimedOut() const { return m_bTimedOut; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = -1;
    bool m_bTimedOut = false;
    std::string m_buffered;
};

} // namespace ztest
