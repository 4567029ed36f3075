// The hand's input modes: what each switch installs, the keyboard's walk over the hand with its
// wrap rules, the pointer's highlight and the two hand-click handlers.
#include "InputFixture.h"

#include "gui/Factory.h"
#include "table/play/FontList.h"

namespace {

using inputtest::InputTest;

const std::vector<int32_t> kFourteen = {4, 8, 12, 16, 20, 24, 28, 32, 36, 68, 72, 76, 80, 84};

class OfferingTest : public InputTest {
protected:
    void HighlightOnly(int nPlace)
    {
        for (int p = 0; p < PRIVATE_HAND_SIZE; ++p) Tile(p).ResetState();
        if (nPlace >= 0) guiSendMessage(&Tile(nPlace), GUIM_MOUSEMOVE, 0, 0);
    }
};

TEST_F(OfferingTest, DiscardingInstallsTheHandModeAndOffTurnsItBack)
{
    DealOwn(std::vector<int32_t>(kFourteen.begin(), kFourteen.begin() + 11), 1);
    game.EnableDiscard(1);
    EXPECT_EQ(game.m_pfnKeyDown, &CZarn::DiscardKeyDown);
    EXPECT_EQ(game.m_pfnKeyUp, &CZarn::HandKeyUp);
    EXPECT_EQ(game.m_pfnInputMoving, &CZarn::HandInputMoving);
    EXPECT_EQ(guiGetFocus(), &game);
    // The exposed set's places stay disabled; the drawn place is lit; Space counts as held.
    for (int p = 0; p < PRIVATE_HAND_SIZE; ++p)
        EXPECT_EQ(game.IsHandPlaceUsable(p), p >= 3 ? 1 : 0) << p;
    EXPECT_EQ(Highlighted(), std::vector<int>{13});
    ASSERT_EQ(game.m_lstPollingKey.size(), 3u);
    EXPECT_EQ(game.m_lstPollingKey.front().nKey, GAME_KEY_SPACE);
    EXPECT_EQ(game.m_lstPollingKey.front().bPushed, 1);
    game.EnableDiscard(0);
    EXPECT_EQ(game.m_pfnKeyDown, &CZarn::EmptyHook);
    EXPECT_EQ(game.m_pfnKeyUp, &CZarn::DefaultKeyUp);
    EXPECT_EQ(game.m_pfnInputMoving, nullptr);
    EXPECT_EQ(Highlighted(), std::vector<int>{});
    for (int p = 0; p < PRIVATE_HAND_SIZE; ++p) EXPECT_EQ(game.IsHandPlaceUsable(p), 0);
    EXPECT_EQ(game.m_lstPollingKey.size(), 3u) << "the list stays, only unpushed";
    EXPECT_EQ(game.m_lstPollingKey.front().bPushed, 0);
}

TEST_F(OfferingTest, ArrowKeysWalkTheHandAndWrapAtItsEnds)
{
    struct Case {
        int nSets;
        int nStart;    // highlighted place, -1 none
        int nDisabled; // a usable place made unusable, -1 none
        int nKey;
        int nExpected;
    } cases[] = {
        {0, 13, -1, GAME_KEY_RIGHT, 0}, {0, 0, -1, GAME_KEY_LEFT, 13},
        {0, 5, -1, GAME_KEY_LEFT, 4},   {0, 5, -1, GAME_KEY_RIGHT, 6},
        {1, 3, -1, GAME_KEY_LEFT, 13},  {1, 13, -1, GAME_KEY_RIGHT, 3},
        {0, 5, 6, GAME_KEY_RIGHT, 5},   {0, 5, 4, GAME_KEY_LEFT, 5},
        {0, -1, -1, GAME_KEY_LEFT, 13}, {1, -1, -1, GAME_KEY_RIGHT, 3},
        {1, 13, 3, GAME_KEY_RIGHT, 13},
    };
    for (const Case& c : cases) {
        DealOwn(std::vector<int32_t>(kFourteen.begin(), kFourteen.end() - 3 * c.nSets), c.nSets);
        game.EnableDiscard(1);
        if (c.nDisabled >= 0) guiEnableWindow(&Tile(c.nDisabled), 0);
        HighlightOnly(c.nStart);
        KeyDown(c.nKey);
        EXPECT_EQ(Highlighted(), std::vector<int>{c.nExpected})
            << "sets " << c.nSets << " from " << c.nStart << " key " << c.nKey;
    }
    // Space presses the lit tile.
    DealOwn(kFourteen);
    game.EnableDiscard(1);
    HighlightOnly(4);
    client.Sent();
    Key(GAME_KEY_SPACE);
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 122 20"});
}

TEST_F(OfferingTest, TheShuffleWalkGoesOverTheUsablePlacesOnlyAndWraps)
{
    DealOwn(kFourteen);
    game.EnableShuffleTile(1);
    EXPECT_EQ(game.m_pfnHandClicked, &CZarn::SelectShuffleTileModule);
    for (int p = 0; p < PRIVATE_HAND_SIZE; ++p)
        if (p != 2 && p != 5 && p != 9) guiEnableWindow(&Tile(p), 0);
    struct Case {
        int nStart, nKey, nExpected;
    } cases[] = {{-1, GAME_KEY_LEFT, 9},
                 {-1, GAME_KEY_RIGHT, 2},
                 {9, GAME_KEY_RIGHT, 2},
                 {2, GAME_KEY_LEFT, 9},
                 {5, GAME_KEY_RIGHT, 9}};
    for (const Case& c : cases) {
        HighlightOnly(c.nStart);
        KeyDown(c.nKey);
        EXPECT_EQ(Highlighted(), std::vector<int>{c.nExpected}) << c.nStart << " " << c.nKey;
    }
    game.EnableShuffleTile(0);
    EXPECT_EQ(game.m_pfnHandClicked, &CZarn::DiscardModule);
}

TEST_F(OfferingTest, ThePointerLightsTheTileUnderItAndAZeroMoveChangesNothing)
{
    DealOwn(kFourteen);
    game.EnableDiscard(1);
    Move(inputtest::PlaceX(6), inputtest::PlaceY());
    EXPECT_EQ(Highlighted(), std::vector<int>{6});
    // Over no tile: the highlight stays where it was.
    Move(400, 100);
    EXPECT_EQ(Highlighted(), std::vector<int>{6});
    HighlightOnly(2);
    CZarn::HandInputMoving(&game, 400, 100);
    EXPECT_EQ(Highlighted(), std::vector<int>{2});
}

TEST_F(OfferingTest, TheHandClickHandlersCheckThePlaceAndLimitTheShuffle)
{
    DealOwn({4, 8, 12, 16}, 1);
    CZarn::DiscardModule(&game, 2);
    EXPECT_TRUE(client.log.Has("DiscardModule: tile of index -1 = 2 - 1 * SUIT_COUNT not exist!"));
    CZarn::DiscardModule(&game, 3);
    EXPECT_EQ(client.Sent(), std::vector<std::string>{"103 122 4"});
    // The shuffle phase: a picked tile is asked for and drawn dimmed; the list of tiles put
    // aside is the server's to fill.
    DealOwn(kFourteen);
    CGObject* pScreen = AddWidget(IDC_SHUFFLE_PRIVATE_HAND, 0, 0, 1, 1);
    game.m_pShuffleDlg = pScreen;
    game.EnableShuffleTile(1);
    CZarn::SelectShuffleTileModule(&game, 0);
    CZarn::SelectShuffleTileModule(&game, 5);
    EXPECT_EQ(client.Sent(), (std::vector<std::string>{"103 218 4", "103 218 24"}));
    EXPECT_EQ(game.GetShuffleTileCount(), 0);
    for (int p = 0; p < PRIVATE_HAND_SIZE; ++p)
        EXPECT_EQ(Tile(p).GetAlpha(), p == 0 || p == 5 ? 128 : 255) << p;
    EXPECT_EQ(game.IsHandPlaceUsable(7), 0) << "the hand waits for the phase";
    // With four tiles put aside a fifth is not taken.
    game.m_vecShuffleTile = {4, 8, 12, 16};
    CZarn::SelectShuffleTileModule(&game, 9);
    EXPECT_EQ(client.Sent(), std::vector<std::string>{});
    EXPECT_EQ(Tile(9).GetAlpha(), 255);
    // Without the shuffle screen on the table a pick asks for nothing.
    game.m_vecShuffleTile.clear();
    pScreen->Show(0);
    CZarn::SelectShuffleTileModule(&game, 9);
    EXPECT_EQ(client.Sent(), std::vector<std::string>{});
    game.m_pShuffleDlg = nullptr;
}

TEST_F(OfferingTest, AnOfferWithOnlyTheDiscardFlagOpensNoChoice)
{
    DealOwn(kFourteen);
    MAHJONG_OPTION record{};
    record.bFlag[OPTION_DISCARD] = 1;
    EXPECT_EQ(game.ActivateMahJongOption(&record), 0);
    EXPECT_EQ(game.IsHandPlaceUsable(0), 1);
    EXPECT_EQ(game.m_pActionChoiceDlg, nullptr);
    // With an action the hand is blocked (here no dialog script exists, so none opens).
    record.bFlag[OPTION_PUNG] = 1;
    EXPECT_EQ(game.ActivateMahJongOption(&record), 0);
    EXPECT_EQ(game.IsHandPlaceUsable(0), 0);
    EXPECT_EQ(g_bOfferPung, 1);
}

} // namespace

namespace {

// The fonts the widgets ask for are listed; a font given back leaves the list, one not listed is
// refused, and the release gives back the rest.
class FontService : public tabletest::TableService {
public:
    std::vector<tFont> released;
    // Two distinct addresses stand for the service's fonts; nothing reads them.
    char cells[2] = {};
    int made = 0;
    tFont CreatePointFont_(int, const char*) override
    {
        return made < 2 ? reinterpret_cast<tFont>(&cells[made++]) : nullptr;
    }
    int ReleaseFont(tFont pFont) override
    {
        released.push_back(pFont);
        return 1;
    }
};

TEST(FontList, ListsWhatTheServiceGaveAndTheReleaseEmptiesIt)
{
    FontService service;
    auto game = std::make_unique<CZarn>();
    game->AttachServiceInterface(&service);
    tFont a = CreatePointFont("System", 100);
    tFont b = CreatePointFont("System", 120);
    EXPECT_EQ(CreatePointFont("System", 140), nullptr);
    EXPECT_EQ(GetFontListCount(), 2);
    EXPECT_EQ(DeleteFont(a), 1);
    EXPECT_EQ(DeleteFont(a), 0);
    EXPECT_EQ(GetFontListCount(), 1);
    game.reset();
    EXPECT_EQ(service.released, (std::vector<tFont>{a, b}));
    EXPECT_EQ(GetFontListCount(), 0);
    guiResetState();
}

} // namespace
