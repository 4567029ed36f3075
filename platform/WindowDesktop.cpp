// The desktop window backend on SDL2.
#include "platform/Window.h"
#include "platform/WindowHeadless.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Each 5:5:5 colour as the 8:8:8 pixel of the window, every channel widened by repeating its top
// bits (31 becomes 255). The window takes the frame in its own pixel format, so presenting it is
// one look-up a pixel and a plain copy, in place of a general format conversion every frame.
const std::array<uint32_t, 32768>& WideColours()
{
    // Filled on the first call and shared by every later one. One entry for each 15-bit value, so
    // an index must be masked to 0x7FFF first, as Upload does.
    static const std::array<uint32_t, 32768> table = [] {
        std::array<uint32_t, 32768> t{};
        // Five bits abcde become abcdeabc: 16 gives 128 | 4 = 132, 0 stays 0, so black and full
        // white are both reached exactly.
        auto widen = [](uint32_t c5) { return (c5 << 3) | (c5 >> 2); };
        // Red sits in bits 10 to 14, green in 5 to 9, blue in 0 to 4: 0x7C00 becomes 0x00FF0000.
        // The top byte stays 0, unused by the texture format Present asks for.
        for (uint32_t c = 0; c < t.size(); ++c)
            t[c] = widen((c >> 10) & 31) << 16 | widen((c >> 5) & 31) << 8 | widen(c & 31);
        return t;
    }();
    return table;
}

// Virtual key of an SDL key; 0 for keys the program has no use for.
int VirtualKeyOf(SDL_Keycode key)
{
    // SDL key codes of letters are lower-case ASCII, so the offset from 'a' carries over: SDLK_c
    // gives 'A' + 2 = 0x43.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
        return VK_LSHIFT;
    case SDLK_RSHIFT:
        return VK_RSHIFT;
    case SDLK_LCTRL:
        return VK_LCONTROL;
    case SDLK_RCTRL:
        return VK_RCONTROL;
    // Both Alt keys share one virtual key, whereas Shift and Control keep their sides.
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    // PollInput drops a key that maps to 0, so a key missing from this switch never reaches the
    // program as a key event, though the text it types still does.
    default:
        return 0;
    }
}

// An SDL object, destroyed when it goes.
template <class T, void (*Destroy)(T*)>
struct SdlDestroyer {
    // unique_ptr calls this for a non-null pointer only, so resetting an empty handle does
    // nothing.
    void operator()(T* object) const { Destroy(object); }
};
template <class T, void (*Destroy)(T*)>
using SdlHandle = std::unique_ptr<T, SdlDestroyer<T, Destroy>>;

// SDL events go in through PollInput and come out as InputEvents; frames go through Present or
// PresentRows, then Upload into the texture and Show onto the window. The two paths meet in
// m_bShowsFrame: Show sets it, while a change to the window or the start of a new frame clears it.
// Renderer and texture are made by the first Present, not by Create.
class CDesktopBackend : public CWindowBackend {
public:
    // The handles' own destructors would run after this body; Destroy empties them while the video
    // subsystem is still up.
    ~CDesktopBackend() override { Destroy(); }

    bool Create(const std::string& titleUtf8, bool framed, int clientWidth,
                int clientHeight) override
    {
        // The program decides what closing means; mouse capture and double clicks as the desktop
        // toolkit the program was made for has them.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // SDL counts presses with these two limits, 500 ms and 2 pixels; the count reaches
        // PollInput as the clicks of a button event.
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
        // The click that brings the window to the front is also delivered as a press, instead of
        // being used up by the focus change.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The frame is a finished picture copied at its own size: the window's own surface
        // presents it without a GL context, which would load a whole driver stack (and, with no
        // GPU, a software rasteriser with a thread per core) for a plain copy. The environment
        // settings of the same names still choose otherwise.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "window: SDL video: %s\n", SDL_GetError());
            return false;
        }
        // Set before the window is made, so that Destroy gives the subsystem back even when
        // SDL_CreateWindow fails below.
        m_bVideo = true;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!framed) flags |= SDL_WINDOW_BORDERLESS;
        m_window.reset(SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, clientWidth, clientHeight, flags));
        if (!m_window) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            return false;
        }
        // Gives the all-ones value when no event number is left; Wake tests for it.
        m_nWakeEvent = SDL_RegisterEvents(1);
        // SDL_TEXTINPUT events arrive only while text input is on.
        SDL_StartTextInput();
        return true;
    }

    // The order matters: destroying a renderer also frees its textures, so the texture handle must
    // be emptied first, and the window must go before the subsystem does. A second call does
    // nothing, because the handles are empty and m_bVideo is false; the destructor relies on this
    // after an explicit Destroy.
    void Destroy() override
    {
        m_bShowsFrame = false;
        m_texture.reset();
        m_renderer.reset();
        m_window.reset();
        if (m_bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_bVideo = false;
    }

    bool PollInput(InputEvent& event) override
    {
        SDL_Event e;
        // Each continue below, even from the inner switch, goes on to the next SDL event, so false
        // means the queue is empty or there is no window. One call may therefore take several SDL
        // events.
        while (m_window && SDL_PollEvent(&e)) {
            // Reset for every SDL event, so nothing from a skipped one remains in the next.
            event = InputEvent{};
            switch (e.type) {
            case SDL_QUIT:
                event.kind = InputKind::Quit;
                return true;
            case SDL_MOUSEMOTION:
                // Motion that SDL synthesises from touch is dropped; button events carry their own
                // position and are not filtered this way.
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                event.kind = InputKind::Motion;
                event.x = e.motion.x;
                event.y = e.motion.y;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
                    continue;
                event.kind =
                    e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
                // SDL numbers the right button 3, the program 2.
                event.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 2;
                event.clicks = e.button.clicks;
                event.x = e.button.x;
                event.y = e.button.y;
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event.vk = VirtualKeyOf(e.key.keysym.sym);
                if (!event.vk) continue;
                event.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
                event.repeat = e.key.repeat != 0;
                return true;
            case SDL_TEXTINPUT:
                event.kind = InputKind::Text;
                event.text = e.text.text;
                return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    // What the window showed may be gone: the next frame is presented whole.
                    m_bShowsFrame = false;
                    // Nothing for the program to handle: the event has done its work by clearing
                    // the flag.
                    continue;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    event.kind = InputKind::FocusGained;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    event.kind = InputKind::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    event.kind = InputKind::Close;
                    return true;
                case SDL_WINDOWEVENT_LEAVE:
                    event.kind = InputKind::PointerLeft;
                    return true;
                default:
                    continue;
                }
            // The event pushed by Wake ends here too; it carries no data.
            default:
                continue;
            }
        }
        return false;
    }

    void SetTitle(const std::string& titleUtf8) override
    {
        if (m_window) SDL_SetWindowTitle(m_window.get(), titleUtf8.c_str());
    }
    void SetVisible(bool visible) override
    {
        if (!m_window) return;
        // Cleared when hiding as well as when showing, since the contents need not survive either.
        m_bShowsFrame = false;
        if (visible) {
            SDL_ShowWindow(m_window.get());
            SDL_RaiseWindow(m_window.get());
        } else {
            SDL_HideWindow(m_window.get());
        }
    }
    bool IsVisible() const override
    {
        return m_window && (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_SHOWN);
    }
    void SetClientRect(int x, int y, int width, int height) override
    {
        if (!m_window) return;
        // SDL's own size event is seen only at a later PollInput; clearing the flag now keeps a
        // frame presented in between from being taken as already shown.
        m_bShowsFrame = false;
        SDL_SetWindowSize(m_window.get(), width, height);
        SDL_SetWindowPosition(m_window.get(), x, y);
    }
    void GetClientRect(int& x, int& y, int& width, int& height) const override
    {
        x = y = width = height = 0;
        if (!m_window) return;
        SDL_GetWindowPosition(m_window.get(), &x, &y);
        SDL_GetWindowSize(m_window.get(), &width, &height);
    }
    void GetFrame(int& left, int& top, int& right, int& bottom) const override
    {
        left = top = right = bottom = 0;
        // SDL's argument order is top, left, bottom, right, unlike this method's own.
        if (m_window && SDL_GetWindowBordersSize(m_window.get(), &top, &left, &bottom, &right) != 0)
            left = top = right = bottom = 0; // not known before the window is shown
    }
    void GetScreenSize(int& width, int& height) const override
    {
        SDL_DisplayMode mode;
        // The display the window is on, or the first one before there is a window. A negative
        // index, SDL's error answer, also falls back to 0 below.
        const int display = m_window ? SDL_GetWindowDisplayIndex(m_window.get()) : 0;
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        } else {
            width = 800;
            height = 600;
        }
    }
    // Works from the global pointer position, so it also answers outside the client area, with
    // values that may be negative: pointer at (500, 300) and window at (520, 200) give (-20, 100).
    bool GetPointer(int& x, int& y) const override
    {
        if (!m_window) return false;
        int gx, gy, wx, wy;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(m_window.get(), &wx, &wy);
        x = gx - wx;
        y = gy - wy;
        return true;
    }
    void SetCursorVisible(bool visible) override
    {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    bool ShowsLastFrame() const override { return m_bShowsFrame; }

    void Present(const uint16_t* bits, int width, int height, int pitch) override
    {
        // Cleared first, so that every early return below leaves the frame marked as not shown.
        m_bShowsFrame = false;
        if (!m_window) return;
        if (!m_renderer) {
            // The first attempt follows the driver hint; the second insists on software. If both
            // fail the handle stays empty and the next frame tries again.
            m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, 0));
            if (!m_renderer)
                m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
            if (!m_renderer) {
                std::fprintf(stderr, "window: renderer: %s\n", SDL_GetError());
                return;
            }
        }
        // A new texture has no defined contents, which is harmless here because the whole frame is
        // uploaded after it. The stored size changes only once creation has succeeded.
        if (!m_texture || width != m_nTextureWidth || height != m_nTextureHeight) {
            m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_STREAMING, width, height));
            if (!m_texture) return;
            m_nTextureWidth = width;
            m_nTextureHeight = height;
        }
        if (Upload(bits, width, pitch, 0, height)) Show(width, height);
    }

    void PresentRows(const uint16_t* bits, int width, int height, int pitch, int firstRow,
                     int endRow) override
    {
        // Updating some rows is right only if the texture still holds the frame on show, at the
        // same size. Otherwise, or for an empty or out-of-range span, the whole frame goes through
        // Present.
        if (!m_bShowsFrame || !m_texture || width != m_nTextureWidth ||
            height != m_nTextureHeight || firstRow < 0 || endRow > height || firstRow >= endRow) {
            Present(bits, width, height, pitch);
            return;
        }
        // If the upload fails the flag stays false, so the next call takes the full path.
        m_bShowsFrame = false;
        if (Upload(bits, width, pitch, firstRow, endRow)) Show(width, height);
    }

    int MessageBox(const std::string& textBig5, const std::string& captionBig5,
                   uint32_t style) override
    {
        const std::string text = Big5ToUtf8(textBig5);
        const std::string caption = Big5ToUtf8(captionBig5);
        // The button ids are the program's own answers, so the id SDL reports needs no
        // translation.
        SDL_MessageBoxButtonData buttons[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
        };
        // The low four bits choose the buttons and MB_ICONSTOP lies above them: style 0x11 is OK
        // and Cancel with the stop icon.
        const bool cancel = (style & 0x0F) == MB_OKCANCEL;
        // With OK alone, Escape must answer it too.
        if (!cancel) buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxData data{};
        data.flags = (style & MB_ICONSTOP) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        // A hidden window cannot own a box that the player must see.
        data.window = IsVisible() ? m_window.get() : nullptr;
        // SDL gets bare pointers into caption and text, so both strings must live until the box
        // returns.
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = cancel ? 2 : 1;
        data.buttons = buttons;
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            // No display to show it on: the box goes to standard error and counts as OK.
            std::fprintf(stderr, "message box: %s: %s\n", caption.c_str(), text.c_str());
            return IDOK;
        }
        // Any result but the Cancel button counts as OK, including -1 when no button was pressed.
        return pressed == IDCANCEL ? IDCANCEL : IDOK;
    }

    void Sleep(uint32_t milliseconds) override
    {
        // The nanosecond part must stay below one second, hence the split: 1500 ms becomes 1 s and
        // 500000000 ns.
        timespec ts{static_cast<time_t>(milliseconds / 1000),
                    static_cast<long>(milliseconds % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
    }

    void Wake() override
    {
        // Without a registered event number or a window there is nothing to push.
        if (m_nWakeEvent == static_cast<Uint32>(-1) || !m_window) return;
        SDL_Event e{};
        e.type = m_nWakeEvent;
        SDL_PushEvent(&e);
    }

private:
    // Widens rows firstRow to endRow - 1 of the frame into the texture; the texture keeps the
    // other rows as they were.
    bool Upload(const uint16_t* bits, int width, int pitch, int firstRow, int endRow)
    {
        SDL_Rect rows{0, firstRow, width, endRow - firstRow};
        void* pTexels = nullptr;
        int texturePitch = 0;
        if (SDL_LockTexture(m_texture.get(), &rows, &pTexels, &texturePitch) != 0) return false;
        const std::array<uint32_t, 32768>& wide = WideColours();
        for (int y = firstRow; y < endRow; ++y) {
            // The pitch is in bytes, so the row address is worked out on a byte pointer. bits is
            // the start of the whole frame even when only some rows are wanted.
            const auto* pRow = reinterpret_cast<const uint16_t*>(
                reinterpret_cast<const uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch);
            // The locked memory begins at firstRow, not at row 0: with firstRow 100, frame row 102
            // is written to locked row 2.
            auto* pOut =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pTexels) +
                                            static_cast<ptrdiff_t>(y - firstRow) * texturePitch);
            // The mask drops the unused top bit, which would otherwise index past the table's end.
            for (int x = 0; x < width; ++x) pOut[x] = wide[pRow[x] & 0x7FFF];
        }
        SDL_UnlockTexture(m_texture.get());
        return true;
    }

    void Show(int width, int height)
    {
        SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
        // The back buffer is not kept after a present, so all of it is redrawn each time, even for
        // PresentRows, which saves only the widening of unchanged rows. Where the window is larger
        // than the frame, the rest stays black.
        SDL_RenderClear(m_renderer.get());
        SDL_Rect dst{0, 0, width, height};
        SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, &dst);
        SDL_RenderPresent(m_renderer.get());
        m_bShowsFrame = true;
    }

    // Declared in order of dependence, since members are destroyed in reverse: texture, renderer,
    // window.
    SdlHandle<SDL_Window, SDL_DestroyWindow> m_window;
    SdlHandle<SDL_Renderer, SDL_DestroyRenderer> m_renderer;
    SdlHandle<SDL_Texture, SDL_DestroyTexture> m_texture;
    int m_nTextureWidth = 0, m_nTextureHeight = 0;
    // Starts at the value that means no event number, so Wake does nothing before Create.
    Uint32 m_nWakeEvent = static_cast<Uint32>(-1);
    // True while this object holds SDL's video subsystem, so that it is given back exactly once.
    bool m_bVideo = false;
    bool m_bShowsFrame = false; // the window shows the last frame presented
};

} // namespace

// The object has no window yet and has made no SDL call; Create does both.
std::unique_ptr<CWindowBackend> MakeDesktopBackend() { return std::make_unique<CDesktopBackend>(); }
