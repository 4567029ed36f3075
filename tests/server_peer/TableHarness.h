// The server peer's table mode run in a thread of the test over a socket pair, its log in memory.
#pragma once

#include "peers/server/Table.h"

#include <string>
#include <thread>

class InProcessTable {
public:
    InProcessTable() = default;
    InProcessTable(const InProcessTable&) = delete;
    InProcessTable& operator=(const InProcessTable&) = delete;
    ~InProcessTable();

    // Starts the table; the client end of the connection is ClientFd().
    bool Start(const TABLE_OPTIONS& options);
    int ClientFd() const { return m_fds[1]; }
    // Closes the client end, waits for the table to end and returns its exit status.
    int Finish();
    const std::string& Log() const { return m_Log; }
    const std::string& Error() const { return m_Error; }

private:
    int m_fds[2] = {-1, -1};
    std::thread m_Thread;
    FILE* m_pLog = nullptr;
    char* m_pBuffer = nullptr;
    size_t m_nSize = 0;
    int m_nExit = -1;
    std::string m_Log, m_Error;
};

// The server's END lines with the hidden tiles of the other seats put as the client sees them.
std::vector<std::string> VisibleEndLines(const std::string& log);
