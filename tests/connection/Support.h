// Shared pieces of the connection tests: a service with the operations the library uses, a log
// sink that keeps its lines, a scratch current folder per test, and the game server peer as a
// child process.
#pragma once

#include "connection/LobbyServer.h"
#include "interfaces/LogW32.h"
#include "interfaces/MJServer.h"
#include "support/NullService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class CTestService : public CNullService {
public:
    int32_t PopInt32(char** ppCursor, int nBudget) override;
    int LoadRCString(int nID, char* pszBuffer, int nSize) override;
    int CharToTCharCopy(char* pszDest, const char* pszSource) override;
    int TCharToCharCopy(char* pszDest, const char* pszSource) override;
};

class CTestLog : public CLogW32 {
public:
    void LogPrintf(const char* format, ...) override;
    bool Has(const std::string& line) const;
    std::vector<std::string> lines;
};

// Every test runs in a scratch folder of its own, where the library's log files land.
class ConnectionFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string ErrorLog() const; // the content of "error.log"

    std::string m_Folder;

private:
    ztest::TempFolder m_Scratch;
};

// A scratch folder and one server object with the test service and log attached, set up as the
// program sets it up (OnInitial run).
class ServerFixture : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        m_pServer = new CLobbyServer;
        m_pServer->AttachLog(&m_Log);
        m_pServer->AttachServiceInterface(&m_Service);
        m_pServer->OnInitial();
    }
    void TearDown() override
    {
        delete m_pServer;
        ConnectionFixture::TearDown();
    }

    CTestService m_Service;
    CTestLog m_Log;
    CLobbyServer* m_pServer = nullptr;
};

// The game server peer, started on a scenario text; always reaped.
class PeerProcess {
public:
    ~PeerProcess();
    // Writes the scenario into the current folder, starts the peer and reads its port.
    bool Start(const std::string& scenario, int timeoutMs = 5000);
    uint16_t Port() const { return m_wPort; }
    // The peer's exit status, or -1 when it had to be killed after timeoutMs.
    int Wait(int timeoutMs = 5000);
    std::string Errors() const; // what the peer wrote on stderr

private:
    pid_t m_Pid = -1;
    uint16_t m_wPort = 0;
    std::string m_ErrFile;
};

// Frames of the server object, 1 ms apart, until done() holds or timeoutMs pass.
bool PumpUntil(CMJServer& server, const std::function<bool()>& done, int timeoutMs = 3000);
// The receive loop of the program's pump: every message waiting, as text up to its first zero.
std::vector<std::string> TakeMessages(CMJServer& server);
// Sends a text with its terminating zero, as the client's messages are.
int SendText(CMJServer& server, const std::string& text);
