// OnCopyData and the connect sequence, driven directly (no lobby process).
#include "host/services/ServiceClientW32.h"
#include "tests/lobby/Support.h"

#include "platform/Ipc.h"

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The link under test is a member of the fixture, not the process-wide LobbyLink() that
// LobbyTest::SetUp resets. Messages go straight into OnCopyData, and the results are read from the
// link's getters, the calls recorded by game and the lists kept by service.
class LinkTest : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        link.Attach(&game, &service);
    }
    void Text(uint32_t kind, const char* text)
    {
        // The size counts the terminating zero, so "abc" goes in as 4 bytes. A rogue list gives up
        // its last byte to the terminator, so without the extra byte its last name would lose a
        // letter.
        link.OnCopyData(kind, text, std::strlen(text) + 1);
    }
    void Record(uint32_t kind, const CreateGameData& record)
    {
        link.OnCopyData(kind, &record, sizeof record);
    }
    // Copies the temper entries out as pairs of number and text. The 600-byte buffer is longer
    // than the 512 bytes an answer is read to, so a shortened text was cut by the link and not by
    // GetTemperData.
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
    CLobbyLink link;
    CRecordingGame game;
    CServiceClientW32 service;
};

TEST_F(LinkTest, CreateGameDataIsReadAtItsOffsets)
{
    // Raw bytes instead of the struct pin the layout itself: a field that moved in CreateGameData
    // would no longer line up with these offsets. The zeroed rest leaves the gaps between the
    // fields empty.
    uint8_t bytes[kCreateGameDataSize] = {};
    std::memcpy(bytes + 40, "acct", 5);
    std::memcpy(bytes + 60, "nick", 5);
    std::memcpy(bytes + 104, "10.1.2.3", 9);
    bytes[124] = 0x39; // port 0x1B39, little-endian
    bytes[125] = 0x1B;
    std::memcpy(bytes + 128, "JoinSession", 12);
    link.OnCopyData(ACCOUNT_CREATEGAMEDATA, bytes, sizeof bytes);
    EXPECT_STREQ(link.Account(), "acct");
    EXPECT_STREQ(link.ServerAddress(), "10.1.2.3");
    EXPECT_EQ(link.ServerPort(), 0x1B39);
    EXPECT_STREQ(link.SessionKind(), "JoinSession");
    // The nickname from offset 60 is checked through the account call. The order matters too: the
    // account is handed over first, then the message is posted, and the mode changes last.
    EXPECT_THAT(game.calls, ElementsAre("account acct nick", "post 1027", "mode 2"));
}

TEST_F(LinkTest, TextFieldsAreBoundedByFieldAndTarget)
{
    // Fields filled to their end without a zero, and a nickname longer than the 27 kept.
    CreateGameData record;
    // With every byte set to 'A', no text field holds a zero, so a copy that looked only for a
    // terminator would run on into the next field.
    std::memset(&record, 'A', sizeof record);
    record.wPort = 1;
    // The title gets its terminator back (11 letters and the zero), so the record still counts as
    // a JoinSession.
    std::memcpy(record.MateTitle, "JoinSession", 12);
    Record(ACCOUNT_CREATEGAMEDATA2, record);
    // The account starts at offset 40 and the nickname at 60, which leaves the account 20 bytes:
    // 19 letters are kept and the last place goes to the terminator. The address, between 104 and
    // 124, works out the same way.
    EXPECT_EQ(std::strlen(link.Account()), 19u);
    EXPECT_EQ(std::string(link.Nickname()), std::string(27, 'A'));
    EXPECT_EQ(std::strlen(link.ServerAddress()), 19u);
}

// One row of the decision table: the title in the record and the launch mode before it arrives,
// then the mode expected afterwards and whether "post 1027" is expected.
struct SessionCase {
    const char* mateTitle;
    int modeBefore;
    int modeAfter;
    bool connects;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the row in a failure, so
// it has to stay in the same namespace as SessionCase. Without it the parameter would be printed
// as raw bytes.
void PrintTo(const SessionCase& c, std::ostream* out)
{
    *out << c.mateTitle << " in mode " << c.modeBefore;
}

class SessionMatrix : public LinkTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionMatrix, MateTitleAndLaunchModeDecide)
{
    const SessionCase& c = GetParam();
    game.launchMode = c.modeBefore;
    Record(ACCOUNT_CREATEGAMEDATA, MakeCreateGameData("a", "n", "1.2.3.4", 5, c.mateTitle));
    EXPECT_EQ(game.launchMode, c.modeAfter);
    EXPECT_EQ(game.Saw("post 1027"), c.connects);
    // The account reaches the game in every row, including those that do not connect.
    EXPECT_TRUE(game.Saw("account a n"));
    // True for just one row, {"Other", 3, 3, false}. An unknown title in mode 1 also changes
    // nothing and does not connect, yet it must not log the message, which is why the mode is part
    // of the condition.
    bool unknown = c.modeAfter == c.modeBefore && !c.connects && c.modeBefore == 3;
    EXPECT_EQ(ErrorLog().find("g_szMatetitle unknow Other!") != std::string::npos, unknown);
}

// JoinSession connects and sets mode 2 from either mode tried. ServerSession connects in mode 2,
// but in mode 3 it turns the mode to 1 and does not connect. Any other title connects only if the
// mode is already 2.
INSTANTIATE_TEST_SUITE_P(Modes, SessionMatrix,
                         ::testing::Values(SessionCase{"JoinSession", 1, 2, true},
                                           SessionCase{"JoinSession", 3, 2, true},
                                           SessionCase{"ServerSession", 2, 2, true},
                                           SessionCase{"ServerSession", 3, 1, false},
                                           SessionCase{"Other", 1, 1, false},
                                           SessionCase{"Other", 2, 2, true},
                                           SessionCase{"Other", 3, 3, false}));

TEST_F(LinkTest, ShortOrMissingRecordsAreRefusedWithTheCopyFailure)
{
    CreateGameData record = MakeCreateGameData("a", "n", "1.2.3.4", 5, "JoinSession");
    // One byte short is enough to refuse the whole record.
    link.OnCopyData(ACCOUNT_CREATEGAMEDATA, &record, kCreateGameDataSize - 1);
    link.OnCopyData(ACCOUNT_CREATEGAMEDATA, nullptr, 0);
    // 100 bytes end before the address field at offset 104, so there is no address to take.
    link.OnCopyData(SessionCreated, &record, 100);
    // A refused record leaves no trace: the game hears nothing and the account stays empty, even
    // though the bytes of UserName were present in the first and third message.
    EXPECT_TRUE(game.calls.empty());
    EXPECT_STREQ(link.Account(), "");
    std::string log = ErrorLog();
    EXPECT_THAT(log, HasSubstr("CharToTCharCopy from CreateGameData.UserName fail!"));
    EXPECT_THAT(
        log,
        HasSubstr("OnCopyData: SessionCreated CharToTCharCopy_ from CreateGameData.GameIP fail!"));
}

TEST_F(LinkTest, SessionCreatedKeepsAddressAndConnectsWithoutChangingMode)
{
    game.launchMode = 1;
    Record(SessionCreated, MakeCreateGameData("x", "y", "192.168.0.9", 4321, ""));
    EXPECT_STREQ(link.ServerAddress(), "192.168.0.9");
    EXPECT_EQ(link.ServerPort(), 4321);
    // The single call shows that SessionCreated neither passes on the account nor touches the
    // mode. The names "x" and "y" in the record are dropped, and only the address and port are
    // kept.
    EXPECT_THAT(game.calls, ElementsAre("post 1027"));
    EXPECT_STREQ(link.Account(), "");
}

TEST_F(LinkTest, KeptRecordsValueAndFlag)
{
    CreateGameData record = MakeCreateGameData("k", "", "", 0, "");
    record.dwValue = 0xA1B2C3D4;
    Record(LOBBY_CREATEGAMEDATA_VALUE, record);
    Record(LOBBY_CREATEGAMEDATA_STORED, record);
    // The flag message needs no data: a null pointer with size 0 sets the flag, where a null game
    // record would be refused.
    link.OnCopyData(LOBBY_FLAG, nullptr, 0);
    EXPECT_EQ(link.KeptValue(), 0xA1B2C3D4u);
    EXPECT_STREQ(link.KeptRecord().UserName, "k");
    EXPECT_TRUE(link.Flag());
    // The link holds on to all three for later reading and tells the game about none of them.
    EXPECT_TRUE(game.calls.empty());
}

// The answer as the lobby would send it, then the number and text of the one entry it must append.
struct TemperCase {
    const char* answer;
    int entry;
    const char* text;
};

void PrintTo(const TemperCase& c, std::ostream* out) { *out << '"' << c.answer << '"'; }

class TemperAnswers : public LinkTest, public ::testing::WithParamInterface<TemperCase> {};

// An answer counts from 1 and the stored entry from 0, so "15 x" becomes entry 14 with text "x".
// ElementsAre with one pair also proves that a single answer appends no second entry.
TEST_P(TemperAnswers, AppendOneEntry)
{
    Text(REQUEST_TEMPERDATA, GetParam().answer);
    EXPECT_THAT(Temper(),
                ElementsAre(std::make_pair(GetParam().entry, std::string(GetParam().text))));
}

// A number without text, as in "3" or "3" and a tab, takes the start-up text of its entry, here
// "startup2" for entry 2. An answer without a number reads as 0 and gives entry -1, which has no
// start-up text. Numbers too large for an int end at its limits: the big one gives 2147483647 less
// 1, while the small one stays at the lowest int and does not wrap around.
INSTANTIATE_TEST_SUITE_P(
    Answers, TemperAnswers,
    ::testing::Values(TemperCase{"3", 2, "startup2"}, TemperCase{"15 x", 14, "x"},
                      TemperCase{"1 abc", 0, "abc"}, TemperCase{"3\t", 2, "startup2"},
                      TemperCase{"14 \t last", 13, "last"}, TemperCase{"0", -1, ""},
                      TemperCase{"", -1, ""}, TemperCase{"nonumber text", -1, "text"},
                      TemperCase{"99999999999999999999 big", 2147483646, "big"},
                      TemperCase{"-99999999999999999999 small", -2147483647 - 1, "small"}));

TEST_F(LinkTest, TemperAnswerIsReadToAtMost512Bytes)
{
    // Of these 602 bytes 512 are read. The digit and the blank take 2 of them, which leaves the
    // 510 letters expected below, and 5 less 1 gives entry 4.
    std::string answer = "5 " + std::string(600, 'y'); // no terminator within the data
    link.OnCopyData(REQUEST_TEMPERDATA, answer.data(), static_cast<uint32_t>(answer.size()));
    link.OnCopyData(REQUEST_TEMPERDATA, nullptr, 0); // still appends, as any answer does
    auto entries = Temper();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, 4);
    EXPECT_EQ(entries[0].second, std::string(510, 'y'));
    EXPECT_EQ(entries[1].first, -1);
}

TEST_F(LinkTest, RogueListSplitsOnBlanksAndTabs)
{
    // The double blank must not produce an empty name between "a" and "b".
    Text(REQUEST_ROGUELIST, "a  b\tc");
    static const char unterminated[] = {'d', ' ', 'e', 'f'}; // the last byte is the terminator's
    link.OnCopyData(REQUEST_ROGUELIST, unterminated, sizeof unterminated);
    // Null data adds no name and leaves the earlier ones in place. The names of successive answers
    // pile up in the service; a new list does not replace the old one.
    link.OnCopyData(REQUEST_ROGUELIST, nullptr, 0);
    std::vector<std::string> names;
    char name[16];
    for (int i = 0; i < service.GetRogueCount(); ++i) {
        service.GetRogue(i, name, sizeof name);
        names.push_back(name);
    }
    EXPECT_THAT(names, ElementsAre("a", "b", "c", "d", "e"));
}

struct GameInfoCase {
    const char* answer;
    const char* line; // the service-code line after connecting, "" for none
};

void PrintTo(const GameInfoCase& c, std::ostream* out) { *out << '"' << c.answer << '"'; }

class GameInfoAnswers : public LinkTest, public ::testing::WithParamInterface<GameInfoCase> {};

// The first answer stores the code "before", so each case can show one of three outcomes: the
// second answer replaces the code, clears it, or is ignored and leaves "before" in force.
TEST_P(GameInfoAnswers, SetTheServiceCodeLine)
{
    Text(REQUEST_GAMEINFO, "GAMEINFO SERVCODE before");
    Text(REQUEST_GAMEINFO, GetParam().answer);
    game.calls.clear();
    EXPECT_EQ(link.OnConnectGameServer(), 1);
    // No session record has arrived, so the address is empty and the port 0. The two blanks in
    // "address  0" enclose that empty address.
    std::vector<std::string> expected{"address  0", "connect  0"};
    if (*GetParam().line) expected.push_back(GetParam().line);
    EXPECT_EQ(game.calls, expected);
}

// The number in brackets is the length of the line with its terminator: "123 abc" has 7
// characters, so 8. A code is cut to 27 characters, so the 31-digit one gives 4 + 27 + 1 = 32.
// SERVCODE with nothing after it clears the code, while a wrong first word or a missing SERVCODE
// leaves the old one.
INSTANTIATE_TEST_SUITE_P(Answers, GameInfoAnswers,
                         ::testing::Values(GameInfoCase{"GAMEINFO SERVCODE abc", "out 123 abc (8)"},
                                           GameInfoCase{"GAMEINFO SERVCODE", ""},
                                           GameInfoCase{"FOO SERVCODE x", "out 123 before (11)"},
                                           GameInfoCase{"GAMEINFO", "out 123 before (11)"},
                                           GameInfoCase{
                                               "GAMEINFO\tSERVCODE 0123456789012345678901234567890",
                                               "out 123 012345678901234567890123456 (32)"}));

TEST_F(LinkTest, FailedConnectShowsTheFailureAndSendsNoCode)
{
    Text(REQUEST_GAMEINFO, "GAMEINFO SERVCODE abc");
    Record(SessionCreated, MakeCreateGameData("", "", "127.0.0.1", 9, ""));
    game.connectResult = 0;
    // SessionCreated has already posted its message, which must not count among the calls made by
    // the connect itself.
    game.calls.clear();
    EXPECT_EQ(link.OnConnectGameServer(), 0);
    // A service code is stored, yet there is no "out" line: the code goes out only after a
    // successful connect.
    EXPECT_THAT(game.calls,
                ElementsAre("address 127.0.0.1 9", "connect 127.0.0.1 9", "connect failure"));
}

TEST_F(LinkTest, TextAnswersAreBoundedAndNullDataIsLogged)
{
    std::string big(5000, 'o'); // no terminator anywhere
    link.OnCopyData(REQUEST_PARAMETER, big.data(), static_cast<uint32_t>(big.size()));
    link.OnCopyData(REQUEST_COMMANDLINE2, "-join", 6);
    // The option buffer keeps 4095 characters and its terminator, so 905 of the 5000 are dropped.
    EXPECT_EQ(std::string(link.GameOption()), std::string(4095, 'o'));
    EXPECT_STREQ(link.CommandLine(), "-join");

    link.OnCopyData(REQUEST_PARAMETER, nullptr, 0);
    link.OnCopyData(REQUEST_COMMANDLINE2, nullptr, 0);
    // Null data is logged but does not clear what an earlier answer stored.
    EXPECT_EQ(std::strlen(link.GameOption()), 4095u);
    std::string log = ErrorLog();
    EXPECT_THAT(
        log, HasSubstr("OnCoptData: REQUEST_PARAMETER CharToTCharCopy ReceiveData->lpData fail!"));
    EXPECT_THAT(
        log,
        HasSubstr("OnCoptData: REQUEST_COMMANDLINE2 CharToTCharCopy ReceiveData->lpData fail!"));
}

TEST_F(LinkTest, EncodedNicknameIsBoundedAndNeverLogged)
{
    // 4096 bytes without a zero are one more than the 4095 characters that reach the game.
    std::string big(4096, 'E');
    link.OnCopyData(REQUEST_ENCODENICKNAME, big.data(), static_cast<uint32_t>(big.size()));
    Text(REQUEST_ENCODENICKNAME, "SECRETNICK");
    ASSERT_EQ(game.calls.size(), 2u);
    EXPECT_EQ(game.calls[0], "encoded " + std::string(4095, 'E'));
    EXPECT_EQ(game.calls[1], "encoded SECRETNICK");
    EXPECT_THAT(ErrorLog(), Not(HasSubstr("SECRETNICK")));
}

TEST_F(LinkTest, UnknownKindsChangeNothing)
{
    // Kinds 1, 9 and 33 are numbers the program itself sends to the lobby, and they mean nothing
    // when they come in. The text would set a service code if one of these kinds were taken for a
    // game info answer, which the last check would show.
    for (uint32_t kind : {0u, 1u, 4u, 9u, 33u, 99u, 0xFFFFFFFFu}) Text(kind, "GAMEINFO SERVCODE x");
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(service.GetRogueCount(), 0);
    EXPECT_EQ(service.GetTemperDataCount(), 0);
    EXPECT_FALSE(link.HasServiceCode());
}

// A lobby window that takes every connection and closes it at once, without an answer.
class CBreakingLobby : public CRawWindow {
public:
    CBreakingLobby()
        : CRawWindow(kLobbyWindowClass, kLobbyWindowTitle,
                     [](int listenFd, const std::atomic<bool>& stop) {
                         while (!stop) {
                             // The 10 ms limit brings the loop back to the stop flag. A blocking
                             // accept would keep the thread waiting for a client, and the join in
                             // ~CRawWindow would never return.
                             pollfd p{listenFd, POLLIN, 0};
                             if (poll(&p, 1, 10) == 1) {
                                 int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                                 if (fd >= 0) close(fd);
                             }
                         }
                     })
    {}
};

TEST_F(LinkTest, RequestOnABrokenConnectionIsNotCountedAsSent)
{
    CBreakingLobby lobby;
    ASSERT_TRUE(lobby.Ready());
    // The window can be found, so the failures below come from the broken connection and not from
    // a missing lobby.
    ASSERT_TRUE(IpcFindWindow(kLobbyWindowClass, kLobbyWindowTitle));
    // The time-out is twice the 1000 ms allowed below, so a request that waited for its answer
    // instead of noticing the closed socket would fail the time check.
    link.SetTimeout(2000);
    struct Case {
        const char* name;
        uint32_t kind;
        std::function<int()> send;
    } cases[] = {
        {"parameter", REQUEST_PARAMETER, [&] { return link.RequestParameter(); }},
        {"command line", REQUEST_COMMANDLINE2, [&] { return link.RequestCommandLine2(); }},
        {"temper data", REQUEST_TEMPERDATA, [&] { return link.RequestTemperData(3); }},
        {"rogue list", REQUEST_ROGUELIST, [&] { return link.RequestRogueList(); }},
        {"encoded nickname", REQUEST_ENCODENICKNAME, [&] { return link.RequestEncodenickname(); }},
        {"game window", REGISTER_GAMEWINDOW, [&] { return link.RegisterGameWindow(); }},
        {"game code", NOTIFY_GAMECODE, [&] { return link.NotifyGameCode(); }},
        {"game state", NOTIFY_GAMESTATE, [&] { return link.NotifyGameState(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.send(), 0);
        EXPECT_LT(MillisecondsSince(start), 1000) << "a broken connection is no time-out";
        // The error file keeps the lines of the earlier cases, so the kind in the text is what
        // ties the message to this request.
        EXPECT_THAT(ErrorLog(), HasSubstr("Lobby message " + std::to_string(c.kind) +
                                          ": the connection broke"));
    }
}

TEST(LobbyRecords, GameWindowInfoIsZeroFilled)
{
    GameWindowInfo info = MakeGameWindowInfo();
    uint8_t expected[kGameWindowInfoSize] = {};
    std::memcpy(expected, "Tilmora", 7);
    std::memcpy(expected + 20, "Tilmora", 7);
    std::memcpy(expected + 40, "tbq50002", 8);
    // Comparing the whole record also covers the bytes behind each text. Leftover memory there
    // would be sent to the lobby along with the names.
    EXPECT_EQ(std::memcmp(&info, expected, sizeof expected), 0);
}

} // namespace
