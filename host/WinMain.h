// The program's spine: start-up, the main loop and shut-down, all on the main thread.
#pragma once

#include "host/QuelbeApi.h"
#include "interfaces/DeviceBitmap.h"
#include "interfaces/VekResEntries.h"
#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <string>

class CAvatarQueue;

// -1 when a start-up step fails (after its box), 0 otherwise. The previous instance and the show
// command are not used.
int WinMain(void* hInstance, void* hPrevInstance, const char* pszCmdLine, int nShowCmd);

// Loads the resource and avatar libraries, reads the resource tables and the start-up texts and
// marks every key up; 0, or 0x80000000 on failure.
int32_t InitWin32Env();

// Order 0: "..\Name.dll" first, then "Name.dll" by the library search; order 1 the other way
// round. 1 when loaded and bound (also when already loaded), else 0.
int LoadVekRes(int nOrder);
void FreeVekRes();
int LoadQuelbe(int nOrder);
void FreeQuelbe();
// The resource library's entry points in binding order (interfaces/VekResEntries.h; the optional
// ones may be null) and the avatar library's.
extern const char* const g_apszVekResEntries[VEKRES_ENTRY_COUNT];
void* VekResEntry(int nIndex);
const QuelbeApi& BoundQuelbe();

// The audio device on the window (normal cooperative level); 0, or 0x80000000 without one.
int32_t InitDirectSound(CPlatformWindow* pWindow);

// Presents the client's screen buffer in the main window; 0.
int Render();

// The fourteen start-up texts (numbered texts 254 to 267).
extern std::string g_astrStartupText[14];

// The single-instance lock "Tilmora_mutex": a per-user lock file. Take: 1 taken, 0 held by
// another process, -1 when the lock file cannot be made (the start goes on).
std::string SingleInstanceLockPath();
int TakeSingleInstanceLock();
void ReleaseSingleInstanceLock();

// The avatar queue of the main loop (null until the window exists).
CAvatarQueue* AvatarQueue();
// LM_PHOTO_ARRIVAL: a portrait of a user arrived (the program takes the bitmap over).
void OnPhotoArrival(int nUser, DeviceBitmap* pBitmap);

// ---- The main loop ----
// What one pass drives; the program's own target is the game entry with the idle steps.
class CMainLoopTarget {
public:
    virtual ~CMainLoopTarget() {}
    virtual int IsQuitGame() = 0;
    virtual void Update() = 0;
    virtual void UpdateKeyState() = 0;
    // False when a received avatar list could not be processed: the loop then ends.
    virtual bool AvatarStep() = 0;
    virtual int IsRedrawRequested() = 0;
    virtual void ClearRedrawRequest() = 0;
    virtual void UpdateGraphic() = 0;
    virtual void Render() = 0;
    // Whether the "SystemCursor" setting is on.
    virtual bool SystemCursorOn() = 0;
};

struct MAIN_LOOP_STATE {
    bool bFirstFrame = true;
    uint32_t dwLastFrame = 0;
    int bSystemCursor = 0; // 1 once the loop has shown the system cursor for the pointer leaving
};

enum class LOOP_PASS { Quit, Message, Idle };
// One pass: the quit test, the pump, then one message, or, when none is waiting, the idle steps
// (key poll, avatar step, frame step, cursor step, a 1 ms sleep).
LOOP_PASS MainLoopPass(CPlatformWindow& window, MAIN_LOOP_STATE& state, CMainLoopTarget& target);
// The cursor step alone. The setting is asked for only when the pointer comes back into the window
// (it is read from the settings file, and the step runs on every idle pass).
void CursorStep(CPlatformWindow& window, MAIN_LOOP_STATE& state,
                const std::function<bool()>& systemCursorOn);
void CursorStep(CPlatformWindow& window, MAIN_LOOP_STATE& state, bool bSystemCursorOn);
