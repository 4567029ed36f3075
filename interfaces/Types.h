// Plain types shared by the deliverables through the interfaces.
#pragma once

#include <cstdint>

struct Handle__; // foundation/Handle.h: three 32-bit words, passed by value
template <class T>
class CList_; // foundation/Containers.h

// A picture of the graphics engine; only the service looks inside.
struct ZMX_PICTURE;
// The service's handle of a picture: a heap cell holding one pointer to a ZMX_PICTURE.
typedef ZMX_PICTURE** tGraphic;
// The routine that frees a picture cell and its picture (installed as a handle free callback).
typedef void (*GRAPHIC_FREE_CALLBACK)(void* pCell);

// A font made by the service; freed only by `ReleaseFont`.
struct FONT_CELL;
typedef FONT_CELL* tFont;

// A parsed resource script and one node of its item tree; read only through the service.
class RC;
struct RC_ITEM_NODE;

// An off-screen 16-bit (5:5:5) frame, made and freed only through the service.
struct SCREEN_BUFFER {
    uint16_t* pBits; // pixel memory, rows top-down
    int32_t nWidth;
    int32_t nHeight;
    int32_t nPitch; // bytes per row
    int32_t nPenX;
    int32_t nPenY;
    uint16_t wKeyColor; // key colour given at creation
};

// Game input messages from the program to the client's GUI callback.
enum GAME_INPUT_MESSAGE : int32_t {
    GIM_LBUTTONDOWN = 2,
    GIM_LBUTTONUP = 3,
    GIM_RBUTTONDOWN = 4,
    GIM_RBUTTONUP = 5,
    GIM_MOUSEMOVE = 6,
    GIM_MOUSELEAVE = 7,
    GIM_KEYDOWN = 15,
    GIM_KEYUP = 16,
    GIM_CHAR = 17,
    GIM_LBUTTONDBLCLK = 27,
    GIM_RBUTTONDBLCLK = 28,
    GIM_NCMOUSEMOVE = 35,
};
