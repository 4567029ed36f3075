// The service's cursor, key, window, screen, message-box and tool-tip operations, on the
// program's main window.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/ServiceClientW32.h"
#include "platform/Window.h"

namespace {

// Carries out each window operation on the object behind m_hWnd, which this function looks up anew
// on every call, giving null when there is no live window. The callers then do nothing or answer
// with a default. The tool tip keeps its state in m_hToolTip, m_strToolTip and m_bToolTipActive,
// and CreateToolTipWindow must succeed before ActivateToolTip has any effect.
CPlatformWindow* Window(CServiceClientW32& service)
{
    auto* window = static_cast<CPlatformWindow*>(service.m_hWnd);
    return window && window->IsWindow() ? window : nullptr;
}

} // namespace

// The virtual key a game key code stands for, 0 for none.
int GameKeyToVirtualKey(int nGameKey)
{
    static const int kSmall[] = {0x08, 0x09, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13}; // 5 to 12
    static const int k91[] = {0x60, 0x27, 0x5B, 0x5D, 0x2F, 0x5C,
                              0x3B, 0x2E, 0x5B, 0x5C, 0x5D}; // 91 to 101
    if (nGameKey >= 5 && nGameKey <= 12) return kSmall[nGameKey - 5];
    // A fixed shift: 21 becomes 27 (0x1B) and 41 becomes 47 (0x2F). Codes 13 to 20 belong to no
    // range and end as 0.
    if (nGameKey >= 21 && nGameKey <= 41) return nGameKey + 6;
    if ((nGameKey >= 48 && nGameKey <= 57) || (nGameKey >= 65 && nGameKey <= 90)) return nGameKey;
    if (nGameKey >= 91 && nGameKey <= 101) return k91[nGameKey - 91];
    // Shifted down by 6: 102 gives 0x60 and 141 gives 0x87.
    if (nGameKey >= 102 && nGameKey <= 141) return nGameKey - 6;
    if (nGameKey == 142) return 0x90;
    if (nGameKey == 143) return 0x91;
    if (nGameKey >= 144 && nGameKey <= 149) return 0xA0 + (nGameKey - 144);
    if (nGameKey == 150) return 0xE5;
    if (nGameKey >= 151 && nGameKey <= 159) return 0xF6 + (nGameKey - 151);
    return 0;
}

// Visibility follows a counter, shown from 0 upwards. The loops step it just across that border,
// so one call suffices however often the cursor was hidden or shown before.
void CServiceClientW32::ShowCursor_(int bShow)
{
    CPlatformWindow* window = Window(*this);
    if (!window) return;
    if (bShow == 1) {
        while (window->CursorCounter() < 0) window->ShowCursor(true);
    } else {
        while (window->CursorCounter() >= 0) window->ShowCursor(false);
    }
}

// Without a window it still succeeds and reports 0, 0; only a null pointer gives 0.
int CServiceClientW32::GetCursorPosition(int* pnX, int* pnY)
{
    if (!pnX || !pnY) return 0;
    CPlatformWindow* window = Window(*this);
    int x = 0, y = 0;
    if (window) window->GetCursorPos(x, y);
    *pnX = x;
    *pnY = y;
    return 1;
}

int CServiceClientW32::GetKeyState_(int nGameKey)
{
    CPlatformWindow* window = Window(*this);
    // Keys pressed while another window has the focus are not reported.
    if (!window || !window->HasFocus()) return 0;
    const int vk = GameKeyToVirtualKey(nGameKey);
    if (!vk) return 0;
    // The upper half is set while the key is down, the lower half while it is toggled; both
    // together give -1.
    uint32_t result = 0;
    if (window->IsKeyDown(vk)) result |= 0xFFFF0000u;
    if (window->IsKeyToggled(vk)) result |= 0x0000FFFFu;
    return static_cast<int>(result);
}

int CServiceClientW32::ShowWindow_(int bShow)
{
    CPlatformWindow* window = Window(*this);
    if (!window) return 0;
    return window->Show(bShow == 1) ? 1 : 0;
}

int CServiceClientW32::MoveWindow_(int nX, int nY, int nWidth, int nHeight)
{
    CPlatformWindow* window = Window(*this);
    return window && window->Move(nX, nY, nWidth, nHeight) ? 1 : 0;
}

int CServiceClientW32::GetScreenWidth()
{
    CPlatformWindow* window = Window(*this);
    return window ? window->ScreenWidth() : 0;
}

int CServiceClientW32::GetScreenHeight()
{
    CPlatformWindow* window = Window(*this);
    return window ? window->ScreenHeight() : 0;
}

int CServiceClientW32::MessageBox_(const char* pszText, const char* pszCaption)
{
    // A box that cannot be shown counts as OK.
    return ShowMessageBox(Window(*this), pszText, pszCaption, MB_OK) == IDCANCEL ? 1 : 0;
}

void CServiceClientW32::CreateToolTipWindow()
{
    CPlatformWindow* window = Window(*this);
    if (!window || m_hToolTip) return;
    // The tracked tool of the main window; its text is asked of the window procedure.
    m_hToolTip = window;
}

void CServiceClientW32::ActivateToolTip(const char* pszText)
{
    ZGUARD_BEGIN
    if (!pszText || !m_hToolTip) return;
    // The text is stored before tracking starts, because the window procedure may ask for it as
    // soon as the tip shows.
    m_strToolTip = pszText;
    if (CPlatformWindow* window = Window(*this)) window->TrackToolTip(true);
    m_bToolTipActive = 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::ActivateToolTip(%s)", LogText(pszText))
}

void CServiceClientW32::DeactivateToolTip()
{
    if (!m_hToolTip) return;
    // Cleared even when the window is already gone, so the state cannot stay active.
    m_bToolTipActive = 0;
    if (CPlatformWindow* window = Window(*this)) window->TrackToolTip(false);
}

int CServiceClientW32::IsToolTipActive() { return m_bToolTipActive; }
// The pointer refers to the stored string and may become invalid at the next ActivateToolTip.
const char* CServiceClientW32::GetToolTipText() { return m_strToolTip.c_str(); }
void CServiceClientW32::RelayToolTipEvent(uintptr_t wParam, intptr_t lParam) {}
