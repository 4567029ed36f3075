// Server lines that are cut short, name a seat, count, tile or code out of range, or carry fields
// past their end: each is logged and dropped, the mirror stays as it was, and the hand goes on.
#include "table_messages/TableHarness.h"

#include <sstream>

namespace {

using tabletest::TableClient;

// Everything of the mirror a dropped message must leave as it was.
std::string Mirror(TableClient& client)
{
    CZarn& g = *client.game;
    std::ostringstream out;
    // Seats are written in order with their tiles in hand order, so a tile that moves to another
    // place changes the text just as a lost or added one does.
    for (int seat = 0; seat < 4; ++seat) {
        const PLAYER& p = client.Seat(seat);
        out << p.m_strAccount.GetString() << " o" << p.m_nPlayOrder << " h";
        for (int code : client.Hand(seat)) out << " " << code;
        out << " s" << p.m_nExposedSetCount << " f" << p.m_nFlowerCount << " w"
            << p.m_nWinPatternState << " a" << p.m_bAuto << " m" << p.m_nMoneyTotal << "|";
    }
    // The codes are written one by one because a count alone would miss a discard swapped for
    // another.
    out << " d";
    for (int code : client.Discards()) out << " " << code;
    // Turn, wall position, draw counts, table mode, chief, dice and option bits sit outside the
    // seats. A line that fails halfway through its fields could have set one of these before the
    // bad field was reached.
    out << " t" << g.m_nTurnSeat << " front " << g.m_nStockpileIteratorOfSeatBegin << "/"
        << g.m_nStockpileIteratorOfStackBegin << "/" << g.m_nStockpileIteratorOfIndexBegin << " "
        << g.m_nFrontDrawCount << " rear " << g.m_nRearDrawCount << " users " << g.GetUserCount()
        << " mode " << g.m_eTableMode << " chief " << g.m_szChief.GetString() << " dice "
        << g.m_anDice[0] << g.m_anDice[1] << g.m_anDice[2] << " options " << g.m_dwOptionFunctions;
    // Accounts are written in list order with the size of each record, so a user added, removed or
    // moved shows up, as does a record that grows or shrinks.
    for (USER* u : g.m_vecUser) out << " " << u->szAccount << ":" << u->vRecord.Size_();
    return out.str();
}

// Each case brings a new table to the same point, the banker at seat 0 holding 14 tiles and about
// to discard, and compares the text from Mirror before and after one bad line. A good discard then
// proves that the turn can still be played.
TEST(Malformed, EveryBadLineIsLoggedAndDroppedAndTheHandGoesOn)
{
    struct Case {
        const char* line;
        const char* logged; // a part of the log line it leaves
    };
    // Many cases are bad only because of the state the loop sets up. No discard lies on the table,
    // so 185 and 187 have nothing to claim. Seat 0 has the turn, so a self-drawn win of seat 1 is
    // refused. Tile 36 is a real tile but was not dealt to the own hand, and 188 4 5 6 7 fails at
    // 5 because only 4 is held. In 228 1 0 1 0 0 5 the single option uses two values and leaves
    // the 5 over, while 228 1 0 2 6 36 37 breaks because type 6 needs four tiles.
    const Case cases[] = {
        {"180", "code 180 without order"},
        {"180 7 0", "code 180 order=7 out of range"},
        {"180 0 0 5", "code 180 with fields past its end"},
        {"182", "code 182 without its tile"},
        {"182 9999", "tile 9999 is no tile"},
        {"182 328 1", "code 182 with fields past its end"},
        {"181 4 4", "code 181 with fields past its end"},
        {"186 68", "code 186 without its tile"},
        {"185 4 8", "claims a discard while none lies there"},
        {"187 4 8 12", "claims a discard while none lies there"},
        {"189 4", "without a triplet"},
        {"184 4", "is no flower"},
        {"228 1 0 40 0 0", "code 228 count=40 out of range"},
        {"228 1 0 1 18", "option list broken"},
        {"228 1 0 1 0 0 5", "fields past its options"},
        {"228 1 0 2 6 36 37", "option list broken"},
        {"179 4 8 12", "code 179 without its tile"},
        {"179 4 8 12 16 20 24 28 32 68 69 256 257 320 328 332",
         "code 179 with fields past its end"},
        {"163 p0 0 1 40 5", "code 163 field=40 out of range"},
        {"163 p0 0 2 1", "code 163 field 1 without its value"},
        {"163 zz 0 0", "SC_USERRECORD zz not in list"},
        {"156 -1 0 0", "code 156 counts -1 0 0 out of range"},
        {"156 2 0 0 p0 N0", "SC_PLAYERLIST format error(account)!"},
        {"175 p0 b1 b2", "SC_ASSIGNSEAT PopString fail!"},
        {"175 x1 x2 x3 x4", "code 175 without the viewpoint"},
        {"192 0 9", "code 192 count=9 out of range"},
        {"192 0 1 7 4 8 12", "code 192 set type=7 out of range"},
        {"193 0 9 512", "code 193 count=9 out of range"},
        {"191 1 15", "code 191 count=15 out of range"},
        {"194 0 200 0 0", "code 194 front=200 out of range"},
        {"174 3 3 4 5 0 7", "code 174 with fields past its end"},
        {"174 3 0 4 5 0", "code 174 die=0 out of range"},
        {"174 4 1 1 1 1", "dice count 4 out of range"},
        {"177 5", "code 177 order=5 out of range"},
        {"153 9 0 0 0", "code 153 banker order=9 out of range"},
        {"203 0 9 1", "code 203 order=9 out of range"},
        {"203 0 1 200", "code 203 phrase=200 out of range"},
        {"204 12 1", "code 204 event=12 out of range"},
        {"205 b1 9", "code 205 tone=9 out of range"},
        {"201 1 7", "code 201 order=7 out of range"},
        {"161 2", "SC_PLAYERTYPE type unknow!!"},
        {"198 1 2 3", "code 198 cut short"},
        {"199 1 2 3 4 5 6 7 8 9 10 11", "code 199 cut short"},
        {"195 0 9999", "tile 9999 is no tile"},
        {"195 1 36", "self-drawn win of seat 1 out of its turn"},
        {"195 0 36", "self-drawn win on 36 not in the hand"},
        {"165 b1 0 -1", "code 165 count=-1 out of range"},
        {"232 0 9 1 0 2 0 3 0", "code 232 wind 9 out of range"},
        {"211 0 5 100", "code 211 count=100 out of range"},
        {"182 36", "code 182 gives tile 36 the own hand does not hold"},
        {"184 516", "code 184 gives tile 516 the own hand does not hold"},
        {"188 4 5 6 7", "code 188 gives tile 5 the own hand does not hold"},
        {"999", "code 999 unknown"},
        {"147 1 2", "code 147 unknown"},
    };
    // A new client for each line keeps one case from leaving state behind in the mirror that the
    // next case would compare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TableClient client;
        client.FeedAll(tabletest::TableSetUp());
        // The deal gives seat 0 fourteen tiles, 328 among them, and 180 0 0 gives it the turn. The
        // cases on the hand and the closing discard depend on these exact tiles, so a change here
        // means checking the table above as well.
        client.FeedAll({"153 0 0 0 0", "174 3 3 4 5 0", "177 0",
                        "179 4 8 12 16 20 24 28 32 68 69 256 257 320 328", "178", "180 0 0"});
        // The set-up sends requests of its own. Taking them here leaves the later check with only
        // what the bad line caused.
        client.Sent();
        const std::string before = Mirror(client);
        // Remembering the log length keeps a similar text logged during the set-up from counting
        // as a match.
        const size_t logLines = client.log.lines.size();
        client.Feed(c.line);
        EXPECT_EQ(Mirror(client), before);
        // A dropped line must not make the client answer the server either.
        EXPECT_EQ(client.Sent(), std::vector<std::string>{});
        bool found = false;
        // Only a part of the line is searched for, so the wording around it may change without
        // breaking the case.
        for (size_t i = logLines; i < client.log.lines.size(); ++i)
            found = found || client.log.lines[i].find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << "log:\n" << testing::PrintToString(client.log.lines);
        // The hand goes on: the banker's discard is mirrored as usual.
        client.Feed("182 328");
        // Fourteen tiles less the discarded 328 leave 13. An earlier bad line that had taken or
        // added a tile would show here too.
        EXPECT_EQ(client.Seat(0).m_nPrivateHandCount, 13);
        EXPECT_EQ(client.Discards(), std::vector<int>{328});
    }
}

// Codes the table has no use for change nothing and log nothing.
TEST(Malformed, IgnoredCodesPassSilently)
{
    TableClient client;
    client.FeedAll(tabletest::TableSetUp());
    const std::string before = Mirror(client);
    const size_t logLines = client.log.lines.size();
    // The fields vary on purpose: some codes come bare, some with numbers and one with a text, and
    // none of these is reported. By contrast, codes 999 and 147 in the test above are logged as
    // unknown.
    for (const char* line : {"149 1", "159", "160 x", "206 1 2", "216 3", "218", "233 1"})
        client.Feed(line);
    EXPECT_EQ(Mirror(client), before);
    EXPECT_EQ(client.log.lines.size(), logLines);
}

} // namespace
