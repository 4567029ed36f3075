// The main window and its input: the window procedure that turns window messages into the game
// input messages of the client, the game key codes, the key poll and the screenshot key.
#pragma once

#include "graphics/BitmapWriter.h"
#include "interfaces/DeviceBitmap.h"
#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <vector>

// Key-state table: one cell per game key slot, 0x101 up, 0x100 down.
inline constexpr int KEY_SLOT_COUNT = 161;
inline constexpr uint32_t KEY_CELL_UP = 0x101;
inline constexpr uint32_t KEY_CELL_DOWN = 0x100;
extern uint32_t g_adwKeyState[KEY_SLOT_COUNT];
// Multimedia time of the last key poll (or of the last Shift, Control or Space message).
extern uint32_t g_dwLastKeyPoll;

// The game key code of a virtual key (160 for none); Shift and Control are told apart by whether
// the left key is down in the window's key state.
int VirtualKeyToGameKey(int nVirtualKey, const CPlatformWindow* pWindow);
// The game character code: the character itself, Backspace 8 -> 11, Escape 27 -> 12.
int CharToGameChar(int nChar);
// The slot of a game key code, or -1.
int GameKeyToSlot(int nGameKey);
// The 62 polled keys, in polling order.
const std::vector<int>& PolledKeys();

// Makes the hidden main window (class and title "Tilmora"), its client area 800 x 600, centred;
// framed: a captioned window with a system menu and a minimise box, else a bare pop-up. Null when
// the window cannot be made.
CPlatformWindow* InitWindow(void* hInstance, int bFramed);
// The window InitWindow made (null before and after it).
CPlatformWindow* MainWindow();
// Destroys the main window (its WM_DESTROY reaches the procedure first).
void DestroyMainWindow();

// Where the outer window goes so that its client area is centred as the program places it.
struct WINDOW_PLACE {
    int x, y, width, height;
};
WINDOW_PLACE PlaceWindow(int nScreenWidth, int nScreenHeight, int nFrameWidth, int nFrameHeight,
                         int nCaptionHeight, int nClientWidth = 800, int nClientHeight = 600);

intptr_t WindowProc(CPlatformWindow* pWindow, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Polls the keys (at most every 50 ms, only while the main window has the focus).
void UpdateKeyState();

// Game input messages go to the game entry; a test can take them instead (null: the entry).
typedef void (*GAME_INPUT_SINK)(int nMessage, intptr_t wParam, intptr_t lParam);
void SetGameInputSink(GAME_INPUT_SINK pfnSink);

// The copy-data record a WM_COPYDATA message points at.
struct COPYDATA_RECORD {
    uintptr_t dwData; // the kind
    uint32_t cbData;
    const void* lpData;
};

// ---- Screenshots ----
// The number of the next screenshot in a folder: one above the highest "Zarn<number>.bmp" there
// (any letter case), or 0 when there is none.
int NextScreenShotNumber(const std::string& folder);
// Writes the main window's client area to "..\Picture\Zarn%04d.bmp" (the folder made when missing).
void SaveScreenShot();
