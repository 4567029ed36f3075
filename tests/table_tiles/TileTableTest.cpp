// The tile widgets of the whole table, loaded from the generated installation tree through the
// program's own service, drawn into a screen buffer without a window.
#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/PushButton.h"
#include "gui/Resource.h"
#include "host/services/ServiceClientW32.h"
#include "support/TempFolder.h"
#include "table_messages/TableHarness.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/views/tiles/TileStores.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The log of a test, asked for a line holding both parts.
class CaptureLog : public tabletest::CaptureLog {
public:
    bool Has(const std::string& a, const std::string& b = "") const
    {
        for (const std::string& line : lines)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
};

// A game object over the program's service, with the current folder at an installation root.
class TileTable : public ::testing::Test {
protected:
    void SetUp() override { Enter(std::string(ZARN_BUILD_DIR) + "/data"); }
    void TearDown() override
    {
        game.reset();
        SetClientLogTarget(nullptr);
        g_GameSetting.wStacksPerSide = 17;
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }
    void Enter(const std::string& root)
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        if (previous.empty()) previous = cwd;
        ASSERT_EQ(chdir(root.c_str()), 0) << root;
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
        // A table that plays with flowers: 18 stacks a side.
        g_GameSetting.wStacksPerSide = 18;
        game->m_pScreenBuffer = service.CreateScreenBuffer(800, 600, service.MakeColor(0, 255, 0));
        service.SetScreenBuffer(game->m_pScreenBuffer);
    }
    // The loading chain's order: the discards, then each seat's hand and wall.
    void LoadAll()
    {
        ASSERT_EQ(game->LoadDiscardTiles(), 1);
        ASSERT_EQ(game->LoadMyOwnHandTiles(), 1);
        ASSERT_EQ(game->LoadMyOwnStockpileTiles(), 1);
        ASSERT_EQ(game->LoadImmediateSuccessorHandTiles(), 1);
        ASSERT_EQ(game->LoadImmediateSuccessorStockpileTiles(), 1);
        ASSERT_EQ(game->LoadOppositionHandTiles(), 1);
        ASSERT_EQ(game->LoadOppositionStockpileTiles(), 1);
        ASSERT_EQ(game->LoadPredecessorHandTiles(), 1);
        ASSERT_EQ(game->LoadPredecessorStockpileTiles(), 1);
    }
    // Seat 0 holds the codes, the other seats 13 hidden tiles.
    void DealHands(const std::vector<int32_t>& own)
    {
        ASSERT_EQ(game->Deal(0, own.data(), static_cast<int32_t>(own.size())), 1);
        for (int32_t nSeat = 1; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
            ASSERT_EQ(game->Deal(nSeat,
                                 game->m_aanDealPlaceholder[static_cast<size_t>(nSeat)].data(), 13),
                      1);
    }
    PLAYER& Seat(int32_t nSeat) { return game->m_aryPlayer[nSeat]; }

    CServiceClientW32 service;
    CaptureLog log;
    std::unique_ptr<CZarn> game;
    std::string previous;
};

// Thirteen own tiles: 1-9 WAN, east, south, the red dragon, a flower.
const std::vector<int32_t> kOwnHand = {4, 8, 12, 16, 20, 24, 28, 32, 36, 256, 260, 320, 512};

// The text a call throws, "" when it throws none.
template <typename Call>
std::string ThrownText(Call call)
{
    try {
        call();
    } catch (const CTextException& e) {
        return e.Text();
    }
    return "";
}

int32_t RefCountOf(const CGObject* pWidget)
{
    return pWidget ? GetRefCount(pWidget->GetGraphic()) : -1;
}

TEST_F(TileTable, LoadersGiveEveryPlaceItsWidgetAndItsNames)
{
    LoadAll();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        EXPECT_EQ(game->IsPrivateHandGraphicLoaded(nSeat), 1) << nSeat;
        EXPECT_EQ(game->IsExposedPrivateHandGraphicLoaded(nSeat), 1) << nSeat;
        for (int32_t n = 0; n < FLOWER_SIZE; ++n)
            EXPECT_NE(Seat(nSeat).m_pFlowerGraphic[n], nullptr);
        for (int32_t nSet = 0; nSet < EXPOSED_SET_SIZE; ++nSet) {
            const REVEALED_SUIT& suit = Seat(nSeat).m_aRevealedSuit[nSet];
            EXPECT_NE(suit.pFourth, nullptr);
            for (CGObject* pTile : suit.pTile) EXPECT_NE(pTile, nullptr);
        }
    }
    EXPECT_EQ(game->IsStockpileTileGraphicLoaded(), 1);
    for (int32_t n = 0; n < DISCARD_PLACE_COUNT; ++n)
        EXPECT_NE(game->GetDiscardTileGraphic(n), nullptr) << n;

    // The own hand: clickable tile buttons on layer 3 with the hand's control ids, every place
    // naming the shared folder's 43 pictures and its one mask.
    for (int32_t n = 0; n < PRIVATE_HAND_SIZE; ++n) {
        auto* pButton = dynamic_cast<CTileButton*>(Seat(0).m_pPrivateHandButton[n]);
        ASSERT_NE(pButton, nullptr) << n;
        EXPECT_EQ(pButton->GetID(), 2510 + n);
        EXPECT_EQ(pButton->GetParent(), game.get());
        EXPECT_EQ(pButton->IsVisible(), 0);
        EXPECT_STREQ(pButton->GetGraphicFile(), ".\\Data\\Regular\\myown_PrivateHand\\t00.bmp");
        for (int32_t nKind = 0; nKind < HAND_GRAPHIC_KIND_COUNT; ++nKind) {
            const GRAPHIC_RELOAD reload = GetPrivateHandsGraphicReload(Seat(0), n, nKind);
            char szFile[64];
            std::snprintf(szFile, sizeof szFile, ".\\Data\\Regular\\myown_PrivateHand\\t%02d.bmp",
                          nKind);
            EXPECT_STREQ(reload.strFile.GetString(), szFile);
            EXPECT_STREQ(reload.strAlphaFile.GetString(),
                         ".\\Data\\Regular\\myown_PrivateHand\\myown_PrivateHanda.bmp");
        }
    }
    int nOwnLayer = 0;
    for (int32_t nList = 0; nList < LAYER_LIST_COUNT; ++nList)
        nOwnLayer += static_cast<int>(GetLayerList(3, nList)->size());
    EXPECT_EQ(nOwnLayer, PRIVATE_HAND_SIZE);
    // The other seats' backs and the wall show frames of their sheets; the upper wall layer lies
    // at depth 1.
    EXPECT_STREQ(GetPrivateHandsGraphicReload(Seat(2), 5, 0).strFile.GetString(),
                 ".\\Data\\Regular\\oppositionPrivateHand\\oppositionPrivateHand.bmp");
    EXPECT_EQ(game->GetStockpileTileGraphic(3, 1, 7)->pGraphic->GetZ(), 1);
    EXPECT_EQ(game->GetStockpileTileGraphic(3, 0, 7)->pGraphic->GetZ(), 0);
}

TEST_F(TileTable, EveryTileWidgetHasItsPictureForEveryKind)
{
    LoadAll();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        const int32_t nHandKinds = nSeat == 0 ? HAND_GRAPHIC_KIND_COUNT : 1;
        for (int32_t n = 0; n < PRIVATE_HAND_SIZE; ++n) {
            for (int32_t nKind = 0; nKind < nHandKinds; ++nKind)
                ASSERT_EQ(game->RefreshPrivateHandGraphic(nSeat, n, nKind, 1), 1)
                    << nSeat << " " << n << " " << nKind;
            for (int32_t nKind = 0; nKind < HAND_GRAPHIC_KIND_COUNT; ++nKind)
                ASSERT_EQ(game->RefreshExposedPrivateHandGraphic(nSeat, n, nKind, 1), 1)
                    << nSeat << " " << n << " " << nKind;
        }
        for (int32_t nSet = 0; nSet < EXPOSED_SET_SIZE; ++nSet)
            for (int32_t nKind = 0; nKind < TILE_GRAPHIC_KIND_COUNT; ++nKind) {
                for (int32_t n = 0; n < SUIT_COUNT; ++n)
                    ASSERT_EQ(game->RefreshExposedSuitGraphic(nSeat, nSet, n, nKind, 1), 1);
                ASSERT_EQ(game->Refresh4thOfQuadrupletGraphic(nSeat, nSet, nKind, 1), 1);
            }
        for (int32_t n = 0; n < FLOWER_SIZE; ++n)
            for (int32_t nFlower = 0; nFlower < FLOWER_PICTURE_COUNT; ++nFlower)
                ASSERT_EQ(game->RefreshFlowerSuit(nSeat, n, nFlower, 1), 1);
    }
    for (int32_t n = 0; n < DISCARD_PLACE_COUNT; ++n)
        for (int32_t nKind = 1; nKind < TILE_GRAPHIC_KIND_COUNT; ++nKind)
            ASSERT_EQ(game->RefreshDiscardedTileGraphic(n, nKind, 1), 1) << n << " " << nKind;
    EXPECT_FALSE(log.Has("cannot be read"));
    // Each widget now holds exactly the one reference of the picture it shows, and hiding
    // everything gives every picture back.
    EXPECT_EQ(RefCountOf(game->GetDiscardTileGraphic(0)), 1);
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        game->HidePrivateHandGraphic(nSeat);
        game->HideExposedPrivateHandGraphic(nSeat);
        game->HideExposedSuitGraphic(nSeat);
        game->HideFlowersSuitGraphic(nSeat);
    }
    game->HideDiscardedTileGraphic();
    int nEntries = 0;
    for (const auto& bucket : GetResourceRegistry()) nEntries += static_cast<int>(bucket.size());
    EXPECT_EQ(nEntries, 8) << "only the eight wall sheets stay registered";
}

// Hiding and showing every seat's hand, again and again, keeps each picture's reference count:
// the other seats' fourteen backs share one sheet, each holding a reference of its own.
TEST_F(TileTable, HidingAndShowingHandsKeepsEveryReferenceCount)
{
    LoadAll();
    DealHands(kOwnHand);
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        game->UpdatePrivateHandGraphic(nSeat);
    std::vector<int32_t> start;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        for (CGObject* pWidget : Seat(nSeat).m_pPrivateHandButton)
            start.push_back(RefCountOf(pWidget));
    // 13 backs shown from the sheet, one reference each; each own tile is a picture of its own.
    EXPECT_EQ(RefCountOf(Seat(1).m_pPrivateHandButton[0]), 13);
    EXPECT_EQ(RefCountOf(Seat(0).m_pPrivateHandButton[0]), 1);
    const Handle__ hWallSheet = game->GetStockpileTileGraphic(0, 0, 0)->pGraphic->GetGraphic();
    const int32_t nWallCount = GetRefCount(hWallSheet);
    EXPECT_EQ(nWallCount, STOCKPILE_STACK_COUNT);

    for (int nRound = 0; nRound < 5; ++nRound)
        for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
            game->HidePrivateHandGraphic(nSeat);
            for (CGObject* pWidget : Seat(nSeat).m_pPrivateHandButton) {
                EXPECT_EQ(pWidget->IsVisible(), 0);
                EXPECT_FALSE(IsValidHandle(pWidget->GetGraphic()));
            }
            ASSERT_EQ(game->ShowPrivateHandGraphic(nSeat), 1);
            game->UpdatePrivateHandGraphic(nSeat);
            game->UpdatePrivateHandGraphic(nSeat);
        }
    std::vector<int32_t> after;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        for (CGObject* pWidget : Seat(nSeat).m_pPrivateHandButton)
            after.push_back(RefCountOf(pWidget));
    EXPECT_EQ(after, start);
    EXPECT_EQ(GetRefCount(hWallSheet), nWallCount);
    for (int32_t n = 0; n < 13; ++n) EXPECT_EQ(Seat(2).m_pPrivateHandButton[n]->IsVisible(), 1);
    EXPECT_EQ(Seat(2).m_pPrivateHandButton[13]->IsVisible(), 0);
    // The table goes with every reference given back once: nothing is freed twice.
    game.reset();
}

TEST_F(TileTable, HandPlacesFollowTheExposedSets)
{
    LoadAll();
    DealHands({4, 8, 12, 16, 20, 24, 28, 32, 36, 256, 260});
    PLAYER& own = Seat(0);
    own.m_nExposedSetCount = 1;
    own.m_aExposedSet[0] = EXPOSED_SET{EXPOSED_TRIPLET, {320, 321, 322, -1}};
    game->DrawPrivateHand(0);
    game->DrawExposedSuits(0);
    for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(own.m_pPrivateHandButton[n]->IsVisible(), 0) << n;
    for (int32_t n = 3; n < PRIVATE_HAND_SIZE; ++n)
        EXPECT_EQ(own.m_pPrivateHandButton[n]->IsVisible(), 1) << n;
    for (CGObject* pTile : own.m_aRevealedSuit[0].pTile) EXPECT_EQ(pTile->IsVisible(), 1);
    EXPECT_EQ(own.m_aRevealedSuit[0].pFourth->IsVisible(), 0);
    EXPECT_EQ(game->CodeToPrivateHandGraphicIndex(8), 4);
    EXPECT_EQ(game->CodeToPrivateHandGraphicIndex(9), -1);
}

TEST_F(TileTable, RefreshChecksAndBlendedPlaces)
{
    LoadAll();
    EXPECT_EQ(game->RefreshPrivateHandGraphic(0, 14, 1, 1), 0);
    EXPECT_TRUE(log.Has("CZarn::RefreshPrivateHandGraphic: nPosition=14 over limit!!"));
    EXPECT_EQ(game->RefreshPrivateHandGraphic(0, 0, 43, 1), 0);
    EXPECT_TRUE(log.Has("CZarn::RefreshPrivateHandGraphic: nKindIndex=43 over limit!!"));
    EXPECT_EQ(ThrownText([&] { game->RefreshExposedPrivateHandGraphic(0, 14, 1, 1); }),
              "PLAYER::GetExposedPrivateHandsGraphic nPosition=14 over limit!");
    EXPECT_TRUE(
        log.Has("CZarn::RefreshExposedPrivateHandGraphic(0, 14, 1, True) catch exception!"));
    EXPECT_EQ(game->RefreshDiscardedTileGraphic(3, 0, 1), 0);
    EXPECT_EQ(game->GetDiscardTileGraphic(3)->IsVisible(), 0);

    // The same picture again keeps the widget's one reference.
    ASSERT_EQ(game->RefreshDiscardedTileGraphic(3, 7, 1), 1);
    const Handle__ hShown = game->GetDiscardTileGraphic(3)->GetGraphic();
    ASSERT_EQ(game->RefreshDiscardedTileGraphic(3, 7, 1), 1);
    EXPECT_EQ(game->GetDiscardTileGraphic(3)->GetGraphic(), hShown);
    EXPECT_EQ(GetRefCount(hShown), 1);
    // Another tile gives the old picture back: nobody else shows it, so it goes.
    ASSERT_EQ(game->RefreshDiscardedTileGraphic(3, 8, 1), 1);
    EXPECT_EQ(GetRefCount(hShown), 0);

    // A picture that cannot be read leaves the place as it was and says which file.
    GRAPHIC_RELOAD missing{".\\Data\\Regular\\discard\\discard04\\gone.bmp",
                           ".\\Data\\Regular\\discard\\discard04\\discard04a.bmp"};
    game->SetDiscardTileGraphicReload(3, 9, missing);
    const Handle__ hBefore = game->GetDiscardTileGraphic(3)->GetGraphic();
    EXPECT_EQ(game->RefreshDiscardedTileGraphic(3, 9, 1), 0);
    EXPECT_EQ(game->GetDiscardTileGraphic(3)->GetGraphic(), hBefore);
    EXPECT_TRUE(log.Has("CZarn::RefreshDiscardedTileGraphic", "gone.bmp"));

    for (int32_t n : {4, 9}) game->RefreshPrivateHandGraphicAlpha(0, n, 128);
    EXPECT_EQ(game->ScanBlendedPrivateHandGraphic(0, 5), 9);
    EXPECT_EQ(game->ScanBlendedPrivateHandGraphic(0, 0), 4);
    EXPECT_EQ(game->ScanBlendedPrivateHandGraphic(0, 14), -1);
    game->RestoreBlendedPrivateHandGraphic(0);
    EXPECT_EQ(game->ScanBlendedPrivateHandGraphic(0, 0), -1);
    game->RefreshPrivateHandGraphicAlpha(0, 14, 128);
    EXPECT_TRUE(log.Has("CZarn::RefreshPrivateHandGraphicAlpha: nPosition=14 over limit!!"));
}

// The share of the rectangle's pixels that are not the cleared colour 0.
double Covered(const SCREEN_BUFFER* pScreen, int32_t nX, int32_t nY, int32_t nWidth,
               int32_t nHeight)
{
    int nSet = 0, nAll = 0;
    for (int32_t y = nY; y < nY + nHeight; ++y)
        for (int32_t x = nX; x < nX + nWidth; ++x) {
            if (x < 0 || y < 0 || x >= pScreen->nWidth || y >= pScreen->nHeight) continue;
            ++nAll;
            if (pScreen->pBits[y * (pScreen->nPitch / 2) + x] != 0) ++nSet;
        }
    return nAll ? static_cast<double>(nSet) / nAll : 0.0;
}

double Covered(const SCREEN_BUFFER* pScreen, const CGObject* pWidget)
{
    return Covered(pScreen, pWidget->GetX(), pWidget->GetY(), pWidget->GetWidth(),
                   pWidget->GetHeight());
}

// The whole table drawn headless: four hands, the wall with a few tiles drawn, discards, a set
// and a flower, each tile where its script puts it and nothing where no tile lies.
TEST_F(TileTable, TheTableIsDrawnWhereTheScriptsPutItsTiles)
{
    LoadAll();
    DealHands(kOwnHand);
    Seat(1).m_nExposedSetCount = 1;
    Seat(1).m_aExposedSet[0] = EXPOSED_SET{EXPOSED_SEQUENCE, {68, 72, 76, -1}};
    Seat(1).m_nPrivateHandCount = 10;
    Seat(3).m_nFlowerCount = 1;
    Seat(3).m_aFlower[0] = 580;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        game->DrawPrivateHand(nSeat);
        game->DrawExposedSuits(nSeat);
        game->DrawFlowers(nSeat);
    }
    game->ShowStockpileTileGraphic();
    game->SetStockpileIterators(0, 5);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(game->RemoveOneInStockpileAtFront(), 0);
    for (int32_t n = 0; n < 20; ++n) {
        ASSERT_EQ(game->PutTileToDiscardedArea(n / 9 * 64 + (n % 9 + 1) * 4), 1);
        game->DrawDiscardPlace(n);
    }
    SCREEN_BUFFER* pScreen = game->m_pScreenBuffer;
    service.ClearScreenBuffer(pScreen, 0);
    DrawLayers(pScreen, nullptr);

    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        const PLAYER& player = Seat(nSeat);
        const int32_t nFirst = SUIT_COUNT * player.m_nExposedSetCount;
        for (int32_t n = nFirst; n < nFirst + player.m_nPrivateHandCount; ++n)
            EXPECT_GT(Covered(pScreen, player.m_pPrivateHandButton[n]), 0.5) << nSeat << " " << n;
        const CGObject* pEmpty = player.m_pPrivateHandButton[nFirst + player.m_nPrivateHandCount];
        EXPECT_EQ(Covered(pScreen, pEmpty), 0.0) << nSeat;
    }
    for (const CGObject* pTile : Seat(1).m_aRevealedSuit[0].pTile)
        EXPECT_GT(Covered(pScreen, pTile), 0.5);
    EXPECT_GT(Covered(pScreen, Seat(3).m_pFlowerGraphic[0]), 0.5);
    EXPECT_EQ(Covered(pScreen, Seat(3).m_pFlowerGraphic[1]), 0.0);
    for (int32_t n = 0; n < 20; ++n)
        EXPECT_GT(Covered(pScreen, game->GetDiscardTileGraphic(n)), 0.5) << n;
    EXPECT_EQ(Covered(pScreen, game->GetDiscardTileGraphic(20)), 0.0);
    // The wall: stacks 5 and 6 of the own side were drawn, the rest stands.
    for (int32_t nStack : {5, 6}) {
        const CGObject* pUpper = game->GetStockpileTileGraphic(0, 1, nStack)->pGraphic;
        const CGObject* pLower = game->GetStockpileTileGraphic(0, 0, nStack)->pGraphic;
        EXPECT_EQ(Covered(pScreen, pLower->GetX(), pUpper->GetY(), pLower->GetWidth(),
                          pLower->GetY() + pLower->GetHeight() - pUpper->GetY()),
                  0.0)
            << nStack;
    }
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        for (int32_t nStack : {0, 9, 17})
            if (nSeat != 0 || nStack < 5 || nStack > 6) {
                EXPECT_GT(
                    Covered(pScreen, game->GetStockpileTileGraphic(nSeat, 1, nStack)->pGraphic),
                    0.5)
                    << nSeat << " " << nStack;
            }
    // The middle of the table holds no tile.
    EXPECT_EQ(Covered(pScreen, 300, 385, 150, 40), 0.0);

    // The message handlers' path: a claimed discard leaves its place.
    ASSERT_EQ(game->TakeBackLastDiscard(), 128 + 2 * 4);
    game->DrawDiscardPlace(game->m_nDiscardCount);
    EXPECT_EQ(game->GetDiscardTileGraphic(19)->IsVisible(), 0);
}

// Visible widgets of a store.
template <size_t N>
int Shown(CGObject* const (&widgets)[N])
{
    int n = 0;
    for (const CGObject* p : widgets) n += p && p->IsVisible() == 1 ? 1 : 0;
    return n;
}

// A hand as the server plays it: after every message the tiles on screen follow the mirror.
TEST_F(TileTable, TheServerMessagesDrawWhatTheMirrorHolds)
{
    LoadAll();
    game->OnAccount_NicknameReceived("p0", "N0");
    auto feed = [&](const std::string& line) {
        const std::string text = "103 " + line;
        game->MessageEvent(text.c_str(), static_cast<int>(text.size()) + 1);
    };
    for (const std::string& line : tabletest::TableSetUp()) feed(line);
    const std::vector<std::string> lines = {
        "153 0 0 0 0", "174 3 3 4 5 0",
        "177 0",       "179 4 8 12 16 20 24 28 32 68 69 256 257 320 328",
        "180 0 0",     "182 328",
        "180 1 0",     "181",
        "182 70",      "180 0 0",
        "186 68 69",   "182 320",
        "180 1 0",     "181",
        "182 260",     "180 2 0",
        "181",         "182 36",
        "195 0 36",    "196 0 0"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        feed(line);
        // The deal scene ends with every seat's hand shown.
        if (line.rfind("179", 0) == 0)
            for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
                game->DrawPrivateHand(nSeat);
        for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
            const PLAYER& player = Seat(nSeat);
            if (game->m_ePhase == 2 && nSeat == 0) continue;
            EXPECT_EQ(Shown(player.m_pPrivateHandButton), player.m_nPrivateHandCount) << nSeat;
            int nSetTiles = 0;
            for (int32_t nSet = 0; nSet < EXPOSED_SET_SIZE; ++nSet)
                nSetTiles += Shown(player.m_aRevealedSuit[nSet].pTile);
            EXPECT_EQ(nSetTiles, SUIT_COUNT * player.m_nExposedSetCount) << nSeat;
        }
        EXPECT_EQ(Shown(game->m_apDiscardPicture), game->m_nDiscardCount);
    }
    // The hand's end shows the own hand face up, the winning tile with it.
    EXPECT_EQ(Shown(Seat(0).m_pPrivateHandButton), 0);
    EXPECT_EQ(Shown(Seat(0).m_pExposedPrivateHandGraphic), Seat(0).m_nPrivateHandCount);
    EXPECT_FALSE(log.Has("cannot be read"));
}

TEST(TileCodes, GraphicKindsAndFlowerPictures)
{
    const std::vector<std::pair<int32_t, int32_t>> kinds = {
        {4, 1},    {39, 9},   {68, 10},  {164, 27}, {256, 28}, {268, 31},
        {320, 32}, {331, 34}, {512, 35}, {524, 38}, {576, 39}, {588, 42},
        {513, 0},  {1024, 0}, {0, 0},    {40, 0},   {-4, 0}};
    for (const auto& [nCode, nKind] : kinds)
        EXPECT_EQ(CZarn::CodeToTileGraphicIndex(nCode), nKind) << nCode;
    EXPECT_EQ(CZarn::TileCodeToFlowerSetGraphicIndex(516), 1);
    EXPECT_EQ(CZarn::TileCodeToFlowerSetGraphicIndex(584), 6);
    EXPECT_THROW(CZarn::TileCodeToFlowerSetGraphicIndex(513), CTextException);
}

TEST_F(TileTable, WallOfSeventeenStacks)
{
    LoadAll();
    g_GameSetting.wStacksPerSide = 17;
    game->ShowStockpileTileGraphic();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        EXPECT_EQ(game->GetStockpileTileGraphic(nSeat, 1, 16)->pGraphic->IsVisible(), 1);
        EXPECT_EQ(game->GetStockpileTileGraphic(nSeat, 1, 17)->pGraphic->IsVisible(), 0);
    }
    game->HideStockpileTileGraphic();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        for (int32_t nStack = 0; nStack < STOCKPILE_STACK_COUNT; ++nStack) {
            EXPECT_EQ(game->GetStockpileTileGraphic(nSeat, 0, nStack)->pGraphic->IsVisible(), 0);
            EXPECT_EQ(game->GetStockpileTileGraphic(nSeat, 0, nStack)->bPresent, 1);
        }
    g_GameSetting.wStacksPerSide = 18;
}

// Broken installations: each failure is one log line naming the file, never a silent blank.
class BrokenTileData : public TileTable {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Make("tiles-broken-"));
        Enter(root.Path());
    }
    void Script(const std::string& name, const std::vector<std::string>& lines)
    {
        const std::string folder = root.Path() + "/Data/Regular/" + name;
        ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
        std::ofstream out(folder + "/" + name + ".txt");
        for (const std::string& line : lines) out << line << "\n";
    }
    static std::vector<std::string>
    Items(int nCount, const char* pszFirst = "GRAPHIC \"\", -1, 10, 20, 30, 40, \"t00.bmp\"")
    {
        std::vector<std::string> lines{pszFirst};
        for (int i = 1; i < nCount; ++i)
            lines.push_back("GRAPHIC \"\", -1, 10, 20, 30, 40, \"t" + std::to_string(i) + ".bmp\"");
        return lines;
    }
    ztest::TempFolder root;
};

TEST_F(BrokenTileData, ShortLongMissingAndEscapingScripts)
{
    EXPECT_EQ(game->ReadFlowersSuitScript(0, "myown_FlowersSuit01", 0), 0);
    EXPECT_TRUE(log.Has("CZarn::ReadFlowersSuitScript: the tile script",
                        "myown_FlowersSuit01.txt cannot be opened"));

    Script("short", Items(41));
    EXPECT_EQ(game->ReadExposedPrivateHandScript(1, "short", 0), 0);
    EXPECT_TRUE(log.Has("short.txt holds 41 items, fewer than 42"));
    EXPECT_EQ(Seat(1).m_pExposedPrivateHandGraphic[0], nullptr);

    // 42 items load, and kind 42 stays unnamed.
    Script("fortytwo", Items(42));
    EXPECT_EQ(game->ReadExposedPrivateHandScript(1, "fortytwo", 2), 1);
    EXPECT_NE(Seat(1).m_pExposedPrivateHandGraphic[2], nullptr);
    EXPECT_EQ(GetExposedPrivateHandsGraphicReload(Seat(1), 2, 42).strFile.GetLength(), 0);

    Script("long", Items(44));
    EXPECT_EQ(ThrownText([&] { game->ReadExposedPrivateHandScript(1, "long", 3); }),
              "PLAYER::SetExposedPrivateHandsGraphicReload nKindIndex=43 over limit!");

    // An item of another type still takes its kind: the widget comes from item 1.
    std::vector<std::string> skipped = Items(8);
    skipped[0] = "STATIC \"\", -1, 1, 2, 3, 4";
    skipped[1] = "GRAPHIC \"\", -1, 50, 60, 30, 40, \"t1.bmp\"";
    Script("skipped", skipped);
    ASSERT_EQ(game->ReadFlowersSuitScript(2, "skipped", 1), 1);
    EXPECT_EQ(Seat(2).m_pFlowerGraphic[1]->GetX(), 50);
    EXPECT_EQ(GetFlowersSuitGraphicReload(Seat(2), 1, 0).strFile.GetLength(), 0);

    // A picture name that leaves the script's folder is refused.
    std::vector<std::string> escaping = Items(8);
    escaping[3] = "GRAPHIC \"\", -1, 10, 20, 30, 40, \"..\\\\..\\\\x.bmp\"";
    Script("escaping", escaping);
    EXPECT_EQ(game->ReadFlowersSuitScript(3, "escaping", 0), 0);
    EXPECT_TRUE(log.Has("is refused"));

    // A sheet that is missing: the seat's hand loader stops with a line naming it.
    EXPECT_EQ(game->LoadImmediateSuccessorHandTiles(), 0);
    EXPECT_TRUE(log.Has("CZarn::LoadPrivateHandsTiles", "immediateSuccessorPrivateHand.bmp"));
    EXPECT_EQ(game->IsPrivateHandGraphicLoaded(1), 0);
    EXPECT_EQ(game->LoadDiscardTiles(), 0);
    EXPECT_TRUE(log.Has("discard01.txt cannot be opened"));
}

} // namespace
