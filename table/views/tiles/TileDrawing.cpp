// Drawing the tiles: the widgets made by the loaders never move; each gets the picture of the
// tile that lies at its place, and is shown or hidden. A picture stays in the registry while a
// widget shows it: every widget holds exactly one reference of the picture it shows and gives it
// back when it is hidden or shows another tile, so hiding and showing a hand any number of times
// neither loses a picture that is still on the table nor frees one twice.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/PushButton.h"
#include "gui/Resource.h"
#include "table/ZarnGuard.h"
#include "table/views/tiles/TilePictures.h"
#include "table/views/tiles/TileStores.h"

#include <cstring>
#include <vector>

using namespace tiles;

namespace {

constexpr uint8_t OPAQUE_ALPHA = 255;
constexpr int32_t TABLE_MODE_HANDS_OPEN = 3;

const char* ShowText(int32_t bShow) { return bShow == 1 ? "True" : "False"; }

bool IsSeat(int32_t nSeat) { return nSeat >= 0 && nSeat < PLAYER_SEAT_COUNT; }

// Gives the widget the picture of the name pair and shows it, or takes its picture and hides it.
// 0 when there is no widget, or when the picture cannot be read (the widget is left as it was).
int32_t RefreshPlace(const char* pszOperation, CGObject* pWidget, const GRAPHIC_RELOAD& reload,
                     int32_t bShow)
{
    if (!pWidget) return 0;
    if (bShow == 1) {
        Handle__ hGraphic{};
        if (!HoldPicture(pszOperation, reload.strFile.GetString(), reload.strAlphaFile.GetString(),
                         READ_WITH_ALPHA, &hGraphic))
            return 0;
        const Handle__ hOld = pWidget->SetGraphic(hGraphic);
        // The widget keeps one reference: the one it held already when the picture is the same.
        if (hOld == hGraphic)
            ReleaseHandle(hGraphic);
        else
            GivePicture(hOld);
        pWidget->Show(1);
        return 1;
    }
    GivePicture(pWidget->SetGraphic(Handle__{}));
    pWidget->Show(0);
    return 1;
}

// The hand place of private-hand index i: the exposed sets' places come first.
int32_t HandPlace(const PLAYER& player, int32_t nIndex)
{
    return nIndex + SUIT_COUNT * player.m_nExposedSetCount;
}

// The private hand's count, kept within the hand's places.
int32_t HandCount(const PLAYER& player)
{
    return player.m_nPrivateHandCount < 0                   ? 0
           : player.m_nPrivateHandCount > PRIVATE_HAND_SIZE ? PRIVATE_HAND_SIZE
                                                            : player.m_nPrivateHandCount;
}

} // namespace

int32_t CZarn::CodeToTileGraphicIndex(int32_t nCode)
{
    // Suits-first order: the three suits, the winds, the dragons, then the eight flowers.
    if (nCode < 0 || nCode == TILE_EMPTY) return 0;
    const int32_t nFamily = nCode / 64;
    const int32_t nNumber = nCode % 64 / 4;
    switch (nFamily) {
    case 0:
    case 1:
    case 2:
        return nNumber >= 1 && nNumber <= 9 ? nFamily * 9 + nNumber : 0;
    case 4:
        return nNumber <= 3 ? 28 + nNumber : 0;
    case 5:
        return nNumber <= 2 ? 32 + nNumber : 0;
    default:
        break;
    }
    const int32_t nFlower = nCode == 512   ? 0
                            : nCode == 516 ? 1
                            : nCode == 520 ? 2
                            : nCode == 524 ? 3
                            : nCode == 576 ? 4
                            : nCode == 580 ? 5
                            : nCode == 584 ? 6
                            : nCode == 588 ? 7
                                           : -1;
    return nFlower < 0 ? 0 : 35 + nFlower;
}

int32_t CZarn::TileCodeToFlowerSetGraphicIndex(int32_t nCode)
{
    ZARN_GUARD_BEGIN
    const int32_t nKind = CodeToTileGraphicIndex(nCode);
    if (nKind < 35) ThrowText("Flower ID unknow!!");
    return nKind - 35;
    ZARN_GUARD_END("CZarn::TileCodeToFlowerSetGraphicIndex(%d)", nCode)
}

int32_t CZarn::CodeToPrivateHandGraphicIndex(int32_t nCode)
{
    ZARN_GUARD_BEGIN
    const PLAYER& own = m_aryPlayer[0];
    for (int32_t i = 0; i < HandCount(own); ++i)
        if (own.m_aPrivateHand[i] == nCode) return HandPlace(own, i);
    return -1;
    ZARN_GUARD_END("CZarn::CodeToPrivateHandGraphicIndex(%d)", nCode)
}

int32_t CZarn::RefreshPrivateHandGraphic(int32_t nSeat, int32_t nPosition, int32_t nKind,
                                         int32_t bShow)
{
    static const char* const OPERATION = "CZarn::RefreshPrivateHandGraphic";
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= PRIVATE_HAND_SIZE) {
        ClientLogPrintf("CZarn::RefreshPrivateHandGraphic: nPosition=%d over limit!!", nPosition);
        return 0;
    }
    if (nKind < 0 || nKind >= HAND_GRAPHIC_KIND_COUNT) {
        ClientLogPrintf("CZarn::RefreshPrivateHandGraphic: nKindIndex=%d over limit!!", nKind);
        return 0;
    }
    if (!IsSeat(nSeat)) return 0;
    const PLAYER& player = m_aryPlayer[nSeat];
    CGObject* pWidget = GetPrivateHandsGraphic(player, nPosition);
    if (!pWidget) {
        ClientLogPrintf(
            "CZarn::RefreshPrivateHandGraphic: PLAYER::GetPrivateHandsGraphic(%d) fail!",
            nPosition);
        return 0;
    }
    pWidget->SetAlpha(OPAQUE_ALPHA);
    return RefreshPlace(OPERATION, pWidget, GetPrivateHandsGraphicReload(player, nPosition, nKind),
                        bShow);
}
catch (...)
{
    ClientLogPrintf("CZarn::RefreshPrivateHandGraphic(%d, %d, %d, %s) catch exception!", nSeat,
                    nPosition, nKind, ShowText(bShow));
    throw;
}
}

int32_t CZarn::RefreshExposedPrivateHandGraphic(int32_t nSeat, int32_t nPosition, int32_t nKind,
                                                int32_t bShow)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    const PLAYER& player = m_aryPlayer[nSeat];
    CGObject* pWidget = GetExposedPrivateHandsGraphic(player, nPosition);
    const GRAPHIC_RELOAD reload = GetExposedPrivateHandsGraphicReload(player, nPosition, nKind);
    return RefreshPlace("CZarn::RefreshExposedPrivateHandGraphic", pWidget, reload, bShow);
}
catch (...)
{
    ClientLogPrintf("CZarn::RefreshExposedPrivateHandGraphic(%d, %d, %d, %s) catch exception!",
                    nSeat, nPosition, nKind, ShowText(bShow));
    throw;
}
}

int32_t CZarn::RefreshExposedSuitGraphic(int32_t nSeat, int32_t nSet, int32_t nPosition,
                                         int32_t nKind, int32_t bShow)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat) || nSet < 0 || nSet >= EXPOSED_SET_SIZE) return 0;
    const REVEALED_SUIT& suit = m_aryPlayer[nSeat].m_aRevealedSuit[nSet];
    CGObject* pWidget = GetExposedSuitGraphic(suit, nPosition);
    const GRAPHIC_RELOAD reload = GetExposedSuitGraphicReload(suit, nPosition, nKind);
    return RefreshPlace("CZarn::RefreshExposedSuitGraphic", pWidget, reload, bShow);
    ZARN_GUARD_END("CZarn::RefreshExposedSuitGraphic(%d, %d, %d, %d, %s)", nSeat, nSet, nPosition,
                   nKind, ShowText(bShow))
}

int32_t CZarn::Refresh4thOfQuadrupletGraphic(int32_t nSeat, int32_t nSet, int32_t nKind,
                                             int32_t bShow)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat) || nSet < 0 || nSet >= EXPOSED_SET_SIZE) return 0;
    const REVEALED_SUIT& suit = m_aryPlayer[nSeat].m_aRevealedSuit[nSet];
    const GRAPHIC_RELOAD reload = GetExposed4thOfQuadrupletGraphicReload(suit, nKind);
    return RefreshPlace("CZarn::Refresh4thOfQuadrupletGraphic", suit.pFourth, reload, bShow);
    ZARN_GUARD_END("CZarn::Refresh4thOfQuadrupletGraphic(%d, %d, %d, %s)", nSeat, nSet, nKind,
                   ShowText(bShow))
}

int32_t CZarn::RefreshFlowerSuit(int32_t nSeat, int32_t nPosition, int32_t nFlower, int32_t bShow)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    const PLAYER& player = m_aryPlayer[nSeat];
    CGObject* pWidget = GetFlowersSuitGraphic(player, nPosition);
    const GRAPHIC_RELOAD reload = GetFlowersSuitGraphicReload(player, nPosition, nFlower);
    if (!RefreshPlace("CZarn::RefreshFlowerSuit", pWidget, reload, bShow)) return 0;
    if (bShow != 1) {
        pWidget->SetText("");
        return 1;
    }
    // The flower's label becomes the caption.
    char szLabel[64] = {};
    TileCodeToFlowerLabel(player.m_aFlower[nPosition], szLabel);
    szLabel[sizeof szLabel - 1] = '\0';
    if (szLabel[0] && std::strcmp(szLabel, pWidget->GetText()) != 0) pWidget->SetText(szLabel);
    return 1;
    ZARN_GUARD_END("CZarn::RefreshFlowerSuit(%d, %d, %d, %s)", nSeat, nPosition, nFlower,
                   ShowText(bShow))
}

int32_t CZarn::RefreshDiscardedTileGraphic(int32_t nPosition, int32_t nKind, int32_t bShow)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= DISCARD_PLACE_COUNT || nKind < 1 ||
        nKind >= TILE_GRAPHIC_KIND_COUNT)
        return 0;
    return RefreshPlace("CZarn::RefreshDiscardedTileGraphic", GetDiscardTileGraphic(nPosition),
                        GetDiscardTileGraphicReload(nPosition, nKind), bShow);
    ZARN_GUARD_END("CZarn::RefreshDiscardedTileGraphic(%d, %d, %d, %s)", nPosition, nKind, bShow,
                   ShowText(bShow))
}

void CZarn::HidePrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    for (int32_t n = 0; n < PRIVATE_HAND_SIZE; ++n) RefreshPrivateHandGraphic(nSeat, n, 0, 0);
    ZARN_GUARD_END("CZarn::HidePrivateHandGraphic(%d)", nSeat)
}

void CZarn::HideExposedPrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    for (int32_t n = 0; n < PRIVATE_HAND_SIZE; ++n)
        for (int32_t nKind = 0; nKind < HAND_GRAPHIC_KIND_COUNT; ++nKind)
            RefreshExposedPrivateHandGraphic(nSeat, n, nKind, 0);
    ZARN_GUARD_END("CZarn::HideExposedPrivateHandGraphic(%d)", nSeat)
}

void CZarn::HideExposedSuitGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    for (int32_t nSet = 0; nSet < EXPOSED_SET_SIZE; ++nSet) {
        for (int32_t n = 0; n < SUIT_COUNT; ++n)
            for (int32_t nKind = 0; nKind < TILE_GRAPHIC_KIND_COUNT; ++nKind)
                RefreshExposedSuitGraphic(nSeat, nSet, n, nKind, 0);
        for (int32_t nKind = 0; nKind < TILE_GRAPHIC_KIND_COUNT; ++nKind)
            Refresh4thOfQuadrupletGraphic(nSeat, nSet, nKind, 0);
    }
    ZARN_GUARD_END("CZarn::HideExposedSuitGraphic(%d)", nSeat)
}

void CZarn::HideFlowersSuitGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    for (int32_t n = 0; n < FLOWER_SIZE; ++n)
        for (int32_t nFlower = 0; nFlower < FLOWER_PICTURE_COUNT; ++nFlower)
            RefreshFlowerSuit(nSeat, n, nFlower, 0);
    ZARN_GUARD_END("CZarn::HideFlowersSuitGraphic(%d)", nSeat)
}

int32_t CZarn::ShowPrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    const PLAYER& player = m_aryPlayer[nSeat];
    for (int32_t i = 0; i < HandCount(player); ++i)
        if (!RefreshPrivateHandGraphic(nSeat, HandPlace(player, i),
                                       CodeToTileGraphicIndex(player.m_aPrivateHand[i]), 1))
            return 0;
    return 1;
    ZARN_GUARD_END("CZarn::ShowPrivateHandGraphic(%d)", nSeat)
}

int32_t CZarn::ShowExposedPrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    const PLAYER& player = m_aryPlayer[nSeat];
    for (int32_t i = 0; i < HandCount(player); ++i)
        if (!RefreshExposedPrivateHandGraphic(nSeat, HandPlace(player, i),
                                              CodeToTileGraphicIndex(player.m_aPrivateHand[i]), 1))
            return 0;
    return 1;
    ZARN_GUARD_END("CZarn::ShowExposedPrivateHandGraphic(%d)", nSeat)
}

int32_t CZarn::ShowCoveredPrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return 0;
    for (int32_t i = 0; i < HandCount(m_aryPlayer[nSeat]); ++i)
        if (!RefreshExposedPrivateHandGraphic(nSeat, i, 0, 1)) return 0;
    return 1;
    ZARN_GUARD_END("CZarn::ShowCoveredPrivateHandGraphic(%d)", nSeat)
}

void CZarn::UpdatePrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return;
    // The pictures that stay in the hand are held across the hide, so that showing them again
    // reads nothing; the holds are given back once the hand is shown.
    const PLAYER& player = m_aryPlayer[nSeat];
    std::vector<Handle__> pins;
    for (int32_t i = 0; i < HandCount(player); ++i) {
        const int32_t nPlace = HandPlace(player, i);
        if (nPlace >= PRIVATE_HAND_SIZE) break;
        const GRAPHIC_RELOAD reload = GetPrivateHandsGraphicReload(
            player, nPlace, CodeToTileGraphicIndex(player.m_aPrivateHand[i]));
        Handle__ hPin{};
        if (QueryResource(reload.strFile.GetString(), &hPin)) pins.push_back(hPin);
    }
    struct PinRelease {
        std::vector<Handle__>& pins;
        ~PinRelease()
        {
            for (const Handle__& hPin : pins) GivePicture(hPin);
        }
    } release{pins};
    HidePrivateHandGraphic(nSeat);
    ShowPrivateHandGraphic(nSeat);
    ZARN_GUARD_END("CZarn::UpdatePrivateHandGraphic(%d)", nSeat)
}

void CZarn::UpdateExposedPrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    HideExposedPrivateHandGraphic(nSeat);
    ShowExposedPrivateHandGraphic(nSeat);
    ZARN_GUARD_END("CZarn::UpdateExposedPrivateHandGraphic(%d)", nSeat)
}

void CZarn::HideDiscardedTileGraphic()
{
    ZARN_GUARD_BEGIN
    for (int32_t n = 0; n < DISCARD_PLACE_COUNT; ++n) RefreshDiscardedTileGraphic(n, 1, 0);
    ZARN_GUARD_END("CZarn::HideDiscardedTileGraphic")
}

void CZarn::HideStockpileTileGraphic()
{
    ZARN_GUARD_BEGIN
    for (auto& side : m_aStockpile)
        for (auto& layer : side)
            for (STOCKPILE_TILE& slot : layer)
                if (slot.pGraphic) slot.pGraphic->Show(0);
    ZARN_GUARD_END("CZarn::HideStockpileTileGraphic")
}

void CZarn::ShowStockpileTileGraphic()
{
    ZARN_GUARD_BEGIN
    const int32_t nLength = GetStockpileLength();
    for (auto& side : m_aStockpile)
        for (auto& layer : side)
            for (int32_t nStack = 0; nStack < nLength && nStack < STOCKPILE_STACK_COUNT; ++nStack) {
                layer[nStack].bPresent = 1;
                if (layer[nStack].pGraphic) layer[nStack].pGraphic->Show(1);
            }
    ZARN_GUARD_END("CZarn::ShowStockpileTileGraphic")
}

void CZarn::RefreshPrivateHandGraphicAlpha(int32_t nSeat, int32_t nPosition, uint8_t byAlpha)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= PRIVATE_HAND_SIZE) {
        ClientLogPrintf("CZarn::RefreshPrivateHandGraphicAlpha: nPosition=%d over limit!!",
                        nPosition);
        return;
    }
    if (!IsSeat(nSeat)) return;
    if (CGObject* pWidget = m_aryPlayer[nSeat].m_pPrivateHandButton[nPosition])
        pWidget->SetAlpha(byAlpha);
    ZARN_GUARD_END("CZarn::RefreshPrivateHandGraphicAlpha(%d, %d, %d)", nSeat, nPosition, byAlpha)
}

void CZarn::RestoreBlendedPrivateHandGraphic(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat)) return;
    for (CGObject* pWidget : m_aryPlayer[nSeat].m_pPrivateHandButton)
        if (pWidget && pWidget->GetAlpha() != OPAQUE_ALPHA) pWidget->SetAlpha(OPAQUE_ALPHA);
    ZARN_GUARD_END("CZarn::RestoreBlendedPrivateHandGraphic(%d)", nSeat)
}

int32_t CZarn::ScanBlendedPrivateHandGraphic(int32_t nSeat, int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (!IsSeat(nSeat) || nPosition < 0 || nPosition >= PRIVATE_HAND_SIZE) return -1;
    for (int32_t n = nPosition; n < PRIVATE_HAND_SIZE; ++n) {
        const CGObject* pWidget = m_aryPlayer[nSeat].m_pPrivateHandButton[n];
        if (pWidget && pWidget->GetAlpha() != OPAQUE_ALPHA) return n;
    }
    return -1;
    ZARN_GUARD_END("CZarn::ScanBlendedPrivateHandGraphic(%d, %d)", nSeat, nPosition)
}

// What the server messages draw -------------------------------------------------------------------

void CZarn::DrawPrivateHand(int32_t nSeat)
{
    if (m_eTableMode == TABLE_MODE_HANDS_OPEN)
        UpdateExposedPrivateHandGraphic(nSeat);
    else
        UpdatePrivateHandGraphic(nSeat);
    RequestRedraw();
}

void CZarn::DrawPrivateHandOpen(int32_t nSeat)
{
    HidePrivateHandGraphic(nSeat);
    UpdateExposedPrivateHandGraphic(nSeat);
    RequestRedraw();
}

void CZarn::DrawExposedSuits(int32_t nSeat)
{
    if (!IsSeat(nSeat)) return;
    HideExposedSuitGraphic(nSeat);
    const PLAYER& player = m_aryPlayer[nSeat];
    const int32_t nSets =
        player.m_nExposedSetCount < EXPOSED_SET_SIZE ? player.m_nExposedSetCount : EXPOSED_SET_SIZE;
    for (int32_t nSet = 0; nSet < nSets; ++nSet) {
        const EXPOSED_SET& set = player.m_aExposedSet[nSet];
        // A concealed quadruplet lies covered: three backs and its fourth tile face up.
        const bool bCovered = set.nType == EXPOSED_CONCEALED_QUADRUPLET;
        for (int32_t n = 0; n < SUIT_COUNT; ++n) {
            const int32_t nKind = bCovered ? 0 : CodeToTileGraphicIndex(set.nTile[n]);
            RefreshExposedSuitGraphic(nSeat, nSet, n, nKind < TILE_GRAPHIC_KIND_COUNT ? nKind : 0,
                                      1);
        }
        if (set.nType == EXPOSED_QUADRUPLET || bCovered) {
            const int32_t nKind = CodeToTileGraphicIndex(set.nTile[3]);
            Refresh4thOfQuadrupletGraphic(nSeat, nSet, nKind < TILE_GRAPHIC_KIND_COUNT ? nKind : 0,
                                          1);
        }
    }
    RequestRedraw();
}

void CZarn::DrawFlowers(int32_t nSeat)
{
    if (!IsSeat(nSeat)) return;
    HideFlowersSuitGraphic(nSeat);
    const PLAYER& player = m_aryPlayer[nSeat];
    const int32_t nCount =
        player.m_nFlowerCount < FLOWER_SIZE ? player.m_nFlowerCount : FLOWER_SIZE;
    for (int32_t n = 0; n < nCount; ++n) {
        // A code that is no flower has no picture; the place stays empty.
        if (CodeToTileGraphicIndex(player.m_aFlower[n]) < 35) continue;
        RefreshFlowerSuit(nSeat, n, TileCodeToFlowerSetGraphicIndex(player.m_aFlower[n]), 1);
    }
    RequestRedraw();
}

void CZarn::DrawDiscardPlace(int32_t nPosition)
{
    if (nPosition < 0 || nPosition >= DISCARD_PLACE_COUNT) return;
    const int32_t nKind = CodeToTileGraphicIndex(m_aDiscardedTile[nPosition]);
    const bool bTile = nPosition < m_nDiscardCount && nKind >= 1 && nKind < TILE_GRAPHIC_KIND_COUNT;
    RefreshDiscardedTileGraphic(nPosition, bTile ? nKind : 1, bTile ? 1 : 0);
    RequestRedraw();
}

void CZarn::HighlightPrivateHandTile(int32_t nPosition)
{
    if (nPosition < 0 || nPosition >= PRIVATE_HAND_SIZE) return;
    // The halo of a tile button is the raise it takes when the pointer comes over it.
    auto* pButton = dynamic_cast<CTileButton*>(m_aryPlayer[0].m_pPrivateHandButton[nPosition]);
    if (pButton) pButton->OnInputMoving(pButton->GetX(), pButton->GetY());
    RequestRedraw();
}
