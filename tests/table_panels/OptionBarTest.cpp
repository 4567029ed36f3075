// The option bar: the chat line (Big5 typing, the full line sent at once, slash commands), the
// message history, the buttons the server switches, the Function button's offer, and the temper
// entries with their page.
#include "PanelHarness.h"

#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/ListBox.h"
#include "table/DialogProcs.h"

using namespace paneltest;

// Tests the option bar by sending it the messages a user's typing and clicks would cause, or by
// calling the game object directly. Results are read from the queued requests, the log and the
// state of the controls. SetUp prepares pictures, script and lobby texts, then seats four players
// and loads the bar, so the tests start from ten temper entries. Sent empties the queue as it
// reads, so each check sees only what was queued since the one before.
class OptionBar : public PanelTable {
protected:
    void SetUp() override
    {
        PanelTable::SetUp();
        for (int k = 0; k < 10; ++k)
            service.files["R/emote" + std::to_string(k) + ".bmp"] = {32, 32};
        service.scripts["R/temper_ex_data_unicode.txt"] = TemperEntries(10);
        // Id 5 belongs to the entry at index 4, as ids start at 1 and indices at 0. Id 77 fits
        // none of the ten entries and must not add an eleventh.
        service.lobbyTemper = {{5, "\xA7\x41\xA6\x6E"}, {77, "nobody"}};
        SeatFour();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_pOptionDlg without checking it again.
        ASSERT_EQ(game->LoadOption(), 1);
        ASSERT_NE(game->m_pOptionDlg, nullptr);
    }
    CGObject* Bar(int id) { return guiGetDlgItem(game->m_pOptionDlg, id); }
    void Type(const std::string& bytes)
    {
        // Unsigned, so that Big5 bytes such as 0xA4 arrive as 164 and not as negative values.
        // Messages are dispatched after each byte, before the next one is typed.
        for (unsigned char c : bytes) {
            guiSendMessage(Bar(2409), GUIM_CHAR, c, 0);
            guiDispatchMessages();
        }
    }
};

TEST_F(OptionBar, AFullChatLineIsSentAtOnce)
{
    EXPECT_EQ(guiSendMessage(Bar(2409), GUIM_EDIT_GETLIMIT, 0, 0), 35);
    // 17 double-byte characters fill 34 bytes: the line waits for Enter, and an 18th is refused whole.
    std::string big5;
    for (int i = 0; i < 17; ++i) big5 += "\xA4\xA4";
    Type(big5);
    EXPECT_TRUE(Sent().empty());
    Type("\xA4\xA4");
    // The text is still 34 bytes long. Had the first byte of the 18th character been accepted
    // alone, the line would have reached 35 and gone out with half a character.
    EXPECT_EQ(std::string(Bar(2409)->GetText()), big5);
    // One more single byte makes 35: sent as chat, and the line is emptied.
    Type("!");
    EXPECT_EQ(Sent(), std::vector<std::string>{"103 118 " + big5 + "!"});
    EXPECT_STREQ(Bar(2409)->GetText(), "");
}

TEST_F(OptionBar, SlashLinesGoToTheCommandsAndDoubleSlashesToTheChat)
{
    // A null in sent means that no request may be queued. A double slash reaches the chat with
    // both slashes, and a slash alone counts as chat too.
    struct {
        const char* line;
        const char* sent;
        const char* command;
    } cases[] = {
        {"/speed", nullptr, nullptr}, // an unknown test command: nothing is sent
        {"//not a command", "103 118 //not a command", nullptr},
        {"/", "103 118 /", nullptr},
        {"hello", "103 118 hello", nullptr},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        game->SendChatLine(c.line);
        const std::vector<std::string> sent = Sent();
        if (c.sent)
            EXPECT_EQ(sent, std::vector<std::string>{c.sent}) << c.line;
        else
            EXPECT_TRUE(sent.empty()) << c.line;
        if (c.command) EXPECT_TRUE(Logged(c.command)) << c.line;
    }
}

TEST_F(OptionBar, HistoryKeepsTheLinesAndScrollsByItsButtons)
{
    for (int i = 0; i < 60; ++i)
        game->AddMessageHistroy(("line " + std::to_string(i)).c_str(), 0x7FFF);
    // 60 lines went in, but the list holds no more than 50.
    EXPECT_EQ(guiSendMessage(Bar(2417), GUIM_LB_GETCOUNT, 0, 0), 50);
    EXPECT_EQ(
        guiSendMessage(game->m_pOptionDlg, GUIM_COMMAND, GUI_MAKECOMMAND(2407, GUIN_CLICKED), 0),
        1);
    EXPECT_EQ(guiSendMessage(game->m_pOptionDlg, GUIM_KEYDOWN, 28, 0), 1);
    for (int key : {31, 32, 33, 34}) {
        EXPECT_NE(guiSendMessage(game->m_pOptionDlg, GUIM_KEYDOWN, key, 0), GUI_NOT_HANDLED)
            << "arrows are consumed";
        EXPECT_NE(guiSendMessage(game->m_pOptionDlg, GUIM_KEYUP, key, 0), GUI_NOT_HANDLED);
    }
    // A key the bar has no use for must be reported as not handled, not swallowed like the arrows.
    EXPECT_EQ(guiSendMessage(game->m_pOptionDlg, GUIM_KEYDOWN, 5, 0), GUI_NOT_HANDLED);
}

TEST_F(OptionBar, ServerSwitchedButtonsAndTheirStates)
{
    for (int id : {2411, 2415, 2416}) EXPECT_EQ(Bar(id)->IsEnabled(), 0) << id;
    game->EnableOptionButton_Pause(1);
    game->EnableOptionButton_ServerTakeOver(1);
    EXPECT_EQ(Bar(2416)->IsEnabled(), 1);
    EXPECT_EQ(Bar(2415)->IsEnabled(), 1);
    // Switching the other two buttons on must leave the Function button off.
    EXPECT_EQ(game->IsOptionButton_FunctionEnable(), 0);
    game->EnableOptionButton_Function(1);
    EXPECT_EQ(game->IsOptionButton_FunctionEnable(), 1);

    // Auto marks its button and asks the server to play.
    guiSendMessage(game->m_pOptionDlg, GUIM_COMMAND, GUI_MAKECOMMAND(2415, GUIN_CLICKED), 0);
    // Message 200 reads the button's mark: 1 after the click, 0 once SetOptionButtonState clears
    // it.
    EXPECT_EQ(guiSendMessage(Bar(2415), 200, 0, 0), 1);
    EXPECT_EQ(Sent().size(), 1u);
    game->SetOptionButtonState(2415, 0);
    EXPECT_EQ(guiSendMessage(Bar(2415), 200, 0, 0), 0);

    // A missing button is logged; without the bar nothing happens.
    game->m_pOptionDlg->RemoveChild(Bar(2416));
    game->EnableOptionButton_Pause(0);
    EXPECT_TRUE(Logged("CZarn::EnableOptionButton_Pause(False) guiGetDlgItem(m_pOptionDlg, "
                       "IDC_PUSHBUTTON_OPTION_PAUSE) fail!"));
}

TEST_F(OptionBar, FunctionButtonRebuildsTheOfferFromTheOptionFunctions)
{
    struct {
        int tiles;
        uint32_t functions;
        std::vector<int> flags;
    } cases[] = {
        {13, 0x100, {}},
        {14, 0x1, {OPTION_DISCARD}},
        {14, 0x20000, {OPTION_PASS}},
        {14, 0x100, {OPTION_CHOW}},
        {14, 0x1C | 0x800, {OPTION_WIN, OPTION_PUNG}},
        {14, 0x18000, {OPTION_READY, OPTION_READY_SHOWN}},
        {11, 0xE0, {OPTION_ADDED_KONG, OPTION_CONCEALED_KONG, OPTION_EXPOSED_KONG}},
        {14, 0x2 | 0x7000 | 0x40000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.functions);
        // 7 is neither 0 nor 1, so a flag that the rebuild fails to write shows up, as does one
        // written when nothing should change.
        for (int& flag : game->m_MahJongOption.bFlag) flag = 7;
        game->m_aryPlayer[0].m_nPrivateHandCount = c.tiles;
        game->m_dwOptionFunctions = c.functions;
        game->OptionFunctionClicked();
        if (c.tiles % 3 != 2) {
            EXPECT_EQ(game->m_MahJongOption.bFlag[0], 7) << "nothing changes before a draw";
            continue;
        }
        for (int i = 0; i < OPTION_FLAG_COUNT; ++i) {
            const bool set = std::find(c.flags.begin(), c.flags.end(), i) != c.flags.end();
            EXPECT_EQ(game->m_MahJongOption.bFlag[i], set ? 1 : 0) << "flag " << i;
        }
    }
}

TEST_F(OptionBar, TemperEntriesTakeTheLobbysTextsAndSendTheirEmote)
{
    ASSERT_EQ(game->GetTemperCount(), 10);
    EXPECT_STREQ(game->TemperDesc(4), "\xA7\x41\xA6\x6E") << "id 5 took the lobby's text";
    EXPECT_STREQ(game->TemperDesc(0), "E0");
    EXPECT_EQ(game->TemperDesc(10), nullptr);
    // An index out of range yields a record whose nIndex is -1.
    EXPECT_EQ(game->GetTemperData(-1).nIndex, -1);
    EXPECT_TRUE(IsValidHandle(game->GetTemperData(9)));
    EXPECT_EQ(game->UpdateTemperData(77, "x"), 0);
    game->TemperClicked(4);
    // The request carries the entry's id, 5, and not its index, 4, followed by the text taken from
    // the lobby.
    EXPECT_EQ(Sent(), std::vector<std::string>{"103 216 5 \xA7\x41\xA6\x6E"});
    game->TemperClicked(10);
    game->RequestToPlayTemper(3, nullptr);
    // Neither an index past the last entry nor a null text may queue a request.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OptionBar, TemperPageShowsEightAPageAndEndsOnAChoice)
{
    guiSendMessage(game->m_pOptionDlg, GUIM_COMMAND, GUI_MAKECOMMAND(2732, GUIN_CLICKED), 0);
    CGObject* page = guiCreateDialog(2733, game->m_pOptionDlg, TemperProc);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsVisible(), 1);
    auto shown = [&] {
        std::vector<int> out;
        // The eight entry buttons have the ids 2734 to 2741, and a button without an entry is
        // hidden.
        for (int k = 0; k < 8; ++k) out.push_back(guiGetDlgItem(page, 2734 + k)->IsVisible());
        return out;
    };
    auto press = [&](int id) {
        guiSendMessage(page, GUIM_COMMAND, GUI_MAKECOMMAND(id, GUIN_CLICKED), 0);
    };
    EXPECT_EQ(shown(), std::vector<int>(8, 1));
    press(1079);
    EXPECT_EQ(shown(), std::vector<int>(8, 1)) << "no page before the first";
    press(1080);
    // Ten entries at eight a page leave two for the second page.
    EXPECT_EQ(shown(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
    press(1080);
    EXPECT_EQ(shown(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0})) << "no page after the last";

    // Button 2735 is the second place, so on the second page it stands for index 8 + 1 = 9, whose
    // text is E9. Button 2736 would be index 10, past the end, so its request for a tip returns 0.
    GUI_NOTIFY tip{nullptr, 2735, GUIN_TOOLTIP_TEXT, 0, 0};
    EXPECT_EQ(guiSendMessage(page, GUIM_NOTIFY, 0, reinterpret_cast<intptr_t>(&tip)), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(tip.nValue), "E9");
    GUI_NOTIFY empty{nullptr, 2736, GUIN_TOOLTIP_TEXT, 0, 0};
    EXPECT_EQ(guiSendMessage(page, GUIM_NOTIFY, 0, reinterpret_cast<intptr_t>(&empty)), 0);

    press(2735);
    // Index 9 has id 10, and the id is what is sent.
    EXPECT_EQ(Sent(), std::vector<std::string>{"103 216 10 E9"});
    // A choice hides the page but does not destroy it: the same pointer is used again after the
    // next click on 2732.
    EXPECT_EQ(page->IsVisible(), 0);
    // Shown again: back to the first page, with one tool tip.
    guiSendMessage(game->m_pOptionDlg, GUIM_COMMAND, GUI_MAKECOMMAND(2732, GUIN_CLICKED), 0);
    EXPECT_EQ(shown(), std::vector<int>(8, 1));
}
