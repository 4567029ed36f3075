// The records of the table mirror: a seat's PLAYER with its private hand, exposed sets and
// flowers, the graphics of an exposed set, the picture names of one tile picture, and one tile
// slot of the wall.
#pragma once

#include "foundation/Array.h"
#include "foundation/StringClass.h"
#include "table/Tile.h"

#include <cstdint>

class CGObject;

// Sizes of the mirror's tables.
constexpr int PLAYER_SEAT_COUNT = 4;        // seats 0 own, 1 next, 2 opposite, 3 previous
constexpr int PRIVATE_HAND_SIZE = 14;       // places of a hand
constexpr int EXPOSED_SET_SIZE = 4;         // exposed sets of a seat
constexpr int FLOWER_SIZE = 8;              // flower places of a seat
constexpr int TILE_GRAPHIC_KIND_COUNT = 35; // graphic kinds 0-34 of the discard and set pictures
constexpr int HAND_GRAPHIC_KIND_COUNT = 43; // graphic kinds 0-42 of the hand pictures
constexpr int DISCARD_PLACE_COUNT = 84;     // places of the discard area
constexpr int WALL_TILE_COUNT = 144;        // tiles of a whole set

// Types of an exposed set.
enum EXPOSED_SET_TYPE : int32_t {
    EXPOSED_SEQUENCE = 1,
    EXPOSED_TRIPLET = 2,
    EXPOSED_QUADRUPLET = 3,
    EXPOSED_CONCEALED_QUADRUPLET = 4,
};

// Last turn actions of a seat.
enum PLAYER_LAST_ACTION : int32_t {
    LAST_ACTION_DREW = 0,
    LAST_ACTION_DREW_FLOWER = 1,
    LAST_ACTION_ADDED_QUADRUPLET = 2,
    LAST_ACTION_CONCEALED_QUADRUPLET = 3,
    LAST_ACTION_DISCARDED = 4,
    LAST_ACTION_SHOWED_FLOWER = 5,
    LAST_ACTION_SEQUENCE = 6,
    LAST_ACTION_TRIPLET = 7,
    LAST_ACTION_QUADRUPLET = 8,
    LAST_ACTION_WAITS = 9,
};

// One exposed set: its type and four tile codes. A sequence or triplet claimed from a discard
// holds the player's first tile, the claimed discard, then the player's second tile; a quadruplet
// claimed from a discard the player's three tiles and then the discard; a concealed quadruplet the
// four codes as the server sent them; an upgraded triplet gets type 3 and the added tile fourth.
struct EXPOSED_SET {
    int32_t nType = 0;
    int32_t nTile[4] = {0, 0, 0, 0};
};
static_assert(sizeof(EXPOSED_SET) == 20);

// The picture file and alpha file (full paths) of one tile picture, loaded on demand.
struct GRAPHIC_RELOAD {
    CString_ strFile;
    CString_ strAlphaFile;
};

// The graphics of one exposed set: the three tiles of the set, the fourth tile of a quadruplet,
// and the picture names by place and graphic kind.
struct REVEALED_SUIT {
    CGObject* pTile[SUIT_COUNT] = {nullptr, nullptr, nullptr};
    CGObject* pFourth = nullptr;
    GRAPHIC_RELOAD aTileReload[SUIT_COUNT * TILE_GRAPHIC_KIND_COUNT];
    GRAPHIC_RELOAD aFourthReload[TILE_GRAPHIC_KIND_COUNT];
};

// One seat of the table.
struct PLAYER {
    PLAYER()
    {
        m_aFlower.Alloc_(FLOWER_SIZE);
        m_aExposedSet.Alloc_(EXPOSED_SET_SIZE);
        m_aPrivateHand.Alloc_(PRIVATE_HAND_SIZE);
        m_aRevealedSuit.Alloc_(EXPOSED_SET_SIZE);
    }

    int32_t m_bEmpty = 1; // 1 while nobody sits here
    CString_ m_strAccount;
    CString_ m_strNickname;
    int32_t m_nFlowerCount = 0;            // 0-8
    CAryE_<int32_t> m_aFlower;             // 8 flower codes in the order shown
    int32_t m_nExposedSetCount = 0;        // 0-4
    CAryE_<EXPOSED_SET> m_aExposedSet;     // 4 sets in the order made
    int32_t m_nPrivateHandCount = 0;       // 0-14
    CAryE_<int32_t> m_aPrivateHand;        // 14 codes; TILE_EMPTY for tiles the client cannot see
    CAryE_<REVEALED_SUIT> m_aRevealedSuit; // 4
    CGObject* m_pFlowerGraphic[FLOWER_SIZE] = {};
    GRAPHIC_RELOAD m_aFlowerReload[FLOWER_SIZE * FLOWER_SIZE];
    CGObject* m_pExposedPrivateHandGraphic[PRIVATE_HAND_SIZE] = {};
    GRAPHIC_RELOAD m_aExposedPrivateHandReload[PRIVATE_HAND_SIZE * HAND_GRAPHIC_KIND_COUNT];
    CGObject* m_pPrivateHandButton[PRIVATE_HAND_SIZE] = {};
    GRAPHIC_RELOAD m_aPrivateHandReload[PRIVATE_HAND_SIZE * HAND_GRAPHIC_KIND_COUNT];
    CGObject* m_pSeatPanel = nullptr;
    CGObject* m_pSeatTip = nullptr;
    int32_t m_nPlayOrder = -1; // the server's play order, -1 until the seat list
    int32_t m_nMoneyTotal = 0;
    int32_t m_nMoneyLast = 0;
    int32_t m_nMedalPage = 0;
    CAryE_<CGObject*> m_aMedalAnimation;
    int32_t m_nWinPatternState = 0; // 0 none, 1 ready hand shown open, 2 ready hand kept
    int32_t m_bAuto = 0;
    int32_t m_bPause = 0;
    int32_t m_nLastAction = LAST_ACTION_WAITS;
    uint32_t m_dwLastPhraseTick = 0;
    int32_t m_nPhraseBurstCount = 0;
};

// Layers of a wall stack: the upper tile is taken before the lower one.
constexpr int Z_LEVEL0 = 0;
constexpr int Z_LEVEL1 = 1;
constexpr int STOCKPILE_LEVEL_COUNT = 2;
// Stacks per wall side in the slot array; the wall length in play is 17 or 18.
constexpr int STOCKPILE_STACK_COUNT = 18;

// One tile slot of the wall, indexed [seat][layer][stack].
struct STOCKPILE_TILE {
    int32_t bPresent = 1;         // 1 while the tile is in the wall
    CGObject* pGraphic = nullptr; // its picture widget, if any
};
