// What the scene's tests share: the program's own service on a settable clock with a lobby that
// records what it is told, a copy of the generated installation tree (linked, with files left
// out or replaced) made the current folder, and a game object that runs frames on it.
#pragma once

#include "host/services/ServiceClientW32.h"
#include "support/TempFolder.h"
#include "table/Zarn.h"
#include "table_messages/TableHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scenetest {

class SceneService : public CServiceClientW32 {
public:
    uint32_t dwNow = 0;
    std::vector<std::string> lobby;
    uint32_t StartElapsedTime() override { return dwNow; }
    uint32_t ElapsedTime() override { return dwNow; }
    int RegisterLobbyWindow() override { return Record("register"); }
    int NotifyLobbyNewTable() override { return Record("new table"); }
    int NotifyLobbyStatus2() override { return Record("status 2"); }
    int RequestEncodenickname() override { return Record("encoded nickname"); }

private:
    int Record(const char* pszWhat)
    {
        lobby.emplace_back(pszWhat);
        return 1;
    }
};

// The generated tree as the current folder: every file of the two data folders linked, but the
// ones left out; replaced files written as given. The folder before is restored at the end.
class DataTree {
public:
    bool Make(const std::set<std::string>& leftOut = {},
              const std::map<std::string, std::string>& written = {})
    {
        const std::filesystem::path source = std::filesystem::path(ZARN_BUILD_DIR) / "data";
        if (!std::filesystem::exists(source / "Data/Regular/loadingbar.txt")) return false;
        if (!m_tmp.Make("tilmora-scene-")) return false;
        const std::filesystem::path root = m_tmp.Path();
        for (const char* folder : {"Data/Regular", "Data/ChineseTrad"}) {
            std::filesystem::create_directories(root / folder);
            for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
                const std::string name =
                    std::string(folder) + "/" + entry.path().filename().string();
                if (leftOut.count(name) || written.count(name)) continue;
                std::filesystem::create_symlink(entry.path(), root / name);
            }
        }
        for (const auto& [name, text] : written)
            std::ofstream(root / name, std::ios::binary) << text;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
        return true;
    }
    ~DataTree()
    {
        if (!m_previous.empty()) std::filesystem::current_path(m_previous);
    }

private:
    ztest::TempFolder m_tmp;
    std::filesystem::path m_previous;
};

// A game object on the service; one frame moves the clock 66 ms, runs the data update and draws.
class SceneGame {
public:
    explicit SceneGame(int nMode = 2) : game(std::make_unique<CZarn>())
    {
        service.LoadResourceTables();
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
        game->ExecuteMode(nMode);
        game->OnAccount_NicknameReceived("p0", "N0");
    }
    ~SceneGame()
    {
        game.reset();
        SetClientLogTarget(nullptr);
    }
    void Frame(uint32_t dwStep = 66)
    {
        service.dwNow += dwStep;
        game->UpdateData();
        game->UpdateGraphic();
    }
    void Feed(const std::string& line) { tabletest::FeedLine(*game, line); }
    std::vector<std::string> Sent() { return tabletest::TakeSent(*game); }

    SceneService service;
    tabletest::CaptureLog log;
    std::unique_ptr<CZarn> game;
};

} // namespace scenetest
