/*
 * Runs a value control stepped by two buttons, through a message procedure plus a per-frame
 * update. Clicks arrive as commands from the buttons and step the value once; pointer and key
 * messages are passed down to the buttons, whose pressed state Update then polls to repeat steps
 * while one is held. Both routes end in SetPos followed by NotifyStep, in that order, because the
 * notification carries the value already stored. The acceleration table is shared by both
 * directions, while hold time and table position are kept separately for each.
 */
#include "gui/GSpin.h"

#include "foundation/TextException.h"
#include "gui/Gui.h"

#include <algorithm>

namespace {

// The last child (from the end) whose rectangle holds the point, edges included.
CGObject* HitChild(CGObject* pSpin, int32_t nX, int32_t nY)
{
    for (int32_t i = pSpin->GetChildCount() - 1; i >= 0; --i) {
        CGObject* pChild = pSpin->GetChild(i);
        if (pChild && CGObject::IsPointInRect(pChild->GetX(), pChild->GetY(), pChild->GetWidth(),
                                              pChild->GetHeight(), nX, nY) == 1)
            return pChild;
    }
    return nullptr;
}

// The point comes in relative to the spin and goes out relative to the child: with a child at (10,
// 4), the point (13, 9) is sent as (3, 5).
intptr_t SendRelative(CGObject* pChild, int32_t nMessage, int32_t nX, int32_t nY)
{
    return guiSendMessage(pChild, nMessage, 0,
                          GUI_MAKEPOINT(nX - pChild->GetX(), nY - pChild->GetY()));
}

// Works in unsigned arithmetic so that a negative low half cannot spill into the high one:
// Pack16(1, -1) gives 0x0001FFFF. Values beyond 16 bits lose their upper bits.
int32_t Pack16(int32_t nHigh, int32_t nLow)
{
    return static_cast<int32_t>((static_cast<uint32_t>(nHigh) << 16) |
                                (static_cast<uint32_t>(nLow) & 0xFFFFu));
}

} // namespace

// The cast is unchecked, so this procedure may be installed on CGSpin objects only.
intptr_t SpinProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    CGSpin* pSpin = static_cast<CGSpin*>(pObject);
    const bool bActive = pSpin->IsVisible() == 1 && pSpin->IsEnabled() == 1;
    switch (nMessage) {
    case GUIM_COMMAND: {
        const int32_t nID = GUI_COMMAND_ID(wParam);
        if (GUI_COMMAND_CODE(wParam) != GUIN_CLICKED ||
            (nID != GSPIN_ID_UP && nID != GSPIN_ID_DOWN)) {
            guiDefaultProc(pObject, nMessage, wParam, lParam);
            return 0;
        }
        // GetAccel leaves the buffer alone when it copies nothing, so the step would then be 1.
        SPIN_ACCEL first{1, 1};
        pSpin->GetAccel(1, &first);
        const int32_t nStep = nID == GSPIN_ID_UP ? first.nInc : -first.nInc;
        pSpin->SetPos(pSpin->GetPos() + nStep);
        pSpin->NotifyStep(nStep);
        return 0;
    }
    case GUIM_LBUTTONDOWN: {
        if (!bActive) return guiDefaultProc(pObject, nMessage, wParam, lParam);
        // SetFocus below sends GUIM_KILLFOCUS to the old focus, so a pointer to a removed button
        // has to be cleared first.
        pSpin->ForgetLostChildren();
        const int32_t nX = GUI_POINT_X(lParam), nY = GUI_POINT_Y(lParam);
        CGObject* pTarget = HitChild(pSpin, nX, nY);
        // A child that cannot take focus still receives the press, but the spin's focus then
        // becomes null, as it does for a press outside the children.
        CGObject* pCandidate = pTarget && pTarget->IsFocusable() == 1 ? pTarget : nullptr;
        intptr_t nAnswer = GUI_NOT_HANDLED;
        if (pTarget) nAnswer = SendRelative(pTarget, GUIM_LBUTTONDOWN, nX, nY);
        pSpin->SetFocus(pCandidate);
        // An answer of 0 from the child means the press was handled; with any other answer the
        // default procedure decides the result.
        if (pTarget && nAnswer == 0) return 0;
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
    case GUIM_LBUTTONUP: {
        if (!bActive) return guiDefaultProc(pObject, nMessage, wParam, lParam);
        pSpin->ForgetLostChildren();
        const int32_t nX = GUI_POINT_X(lParam), nY = GUI_POINT_Y(lParam);
        CGObject* pTarget = HitChild(pSpin, nX, nY);
        CGObject* pFocus = pSpin->GetFocusChild();
        if (pTarget && pTarget == pFocus) {
            if (SendRelative(pTarget, GUIM_LBUTTONUP, nX, nY) == 0) return 0;
        } else if (pFocus) {
            // The pointer left the pressed button before the release. The button still has to see
            // the release to end its press, and the relative point may then be negative or beyond
            // its size.
            SendRelative(pFocus, GUIM_LBUTTONUP, nX, nY);
        }
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
    case GUIM_KEYDOWN:
    case GUIM_KEYUP: {
        const int32_t nButtonMessage = nMessage == GUIM_KEYDOWN ? GUIM_LBUTTONDOWN : GUIM_LBUTTONUP;
        // Keys pick the button by child position, 0 or 1, and not by ID as GUIM_COMMAND does; any
        // other key gives -1 and goes to the default procedure.
        const int32_t nChild = wParam == GSPIN_KEY_UP ? 0 : wParam == GSPIN_KEY_DOWN ? 1 : -1;
        if (!bActive || nChild < 0 || nChild >= pSpin->GetChildCount())
            return guiDefaultProc(pObject, nMessage, wParam, lParam);
        guiSendMessage(pSpin->GetChild(nChild), nButtonMessage, 0, 0);
        return 0;
    }
    case GUIM_SHOWWINDOW:
        // guiShowWindow sends this message before it changes the spin itself, so the buttons
        // follow here. With fewer than two children nothing is forwarded.
        if (pSpin->GetChildCount() >= 2) {
            guiShowWindow(pSpin->GetChild(0), static_cast<int32_t>(wParam));
            guiShowWindow(pSpin->GetChild(1), static_cast<int32_t>(wParam));
        }
        return 0;
    case GUIM_ENABLE:
        if (pSpin->GetChildCount() >= 2) {
            guiEnableWindow(pSpin->GetChild(0), static_cast<int32_t>(wParam));
            guiEnableWindow(pSpin->GetChild(1), static_cast<int32_t>(wParam));
        }
        return 0;
    case GSM_GETACCEL:
        return pSpin->GetAccel(static_cast<int32_t>(wParam), reinterpret_cast<SPIN_ACCEL*>(lParam));
    case GSM_SETACCEL:
        return pSpin->SetAccel(static_cast<int32_t>(wParam),
                               reinterpret_cast<const SPIN_ACCEL*>(lParam));
    case GSM_GETPOS:
        return Pack16(pSpin->GetPos(), 0);
    case GSM_SETPOS:
        return pSpin->SetPos(static_cast<int32_t>(lParam));
    case GSM_GETRANGE: {
        int32_t nLower = 0, nUpper = 0;
        pSpin->GetRange(&nLower, &nUpper);
        return Pack16(nLower, nUpper);
    }
    case GSM_SETRANGE:
        pSpin->SetRange(GUI_POINT_X(lParam), GUI_POINT_Y(lParam));
        return 0;
    case GSM_RESERVED1:
    case GSM_RESERVED2:
        return 0;
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}

CGSpin::CGSpin()
{
    m_pfnCallback = &SpinProc;
    m_pfnDefaultCallback = &SpinProc;
    // The table must never be empty, since UpdateDirection indexes it without a check; SetAccel
    // keeps this by refusing a count below 1.
    m_Accel.push_back(SPIN_ACCEL{1, 1});
}

CGSpin::~CGSpin()
{
    m_Accel.clear();
    m_Accel.shrink_to_fit();
}

int32_t CGSpin::SetPos(int32_t nValue)
{
    const int32_t nPrevious = m_nValue;
    if (nValue < m_nLower) nValue = m_nLower;
    if (nValue > m_nUpper) nValue = m_nUpper;
    m_nValue = nValue;
    return nPrevious;
}

void CGSpin::SetRange(int32_t nLower, int32_t nUpper)
{
    // Thrown before either bound is written, so a refused range leaves the old one in place.
    if (nLower > nUpper) ThrowText("CGSpin::SetRange: nLower > nUpper");
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CGSpin::GetRange(int32_t* pnLower, int32_t* pnUpper) const
{
    if (pnLower) *pnLower = m_nLower;
    if (pnUpper) *pnUpper = m_nUpper;
}

int32_t CGSpin::GetAccel(int32_t nCount, SPIN_ACCEL* pAccel) const
{
    if (!pAccel || nCount < 1) return 0;
    const int32_t nCopied = std::min(nCount, GetAccelCount());
    std::copy(m_Accel.begin(), m_Accel.begin() + nCopied, pAccel);
    return nCopied;
}

int32_t CGSpin::SetAccel(int32_t nCount, const SPIN_ACCEL* pAccel)
{
    ZGUARD_BEGIN
    if (!pAccel || nCount < 1) return 0;
    // The whole input is checked before the table is cleared, so a bad later entry cannot leave it
    // half replaced.
    for (int32_t i = 0; i < nCount; ++i)
        if (pAccel[i].nInc == 0) return 0;
    m_Accel.clear();
    m_Accel.insert(m_Accel.end(), pAccel, pAccel + nCount);
    // A shorter table may end before the entry a held button has reached: index 3 with two new
    // entries becomes 1.
    m_nUpIndex = std::min(m_nUpIndex, nCount - 1);
    m_nDownIndex = std::min(m_nDownIndex, nCount - 1);
    return 1;
    ZGUARD_END(LogPrintf, "CGSpin::SetAccel(%d, %p)", nCount, static_cast<const void*>(pAccel))
}

CGObject* CGSpin::SetFocus(CGObject* pChild)
{
    ZGUARD_BEGIN
    CGObject* pOld = m_pFocus;
    // Both pointers are stored before any message goes out, so a handler that asks for the focus
    // gets the new one.
    m_pPrevFocus = pOld;
    m_pFocus = pChild;
    if (pOld != pChild && pOld)
        guiSendMessage(pOld, GUIM_KILLFOCUS, reinterpret_cast<intptr_t>(pChild), 0);
    if (pOld != pChild && pChild)
        guiSendMessage(pChild, GUIM_SETFOCUS, reinterpret_cast<intptr_t>(pOld), 0);
    return pOld;
    ZGUARD_END(LogPrintf, "CGSpin::SetFocus(%p)", static_cast<void*>(pChild))
}

void CGSpin::NotifyStep(int32_t nDelta)
{
    if (!m_pParent) return;
    // The record lives on this stack frame and is valid only during the send; a receiver that
    // needs it later must copy it.
    GUI_NOTIFY notify{this, m_nID, GUIN_SPIN_STEP, m_nValue, nDelta};
    guiSendMessage(m_pParent, GUIM_NOTIFY, m_nID, reinterpret_cast<intptr_t>(&notify));
}

void CGSpin::ForgetLostChildren()
{
    // Compares addresses without following them, so a pointer to a destroyed button can be tested.
    auto isChild = [this](CGObject* p) {
        return std::find(m_Children.begin(), m_Children.end(), p) != m_Children.end();
    };
    if (m_pFocus && !isChild(m_pFocus)) m_pFocus = nullptr;
    if (m_pPrevFocus && !isChild(m_pPrevFocus)) m_pPrevFocus = nullptr;
}

void CGSpin::UpdateDirection(CGObject* pButton, int32_t& nHold, int32_t& nIndex, int32_t nSign,
                             int32_t nElapsed)
{
    // Any state other than 2 counts as released, and the next hold starts again from the first
    // entry.
    if (guiSendMessage(pButton, GUIM_GETSTATE, 0, 0) != 2) {
        nHold = 0;
        nIndex = 0;
        return;
    }
    nHold += nElapsed;
    const int32_t nLast = GetAccelCount() - 1;
    nIndex = std::clamp(nIndex, 0, nLast);
    const SPIN_ACCEL& entry = m_Accel[nIndex];
    // The wait in milliseconds is the entry's seconds divided by its increment: {1, 1} waits 1000,
    // {2, 4} waits 500.
    const uint32_t dwThreshold =
        static_cast<uint32_t>(entry.nSec) * 1000u / static_cast<uint32_t>(entry.nInc);
    if (dwThreshold > static_cast<uint32_t>(nHold)) return;
    // The index moves on before the increment is read. With {1, 1} and {1, 5}, the first repeat
    // comes after 1000 ms and steps by 5, and the next ones follow every 200 ms.
    nIndex = std::min(nIndex + 1, nLast);
    // Time beyond the threshold is dropped, so one long frame gives a single step per direction.
    nHold = 0;
    SetPos(m_nValue + nSign * m_Accel[nIndex].nInc);
    NotifyStep(nSign);
}

void CGSpin::Update(int32_t nElapsed)
{
    try {
        if (GetChildCount() < 2) return;
        UpdateDirection(GetChild(0), m_nUpHold, m_nUpIndex, +1, nElapsed);
        // Counted again because the notification above runs the parent's code, which may have
        // removed a button.
        if (GetChildCount() < 2) return;
        UpdateDirection(GetChild(1), m_nDownHold, m_nDownIndex, -1, nElapsed);
    } catch (...) {
        LogPrintf("CGSpin::Update(%d) catch exception!", nElapsed);
        throw;
    }
}
