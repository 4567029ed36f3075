// The shuffle phase as a whole session against the stand-in server: tiles put aside, one taken
// back, a token purchase the server refuses, the choice finished, the exchange and its notice,
// then the hand goes on.
#include "table_messages/TableHarness.h"
#include "table_system/TableServer.h"

#include "gui/Factory.h"
#include "gui/Gui.h"
#include "support/TempFolder.h"
#include "table/messages/MessageSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The steps of the local player through the phase; each waits for the server's confirmation of
// the one before.
enum SHUFFLE_STAGE { WAIT_OPEN, PUT_ASIDE, RETRACT, BUY, FINISH, WAIT_EXCHANGE, WAIT_CLOSE, LEFT };

struct Exchange {
    int32_t nNotices = 0;
};
Exchange* g_pExchange = nullptr;
intptr_t ExchangeRecorder(CGObject*, int32_t nMessage, intptr_t, intptr_t lParam)
{
    if (nMessage == GUIM_NOTIFY && g_pExchange &&
        reinterpret_cast<const GUI_NOTIFY*>(lParam)->nCode == 22)
        ++g_pExchange->nNotices;
    return 0;
}

TEST(ShuffleSession, PutAsideRetractRefusedPurchaseAndExchange)
{
    ztest::TempFolder tmp;
    ASSERT_TRUE(tmp.Make("tilmora-shuffle-"));
    const std::string logPath = tmp.Path() + "/server.log";
    tabletest::ServerProcess process;
    const int port = process.Start({std::string(ZARN_BIN_DIR) + "/tilmora-server", "--table",
                                    "--seed", "5", "--port", "0", "--timeout", "10000", "--log",
                                    logPath, "--account", "p0", "--shuffle", "1", "--buy", "2"});
    ASSERT_GT(port, 0);

    tabletest::TableClient client;
    tabletest::ServerLibrary library;
    ASSERT_NE(library.server, nullptr);
    tabletest::CaptureLog serverLog;
    CMJServer& server = *library.server;
    server.AttachLog(&serverLog);
    server.AttachServiceInterface(&client.service);
    server.OnInitial();
    CZarn& game = *client.game;
    // The shuffle screen stands in as a widget that counts the exchange notices.
    Exchange exchange;
    g_pExchange = &exchange;
    auto* pScreen = static_cast<CGObject*>(CreateObject(OBJECT_KIND_STATIC));
    pScreen->SetCallback(ExchangeRecorder);
    pScreen->Show(0);
    game.m_pShuffleDlg = pScreen;
    game.OnEncodenicknameReceived("enc");
    game.OnGameServerAddressReceived("127.0.0.1", static_cast<uint16_t>(port));
    ASSERT_TRUE(server.Connect("127.0.0.1", static_cast<uint16_t>(port)));
    game.OnGameServerConnected();

    SHUFFLE_STAGE stage = WAIT_OPEN;
    std::vector<int32_t> dealt, aside, closed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    int after = 0; // rounds after the phase: the hand goes on without a protocol break
    while (std::chrono::steady_clock::now() < deadline && process.Poll() < 0 && after < 100) {
        if (stage == LEFT) ++after;
        client.service.dwNow += 66;
        server.Update();
        game.UpdateData();
        game.UpdateGraphic(); // the client's own scene reports the seating and the deal
        for (;;) {
            int size = sizeof buffer;
            if (server.GetReceiveMessage(buffer, &size) <= 0) break;
            game.OnReveiveMessage(buffer, size);
        }
        const PLAYER& own = game.m_aryPlayer[0];
        switch (stage) {
        case WAIT_OPEN:
            if (pScreen->IsVisible() != 1) break;
            dealt.assign(own.m_aPrivateHand.data,
                         own.m_aPrivateHand.data + own.m_nPrivateHandCount);
            aside.assign(dealt.begin(), dealt.begin() + 3);
            for (int32_t nCode : aside) game.TileToShuffleClicked(nCode);
            stage = PUT_ASIDE;
            break;
        case PUT_ASIDE:
            if (game.m_vecShuffleTile.size() != 3) break;
            game.RetractPrivateHandFromShuffleByCode(aside[1]);
            stage = RETRACT;
            break;
        case RETRACT:
            if (game.m_vecShuffleTile.size() != 2) break;
            game.RequestUseItem(1);
            stage = BUY;
            break;
        case BUY:
            if (ztest::ReadWholeFile(logPath).find("S: 103 212 144 0 0") == std::string::npos)
                break;
            game.NotifyServerItemSelected();
            game.ShufflePrivateHandDoneClicked();
            stage = WAIT_EXCHANGE;
            break;
        case WAIT_EXCHANGE:
            if (exchange.nNotices != 1) break;
            game.NotifyServerShufflePrivateHandDone();
            stage = WAIT_CLOSE;
            break;
        case WAIT_CLOSE:
            if (pScreen->IsVisible() != 0) break;
            closed.assign(own.m_aPrivateHand.data,
                          own.m_aPrivateHand.data + own.m_nPrivateHandCount);
            stage = LEFT;
            break;
        default:
            break;
        }
        for (;;) {
            int size = sizeof buffer;
            if (game.GetSendMessage(buffer, &size) <= 0) break;
            server.SendOutMessage(buffer, size);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    g_pExchange = nullptr;
    const std::string log = ztest::ReadWholeFile(logPath);
    ASSERT_EQ(stage, LEFT) << log;
    EXPECT_EQ(process.Poll(), -1) << log; // still at the table: nothing was refused
    const std::string a0 = std::to_string(aside[0]), a1 = std::to_string(aside[1]),
                      a2 = std::to_string(aside[2]);
    for (const std::string& line : std::vector<std::string>{
             "C: 103 218 " + a0, "S: 103 225 1 " + a0, "C: 103 219 " + a1, "S: 103 224 " + a1,
             "C: 103 144 1", "S: 103 212 144 0 0", "C: 103 145", "C: 103 221",
             "S: 103 226 2 " + a0 + " " + a2, "C: 103 220", "S: 103 222"})
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line;
    // The same tiles came back: when the phase closed the hand held what was dealt, sorted.
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(closed, dealt);
    EXPECT_TRUE(game.m_vecShuffleTile.empty());
}

} // namespace
