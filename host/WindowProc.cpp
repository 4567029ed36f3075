/*
 * Turns window messages and polled key states into numbered game input messages and passes them to
 * the game entry or to a substitute sink. Shift, Control and Space go straight from WindowProc;
 * the other keys are found by UpdateKeyState, which compares the window's key state with a table
 * of cells and reports only changes. Both paths share the time of the last poll. InitWindow must
 * succeed before the poll or a screenshot does anything, since both start from MainWindow(). The
 * code also routes lobby, avatar and tooltip messages to their owners and writes numbered
 * screenshots.
 */
#include "host/WindowProc.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/AvatarQueue.h"
#include "host/MJEntry.h"
#include "host/WinMain.h"
#include "host/services/LobbyLink.h"
#include "host/services/ServiceClientW32.h"
#include "interfaces/GameKeys.h"
#include "interfaces/WindowMessages.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

// Starts as zeros, which is neither KEY_CELL_UP nor KEY_CELL_DOWN. The poll reports a press only
// from KEY_CELL_UP, so the cells have to be marked up before polling begins, or the first press of
// a key goes unreported.
uint32_t g_adwKeyState[KEY_SLOT_COUNT];
uint32_t g_dwLastKeyPoll = 0;

namespace {

// Sole owner of the window; other code gets plain pointers through MainWindow() and must not
// delete them.
std::unique_ptr<CPlatformWindow> g_pMainWindow;
GAME_INPUT_SINK g_pfnGameInputSink = nullptr;

// Single exit for numbered input. A sink replaces the game entry here only: WindowProc still calls
// g_MJEntry directly for focus, close and destroy.
void GameInput(int nMessage, intptr_t wParam, intptr_t lParam)
{
    if (g_pfnGameInputSink)
        g_pfnGameInputSink(nMessage, wParam, lParam);
    else
        g_MJEntry.GUIMessageCallback(nMessage, wParam, lParam);
}

// Reads errno, so it has to be called right after the failing step, before another library call
// can change it.
void LogLastError(const char* what) { WriteErrorLog("%s: %s", what, std::strerror(errno)); }

} // namespace

void SetGameInputSink(GAME_INPUT_SINK pfnSink) { g_pfnGameInputSink = pfnSink; }

int VirtualKeyToGameKey(int nVirtualKey, const CPlatformWindow* pWindow)
{
    switch (nVirtualKey) {
    case VK_BACK:
        return GAME_KEY_BACK;
    case VK_TAB:
        return GAME_KEY_TAB;
    case VK_RETURN:
        return GAME_KEY_ENTER;
    // The message names only "Shift", so the side comes from the window's key state. With a null
    // window the right-hand code results; the same holds for Control.
    case VK_SHIFT:
        return pWindow && pWindow->IsKeyDown(VK_LSHIFT) ? GAME_KEY_LSHIFT : GAME_KEY_RSHIFT;
    case VK_CONTROL:
        return pWindow && pWindow->IsKeyDown(VK_LCONTROL) ? GAME_KEY_LCONTROL : GAME_KEY_RCONTROL;
    case VK_ESCAPE:
        return GAME_KEY_ESCAPE;
    case VK_SPACE:
        return GAME_KEY_SPACE;
    case VK_PRIOR:
        return GAME_KEY_PRIOR;
    case VK_NEXT:
        return GAME_KEY_NEXT;
    case VK_END:
        return GAME_KEY_END;
    case VK_HOME:
        return GAME_KEY_HOME;
    case VK_LEFT:
        return GAME_KEY_LEFT;
    case VK_UP:
        return GAME_KEY_UP;
    case VK_RIGHT:
        return GAME_KEY_RIGHT;
    case VK_DOWN:
        return GAME_KEY_DOWN;
    case VK_INSERT:
        return GAME_KEY_INSERT;
    case VK_DELETE:
        return GAME_KEY_DELETE;
    default:
        break;
    }
    // Digits and capital letters keep their character code as game key code, so 'A' stays 65.
    if (nVirtualKey >= '0' && nVirtualKey <= '9') return nVirtualKey;
    if (nVirtualKey >= 'A' && nVirtualKey <= 'Z') return nVirtualKey;
    if (nVirtualKey >= VK_F1 && nVirtualKey <= VK_F12) return GAME_KEY_F1 + (nVirtualKey - VK_F1);
    return GAME_KEY_OTHER;
}

int CharToGameChar(int nChar)
{
    if (nChar == 8) return GAME_CHAR_BACK;
    if (nChar == 27) return GAME_CHAR_ESCAPE;
    return nChar;
}

// Packs three ranges of codes into consecutive slots: 1 to 41 become 0 to 40, 48 to 57 become 41
// to 50, and 65 to 159 become 51 to 145. For example 'A' (65) lands in slot 51. Codes in the gaps,
// and the "no key" code 160, give -1, which callers must test before indexing.
int GameKeyToSlot(int nGameKey)
{
    if (nGameKey >= 1 && nGameKey <= 41) return nGameKey - 1;
    if (nGameKey >= 48 && nGameKey <= 57) return nGameKey - 7;
    if (nGameKey >= 65 && nGameKey <= 159) return nGameKey - 14;
    return -1;
}

// Built once, on the first call. Shift, Control and Space are left out because WindowProc reports
// them from their own messages; adding them here would report them twice. The order also decides
// which key is reported first when several change within one poll.
const std::vector<int>& PolledKeys()
{
    static const std::vector<int> keys = [] {
        std::vector<int> k;
        for (int c = 'A'; c <= 'Z'; ++c) k.push_back(c);
        for (int c = '0'; c <= '9'; ++c) k.push_back(c);
        for (int v : {VK_TAB, VK_RETURN, VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
                      VK_HOME, VK_END, VK_INSERT})
            k.push_back(v);
        for (int v = VK_F1; v <= VK_F12; ++v) k.push_back(v);
        for (int v : {VK_ESCAPE, VK_PRIOR, VK_NEXT}) k.push_back(v);
        return k;
    }();
    return keys;
}

// Centres the outer window, then lifts it by the caption height. With a 1920 x 1080 screen, frame
// totals 16 and 39, a caption of 23 and an 800 x 600 client, the size is 816 x 639, x is 960 - 408
// = 552 and y is 540 - 319 - 23 = 198.
WINDOW_PLACE PlaceWindow(int nScreenWidth, int nScreenHeight, int nFrameWidth, int nFrameHeight,
                         int nCaptionHeight, int nClientWidth, int nClientHeight)
{
    WINDOW_PLACE place;
    place.width = nFrameWidth + nClientWidth;
    place.height = nFrameHeight + nClientHeight;
    place.x = nScreenWidth / 2 - place.width / 2;
    place.y = nScreenHeight / 2 - place.height / 2 - nCaptionHeight;
    return place;
}

CPlatformWindow* InitWindow(void* hInstance, int bFramed)
{
    ZGUARD_BEGIN
    std::unique_ptr<CPlatformWindow> window =
        CPlatformWindow::Create("Tilmora", bFramed != 0, 800, 600, &WindowProc);
    if (!window) {
        WriteErrorLog("InitWindow: RegisterClassEx fail!");
        return nullptr;
    }
    int l, t, r, b;
    window->GetFrame(l, t, r, b);
    // The caption is the part of the top frame above the plain border.
    const int caption = bFramed ? std::max(0, t - b) : 0;
    WINDOW_PLACE place =
        PlaceWindow(window->ScreenWidth(), window->ScreenHeight(), l + r, t + b, caption);
    window->Move(place.x, place.y, place.width, place.height);
    // Stored only after the move, so messages handled during creation or placement still find
    // MainWindow() null and a key poll then does nothing.
    g_pMainWindow = std::move(window);
    return g_pMainWindow.get();
    ZGUARD_END(WriteErrorLog, "InitWindow(%p)", hInstance)
}

CPlatformWindow* MainWindow()
{
    // The object outlives the real window, hence the IsWindow test: after DestroyMainWindow the
    // pointer is still set but callers get null.
    return g_pMainWindow && g_pMainWindow->IsWindow() ? g_pMainWindow.get() : nullptr;
}

void DestroyMainWindow()
{
    // The object itself stays until the process ends: other threads may still try to post to it,
    // which then fails.
    if (g_pMainWindow) g_pMainWindow->Destroy();
}

void UpdateKeyState()
{
    ZGUARD_BEGIN
    CPlatformWindow* window = MainWindow();
    // Without the focus the cells keep their values; a key released meanwhile is reported as
    // released by the first poll after the focus returns.
    if (!window || !window->HasFocus()) return;
    const uint32_t now = ClockMilliseconds();
    // Unsigned subtraction stays right when the millisecond clock wraps past zero. A gap of
    // exactly 50 is still too short.
    if (now - g_dwLastKeyPoll <= 50) return;
    // Set before the loop, so that a poll started from within an input handler returns at once
    // while the 50 ms last.
    g_dwLastKeyPoll = now;
    for (int vk : PolledKeys()) {
        const int code = VirtualKeyToGameKey(vk, window);
        const int slot = GameKeyToSlot(code);
        if (slot < 0) continue;
        if (window->IsKeyDown(vk)) {
            // Only the change from up to down is reported, so a held key gives one message 15, and
            // a held F12 one picture.
            if (g_adwKeyState[slot] == KEY_CELL_UP) {
                GameInput(15, code, 0);
                if (vk == VK_F12) SaveScreenShot();
            }
            g_adwKeyState[slot] = KEY_CELL_DOWN;
        } else {
            if (g_adwKeyState[slot] == KEY_CELL_DOWN) GameInput(16, code, 0);
            g_adwKeyState[slot] = KEY_CELL_UP;
        }
    }
    ZGUARD_END(WriteErrorLog, "UpdateKeyState")
}

intptr_t WindowProc(CPlatformWindow* pWindow, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (message) {
    case WM_DESTROY:
        g_MJEntry.OnExit();
        break;
    case WM_SETFOCUS:
        g_MJEntry.OnSetFocus();
        break;
    case WM_KILLFOCUS:
        g_MJEntry.OnKillFocus();
        break;
    // Returns without destroying anything.
    case WM_CLOSE:
        // Only a request: the client decides, and the loop ends once both quit flags are set.
        g_MJEntry.OnQuitGame();
        return 0;
    case WM_COPYDATA:
        // The record belongs to the sender of the message; the reply is 1 even when the pointer is
        // null.
        if (const auto* record = reinterpret_cast<const COPYDATA_RECORD*>(lParam))
            LobbyLink().OnCopyData(static_cast<uint32_t>(record->dwData), record->lpData,
                                   record->cbData);
        return 1;
    case WM_NOTIFY:
        if (auto* request = reinterpret_cast<TOOLTIP_TEXT_REQUEST*>(lParam);
            request && request->code == TTN_GETDISPINFOA)
            request->pszText = ServiceObject().GetToolTipText();
        break;
    case WM_NCMOUSEMOVE:
        GameInput(35, 0, lParam);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // These keys bypass the cell table, so each key-down message gives its own message 15.
        // Setting the poll time also holds back the next poll of the other keys by more than 50
        // ms.
        if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_SPACE) {
            GameInput(message == WM_KEYDOWN ? 15 : 16,
                      VirtualKeyToGameKey(static_cast<int>(wParam), pWindow), lParam);
            g_dwLastKeyPoll = ClockMilliseconds();
        } else {
            // The message serves only as a prompt to poll: its key is not looked at, and the time
            // limit still applies.
            UpdateKeyState();
        }
        break;
    case WM_CHAR:
        GameInput(17, CharToGameChar(static_cast<int>(wParam)), lParam);
        break;
    case WM_MOUSEMOVE:
        GameInput(6, static_cast<intptr_t>(wParam), lParam);
        if (ServiceObject().IsToolTipActive()) ServiceObject().RelayToolTipEvent(wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        GameInput(2, static_cast<intptr_t>(wParam), lParam);
        break;
    case WM_LBUTTONUP:
        GameInput(3, static_cast<intptr_t>(wParam), lParam);
        break;
    case WM_LBUTTONDBLCLK:
        GameInput(27, static_cast<intptr_t>(wParam), lParam);
        break;
    case WM_RBUTTONDOWN:
        GameInput(4, static_cast<intptr_t>(wParam), lParam);
        break;
    case WM_RBUTTONUP:
        GameInput(5, static_cast<intptr_t>(wParam), lParam);
        break;
    case WM_RBUTTONDBLCLK:
        GameInput(28, static_cast<intptr_t>(wParam), lParam);
        break;
    case LM_PHOTO_ARRIVAL:
        OnPhotoArrival(static_cast<int>(wParam), reinterpret_cast<DeviceBitmap*>(lParam));
        break;
    case LM_CONNECT_GAMESERVER:
        if (LobbyLink().OnConnectGameServer() != 1)
            return static_cast<intptr_t>(static_cast<int32_t>(0x80000000u));
        break;
    case LM_AVATAR_ARRIVAL:
        // The queue is null until the main loop has set it up; an arrival before that is dropped.
        if (CAvatarQueue* queue = AvatarQueue()) queue->OnArrival(wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
    ZGUARD_END(WriteErrorLog, "WindowProc(%p, %d, %d, %d)", static_cast<void*>(pWindow),
               static_cast<int>(message), static_cast<int>(wParam), static_cast<int>(lParam))
}

// ---- Screenshots ----

int NextScreenShotNumber(const std::string& folder)
{
    std::vector<std::string> names;
    if (!ListFolder(folder, names)) return 0;
    bool any = false;
    long best = 0;
    for (const std::string& name : names) {
        // Eight characters are the "Zarn" and ".bmp" parts alone; the length test also keeps both
        // substr calls in range.
        if (name.size() < 8 || !EqualNoCaseBig5(name.substr(0, 4), "Zarn") ||
            !EqualNoCaseBig5(name.substr(name.size() - 4), ".bmp"))
            continue;
        any = true;
        // The highest number so far wins, so that no earlier picture is ever written over.
        std::string digits = name.substr(4, name.size() - 8);
        // Nine digits at most keep the value, and the value plus one, within a 32-bit int. Names
        // with no usable number are skipped here but have already set the flag, so a folder
        // holding only "Zarn.bmp" gives 1, not 0.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), ::isdigit))
            continue;
        best = std::max(best, std::strtol(digits.c_str(), nullptr, 10));
    }
    // With "Zarn0007.bmp" and "Zarn12.bmp" the result is 13; gaps in the numbering are not filled.
    return any ? static_cast<int>(best + 1) : 0;
}

void SaveScreenShot()
{
    CPlatformWindow* window = MainWindow();
    if (!window) return;
    const std::string folder = ResolvePath("..\\Picture");
    if (!NativePathExists(folder.c_str()) && !MakeFolder(folder, 0755)) {
        LogLastError("SaveScreenShot: CreateDirectory");
        return;
    }
    const int n = NextScreenShotNumber(folder);
    int width = 0, height = 0;
    if (SCREEN_BUFFER* buffer = ServiceObject().GetScreenBuffer()) {
        width = buffer->nWidth;
        height = buffer->nHeight;
    } else {
        window->GetClientSize(width, height); // no screen buffer yet: the client area
    }
    char path[64];
    // Four digits are a minimum: 7 gives "Zarn0007.bmp", while 12345 keeps all five.
    std::snprintf(path, sizeof path, "..\\Picture\\Zarn%04d.bmp", n);
    DeviceBitmap bitmap = window->CaptureClient(width, height);
    std::unique_ptr<BITMAP_INFO> info(MakeBitmapInfo(bitmap));
    // A null header means no file is written, and nothing is logged here.
    if (info) WriteBitmapFile(path, info.get(), bitmap);
}
