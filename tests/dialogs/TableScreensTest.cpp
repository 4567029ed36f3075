// The table's screens: the setting information's countdown and list, the rise of the stake, the
// money result, the private-game acceptance and the cycle results.
#include "DialogHarness.h"

#include "dialogs/DialogGlobals.h"

#include "table/ZarnGlobals.h"
#include "table/messages/ResultRecords.h"
#include "table/model/User.h"
#include "foundation/Handle.h"
#include "gui/GImage.h"

namespace dialogtest {
namespace {

// Fixture for the table's screens: four seated players who are also users, with p0 as the own
// account. Seat i plays in order (i + 1) % 4, so the orders 0-3 belong to p3, p0, p1 and p2.
// Results are indexed by order, not by seat.
class TableScreensTest : public DialogTest {
public:
    void SetUp() override
    {
        DialogTest::SetUp();
        game->OnAccount_NicknameReceived("p0", "N0");
        for (int i = 0; i < 4; ++i) {
            const std::string a = "p" + std::to_string(i);
            Seat(i, a, "N" + std::to_string(i), (i + 1) % 4);
        }
        game->m_strFirstBanker = "p3"; // order 0
        game->m_strBanker = "p0";      // order 1
        game->m_strDrawStart = "p1";   // order 2
        for (int n = 46; n <= 53; ++n) svc.texts[n] = "w" + std::to_string(n);
        // The formats have to follow the loop, which would otherwise overwrite them with plain
        // words.
        svc.texts[46] = "%s-%s-%s";
        svc.texts[49] = "%d s";
        svc.texts[67] = "$%d";
        svc.texts[277] = "Wind %d";
        // Sound must be on for the ticks to be recorded in svc.effects.
        g_bSoundEffect = 1;
    }
    void Seat(int seat, const std::string& account, const std::string& nick, int order,
              bool user = true)
    {
        PLAYER& p = game->m_aryPlayer[seat];
        p.m_bEmpty = 0;
        p.m_strAccount = account.c_str();
        p.m_strNickname = nick.c_str();
        p.m_nPlayOrder = order;
        if (user) game->AddUser(account.c_str(), nick.c_str(), USER_GAMER);
    }
    CGObject* Open(int id, GUICALLBACK proc)
    {
        CGObject* d = guiCreateDialog(id, game.get(), proc);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and null is handed back; the check below keeps Show from being called on it.
        EXPECT_NE(d, nullptr);
        if (d) d->Show(1);
        return d;
    }
};

class InfoTest : public TableScreensTest {
public:
    CGObject* info = nullptr;
    void SetUp() override
    {
        TableScreensTest::SetUp();
        AddScript(IDC_GAME_SETTING_INFO, {Ids(RC_TYPE_ANIMATION, 2554, 2),
                                          {{RC_TYPE_ANIMATION, 2557}},
                                          {{RC_TYPE_PUSHBUTTON, 2558}, {RC_TYPE_STATIC, 2559}},
                                          Ids(RC_TYPE_TEXT, 2560, 9),
                                          {{RC_TYPE_PUSHBUTTON, 2569}},
                                          {{RC_TYPE_ANIMATION, 2729}}});
        info = Open(IDC_GAME_SETTING_INFO, GameSettingInfoProc);
        // The game's countdown and round calls reach the dialog through this pointer, so it is set
        // by hand after creating the dialog directly.
        game->m_pGameSettingInfoDlg = info;
    }
    // Tens first, then ones: the ones are at the lower id, 2554.
    std::pair<int, int> Digits() { return {Frame(info, 2555), Frame(info, 2554)}; }
};

TEST_F(InfoTest, CountdownTicksOnceASecondAndSoundsAtTheEndOfTheOwnTurn)
{
    // Seat 0 is the own seat, and the ticking is heard during the own turn.
    game->m_nTurnSeat = 0;
    info->Show(1); // shown again: the timer is not doubled
    game->StartGameSettingInfoCountDown(15);
    EXPECT_EQ(Digits(), std::make_pair(1, 5));
    Advance(1000);
    EXPECT_EQ(Digits(), std::make_pair(1, 4));
    // Started twice over a running countdown: the number begins again at 3 and one timer remains.
    game->StartGameSettingInfoCountDown(3); // restarts
    game->StartGameSettingInfoCountDown(3);
    EXPECT_EQ(guiGetTimerCount(), 1);
    Advance(1000);
    EXPECT_EQ(Digits(), std::make_pair(0, 2));
    // The 2 is the number of the sound, not the seconds left, since later ticks record the same
    // value. The tick from 15 to 14 made no sound.
    EXPECT_EQ(svc.effects, (std::vector<int>{2}));
    Advance(3000);
    EXPECT_EQ(Digits(), std::make_pair(0, 0));
    EXPECT_EQ(svc.effects, (std::vector<int>{2, 2, 2, 2})); // 2, 1, 0 and the tick that stops
    EXPECT_EQ(guiGetTimerCount(), 0);

    game->m_nTurnSeat = 1;
    game->StartGameSettingInfoCountDown(1);
    Advance(2000);
    // Another seat's turn runs from 1 to 0 and stops in silence, so the count is still four.
    EXPECT_EQ(svc.effects.size(), 4u);
}

TEST_F(InfoTest, StopShowsZeroAndRoundAndStakeAreShown)
{
    game->StartGameSettingInfoCountDown(25);
    game->StopGameSettingInfoCountDown();
    EXPECT_EQ(Digits(), std::make_pair(0, 0));
    EXPECT_EQ(guiGetTimerCount(), 0);
    game->m_nRound = 3;
    game->ShowGameSettingInfoRound();
    EXPECT_EQ(Frame(info, 2557), 3);
    g_nRiseStakeLevel = 2;
    Notify(info, 13);
    // The frame is one above the level here, 2 giving 3, whereas the rise-of-stake dialog shows
    // level 3 as frame 3. A level of 5 hides the picture.
    EXPECT_EQ(Frame(info, 2729), 3);
    EXPECT_TRUE(Visible(info, 2729));
    g_nRiseStakeLevel = 5;
    Notify(info, 13);
    EXPECT_FALSE(Visible(info, 2729));
}

TEST_F(InfoTest, SettingsListFormatsOnlyMatchingTexts)
{
    g_GameSetting.strZoneName = "Zone";
    g_GameSetting.wPrivateTable = 2;
    g_GameSetting.nRangeLow = 4, g_GameSetting.nRangeHigh = 9;
    // Two of the three switches are on, so their texts A and F are appended to "rules" with
    // commas. Text B belongs to the one that is off and must not appear.
    g_GameSetting.wItem9 = 1, g_GameSetting.wFlowerTiles = 1, g_GameSetting.wItem10 = 0;
    svc.texts[218] = "zone %s";
    svc.texts[23] = "[%s]";
    svc.texts[31] = "open";
    svc.texts[25] = "%d to %d";
    svc.texts[26] = "%s crash"; // a text whose conversions do not match is treated as missing
    svc.texts[30] = "rules";
    svc.texts[268] = "A";
    svc.texts[324] = "F";
    svc.texts[314] = "B";
    Notify(info, 3);
    EXPECT_EQ(Text(info, 2560), "zone Zone");
    EXPECT_EQ(Text(info, 2561), "[]");
    EXPECT_EQ(Text(info, 2563), "4 to 9");
    // Text 26 asks for a string where a number is supplied, so the line stays empty instead of
    // reading a wrong argument.
    EXPECT_EQ(Text(info, 2564), "");
    EXPECT_EQ(Text(info, 2568), "rules,A,F");
    Notify(info, 3); // a further update does not append again
    EXPECT_EQ(Text(info, 2568), "rules,A,F");
}

TEST_F(InfoTest, ListFadesInAndOut)
{
    Click(info, 2558);
    // Both buttons are disabled as long as the fade runs, so neither can start a second one. The
    // button that is due comes back when it ends.
    EXPECT_EQ(Item_(info, 2558)->IsEnabled(), 0);
    EXPECT_EQ(Item_(info, 2569)->IsEnabled(), 0);
    // 60 steps of 20 make 1200 ticks. TaskUpdate has to run in each step, since the fade is
    // carried on by the game's tasks and not by the clock alone.
    for (int i = 0; i < 60; ++i) {
        guiAdvanceTick(20);
        game->TaskUpdate();
    }
    EXPECT_EQ(Item_(info, 2569)->GetAlpha(), 255);
    EXPECT_EQ(Item_(info, 2569)->IsEnabled(), 1);
    EXPECT_TRUE(Visible(info, 2560));
    Click(info, 2569);
    // The texts vanish at once on the click; the button 2569 fades out after them.
    EXPECT_FALSE(Visible(info, 2560));
    for (int i = 0; i < 60; ++i) {
        guiAdvanceTick(20);
        game->TaskUpdate();
    }
    EXPECT_FALSE(Visible(info, 2569));
    EXPECT_EQ(Item_(info, 2558)->IsEnabled(), 1);
}

TEST_F(TableScreensTest, RiseStakeShowsTheLevelForFourSeconds)
{
    AddScript(IDC_RISE_STAKE, {{{RC_TYPE_GRAPHIC, 2727}, {RC_TYPE_ANIMATION, 2728}}});
    g_nRiseStakeLevel = 3;
    CGObject* d = guiDialogBox(IDC_RISE_STAKE, game.get(), RiseStakeProc);
    d->Show(1); // shown twice: still one timer
    EXPECT_EQ(Frame(d, 2728), 3);
    EXPECT_TRUE(Visible(d, 2728));
    EXPECT_FALSE(Visible(d, 2727));
    EXPECT_EQ(guiGetTimerCount(), 1);
    // 3900 ms is just short of the four seconds and 4100 ms just past them, which pins the time
    // from both sides.
    Advance(3900);
    EXPECT_EQ(d->IsVisible(), 1);
    Advance(200);
    EXPECT_EQ(d->IsVisible(), 0);
    EXPECT_EQ(guiGetTimerCount(), 0);
}

// Fixture for the money result. Its five rows are three pictures each from 2571 on: the item, the
// tens and the ones. The four places have four controls each from 2588 on: name, money, picture
// and text.
class MoneyResultTest : public TableScreensTest {
public:
    CGObject* money = nullptr;
    void SetUp() override
    {
        TableScreensTest::SetUp();
        std::vector<Control> winds;
        for (int w = 0; w < 4; ++w)
            for (Control c :
                 {Control{RC_TYPE_TEXT, 2588 + 4 * w}, Control{RC_TYPE_TEXT, 2589 + 4 * w},
                  Control{RC_TYPE_GRAPHIC, 2590 + 4 * w}, Control{RC_TYPE_TEXT, 2591 + 4 * w}})
                winds.push_back(c);
        AddScript(IDC_MONEY_RESULT, {Ids(RC_TYPE_PUSHBUTTON, 0, 1),
                                     Ids(RC_TYPE_ANIMATION, 2571, 15),
                                     Ids(RC_TYPE_PUSHBUTTON, 2586, 2),
                                     winds,
                                     Ids(RC_TYPE_TEXT, 2606, 3),
                                     {{RC_TYPE_VIEWER, 2002}, {RC_TYPE_GRAPHIC, 2826}}});
        // Results are globals and would otherwise carry over from the test before.
        g_nResultBonusCount = 0;
        g_nWinKind = WIN_KIND_NONE;
        g_nWinnerSeat = -1;
    }
    // Item i gets picture 10 + i, so the frames read from the rows tell which items are on the
    // page. Call it after an earlier dialog has ended, because closing sets the count back to 0.
    void Items(int n, int total)
    {
        for (int i = 0; i < n; ++i) g_aResultBonus[i] = {10 + i, i + 1};
        g_nResultBonusCount = n;
        g_nResultTotal = total;
        g_nWinKind = WIN_KIND_DISCARD;
    }
    // Rows shown: the picture frame of each shown row, -1 for a hidden one.
    std::vector<int> Rows()
    {
        std::vector<int> out;
        for (int r = 0; r < 5; ++r)
            out.push_back(Visible(money, 2571 + 3 * r) ? Frame(money, 2571 + 3 * r) : -1);
        return out;
    }
    void OpenMoney()
    {
        money = Open(IDC_MONEY_RESULT, MoneyResultProc);
        game->m_pMoneyResultDlg = money;
    }
};

TEST_F(MoneyResultTest, ScoringRowsPageByFiveWithTheTotal)
{
    OpenMoney();
    // With nothing to list, the first row still shows a picture: 82 here, and 81 once
    // g_nResultMark is 1.
    EXPECT_EQ(Rows(), (std::vector<int>{82, -1, -1, -1, -1})); // no item, no win
    guiEndDialog(money);
    g_nResultMark = 1;
    OpenMoney();
    EXPECT_EQ(Rows()[0], 81);
    guiEndDialog(money);

    Items(7, 12);
    OpenMoney();
    EXPECT_EQ(Rows(), (std::vector<int>{10, 11, 12, 13, 14}));
    Click(money, 2587);
    // The total takes a row of its own behind the items, as picture 79: items 5 and 6 fill two
    // rows, and the total of 12 is drawn as the digits 1 and 2.
    EXPECT_EQ(Rows(), (std::vector<int>{15, 16, 79, -1, -1}));
    EXPECT_EQ(Frame(money, 2571 + 3 * 2 + 1), 1);
    EXPECT_EQ(Frame(money, 2571 + 3 * 2 + 2), 2);
    Click(money, 2587); // no further page
    EXPECT_EQ(g_nFirstResultBonusIndexInOnePage, 5);
    guiEndDialog(money);

    Items(5, 7);
    OpenMoney();
    Click(money, 2587);
    // Five items fill the first page exactly, so the total needs a second page to itself.
    EXPECT_EQ(Rows(), (std::vector<int>{79, -1, -1, -1, -1}));
    EXPECT_FALSE(Visible(money, 2572)); // a total of 7 has no tens digit
    Click(money, 2586);
    EXPECT_EQ(Rows()[0], 10);
}

TEST_F(MoneyResultTest, WindsNamesMoneyAndTexts)
{
    g_anResultMoney[1] = -30;
    g_astrResultText[2] = "bonus";
    // Order 0 sits at seat 3. Without a user for the account, the name gives way to "Wind %d" with
    // the order plus one.
    game->m_aryPlayer[3].m_strAccount = "gone"; // order 0 has no user
    g_strMoneyResultText = "done";
    OpenMoney();
    EXPECT_EQ(Text(money, 2588), "Wind 1");
    EXPECT_EQ(Text(money, 2588 + 4), "N0");
    EXPECT_EQ(Text(money, 2589 + 4), "$:-30");
    EXPECT_EQ(Text(money, 2591 + 8), "bonus");
    EXPECT_TRUE(Visible(money, 2590 + 8));
    // The picture is shown at order 2, which has a result text, and hidden at order 0, which has
    // none.
    EXPECT_FALSE(Visible(money, 2590));
    EXPECT_EQ(Text(money, 2606), "w50-w51-w52");
    EXPECT_EQ(Text(money, 2607), "done");
    // The countdown's starting value, shown before the first tick.
    EXPECT_EQ(Text(money, 2608), "10 s");
    // No winner is set, the seat being -1, so there is no avatar to show.
    EXPECT_FALSE(Visible(money, 2002));
}

TEST_F(MoneyResultTest, ClosesByItselfAfterTenSecondsAndReportsReadinessOnce)
{
    struct Case {
        const char* name;
        std::function<void(MoneyResultTest&)> close;
    };
    const Case cases[] = {
        {"countdown", [](MoneyResultTest& t) { t.Advance(11000); }},
        {"ok",
         [](MoneyResultTest& t) {
             t.Advance(3000);
             t.Click(t.money, 0);
         }},
        {"escape",
         [](MoneyResultTest& t) {
             t.Advance(3000);
             guiSendMessage(t.money, GUIM_KEYUP, 21, 0);
         }},
        {"message 9", [](MoneyResultTest& t) { guiSendMessage(t.money, GUIM_ACTION, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each case so that the zeros checked after closing come from that closing.
        g_anResultMoney[0] = 5;
        g_nResultBonusCount = 3;
        OpenMoney();
        money->Show(1); // shown again while shown: timers are not doubled
        EXPECT_EQ(guiGetTimerCount(), 2);
        EXPECT_FALSE(Visible(money, 0));
        // OK stays hidden for the first three seconds. The cases that click or press Escape let
        // 3000 ms more pass, which makes 5900 in all, before the ten seconds are over.
        Advance(2900);
        EXPECT_FALSE(Visible(money, 0));
        c.close(*this);
        EXPECT_EQ(money->IsVisible(), 0);
        EXPECT_EQ(Sent(), (std::vector<std::string>{"103 134"})) << "ready for the next hand, once";
        EXPECT_EQ(g_anResultMoney[0], 0);
        EXPECT_EQ(g_nResultBonusCount, 0);
        EXPECT_EQ(guiGetTimerCount(), 0);
        // Sent was emptied above, so this catches a second report from a timer still running after
        // the close.
        Advance(2000);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(MoneyResultTest, TheWinnersAvatarOnceHoweverOftenShown)
{
    USER* u = game->QueryUser("p2");
    u->aAvatarLayer.Alloc_(100);
    // Pictures on three layers out of 100, not in ascending order.
    for (int layer : {3, 90, 40}) {
        ASSERT_FALSE(HANDLE_FAILED(CreateHandle(&u->aAvatarLayer[layer].hPicture)));
        u->aAvatarLayer[layer].nFrameCount = 1;
    }
    g_nWinnerSeat = 2;
    OpenMoney();
    // Showing the dialog again must not attach the same layers a second time; the count below
    // would be 4.
    money->Show(1);
    auto* viewer = dynamic_cast<CGViewer*>(Item_(money, 2002));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetAttachedCount(), 2); // layer 90 is left out
    EXPECT_TRUE(Visible(money, 2826));
    guiEndDialog(money);
    // The viewer is still read after the dialog has ended, so this relies on ending to hide the
    // dialog and not destroy its controls.
    EXPECT_EQ(viewer->GetAttachedCount(), 0);
    EXPECT_EQ(g_nWinnerSeat, -1);
}

class AcceptTest : public TableScreensTest {
public:
    CGObject* dlg = nullptr;
    void SetUp() override
    {
        TableScreensTest::SetUp();
        std::vector<Control> slots;
        // Slot s has its picture at 2627 + 3 * s, the name at 2628 + 3 * s and the selecting
        // button at 2629 + 3 * s. 2647 accepts and 2648 rejects the slot selected.
        for (int s = 0; s < 3; ++s)
            for (Control c :
                 {Control{RC_TYPE_ANIMATION, 2627 + 3 * s}, Control{RC_TYPE_TEXT, 2628 + 3 * s},
                  Control{RC_TYPE_PUSHBUTTON, 2629 + 3 * s}})
                slots.push_back(c);
        AddScript(IDC_PRIVATE_GAME_ACCEPT,
                  {slots, Ids(RC_TYPE_TEXT, 2636, 11), Ids(RC_TYPE_PUSHBUTTON, 2647, 2)});
        for (int s = 0; s < 3; ++s) g_astrCandidate[s] = ("p" + std::to_string(s + 1)).c_str();
        dlg = Open(IDC_PRIVATE_GAME_ACCEPT, PrivateGameAcceptProc);
        svc.texts[59] = "voice0";
        svc.texts[66] = "%dm";
        svc.texts[64] = "%dd";
        svc.texts[65] = "%dh";
        svc.texts[63] = "%d%%";
        svc.texts[62] = "rank %d";
        // The texts were defined after the dialog was opened, so this notification makes it fill
        // the slots again.
        Notify(dlg, 7);
    }
};

TEST_F(AcceptTest, AcceptingAllThreeStartsTheGame)
{
    EXPECT_EQ(Text(dlg, 2628), "N1");
    // Nothing is selected yet, so there is nobody to accept.
    EXPECT_EQ(Item_(dlg, 2647)->IsEnabled(), 0);
    for (int s = 0; s < 3; ++s) {
        Click(dlg, 2629 + 3 * s);
        // Selecting the next slot enables the button again for that candidate.
        EXPECT_EQ(Item_(dlg, 2647)->IsEnabled(), 1);
        Click(dlg, 2647);
        EXPECT_EQ(Frame(dlg, 2627 + 3 * s), 1);
        if (s < 2) EXPECT_EQ(dlg->IsVisible(), 1);
    }
    EXPECT_EQ(dlg->IsVisible(), 0);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    // Just the first seven characters are compared, as more may follow them in the message.
    EXPECT_EQ(sent.back().substr(0, 7), "103 108"); // start playing, after the three acceptances
    EXPECT_TRUE(g_astrCandidate[0].GetLength() == 0);
}

TEST_F(AcceptTest, RejectEmptiesTheSlotAndALeaverShowsEmpty)
{
    USER* u = game->QueryUser("p2");
    u->ClearRecord();
    // 1500 minutes are 1440 + 60, one day and one hour. The minutes left over are 0 and are not
    // written, hence "1d1h".
    u->vRecord[11] = 1500;
    u->vRecord[2] = 4;
    u->vRecord[6] = 9;
    u->vRecord[7] = 3;
    // 2632 is 2629 + 3, the button of slot 1, where p2 waits.
    Click(dlg, 2632);
    EXPECT_EQ(Text(dlg, 2636), "N2");
    EXPECT_EQ(Text(dlg, 2638), "1d1h");
    EXPECT_EQ(Text(dlg, 2644), "100%");
    EXPECT_EQ(Text(dlg, 2645), "rank 3");
    Click(dlg, 2648);
    EXPECT_EQ(Text(dlg, 2631), "");
    EXPECT_EQ(Text(dlg, 2636), "");
    // A rejected slot loses its name but keeps its button enabled; the slot of a player who left
    // the seat has its button disabled, as checked at the end.
    EXPECT_EQ(Item_(dlg, 2632)->IsEnabled(), 1);
    EXPECT_FALSE(Sent().empty());

    game->m_aryPlayer[3].m_bEmpty = 1; // p3 left its seat
    Notify(dlg, 7);
    EXPECT_EQ(Text(dlg, 2634), "");
    EXPECT_EQ(Item_(dlg, 2635)->IsEnabled(), 0);
}

// Fixture for the two cycle results, the plain one and the guild's. Both scripts have the same
// controls, so one table of cases serves both: 2604 chooses to continue and 2605 to leave.
class CycleTest : public TableScreensTest {
public:
    void SetUp() override
    {
        TableScreensTest::SetUp();
        AddScript(IDC_CYCLE_RESULT, {Ids(RC_TYPE_PUSHBUTTON, 0, 1),
                                     Ids(RC_TYPE_CHECKBOX, 2604, 2),
                                     {{RC_TYPE_TEXT, 2608}},
                                     Ids(RC_TYPE_TEXT, 2650, 16)});
        AddScript(IDC_CYCLE_RESULT_GUILD, {Ids(RC_TYPE_PUSHBUTTON, 0, 1),
                                           Ids(RC_TYPE_CHECKBOX, 2604, 2),
                                           {{RC_TYPE_TEXT, 2608}},
                                           Ids(RC_TYPE_TEXT, 2650, 16)});
        g_bCycleChoiceLocked = 0;
        svc.texts[71] = "first";
    }
};

TEST_F(CycleTest, LeavingQuitsAndContinuingTellsTheRoot)
{
    struct Case {
        const char* name;
        int id;
        GUICALLBACK proc;
        int execMode;
        std::vector<int> clicks;
        // Also decides the order of steps: 3000 is let pass before the clicks, so that OK is
        // pressed after three seconds. Any other value runs after the clicks, until the countdown
        // closes the dialog.
        uint32_t wait;
        bool leaves;
    };
    const Case cases[] = {
        {"default leaves after 10 s",
         IDC_CYCLE_RESULT,
         CycleResultProc,
         EXECUTE_JOIN,
         {},
         11000,
         true},
        {"continue then ok",
         IDC_CYCLE_RESULT,
         CycleResultProc,
         EXECUTE_JOIN,
         {2604, 0},
         3000,
         false},
        {"continue in a match leaves",
         IDC_CYCLE_RESULT,
         CycleResultProc,
         EXECUTE_MATCH,
         {2604, 0},
         3000,
         true},
        {"guild waits 20 s",
         IDC_CYCLE_RESULT_GUILD,
         CycleResultGuildProc,
         EXECUTE_JOIN,
         {2604},
         21000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before opening. In a match, choosing to continue does not help: the table is left
        // all the same.
        game->m_eExecuteMode = c.execMode;
        rootCommands.clear();
        // Index 1 is the second line, so its texts are four ids further on: 2651 + 4 for the money
        // and 2652 + 4 for the kind. The first line is order 0, seat 3, hence N3.
        g_anCycleResultKind[1] = 3;
        g_anCycleResult[1] = 40;
        CGObject* d = Open(c.id, c.proc);
        EXPECT_EQ(Text(d, 2650), "N3");
        EXPECT_EQ(Text(d, 2651 + 4), "$40");
        EXPECT_EQ(Text(d, 2652 + 4), "first");
        // Leaving is selected from the start, which is why the countdown alone makes the player
        // quit.
        EXPECT_EQ(Check(d, 2605), 0);
        Advance(c.wait == 3000 ? 3000 : 0);
        for (int id : c.clicks) Click(d, id);
        Advance(c.wait == 3000 ? 0 : c.wait);
        EXPECT_EQ(d->IsVisible(), 0);
        const std::vector<std::string> sent = Sent();
        if (c.leaves) {
            EXPECT_EQ(sent, (std::vector<std::string>{"105"}));
            EXPECT_TRUE(rootCommands.empty());
        } else {
            // The root takes the result: the table goes on to the next round.
            EXPECT_EQ(sent, (std::vector<std::string>{"103 135"}));
            ASSERT_EQ(rootCommands.size(), 1u);
            EXPECT_EQ(GUI_MAKECOMMAND(rootCommands[0].nID, rootCommands[0].nCode), c.id);
        }
        EXPECT_EQ(g_anCycleResult[1], 0);
        EXPECT_EQ(guiGetTimerCount(), 0) << guiGetTimerCount();
    }
}

// Leaving with a level step still to be shown: the ceremony is begun and the table is left by
// a disconnect in place of the quit.
TEST_F(CycleTest, LeavingWithALevelStepCelebratesItFirst)
{
    game->m_eExecuteMode = EXECUTE_JOIN;
    game->m_bLevelUpPending = 1;
    CGObject* d = Open(IDC_CYCLE_RESULT, CycleResultProc);
    Advance(11000);
    EXPECT_EQ(d->IsVisible(), 0);
    // With the step pending, 200 goes out where the default case above sends 105.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"200"}));
    EXPECT_EQ(game->IsLicenseLevelUpPending(), 0) << "the licence has taken the step";
}

TEST_F(CycleTest, ALockedChoiceCannotChange)
{
    // Has to be set before opening, as the boxes are disabled when the dialog is built up.
    g_bCycleChoiceLocked = 1;
    CGObject* d = Open(IDC_CYCLE_RESULT, CycleResultProc);
    EXPECT_EQ(Item_(d, 2604)->IsEnabled(), 0);
    EXPECT_EQ(Item_(d, 2605)->IsEnabled(), 0);
}

} // namespace
} // namespace dialogtest
