// The option bar's dialogs: the user list's pages, mutes and records, the effect list and the
// speech dialog.
#include "DialogHarness.h"

#include "dialogs/DialogGlobals.h"
#include "table/ZarnGlobals.h"
#include "table/model/User.h"

namespace dialogtest {
namespace {

// Fixture for the user list. Row r consists of the name at 2672 + 2 * r and the mute box at 2673 +
// 2 * r; 2688 and 2689 turn the pages.
class UserListTest : public DialogTest {
public:
    CGObject* list = nullptr;
    void SetUp() override
    {
        DialogTest::SetUp();
        std::vector<Control> rows;
        for (int r = 0; r < 8; ++r) {
            rows.push_back({RC_TYPE_TEXT, 2672 + 2 * r});
            rows.push_back({RC_TYPE_CHECKBOX, 2673 + 2 * r});
        }
        AddScript(IDC_USER_LIST,
                  {Ids(RC_TYPE_PUSHBUTTON, 0, 1), rows, Ids(RC_TYPE_PUSHBUTTON, 2688, 2)});
        // Each row's name lies 30 pixels below the last.
        for (Item& item : svc.scripts["R/d2671.txt"][0].children)
            if (item.id >= 2672 && item.id <= 2687) {
                // The integer division puts both controls of a row at the same height: ids 2674
                // and 2675 both give 1, hence y = 30. The tests that press at coordinates depend
                // on this layout.
                item.y = 30 * ((item.id - 2672) / 2);
                if (item.id % 2 == 1) item.x = 100; // the mute box beside the name
            }
        AddScript(IDC_PERSONAL_RECORD, {Ids(RC_TYPE_PUSHBUTTON, 0, 1),
                                        {{RC_TYPE_TEXT, 2006}, {RC_TYPE_TEXT, 2003}},
                                        Ids(RC_TYPE_TEXT, 2637, 10),
                                        {{RC_TYPE_VIEWER, 2002}}});
        svc.texts[59] = "voice0";
        svc.texts[66] = "%dm";
        svc.texts[68] = "level %d";
        svc.texts[70] = "novice %d";
    }
    // Accounts are written with a small u and nicknames with a capital U, so a test can tell which
    // one the list shows. The users are added before the list is created, so its first page
    // already has them.
    void Users(int n)
    {
        for (int i = 0; i < n; ++i)
            game->AddUser(("u" + std::to_string(i)).c_str(), ("U" + std::to_string(i)).c_str(),
                          USER_GAMER);
        list = guiCreateDialog(IDC_USER_LIST, game.get(), UserListProc);
        ASSERT_NE(list, nullptr);
        list->Show(1);
    }
    void PressAt(int x, int y) { guiSendMessage(list, GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(x, y)); }
};

TEST_F(UserListTest, PagesOfEight)
{
    Users(9);
    // Row 7, the last of the first page.
    EXPECT_EQ(Text(list, 2672 + 14), "U7");
    Click(list, 2689);
    EXPECT_EQ(Text(list, 2672), "U8");
    // The ninth user stands alone on the second page, and the unused rows are hidden. Pages start
    // at multiples of eight, so the index stays at 8 on a further click and is not moved back to
    // fill the page.
    EXPECT_FALSE(Visible(list, 2674));
    Click(list, 2689);
    EXPECT_EQ(g_nFirstUserListIndexInOnePage, 8);
    Click(list, 2688);
    EXPECT_EQ(Text(list, 2674), "U1");
}

TEST_F(UserListTest, MuteBoxSetsTheIgnoredFlag)
{
    Users(2);
    // State 1 is the box before any click; 2675 lies in row 1 and thus belongs to u1.
    EXPECT_EQ(Check(list, 2675), 1);
    Click(list, 2675);
    EXPECT_EQ(game->QueryUser("u1")->bIgnored, 1);
    Click(list, 2675);
    EXPECT_EQ(game->QueryUser("u1")->bIgnored, 0);
}

TEST_F(UserListTest, NicknameOpensTheRecord)
{
    Users(3);
    USER* u = game->QueryUser("u2");
    // Gives u2 a record that can be indexed. The other users keep an empty one, which the second
    // half of the test needs.
    u->ClearRecord();
    // A negative entry 7 leads to the novice text, whose number is the 1 from entry 9.
    u->vRecord[7] = -3;
    u->vRecord[9] = 1;
    PressAt(300, 300); // outside every visible name
    EXPECT_EQ(game->m_pPersonalRecordDlg, nullptr);
    // y = 65 falls into row 2, which begins at 60; y = 35 further down falls into row 1.
    PressAt(5, 65);
    CGObject* record = game->m_pPersonalRecordDlg;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetParent(), list);
    EXPECT_EQ(Text(record, 2006), "U2");
    EXPECT_EQ(Text(record, 2638), "0m");
    EXPECT_EQ(Text(record, 2645), "novice 1");
    Click(record, 0);
    EXPECT_EQ(record->IsVisible(), 0);
    PressAt(5, 35); // a user without a record
    // The dialog closed before is shown again with new contents, not created a second time. An
    // empty record must read as zeros, with a line in the log.
    EXPECT_EQ(game->m_pPersonalRecordDlg, record);
    EXPECT_EQ(record->IsVisible(), 1);
    EXPECT_EQ(Text(record, 2645), "level 0");
    EXPECT_TRUE(Logged("UserListProc: pUser->vRecord.Size_()=0"));
}

class SpeechTest : public DialogTest {
public:
    CGObject* speech = nullptr;
    void SetUp() override
    {
        DialogTest::SetUp();
        AddScript(IDC_SPEECH, {Ids(RC_TYPE_PUSHBUTTON, 0, 1), Ids(RC_TYPE_TEXT, 2704, 1),
                               Ids(RC_TYPE_PUSHBUTTON, 2705, 1), Ids(RC_TYPE_TEXT, 2706, 1),
                               Ids(RC_TYPE_PUSHBUTTON, 2707, 1), Ids(RC_TYPE_TEXT, 2709, 1),
                               Ids(RC_TYPE_PUSHBUTTON, 2710, 2)});
        AddScript(IDC_EFFECT_LIST,
                  {Ids(RC_TYPE_PUSHBUTTON, 0, 1), Ids(RC_TYPE_PUSHBUTTON, 2692, 11),
                   Ids(RC_TYPE_PUSHBUTTON, 2929, 1)});
        // 128 phrases are 2 voices * 4 tones * 4 emotions * 4 phrases, and the number in the text
        // is the index in that order.
        for (int n = 78; n < 78 + 128; ++n) svc.texts[n] = "phrase" + std::to_string(n - 78);
        for (int n = 206; n <= 217; ++n) svc.texts[n] = "t" + std::to_string(n);
        // These globals outlive a test, so they are set before the dialog is created and reads its
        // first texts from them.
        g_nSpeechVoice = 1;
        g_nSpeechTone = 2;
        g_nSpeechEmotion = 0;
        g_nSpeechPhrase = 0;
        speech = guiCreateDialog(IDC_SPEECH, game.get(), SpeechProc);
        speech->Show(1);
    }
};

TEST_F(SpeechTest, ChoicesCycleAndThePhraseFollows)
{
    EXPECT_EQ(Text(speech, 2704), "t216");
    // Voice 1, tone 2, emotion 0 and phrase 0 give index 96.
    EXPECT_EQ(Text(speech, 2709), "phrase" + std::to_string(((1 * 4 + 2) * 4 + 0) * 4 + 0));
    std::vector<std::string> tones;
    for (int i = 0; i < 4; ++i) {
        Click(speech, 2705);
        tones.push_back(Text(speech, 2704));
    }
    // Tone t is text 214 + t, so from 2 the clicks give 3, 0, 1 and 2 again.
    EXPECT_EQ(tones, (std::vector<std::string>{"t217", "t214", "t215", "t216"}));
    Click(speech, 2707);
    Click(speech, 2710);
    EXPECT_EQ(Text(speech, 2706), "t207");
    // Four clicks have brought the tone back to 2. With emotion and phrase each one further, the
    // index is ((1 * 4 + 2) * 4 + 1) * 4 + 1 = 101.
    EXPECT_EQ(Text(speech, 2709), "phrase" + std::to_string(((1 * 4 + 2) * 4 + 1) * 4 + 1));
    guiSendMessage(speech, GUIM_KEYDOWN, 21, 0); // Escape ends it and saves the tone shown
    EXPECT_EQ(speech->IsVisible(), 0);
    EXPECT_EQ(svc.tonesSaved, (std::vector<int>{2}));
}

TEST_F(SpeechTest, EffectButtonsAskTheServerAndEnd)
{
    CGObject* effects = guiCreateDialog(IDC_EFFECT_LIST, game.get(), EffectListProc);
    // The buttons 2692-2702 carry the numbers 0-10, the id less 2692. Button 2929 lies outside
    // that run and has number 11.
    for (auto [id, number] : {std::pair{2692, 0}, {2702, 10}, {2929, 11}}) {
        effects->Show(1);
        Click(effects, id);
        EXPECT_EQ(effects->IsVisible(), 0);
        // Sent hands over what was sent since its last call, which is why one message is expected
        // in each round.
        const std::vector<std::string> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        // The space in front keeps the 0 from being found at the end of a 10.
        EXPECT_NE(sent[0].find(" " + std::to_string(number)), std::string::npos) << sent[0];
    }
    effects->Show(1);
    guiSendMessage(effects, GUIM_KEYDOWN, 21, 0);
    EXPECT_EQ(effects->IsVisible(), 0);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
} // namespace dialogtest
