// The game settings and the score detail: allowed and refused choices, the clamping of numbers,
// what each way of closing hands the opener, and the template edited and saved.
#include "DialogHarness.h"

#include "dialogs/GameSettingRules.h"
#include "table/ZarnGlobals.h"

namespace dialogtest {
namespace {

// Two overloads because the option lists differ in element type; the list passed in picks the one
// that runs. An empty value list here still goes through Alloc_, with a count of 0.
void Allow(CAryE_<uint16_t>& list, std::initializer_list<uint16_t> values)
{
    list.Alloc_(static_cast<int32_t>(values.size()));
    int i = 0;
    for (uint16_t v : values) list[i++] = v;
}
void Allow(CAryE_<int32_t>& list, std::initializer_list<int32_t> values)
{
    // The list is replaced by a fresh one first, so with no values it ends up empty and Alloc_ is
    // not called with 0. The empty aItem12 depends on an empty list being a valid state.
    list = CAryE_<int32_t>();
    if (values.size() == 0) return;
    list.Alloc_(static_cast<int32_t>(values.size()));
    int i = 0;
    for (int32_t v : values) list[i++] = v;
}

// Fixture for the settings dialog. Its SetUp puts the shared globals into a known state and
// scripts both dialogs; a test then calls Open, drives controls by id and reads g_GameSetting
// back.
class GameSettingTest : public DialogTest {
public:
    CGObject* dlg = nullptr;
    void SetUp() override
    {
        DialogTest::SetUp();
        // The templates are globals that the score detail's OK button writes to, so without this
        // reset the 42 stored by one test would be the rule 1 template of the next.
        ResetOptionTemplates();
        g_GameOption = GAME_OPTION{};
        GAME_OPTION& o = g_GameOption;
        o.wPrivateTable = 0;
        std::snprintf(o.szTableName, sizeof o.szTableName, "%s", "mine");
        // Start values and bounds for NumbersAreClamped: the range opens at 10-20, its lower end
        // may move within 5-30 and its upper end within 8-40.
        o.nRangeLow = 10, o.nRangeHigh = 20;
        o.nRangeLowMin = 5, o.nRangeLowMax = 30, o.nRangeHighMin = 8, o.nRangeHighMax = 40;
        o.wItem3 = 1, o.wScoreTemplate = 0, o.wCountDown = 15, o.wCountDownMin = 5,
        o.wCountDownMax = 30;
        o.wItem6 = 0, o.nItem7 = 1, o.wItem8 = 1;
        // These lists decide which clicks are accepted. Item 3 takes 1 and 2, so of the boxes
        // 1006-1009, which stand for 1-4, the last two are refused. The score rules leave out 2,
        // which makes both the box and the detail button of rule 2 refuse.
        Allow(o.aPrivateTable, {0, 1});
        Allow(o.aItem3, {1, 2});
        Allow(o.aScoreTemplate, {0, 1, 3});
        Allow(o.aItem6, {0, 3});
        Allow(o.aItem7, {1});
        Allow(o.aItem9, {0, 1});
        Allow(o.aItem10, {0});
        Allow(o.aFlowerTiles, {0, 1});
        Allow(o.aItem12, {});
        o.aOptionList.Alloc_(82);
        // Values of 500 and up differ from the rule values the tests expect, so an entry taken
        // from this list can be told by its number: entry 75 must read 575.
        for (int i = 0; i < 82; ++i) o.aOptionList[i] = static_cast<uint16_t>(500 + i);
        o.aOptionRange.Alloc_(82);
        for (int i = 0; i < 82; ++i) o.aOptionRange[i] = {0, 50};
        o.aBonusUnit.Alloc_(20);
        // Twenty units whose three numbers differ by a factor of ten, so a text shows which unit
        // and which column it came from: unit 1 gives 1, 10 and 100.
        for (int i = 0; i < 20; ++i) o.aBonusUnit[i] = {i, 10 * i, 100 * i};
        g_GameSetting = GAME_SETTING{};
        AddScript(IDC_GAME_SETTING, {Ids(RC_TYPE_PUSHBUTTON, 0, 2),
                                     Ids(RC_TYPE_CHECKBOX, 1001, 2),
                                     {{RC_TYPE_EDITBOX, 1003}, {RC_TYPE_TEXT, 1005}},
                                     Ids(RC_TYPE_CHECKBOX, 1006, 4),
                                     {{RC_TYPE_CHECKBOX, 1013},
                                      {RC_TYPE_CHECKBOX, 1015},
                                      {RC_TYPE_CHECKBOX, 1017},
                                      {RC_TYPE_CHECKBOX, 1083}},
                                     {{RC_TYPE_PUSHBUTTON, 1014},
                                      {RC_TYPE_PUSHBUTTON, 1016},
                                      {RC_TYPE_PUSHBUTTON, 1018},
                                      {RC_TYPE_PUSHBUTTON, 1084},
                                      {RC_TYPE_PUSHBUTTON, 2793}},
                                     {{RC_TYPE_EDITBOX, 1019}, {RC_TYPE_SPIN, 1020}},
                                     Ids(RC_TYPE_CHECKBOX, 1021, 6),
                                     {{RC_TYPE_CHECKBOX, 2751},
                                      {RC_TYPE_CHECKBOX, 2787},
                                      {RC_TYPE_CHECKBOX, 2795},
                                      {RC_TYPE_CHECKBOX, 2859}},
                                     {{RC_TYPE_SPIN, 2789}, {RC_TYPE_SPIN, 2790}},
                                     Ids(RC_TYPE_TEXT, 2791, 4)});
        // The last two arguments are a count and a step: nine edit boxes at 1032, 1036 up to 1064,
        // and below them their spins at 1033 up to 1065. Row r is therefore reached as 1032 + 4 *
        // r and 1033 + 4 * r.
        std::vector<Control> detail = Ids(RC_TYPE_EDITBOX, 1032, 9, 4);
        for (const Control& c : Ids(RC_TYPE_SPIN, 1033, 9, 4)) detail.push_back(c);
        // The four pairs of boxes at 1068, 1071, 1074 and 1077 belong to flags 0-3, the first box
        // of a pair meaning on. The 30 texts make ten rows of three, one row more than a page
        // fills, which lets a test check that the tenth stays hidden.
        AddScript(IDC_SCORE_DETAIL, {Ids(RC_TYPE_PUSHBUTTON, 0, 2),
                                     {{RC_TYPE_ANIMATION, 1030}},
                                     detail,
                                     Ids(RC_TYPE_CHECKBOX, 1068, 2),
                                     Ids(RC_TYPE_CHECKBOX, 1071, 2),
                                     Ids(RC_TYPE_CHECKBOX, 1074, 2),
                                     Ids(RC_TYPE_CHECKBOX, 1077, 2),
                                     Ids(RC_TYPE_PUSHBUTTON, 1079, 4),
                                     Ids(RC_TYPE_TEXT, 2796, 30)});
        svc.texts[21] = "Table";
    }
    // A failed ASSERT leaves just this function, not the calling test, so after a failure the test
    // runs on with whatever dlg held before.
    void Open()
    {
        ASSERT_EQ(game->OpenGameSettingDialog(), 1);
        dlg = game->m_pGameSettingDlg;
        ASSERT_NE(dlg, nullptr);
    }
    // Collects the states of several boxes for one comparison. A state of 0 marks the chosen box
    // and 1 the others, which is why {0, 1} means that the first is selected.
    std::vector<int> Group(std::initializer_list<int> ids)
    {
        std::vector<int> out;
        for (int id : ids) out.push_back(Check(dlg, id));
        return out;
    }
};

TEST_F(GameSettingTest, OpensWithTheLobbysDefaults)
{
    Open();
    EXPECT_EQ(Group({1001, 1002}), (std::vector<int>{0, 1}));
    EXPECT_EQ(Text(dlg, 1003), "mine");
    EXPECT_EQ(Text(dlg, 2791), "10");
    EXPECT_EQ(Text(dlg, 2792), "20");
    EXPECT_EQ(Text(dlg, 1019), "15");
    EXPECT_EQ(Group({1025, 1026}), (std::vector<int>{0, 1}));
    // Rule 0 fills all 82 entries but 75-80, which come from the lobby's list.
    EXPECT_EQ(g_GameSetting.awOptionList[6], 99);
    EXPECT_EQ(g_GameSetting.awOptionList[75], 575);
    EXPECT_EQ(g_GameSetting.awOptionList[81], 1);
    // 17 goes with the flower tiles switched off; AllowedAndRefusedChoices switches them on and
    // expects 18.
    EXPECT_EQ(g_GameSetting.wStacksPerSide, 17);
}

// Each click on a box of a group or a single box: allowed values are stored, refused ones leave
// the field and its boxes as they were.
TEST_F(GameSettingTest, AllowedAndRefusedChoices)
{
    struct Case {
        const char* name;
        int click;
        // A plain function pointer, so the setting is read after the click and not when the table
        // is built. The int conversions in the lambdas give fields of different types one return
        // type.
        int (*field)();
        int expected;
        // The boxes to look at and, at the same positions, the states expected of them, 0 being
        // the chosen one.
        std::vector<int> group;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"private allowed",
         1002,
         [] { return int(g_GameSetting.wPrivateTable); },
         1,
         {1001, 1002},
         {1, 0}},
        {"item3 refused",
         1008,
         [] { return int(g_GameSetting.wItem3); },
         1,
         {1006, 1007, 1008, 1009},
         {0, 1, 1, 1}},
        {"item3 allowed",
         1007,
         [] { return int(g_GameSetting.wItem3); },
         2,
         {1006, 1007, 1008, 1009},
         {1, 0, 1, 1}},
        {"item6 allowed",
         1024,
         [] { return int(g_GameSetting.wItem6); },
         3,
         {1021, 1022, 1023, 1024},
         {1, 1, 1, 0}},
        {"item6 refused",
         1022,
         [] { return int(g_GameSetting.wItem6); },
         0,
         {1021, 1022, 1023, 1024},
         {0, 1, 1, 1}},
        {"item7 refused", 1026, [] { return g_GameSetting.nItem7; }, 1, {1025, 1026}, {0, 1}},
        {"rule 2 refused",
         1017,
         [] { return int(g_GameSetting.wScoreTemplate); },
         0,
         {1013, 1015, 1017, 1083},
         {0, 1, 1, 1}},
        {"flowers allowed", 2859, [] { return int(g_GameSetting.wFlowerTiles); }, 1, {2859}, {0}},
        {"item10 refused", 2787, [] { return int(g_GameSetting.wItem10); }, 0, {2787}, {1}},
        {"item12 empty list", 2795, [] { return g_GameSetting.nItem12; }, 0, {2795}, {1}},
        {"item9 allowed", 2751, [] { return int(g_GameSetting.wItem9); }, 1, {2751}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening loads the lobby's defaults again, so a case does not see the choice of the case
        // before: item 6 is set to 3 and the next case still expects 0. A refused click must thus
        // leave the value from SetUp.
        Open();
        Click(dlg, c.click);
        EXPECT_EQ(c.field(), c.expected);
        std::vector<int> states;
        for (int id : c.group) states.push_back(Check(dlg, id));
        EXPECT_EQ(states, c.states);
        guiEndDialog(dlg);
    }
    Open();
    Click(dlg, 2859);
    EXPECT_EQ(g_GameSetting.wStacksPerSide, 18);
}

TEST_F(GameSettingTest, ScoreRuleTakesItsTemplate)
{
    Open();
    // Rule 1 leaves the entries above 51 alone. A value planted at 60 must therefore survive the
    // click, while entry 6 changes from 99 under rule 0 to 24.
    g_GameSetting.awOptionList[60] = 7;
    Click(dlg, 1015); // rule 1: entries 0-51 only
    EXPECT_EQ(g_GameSetting.wScoreTemplate, 1);
    EXPECT_EQ(g_GameSetting.wItem8, 1);
    EXPECT_EQ(g_GameSetting.awOptionList[6], 24);
    EXPECT_EQ(g_GameSetting.awOptionList[60], 7);
    Click(dlg, 1083);
    // Item 8 follows the rule chosen: 1 for rule 1, and 2 once box 1083 selects rule 3.
    EXPECT_EQ(g_GameSetting.wItem8, 2);
    EXPECT_EQ(Text(dlg, 2794), "1"); // the text follows only the opening
}

TEST_F(GameSettingTest, NumbersAreClamped)
{
    Open();
    Type(dlg, 1019, "99");
    EXPECT_EQ(g_GameSetting.wCountDown, 30);
    EXPECT_EQ(Text(dlg, 1019), "30");
    // An empty box is not read as 0 and raised to the minimum of 5; the last valid number, 30,
    // stays.
    Type(dlg, 1019, "");
    EXPECT_EQ(g_GameSetting.wCountDown, 30);
    // 30 - 28 gives 2, which is below the minimum and comes back as 5.
    Step(dlg, 1020, -28);
    EXPECT_EQ(g_GameSetting.wCountDown, 5);
    EXPECT_EQ(Text(dlg, 1019), "5");

    struct RangeCase {
        int spin, delta, low, high;
    };
    // From 10-20: the upper value pushes the lower down, the lower pushes the upper up; bounds
    // 5-30 and 8-40 hold, with a gap of at least 2.
    const RangeCase cases[] = {
        {2790, -9, 9, 11},  {2790, -100, 6, 8},  {2789, -100, 5, 8},
        {2789, 30, 30, 32}, {2790, 100, 30, 40},
    };
    // The cases build on each other and their order matters. 10-20: upper 20 - 9 = 11 pushes the
    // lower to 9. Upper -100 stops at 8 and pushes the lower to 6. Lower -100 stops at 5 and the
    // upper stays 8. Lower 5 + 30 is cut to 30 and pushes the upper to 32. Upper +100 stops at 40
    // and the lower stays 30.
    for (const RangeCase& c : cases) {
        Step(dlg, c.spin, c.delta);
        EXPECT_EQ(g_GameSetting.nRangeLow, c.low) << c.spin << " " << c.delta;
        EXPECT_EQ(g_GameSetting.nRangeHigh, c.high) << c.spin << " " << c.delta;
    }
    EXPECT_EQ(Text(dlg, 2791), "30");
    EXPECT_EQ(Text(dlg, 2792), "40");
}

TEST_F(GameSettingTest, TableNameLosesBlanksAndDefaultsToText21)
{
    Open();
    // The blanks are gone from the edit box itself right after typing, before any button is
    // pressed.
    Type(dlg, 1003, "a b c");
    EXPECT_EQ(Text(dlg, 1003), "abc");
    Type(dlg, 1003, "");
    // With the box empty, OK stores text 21, which SetUp defined as "Table".
    Click(dlg, 0);
    EXPECT_STREQ(g_GameSetting.strTableName.GetString(), "Table");
}

TEST_F(GameSettingTest, EachWayOfClosingHandsTheRootItsResult)
{
    // close receives the fixture because the table is built before the dialog it will close.
    // wParams lists the commands the root must get, the button's code in the high word and the
    // dialog id in the low word: OK is code 0, Cancel and Escape are code 1. An empty list demands
    // that no command arrives though the dialog closes.
    struct Case {
        const char* name;
        std::function<void(GameSettingTest&)> close;
        std::vector<intptr_t> wParams;
    };
    const Case cases[] = {
        {"ok", [](GameSettingTest& t) { t.Click(t.dlg, 0); }, {IDC_GAME_SETTING}},
        {"cancel", [](GameSettingTest& t) { t.Click(t.dlg, 1); }, {(1 << 16) | IDC_GAME_SETTING}},
        {"escape",
         [](GameSettingTest& t) { guiSendMessage(t.dlg, GUIM_KEYUP, 21, 0); },
         {(1 << 16) | IDC_GAME_SETTING}},
        {"message 9", [](GameSettingTest& t) { guiSendMessage(t.dlg, GUIM_ACTION, 0, 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the commands of the earlier cases would be compared again with the present
        // one.
        rootCommands.clear();
        Open();
        Type(dlg, 1003, "typed");
        c.close(*this);
        // Queued messages are worked off before rootCommands is read, so that a command posted on
        // closing is counted.
        guiDispatchMessages();
        EXPECT_EQ(dlg->IsVisible(), 0);
        std::vector<intptr_t> got;
        for (const Command& cmd : rootCommands) got.push_back(GUI_MAKECOMMAND(cmd.nID, cmd.nCode));
        EXPECT_EQ(got, c.wParams);
    }
    // Space does nothing; the typed name is kept only by OK.
    Open();
    // The score detail treats the same key differently: there it accepts and closes, as
    // KeysAcceptAndCancel shows.
    guiSendMessage(dlg, GUIM_KEYUP, 26, 0);
    EXPECT_EQ(dlg->IsVisible(), 1);
}

TEST_F(GameSettingTest, OkEntersTheTableAndCancelQuits)
{
    Open();
    Click(dlg, 0);
    guiDispatchMessages();
    EXPECT_TRUE(Logged("CZarn::LoadLoadingBar"));
    Open();
    Click(dlg, 1);
    guiDispatchMessages();
    for (int i = 0; i < 3; ++i) game->TaskUpdate(); // the quit task runs in its third frame
    // The whole list is compared, so the OK in the first half of the test must have sent nothing.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"105"}));
}

TEST_F(GameSettingTest, DetailOfARuleFillsTheRecordAndRuleThreeIsReadOnly)
{
    Open();
    Click(dlg, 1018); // rule 2 is refused: nothing opens
    // The count of 1 is the settings dialog itself.
    EXPECT_EQ(guiGetModalDialogCount(), 1);
    // The detail button of an allowed rule also selects that rule, so no click on box 1083 is
    // needed before it.
    Click(dlg, 1084);
    EXPECT_EQ(g_GameSetting.wScoreTemplate, 3);
    EXPECT_EQ(g_ScoreDetail.wScoreRule, 3);
    EXPECT_EQ(g_ScoreDetail.awValue[10], 12);
    // The record carries the bounds along with the values: 50 is the upper limit SetUp gave to
    // each entry in aOptionRange.
    EXPECT_EQ(g_ScoreDetail.awMaxValue[5], 50);
    CGObject* detail = guiGetTopDialog();
    // With no detail open, the top dialog would be the settings dialog and the checks below would
    // look at the wrong window.
    ASSERT_NE(detail, dlg);
    // First edit box, last spin, load, save and Cancel. For rule 3 they are disabled, which leaves
    // OK as the way out.
    for (int id : {1032, 1065, 1081, 1082, 1}) EXPECT_EQ(Item_(detail, id)->IsEnabled(), 0) << id;
    EXPECT_EQ(Item_(detail, 0)->IsEnabled(), 1);
    Click(detail, 0);
    guiDispatchMessages();
    // Opened again for rule 0, the detail may be edited.
    Click(dlg, 1014);
    detail = guiGetTopDialog();
    EXPECT_EQ(Item_(detail, 1032)->IsEnabled(), 1);
    EXPECT_EQ(Item_(detail, 1)->IsEnabled(), 1);
}

// Inherits the scripts and defaults of the settings tests, since the detail is reached through the
// settings dialog and works on the same globals.
class ScoreDetailTest : public GameSettingTest {
public:
    CGObject* detail = nullptr;
    void OpenDetail(int rule)
    {
        Open();
        // Rules 0 and 1 have their own branch and any other number presses the button of rule 3,
        // so OpenDetail(2) would not open rule 2.
        Click(dlg, rule == 0 ? 1014 : rule == 1 ? 1016 : 1084);
        detail = guiGetTopDialog();
        ASSERT_NE(detail, dlg);
    }
};

TEST_F(ScoreDetailTest, PagesOfTwentyUnits)
{
    OpenDetail(0);
    EXPECT_EQ(Text(detail, 2796), "00");
    EXPECT_EQ(Text(detail, 2797 + 3), "10");
    std::vector<int> firsts;
    for (int i = 0; i < 3; ++i) {
        Click(detail, 1080);
        firsts.push_back(g_nFirstBonusUnitIndexInOnePage);
    }
    // A page holds nine rows and the first index stops at 20 - 9 = 11: 0, 9, then 18 cut to 11,
    // then 11 again. Going back gives 11 - 9 = 2, and then -7 raised to 0.
    EXPECT_EQ(firsts, (std::vector<int>{9, 11, 11}));
    EXPECT_EQ(Text(detail, 2796), "11");
    Click(detail, 1079);
    EXPECT_EQ(g_nFirstBonusUnitIndexInOnePage, 2);
    Click(detail, 1079);
    EXPECT_EQ(g_nFirstBonusUnitIndexInOnePage, 0);
    // 2823 is 2796 + 3 * 9, the first text of a tenth row.
    EXPECT_FALSE(Visible(detail, 2823));

    // With five units, fewer than a page, rows 0-4 show and the rest hide. The detail is closed
    // and opened again so that its rows are laid out for the new count, and the next button must
    // leave the first index at 0.
    g_GameOption.aBonusUnit.Alloc_(5);
    Click(detail, 0);
    OpenDetail(0);
    EXPECT_TRUE(Visible(detail, 2796 + 3 * 4));
    EXPECT_FALSE(Visible(detail, 2796 + 3 * 5));
    Click(detail, 1080);
    EXPECT_EQ(g_nFirstBonusUnitIndexInOnePage, 0);
}

TEST_F(ScoreDetailTest, ValuesWithinBoundsAndExclusions)
{
    // Set before opening, since the bounds are copied into the record when the detail opens.
    g_GameOption.aOptionRange[2] = {1, 9};
    OpenDetail(0);
    // Row 2 edits entry 2. Typing 12 is cut to 9, and stepping down from there, 9 - 20 = -11, is
    // raised to 1.
    Type(detail, 1032 + 4 * 2, "12");
    EXPECT_EQ(g_ScoreDetail.awValue[2], 9);
    EXPECT_EQ(Text(detail, 1032 + 4 * 2), "9");
    Step(detail, 1033 + 4 * 2, -20);
    EXPECT_EQ(g_ScoreDetail.awValue[2], 1);

    // Entries 30 and 33 exclude each other, as do 34 and 31/32.
    g_ScoreDetail.awValue[33] = 1;
    Click(detail, 1080);
    Click(detail, 1080); // first 11: rows hold entries 11-19
    Click(detail, 1079);
    Click(detail, 1079); // back to 0
    g_nFirstBonusUnitIndexInOnePage = 0;
    // The map from row to entry is replaced so that rows 0-4 edit entries 30-34 without paging to
    // them. Typing into row 0 then sets entry 30 and clears 33; typing into row 4 sets 34 and
    // clears both 31 and 32.
    g_vBonusUnitIndex.assign({30, 31, 32, 33, 34, 0, 1, 2, 3});
    Type(detail, 1032, "2");
    EXPECT_EQ(g_ScoreDetail.awValue[30], 2);
    EXPECT_EQ(g_ScoreDetail.awValue[33], 0);
    g_ScoreDetail.awValue[31] = g_ScoreDetail.awValue[32] = 3;
    Type(detail, 1032 + 4 * 4, "1");
    EXPECT_EQ(g_ScoreDetail.awValue[34], 1);
    EXPECT_EQ(g_ScoreDetail.awValue[31], 0);
    EXPECT_EQ(g_ScoreDetail.awValue[32], 0);
}

TEST_F(ScoreDetailTest, OkWritesTheTemplateAndCancelDoesNot)
{
    OpenDetail(1);
    g_ScoreDetail.awValue[0] = 42;
    // Rule 1 takes over entries 0-51, so OK must carry the 42 of entry 0 into the settings but not
    // the 43 of entry 60.
    g_ScoreDetail.awValue[60] = 43;
    Click(detail, 1068); // flag 0 on
    Click(detail, 1072); // flag 1 off
    EXPECT_EQ(Check(detail, 1068), 0);
    EXPECT_EQ(Check(detail, 1069), 1);
    rootCommands.clear();
    Click(detail, 0);
    EXPECT_EQ(g_awOptionTemplate[1][0], 42);
    EXPECT_EQ(g_GameSetting.awOptionList[0], 42);
    EXPECT_NE(g_GameSetting.awOptionList[60], 43);
    // The flags live behind the values, flag n in entry 77 + n: flag 0 was switched on and flag 1
    // off.
    EXPECT_EQ(g_GameSetting.awOptionList[77], 1);
    EXPECT_EQ(g_GameSetting.awOptionList[78], 0);

    OpenDetail(1);
    g_ScoreDetail.awValue[0] = 7;
    Click(detail, 1);
    EXPECT_EQ(g_awOptionTemplate[1][0], 42);
    EXPECT_TRUE(rootCommands.empty()); // the detail reports to the settings dialog
}

TEST_F(ScoreDetailTest, LoadAndSaveTheRulesTemplate)
{
    // What the service will hand out for rule 1: 82 entries of 3, and a 1 at entry 78, where flag
    // 1 is kept.
    svc.templates[1] = std::vector<int>(82, 3);
    svc.templates[1][78] = 1;
    OpenDetail(1);
    Click(detail, 1081);
    EXPECT_EQ(g_ScoreDetail.awValue[10], 3);
    EXPECT_EQ(g_ScoreDetail.anFlag[1], 1);
    // Entry 77 holds 3, not 1, and is read as off. Saving then writes a plain 0 there, which is
    // checked below.
    EXPECT_EQ(g_ScoreDetail.anFlag[0], 0);
    g_ScoreDetail.anFlag[2] = 1;
    Click(detail, 1082);
    ASSERT_EQ(svc.savedCount, (std::vector<int>{82}));
    EXPECT_EQ(svc.templates[1][79], 1);
    EXPECT_EQ(svc.templates[1][77], 0);
    // Rule 4 has no template: another save must not reach the service, and the count of saves
    // stays at one.
    g_ScoreDetail.wScoreRule = 4;
    Click(detail, 1082);
    Click(detail, 1081);
    EXPECT_EQ(svc.savedCount.size(), 1u);
}

TEST_F(ScoreDetailTest, KeysAcceptAndCancel)
{
    OpenDetail(0);
    // Key 26 closes the detail as accepted, key 21 as cancelled. With the detail gone, the
    // settings dialog is on top again.
    guiSendMessage(detail, GUIM_KEYUP, 26, 0);
    EXPECT_EQ(detail->IsVisible(), 0);
    EXPECT_EQ(guiGetTopDialog(), dlg);
    OpenDetail(0);
    guiSendMessage(detail, GUIM_KEYUP, 21, 0);
    EXPECT_EQ(detail->IsVisible(), 0);
}

TEST_F(ScoreDetailTest, DetailWindowShowsTheActiveScoreReadOnlyAndQuitsOnClose)
{
    // This window takes its rule and values from the score in play, not from the settings: rule 2
    // is shown although the lobby's list refuses it as a choice. Entry 80 is 77 + 3, hence flag 3.
    svc.activeLeading = 2;
    svc.activeValues = std::vector<int>(82, 4);
    svc.activeValues[80] = 1;
    ASSERT_EQ(game->OpenScoreDetailDialog(), 1);
    CGObject* window = game->m_pScoreDetailDlg;
    EXPECT_EQ(g_ScoreDetail.wScoreRule, 2);
    EXPECT_EQ(g_ScoreDetail.awValue[5], 4);
    EXPECT_EQ(g_ScoreDetail.anFlag[3], 1);
    EXPECT_EQ(Frame(window, 1030), 2);
    for (int id : {1081, 1082, 1, 1032, 1065}) EXPECT_EQ(Item_(window, id)->IsEnabled(), 0) << id;
    Click(window, 0);
    guiDispatchMessages();
    ASSERT_EQ(rootCommands.size(), 1u);
    // The code is 0, so the packed command equals the dialog id. Opened as a window of its own,
    // the detail reports to the root, unlike the one opened from the settings.
    EXPECT_EQ(GUI_MAKECOMMAND(rootCommands[0].nID, rootCommands[0].nCode), IDC_SCORE_DETAIL);
    for (int i = 0; i < 3; ++i) game->TaskUpdate(); // the quit task runs in its third frame
    EXPECT_EQ(Sent(), (std::vector<std::string>{"105"}));
}

} // namespace
} // namespace dialogtest
