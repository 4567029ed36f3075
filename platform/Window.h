// The platform window: one top-level window with the message semantics the program is written
// for, on one of two backends chosen at start-up by the setting TILMORA_BACKEND:
//   - "desktop" (the default): an SDL2 window, its mouse, keyboard, text input, focus, cursor and
//     message boxes, frames presented through a streaming texture;
//   - "headless": no display; input comes from a script (TILMORA_HEADLESS_SCRIPT) or from the
//     calling test, frames are captured, message boxes are recorded and answered at once, and the
//     program's clock (platform/Clock.h) is a settable reading that sleeping moves on.
//
// Message semantics kept from the desktop toolkit the program was designed on:
//   - PeekMessage first dispatches every pending sent message (close requests, focus changes and
//     whatever the sent-message hook serves, such as copy-data from other processes) straight to the
//     window procedure; then it removes at most one posted or input message (posted ones first);
//   - the second press of a double click arrives as a double-click message in place of the press;
//   - a key press gives a key message, then, for control keys, its character message; text arrives
//     as character messages, one per Big5 byte;
//   - closing the window is a request (WM_CLOSE sent to the procedure), never the end by itself;
//   - consecutive pointer motion is coalesced; motion outside the client area is not reported, and a
//     press at a new position is preceded by a move there;
//   - PostMessage may be called from any thread.
#pragma once

#include "interfaces/DeviceBitmap.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Window messages (the numbering the program's logs and traces use).
enum : uint32_t {
    WM_NULL = 0x0000,
    WM_DESTROY = 0x0002,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_COPYDATA = 0x004A,
    WM_NOTIFY = 0x004E,
    WM_NCMOUSEMOVE = 0x00A0,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_USER = 0x0400,
};

// Key flags in the word parameter of pointer messages.
enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08 };

// Virtual keys: letters and digits are their upper-case ASCII codes.
enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F12 = 0x7B,
    VK_LSHIFT = 0xA0,
    VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3,
};

// The tool tip asks the window procedure for its text with WM_NOTIFY and this record.
inline constexpr int32_t TTN_GETDISPINFOA = -520;
struct TOOLTIP_TEXT_REQUEST {
    int32_t code = TTN_GETDISPINFOA;
    const char* pszText = nullptr; // the procedure points it at the text
};

// Message box styles and answers.
enum : uint32_t { MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ICONSTOP = 0x10 };
enum : int { IDOK = 1, IDCANCEL = 2 };

// One input happening as a backend reports it, before it becomes window messages.
enum class InputKind {
    Motion,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Text,
    FocusGained,
    FocusLost,
    Close,
    Quit,
    PointerLeft // the pointer left the client area
};
struct InputEvent {
    InputKind kind = InputKind::Motion;
    int x = 0, y = 0; // pointer events: client coordinates
    int button = 0;   // 1 left, 2 right (others are not reported)
    int clicks = 1;   // presses in a row counted by the backend
    int vk =
        0; // key events: the virtual key (VK_LSHIFT/VK_RSHIFT, VK_LCONTROL/VK_RCONTROL for the sides)
    bool repeat = false; // key events: auto-repeat
    std::string text;    // Text: UTF-8
};

struct WindowMessage {
    uint32_t message = WM_NULL;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool bPosted = false; // came from PostMessage (not from input)
    int nSideKey = 0;     // key messages: the sided virtual key whose state changes when taken
};

// What a backend does; CPlatformWindow holds the message semantics above it.
class CWindowBackend {
public:
    virtual ~CWindowBackend() {}
    // Makes the hidden window with a client area of the size given; false when it cannot.
    virtual bool Create(const std::string& titleUtf8, bool framed, int clientWidth,
                        int clientHeight) = 0;
    virtual void Destroy() = 0;
    // The next input happening, false when none is waiting.
    virtual bool PollInput(InputEvent& event) = 0;
    virtual void SetTitle(const std::string& titleUtf8) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // The client area's origin on the screen and its size.
    virtual void SetClientRect(int x, int y, int width, int height) = 0;
    virtual void GetClientRect(int& x, int& y, int& width, int& height) const = 0;
    // Frame sizes around the client area: left, top (with the caption), right, bottom.
    virtual void GetFrame(int& left, int& top, int& right, int& bottom) const = 0;
    virtual void GetScreenSize(int& width, int& height) const = 0;
    // The pointer in client coordinates; false when the backend cannot tell.
    virtual bool GetPointer(int& x, int& y) const = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // A 5:5:5 frame drawn at (0, 0) at its own size.
    virtual void Present(const uint16_t* bits, int width, int height, int pitch) = 0;
    // True while the window still shows the last frame it was given (nothing has uncovered,
    // resized or re-shown it since): a frame equal to that one is then not handed over again.
    virtual bool ShowsLastFrame() const { return false; }
    // A frame of the same size as the one the window shows, differing from it only in the rows
    // firstRow to endRow - 1; a backend may hand over just those.
    virtual void PresentRows(const uint16_t* bits, int width, int height, int pitch, int firstRow,
                             int endRow)
    {
        Present(bits, width, height, pitch);
    }
    // A stop or plain box; IDOK or IDCANCEL.
    virtual int MessageBox(const std::string& textBig5, const std::string& captionBig5,
                           uint32_t style) = 0;
    virtual void SetToolTip(const char* textBig5) {}
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Another thread posted a message.
    virtual void Wake() {}
};

// The backend the setting TILMORA_BACKEND asks for.
bool HeadlessBackendConfigured();
std::unique_ptr<CWindowBackend> MakeConfiguredBackend();
std::unique_ptr<CWindowBackend> MakeDesktopBackend();

class CPlatformWindow;
typedef intptr_t (*WINDOW_PROC)(CPlatformWindow* pWindow, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);

class CPlatformWindow {
public:
    // A hidden window whose client area has the size given; null when the backend cannot make one.
    static std::unique_ptr<CPlatformWindow>
    Create(const char* titleBig5, bool framed, int clientWidth, int clientHeight, WINDOW_PROC proc,
           std::unique_ptr<CWindowBackend> backend = nullptr);
    ~CPlatformWindow();
    CPlatformWindow(const CPlatformWindow&) = delete;
    CPlatformWindow& operator=(const CPlatformWindow&) = delete;

    // ---- Messages ----
    // Dispatches pending sent messages, then removes one posted or input message into msg.
    bool PeekMessage(WindowMessage& msg);
    intptr_t DispatchMessage(const WindowMessage& msg);
    // Calls the window procedure now.
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Queues a message; any thread. False once the window is destroyed.
    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Called at the start of every PeekMessage: serves sent messages of other sources.
    void SetSentMessageHook(std::function<void()> hook) { m_sentHook = std::move(hook); }
    // WM_DESTROY to the procedure, then the window goes. Posting fails from then on.
    void Destroy();
    bool IsWindow() const;

    // ---- Input state, as of the last message taken ----
    bool HasFocus() const { return m_bFocus; }
    bool IsKeyDown(int vk) const { return vk >= 0 && vk < 256 && m_abyKeyDown[vk]; }
    bool IsKeyToggled(int vk) const { return vk >= 0 && vk < 256 && m_abyToggled[vk]; }
    // The pointer in client coordinates (false when unknown): while it is over the client area,
    // where the window's own pointer events put it; outside, where the backend finds it.
    bool GetCursorPos(int& x, int& y) const;
    // The display counter of the cursor: +1 or -1; the cursor shows while it is 0 or more.
    int ShowCursor(bool show);
    int CursorCounter() const { return m_nCursorCounter; }

    // ---- The window ----
    void SetTitle(const char* titleBig5);
    // True when the window was visible before.
    bool Show(bool show);
    bool IsVisible() const { return m_backend->IsVisible(); }
    // Outer rectangle (frame included) on the screen.
    void GetWindowRect(int& x, int& y, int& width, int& height) const;
    void GetClientSize(int& width, int& height) const;
    // Moves and sizes the outer rectangle; false for a size below 1.
    bool Move(int x, int y, int width, int height);
    void GetFrame(int& left, int& top, int& right, int& bottom) const
    {
        m_backend->GetFrame(left, top, right, bottom);
    }
    int ScreenWidth() const;
    int ScreenHeight() const;

    // ---- Drawing ----
    void Present(const uint16_t* bits, int width, int height, int pitch);
    // The client area as last presented, 32 bits a pixel, width x height (black where no frame was).
    DeviceBitmap CaptureClient(int width, int height) const;
    int FramesPresented() const { return m_nFrames; }

    // ---- Boxes, tool tip, sleeping ----
    int MessageBox(const char* textBig5, const char* captionBig5, uint32_t style);
    // Switches the tracked tool tip on (its text asked of the procedure) or off.
    void TrackToolTip(bool on);
    void Sleep(uint32_t milliseconds) { m_backend->Sleep(milliseconds); }

    CWindowBackend& Backend() { return *m_backend; }

    // Translation of one input happening into queued messages (tests feed it directly).
    void Translate(const InputEvent& event);

private:
    CPlatformWindow() = default;
    void Drain();
    void QueueInput(uint32_t message, uintptr_t wParam, intptr_t lParam, int sideKey = 0);
    void QueueChars(const std::string& big5);
    void TakeKeyState(const WindowMessage& msg);
    uintptr_t PointerFlags() const;

    std::unique_ptr<CWindowBackend> m_backend;
    WINDOW_PROC m_proc = nullptr;
    std::function<void()> m_sentHook;

    mutable std::mutex m_postLock; // guards m_posted and m_bDestroyed
    std::deque<WindowMessage> m_posted;
    bool m_bDestroyed = false;

    std::deque<WindowMessage> m_input;
    bool m_bFocus = false;
    uint8_t m_abyKeyDown[256] = {};
    uint8_t m_abyToggled[256] = {};
    // Translation-time state.
    uint32_t m_dwButtons = 0;
    bool m_bRawControl = false;
    bool m_bRawShift = false;
    bool m_bHaveMove = false;
    int m_nMoveX = 0, m_nMoveY = 0;
    int m_nPointerX = -1, m_nPointerY = -1;
    bool m_bPointerInside = false; // a pointer event put it over the client area, none took it out
    int m_nClientWidth = 0, m_nClientHeight = 0;

    int m_nCursorCounter = 0;
    std::vector<uint16_t> m_frame;
    int m_nFrameWidth = 0, m_nFrameHeight = 0;
    int m_nFrames = 0;
};

// The program's main window, for the services that act on it (null while there is none).
void SetMainPlatformWindow(CPlatformWindow* pWindow);
CPlatformWindow* MainPlatformWindow();

// A message box owned by the window given, or by none (before the window exists).
int ShowMessageBox(CPlatformWindow* pOwner, const char* textBig5, const char* captionBig5,
                   uint32_t style);

// Big5 text to UTF-8, and UTF-8 to Big5 (characters Big5 cannot hold are dropped).
std::string Big5ToUtf8(const std::string& big5);
std::string Utf8ToBig5(const std::string& utf8);
