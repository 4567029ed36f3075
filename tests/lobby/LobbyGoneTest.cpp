// A lobby whose window exists but never answers: the first request of the start-up waits out its
// time-out, and the rest of the start-up goes on as it would without a lobby.
#include "host/services/ServiceClientW32.h"
#include "tests/lobby/Support.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

class LobbyGoneTest : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        window = CIpcWindow::Register(kGameWindowClass, "Tilmora title", &LobbyLink());
        ASSERT_TRUE(window);
        LobbyLink().Attach(&game, &service);
        LobbyLink().SetWindow(window.get());
        LobbyLink().SetTimeout(300);
        m_lobbyLog = m_folder + "/lobby.log";
        ASSERT_TRUE(lobby.Start(PeerProgram("zarn-lobby"),
                                {"--session", "none", "--never-answer", "--log", m_lobbyLog}));
        ASSERT_TRUE(WaitForWindow(kLobbyWindowClass, kLobbyWindowTitle));
    }
    void TearDown() override
    {
        lobby.Stop();
        LobbyLink().SetWindow(nullptr);
        LobbyLink().Attach(nullptr, nullptr);
        window.reset();
        LobbyTest::TearDown();
    }
    // How many requests waited out their time-out.
    size_t TimeOuts() const
    {
        std::string log = ErrorLog();
        size_t count = 0;
        for (size_t at = log.find("no answer within"); at != std::string::npos;
             at = log.find("no answer within", at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<CIpcWindow> window;
    CRecordingGame game;
    CServiceClientW32 service;
    CChildProcess lobby;
    std::string m_lobbyLog;
};

TEST_F(LobbyGoneTest, OneTimeOutThenTheStartUpGoesOnAsWithoutALobby)
{
    // The start-up's requests, in the program's order.
    EXPECT_EQ(LobbyLink().RequestParameter(), 1) << "the lobby took it; it only did not answer";
    EXPECT_EQ(LobbyLink().RequestCommandLine2(), 0);
    LobbyLink().RequestStartupLists();
    EXPECT_EQ(TimeOuts(), 1u);
    EXPECT_THAT(ErrorLog(), HasSubstr("Lobby message 25: no answer within 300 ms"));
    EXPECT_THAT(ErrorLog(), HasSubstr("the lobby is taken as gone for the rest of the start-up"));
    EXPECT_STREQ(LobbyLink().GameOption(), "");
    EXPECT_STREQ(LobbyLink().CommandLine(), "");
    EXPECT_EQ(service.GetTemperDataCount(), 0);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(ReadLines(m_lobbyLog), std::vector<std::string>{"recv 25 0 "});

    // Once the start-up is over, a request tries the lobby again.
    LobbyLink().EndStartup();
    EXPECT_EQ(LobbyLink().RegisterGameWindow(), 1);
    EXPECT_EQ(TimeOuts(), 2u);
    EXPECT_EQ(LobbyLink().NotifyGameCode(), 1);
    EXPECT_EQ(TimeOuts(), 3u) << "outside the start-up each request has its own time-out";
}

}  // namespace
