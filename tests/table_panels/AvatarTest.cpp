// Portraits and avatar layers handed over by the program: the avatar viewer shows the layers, the
// portrait or the character picture; a portrait that arrives late stays in front; malformed
// layers are refused and freed; the seat panel's idle animation walks a layer's script.
#include "PanelHarness.h"

#include "dialogs/SeatPanel.h"
#include "gui/Animation.h"
#include "gui/GImage.h"

using namespace paneltest;

namespace {

CGViewer* Viewer(CZarn& game, int seat)
{
    return dynamic_cast<CGViewer*>(
        guiGetDlgItem(game.m_aryPlayer[seat].m_pSeatPanel, IDC_VIEWER_AVATAR));
}

} // namespace

TEST_F(PanelTable, AvatarLayersThenAPortraitThatStaysInFront)
{
    SeatFour();
    LoadPanels();
    CList_<int> script{3, 100, 4, 200, 5};
    game->OnAvatarLayerReceived(101, 7, 100, 60, PanelService::MakePicture(40, 160), 4, &script);
    game->OnAvatarLayerReceived(101, 99, 88, 49, PanelService::MakePicture(10, 10), 1, nullptr);
    const USER_AVATAR_LAYER& layer = User(1)->aAvatarLayer[7];
    EXPECT_EQ(layer.nFrameHeight, 40);
    EXPECT_EQ(layer.nWidth, 40);
    ASSERT_EQ(layer.vSteps.size(), 3u);
    EXPECT_EQ(layer.vSteps[2].nFrame, 5);
    EXPECT_EQ(layer.vSteps[2].nDelay, -1);
    EXPECT_EQ(layer.vSteps[1].nDelay, 200);
    EXPECT_EQ(layer.nWaitRange, 3);
    EXPECT_EQ(layer.nLeastWait, 5);
    EXPECT_EQ(Viewer(*game, 1)->GetAttachedCount(), 0)
        << "nothing shows before the avatar is complete";

    game->OnAvatarReceived(101);
    EXPECT_EQ(User(1)->nAvatarState, 1);
    CGViewer* viewer = Viewer(*game, 1);
    ASSERT_EQ(viewer->GetAttachedCount(), 2);
    EXPECT_EQ(viewer->GetAttached(0)->GetID(), 7);
    EXPECT_EQ(viewer->GetAttached(0)->GetX(), 12);
    EXPECT_EQ(viewer->GetAttached(0)->GetY(), 11);
    EXPECT_EQ(viewer->GetAttached(1)->GetID(), 99);
    EXPECT_EQ(Entry(1, PANEL_AVATAR), 1);

    // The portrait arrives late: it replaces the layers and a later avatar does not switch back.
    game->OnPhotoGraphicReceived(101, PanelService::MakePicture(68, 80));
    EXPECT_EQ(User(1)->nAvatarState, 2);
    ASSERT_EQ(viewer->GetAttachedCount(), 1);
    EXPECT_EQ(viewer->GetAttached(0)->GetID(), 2);
    game->OnAvatarReceived(101);
    EXPECT_EQ(User(1)->nAvatarState, 2);
    EXPECT_EQ(viewer->GetAttached(0)->GetID(), 2);

    // A user who left shows the character picture (none here: the viewer stays empty).
    User(1)->bLeft = 1;
    game->ShowDefaultFace(1);
    EXPECT_EQ(viewer->GetAttachedCount(), 0);
}

TEST_F(PanelTable, AnAvatarThatNeverArrivesShowsTheCharacterPicture)
{
    SeatFour();
    LoadPanels();
    User(2)->vRecord[DB_CHARACTER] = 4;
    game->LoadUserPictures(User(2));
    game->UpdatePersonalInformation(2);
    CGViewer* viewer = Viewer(*game, 2);
    ASSERT_EQ(viewer->GetAttachedCount(), 1);
    EXPECT_EQ(viewer->GetAttached(0)->GetID(), 0);
    EXPECT_EQ(viewer->GetAttached(0)->GetWidth(), 68);
    EXPECT_EQ(User(2)->nAvatarState, 0);
}

TEST_F(PanelTable, MalformedLayersAreRefusedAndFreed)
{
    SeatFour();
    LoadPanels();
    CList_<int> empty;
    struct {
        int user, order, frames;
        bool picture;
        const char* line;
    } cases[] = {
        {101, 0, 1, true, "CZarn::OnAvatarLayerReceived: nLayer=0 illegal"},
        {101, 100, 1, true, "CZarn::OnAvatarLayerReceived: nLayer=100 illegal"},
        {101, -5, 1, true, "CZarn::OnAvatarLayerReceived: nLayer=-5 illegal"},
        {101, 3, 0, true, "CZarn::OnAvatarLayerReceived: nFrameCount=0 illegal"},
        {101, 3, -2, true, "CZarn::OnAvatarLayerReceived: nFrameCount=-2 illegal"},
        {101, 3, 1, false, nullptr},
        {999, 3, 1, true, nullptr}, // nobody with that platform number
    };
    for (const auto& c : cases) {
        log.lines.clear();
        game->OnAvatarLayerReceived(c.user, c.order, 0, 0,
                                    c.picture ? PanelService::MakePicture(8, 8) : nullptr, c.frames,
                                    &empty);
        if (c.line) EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    for (int order = 0; order < USER_AVATAR_LAYER_COUNT; ++order)
        EXPECT_FALSE(IsValidHandle(User(1)->aAvatarLayer[order].hPicture)) << order;
    EXPECT_EQ(PanelService::livePictures, 0);

    // Several frames without a script keep the layer's waits; a picture lower than its frame
    // count is logged and kept.
    game->OnAvatarLayerReceived(101, 5, 0, 0, PanelService::MakePicture(8, 2), 4, &empty);
    EXPECT_TRUE(Logged("CZarn::OnAvatarLayerReceived(vScript.Size()<=0)"));
    EXPECT_EQ(User(1)->aAvatarLayer[5].nWaitRange, 1);
    EXPECT_EQ(User(1)->aAvatarLayer[5].nFrameHeight, 0);
    // A portrait or avatar for nobody is freed at once.
    game->OnPhotoGraphicReceived(999, PanelService::MakePicture(8, 8));
    game->OnAvatarReceived(999);
    EXPECT_EQ(PanelService::livePictures, 1);
}

TEST_F(PanelTable, IdleAnimationWalksTheLayerScript)
{
    SeatFour();
    LoadPanels();
    CList_<int> script{1, 100, 2, -1};
    game->OnAvatarLayerReceived(100, 9, 88, 49, PanelService::MakePicture(10, 40), 4, &script);
    game->OnAvatarReceived(100);
    CGObject* panel = Panel(0);
    auto* layer = dynamic_cast<CGAnimation*>(Viewer(*game, 0)->GetAttached(0));
    ASSERT_NE(layer, nullptr);
    const USER_AVATAR_LAYER& record = User(0)->aAvatarLayer[9];
    auto tick = [&](uint32_t ms) {
        guiAdvanceTick(ms);
        guiSendMessage(panel, GUIM_TIMER, 1026, 0);
    };
    tick(1);
    EXPECT_EQ(layer->GetFrame(), 1);
    // The first step waits 5-7 s (the due time was 0).
    EXPECT_EQ(record.nCurrentStep, 0);
    const uint32_t wait = record.dwNextDue - guiGetTickCount();
    EXPECT_GE(wait, 5000u);
    EXPECT_LE(wait, 7000u);
    tick(wait);
    EXPECT_EQ(layer->GetFrame(), 1);
    EXPECT_EQ(record.nCurrentStep, 1);
    tick(100);
    EXPECT_EQ(layer->GetFrame(), 2);
    EXPECT_EQ(record.nCurrentStep, 0) << "a delay of -1 ends the cycle";
}
