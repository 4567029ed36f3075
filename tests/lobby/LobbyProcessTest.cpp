// The lobby link against the stand-in lobby, a process of its own.
#include "host/services/ServiceClientW32.h"
#include "peers/lobby/SampleOptions.h"
#include "tests/lobby/Support.h"

#include <gmock/gmock.h>

#include <cstring>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Works on the process-wide LobbyLink(), which outlives each test. What the lobby sends on its own
// arrives through the window and reaches the link only while a test dispatches it; answers to a
// request are there when the request returns.
class LobbyProcessTest : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // Comes after LobbyTest::SetUp, which sets the runtime directory the window's socket
        // belongs in. The link is registered as the window's receiver and also gets a plain
        // pointer to the window, while the unique_ptr keeps ownership.
        window = CIpcWindow::Register(kGameWindowClass, "Tilmora title", &LobbyLink());
        ASSERT_TRUE(window);
        LobbyLink().Attach(&game, &service);
        LobbyLink().SetWindow(window.get());
        m_lobbyLog = m_folder + "/lobby.log";
    }
    void TearDown() override
    {
        // The lobby goes first so that it sends nothing more. The link must let go of the window,
        // the game and the service before they are destroyed, since it lives on into the next
        // test. The base class removes the folder last, when nothing uses it any more.
        lobby.Stop();
        LobbyLink().SetWindow(nullptr);
        LobbyLink().Attach(nullptr, nullptr);
        window.reset();
        LobbyTest::TearDown();
    }
    void StartLobby(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.end(), {"--log", m_lobbyLog});
        ASSERT_TRUE(lobby.Start(PeerProgram("zarn-lobby"), arguments));
        // Spawning returns before the lobby has opened its window. A request made at once could
        // find no lobby and return 0.
        ASSERT_TRUE(WaitForWindow(kLobbyWindowClass, kLobbyWindowTitle));
    }
    // The requests the lobby received, as "kind size text".
    std::vector<std::string> Received()
    {
        std::vector<std::string> lines;
        // The log also holds other lines, such as those starting with "answer ". Cutting the 5
        // characters of "recv " turns "recv 25 0 " into "25 0 ".
        for (const auto& line : ReadLines(m_lobbyLog))
            if (line.rfind("recv ", 0) == 0) lines.push_back(line.substr(5));
        return lines;
    }
    // Serves the program's window as the main loop does until the game saw the call.
    bool PumpUntil(const std::string& call)
    {
        return WaitFor([&] {
            // Each round handles what is waiting and then looks at the recorded calls. Without the
            // dispatch the lobby's messages would stay in the socket and the wait would run out.
            window->DispatchAll(0);
            return game.Saw(call);
        });
    }
    std::vector<std::pair<int, std::string>> Temper()
    {
        std::vector<std::pair<int, std::string>> entries;
        char text[600];
        for (int i = 0; i < service.GetTemperDataCount(); ++i) {
            int number = 0;
            service.GetTemperData(i, &number, text, sizeof text);
            entries.emplace_back(number, text);
        }
        return entries;
    }

    std::unique_ptr<CIpcWindow> window;
    CRecordingGame game;
    CServiceClientW32 service;
    CChildProcess lobby;
    std::string m_lobbyLog;
};

TEST_F(LobbyProcessTest, StartUpExchangeInOrderWithAnswersStoredBeforeEachReturn)
{
    StartLobby({"--session", "none"});
    CLobbyLink& link = LobbyLink();
    EXPECT_EQ(link.RequestParameter(), 1);
    // Read straight after the request with no dispatch in between, so the answer must have been
    // stored before RequestParameter returned.
    EXPECT_EQ(link.GameOption(), SampleGameOptions());
    EXPECT_EQ(link.RequestCommandLine2(), 1);
    EXPECT_STREQ(link.CommandLine(), "-join -room \xAA\x46\xB0\xCF\xA4\x40\xC6\x55 "); // 東區一廳
    link.RequestStartupLists();
    auto temper = Temper();
    // The program asks for entries 0 to 13 and the lobby answers with numbers 1 to 14, which the
    // link lowers by one again. That is why entry 0 carries the text "temper1".
    ASSERT_EQ(temper.size(), 14u);
    EXPECT_EQ(temper[0], std::make_pair(0, std::string("temper1")));
    EXPECT_EQ(temper[13], std::make_pair(13, std::string("temper14")));
    EXPECT_EQ(service.GetRogueCount(), 3);

    std::vector<std::string> expected{"25 0 ", "28 0 "};
    // Each request is the entry as text with its zero, so 0 to 9 take 2 bytes and 10 to 13 take 3.
    // The rogue list is asked for last.
    for (int entry = 0; entry < 14; ++entry)
        expected.push_back("30 " + std::to_string(entry < 10 ? 2 : 3) + " " +
                           std::to_string(entry) + "\\x00");
    expected.push_back("23 0 ");
    EXPECT_EQ(Received(), expected);
}

TEST_F(LobbyProcessTest, BlankTemperAnswersTakeTheStartUpTexts)
{
    StartLobby({"--session", "none", "--temper-blank"});
    LobbyLink().RequestStartupLists();
    auto temper = Temper();
    ASSERT_EQ(temper.size(), 14u);
    // The text comes from the program and not from the lobby, just as a plain "3" gives "startup2"
    // when it is fed to the link directly.
    EXPECT_EQ(temper[2], std::make_pair(2, std::string("startup2")));
}

TEST_F(LobbyProcessTest, JoinSessionLeadsToConnectAndTheServiceCodeLine)
{
    StartLobby({"--session", "join", "--servcode", "SECRET77", "--server", "127.0.0.1:7123"});
    // Starting from mode 3 makes the change to 2 visible. A game already in mode 2 would pass the
    // check below without any change.
    game.launchMode = 3;
    EXPECT_EQ(service.RegisterLobbyWindow(), 1);
    EXPECT_EQ(service.RequestEncodenickname(), 1);
    EXPECT_TRUE(game.Saw("encoded ENCNICK01")) << "the answer arrives before the request returns";
    EXPECT_EQ(service.NotifyLobbyNewTable(), 1);
    EXPECT_EQ(service.NotifyLobbyStatus2(), 1);
    // The session record is not an answer to a request but a message of its own, so it arrives
    // only while the window is being served.
    ASSERT_TRUE(PumpUntil("post 1027"));
    EXPECT_EQ(game.launchMode, 2);
    EXPECT_TRUE(game.Saw("account player01 Nick01"));

    game.calls.clear();
    EXPECT_EQ(LobbyLink().OnConnectGameServer(), 1);
    EXPECT_THAT(game.calls, ElementsAre("address 127.0.0.1 7123", "connect 127.0.0.1 7123",
                                        "out 123 SECRET77 (13)"));
    std::vector<std::string> received = Received();
    // Five messages were sent by now: the registration, the nickname request, two notifications
    // and the game info request. The check also guards front() and back() against an empty list.
    ASSERT_GE(received.size(), 5u);
    EXPECT_EQ(received.front().substr(0, 6), "1 60 T");
    EXPECT_THAT(received, testing::Contains("12 0 "));
    // The 17 bytes are the 16 characters of the text and its zero.
    EXPECT_THAT(received, testing::Contains("9 17 121 tbq50002 New\\x00"));
    EXPECT_THAT(received, testing::Contains("33 2 2\\x00"));
    // The service code is asked for during the connect, so this request is the last one. It is 19
    // characters long, 20 with the zero.
    EXPECT_EQ(received.back(), "35 20 GAMEINFO 0 SERVCODE\\x00");
    EXPECT_THAT(ErrorLog(), Not(HasSubstr("SECRET77")));
}

TEST_F(LobbyProcessTest, CreateSessionConnectsOnSessionCreated)
{
    StartLobby({"--session", "create", "--kind17", "--server", "10.0.0.5:9000"});
    // The game is started as a creator.
    EXPECT_EQ(LobbyLink().RequestCommandLine2(), 1);
    EXPECT_STREQ(LobbyLink().CommandLine(), "-create -room \xAA\x46\xB0\xCF\xA4\x40\xC6\x55 ");
    game.launchMode = 1;
    EXPECT_EQ(LobbyLink().RegisterGameWindow(), 1);
    ASSERT_TRUE(PumpUntil("post 1027"));
    // The mode is still 1: a creator connects when the session exists and keeps its mode, where a
    // JoinSession would have set it to 2.
    EXPECT_EQ(game.launchMode, 1);
    EXPECT_TRUE(game.Saw("account player01 Nick01"));
    EXPECT_STREQ(LobbyLink().SessionKind(), "ServerSession");
    EXPECT_STREQ(LobbyLink().ServerAddress(), "10.0.0.5");
    game.calls.clear();
    EXPECT_EQ(LobbyLink().OnConnectGameServer(), 1);
    // 13 is the length of "123 SC123456", 12 characters, plus the terminator.
    EXPECT_EQ(game.calls.back(), "out 123 SC123456 (13)");
}

TEST_F(LobbyProcessTest, LobbyLogShowsNeitherTheServiceCodeNorTheEncodedNickname)
{
    StartLobby({"--session", "none", "--servcode", "SECRETCODE", "--encoded", "SECRETNICK"});
    CLobbyLink& link = LobbyLink();
    EXPECT_EQ(link.RequestEncodenickname(), 1);
    EXPECT_TRUE(game.Saw("encoded SECRETNICK"));
    EXPECT_EQ(link.OnConnectGameServer(), 1);
    EXPECT_EQ(game.calls.back(), "out 123 SECRETCODE (15)") << "the secrets still arrive";

    std::vector<std::string> answers;
    for (const auto& line : ReadLines(m_lobbyLog)) {
        EXPECT_THAT(line, Not(HasSubstr("SECRET")));
        if (line.rfind("answer ", 0) == 0) answers.push_back(line.substr(7));
    }
    // Only the text is masked, the sizes are real: SECRETNICK has 10 letters and a zero, which
    // makes 11, and "GAMEINFO SERVCODE SECRETCODE" has 28 characters, so 29.
    EXPECT_THAT(answers, ElementsAre("12 11 ***", "35 29 GAMEINFO SERVCODE ***"));
}

TEST_F(LobbyProcessTest, OversizedAndUnknownAnswersAreBounded)
{
    StartLobby({"--session", "none", "--unknown", "--oversize", "25", "--oversize", "12",
                "--oversize", "30", "--oversize", "35"});
    CLobbyLink& link = LobbyLink();
    link.RequestParameter();
    EXPECT_EQ(std::string(link.GameOption()), std::string(4095, 'x'));
    link.RequestEncodenickname();
    EXPECT_TRUE(game.Saw("encoded " + std::string(4095, 'x')));
    link.RequestTemperData(0);
    // The oversized answer yields neither a number nor a text, so it counts as 0 and is stored as
    // entry -1.
    EXPECT_THAT(Temper(), ElementsAre(std::make_pair(-1, std::string())));
    link.OnConnectGameServer();
    EXPECT_FALSE(link.HasServiceCode());
}

TEST_F(LobbyProcessTest, TruncatedAccountDataIsRefused)
{
    StartLobby({"--session", "join", "--truncate"});
    // In mode 2 a complete account record connects whatever its title is. The empty call list at
    // the end therefore shows that the record was refused, not merely that the mode kept it from
    // connecting.
    game.launchMode = 2;
    EXPECT_EQ(LobbyLink().RegisterGameWindow(), 1);
    // A refusal makes no call to the game, so PumpUntil has nothing to wait for. The error log is
    // polled instead while the window is served.
    ASSERT_TRUE(WaitFor([&] {
        window->DispatchAll(0);
        return ErrorLog().find("CharToTCharCopy from CreateGameData.UserName fail!") !=
               std::string::npos;
    }));
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(LobbyProcessTest, SilentLobbyCostsOneTimeOutPerRequest)
{
    StartLobby({"--session", "none", "--hang-ms", "1000"});
    LobbyLink().SetTimeout(300);
    auto start = std::chrono::steady_clock::now();
    // The return value 1 says that the lobby took the request, not that it answered. The option
    // simply stays empty.
    EXPECT_EQ(LobbyLink().RequestParameter(), 1);
    // The lobby holds its answer back for 1000 ms, so returning within 900 shows that the 300 ms
    // time-out ended the wait.
    EXPECT_LT(MillisecondsSince(start), 900);
    EXPECT_STREQ(LobbyLink().GameOption(), "");
    EXPECT_THAT(ErrorLog(), HasSubstr("Lobby message 25: no answer within 300 ms"));
}

TEST_F(LobbyProcessTest, LobbyThatNeverAnswersCostsTheStartUpOneTimeOut)
{
    StartLobby({"--session", "none", "--never-answer"});
    LobbyLink().SetTimeout(300);
    // Counts the time-outs logged so far. Searching on from at + 1 keeps it from finding the same
    // place twice.
    auto timeOuts = [this] {
        std::string log = ErrorLog();
        size_t count = 0;
        for (size_t at = log.find("no answer within"); at != std::string::npos;
             at = log.find("no answer within", at + 1))
            ++count;
        return count;
    };
    // The start-up's requests, in the program's order; after the first time-out the start-up
    // goes on as it would without a lobby.
    EXPECT_EQ(LobbyLink().RequestParameter(), 1) << "the lobby took it; it only did not answer";
    // Returns 0 without sending anything, as the lobby's log confirms below: it holds the first
    // request alone.
    EXPECT_EQ(LobbyLink().RequestCommandLine2(), 0);
    LobbyLink().RequestStartupLists();
    EXPECT_EQ(timeOuts(), 1u);
    EXPECT_THAT(ErrorLog(), HasSubstr("Lobby message 25: no answer within 300 ms"));
    EXPECT_THAT(ErrorLog(), HasSubstr("the lobby is taken as gone for the rest of the start-up"));
    EXPECT_STREQ(LobbyLink().GameOption(), "");
    EXPECT_STREQ(LobbyLink().CommandLine(), "");
    EXPECT_EQ(service.GetTemperDataCount(), 0);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_THAT(Received(), ElementsAre("25 0 "));

    // Once the start-up is over, each request tries the lobby again and has its own time-out.
    LobbyLink().EndStartup();
    EXPECT_EQ(LobbyLink().RegisterGameWindow(), 1);
    EXPECT_EQ(LobbyLink().NotifyGameCode(), 1);
    // One time-out from the start-up and one for each of the two calls above.
    EXPECT_EQ(timeOuts(), 3u);
}

TEST_F(LobbyProcessTest, NoLobbyAtAll)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LobbyLink().RequestParameter(), 0);
    EXPECT_EQ(LobbyLink().RequestCommandLine2(), 0);
    LobbyLink().RequestStartupLists();
    EXPECT_EQ(service.RegisterLobbyWindow(), 0);
    EXPECT_EQ(service.NotifyLobbyStatus1(), 0);
    // The service reports 1 here even with no lobby, unlike the other calls. No answer reaches the
    // game, so the value says nothing about delivery.
    EXPECT_EQ(service.RequestEncodenickname(), 1);
    // Without a window there is nothing to wait for, so all of these calls together stay under
    // half a second.
    EXPECT_LT(MillisecondsSince(start), 500);
    EXPECT_EQ(service.GetTemperDataCount(), 0);
    EXPECT_TRUE(game.calls.empty());
}

} // namespace
