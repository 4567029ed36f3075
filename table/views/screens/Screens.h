// A screen of the table as the game object opens it: its dialog id and procedure, the member
// that keeps it, modal or not, and whether it takes the keyboard focus.
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

class CGObject;
class CZarn;

enum ZARN_SCREEN_KIND : int32_t {
    SCREEN_MODELESS, // shown; the focus when asked for
    SCREEN_MODAL,    // takes the input until it ends
};

struct ZARN_SCREEN {
    int32_t nID;
    GUICALLBACK pfnProc;
    CGObject* CZarn::*pMember; // null: not kept
    ZARN_SCREEN_KIND eKind;
    int32_t bFocus;
};
