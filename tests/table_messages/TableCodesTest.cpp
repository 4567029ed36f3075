// The users and seats, the table's own messages and the player's actions, each group as a table
// of cases over a game object seated by the server's lines.
#include "table_messages/TableHarness.h"

#include "gui/Gui.h"
#include "table/ZarnGlobals.h"
#include "table/messages/ResultRecords.h"

namespace {

using tabletest::TableClient;

std::vector<std::string> Seats(TableClient& client)
{
    std::vector<std::string> seats;
    for (int seat = 0; seat < 4; ++seat)
        seats.push_back(std::string(client.Seat(seat).m_strAccount.GetString()) + "/" +
                        std::to_string(client.Seat(seat).m_nPlayOrder));
    return seats;
}

TEST(Seats, TheSeatListSeatsEveryoneFromTheViewpoint)
{
    struct Case {
        const char* list;
        std::vector<std::string> seats;
    };
    const Case cases[] = {
        {"175 p0 b1 b2 b3", {"p0/0", "b1/1", "b2/2", "b3/3"}},
        {"175 b1 p0 b2 b3", {"p0/1", "b2/2", "b3/3", "b1/0"}},
        {"175 b1 b2 p0 b3", {"p0/2", "b3/3", "b1/0", "b2/1"}},
        {"175 b1 b2 b3 p0", {"p0/3", "b1/0", "b2/1", "b3/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        TableClient client;
        client.FeedAll({"161 0", "156 1 0 3 p0 N0 b1 B1 b2 B2 b3 B3", "162 p0", c.list});
        EXPECT_EQ(Seats(client), c.seats);
        EXPECT_EQ(client.game->m_strFirstBanker, std::string(c.list).substr(4, 2).c_str());
        EXPECT_EQ(client.Seat(0).m_strNickname, "N0");
        EXPECT_EQ(client.game->IsAllSeatArranged(), 1);
    }
}

TEST(Seats, LookupsNeverIndexPastTheSeatsOrTheUsers)
{
    TableClient client;
    CZarn& g = *client.game;
    client.FeedAll({"161 0", "156 2 1 0 p0 N0 g1 G1 v1 V1"});
    // Gamers sit by their place in the list, the visitor nowhere; the rest is vacant.
    EXPECT_EQ(Seats(client), (std::vector<std::string>{"p0/-1", "g1/-1", "/-1", "/-1"}));
    EXPECT_EQ(g.QueryVacantSeat(), 2);

    PLAYER* dummy = g.QueryPlayer(4);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->m_strAccount, "error@QueryPlayer");
    dummy->m_nPrivateHandCount = 9;
    EXPECT_EQ(g.QueryPlayer(-1)->m_nPrivateHandCount, 0);
    EXPECT_EQ(g.QueryPlayerByWind(7)->m_strAccount, "error@QueryPlayerByWind!!");
    EXPECT_EQ(g.Sequence2Seat(2), -1);

    EXPECT_EQ(g.QueryUser(-1), nullptr);
    EXPECT_TRUE(client.log.Has("CZarn::QueryUser: nIndex=-1"));
    EXPECT_EQ(g.QueryUser(2)->wKind, USER_VISITOR);
    g.RemoveUser("nobody");
    EXPECT_EQ(g.GetUserCount(), 3);

    // A seat marked vacant is nobody's seat.
    g.m_aryPlayer[1].m_bEmpty = 1;
    EXPECT_EQ(g.QuerySeat("g1"), -1);
    // Only the taken seats need their users' records: p0's arrives, the vacant g1 is not asked.
    EXPECT_EQ(g.IsAllUserRecordArrivied(), 0);
    client.Feed("163 p0 0 1 1 5");
    EXPECT_EQ(g.IsAllUserRecordArrivied(), 1);
    EXPECT_EQ(g.QueryUser("p0")->vRecord[DB_MONEY], 5);
}

TEST(TableCodes, SettingsLeaveAndRecordsDoWhatTheServerSays)
{
    TableClient client;
    CZarn& g = *client.game;
    client.service.texts = {{1, "Z"}, {2, "H"}, {3, "Novice"}};
    client.service.rogues = {"rogue1", "4711x", "4711", "0"};

    client.Feed("148 1 10 20 1 0 8 3 7 2 Table1 EastZTwoH 5 1 0 1 0");
    EXPECT_EQ(g_strZoneName, "East");
    EXPECT_EQ(g_strHallName, "Two");
    EXPECT_EQ(g_GameSetting.wStacksPerSide, 17);
    EXPECT_EQ(g_GameSetting.nItem7, 1);
    EXPECT_EQ(g_GameSetting.nItem12, 1);
    EXPECT_EQ(g.GetStockpileTileCount(), 136);
    client.Feed("148 0 0 0 1 0 8 3 0 0 T R 0 1 0 0 1");
    EXPECT_EQ(g_GameSetting.wStacksPerSide, 18);
    EXPECT_EQ(g.GetStockpileTileCount(), 144);

    client.FeedAll({"161 0", "156 1 1 2 p0 N0 v1 V1 b1 B1 b2 B2", "162 p0"});
    client.Sent();
    // A record whose platform number is on the rogue list: the chief kicks its user. A title
    // comes as text; another part leaves the record empty with the default title.
    client.Feed("163 v1 0 2 22 4711 32 Master");
    EXPECT_EQ(client.Sent(), (std::vector<std::string>{"103 111 v1"}));
    EXPECT_EQ(g.QueryUser("v1")->strTitle, "Master");
    client.Feed("163 b1 1");
    EXPECT_EQ(g.QueryUser("b1")->strTitle, "Novice");
    EXPECT_EQ(g.QueryUser("b1")->vRecord[DB_PLATFORM_NUMBER], 0);

    // Stakes compare exactly; any other multiplier keeps the level.
    for (auto [text, level] : std::vector<std::pair<std::string, int>>{
             {"2", 0}, {"3", 1}, {"4", 2}, {"6", 3}, {"8", 4}, {"0", 5}, {"2.5", 5}, {"6.0", 3}}) {
        client.Feed("208 " + text);
        EXPECT_EQ(g_nRiseStakeLevel, level) << text;
    }
    EXPECT_EQ(g.m_bRiseStake, 1);

    // The own account leaving sends the chat "why ?"; a leave with a further field keeps the seat.
    client.Feed("158 b2 1");
    EXPECT_EQ(g.QuerySeat("b2"), 2);
    EXPECT_NE(g.QueryUser("b2"), nullptr);
    client.Feed("158 b1");
    EXPECT_EQ(g.QuerySeat("b1"), -1);
    EXPECT_EQ(g.QueryUser("b1"), nullptr);
    client.Feed("158 p0");
    EXPECT_EQ(client.Sent(), (std::vector<std::string>{"103 118 why ?"}));

    // Names that are not numbers, and records without a platform number, match nobody: the
    // chief's own record and a record without field 22 bring no kick.
    client.Feed("163 p0 0 1 22 4711");
    client.Feed("163 b2 0 1 1 100");
    for (const std::string& line : client.Sent()) EXPECT_NE(line.rfind("103 111", 0), 0u) << line;
}

TEST(TableCodes, ChatOfAnIgnoredUserAndPhraseFloodsAreHeldBack)
{
    TableClient client;
    CZarn& g = *client.game;
    const int32_t speech = g_bSpeechEffect;
    g_bSpeechEffect = 1;
    client.FeedAll(tabletest::TableSetUp());
    client.Feed("171 b1 hello there");
    EXPECT_TRUE(client.log.Has("[B1]:hello there"));
    g.QueryUser("b2")->bIgnored = 1;
    const size_t lines = client.log.lines.size();
    client.Feed("171 b2 spam");
    EXPECT_EQ(client.log.lines.size(), lines);

    // Phrase 64 + 16 + 4 + 1: voice 1, tone 1, group 1, index 1 (speech 48). Within a second the
    // third phrase of a burst gives the flood line and silences the seat for ten seconds.
    struct Step {
        uint32_t advance;
        size_t spoken;
    };
    const Step steps[] = {{2000, 1}, {100, 2}, {100, 2}, {100, 2}, {5000, 2}, {11000, 3}};
    for (const Step& step : steps) {
        guiAdvanceTick(step.advance);
        client.Feed("203 0 1 85");
        EXPECT_EQ(client.service.speech.size(), step.spoken) << step.advance;
    }
    EXPECT_EQ(client.service.speech.back(), (std::array<int, 3>{1, 1, 48}));
    EXPECT_EQ(g.QueryUser("b1")->nTone, 1);
    g_bSpeechEffect = speech;
}

TEST(TableCodes, MoneyAndResultsReachTheRecordsAndTheScreens)
{
    TableClient client;
    CZarn& g = *client.game;
    client.service.texts = {{74, "run %d"}, {54, "drawn game"}};
    client.FeedAll(tabletest::TableSetUp());
    // Scoring items 1 and 77 score; item 81 is the mark.
    std::string items = "197 3";
    for (int i = 0; i < 82; ++i) items += i == 1 ? " 2" : i == 77 ? " 4" : i == 81 ? " 1" : " 0";
    client.FeedAll(
        {"196 0 0", items, "198 300 -100 -100 -100 300 -100 -100 -100 +300 -100 x -100"});
    EXPECT_EQ(g_strMoneyResultText, "drawn game");
    EXPECT_EQ(g_nResultTotal, 3);
    ASSERT_EQ(g_nResultBonusCount, 2);
    EXPECT_EQ(g_aResultBonus[0].nItemFrame, 1);
    EXPECT_EQ(g_aResultBonus[1].nItemFrame, 75); // item 77
    EXPECT_EQ(g_nResultMark, 1);
    EXPECT_EQ(g.QueryUser("p0")->vRecord[DB_MONEY], 100300);
    EXPECT_EQ(client.Seat(3).m_nMoneyTotal, -100);
    EXPECT_EQ(g_astrResultText[0], "+300");
    EXPECT_EQ(g_astrResultText[2], "x");
    EXPECT_EQ(g_astrResultText[1], "");

    client.Feed("199 1 2 3 4 3 3 4 0 10 20 30 40");
    client.Feed("199 1 2 3 4 3 4 4 0 10 20 30 40 7 7 7 7");
    const USER& own = *g.QueryUser("p0");
    EXPECT_EQ(own.vRecord[DB_CYCLES], 2);
    EXPECT_EQ(own.vRecord[DB_CYCLES_KIND3], 2);
    EXPECT_EQ(own.vRecord[DB_RUN_KIND3], 2);
    EXPECT_EQ(g.QueryUser("b1")->vRecord[DB_RUN_KIND3], 0);
    EXPECT_EQ(g.QueryUser("b1")->vRecord[DB_RUN_KIND4], 1);
    EXPECT_EQ(own.vRecord[DB_TOTAL], 20);
    EXPECT_EQ(g_anCycleGuildValue[3], 7);
    EXPECT_EQ(g_anCycleResultKind[2], 4);
}

TEST(TableCodes, AKongOfferIsNotRepeatedButANewOneIsMade)
{
    TableClient client;
    CZarn& g = *client.game;
    client.FeedAll(tabletest::TableSetUp());
    struct Case {
        const char* offer;
        int concealed, added;
    };
    const Case cases[] = {
        {"228 65 0 2 6 4 5 6 7 0 0", 1, 0},             // 1 WAN offered
        {"228 65 0 2 6 4 5 6 7 0 0", 0, 0},             // the same again: not asked twice
        {"228 65 0 3 6 4 5 6 7 6 8 9 10 11 0 0", 1, 0}, // 2 WAN is new
        {"228 65 0 2 6 8 9 10 11 0 0", 0, 0},           // only what was offered before
        {"228 33 0 2 5 4 0 0", 0, 1},
        {"228 1 0 1 0 0", 0, 0},
        {"228 33 0 2 5 4 0 0", 0, 1}, // offered again after a turn without it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        client.Feed(c.offer);
        EXPECT_EQ(g.m_MahJongOption.bFlag[OPTION_CONCEALED_KONG], c.concealed);
        EXPECT_EQ(g.m_MahJongOption.bFlag[OPTION_ADDED_KONG], c.added);
        EXPECT_EQ(g.m_MahJongOption.bFlag[OPTION_DISCARD], 1);
    }
    // The draw option asks for the tile at once.
    client.Sent();
    client.Feed("228 8192 0 1 13");
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 121"});
}

TEST(Actions, EachActionSendsTheTilesPickedFromTheHand)
{
    struct Case {
        const char* name;
        std::function<void(CZarn&)> act;
        std::vector<std::string> sent;
        const char* logged;
    };
    const Case cases[] = {
        {"pung of the last discard", [](CZarn& g) { g.MakeTriplet(); }, {"103 126 68 69"}, ""},
        {"kong of the last discard",
         [](CZarn& g) { g.MakeQuadruplet(); },
         {"103 127 68 69 71"},
         ""},
        {"chow of two kinds", [](CZarn& g) { g.MakeSequence(17, 18); }, {"103 125 8 12"}, ""},
        {"chow without the tiles",
         [](CZarn& g) { g.MakeSequence(17, 40); },
         {},
         "CZarn::MakeSequence: PickKind fail!"},
        {"concealed kong of a kind held four times",
         [](CZarn& g) { g.MakeConcealedQuadruplet(25); },
         {"103 128 68 69 71 70"},
         ""},
        {"concealed kong of a kind held once",
         [](CZarn& g) { g.MakeConcealedQuadruplet(16); },
         {},
         "CZarn::MakeConcealedQuadruplet: PickKind(1WAN(16)) fail!"},
        {"added kong", [](CZarn& g) { g.UpgradeToQuadruplet(16); }, {"103 129 4"}, ""},
        {"discard", [](CZarn& g) { g.Discard(13); }, {"103 122 320"}, ""},
        {"discard of a kind not held",
         [](CZarn& g) { g.Discard(40); },
         {},
         "PickKind(7SUO(40)) fail!"},
        {"flower", [](CZarn& g) { g.ShowFlower(1); }, {"103 124 512"}, ""},
        {"ready hand", [](CZarn& g) { g.DeclareWinPattern(); }, {"103 130 3"}, ""},
        {"ready hand shown", [](CZarn& g) { g.DeclareWinPatternAndShow(); }, {"103 130 4"}, ""},
        {"win", [](CZarn& g) { g.DeclareWin(); }, {"103 131"}, ""},
        {"pass", [](CZarn& g) { g.Pass(); }, {"103 132 70"}, ""},
        {"draw", [](CZarn& g) { g.RequestDraw(); }, {"103 121"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableClient client;
        CZarn& g = *client.game;
        const int32_t hand[] = {4, 8, 12, 68, 69, 71, 70, 320, 512};
        g.Deal(0, hand, 9);
        g.PutTileToDiscardedArea(70);
        c.act(g);
        EXPECT_EQ(client.Sent(), c.sent);
        if (*c.logged)
            EXPECT_TRUE(client.log.Has(c.logged)) << testing::PrintToString(client.log.lines);
    }
    // Only one tile of the last discard's kind: nothing is sent; no discard at all: nothing either.
    TableClient client;
    CZarn& g = *client.game;
    const int32_t hand[] = {4, 68, 320};
    g.Deal(0, hand, 3);
    g.Pass();
    g.MakeTriplet();
    g.PutTileToDiscardedArea(69);
    g.MakeTriplet();
    EXPECT_EQ(client.Sent(), std::vector<std::string>{});
    EXPECT_TRUE(client.log.Has("CZarn::MakeTriplet: PickKind(1TON(25)) fail!"));
}

TEST(Actions, AHandClickShowsAFlowerFirstAndIgnoresPlacesWithoutATile)
{
    TableClient client;
    CZarn& g = *client.game;
    static std::vector<int> places;
    places.clear();
    g.m_pfnHandClicked = [](CZarn*, int32_t nPlace) { places.push_back(nPlace); };
    const int32_t hand[] = {4, 8, 512, 12};
    g.Deal(0, hand, 4);
    g.m_aryPlayer[0].m_nExposedSetCount = 1;
    for (int place : {3, 4, 5, 6, 2, 7, 16, -1}) g.PrivateHandClicked(place);
    // Places 3-6 hold the hand after one set's three places; every tile click turns to the flower.
    EXPECT_EQ(places, (std::vector<int>{5, 5, 5, 5}));
    // Through the discard module the click sends the flower.
    g.m_pfnHandClicked = &CZarn::DiscardModule;
    g.m_nPendingWinPattern = 4;
    g.PrivateHandClicked(3);
    EXPECT_EQ(client.Sent(), (std::vector<std::string>{"103 130 4", "103 124 512"}));
}

} // namespace

namespace {

// A viewer who comes late: the hand's messages wait until the state messages brought the table,
// the seats, the wall, the exposed sets and the hands.
TEST(LateViewer, HandMessagesWaitForTheTableState)
{
    TableClient client("v9", "V9");
    CZarn& g = *client.game;
    client.FeedAll({"161 1", "162 c0", "156 1 1 3 c0 C0 v9 V9 b1 B1 b2 B2 b3 B3", "174 3 1 2 3 0"});
    EXPECT_EQ(g.m_strViewAccount, "c0");
    client.Feed("180 1 0");
    EXPECT_EQ(g.m_nTurnSeat, -1);
    client.FeedAll(
        {"173 2 1 1 0 3", "176 c0 b1 b2 b3", "194 1 60 2 3 70 71 72", "192 2 1 2 4 5 6"});
    EXPECT_EQ(g.IsLateViewerReady(), 0);
    client.Feed("181");
    EXPECT_EQ(client.Seat(1).m_nPrivateHandCount, 13);
    client.Feed("229 0 3 8 12 16");
    EXPECT_EQ(g.IsLateViewerReady(), 1);
    // The seats from the chief's viewpoint, the banker and the turn from the table state.
    EXPECT_EQ(Seats(client), (std::vector<std::string>{"c0/0", "b1/1", "b2/2", "b3/3"}));
    EXPECT_EQ(g.m_strBanker, "b1");
    EXPECT_EQ(g.m_nTurnSeat, 3);
    EXPECT_EQ(client.Discards(), (std::vector<int>{70, 71, 72}));
    EXPECT_EQ(g.m_nFrontDrawCount, 60);
    EXPECT_EQ(g.m_nRearDrawCount, 2);
    EXPECT_EQ(client.Seat(2).m_nExposedSetCount, 1);
    EXPECT_EQ(client.Hand(0), (std::vector<int>{8, 12, 16}));
    client.FeedAll({"180 1 0", "181", "182 20"});
    EXPECT_EQ(g.m_nTurnSeat, 1);
    EXPECT_EQ(client.Seat(1).m_nPrivateHandCount, 13);
    EXPECT_EQ(client.Discards(), (std::vector<int>{70, 71, 72, 20}));
}

} // namespace
