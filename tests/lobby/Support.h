// What the lobby and trace tests share: a private runtime folder and error file per test, child
// processes that are always reaped, and a recording stand-in for the game side of the lobby link.
#pragma once

#include "host/services/LobbyLink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Gives each test its own runtime folder (TILMORA_RUNTIME_DIR) and error file.
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string ErrorLog() const;
    std::string m_folder;

private:
    ztest::TempFolder m_scratch;
};

std::vector<std::string> ReadLines(const std::string& path);
// Polls until the condition holds or the time is up; the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
bool WaitForWindow(const char* windowClass, const char* title, int timeoutMs = 5000);
long long MillisecondsSince(std::chrono::steady_clock::time_point start);

// A peer program started with the test's environment; stopped (TERM, then KILL) and reaped.
class CChildProcess {
public:
    ~CChildProcess() { Stop(); }
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& outputFile = "");
    void Stop();

private:
    pid_t m_pid = -1;
};

std::string PeerProgram(const char* name);

// Records what the lobby link hands to the game, in order.
class CRecordingGame : public CLobbyGame {
public:
    std::vector<std::string> calls;
    int launchMode = 0;
    int connectResult = 1;

    void OnAccountNicknameReceived(const char* account, const char* nickname) override
    {
        calls.push_back(std::string("account ") + account + " " + nickname);
    }
    void OnEncodenicknameReceived(const char* text) override
    {
        calls.push_back(std::string("encoded ") + text);
    }
    void OnGameServerAddressReceived(const char* address, uint16_t port) override
    {
        calls.push_back(std::string("address ") + address + " " + std::to_string(port));
    }
    int Connect(const char* address, uint16_t port) override
    {
        calls.push_back(std::string("connect ") + address + " " + std::to_string(port));
        return connectResult;
    }
    int SendOutMessage(const char* message, int size) override
    {
        calls.push_back(std::string("out ") + message + " (" + std::to_string(size) + ")");
        return 1;
    }
    void PostToMainWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        calls.push_back("post " + std::to_string(message));
    }
    int LaunchMode() override { return launchMode; }
    void SetLaunchMode(int mode) override
    {
        launchMode = mode;
        calls.push_back("mode " + std::to_string(mode));
    }
    const char* StartupText(int index) override
    {
        static std::string texts[14];
        texts[index] = "startup" + std::to_string(index);
        return texts[index].c_str();
    }
    void ShowConnectFailure() override { calls.push_back("connect failure"); }

    bool Saw(const std::string& call) const
    {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
};

// A window socket served by hand, outside the IPC layer: it listens where the window of that class
// and title would, and a thread runs serve(listening socket, stop flag) until the object goes.
class CRawWindow {
public:
    using Serve = std::function<void(int nListenFd, const std::atomic<bool>& bStop)>;
    CRawWindow(const char* pszClass, const char* pszTitle, Serve serve);
    ~CRawWindow();
    bool Ready() const { return m_bReady; }

private:
    std::string m_path;
    int m_listenFd = -1;
    bool m_bReady = false;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
