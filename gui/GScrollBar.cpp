/*
 * Answers scroll bar messages by reading and setting the position and range, and switches the two
 * arrows on or off. The constructor installs ScrollBarProc, which passes messages it does not know
 * to guiDefaultProc. The arrows are child widgets found by ID, so they must be added before
 * EnableArrow can succeed.
 */
#include "gui/GScrollBar.h"

#include "foundation/TextException.h"
#include "gui/Gui.h"

intptr_t ScrollBarProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    // The cast is unchecked: the procedure may be installed only on a CGScrollBar.
    CGScrollBar* pBar = static_cast<CGScrollBar*>(pObject);
    switch (nMessage) {
    case GSBM_ENABLEARROWS:
        return pBar->EnableArrow(static_cast<int32_t>(wParam));
    case GSBM_GETPOS:
        return pBar->GetPosition();
    case GSBM_GETRANGE:
        if (int32_t* pnMin = reinterpret_cast<int32_t*>(wParam)) *pnMin = pBar->GetMinimum();
        if (int32_t* pnMax = reinterpret_cast<int32_t*>(lParam)) *pnMax = pBar->GetMaximum();
        return 0;
    case GSBM_GETSCROLLINFO: {
        GUI_SCROLLINFO* pInfo = reinterpret_cast<GUI_SCROLLINFO*>(lParam);
        if (!pInfo) return 0;
        // Only the fields selected in fMask are written; the others keep the sender's values.
        if (pInfo->fMask & GSIF_POS) pInfo->nPos = pBar->GetPosition();
        if (pInfo->fMask & GSIF_RANGE) {
            pInfo->nMin = pBar->GetMinimum();
            pInfo->nMax = pBar->GetMaximum();
        }
        return 1;
    }
    case GSBM_SETPOS: {
        const int32_t nPosition = static_cast<int32_t>(wParam);
        // With range 0 to 10 and position 4, setting 12 returns 0 and changes nothing, while
        // setting 7 returns 4. A reply of 0 can also mean that the previous position was 0.
        if (nPosition < pBar->GetMinimum() || nPosition > pBar->GetMaximum()) return 0;
        const int32_t nPrevious = pBar->GetPosition();
        pBar->SetPositionRaw(nPosition);
        return nPrevious;
    }
    case GSBM_SETRANGE:
    case GSBM_SETRANGEREDRAW:
        pBar->SetRangeRaw(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        return pBar->GetPosition();
    case GSBM_SETSCROLLINFO: {
        const GUI_SCROLLINFO* pInfo = reinterpret_cast<const GUI_SCROLLINFO*>(lParam);
        if (!pInfo) return 0;
        // Unlike GSBM_SETPOS, this makes no range test, so the sender must supply a position that
        // fits.
        if (pInfo->fMask & GSIF_POS) pBar->SetPositionRaw(pInfo->nPos);
        if (pInfo->fMask & GSIF_RANGE) pBar->SetRangeRaw(pInfo->nMin, pInfo->nMax);
        return 1;
    }
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}

CGScrollBar::CGScrollBar()
{
    m_pfnCallback = &ScrollBarProc;
    m_pfnDefaultCallback = &ScrollBarProc;
}

CGScrollBar::~CGScrollBar() {}

int32_t CGScrollBar::Blt(SCREEN_BUFFER*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         uint8_t, uint8_t)
{
    // Reports success without drawing, so that a viewer holding the bar goes on to its next
    // widget.
    return 1;
}

int32_t CGScrollBar::EnableArrow(int32_t nFlags)
{
    ZGUARD_BEGIN
    // Enables or disables one arrow: false when it is missing.
    auto set = [this](int32_t nID, int32_t bEnable) {
        CGObject* pArrow = FindChild(nID);
        if (!pArrow) return false;
        pArrow->Enable(bEnable);
        return true;
    };
    if (nFlags & GESB_DISABLE_BOTH) {
        // The first arrow is already disabled when the second turns out to be missing: a result of
        // 0 does not undo earlier changes.
        if (!set(GSB_ID_ARROW_FIRST, 0) || !set(GSB_ID_ARROW_SECOND, 0)) return 0;
    }
    if (nFlags & GESB_DISABLE_RIGHTDOWN) {
        // The kind is tested first, so a refused flag leaves the arrow untouched.
        if (m_nKind == 0 || !set(GSB_ID_ARROW_SECOND, 0)) return 0;
    }
    if (nFlags & GESB_DISABLE_LEFTUP) {
        if (!set(GSB_ID_ARROW_FIRST, 0)) return 0;
    }
    if (nFlags & GESB_DISABLE_LEFT) {
        if (m_nKind == 1 || !set(GSB_ID_ARROW_FIRST, 0)) return 0;
    }
    if (nFlags & GESB_DISABLE_RIGHT) {
        if (!set(GSB_ID_ARROW_SECOND, 0)) return 0;
    }
    if (nFlags & GESB_DISABLE_UP) {
        if (m_nKind == 0 || !set(GSB_ID_ARROW_FIRST, 0)) return 0;
    }
    if (nFlags & GESB_ENABLE_BOTH) {
        // Enabling comes last and wins over disable flags in the same call, unless one of those
        // has already returned 0.
        if (!set(GSB_ID_ARROW_FIRST, 1) || !set(GSB_ID_ARROW_SECOND, 1)) return 0;
    }
    // Also reached with nFlags 0, when no arrow is changed.
    return 1;
    ZGUARD_END(LogPrintf, "CGScrollBar::EnableArrow(%d)", nFlags)
}
