// The seat panel's procedure: opening and closing through its animation with the reports to the
// game object, the refresh that applies the shown-item table, passing items that stay five
// seconds after the last notice, the medal arrows and the tool-tip texts.
#include "PanelHarness.h"

#include "gui/Animation.h"

using namespace paneltest;

namespace {

// The game object's notices to the panel seen by a recording root.
struct ParentNotices {
    inline static std::vector<std::pair<int, int>> seen; // (sender id, code)
    inline static std::vector<intptr_t> commands;
    static intptr_t Proc(CGObject* p, int32_t m, intptr_t w, intptr_t l)
    {
        if (m == GUIM_NOTIFY && l)
            seen.emplace_back(static_cast<int>(w), reinterpret_cast<GUI_NOTIFY*>(l)->nCode);
        if (m == GUIM_COMMAND) commands.push_back(w);
        return CZarn::MessageProc(p, m, w, l);
    }
};

} // namespace

class SeatPanelProc : public PanelTable {
protected:
    void SetUp() override
    {
        PanelTable::SetUp();
        ParentNotices::seen.clear();
        ParentNotices::commands.clear();
        game->SetCallback(&ParentNotices::Proc);
        SeatFour();
        LoadPanels();
    }
    CGAnimation* Opener(int seat) { return static_cast<CGAnimation*>(Ctl(seat, 2001)); }
    // Runs the opening or closing animation to its end.
    void Play(int seat)
    {
        for (int i = 0; i < 20 && Opener(seat)->IsPlaying(); ++i) Opener(seat)->Update(50);
    }
    void Advance(uint32_t ms)
    {
        for (uint32_t done = 0; done < ms; done += 100) {
            guiAdvanceTick(100);
            guiRunTimers();
            guiDispatchMessages();
        }
    }
    bool Visible(int seat, int id) { return Ctl(seat, id) && Ctl(seat, id)->IsVisible() == 1; }
};

TEST_F(SeatPanelProc, OpeningShowsTheItemsAndReportsToTheGameObject)
{
    game->UpdatePersonalInformation(2);
    game->NotifySeatPanel(2, PANEL_REFRESH);
    EXPECT_FALSE(Visible(2, 2006)) << "a closed panel does not apply the table";
    game->NotifySeatPanel(2, PANEL_OPEN);
    Play(2);
    EXPECT_EQ(Opener(2)->GetFrame(), 3);
    EXPECT_TRUE(Visible(2, 2006));
    EXPECT_TRUE(Visible(2, 2003));
    EXPECT_FALSE(Visible(2, 2005)) << "the token count is only ever cleared";
    EXPECT_EQ(Entry(2, PANEL_GUILD), 1);
    ASSERT_FALSE(ParentNotices::seen.empty());
    EXPECT_EQ(ParentNotices::seen.back(), std::make_pair(2100, 255));

    // Refresh applies a changed table to an open panel.
    g_anPersonalInfoItemShown[2][PANEL_NICKNAME] = 0;
    game->NotifySeatPanel(2, PANEL_REFRESH);
    EXPECT_FALSE(Visible(2, 2006));

    // Closing hides everything and reports code 1 at frame 0.
    game->NotifySeatPanel(2, PANEL_CLOSE);
    EXPECT_FALSE(Visible(2, 2003));
    Play(2);
    EXPECT_EQ(Opener(2)->GetFrame(), 0);
    EXPECT_EQ(ParentNotices::seen.back(), std::make_pair(2100, 1));

    // Opening while the close still plays jumps to the open state.
    game->NotifySeatPanel(2, PANEL_OPEN);
    Play(2);
    game->NotifySeatPanel(2, PANEL_CLOSE);
    Opener(2)->Update(50);
    game->NotifySeatPanel(2, PANEL_OPEN);
    Play(2);
    EXPECT_EQ(Opener(2)->GetFrame(), 3);
    EXPECT_EQ(ParentNotices::seen.back(), std::make_pair(2100, 255));
}

TEST_F(SeatPanelProc, PassingItemsStayFiveSecondsAfterTheLastNotice)
{
    const char* text = "\xA7\x41\xA6\x6E"; // Big5
    game->NotifySeatPanel(1, PANEL_CHAT_BUBBLE, reinterpret_cast<intptr_t>(text));
    EXPECT_TRUE(Visible(1, 2022));
    EXPECT_EQ(Caption(1, 2023), text);
    Advance(2000);
    game->NotifySeatPanel(1, PANEL_CHAT_BUBBLE, reinterpret_cast<intptr_t>("again"));
    Advance(4500);
    EXPECT_TRUE(Visible(1, 2023)) << "6.5 s after the first notice, 4.5 s after the second";
    Advance(700);
    EXPECT_FALSE(Visible(1, 2022));
    EXPECT_FALSE(Visible(1, 2023));

    struct {
        int code;
        intptr_t value, value2;
        int frame;
        const char* line;
    } cases[] = {
        {PANEL_EFFECT, 4, 0, 4, nullptr},
        {PANEL_EFFECT, 11, 0, 4, "PersonalInfoSeatProc: effect ID unknow!"},
        {PANEL_ACTION, 2, 0, 13, nullptr},
        {PANEL_ACTION, 6, 0, 14, nullptr},
        {PANEL_ACTION, 9, 0, 14, "PersonalInfoSeatProc: MahJong action ID unknow!"},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        game->NotifySeatPanel(3, c.code, c.value, c.value2);
        EXPECT_EQ(static_cast<CGAnimation*>(Ctl(3, 2021))->GetFrame(), c.frame)
            << c.code << " " << c.value;
        EXPECT_TRUE(Visible(3, 2021));
        if (c.line) EXPECT_TRUE(Logged(c.line));
    }
    Advance(5100);
    EXPECT_FALSE(Visible(3, 2021));

    game->NotifySeatPanel(0, PANEL_TOKEN, 2001, 12);
    EXPECT_TRUE(Visible(0, 2004));
    EXPECT_EQ(Caption(0, 2005), "12");
    game->NotifySeatPanel(0, PANEL_TOKEN, 0, 0);
    EXPECT_FALSE(Visible(0, 2004));
    EXPECT_FALSE(Visible(0, 2005));
}

TEST_F(SeatPanelProc, ArrowsPostToTheGameObjectAndTipsAnswerTexts)
{
    guiSendMessage(Panel(3), GUIM_COMMAND, GUI_MAKECOMMAND(2018, GUIN_CLICKED), 0);
    guiDispatchMessages();
    ASSERT_EQ(ParentNotices::commands.size(), 1u);
    EXPECT_EQ(GUI_COMMAND_ID(ParentNotices::commands[0]), 2000);
    EXPECT_EQ(GUI_COMMAND_CODE(ParentNotices::commands[0]), 2018);

    service.medals[1] = Medal{"Gold", 16, 16, 16, 16, {{0, 100}}};
    User(3)->vMedal = {1};
    User(3)->vRecord[DB_MONEY] = 9000;
    game->m_aryPlayer[3].m_nMoneyLast = 25;
    game->m_aryPlayer[3].m_nMoneyTotal = 1000;
    game->UpdatePersonalInformation(3);
    auto tip = [&](int id) {
        GUI_NOTIFY notify{nullptr, id, GUIN_TOOLTIP_TEXT, 0, 0};
        EXPECT_EQ(guiSendMessage(Panel(3), GUIM_NOTIFY, 0, reinterpret_cast<intptr_t>(&notify)), 1)
            << id;
        return std::string(notify.nValue ? reinterpret_cast<const char*>(notify.nValue) : "<null>");
    };
    EXPECT_EQ(tip(2014), "Gold");
    EXPECT_EQ(tip(2015), "");
    EXPECT_EQ(Caption(3, 2007), "9,000 / 1,000");
    EXPECT_EQ(tip(2007), "25 / 1,000") << "the tip pairs the amounts the other way";
    g_bMoneyDisplayTotal = 0;
    EXPECT_EQ(tip(2007), "9,000 / 1,000");
}
