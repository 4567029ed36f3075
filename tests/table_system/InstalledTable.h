// A table against the stand-in server in table mode, with the client's parts in this process on
// the program's own service over the installation tree: the tile widgets come from the installed
// tile scripts and the screens from the installed dialog scripts, the clock is the test's own and
// a click arrives the way a player's does.
#pragma once

#include "table_messages/TableHarness.h"
#include "table_system/TableServer.h"

#include "gui/Gui.h"
#include "host/services/ServiceClientW32.h"
#include "support/TempFolder.h"
#include "table/Zarn.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tabletest {

// The program's service on a clock of the test's own, no key held; the pages it is asked to open
// are kept, not opened.
class SessionService : public CServiceClientW32 {
public:
    uint32_t dwNow = 0;
    std::vector<std::string> opened;
    uint32_t StartElapsedTime() override { return dwNow; }
    uint32_t ElapsedTime() override { return dwNow; }
    int GetKeyState_(int) override { return 0; }
    int OpenInExplorer(const char* pszAddress) override
    {
        opened.push_back(pszAddress ? pszAddress : "");
        return 33;
    }
};

// The installation tree as the current folder while the table lives.
class InDataFolder {
public:
    InDataFolder() : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(ZARN_BUILD_DIR "/data");
    }
    ~InDataFolder() { std::filesystem::current_path(m_before); }

private:
    std::filesystem::path m_before;
};

// A click as the program hands it over: the pointer onto the widget's middle, press, release.
inline void Click(CZarn& game, CGObject* pWidget)
{
    if (!pWidget) return;
    int32_t x = pWidget->GetWidth() / 2, y = pWidget->GetHeight() / 2;
    guiClientToScreen(pWidget, &x, &y);
    game.GUIMessageCallback(GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(x, y));
    game.GUIMessageCallback(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(x, y));
    game.GUIMessageCallback(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(x, y));
}

// The money result read and closed as the player closes it: its end reports the readiness for
// the next hand, once (its own countdown would report it later otherwise).
inline void CloseMoneyResult(CZarn& game)
{
    if (game.m_pMoneyResultDlg && game.m_pMoneyResultDlg->IsVisible() == 1)
        game.DeactivateMoneyResult();
    else
        game.NotifyServerReadyToNextPlay();
}

class InstalledTable {
public:
    ~InstalledTable()
    {
        game.reset();
        guiResetState();
    }

    // The server with the options after its table-mode ones, the game object with its tile
    // widgets, and the connection; false when any of it cannot be had.
    bool Start(const std::vector<std::string>& options)
    {
        if (!m_tmp.Make("tilmora-table-")) return false;
        logPath = m_tmp.Path() + "/server.log";
        const int port = StartTableServer(process, logPath, options);
        if (port <= 0) return false;
        service.LoadResourceTables();
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
        game->OnAccount_NicknameReceived("p0", "N0");
        game->m_pScreenBuffer = service.CreateScreenBuffer(800, 600, service.MakeColor(0, 255, 0));
        service.SetScreenBuffer(game->m_pScreenBuffer);
        // The tile widgets in the loading chain's order.
        const bool bLoaded =
            game->LoadDiscardTiles() == 1 && game->LoadMyOwnHandTiles() == 1 &&
            game->LoadMyOwnStockpileTiles() == 1 && game->LoadImmediateSuccessorHandTiles() == 1 &&
            game->LoadImmediateSuccessorStockpileTiles() == 1 &&
            game->LoadOppositionHandTiles() == 1 && game->LoadOppositionStockpileTiles() == 1 &&
            game->LoadPredecessorHandTiles() == 1 && game->LoadPredecessorStockpileTiles() == 1;
        if (!bLoaded || !m_library.server) return false;
        CMJServer& server = *m_library.server;
        server.AttachLog(&m_serverLog);
        server.AttachServiceInterface(&service);
        server.OnInitial();
        game->OnEncodenicknameReceived("enc");
        game->OnGameServerAddressReceived("127.0.0.1", static_cast<uint16_t>(port));
        if (!server.Connect("127.0.0.1", static_cast<uint16_t>(port))) return false;
        game->OnGameServerConnected();
        return true;
    }

    // One frame of the program's pump, 66 ms on; each message the client receives is shown to
    // the callback before the client takes it (it is decoded in the next frame).
    template <class F>
    void Frame(F received)
    {
        char buffer[4096];
        service.dwNow += 66;
        m_library.server->Update();
        game->UpdateData();
        game->UpdateGraphic();
        game->UpdateInput();
        for (;;) {
            int size = sizeof buffer;
            if (m_library.server->GetReceiveMessage(buffer, &size) <= 0) break;
            received(std::string(buffer, strnlen(buffer, static_cast<size_t>(size))));
            game->OnReveiveMessage(buffer, size);
        }
    }
    void Frame()
    {
        Frame([](const std::string&) {});
    }

    void SendAll() { tabletest::SendAll(*m_library.server, *game); }
    // The server library's last sends, then the server's exit status (-1 while it runs).
    int Finish() { return FinishServer(process, *m_library.server); }
    std::string ServerLog() const { return ztest::ReadWholeFile(logPath); }

    ServerProcess process;
    std::string logPath;

private:
    ztest::TempFolder m_tmp;
    InDataFolder m_folder;

public:
    SessionService service;
    CaptureLog log;
    std::unique_ptr<CZarn> game;

private:
    ServerLibrary m_library;
    CaptureLog m_serverLog;
};

} // namespace tabletest
