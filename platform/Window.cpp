/*
 * Puts a message-driven window in the manner of Win32 on top of an exchangeable backend. Events
 * polled from the backend are translated into messages that wait in an input queue, while posted
 * messages wait in a second queue under a lock; PeekMessage serves the posted ones first and
 * updates the key tables as it hands out a key message. Focus and close events bypass both queues
 * and reach the window procedure at once. Frames are 16-bit pixels, and a copy of the last one
 * decides which rows the backend is given. Titles and typed text are UTF-8 at the backend and Big5
 * on the program's side.
 */
#include "platform/Window.h"

#include "platform/TextCodec.h"
#include "platform/WindowHeadless.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Not an owner: the window's Destroy and its destructor clear the pointer when it is theirs.
std::atomic<CPlatformWindow*> g_pMainWindow{nullptr};

// Key data of a key message: repeat count 1, bit 30 the previous state, bit 31 a release.
intptr_t KeyData(bool release, bool repeat)
{
    // A first press gives 1, an auto-repeat 0x40000001, a release 0xC0000001. The cast through
    // int32_t extends the sign, so a release is negative in a 64-bit intptr_t as well.
    uint32_t data = 1;
    if (release || repeat) data |= 1u << 30;
    if (release) data |= 1u << 31;
    return static_cast<intptr_t>(static_cast<int32_t>(data));
}

// Packs y into the upper and x into the lower 16 bits, as Win32 mouse messages do: (5, 3) gives
// 0x00030005. The masks keep a negative x from spilling into the half of y.
intptr_t PointerParam(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                 static_cast<uint32_t>(x & 0xFFFF));
}

// The generic virtual key of a sided one.
int GenericKey(int vk)
{
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
    return vk;
}

// Writes the shortest UTF-8 form of cp: U+7D30 takes the three-byte branch and becomes E7 B4 B0.
// The caller passes at most 0x10FFFF.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 character at i; a malformed byte is skipped (returns false).
bool NextUtf8(const std::string& s, size_t& i, uint32_t& cp)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    // A sequence that would run past the end is treated like a bad lead byte. One byte is skipped,
    // so i grows on each call and the caller's loop ends.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return false;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is looked at again
        // and may begin a character of its own.
        if ((t & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += 1 + extra;
    // A surrogate or a value above 0x10FFFF is refused after i has moved behind the whole
    // sequence.
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

} // namespace

std::string Big5ToUtf8(const std::string& big5)
{
    std::u16string units = Big5ToUtf16(big5);
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair into one code point: D840 DC0B gives 0x10000 + (0x40 << 10) +
            // 0x0B = 0x2000B. The extra step of i keeps the second half from being written by
            // itself.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::string Utf8ToBig5(const std::string& utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        if (!NextUtf8(utf8, i, cp)) continue;
        // ASCII goes round the converter. Otherwise a question mark that was really typed would be
        // dropped by the "?" test below.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        std::u16string units;
        if (cp >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
        std::string big5 = Utf16ToBig5(units);
        if (big5 == "?") continue; // Big5 cannot hold it: dropped
        out += big5;
    }
    return out;
}

bool HeadlessBackendConfigured()
{
    const char* backend = std::getenv("TILMORA_BACKEND");
    return backend && std::strcmp(backend, "headless") == 0;
}

std::unique_ptr<CWindowBackend> MakeConfiguredBackend()
{
    // The environment is read anew on each call, and only the exact word "headless" selects this
    // backend.
    if (HeadlessBackendConfigured()) return std::make_unique<CHeadlessBackend>();
    return MakeDesktopBackend();
}

void SetMainPlatformWindow(CPlatformWindow* pWindow) { g_pMainWindow.store(pWindow); }
CPlatformWindow* MainPlatformWindow() { return g_pMainWindow.load(); }

int ShowMessageBox(CPlatformWindow* pOwner, const char* textBig5, const char* captionBig5,
                   uint32_t style)
{
    if (pOwner) return pOwner->MessageBox(textBig5, captionBig5, style);
    // Without an owner a backend is made for this one box and destroyed on return. Create is not
    // called on it, so a backend has to be able to show a box without a window.
    std::unique_ptr<CWindowBackend> backend = MakeConfiguredBackend();
    return backend->MessageBox(textBig5 ? textBig5 : "", captionBig5 ? captionBig5 : "", style);
}

// ---- CPlatformWindow ----

std::unique_ptr<CPlatformWindow> CPlatformWindow::Create(const char* titleBig5, bool framed,
                                                         int clientWidth, int clientHeight,
                                                         WINDOW_PROC proc,
                                                         std::unique_ptr<CWindowBackend> backend)
{
    // A backend passed in is used and owned; otherwise the configured one is made. The window
    // object comes into being only after the backend has created its window, so a failure returns
    // null and releases the backend. The procedure gets no message about the creation.
    if (!backend) backend = MakeConfiguredBackend();
    if (!backend || clientWidth < 1 || clientHeight < 1) return nullptr;
    if (!backend->Create(Big5ToUtf8(titleBig5 ? titleBig5 : ""), framed, clientWidth, clientHeight))
        return nullptr;
    std::unique_ptr<CPlatformWindow> window(new CPlatformWindow);
    window->m_backend = std::move(backend);
    window->m_proc = proc;
    window->m_nClientWidth = clientWidth;
    window->m_nClientHeight = clientHeight;
    return window;
}

CPlatformWindow::~CPlatformWindow()
{
    // Unlike Destroy, this sends no WM_DESTROY. The backend's Destroy is called even if
    // CPlatformWindow::Destroy has already done so, so a backend must accept a second call.
    if (MainPlatformWindow() == this) SetMainPlatformWindow(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_bDestroyed = true;
    }
    if (m_backend) m_backend->Destroy();
}

bool CPlatformWindow::IsWindow() const
{
    std::lock_guard<std::mutex> lock(m_postLock);
    return !m_bDestroyed;
}

void CPlatformWindow::Destroy()
{
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        if (m_bDestroyed) return;
    }
    // Sent with m_postLock released, because the handler may call PostMessage or IsWindow, which
    // take the same lock. The window still counts as alive during the message.
    SendMessage(WM_DESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_bDestroyed = true;
        // Posted messages not yet fetched are discarded; setting the flag under the same lock
        // means that none can be added afterwards by PostMessage.
        m_posted.clear();
    }
    if (MainPlatformWindow() == this) SetMainPlatformWindow(nullptr);
    m_backend->Destroy();
}

// Runs the procedure directly on the calling thread, past both queues. Without a procedure the
// result is 0.
intptr_t CPlatformWindow::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return m_proc ? m_proc(this, message, wParam, lParam) : 0;
}

bool CPlatformWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        if (m_bDestroyed) return false;
        WindowMessage msg;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.bPosted = true;
        m_posted.push_back(msg);
    }
    // Called once the message is in the queue and the lock is free, so a loop woken by it finds
    // the message and need not wait for the lock.
    m_backend->Wake();
    return true;
}

intptr_t CPlatformWindow::DispatchMessage(const WindowMessage& msg)
{
    return SendMessage(msg.message, msg.wParam, msg.lParam);
}

bool CPlatformWindow::PeekMessage(WindowMessage& msg)
{
    // Runs on each call, before new input is drained and with no lock held.
    if (m_sentHook) m_sentHook();
    Drain();
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        // Posted messages overtake input that has waited longer, so a steady stream of posts holds
        // input back.
        if (!m_posted.empty()) {
            msg = m_posted.front();
            m_posted.pop_front();
            return true;
        }
    }
    if (m_input.empty()) return false;
    msg = m_input.front();
    m_input.pop_front();
    // Keys change state when their message is taken, not when the event arrives. A handler that
    // looks at the tables therefore does not see the effect of keys still in the queue.
    TakeKeyState(msg);
    return true;
}

void CPlatformWindow::Drain()
{
    // A destroyed window no longer polls its backend. Translate can call the window procedure from
    // inside this loop, so a focus or close message may be handled ahead of input queued before
    // it.
    if (!IsWindow()) return;
    InputEvent event;
    while (m_backend->PollInput(event)) Translate(event);
}

// Only the last entry can be merged, so a move does not jump over a press or a key: move, move,
// press, move leaves move, press, move. sideKey keeps the left or right key for TakeKeyState,
// while wParam carries the generic one.
void CPlatformWindow::QueueInput(uint32_t message, uintptr_t wParam, intptr_t lParam, int sideKey)
{
    // A move replaces a move that is still waiting at the end of the queue.
    if (message == WM_MOUSEMOVE && !m_input.empty() && m_input.back().message == WM_MOUSEMOVE) {
        m_input.back().wParam = wParam;
        m_input.back().lParam = lParam;
        return;
    }
    WindowMessage msg;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.nSideKey = sideKey;
    m_input.push_back(msg);
}

void CPlatformWindow::QueueChars(const std::string& big5)
{
    // Each byte is a WM_CHAR of its own, so a double-byte character arrives as two messages, lead
    // byte first. The variable is unsigned because a lead byte such as 0xB2 could otherwise be
    // sign-extended into a huge wParam.
    for (unsigned char c : big5) QueueInput(WM_CHAR, c, KeyData(false, false));
}

uintptr_t CPlatformWindow::PointerFlags() const
{
    // Uses the raw modifier flags, which follow events as they arrive; m_abyKeyDown changes only
    // when the key message is fetched and would be late here.
    uintptr_t flags = m_dwButtons;
    if (m_bRawShift) flags |= MK_SHIFT;
    if (m_bRawControl) flags |= MK_CONTROL;
    return flags;
}

void CPlatformWindow::Translate(const InputEvent& event)
{
    const bool inside =
        event.x >= 0 && event.y >= 0 && event.x < m_nClientWidth && event.y < m_nClientHeight;
    switch (event.kind) {
    case InputKind::Motion:
        m_bPointerInside = inside;
        if (!inside) return; // no capture: motion outside the client area is not ours
        m_nPointerX = event.x;
        m_nPointerY = event.y;
        QueueInput(WM_MOUSEMOVE, PointerFlags(), PointerParam(event.x, event.y));
        m_bHaveMove = true;
        m_nMoveX = event.x;
        m_nMoveY = event.y;
        return;
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: {
        if (event.button != 1 && event.button != 2) return;
        const uint32_t bit = event.button == 1 ? MK_LBUTTON : MK_RBUTTON;
        const bool down = event.kind == InputKind::ButtonDown;
        m_bPointerInside = inside;
        if (!inside) {
            // A release outside still clears its bit, or later moves would report the button as
            // held. Neither a press nor a release outside queues a message.
            if (!down) m_dwButtons &= ~bit;
            return;
        }
        m_nPointerX = event.x;
        m_nPointerY = event.y;
        // If the last reported move was elsewhere, a move to the button's position goes first, so
        // a handler that follows the pointer by moves is up to date when the click comes. It
        // carries the button flags from before the click.
        if (!m_bHaveMove || m_nMoveX != event.x || m_nMoveY != event.y) {
            QueueInput(WM_MOUSEMOVE, PointerFlags(), PointerParam(event.x, event.y));
            m_bHaveMove = true;
            m_nMoveX = event.x;
            m_nMoveY = event.y;
        }
        uint32_t message;
        if (down) {
            // Changed before PointerFlags is read below: a press reports its own button as held, a
            // release does not.
            m_dwButtons |= bit;
            // Each second click of a run is a double click, which replaces the plain press: clicks
            // 1 to 4 give down, double, down, double.
            const bool dbl = event.clicks >= 2 && event.clicks % 2 == 0;
            message = event.button == 1 ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
                                        : (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
        } else {
            m_dwButtons &= ~bit;
            message = event.button == 1 ? WM_LBUTTONUP : WM_RBUTTONUP;
        }
        QueueInput(message, PointerFlags(), PointerParam(event.x, event.y));
        return;
    }
    case InputKind::KeyDown:
    case InputKind::KeyUp: {
        // Keeps the code within one byte, since TakeKeyState masks it with 0xFF to index the key
        // tables.
        if (event.vk <= 0 || event.vk >= 256) return;
        const bool down = event.kind == InputKind::KeyDown;
        const int generic = GenericKey(event.vk);
        if (generic == VK_SHIFT) m_bRawShift = down;
        if (generic == VK_CONTROL) m_bRawControl = down;
        if (generic == VK_MENU) return; // Alt and its combinations belong to the window manager
        QueueInput(down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(generic),
                   KeyData(!down, event.repeat && down), event.vk);
        if (!down) return;
        // The characters of control keys, as the key translation makes them.
        int ch = 0;
        // Printable characters arrive as InputKind::Text, so only control characters are made
        // here. These four keys have virtual codes equal to their ASCII codes, and Ctrl with a
        // letter gives its place in the alphabet: Ctrl+C is 3.
        if (generic == VK_BACK || generic == VK_TAB || generic == VK_RETURN || generic == VK_ESCAPE)
            ch = generic;
        else if (m_bRawControl && generic >= 'A' && generic <= 'Z')
            ch = generic - 'A' + 1;
        if (ch) QueueInput(WM_CHAR, static_cast<uintptr_t>(ch), KeyData(false, event.repeat));
        return;
    }
    case InputKind::Text:
        QueueChars(Utf8ToBig5(event.text));
        return;
    case InputKind::FocusGained:
    case InputKind::FocusLost:
        // Set before the message is sent, so the new state already holds while the procedure runs.
        m_bFocus = event.kind == InputKind::FocusGained;
        SendMessage(m_bFocus ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        return;
    case InputKind::Close:
        SendMessage(WM_CLOSE, 0, 0);
        return;
    case InputKind::PointerLeft:
        m_bPointerInside = false;
        return;
    case InputKind::Quit: {
        // Joins the posted queue, so it comes after messages posted earlier but before input still
        // waiting.
        std::lock_guard<std::mutex> lock(m_postLock);
        WindowMessage msg;
        msg.message = WM_QUIT;
        msg.bPosted = true;
        m_posted.push_back(msg);
        return;
    }
    }
}

void CPlatformWindow::TakeKeyState(const WindowMessage& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return;
    const bool down = msg.message == WM_KEYDOWN;
    const int side = msg.nSideKey;
    const int generic = static_cast<int>(msg.wParam & 0xFF);
    const bool wasDown = m_abyKeyDown[side & 0xFF] != 0;
    // The toggle flips only on the way from up to down: a press, two repeats and a release change
    // it once. A sided key flips its generic entry as well.
    if (down && !wasDown) {
        m_abyToggled[side & 0xFF] ^= 1;
        if (generic != side) m_abyToggled[generic] ^= 1;
    }
    m_abyKeyDown[side & 0xFF] = down;
    // The generic entry is worked out from both sides, so with both Shift keys held, letting go of
    // the left one leaves VK_SHIFT down.
    if (generic == VK_SHIFT)
        m_abyKeyDown[VK_SHIFT] = m_abyKeyDown[VK_LSHIFT] || m_abyKeyDown[VK_RSHIFT];
    else if (generic == VK_CONTROL)
        m_abyKeyDown[VK_CONTROL] = m_abyKeyDown[VK_LCONTROL] || m_abyKeyDown[VK_RCONTROL];
    else
        m_abyKeyDown[generic] = down;
}

bool CPlatformWindow::GetCursorPos(int& x, int& y) const
{
    // Over the client area the window's own events are the truth: a desktop's pointer query can
    // lag behind them (a warped pointer leaves the display's cached position where it was), and
    // the gui takes the pointer of every drawn frame from here, so a lagging answer would move a
    // press that follows a move back to where the pointer was before.
    if (m_bPointerInside) {
        x = m_nPointerX;
        y = m_nPointerY;
        return true;
    }
    // Away from the client area the backend is asked. If it cannot tell, the last position taken
    // from an event is returned, and it counts as known only if its x is not negative.
    if (m_backend->GetPointer(x, y)) return true;
    x = m_nPointerX;
    y = m_nPointerY;
    return m_nPointerX >= 0;
}

int CPlatformWindow::ShowCursor(bool show)
{
    // A counter, as in Win32, and not a flag: after two hides it takes two shows to bring the
    // cursor back. It is visible from 0 upwards.
    m_nCursorCounter += show ? 1 : -1;
    m_backend->SetCursorVisible(m_nCursorCounter >= 0);
    return m_nCursorCounter;
}

void CPlatformWindow::SetTitle(const char* titleBig5)
{
    m_backend->SetTitle(Big5ToUtf8(titleBig5 ? titleBig5 : ""));
}

bool CPlatformWindow::Show(bool show)
{
    // The result is the visibility before the call, not whether the call succeeded.
    const bool was = m_backend->IsVisible();
    m_backend->SetVisible(show);
    return was;
}

void CPlatformWindow::GetWindowRect(int& x, int& y, int& width, int& height) const
{
    int cx, cy, cw, ch, l, t, r, b;
    m_backend->GetClientRect(cx, cy, cw, ch);
    m_backend->GetFrame(l, t, r, b);
    // Adds the frame to the client area. A client of 800 x 600 at (104, 130) with borders of 4
    // left, 30 top, 4 right and 4 bottom gives 808 x 634 at (100, 100).
    x = cx - l;
    y = cy - t;
    width = cw + l + r;
    height = ch + t + b;
}

void CPlatformWindow::GetClientSize(int& width, int& height) const
{
    int x, y;
    m_backend->GetClientRect(x, y, width, height);
}

bool CPlatformWindow::Move(int x, int y, int width, int height)
{
    int l, t, r, b;
    m_backend->GetFrame(l, t, r, b);
    // The reverse of GetWindowRect: the caller gives the outer rectangle. A size that leaves no
    // client pixel is refused before anything changes. The new client size is stored because
    // Translate tests pointer positions against it.
    const int cw = width - l - r;
    const int ch = height - t - b;
    if (cw < 1 || ch < 1) return false;
    m_backend->SetClientRect(x + l, y + t, cw, ch);
    m_nClientWidth = cw;
    m_nClientHeight = ch;
    return true;
}

int CPlatformWindow::ScreenWidth() const
{
    int w, h;
    m_backend->GetScreenSize(w, h);
    return w;
}

int CPlatformWindow::ScreenHeight() const
{
    int w, h;
    m_backend->GetScreenSize(w, h);
    return h;
}

void CPlatformWindow::Present(const uint16_t* bits, int width, int height, int pitch)
{
    // pitch is in bytes, so a row needs at least two for each pixel.
    if (!bits || width < 1 || height < 1 || pitch < width * 2) return;
    // The kept copy tells which rows differ from the frame presented last: comparing costs far
    // less than handing the window rows it already shows.
    const bool bSameSize = width == m_nFrameWidth && height == m_nFrameHeight;
    // After a change of size the old pixels sit at places that no longer match their rows, so
    // bSameSize then skips the comparison and each row is copied.
    m_frame.resize(static_cast<size_t>(width) * height);
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    int firstChanged = height, endChanged = 0;
    for (int y = 0; y < height; ++y) {
        uint16_t* pKept = &m_frame[static_cast<size_t>(y) * width];
        const uint8_t* pRow =
            reinterpret_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * pitch;
        if (bSameSize && std::memcmp(pKept, pRow, rowBytes) == 0) continue;
        std::memcpy(pKept, pRow, rowBytes);
        firstChanged = std::min(firstChanged, y);
        // The changes are kept as one range with its end excluded: if rows 3 and 40 differ, rows 3
        // to 40 are handed over, the equal ones between them included.
        endChanged = y + 1;
    }
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    ++m_nFrames;
    // The whole frame is sent after a change of size or when the backend no longer shows the last
    // one. A frame equal to the last sends nothing otherwise, though m_nFrames has counted it.
    if (!bSameSize || !m_backend->ShowsLastFrame())
        m_backend->Present(bits, width, height, pitch);
    else if (firstChanged < endChanged)
        m_backend->PresentRows(bits, width, height, pitch, firstChanged, endChanged);
}

DeviceBitmap CPlatformWindow::CaptureClient(int width, int height) const
{
    DeviceBitmap bitmap(width, height, 0);
    // Reads the copy kept by Present, not the screen. A request larger than that frame is filled
    // only where the two overlap.
    const int w = std::min(width, m_nFrameWidth);
    const int h = std::min(height, m_nFrameHeight);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint16_t p = m_frame[static_cast<size_t>(y) * m_nFrameWidth + x];
            // 5 bits a channel, widened by repeating the top bits.
            const uint8_t r = static_cast<uint8_t>(((p >> 10) & 0x1F) << 3 | ((p >> 12) & 7));
            // A channel of 31 becomes 248 + 7 = 255 and one of 16 becomes 128 + 4 = 132, so full
            // intensity stays full.
            const uint8_t g = static_cast<uint8_t>(((p >> 5) & 0x1F) << 3 | ((p >> 7) & 7));
            const uint8_t b = static_cast<uint8_t>((p & 0x1F) << 3 | ((p >> 2) & 7));
            bitmap.Set(x, y, DeviceBitmap::Rgb(r, g, b));
        }
    }
    return bitmap;
}

int CPlatformWindow::MessageBox(const char* textBig5, const char* captionBig5, uint32_t style)
{
    // The texts go to the backend as Big5, without the conversion to UTF-8 that titles get.
    return m_backend->MessageBox(textBig5 ? textBig5 : "", captionBig5 ? captionBig5 : "", style);
}

void CPlatformWindow::TrackToolTip(bool on)
{
    if (!on) {
        m_backend->SetToolTip(nullptr);
        return;
    }
    TOOLTIP_TEXT_REQUEST request;
    // The procedure fills in the request, whose address travels in lParam. The request lives only
    // for this call, so a handler must not keep the address, and the text it points to has to
    // outlast the SetToolTip call below.
    SendMessage(WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&request));
    // An empty string stands for a handler that gave no text; null is kept for turning the tip
    // off, so the backend can tell the two apart.
    m_backend->SetToolTip(request.pszText ? request.pszText : "");
}
