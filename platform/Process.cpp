/*
 * Spawns a program and leaves a detached thread waiting for its end, so the caller never blocks
 * and the exit status is dropped.
 */
#include "platform/Process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    // argv needs writable strings, so it points into these copies, which must stay unchanged until
    // the spawn returns.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
