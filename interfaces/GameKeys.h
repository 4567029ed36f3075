// The game's key codes: the numbers the program hands the client library with a key going down or
// up (its own numbering, not the desktop's virtual keys) and that the widgets compare against.
// Digits and letters are their ASCII codes ('0'-'9', 'A'-'Z'); F1 to F12 are GAME_KEY_F1 + 0 to 11.
#pragma once

#include <cstdint>

enum : int32_t {
    GAME_KEY_BACK = 5,
    GAME_KEY_TAB = 6,
    GAME_KEY_ENTER = 8,
    GAME_KEY_ESCAPE = 21,
    GAME_KEY_SPACE = 26,
    GAME_KEY_PRIOR = 27,
    GAME_KEY_NEXT = 28,
    GAME_KEY_END = 29,
    GAME_KEY_HOME = 30,
    GAME_KEY_LEFT = 31,
    GAME_KEY_UP = 32,
    GAME_KEY_RIGHT = 33,
    GAME_KEY_DOWN = 34,
    GAME_KEY_INSERT = 39,
    GAME_KEY_DELETE = 40,
    GAME_KEY_F1 = 118,
    GAME_KEY_F12 = 129,
    GAME_KEY_LSHIFT = 144,
    GAME_KEY_RSHIFT = 145,
    GAME_KEY_LCONTROL = 146,
    GAME_KEY_RCONTROL = 147,
    GAME_KEY_OTHER = 160, // every key without a code of its own
};

// Characters the program changes before handing them on: backspace and escape.
enum : int32_t {
    GAME_CHAR_BACK = 11,
    GAME_CHAR_ESCAPE = 12,
};
