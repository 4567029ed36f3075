// The hand operations of one seat's record: dealing, adding, removing, sorting and picking hand
// tiles, exposed sets and flowers. The game object's members of the same names wrap these with
// the seat lookup and their guards; they are kept free of the game object so that the mirror can
// be driven on its own.
#pragma once

#include "table/model/Player.h"

#include <cstdint>

// A working copy of a private hand: the hand's codes first, TILE_EMPTY in the places after.
struct HAND_COPY {
    int32_t nCode[PRIVATE_HAND_SIZE];
};
HAND_COPY CopyPrivateHand(const PLAYER& player);

// The first code of the kind in the copy that is not TILE_EMPTY, replaced there by TILE_EMPTY;
// TILE_EMPTY when none is left (also for the kind -1).
int32_t PickKind(int32_t* pCodes, int32_t nKind);

// Copies count codes into the private hand from its start and sets the count: 1. Missing codes or
// a count outside 0-14: 0 and nothing changes.
int DealToPlayer(PLAYER& player, const int32_t* pCodes, int32_t nCount);
// Puts the code behind the last hand tile: 1; 0 when the hand already holds 14.
int AddToPlayerHand(PLAYER& player, int32_t nCode);
// Removes every entry equal to the code, closing the gaps in order, and lowers the count by one,
// whether or not the code was there, so that a hidden hand of placeholders shrinks by one tile
// for each discard or claim. The count never goes below 0, and TILE_EMPTY takes away exactly one
// placeholder (the last) instead of all of them. Returns the number of entries removed.
int RemoveFromPlayerHand(PLAYER& player, int32_t nCode);
// Suits (WAN, TON, SUO, each 1-9), then honours, then the rest (flowers, and codes that are no
// tile first); tiles of one kind keep their order. A hand of placeholders is left as it is.
void SortPlayerHand(PLAYER& player);
// The hand index of the code, -1 when it is not in the hand.
int FindInPlayerHand(const PLAYER& player, int32_t nCode);
// The index of the first flower (kinds 1-8) in the hand, -1 when there is none.
int FindFlowerInPlayerHand(const PLAYER& player);
// Sorted kinds of the private hand, for the winning-hand test.
TILE_KIND_LIST PlayerHandKinds(const PLAYER& player);

// Flower, exposed-set and hand counts 0, hand places TILE_EMPTY.
void ResetPlayerHand(PLAYER& player);
// Appends an exposed set: 1; 0 when the seat already has four.
int AddExposedSetToPlayer(PLAYER& player, int32_t nType, int32_t c1, int32_t c2, int32_t c3,
                          int32_t c4);
// Appends a shown flower: 1; 0 when the seat already shows eight.
int AddFlowerToPlayer(PLAYER& player, int32_t nCode);
// The index of the seat's triplet of the kind, -1 when there is none.
int FindTripletOfKind(const PLAYER& player, int32_t nKind);
