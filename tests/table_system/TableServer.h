// The stand-in game server as a child process in its table mode, and the real server-connection
// library loaded by name like the program loads it.
#pragma once

#include "interfaces/MJClient.h"
#include "interfaces/MJServer.h"

#include <cstdlib>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tabletest {

// The stand-in server as a child process; its first stdout line names its port.
class ServerProcess {
public:
    ~ServerProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    int Start(const std::vector<std::string>& args)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return 0;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
        std::string line;
        char c = 0;
        pollfd p{m_out, POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0 &&
               read(m_out, &c, 1) == 1)
            line += c;
        return line.starts_with("PORT ") ? std::atoi(line.c_str() + 5) : 0;
    }
    // The exit status once it ended, -1 while it runs.
    int Poll()
    {
        int status = 0;
        if (m_pid <= 0) return m_status;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return -1;
        m_pid = -1;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = -1;
};

// The server-connection library, loaded by name like the program loads it.
class ServerLibrary {
public:
    ServerLibrary()
    {
        m_handle =
            dlopen((std::string(ZARN_BIN_DIR) + "/libRovask.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) return;
        auto load = reinterpret_cast<PFN_LoadServer>(dlsym(m_handle, "LoadServer"));
        m_release = reinterpret_cast<PFN_ReleaseServer>(dlsym(m_handle, "ReleaseServer"));
        if (load) server = load();
    }
    ~ServerLibrary()
    {
        if (server && m_release) m_release(server);
        if (m_handle) dlclose(m_handle);
    }
    CMJServer* server = nullptr;

private:
    void* m_handle = nullptr;
    PFN_ReleaseServer m_release = nullptr;
};

// Every message the client queued, handed to the server library.
inline void SendAll(CMJServer& server, CMJClient& client)
{
    char buffer[4096];
    for (;;) {
        int size = sizeof buffer;
        if (client.GetSendMessage(buffer, &size) <= 0) break;
        server.SendOutMessage(buffer, size);
    }
}

// The server library's last sends (the quit), then the server's exit status (-1 while it runs).
inline int FinishServer(ServerProcess& process, CMJServer& server)
{
    for (int i = 0; i < 20 && process.Poll() < 0; ++i) {
        server.Update();
        usleep(5000);
    }
    return process.Poll();
}

// The stand-in server in table mode for the account "p0", logging to the file, with the options
// after its table-mode ones; its port, or 0 when it did not start.
inline int StartTableServer(ServerProcess& process, const std::string& logPath,
                            const std::vector<std::string>& options)
{
    std::vector<std::string> args = {std::string(ZARN_BIN_DIR) + "/tilmora-server",
                                     "--table",
                                     "--port",
                                     "0",
                                     "--timeout",
                                     "10000",
                                     "--log",
                                     logPath,
                                     "--account",
                                     "p0"};
    args.insert(args.end(), options.begin(), options.end());
    const int port = process.Start(args);
    return port > 0 ? port : 0;
}

} // namespace tabletest
