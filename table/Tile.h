// The tile code, the numbers and texts derived from it, the money format and the winning-hand test.
//
// A tile code is family * 64 + number * 4 + copy:
//   families 0 WAN, 1 TON, 2 SUO (numbers 1-9), 4 winds (0-3 east, south, west, north),
//   5 dragons (0-2 hit, luck, blank), 8 season flowers and 9 plant flowers (numbers 0-3, copy 0);
//   copies 0-3. 144 tiles in all; every other number is no tile.
// A tile kind 1-42 merges the copies of one face: flowers 1-8, winds 9-12, dragons 13-15,
// WAN 16-24, TON 25-33, SUO 34-42, so that ascending kinds fall into flowers, honours, suits.
#pragma once

#include <cstdint>

// An empty or hidden place in a hand's array of codes.
constexpr int TILE_EMPTY = 1024;

// The number of tiles of one exposed set.
constexpr int SUIT_COUNT = 3;

// The kind lists hold at most this many kinds: a hand of 14 tiles plus one candidate always fits.
constexpr int TILE_KIND_LIST_SIZE = 17;

// A list of tile kinds, passed by value and copied whole into each call.
struct TILE_KIND_LIST {
    int32_t nCount;
    int32_t nKind[TILE_KIND_LIST_SIZE];
};

// Groups of the winning-hand test.
enum TILE_GROUP {
    TILE_GROUP_NONE = 0,
    TILE_GROUP_FLOWER = 1,
    TILE_GROUP_HONOUR = 2,
    TILE_GROUP_WAN = 3,
    TILE_GROUP_TON = 4,
    TILE_GROUP_SUO = 5,
};

// Kind 1-42 of a tile code; -1 for every number that is no tile (TILE_EMPTY included).
int CodeToKind(int code);
// The face's name text ("1WAN", "WIND_EAST", "FLOWER_PLUM", ...), static storage. Any other number
// logs "CodeToString(%d) unknow" and gives "Unknow".
const char* CodeToString(int code);
// The same name by kind; any other number logs "KindToString(%d) unknow" and gives "Unknow".
const char* KindToString(int kind);
// Suits first: WAN 1-9, TON 10-18, SUO 19-27, winds 28-31, dragons 32-34, flowers 35-42; 0 for any
// other number. This is also the graphic kind of a face, 0 being the back of a tile.
int KindToSuitsFirstIndex(int kind);
// The slot of a face among the 34 non-flower faces: winds 0-3, WAN 4-12, TON 13-21, SUO 22-30,
// dragons 31-33; -1 for flowers and for numbers that are no tile.
int CodeToCountSlot(int code);
// Copies the 3-byte Big5 label of a flower code ("1" and its character) with a terminating zero
// into the buffer and returns 3; 0 and nothing written for a missing buffer or any other code.
int TileCodeToFlowerLabel(int code, char* buffer);

// Group of a kind (TILE_GROUP), TILE_GROUP_NONE outside 1-42.
int KindToGroup(int kind);
// Number within the group, from 1: flowers 1-8, honours 1-7, suits 1-9; 0 outside 1-42.
int KindToGroupNumber(int kind);

// Writes the value in decimal with a comma before every group of three digits from the right and a
// leading "-" when negative. 1 when written; 0 and the buffer untouched when text and terminating
// zero do not fit in size bytes.
int FormatNumberWithCommas(int32_t value, char* buffer, int size);

// 1 after storing the kind behind the last one; 0 when the list is full.
int KindListAppend(TILE_KIND_LIST* list, int kind);
// 1 after removing the first entry equal to the kind (the rest is sorted again unless it was the
// last entry); 0 when there is none.
int KindListRemove(TILE_KIND_LIST* list, int kind);
// Sorts the counted entries ascending.
void KindListSort(TILE_KIND_LIST* list);

// 1 when the kinds, sorted ascending, form one pair plus any number of pungs and chows (honours
// only in pungs and the pair), else 0. A list that holds anything but kinds 9-42, is not sorted by
// group, holds a kind more than four times or whose length is not 3n + 2 is never a winning hand.
int EvaluateWinningHand(TILE_KIND_LIST list);
// 0 when any counted kind is a flower; else EvaluateWinningHand of the list as it stands (sorted by
// the caller).
int IsWinningHand(TILE_KIND_LIST list);
// 0 when any counted kind is a flower; else WinsWithExtraKind.
int IsWinningHandWith(TILE_KIND_LIST list, int kind);
// 1 when the list with the kind added and sorted is a winning hand; 0 when the list already holds
// four of the kind or has no room for it.
int WinsWithExtraKind(TILE_KIND_LIST list, int kind);

// The ready-hand test over a private hand of codes in hand order: 1 when at least one discard leaves
// the hand one tile away from a winning hand. The kinds of those discards, each once in the order
// of their first place in the hand, go to kindsOut (room for 14) and their number to countOut, each
// when given. A hand of 3n + 1 tiles, or of more than 14, gives 0 and touches no output; places that
// hold no tile are never offered as a discard.
int HandCanMakeWinPattern(const int* codes, int count, int* kindsOut, int* countOut);
