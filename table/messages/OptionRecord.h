// The actions the server offers the local player (server code 228): the option-function word and
// the option record built from the list of options that follows it.
#pragma once

#include <cstdint>

// Flags of the option record, in its order.
enum MAHJONG_OPTION_FLAG : int {
    OPTION_CHOW = 0,
    OPTION_PUNG,
    OPTION_EXPOSED_KONG,
    OPTION_CONCEALED_KONG,
    OPTION_ADDED_KONG,
    OPTION_WIN,
    OPTION_READY,       // the ready hand (T key)
    OPTION_READY_SHOWN, // the ready hand shown open (S key)
    OPTION_DISCARD,     // the hand is enabled for a discard
    OPTION_FLOWER,      // the hand is enabled for showing a flower
    OPTION_PASS,        // a pass sends its request
    OPTION_FLAG_COUNT,
};

// Option types of the list; each type is also the bit of the option-function word.
enum MAHJONG_OPTION_TYPE : int32_t {
    OPTION_TYPE_DISCARD = 0,
    OPTION_TYPE_FLOWER = 1,
    OPTION_TYPE_WIN_FIRST = 2,
    OPTION_TYPE_WIN_LAST = 4,
    OPTION_TYPE_ADDED_KONG = 5,
    OPTION_TYPE_CONCEALED_KONG = 6,
    OPTION_TYPE_EXPOSED_KONG = 7,
    OPTION_TYPE_CHOW_FIRST = 8,
    OPTION_TYPE_CHOW_LAST = 10,
    OPTION_TYPE_PUNG = 11,
    OPTION_TYPE_NOTHING_12 = 12,
    OPTION_TYPE_DRAW = 13,
    OPTION_TYPE_NOTHING_14 = 14,
    OPTION_TYPE_READY = 15,
    OPTION_TYPE_READY_SHOWN = 16,
    OPTION_TYPE_PASS = 17,
    OPTION_TYPE_COUNT = 18,
};

constexpr int OPTION_KIND_LIST_SIZE = 4; // concealed and added kongs: at most four of each
constexpr int OPTION_CHOW_VARIANTS = 3;

struct MAHJONG_OPTION {
    int32_t bFlag[OPTION_FLAG_COUNT];
    int32_t nChowKind[OPTION_CHOW_VARIANTS]
                     [2]; // the kinds of the two hand tiles of each variant; 0 none
    int32_t nPungKind;
    int32_t nExposedKongKind;
    int32_t nConcealedKongKind[OPTION_KIND_LIST_SIZE];
    int32_t nConcealedKongCount;
    int32_t nAddedKongKind[OPTION_KIND_LIST_SIZE];
    int32_t nAddedKongCount;
    int32_t bDrawAsked; // the list carried the draw option (13)
};

// Fills the record from the options after the count: n options, each a type and its data, read
// from the values given (count nValues). Returns the number of values the n options took. A type
// outside 0-17, a counted list longer than what is left, or an option cut short ends the parse:
// the result is -1 and the record holds what came before. A kong list that is already full
// ignores further kinds.
int ParseMahJongOptions(const int32_t* pValues, int nValues, int nOptions, MAHJONG_OPTION* pRecord);

// 1 when every value of a is equal to exactly one value of b and the lists are as long.
int IsIdentical(const int32_t* a, int na, const int32_t* b, int nb);
// 0 when b is longer than a; else 1 when at least one pair of values (one of a, one of b) is equal
// and no more such pairs than a has values.
int IsSubset(const int32_t* a, int na, const int32_t* b, int nb);
