/*
 * Keeps one seat's private hand, exposed sets and flowers in order, each a fixed array with a
 * count beside it. Only the places below the count belong to the seat, so additions write at the
 * count and then raise it, while hand removals close the gap and fill the end with TILE_EMPTY.
 * Sorting works on a separate copy of the hand, from which codes are drawn kind by kind and then
 * written back. Some lookups compare whole codes, others the kind that CodeToKind gives.
 */
#include "table/model/Hand.h"

HAND_COPY CopyPrivateHand(const PLAYER& player)
{
    HAND_COPY copy;
    const int count = player.m_nPrivateHandCount;
    // The count is tested before the array is read, so whatever lies behind the hand never reaches
    // the copy.
    for (int i = 0; i < PRIVATE_HAND_SIZE; ++i)
        copy.nCode[i] = (i < count && i < player.m_aPrivateHand.Size_()) ? player.m_aPrivateHand[i]
                                                                         : TILE_EMPTY;
    return copy;
}

// The array must have PRIVATE_HAND_SIZE places, as no length is passed. Blanking the code found
// lets SortPlayerHand call again for the same kind and get the next tile.
int32_t PickKind(int32_t* pCodes, int32_t nKind)
{
    if (!pCodes) return TILE_EMPTY;
    for (int i = 0; i < PRIVATE_HAND_SIZE; ++i) {
        if (pCodes[i] == TILE_EMPTY || CodeToKind(pCodes[i]) != nKind) continue;
        const int32_t code = pCodes[i];
        pCodes[i] = TILE_EMPTY;
        return code;
    }
    return TILE_EMPTY;
}

int DealToPlayer(PLAYER& player, const int32_t* pCodes, int32_t nCount)
{
    if (!pCodes || nCount < 0 || nCount > PRIVATE_HAND_SIZE) return 0;
    for (int i = 0; i < nCount; ++i) player.m_aPrivateHand[i] = pCodes[i];
    // Clears what a longer earlier hand left behind: after 14 tiles, a deal of 13 blanks place 13.
    for (int i = nCount; i < PRIVATE_HAND_SIZE; ++i) player.m_aPrivateHand[i] = TILE_EMPTY;
    player.m_nPrivateHandCount = nCount;
    return 1;
}

int AddToPlayerHand(PLAYER& player, int32_t nCode)
{
    // A negative count would index before the array, so it is taken as an empty hand.
    if (player.m_nPrivateHandCount < 0) player.m_nPrivateHandCount = 0;
    if (player.m_nPrivateHandCount >= PRIVATE_HAND_SIZE) return 0;
    player.m_aPrivateHand[player.m_nPrivateHandCount++] = nCode;
    return 1;
}

int RemoveFromPlayerHand(PLAYER& player, int32_t nCode)
{
    int count = player.m_nPrivateHandCount;
    if (count <= 0) {
        player.m_nPrivateHandCount = 0;
        return 0;
    }
    int removed = 0;
    if (nCode == TILE_EMPTY) {
        // Only placeholders are TILE_EMPTY: taking all of them would leave the count wrong.
        for (int i = count - 1; i >= 0; --i) {
            if (player.m_aPrivateHand[i] != TILE_EMPTY) continue;
            // With a count of 5 and the placeholder at 2, places 3 and 4 move to 2 and 3.
            for (int j = i; j + 1 < count; ++j)
                player.m_aPrivateHand[j] = player.m_aPrivateHand[j + 1];
            removed = 1;
            break;
        }
    } else {
        // The write position kept never passes i, so no entry is overwritten before it has been
        // read.
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (player.m_aPrivateHand[i] == nCode) {
                ++removed;
                continue;
            }
            player.m_aPrivateHand[kept++] = player.m_aPrivateHand[i];
        }
    }
    // In a hidden hand of 13 placeholders, a real code matches nothing, yet the count becomes 12
    // and the result is 0.
    --count;
    for (int i = count; i < PRIVATE_HAND_SIZE; ++i) player.m_aPrivateHand[i] = TILE_EMPTY;
    player.m_nPrivateHandCount = count;
    return removed;
}

void SortPlayerHand(PLAYER& player)
{
    const int count = player.m_nPrivateHandCount;
    if (count <= 0 || count > PRIVATE_HAND_SIZE) return;
    HAND_COPY copy = CopyPrivateHand(player);
    TILE_KIND_LIST kinds = {};
    for (int i = 0; i < count; ++i) KindListAppend(&kinds, CodeToKind(copy.nCode[i]));
    KindListSort(&kinds);

    // Left unset on purpose of speed or not, only the first found entries are ever read.
    int32_t result[PRIVATE_HAND_SIZE];
    int found = 0;
    auto walk = [&](auto wanted) {
        for (int k = 0; k < kinds.nCount; ++k) {
            if (!wanted(kinds.nKind[k])) continue;
            const int32_t code = PickKind(copy.nCode, kinds.nKind[k]);
            if (code != TILE_EMPTY && found < PRIVATE_HAND_SIZE) result[found++] = code;
        }
    };
    // The three ranges cover every kind without overlap, so each list entry is used in one pass.
    // Kinds 12, 20 and 3 come out as 20, 12, 3.
    walk([](int kind) { return kind > 15; });
    walk([](int kind) { return kind >= 9 && kind <= 15; });
    walk([](int kind) { return kind <= 8; });
    if (found == 0) return;
    // Placeholders among seen tiles stay hidden, behind them, so that no tile is shown twice.
    for (int i = 0; i < count; ++i) player.m_aPrivateHand[i] = i < found ? result[i] : TILE_EMPTY;
}

int FindInPlayerHand(const PLAYER& player, int32_t nCode)
{
    // Stopping at the count keeps a search for TILE_EMPTY from matching the blank places behind
    // the hand.
    for (int i = 0; i < player.m_nPrivateHandCount && i < PRIVATE_HAND_SIZE; ++i)
        if (player.m_aPrivateHand[i] == nCode) return i;
    return -1;
}

int FindFlowerInPlayerHand(const PLAYER& player)
{
    for (int i = 0; i < player.m_nPrivateHandCount && i < PRIVATE_HAND_SIZE; ++i) {
        const int kind = CodeToKind(player.m_aPrivateHand[i]);
        if (kind >= 1 && kind <= 8) return i;
    }
    return -1;
}

TILE_KIND_LIST PlayerHandKinds(const PLAYER& player)
{
    TILE_KIND_LIST kinds = {};
    for (int i = 0; i < player.m_nPrivateHandCount && i < PRIVATE_HAND_SIZE; ++i)
        KindListAppend(&kinds, CodeToKind(player.m_aPrivateHand[i]));
    KindListSort(&kinds);
    return kinds;
}

void ResetPlayerHand(PLAYER& player)
{
    // The flower and set arrays keep their old contents, so readers must go by the counts.
    player.m_nFlowerCount = 0;
    player.m_nExposedSetCount = 0;
    player.m_nPrivateHandCount = 0;
    for (int i = 0; i < PRIVATE_HAND_SIZE; ++i) player.m_aPrivateHand[i] = TILE_EMPTY;
}

int AddExposedSetToPlayer(PLAYER& player, int32_t nType, int32_t c1, int32_t c2, int32_t c3,
                          int32_t c4)
{
    if (player.m_nExposedSetCount < 0 || player.m_nExposedSetCount >= EXPOSED_SET_SIZE) return 0;
    EXPOSED_SET& set = player.m_aExposedSet[player.m_nExposedSetCount++];
    set.nType = nType;
    set.nTile[0] = c1;
    set.nTile[1] = c2;
    set.nTile[2] = c3;
    set.nTile[3] = c4;
    return 1;
}

int AddFlowerToPlayer(PLAYER& player, int32_t nCode)
{
    if (player.m_nFlowerCount < 0 || player.m_nFlowerCount >= FLOWER_SIZE) return 0;
    player.m_aFlower[player.m_nFlowerCount++] = nCode;
    return 1;
}

int FindTripletOfKind(const PLAYER& player, int32_t nKind)
{
    for (int i = 0; i < player.m_nExposedSetCount && i < EXPOSED_SET_SIZE; ++i) {
        const EXPOSED_SET& set = player.m_aExposedSet[i];
        // One tile is enough to compare, since a triplet is all of one kind. A triplet upgraded to
        // a quadruplet has another type and no longer matches.
        if (set.nType == EXPOSED_TRIPLET && CodeToKind(set.nTile[0]) == nKind) return i;
    }
    return -1;
}
