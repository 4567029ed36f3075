// One whole table frame: the background, the four hands and walls, the discards, the seat
// panels, the option bar and their texts, drawn by the game object through the program's own
// service into the screen buffer. The table is the one of a hand in progress: the client loads
// the generated installation tree, joins the stand-in game server in table mode and plays the
// local seat (passing every claim in the action choice, discarding the tile that came last) until the table holds
// kDiscardsAtTable discards and the local player is to discard again; then the server is left
// waiting and the frame is drawn over and over.
//
//   TableFrame   the frame drawn (UpdateGraphic) vs a memcpy of the screen buffer.
//                Counters: "ratio" = memcpy time / frame time, "memcpys" = frame time / memcpy
//                time, "us" = the frame in microseconds, "pace_pct" = its share of the 66 ms
//                frame pace (aim: at most 2).
//
// TILMORA_BENCH_FRAME=FILE writes the frame that is measured as a binary PPM, to look at.
#include "bench/PairedRun.h"
#include "table_system/TableServer.h"

#include "host/services/ServiceClientW32.h"
#include "interfaces/GameOption.h"
#include "gui/Gui.h"
#include "table/Zarn.h"
#include "table/messages/OptionRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDiscardsAtTable = 24;
constexpr double kFramePaceSeconds = 0.066;

// The program's service on a clock of the bench's own; the lobby is only told.
class BenchService : public CServiceClientW32 {
public:
    uint32_t dwNow = 0;
    bool bLoaded = false;
    uint32_t StartElapsedTime() override { return dwNow; }
    uint32_t ElapsedTime() override { return dwNow; }
    int GetKeyState_(int) override { return 0; }
    int RegisterLobbyWindow() override { return 1; }
    int NotifyLobbyNewTable() override { return 1; }
    int NotifyLobbyStatus1() override { return 1; }
    int NotifyLobbyStatus2() override
    {
        bLoaded = true;
        return 1;
    }
    int RequestEncodenickname() override { return 1; }
};

// Plays the local seat as a player would: every claim passed in the action choice, the tile that
// came last discarded, until the table holds the discards it is to show.
class Driver {
public:
    explicit Driver(CZarn& game) : m_game(game) {}

    void Received(const char* pBuffer, int nSize)
    {
        const std::string line(pBuffer, strnlen(pBuffer, static_cast<size_t>(nSize)));
        if (line.starts_with("103 228 ")) ++m_offersReceived;
        if (line.starts_with("103 198 ")) bHandOver = true;
    }
    // The client decodes at the start of a frame what the frame before received.
    void FrameStarts() { m_offersDecoded = m_offersReceived; }
    void Step()
    {
        if (m_game.IsActionChoiceShown())
            return Click(guiGetDlgItem(m_game.m_pActionChoiceDlg, kPass));
        while (m_offers < m_offersDecoded) {
            ++m_offers;
            Choose();
        }
    }

    bool bTableFull = false;
    bool bHandOver = false;

private:
    static constexpr int32_t kPass = 2535;

    void Click(CGObject* pWidget)
    {
        if (!pWidget) return;
        int32_t x = pWidget->GetWidth() / 2, y = pWidget->GetHeight() / 2;
        guiClientToScreen(pWidget, &x, &y);
        m_game.GUIMessageCallback(GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(x, y));
        m_game.GUIMessageCallback(GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(x, y));
        m_game.GUIMessageCallback(GUIM_LBUTTONUP, 0, GUI_MAKEPOINT(x, y));
    }

    void Choose()
    {
        const MAHJONG_OPTION& o = m_game.m_MahJongOption;
        const PLAYER& own = m_game.m_aryPlayer[0];
        // The draw from the wall is the client's own answer; claims go through the action choice.
        if (o.bDrawAsked || !o.bFlag[OPTION_DISCARD]) return;
        if (m_game.m_nDiscardCount >= kDiscardsAtTable) {
            bTableFull = true;
            return;
        }
        m_game.Discard(CZarn::CodeToKind(own.m_aPrivateHand[own.m_nPrivateHandCount - 1]));
    }

    CZarn& m_game;
    int m_offers = 0, m_offersReceived = 0, m_offersDecoded = 0;
};

// A table in the middle of a hand, and the server that waits for its next discard.
class MidHandTable {
public:
    bool Build(std::string& error)
    {
        // A seed whose hand runs past the discards the table is to hold.
        m_port = m_process.Start({std::string(ZARN_BIN_DIR) + "/tilmora-server", "--table",
                                  "--seed", "3", "--hands", "1", "--port", "0", "--timeout",
                                  "60000", "--account", "p0"});
        if (m_port <= 0) return Fail(error, "the stand-in server did not start");
        service.LoadResourceTables();
        game = std::make_unique<CZarn>();
        game->AttachLog(&m_log);
        game->AttachServiceInterface(&service);
        game->ExecuteMode(EXECUTE_JOIN);
        game->OnAccount_NicknameReceived("p0", "N0");
        if (game->OnInitial() != 1) return Fail(error, "the table did not start");
        for (int i = 0; i < 2000 && !service.bLoaded; ++i) Frame();
        if (!service.bLoaded) return Fail(error, "the table did not load");

        if (!m_library.server) return Fail(error, "no server-connection library");
        CMJServer& server = *m_library.server;
        server.AttachLog(&m_log);
        server.AttachServiceInterface(&service);
        server.OnInitial();
        game->OnEncodenicknameReceived("enc");
        game->OnGameServerAddressReceived("127.0.0.1", static_cast<uint16_t>(m_port));
        if (!server.Connect("127.0.0.1", static_cast<uint16_t>(m_port)))
            return Fail(error, "no connection to the stand-in server");
        game->OnGameServerConnected();

        Driver driver(*game);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!driver.bTableFull && Clock::now() < deadline) {
            if (driver.bHandOver) return Fail(error, "the hand ended before the table was full");
            if (m_process.Poll() >= 0) return Fail(error, "the stand-in server ended");
            Pump(driver);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!driver.bTableFull) return Fail(error, "the table did not fill in time");
        // The last animations of the turn run out.
        for (int i = 0; i < 60; ++i) Pump(driver);
        return true;
    }

    ~MidHandTable()
    {
        if (!game) return;
        game->QuitGame();
        if (m_library.server) {
            tabletest::SendAll(*m_library.server, *game);
            tabletest::FinishServer(m_process, *m_library.server);
        }
        game.reset();
    }

    void Frame()
    {
        service.dwNow += 66;
        game->UpdateData();
        game->UpdateGraphic();
        game->UpdateInput();
    }

    BenchService service;
    std::unique_ptr<CZarn> game;

private:
    void Pump(Driver& driver)
    {
        CMJServer& server = *m_library.server;
        server.Update();
        driver.FrameStarts();
        Frame();
        char buffer[4096];
        for (;;) {
            int size = sizeof buffer;
            if (server.GetReceiveMessage(buffer, &size) <= 0) break;
            driver.Received(buffer, size);
            game->OnReveiveMessage(buffer, size);
        }
        driver.Step();
        tabletest::SendAll(server, *game);
    }
    bool Fail(std::string& error, const char* what)
    {
        error = what;
        return false;
    }

    tabletest::ServerProcess m_process;
    tabletest::ServerLibrary m_library;
    CLogW32 m_log;
    int m_port = 0;
};

// The 16-bit frame (5 bits a channel) as a binary PPM.
void WritePpm(const SCREEN_BUFFER& screen, const char* pszPath)
{
    FILE* f = std::fopen(pszPath, "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", screen.nWidth, screen.nHeight);
    std::vector<uint8_t> row(static_cast<size_t>(screen.nWidth) * 3);
    for (int y = 0; y < screen.nHeight; ++y) {
        const auto* pRow =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(screen.pBits) +
                                              static_cast<ptrdiff_t>(y) * screen.nPitch);
        for (int x = 0; x < screen.nWidth; ++x) {
            const uint16_t c = pRow[x];
            row[3 * x] = static_cast<uint8_t>(((c >> 10) & 31) * 255 / 31);
            row[3 * x + 1] = static_cast<uint8_t>(((c >> 5) & 31) * 255 / 31);
            row[3 * x + 2] = static_cast<uint8_t>((c & 31) * 255 / 31);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}

void TableFrame(benchmark::State& state, MidHandTable* pTable)
{
    SCREEN_BUFFER* pScreen = pTable->game->GetScreenBuffer();
    if (!pScreen || !pScreen->pBits) {
        state.SkipWithError("no screen buffer");
        return;
    }
    const size_t nBytes = static_cast<size_t>(pScreen->nPitch) * pScreen->nHeight;
    std::vector<uint8_t> copy(nBytes);
    CZarn& game = *pTable->game;
    const double seconds = RunPaired(
        state, [&] { game.UpdateGraphic(); },
        [&] {
            std::memcpy(copy.data(), pScreen->pBits, nBytes);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    if (const char* pszPath = std::getenv("TILMORA_BENCH_FRAME")) WritePpm(*pScreen, pszPath);
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["memcpys"] = 1.0 / state.counters["ratio"];
    state.counters["us"] = perFrame * 1e6;
    state.counters["pace_pct"] = 100.0 * perFrame / kFramePaceSeconds;
}

} // namespace

// The table is built once, before the cases run, and left after them.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The table reads the installation tree from the current folder.
    std::filesystem::current_path(ZARN_BUILD_DIR "/data");
    MidHandTable table;
    std::string error;
    if (!table.Build(error)) {
        std::fprintf(stderr, "table_bench: %s\n", error.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("TableFrame", TableFrame, &table)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
