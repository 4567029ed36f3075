// The checked stores of the tile widgets and their picture names.
#include "table/views/tiles/TileStores.h"

#include "foundation/TextException.h"

namespace {

// Throws the text with the index filled in when the index lies outside 0 to count - 1.
void Check(int32_t nIndex, int32_t nCount, const char* pszText)
{
    // Both ends are tested because the index is signed: with a count of 8, 0 to 7 pass while -1
    // and 8 throw. The text is used as a format, so each caller's text needs one %d for the index.
    if (nIndex < 0 || nIndex >= nCount) ThrowTextF(pszText, nIndex);
}

// The entry of a table of places by kinds, both checked.
template <typename Table>
auto& Entry(Table& table, int32_t nPosition, int32_t nPlaces, int32_t nKind, int32_t nKinds,
            const char* pszPositionText, const char* pszKindText)
{
    // The place is tested first, so when both indexes are wrong the thrown text names the place.
    Check(nPosition, nPlaces, pszPositionText);
    // The kind needs a test of its own, because a wrong kind can still give an offset inside the
    // table. With 8 kinds, place 0 and kind 8 would land on offset 8, which belongs to place 1,
    // kind 0.
    Check(nKind, nKinds, pszKindText);
    // The table is flat, with the kinds of one place next to each other. With 8 kinds, place 2 and
    // kind 3 give 2 * 8 + 3 = 19. The kind count is also the row length, so it must match the one
    // the table was laid out with.
    return table[nPosition * nKinds + nKind];
}

// The entry of a table of places, checked (a const table gives a const entry).
template <typename T, size_t N>
T& Slot(T (&table)[N], int32_t nPosition, const char* pszText)
{
    // N is deduced from the array itself, so the limit follows the member's declared size and no
    // count has to be passed. A plain pointer would not compile here.
    Check(nPosition, static_cast<int32_t>(N), pszText);
    return table[nPosition];
}

} // namespace

void SetPrivateHandsGraphicReload(PLAYER& player, int32_t nPosition, int32_t nKind,
                                  const GRAPHIC_RELOAD& reload)
{
    // Entry returns a reference, so the assignment writes straight into the player's table. When a
    // check throws, nothing has been stored.
    Entry(player.m_aPrivateHandReload, nPosition, PRIVATE_HAND_SIZE, nKind, HAND_GRAPHIC_KIND_COUNT,
          "PLAYER::SetPrivateHandsGraphicReload nPosition=%d over limit!",
          "PLAYER::SetPrivateHandsGraphicReload nKindIndex=%d over limit!") = reload;
}

GRAPHIC_RELOAD GetPrivateHandsGraphicReload(const PLAYER& player, int32_t nPosition, int32_t nKind)
{
    // The const player makes Entry yield a const reference, and the return by value copies it, so
    // a later set does not change what the caller holds.
    return Entry(player.m_aPrivateHandReload, nPosition, PRIVATE_HAND_SIZE, nKind,
                 HAND_GRAPHIC_KIND_COUNT,
                 "PLAYER::GetPrivateHandsGraphicReload nPosition=%d over limit!",
                 "PLAYER::GetPrivateHandsGraphicReload nKindIndex=%d over limit!");
}

void SetExposedPrivateHandsGraphicReload(PLAYER& player, int32_t nPosition, int32_t nKind,
                                         const GRAPHIC_RELOAD& reload)
{
    // Laid out with the same counts as the hand's table but kept in a separate member, so a name
    // stored for one never shows up in the other.
    Entry(player.m_aExposedPrivateHandReload, nPosition, PRIVATE_HAND_SIZE, nKind,
          HAND_GRAPHIC_KIND_COUNT,
          "PLAYER::SetExposedPrivateHandsGraphicReload nPosition=%d over limit!",
          "PLAYER::SetExposedPrivateHandsGraphicReload nKindIndex=%d over limit!") = reload;
}

GRAPHIC_RELOAD GetExposedPrivateHandsGraphicReload(const PLAYER& player, int32_t nPosition,
                                                   int32_t nKind)
{
    return Entry(player.m_aExposedPrivateHandReload, nPosition, PRIVATE_HAND_SIZE, nKind,
                 HAND_GRAPHIC_KIND_COUNT,
                 "PLAYER::GetExposedPrivateHandsGraphicReload nPosition=%d over limit!",
                 "PLAYER::GetExposedPrivateHandsGraphicReload nKindIndex=%d over limit!");
}

void SetFlowersSuitGraphicReload(PLAYER& player, int32_t nPosition, int32_t nKind,
                                 const GRAPHIC_RELOAD& reload)
{
    // The row length here is FLOWER_PICTURE_COUNT, not the hand's kind count: place 1, kind 0 is
    // offset 8.
    Entry(player.m_aFlowerReload, nPosition, FLOWER_SIZE, nKind, FLOWER_PICTURE_COUNT,
          "PLAYER::SetFlowersSuitGraphicReload nPosition=%d over limit!",
          "PLAYER::SetFlowersSuitGraphicReload nKindIndex=%d over limit!") = reload;
}

GRAPHIC_RELOAD GetFlowersSuitGraphicReload(const PLAYER& player, int32_t nPosition, int32_t nKind)
{
    return Entry(player.m_aFlowerReload, nPosition, FLOWER_SIZE, nKind, FLOWER_PICTURE_COUNT,
                 "PLAYER::GetFlowersSuitGraphicReload nPosition=%d over limit!",
                 "PLAYER::GetFlowersSuitGraphicReload nKindIndex=%d over limit!");
}

void SetExposedSuitGraphicReload(REVEALED_SUIT& suit, int32_t nPosition, int32_t nKind,
                                 const GRAPHIC_RELOAD& reload)
{
    // The set's tiles have their own place and kind counts, so an index valid for a hand is not
    // automatically valid here. The fourth tile has no place in this table.
    Entry(suit.aTileReload, nPosition, SUIT_COUNT, nKind, TILE_GRAPHIC_KIND_COUNT,
          "REVEALED_SUIT::SetExposedSuitGraphicReload nPosition=%d over limit!",
          "REVEALED_SUIT::SetExposedSuitGraphicReload nKindIndex=%d over limit!") = reload;
}

GRAPHIC_RELOAD GetExposedSuitGraphicReload(const REVEALED_SUIT& suit, int32_t nPosition,
                                           int32_t nKind)
{
    return Entry(suit.aTileReload, nPosition, SUIT_COUNT, nKind, TILE_GRAPHIC_KIND_COUNT,
                 "REVEALED_SUIT::GetExposedSuitGraphicReload nPosition=%d over limit!",
                 "REVEALED_SUIT::GetExposedSuitGraphicReload nKindIndex=%d over limit!");
}

void SetExposed4thOfQuadrupletGraphicReload(REVEALED_SUIT& suit, int32_t nKind,
                                            const GRAPHIC_RELOAD& reload)
{
    // There is a single fourth tile per set, so its table has no places and the kind alone is the
    // index, limited by the array's length.
    Slot(suit.aFourthReload, nKind,
         "REVEALED_SUIT::SetExposed4thOfQuadrupletGraphicReload nKindIndex=%d over limit!") =
        reload;
}

GRAPHIC_RELOAD GetExposed4thOfQuadrupletGraphicReload(const REVEALED_SUIT& suit, int32_t nKind)
{
    return Slot(suit.aFourthReload, nKind,
                "REVEALED_SUIT::GetExposed4thOfQuadrupletGraphicReload nKindIndex=%d over limit!");
}

void SetPrivateHandsGraphic(PLAYER& player, int32_t nPosition, CGObject* pGraphic)
{
    // Only the pointer is stored. The widget that was in the slot is neither hidden nor freed, so
    // a caller replacing one has to deal with the old one first.
    Slot(player.m_pPrivateHandButton, nPosition,
         "PLAYER::SetPrivateHandsGraphic nPosition=%d over limit!") = pGraphic;
}

CGObject* GetPrivateHandsGraphic(const PLAYER& player, int32_t nPosition)
{
    // The const player protects the slot, not the widget: the pointer comes back non-const and the
    // caller may change the object behind it.
    return Slot(player.m_pPrivateHandButton, nPosition,
                "PLAYER::GetPrivateHandsGraphic nPosition=%d over limit!");
}

void SetExposedPrivateHandsGraphic(PLAYER& player, int32_t nPosition, CGObject* pGraphic)
{
    Slot(player.m_pExposedPrivateHandGraphic, nPosition,
         "PLAYER::SetExposedPrivateHandsGraphic nPosition=%d over limit!") = pGraphic;
}

CGObject* GetExposedPrivateHandsGraphic(const PLAYER& player, int32_t nPosition)
{
    return Slot(player.m_pExposedPrivateHandGraphic, nPosition,
                "PLAYER::GetExposedPrivateHandsGraphic nPosition=%d over limit!");
}

void SetFlowersSuitGraphic(PLAYER& player, int32_t nPosition, CGObject* pGraphic)
{
    Slot(player.m_pFlowerGraphic, nPosition,
         "PLAYER::SetFlowersSuitGraphic nPosition=%d over limit!") = pGraphic;
}

CGObject* GetFlowersSuitGraphic(const PLAYER& player, int32_t nPosition)
{
    return Slot(player.m_pFlowerGraphic, nPosition,
                "PLAYER::GetFlowersSuitGraphic nPosition=%d over limit!");
}

void SetExposedSuitGraphic(REVEALED_SUIT& suit, int32_t nPosition, CGObject* pGraphic)
{
    // The limit is the length of pTile itself, whereas the name table of the same tiles is limited
    // by SUIT_COUNT.
    Slot(suit.pTile, nPosition, "REVEALED_SUIT::SetExposedSuitGraphic nPosition=%d over limit!") =
        pGraphic;
}

CGObject* GetExposedSuitGraphic(const REVEALED_SUIT& suit, int32_t nPosition)
{
    return Slot(suit.pTile, nPosition,
                "REVEALED_SUIT::GetExposedSuitGraphic nPosition=%d over limit!");
}
