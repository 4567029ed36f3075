// The system-setting icons, the active-draw button and the chat line's focus.
#include "PanelHarness.h"

#include "gui/Dialog.h"

using namespace paneltest;

namespace {

// Builds one push button for the fake script. All icons share place, size and picture, so the id
// and style are what tell them apart. The picture name has to match the file put under "R/" in the
// test, which is where its size comes from.
Item Icon(int id, int style)
{
    return Item{.type = RC_TYPE_PUSHBUTTON,
                .id = id,
                .caption = "icon",
                .x = 700,
                .y = 10,
                .width = 24,
                .height = 24,
                .style = style,
                .param = 3,
                .file1 = "icon.bmp"};
}

} // namespace

// Loads the pair twice, first with a wrong item count and then with a right one, and then sends
// pointer notices to the pair.
TEST_F(PanelTable, IconsNeedExactlyTwoItemsAndPopUpWhileThePointerIsOver)
{
    service.files["R/icon.bmp"] = {24, 72};
    service.scripts["R/systemsetting_icon_unicode.txt"] = {Icon(2609, 0x10), Icon(2610, 0),
                                                           Icon(2611, 0)};
    EXPECT_EQ(game->LoadSystemSetting(), 1);
    // The load returns 1 even when it builds nothing, so only the pointer shows whether the icons
    // exist.
    EXPECT_EQ(game->m_pSystemSettingIcon, nullptr) << "three items make no icon";

    service.scripts["R/systemsetting_icon_unicode.txt"] = {Icon(2609, 0x10), Icon(2610, 0x04)};
    ASSERT_EQ(game->LoadSystemSetting(), 1);
    ASSERT_NE(game->m_pSystemSettingIcon2, nullptr);
    EXPECT_EQ(game->m_pSystemSettingIcon->IsVisible(), 1);
    EXPECT_EQ(game->m_pSystemSettingIcon2->IsVisible(), 0);
    EXPECT_EQ(game->m_pSystemSettingIcon2->IsEnabled(), 0);

    // The steps build on each other, since the popup state carries over. When the pointer moves
    // from 2609 to 2610, the new icon's OVER comes before the old one's LEAVE, so that LEAVE must
    // not hide the popup. It goes once 2610 is left too, or at 2609's LEAVE if 2610 was never
    // entered. A click on 2610 hides it at once.
    struct {
        int id, code, popupVisible;
    } steps[] = {
        {2609, GUIN_POPUP_OVER, 1},  {2610, GUIN_POPUP_OVER, 1}, {2609, GUIN_POPUP_LEAVE, 1},
        {2610, GUIN_POPUP_LEAVE, 0}, {2609, GUIN_POPUP_OVER, 1}, {2609, GUIN_POPUP_LEAVE, 0},
        {2609, GUIN_POPUP_OVER, 1},  {2610, GUIN_CLICKED, 0},
    };
    for (const auto& s : steps) {
        game->SystemSettingIconCommand(s.id, s.code);
        EXPECT_EQ(game->m_pSystemSettingIcon2->IsVisible(), s.popupVisible)
            << s.id << " " << s.code;
    }
}

TEST_F(PanelTable, ActiveDrawButtonStartsHiddenAndFollowsTheOffer)
{
    EXPECT_EQ(game->LoadActiveDrawButton(), 0) << "no script";
    // This is the same style value that leaves icon 2609 visible after loading, so here the loader
    // itself has to hide the button.
    service.scripts["R/active_draw.txt"] = {Item{.type = RC_TYPE_PUSHBUTTON,
                                                 .id = 2667,
                                                 .x = 300,
                                                 .y = 400,
                                                 .width = 60,
                                                 .height = 24,
                                                 .style = 0x10}};
    ASSERT_EQ(game->LoadActiveDrawButton(), 1);
    CGObject* button = game->m_pActiveDrawButton;
    EXPECT_EQ(button->IsVisible(), 0) << "a visible button would draw out of turn";
    game->EnableActiveDrawButton(1);
    EXPECT_EQ(button->IsVisible(), 1);
    EXPECT_EQ(button->IsEnabled(), 1);
    game->EnableActiveDrawButton(0);
    EXPECT_EQ(button->IsVisible(), 0);
    EXPECT_EQ(button->IsEnabled(), 0);
}

TEST_F(PanelTable, TheChatLineTakesTheFocusWhenTheTableReadiesTheChat)
{
    // There is no expectation here: the call only has to return while the bar has not been loaded.
    game->FocusChatLine(); // no bar yet: nothing
    service.scripts["R/temper_ex_data_unicode.txt"] = {};
    ASSERT_EQ(game->LoadOption(), 1);
    game->FocusChatLine();
    // The member is held as a plain object, and the cast gives null if it is not a dialog, which
    // stops the test before the focus is read.
    auto* bar = dynamic_cast<CGDialog*>(game->m_pOptionDlg);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetFocusItem(), nullptr);
    EXPECT_EQ(bar->GetFocusItem()->GetID(), 2409);
}

TEST_F(PanelTable, SystemSettingsApplyTheCursorMusicAndMoneyAtOnce)
{
    SeatFour();
    LoadPanels();
    // The record's 50 and the player's 5 differ, so the caption shows which of the two amounts the
    // setting chose.
    User(0)->vRecord[DB_MONEY] = 50;
    g_bSystemCursor = 0;
    g_bBGM = 0;
    g_bMoneyDisplayTotal = 0;
    game->m_aryPlayer[0].m_nMoneyLast = 5;
    game->UpdateSystemSetting();
    EXPECT_EQ(service.cursorShown, 0);
    EXPECT_EQ(Caption(0, 2007), "5 / 0");
    // Changing the globals is not enough; the cursor and caption are checked after
    // UpdateSystemSetting has read them again.
    g_bMoneyDisplayTotal = 1;
    g_bSystemCursor = 1;
    game->UpdateSystemSetting();
    EXPECT_EQ(service.cursorShown, 1);
    EXPECT_EQ(Caption(0, 2007), "50 / 0");
}
