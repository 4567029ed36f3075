// The text protocol: what every incoming category does with a good, a short and a malformed line,
// the join answer and its version check, the exit reasons, the exact bytes of every request, the
// formatting operations and the hand-over of queued messages.
#include "ClientTestSupport.h"

#include "table/DialogProcs.h"
#include "table/protocol/Package.h"

#include <cstring>
#include <functional>

using namespace clienttest;

namespace {

// One received line and its full effect. The sends are compared as a complete list, so an empty
// one demands that the client stays silent; name serves the failure trace.
struct IncomingCase {
    const char* name;
    std::string message;            // without its zero byte
    std::vector<std::string> sends; // without zero bytes
    std::string logLine;            // a line the client must log; empty for none expected
    int quitting;
};

// Starts each test as a joining player whose OnInitial has succeeded. The encoded nickname ENC set
// here is the word that later ends the join answer "103 107 0 ENC".
class Protocol : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        game->ExecuteMode(EXECUTE_JOIN);
        ASSERT_EQ(game->OnInitial(), 1);
        game->OnEncodenicknameReceived("ENC");
        // These flags are globals that a received exit can raise, so they would carry over from
        // one row or test to the next without this.
        g_bCycleLeave = 0;
        g_bCycleChoiceLocked = 0;
    }
    // Empties the send queue and strips the zero byte after checking that it is there. A second
    // call therefore shows just what was sent since the first.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const std::string& m : Drain()) {
            EXPECT_EQ(m.back(), '\0') << m;
            out.push_back(m.substr(0, m.size() - 1));
        }
        return out;
    }
};

} // namespace

TEST_F(Protocol, EveryCategoryWithAGoodAShortAndAMalformedLine)
{
    const std::string history = "CZarn::AddMessageHistroy: ";
    // The version has to match as a whole word: one character less or more is answered with 105
    // and quits. A missing or empty version, as between the two blanks of "107  x", is merely
    // logged and the game stays open.
    const IncomingCase cases[] = {
        {"notice 102", "102", {}, history + "[SYS]:maintenance", 0},
        {"notice 106 with more fields", "106 1 2", {}, history + "[SYS]:restarted", 0},
        {"empty message", "", {}, "CZarn::MessageEvent: no category, message dropped", 0},
        {"malformed category", "10x2", {}, "CZarn::MessageEvent: no category, message dropped", 0},
        {"log-in received", "104 tbq50002 a b", {}, "", 0},
        {"quit received", "105", {}, "", 0},
        {"unknown category", "999 1", {}, "CZarn::MessageEvent: category 999 ignored", 0},
        {"game message without code",
         "103",
         {},
         "CZarn::MessageEvent: game message without code dropped",
         0},
        {"game message with a malformed code",
         "103 2o7 1",
         {},
         "CZarn::MessageEvent: game message without code dropped",
         0},
        {"an unknown code", "103 300 1", {}, "CZarn::MessageEvent: code 300 unknown, dropped", 0},
        {"join", "107 2011.05.25 x", {"103 107 0 ENC"}, "", 0},
        {"join without the second word", "107 2011.05.25", {"103 107 0 ENC"}, "", 0},
        {"join without version", "107", {}, "CZarn::MessageEvent: JOIN_SUCCESS PopString fail!", 0},
        {"join with an empty version",
         "107  x",
         {},
         "CZarn::MessageEvent: JOIN_SUCCESS PopString fail!",
         0},
        {"version one short", "107 2011.05.2 x", {"105"}, "", 1},
        {"version one long", "107 2011.05.250 x", {"105"}, "", 1},
    };
    for (const IncomingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up by hand for each row, on top of gtest's own call. The last row ends with TearDown
        // and gtest calls it once more, so TearDown has to bear a second run.
        SetUp();
        // Drops the lines logged during the start, so a row can match just what its own message
        // causes.
        log.lines.clear();
        Receive(c.message);
        Frame();
        EXPECT_EQ(Texts(), c.sends);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(Logged(c.logLine)) << ::testing::PrintToString(log.lines);
        }
        EXPECT_EQ(game->IsQuitGame(), c.quitting);
        TearDown();
    }
}

TEST_F(Protocol, AVersionMismatchShowsTheBoxThenQuits)
{
    // The version lacks its last digit. One box appears, and the 105 is the sole message, so no
    // join answer slips out before the quit.
    Receive("107 2011.05.2 x");
    Frame();
    EXPECT_EQ(service.boxes, std::vector<std::string>{"version|mismatch"});
    EXPECT_EQ(Texts(), std::vector<std::string>{"105"});
}

TEST_F(Protocol, ACreatorAlsoSendsTheTableSettingsAndItsEightyTwoOptions)
{
    // The fixture has already run OnInitial in join mode; from here on the game handles the
    // welcome as a creator.
    game->ExecuteMode(EXECUTE_CREATE);
    g_GameSetting.wPrivateTable = 0;
    g_GameSetting.nRangeLow = 10;
    g_GameSetting.nRangeHigh = 20;
    g_GameSetting.wItem3 = 2;
    g_GameSetting.wScoreTemplate = 3;
    g_GameSetting.wCountDown = 9;
    g_GameSetting.wItem6 = 1;
    g_GameSetting.nItem7 = 1;
    g_GameSetting.wItem8 = 2;
    g_GameSetting.strTableName = "my table"; // a blank would shift every later field
    g_GameSetting.nItem12 = 5;
    g_GameSetting.wItem9 = 1;
    g_GameSetting.wItem10 = 0;
    g_GameSetting.wFlowerTiles = 1;
    // Each option holds its own index, so a lost or shifted entry shows up at its place in the
    // sent line.
    for (int i = 0; i < GAME_OPTION_VALUE_COUNT; ++i)
        g_GameSetting.awOptionList[i] = static_cast<uint16_t>(i);
    // The welcome comes while the settings are still open: the creator joins once they are
    // confirmed, with what was chosen.
    Receive("107 2011.05.25 x");
    Frame();
    EXPECT_TRUE(Texts().empty());
    game->OnCreatorDialogResult(IDC_GAME_SETTING);
    const std::vector<std::string> sent = Texts();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "103 107 0 ENC");
    // The score template 3 is not in this line because it leads the option line "103 106 3"
    // instead. The 5 set in nItem12 does not appear here either.
    EXPECT_EQ(sent[1], "103 105 0 10 20 2 0 9 1 2 1 my_table 0 1 0 1");
    std::string options = "103 106 3";
    for (int i = 0; i < GAME_OPTION_VALUE_COUNT; ++i) options += " " + std::to_string(i);
    EXPECT_EQ(sent[2], options);
    // The settings are global, so the values chosen here must not reach the next test.
    ResetGameSetting();
    g_GameSetting.nItem12 = 0;
    g_GameSetting.wItem8 = g_GameSetting.wItem9 = g_GameSetting.wFlowerTiles = 0;
    std::memset(g_GameSetting.awOptionList, 0, sizeof g_GameSetting.awOptionList);
}

TEST_F(Protocol, EveryExitReason)
{
    // The field cycleFlags is the value expected in both cycle globals. Reasons 0, 2 and 3 raise
    // them; 1, 4, 5, 9 and the malformed lines leave them at 0.
    struct ExitCase {
        std::string message;
        std::string logLine;
        int quitting;
        int cycleFlags;
    };
    const std::string history = "CZarn::AddMessageHistroy: ";
    const std::string badReason = "CZarn::MessageEvent: SC_EXIT format error(reason)!";
    const ExitCase cases[] = {
        {"103 207 0 bye", history + "[SYS]:left(bye)", 0, 1},
        {"103 207 1 bye", history + "[SYS]:left(bye)", 0, 0},
        {"103 207 2 bye", history + "[SYS]:left(bye)", 0, 1},
        {"103 207 3 bye", history + "[SYS]:left(bye)", 0, 1},
        {"103 207 4 bye", history + "[SYS]:left(bye)", 0, 0},
        {"103 207 5", history + "[SYS]:lost", 0, 0},
        {"103 207 9", "", 1, 0},
        {"103 207 1", badReason, 0, 0},
        {"103 207", badReason, 0, 0},
        {"103 207 x", badReason, 0, 0},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        log.lines.clear();
        // The game has to be running first, or the check that the exit stops it would prove
        // nothing.
        game->SetGameRunning(1);
        Receive(c.message);
        Frame();
        // The exit is acknowledged with its code 207 even when the reason is missing or
        // unreadable. Reason 9 alone adds the 105, behind the acknowledgement.
        std::vector<std::string> expected = {"103 143 207"};
        if (c.quitting) expected.push_back("105");
        EXPECT_EQ(Texts(), expected);
        EXPECT_EQ(game->IsGameRunning(), 0);
        EXPECT_EQ(game->IsQuitGame(), c.quitting);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(Logged(c.logLine)) << ::testing::PrintToString(log.lines);
        }
        EXPECT_EQ(g_bCycleLeave, c.cycleFlags);
        EXPECT_EQ(g_bCycleChoiceLocked, c.cycleFlags);
        TearDown();
    }
}

TEST_F(Protocol, EveryRequestLineByteForByte)
{
    struct RequestCase {
        const char* name;
        // A function taking the game, because the table is built before SetUp makes the game that
        // the row will run on.
        std::function<void(CZarn&)> send;
        std::vector<std::string> bytes; // with their zero bytes
    };
    // Blanks separate the fields. The log-in therefore turns the one in "Nick 07" into an
    // underscore, and without an account it still sends both separators. Chat text comes last in
    // its line and keeps its blanks. Empty or null chat, a null temper text and speech without the
    // own user send nothing.
    const RequestCase cases[] = {
        {"StartPlaying", [](CZarn& g) { g.NotifyServerStartPlaying(); }, {Z("103 108")}},
        {"SeatArranged", [](CZarn& g) { g.NotifyServerSeatArranged(); }, {Z("103 119")}},
        {"ReadyToPlay", [](CZarn& g) { g.NotifyServerReadyToPlay(); }, {Z("103 120")}},
        {"ReadyToNextPlay", [](CZarn& g) { g.NotifyServerReadyToNextPlay(); }, {Z("103 134")}},
        {"ReadyToNextRound", [](CZarn& g) { g.NotifyServerReadyToNextRound(); }, {Z("103 135")}},
        {"ItemSelected", [](CZarn& g) { g.NotifyServerItemSelected(); }, {Z("103 145")}},
        {"ShuffleDone", [](CZarn& g) { g.NotifyServerShufflePrivateHandDone(); }, {Z("103 220")}},
        {"CycleReportReaded", [](CZarn& g) { g.NotifyServerCycleReportReaded(); }, {Z("103 235")}},
        {"ServerTakeOver", [](CZarn& g) { g.RequestServerTakeOver(); }, {Z("103 136")}},
        {"Pause", [](CZarn& g) { g.RequestPauseGame(); }, {Z("103 137")}},
        {"AcceptUser", [](CZarn& g) { g.AcceptUser("bob"); }, {Z("103 103 bob")}},
        {"RejectUser", [](CZarn& g) { g.RejectUser("bob"); }, {Z("103 104 bob")}},
        {"KickUser", [](CZarn& g) { g.KickUser("bob"); }, {Z("103 111 bob")}},
        {"Effect", [](CZarn& g) { g.RequestToPlayEffect(7); }, {Z("103 139 7")}},
        {"UseItem", [](CZarn& g) { g.RequestUseItem(3); }, {Z("103 144 3")}},
        {"Chat keeps its blanks", [](CZarn& g) { g.Chat("hi  there"); }, {Z("103 118 hi  there")}},
        {"Chat empty", [](CZarn& g) { g.Chat(""); }, {}},
        {"Chat null", [](CZarn& g) { g.Chat(nullptr); }, {}},
        {"Temper", [](CZarn& g) { g.RequestToPlayTemper(5, "wave"); }, {Z("103 216 5 wave")}},
        {"Temper null", [](CZarn& g) { g.RequestToPlayTemper(5, nullptr); }, {}},
        {"Quit", [](CZarn& g) { g.QuitGame(); }, {Z("105")}},
        {"Disconnect", [](CZarn& g) { g.DisconnectGame(); }, {Z("200")}},
        {"ClickQuit", [](CZarn& g) { g.ClickQuitGame(); }, {Z("105")}},
        {"ClickQuit while playing",
         [](CZarn& g) {
             g.SetGameRunning(1);
             g.SetTableMode(0);
             g.ClickQuitGame();
         },
         {Z("105")}},
        {"Speech without the own user", [](CZarn& g) { g.RequestToPlaySpeech(2, 3, 1); }, {}},
        {"Log-in",
         [](CZarn& g) {
             // The account must be known before the connection is reported, because the log-in
             // line is written at that moment.
             g.OnAccount_NicknameReceived("player07", "Nick07");
             g.OnGameServerConnected();
         },
         {Z("104 tbq50002 player07 Nick07")}},
        {"Log-in before the account",
         [](CZarn& g) { g.OnGameServerConnected(); },
         {Z("104 tbq50002  ")}},
        {"Log-in with a blank in the nickname",
         [](CZarn& g) {
             g.OnAccount_NicknameReceived("p", "Nick 07");
             g.OnGameServerConnected();
         },
         {Z("104 tbq50002 p Nick_07")}},
        {"two requests leave in order",
         [](CZarn& g) {
             g.RequestPauseGame();
             g.Chat("x");
         },
         {Z("103 137"), Z("103 118 x")}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.send(*game);
        // Drain instead of Texts, so that the closing zero byte is part of the comparison.
        EXPECT_EQ(Drain(), c.bytes);
        TearDown();
    }
}

TEST_F(Protocol, SpeechPhraseFollowsTheVoiceOfTheOwnCharacter)
{
    game->OnAccount_NicknameReceived("me", "Me");
    // The user carries the same account as the player. Without such an entry the speech request
    // sends nothing. The game takes the object over through its user list.
    USER* pUser = new USER("me", "Me");
    game->m_vecUser.push_back(pUser);
    pUser->ClearRecord();
    // The same arguments give 109 for character 7 and 45 for character 2, so the number sent
    // depends on the own character's record.
    pUser->vRecord[DB_CHARACTER] = 7;
    game->RequestToPlaySpeech(2, 3, 1);
    pUser->vRecord[DB_CHARACTER] = 2;
    game->RequestToPlaySpeech(2, 3, 1);
    // With an empty record there is no character to read. This is logged, but the request still
    // goes out, as number 1.
    pUser->vRecord.Free_();
    game->RequestToPlaySpeech(0, 0, 1);
    EXPECT_EQ(Drain(),
              (std::vector<std::string>{Z("103 138 109"), Z("103 138 45"), Z("103 138 1")}));
    EXPECT_TRUE(Logged("CZarn::RequestToPlaySpeech: pUser->vRecord.Size_()=0"));
}

TEST_F(Protocol, GetSendMessageKeepsAMessageTheBufferCannotHold)
{
    game->Chat("hello"); // "103 118 hello" and its zero byte: 14 bytes
    char small[5];
    int size = sizeof small;
    // The return value is the size needed, both on refusal and on success, so it does not tell
    // whether the message was handed over. On refusal size keeps the caller's 5, which is less
    // than the 14 returned, and the message stays queued.
    EXPECT_EQ(game->GetSendMessage(small, &size), 14);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(game->GetSendQueueCount(), 1);
    char big[64];
    size = sizeof big;
    EXPECT_EQ(game->GetSendMessage(big, &size), 14);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(std::string(big, 14), Z("103 118 hello"));
    EXPECT_EQ(game->GetSendMessage(big, &size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(game->GetSendMessage(nullptr, &size), 0);
    EXPECT_EQ(game->GetSendMessage(big, nullptr), 0);
}

TEST_F(Protocol, FormatAndAppendCountTheZeroByteAndNeverWritePastTheBuffer)
{
    char buffer[16];
    EXPECT_EQ(CZarn::FormatMessage(buffer, sizeof buffer, "%d %d", 103, 141), 8);
    EXPECT_EQ(std::string(buffer, 8), Z("103 141"));
    // The text has 7 characters and needs 8 bytes with its zero, so a buffer of 7 is refused and
    // not filled with a cut text.
    EXPECT_EQ(CZarn::FormatMessage(buffer, 7, "%d %d", 103, 141), 0);
    EXPECT_EQ(CZarn::FormatMessage(nullptr, 16, "%d", 1), 0);
    EXPECT_EQ(CZarn::FormatMessage(buffer, 0, "%d", 1), 0);
    EXPECT_EQ(CZarn::FormatMessage(buffer, 16, nullptr), 0);
    // The length passed in counts the old zero byte, which the new text overwrites. Writing starts
    // at 8 - 1 = 7, and two characters and a zero make 10.
    EXPECT_EQ(CZarn::AppendMessage(buffer, sizeof buffer, 8, " %d", 5), 10);
    EXPECT_EQ(std::string(buffer, 10), Z("103 141 5"));
    // This would need 9 + 7 + 1 = 17 bytes of 16. The refusal must leave the earlier text whole,
    // as the next line checks.
    EXPECT_EQ(CZarn::AppendMessage(buffer, sizeof buffer, 10, " %d", 123456), 0);
    EXPECT_EQ(std::string(buffer, 10), Z("103 141 5"));
    EXPECT_EQ(CZarn::AppendMessage(buffer, 5, 10, " %d", 1), 0);
    EXPECT_EQ(CZarn::AppendMessage(buffer, sizeof buffer, -1, " %d", 1), 0);
    // A text longer than a message is refused whole.
    const std::string longText(5000, 'a');
    // The buffer could hold the 5001 bytes, so the refusal comes from the limit on a message and
    // not from the buffer's size.
    std::vector<char> large(8192);
    EXPECT_EQ(
        CZarn::FormatMessage(large.data(), static_cast<int>(large.size()), "%s", longText.c_str()),
        0);
    game->Chat(longText.c_str());
    EXPECT_EQ(game->GetSendQueueCount(), 0);
}

TEST_F(Protocol, QueuesRefuseEmptyMessagesAndDecodeAllOfAFrameInOrder)
{
    EXPECT_THROW(game->OnReveiveMessage(nullptr, 4), CTextException);
    EXPECT_THROW(game->OnReveiveMessage("105", 0), CTextException);
    EXPECT_THROW(game->WriteMessage(nullptr, 4), CTextException);
    EXPECT_THROW(game->WriteMessage("105", -1), CTextException);
    // The line shows the refused arguments; "(nil)" is how glibc prints a null pointer.
    EXPECT_TRUE(Logged("CZarn::OnReveiveMessage((nil), 4) catch exception!"))
        << ::testing::PrintToString(log.lines);
    // The exit that quits the game comes first on purpose: the join behind it is still decoded in
    // the same frame and answered after the 105.
    Receive("103 207 9");
    Receive("107 2011.05.25 x");
    EXPECT_EQ(game->GetReceivedQueueCount(), 2);
    Frame();
    EXPECT_EQ(game->GetReceivedQueueCount(), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"103 143 207", "105", "103 107 0 ENC"}));
}

TEST_F(Protocol, APackageCopiesItsBytesWithAZeroBehind)
{
    CPackage package;
    EXPECT_EQ(package.SetData(nullptr, 3), 0);
    EXPECT_EQ(package.SetData("abc", 0), 0);
    // Two of three bytes are taken. Reading "ab" back as a string works because a zero is put
    // behind them, and the reported size of 2 does not count it.
    ASSERT_EQ(package.SetData("abc", 2), 1);
    int32_t size = 0;
    EXPECT_STREQ(package.GetData(&size), "ab");
    EXPECT_EQ(size, 2);
}

TEST_F(Protocol, TheKeepAliveGoesOutOncePerMinuteOfGuiTime)
{
    game->OnAccount_NicknameReceived("a", "b");
    game->OnGameServerConnected();
    EXPECT_EQ(Texts(), std::vector<std::string>{"104 tbq50002 a b"});
    const uint32_t start = guiGetTickCount();
    Frame(0);
    Frame(0);
    Frame(0); // the task's first run
    // The minute must be exceeded. At exactly 60000 nothing is sent, and one more millisecond
    // brings the message out.
    service.now += 60000;
    Frame(0);
    EXPECT_EQ(guiGetTickCount() - start, 60000u);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    Frame(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"103 141"});
    EXPECT_TRUE(Logged("CZarn::ExecuteTask: CS_ALIVE time=" + std::to_string(guiGetTickCount())));
    // 1 + 59999 is again exactly a minute since the last message, so it is the final frame that
    // sends. The count starts anew with each message.
    Frame(1);
    Frame(59999);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    Frame(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"103 141"});
}

TEST_F(Protocol, TheHistoryKeepsFiftyLines)
{
    struct History : guitest::Probe {
        std::vector<std::string> lines;
        uint16_t color = 0;
    } history;
    history.SetID(2417);
    // Plays the list widget behind the history: 600 adds a line, 601 drops the oldest and 603
    // answers with the number of lines, which the game needs to keep its limit.
    history.SetCallback([](CGObject* p, int32_t m, intptr_t, intptr_t l) -> intptr_t {
        auto* h = static_cast<History*>(p);
        if (m == 600) h->lines.push_back(reinterpret_cast<const char*>(l));
        if (m == 601 && !h->lines.empty()) h->lines.erase(h->lines.begin());
        if (m == 603) return static_cast<intptr_t>(h->lines.size());
        return 0;
    });
    CGObject option;
    option.AddChild(&history);
    game->m_pOptionDlg = &option;
    // The 51 lines run from 0 to 50, one more than fits, so the line "0" has to go and "1" becomes
    // the first.
    for (int i = 0; i < 51; ++i) game->AddMessageHistroy(std::to_string(i).c_str(), 7);
    ASSERT_EQ(history.lines.size(), 50u);
    EXPECT_EQ(history.lines.front(), "1");
    EXPECT_EQ(history.lines.back(), "50");
    EXPECT_EQ(history.GetColor1(), 7);
    EXPECT_EQ(history.GetColor2(), service.MakeColor(0, 255, 0));
    option.RemoveChild(&history);
    game->m_pOptionDlg = nullptr;
}

TEST_F(Protocol, TheReaderTakesOnlyWholeNumbersAndStopsAtTheMessagesEnd)
{
    auto reader = [this](const std::string& text) {
        // The size handed over includes the zero byte. After the last word has been taken
        // BytesLeft is therefore 0, with that byte used up too.
        return CMessageReader(&service, text.c_str(), static_cast<int32_t>(text.size()) + 1);
    };
    const std::string numbers = "103 182 5";
    CMessageReader r = reader(numbers);
    int32_t n = 0;
    ASSERT_EQ(r.PopInt32(&n), 1);
    EXPECT_EQ(n, 103);
    ASSERT_EQ(r.PopInt32(&n), 1);
    EXPECT_EQ(n, 182);
    EXPECT_EQ(r.HasMore(), 1);
    ASSERT_EQ(r.PopInt32(&n), 1);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(r.BytesLeft(), 0);
    EXPECT_EQ(r.PopInt32(&n), 0) << "nothing is read past the end";

    const std::string mixed = "300 70000 1.5 -7x 1.5x +4";
    CMessageReader m = reader(mixed);
    uint8_t by = 0;
    int16_t w = 0;
    float f = 0;
    EXPECT_EQ(m.PopUint8(&by), 1);
    // Numbers too large for the type keep their low bits: 300 - 256 = 44, and 70000 - 65536 =
    // 4464.
    EXPECT_EQ(by, 44);
    EXPECT_EQ(m.PopInt16(&w), 1);
    EXPECT_EQ(w, 4464);
    EXPECT_EQ(m.PopFloat(&f), 1);
    EXPECT_EQ(f, 1.5f);
    const char* before = m.Cursor();
    EXPECT_EQ(m.PopInt32(&n), 0);
    EXPECT_EQ(m.Cursor(), before) << "a malformed number leaves the cursor";
    char word[8];
    // The refused word is still waiting, so it has to be taken as a string before the next number
    // can be read. The result is its length, 3 for "-7x".
    EXPECT_EQ(m.PopString(word, sizeof word), 3);
    EXPECT_EQ(m.PopFloat(&f), 0);
    EXPECT_EQ(m.PopString(word, sizeof word), 4);
    EXPECT_EQ(m.PopInt32(&n), 1);
    EXPECT_EQ(n, 4);

    const std::string chat = "103 118 hi  there";
    CMessageReader c = reader(chat);
    c.PopInt32(&n);
    c.PopInt32(&n);
    char rest[64];
    // The rest is taken as it stands, with both blanks: 2 + 2 + 5 = 9 characters, the zero not
    // counted.
    EXPECT_EQ(c.PopRest(rest, sizeof rest), 9);
    EXPECT_STREQ(rest, "hi  there");
    EXPECT_EQ(c.BytesLeft(), 0);
    // The text is good and its size of 10 is right, so the refusal is due to the missing service.
    CMessageReader none(nullptr, numbers.c_str(), 10);
    EXPECT_EQ(none.PopInt32(&n), 0);
}
