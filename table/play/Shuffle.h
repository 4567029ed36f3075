// The shuffle phase's record of an exchange: the tiles the server deals in for those put aside,
// with their count. The shuffle screen gets it with its exchange notice and reads no further
// than the count.
#pragma once

#include "table/model/Player.h"

#include <cstdint>

struct SHUFFLE_EXCHANGE {
    int32_t nCount = 0;
    int32_t anTile[PRIVATE_HAND_SIZE] = {};
};
