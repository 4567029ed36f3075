// The seat panels' items: each record field drives its control and its shown entry; the medals
// page by four at both ends; the guild and trophy pictures; a numbered text that does not match
// its arguments leaves the caption empty and is reported.
#include "PanelHarness.h"

#include "gui/Animation.h"

#include <functional>

using namespace paneltest;

namespace {

struct ItemCase {
    const char* name;
    std::function<void(CZarn&, USER&, PLAYER&)> setUp;
    int seat;
    int control;
    const char* caption; // null: not checked
    int entry;
    int shown;
};

} // namespace

TEST_F(PanelTable, EachRecordFieldDrivesItsItem)
{
    const ItemCase cases[] = {
        {"nickname", [](CZarn&, USER&, PLAYER&) {}, 1, 2006, "B1", PANEL_NICKNAME, 1},
        {"money total",
         [](CZarn&, USER& u, PLAYER& p) {
             u.vRecord[DB_MONEY] = 1234567;
             p.m_nMoneyTotal = 500;
         },
         2, 2007, "1,234,567 / 500", PANEL_MONEY, 1},
        {"money total, no record",
         [](CZarn&, USER& u, PLAYER& p) { u.vRecord.Free_(), p.m_nMoneyTotal = 7; }, 2, 2007,
         "0 / 7", PANEL_MONEY, 1},
        {"money add-on",
         [](CZarn&, USER&, PLAYER& p) {
             g_bMoneyDisplayTotal = 0, p.m_nMoneyLast = -3000, p.m_nMoneyTotal = 12;
         },
         3, 2007, "-3,000 / 12", PANEL_MONEY, 1},
        {"rank from field 7", [](CZarn&, USER& u, PLAYER&) { u.vRecord[DB_RUN_KIND3] = 3; }, 0,
         2003, "T R3", PANEL_RANK, 1},
        {"rank from field 9",
         [](CZarn&, USER& u, PLAYER&) { u.vRecord[DB_RUN_KIND3] = 1, u.vRecord[DB_RUN_KIND4] = 4; },
         0, 2003, "T S4", PANEL_RANK, 1},
        {"rank: title and ready state only",
         [](CZarn&, USER&, PLAYER& p) { p.m_nWinPatternState = 2; }, 1, 2003, "T (KEPT)",
         PANEL_RANK, 1},
        {"chief mark", [](CZarn& g, USER&, PLAYER&) { g.m_szChief = "b2"; }, 2, -1, nullptr,
         PANEL_CHIEF, 1},
        {"no chief mark elsewhere", [](CZarn& g, USER&, PLAYER&) { g.m_szChief = "b2"; }, 1, -1,
         nullptr, PANEL_CHIEF, 0},
        {"banker mark", [](CZarn& g, USER&, PLAYER&) { g.m_strFirstBanker = "b3"; }, 3, -1, nullptr,
         PANEL_BANKER, 1},
        {"wind number on the banker's seat",
         [](CZarn& g, USER&, PLAYER&) { g.m_strBanker = "b1", g.m_nWind = 2; }, 1, 2012, "2",
         PANEL_WIND_NUMBER, 1},
        {"wind number 0 hidden",
         [](CZarn& g, USER&, PLAYER&) { g.m_strBanker = "b1", g.m_nWind = 0; }, 1, -1, nullptr,
         PANEL_WIND_NUMBER, 0},
        {"no wind number beside the banker",
         [](CZarn& g, USER&, PLAYER&) { g.m_strBanker = "b1", g.m_nWind = 2; }, 2, -1, nullptr,
         PANEL_WIND_NUMBER, 0},
        {"wind mark with a seated banker", [](CZarn& g, USER&, PLAYER&) { g.m_strBanker = "b1"; },
         0, -1, nullptr, PANEL_WIND, 1},
        {"banker not seated hides the wind",
         [](CZarn& g, USER&, PLAYER&) { g.m_strBanker = "nobody"; }, 0, -1, nullptr, PANEL_WIND, 0},
        {"guild", [](CZarn&, USER& u, PLAYER&) { u.vRecord[DB_GUILD] = 5; }, 0, 2008, "G5",
         PANEL_AVATAR, 1},
        {"trophy", [](CZarn&, USER& u, PLAYER&) { u.vRecord[DB_GUILD_TROPHY] = 3; }, 0, 2780, "T3",
         PANEL_AVATAR, 1},
        {"no guild without field 23", [](CZarn&, USER&, PLAYER&) {}, 0, 2008, "", PANEL_AVATAR, 1},
    };
    SeatFour();
    LoadPanels();
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_bMoneyDisplayTotal = 1;
        PLAYER& player = game->m_aryPlayer[c.seat];
        USER& user = *User(c.seat);
        user.ClearRecord();
        player.m_nWinPatternState = 0;
        game->m_szChief = "";
        game->m_strFirstBanker = "";
        game->m_strBanker = "";
        c.setUp(*game, user, player);
        game->UpdatePersonalInformation(c.seat);
        if (c.caption) EXPECT_EQ(Caption(c.seat, c.control), c.caption);
        EXPECT_EQ(Entry(c.seat, c.entry), c.shown);
    }
}

TEST_F(PanelTable, WindMarkFramesCountFromTheBanker)
{
    SeatFour();
    LoadPanels();
    game->m_strBanker = "b2";
    for (int seat = 0; seat < 4; ++seat) game->UpdatePersonalWindMark(seat);
    const int expected[4] = {2, 3, 0, 1};
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(static_cast<CGAnimation*>(Ctl(seat, 2009))->GetFrame(), expected[seat])
            << "seat " << seat;
}

TEST_F(PanelTable, EmptySeatOrUnknownUserLeavesTheItemsHidden)
{
    SeatFour();
    LoadPanels();
    game->m_aryPlayer[1].m_bEmpty = 1;
    game->UpdatePersonalInformation(1);
    EXPECT_EQ(Caption(1, 2006), "");
    game->RemoveUser("b2");
    game->UpdatePersonalInformation(2);
    EXPECT_TRUE(Logged("CZarn::UpdatePersonalInformation: player b2 in seat 2 not in user list"));
    game->UpdatePersonalNickName(2);
    EXPECT_EQ(Entry(2, PANEL_NICKNAME), 0);
}

TEST_F(PanelTable, MismatchedNumberedTextsAreMissingAndReported)
{
    SeatFour();
    LoadPanels();
    User(1)->vRecord[DB_RUN_KIND3] = 5;
    struct {
        int id;
        const char* text;
        int control;
        const char* caption;
    } cases[] = {
        {22, "%d / %d", 2007, ""},  // numbers where texts are given
        {22, "%s %s %s", 2007, ""}, // one text too many
        {22, "%s%n", 2007, ""},     // a write through the arguments
        {22, "%*s / %s", 2007, ""}, // a width taken from the arguments
        {22, "100%% %s/%s", 2007, "100% 0/0"},
        {74, "%s", 2003, "T "}, // a text where a number is given
        {74, "%ld", 2003, "T "},
        {74, "%5d", 2003, "T     5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log.lines.clear();
        service.texts[c.id] = c.text;
        game->UpdatePersonalInformation(1);
        EXPECT_EQ(Caption(1, c.control), c.caption);
        const bool matches = std::string(c.caption).size() > 2;
        EXPECT_EQ(Logged("numbered text " + std::to_string(c.id) + " does not match its arguments"),
                  !matches);
        service.texts[22] = "%s / %s";
        service.texts[74] = "R%d";
    }
}

namespace {

struct PageCase {
    int medals;
    std::vector<int> moves; // -1 left, +1 right
    int page;
    int left, right;         // arrow entries
    std::vector<int> places; // shown entries 10-13
};

} // namespace

TEST_F(PanelTable, MedalsPageByFourAndStopAtBothEnds)
{
    const PageCase cases[] = {
        {7, {}, 0, 0, 1, {1, 1, 1, 1}},       {7, {+1}, 4, 1, 0, {1, 1, 1, 0}},
        {7, {+1, +1}, 4, 1, 0, {1, 1, 1, 0}}, {7, {+1, -1}, 0, 0, 1, {1, 1, 1, 1}},
        {7, {-1}, 0, 0, 1, {1, 1, 1, 1}},     {5, {}, 0, 0, 1, {1, 1, 1, 1}},
        {5, {+1}, 4, 1, 0, {1, 0, 0, 0}},     {4, {+1}, 0, 0, 0, {1, 1, 1, 1}},
        {2, {}, 0, 0, 0, {1, 1, 0, 0}},       {0, {-1, +1}, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (int m = 1; m <= 7; ++m)
        service.medals[m] =
            Medal{"M" + std::to_string(m), 64, 16, 16, 16, {{0, 100}, {1, 100}, {3, 50}}};
    SeatFour();
    LoadPanels();
    for (const PageCase& c : cases) {
        SCOPED_TRACE("medals " + std::to_string(c.medals) + ", moves " +
                     std::to_string(c.moves.size()));
        USER* user = User(3);
        user->vMedal.clear();
        for (int m = 1; m <= c.medals; ++m) user->vMedal.push_back(m);
        game->m_aryPlayer[3].m_nMedalPage = 0;
        game->UpdatePersonalInformation(3);
        for (int move : c.moves) move < 0 ? game->MedalPageLeft(3) : game->MedalPageRight(3);
        EXPECT_EQ(game->m_aryPlayer[3].m_nMedalPage, c.page);
        EXPECT_EQ(Entry(3, PANEL_ARROW_LEFT), c.left);
        EXPECT_EQ(Entry(3, PANEL_ARROW_RIGHT), c.right);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Entry(3, PANEL_MEDAL_FIRST + i), c.places[i]) << "place " << i;
            CGObject* medal = game->m_aryPlayer[3].m_aMedalAnimation[i];
            const std::string name = c.places[i] ? "M" + std::to_string(c.page + i + 1) : "";
            EXPECT_EQ(std::string(medal->GetText()), name) << "place " << i;
            EXPECT_EQ(IsValidHandle(medal->GetGraphic()), c.places[i] == 1);
        }
    }
    game->MedalPageLeft(4);
    EXPECT_TRUE(Logged("CZarn::MedalPageLeft: nSeat 4 unknow!"));
    game->RemoveUser("b1");
    game->MedalPageRight(1);
    EXPECT_TRUE(Logged("CZarn::MedalPageRight: user b1 unknow!"));
}

TEST_F(PanelTable, MalformedMedalInfoNeverThrows)
{
    // A frame wider than the strip, no steps, steps past the last frame, no name, no picture.
    service.medals[1] = Medal{"wide", 16, 16, 64, 16, {}};
    service.medals[2] = Medal{"steps", 32, 16, 16, 16, {{9, 100}, {-4, 10}}};
    service.medals[3] = Medal{"", 32, 16, 16, 16, {}};
    SeatFour();
    LoadPanels();
    User(0)->vMedal = {1, 2, 3, 42};
    EXPECT_NO_THROW(game->UpdatePersonalInformation(0));
    EXPECT_EQ(Entry(0, PANEL_MEDAL_FIRST + 0), 1);
    EXPECT_EQ(Entry(0, PANEL_MEDAL_FIRST + 1), 1);
    EXPECT_EQ(Entry(0, PANEL_MEDAL_FIRST + 2), 0);
    EXPECT_EQ(Entry(0, PANEL_MEDAL_FIRST + 3), 0);
    auto* medal = static_cast<CMedalAnimation*>(game->m_aryPlayer[0].m_aMedalAnimation[0]);
    EXPECT_EQ(medal->GetFrameCount(), 1);
}

TEST(CheckedFormat, ConversionsMatchTheSignature)
{
    struct {
        const char* format;
        const char* signature;
        int matches;
    } cases[] = {
        {"%s / %s", "ss", 1},
        {"%d", "d", 1},
        {"%i", "d", 1},
        {"%-5.2s|%05d", "sd", 1},
        {"no conversions", "", 1},
        {"%%d", "", 1},
        {"%s", "ss", 0},
        {"%s%s", "s", 0},
        {"%d", "s", 0},
        {"%x", "d", 0},
        {"%n", "", 0},
        {"%*d", "d", 0},
        {"%ld", "d", 0},
        {"%", "", 0},
        {"%.*s", "s", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMatches(c.format, c.signature), c.matches) << c.format;
}
