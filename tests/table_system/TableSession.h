// A table session on the program's own service over the installation tree: the game object in
// this process on a clock of the session's own (66 ms a frame), the real server-connection
// library, and the stand-in server in table mode as a child process. The session runs the
// host's pump frame by frame and clicks widgets as a player would.
#pragma once

#include "table_system/InstalledTable.h"
#include "table_system/TableServer.h"

#include "gui/Gui.h"
#include "host/services/ServiceClientW32.h"
#include "support/TempFolder.h"
#include "table/Zarn.h"
#include "table_messages/TableHarness.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace tabletest {

class TableSession {
public:
    TableSession() : m_before(std::filesystem::current_path()) {}
    ~TableSession()
    {
        game.reset();
        guiResetState();
        std::filesystem::current_path(m_before);
    }

    // Starts the server with the table-mode options and makes the game object for the launch
    // mode; the program's start (OnInitial) is the caller's, after the game options.
    bool Start(const std::vector<std::string>& serverOptions, int nExecuteMode)
    {
        if (!m_tmp.Make("tilmora-session-")) return false;
        m_logPath = m_tmp.Path() + "/server.log";
        m_nPort = StartTableServer(m_process, m_logPath, serverOptions);
        if (m_nPort <= 0 || !m_library.server) return false;
        std::filesystem::current_path(ZARN_BUILD_DIR "/data");
        service.LoadResourceTables();
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
        game->ExecuteMode(nExecuteMode);
        game->OnAccount_NicknameReceived("p0", "N0");
        return true;
    }

    // What the host does when the lobby hands over the server's address.
    bool Connect()
    {
        CMJServer& server = *m_library.server;
        server.AttachLog(&m_serverLog);
        server.AttachServiceInterface(&service);
        server.OnInitial();
        game->OnEncodenicknameReceived("enc");
        game->OnGameServerAddressReceived("127.0.0.1", static_cast<uint16_t>(m_nPort));
        if (!server.Connect("127.0.0.1", static_cast<uint16_t>(m_nPort))) return false;
        game->OnGameServerConnected();
        return true;
    }

    // One pass of the host's pump and a drawn frame, 66 ms on; false once the server ended.
    bool Frame()
    {
        service.dwNow += 66;
        CMJServer& server = *m_library.server;
        server.Update();
        game->UpdateData();
        game->UpdateGraphic();
        game->UpdateInput();
        char buffer[4096];
        for (;;) {
            int size = sizeof buffer;
            if (server.GetReceiveMessage(buffer, &size) <= 0) break;
            game->OnReveiveMessage(buffer, size);
        }
        SendAll(server, *game);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return m_process.Poll() < 0;
    }

    // Frames until the condition holds (true), the server ends or the time is up (false).
    bool RunUntil(const std::function<bool()>& done, int nSeconds = 30)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            if (!Frame()) return done();
        }
        return false;
    }

    // A press and release of the left button at the widget's middle.
    void Click(CGObject* pWidget) { tabletest::Click(*game, pWidget); }

    std::string ServerLog() const { return ztest::ReadWholeFile(m_logPath); }
    bool Heard(const std::string& line) const
    {
        return ServerLog().find(line) != std::string::npos;
    }
    // The server's exit status after the library's last sends.
    int Finish() { return FinishServer(m_process, *m_library.server); }

    SessionService service;
    CaptureLog log;
    std::unique_ptr<CZarn> game;

private:
    std::filesystem::path m_before;
    ztest::TempFolder m_tmp;
    std::string m_logPath;
    ServerProcess m_process;
    ServerLibrary m_library;
    CaptureLog m_serverLog;
    int m_nPort = 0;
};

} // namespace tabletest
