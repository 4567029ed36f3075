/*
 * Routes a dialog's messages to its child widgets and keeps track of which child has the focus.
 * Preprocess is the centre: it finds the child under the pointer with FindChildAt, passes the
 * message on through ForwardPointer, and gives the dialog procedure whatever was not consumed, a
 * result of 0 meaning consumed. The stored pointer positions serve both dragging and leave
 * detection, so StorePointer has to run before either. Input moves the focus through SetFocus,
 * which remembers the replaced item so that it can be restored. Live dialogs sit in a shared list,
 * through which ForgetWidget clears pointers to a destroyed widget.
 */
#include "gui/Dialog.h"

#include "foundation/TextException.h"
#include "gui/Gui.h"
#include "gui/LiveObjects.h"
#include "interfaces/GameKeys.h"

#include <algorithm>
#include <vector>

namespace {

constexpr intptr_t CHAR_TAB = 9;

int32_t g_bHeld = 0;

bool IsActive(const CGObject* pObject)
{
    return pObject->IsVisible() == 1 && pObject->IsEnabled() == 1;
}

// Child rectangles are in the dialog's coordinates, so the point must be as well.
bool Contains(const CGObject* pObject, int32_t nX, int32_t nY)
{
    return CGObject::IsPointInRect(pObject->GetX(), pObject->GetY(), pObject->GetWidth(),
                                   pObject->GetHeight(), nX, nY) == 1;
}

} // namespace

#define ZDLG_LOG(...) LogPrintf(__VA_ARGS__)

CGDialog::CGDialog() { CLiveObjects<CGDialog>::Add(this); }

void CGDialog::ForgetWidget(CGObject* pObject)
{
    // SetFocus accepts a widget without checking that it is a child, so the whole list is searched
    // rather than just the parent. The pointers are cleared without GUIM_KILLFOCUS, because a
    // widget being destroyed must not be sent messages.
    for (CGDialog* pDialog : CLiveObjects<CGDialog>::List()) {
        if (pDialog->m_pFocusItem == pObject) pDialog->m_pFocusItem = nullptr;
        if (pDialog->m_pPreviousFocusItem == pObject) pDialog->m_pPreviousFocusItem = nullptr;
        if (pDialog->m_pKeyTarget == pObject) pDialog->m_pKeyTarget = nullptr;
    }
}

CGDialog::~CGDialog()
{
    // Leaving the list first keeps ForgetWidget from reaching a dialog that is being torn down.
    CLiveObjects<CGDialog>::Remove(this);
    m_nBorderMode = 1;
    m_pVerticalBorder = nullptr;
    m_pHorizontalBorder = nullptr;
    m_pfnUserCallback = nullptr;
    m_pFocusItem = nullptr;
    m_pPreviousFocusItem = nullptr;
    m_nPointerX = m_nPointerY = 0;
    m_nPreviousPointerX = m_nPreviousPointerY = 0;
    m_pKeyTarget = nullptr;
}

int32_t CGDialog::Blt(SCREEN_BUFFER*, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                      int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    return 1;
    ZGUARD_END(ZDLG_LOG, "CGDialog::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(this), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

int32_t CGDialog::Show(int32_t bVisible)
{
    // Sent before the flag changes, so the procedure can fill the widgets before a hidden dialog
    // appears.
    if (bVisible == 1) guiSendMessage(this, GUIM_INITDIALOG, 0, 0);
    return CGObject::Show(bVisible);
}

GUICALLBACK CGDialog::SetCallback(GUICALLBACK pfnCallback)
{
    // A null procedure still leaves PreprocessCallback installed: the children keep getting input,
    // and CallUserProcedure falls back to the default procedure.
    m_pfnUserCallback = pfnCallback;
    return CGObject::SetCallback(&CGDialog::PreprocessCallback);
}

CGObject* CGDialog::SetFocus(CGObject* pObject)
{
    ZGUARD_BEGIN
    CGObject* pOld = m_pFocusItem;
    // Both fields are written before a message goes out, so a handler that asks for the focus item
    // sees the new state. With A focused, SetFocus(B) leaves A as previous and B as focus item,
    // then tells A about B and B about A. Setting the item that already has the focus sends
    // nothing.
    m_pPreviousFocusItem = pOld;
    m_pFocusItem = pObject;
    if (pOld && pOld != pObject)
        guiSendMessage(pOld, GUIM_KILLFOCUS, reinterpret_cast<intptr_t>(pObject), 0);
    // The old item may have moved the focus again while it handled its message.
    CGObject* pNew = m_pFocusItem;
    if (pNew && pNew != m_pPreviousFocusItem)
        guiSendMessage(pNew, GUIM_SETFOCUS, reinterpret_cast<intptr_t>(m_pPreviousFocusItem), 0);
    return pOld;
    ZGUARD_END(ZDLG_LOG, "CGDialog::SetFocus(%p)", static_cast<void*>(pObject))
}

CGObject* CGDialog::FindTabStop(CGObject* pFrom, bool bForward) const
{
    const int32_t nCount = GetChildCount();
    int32_t nIndex = -1;
    for (int32_t i = 0; i < nCount; ++i)
        if (m_Children[i] == pFrom) {
            nIndex = i;
            break;
        }
    // The focus item need not be a child; then the search has no starting place, and the callers
    // leave the focus where it is.
    if (nIndex < 0) return nullptr;
    // k runs from 1 to nCount - 1, so pFrom itself is never tried. Going backward adds nCount - k
    // instead of subtracting k, which keeps the index from becoming negative. With 5 children and
    // pFrom at 3, forward tries 4, 0, 1, 2 and backward tries 2, 1, 0, 4.
    for (int32_t k = 1; k < nCount; ++k) {
        int32_t nStep = bForward ? k : nCount - k;
        CGObject* pChild = m_Children[(nIndex + nStep) % nCount];
        if (pChild && pChild->IsVisible() == 1 && pChild->IsEnabled() != 0 &&
            pChild->IsTabStop() == 1)
            return pChild;
    }
    return nullptr;
}

void CGDialog::NextTabStopItem()
{
    ZGUARD_BEGIN
    if (!m_pFocusItem) {
        if (GetChildCount() == 0) return;
        CGObject* pFirst = m_Children[0];
        if (pFirst && IsActive(pFirst)) SetFocus(pFirst);
        return;
    }
    CGObject* pNext = FindTabStop(m_pFocusItem, true);
    if (pNext && pNext != m_pFocusItem) SetFocus(pNext);
    ZGUARD_END(ZDLG_LOG, "CGDialog::NextTabStopItem")
}

void CGDialog::PreviousTabStopItem()
{
    ZGUARD_BEGIN
    if (!m_pFocusItem) {
        if (GetChildCount() == 0) return;
        CGObject* pLast = m_Children[GetChildCount() - 1];
        if (pLast && IsActive(pLast)) SetFocus(pLast);
        return;
    }
    CGObject* pPrevious = FindTabStop(m_pFocusItem, false);
    if (pPrevious && pPrevious != m_pFocusItem) SetFocus(pPrevious);
    ZGUARD_END(ZDLG_LOG, "CGDialog::PreviousTabStopItem")
}

CGImage* CGDialog::SetVerticalBorder(CGImage* pImage)
{
    CGImage* pPrevious = m_pVerticalBorder;
    m_pVerticalBorder = pImage;
    return pPrevious;
}

CGImage* CGDialog::SetHorizontalBorder(CGImage* pImage)
{
    CGImage* pPrevious = m_pHorizontalBorder;
    m_pHorizontalBorder = pImage;
    return pPrevious;
}

int32_t CGDialog::SetBorderMode(int32_t nMode)
{
    int32_t nPrevious = m_nBorderMode;
    m_nBorderMode = nMode;
    return nPrevious;
}

int32_t CGDialog::GetHeldFlag() { return g_bHeld; }
void CGDialog::ResetHeldFlag() { g_bHeld = 0; }

void CGDialog::StorePointer(int32_t nX, int32_t nY)
{
    m_nPreviousPointerX = m_nPointerX;
    m_nPointerX = nX;
    m_nPreviousPointerY = m_nPointerY;
    m_nPointerY = nY;
}

// Children are searched from the last added, so the one drawn on top is found first. A skipping
// search passes over hidden and disabled children; in a blocking one the first child under the
// point decides alone.
CGObject* CGDialog::FindChildAt(int32_t nX, int32_t nY, bool bBlocking) const
{
    for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
        CGObject* pChild = m_Children[i];
        if (!pChild || !Contains(pChild, nX, nY)) continue;
        if (IsActive(pChild)) return pChild;
        if (bBlocking) return nullptr;
    }
    return nullptr;
}

// Children expect points relative to their own corner: (110, 45) in the dialog becomes (10, 5) for
// a child at (100, 40).
intptr_t CGDialog::ForwardPointer(CGObject* pChild, int32_t nMessage, int32_t nX, int32_t nY)
{
    return guiSendMessage(pChild, nMessage, 0,
                          GUI_MAKEPOINT(nX - pChild->GetX(), nY - pChild->GetY()));
}

intptr_t CGDialog::CallUserProcedure(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    // A dialog reused without a procedure answers as the default procedure.
    if (!m_pfnUserCallback) return guiDefaultProc(this, nMessage, wParam, lParam);
    return m_pfnUserCallback(this, nMessage, wParam, lParam);
}

intptr_t CGDialog::PreprocessCallback(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                      intptr_t lParam)
{
    CGDialog* pDialog = dynamic_cast<CGDialog*>(pObject);
    if (!pDialog) return guiDefaultProc(pObject, nMessage, wParam, lParam);
// A static function has no object of its own, so the guard logs through the dialog.
#define ZDLG_PRE_LOG(...) pDialog->LogPrintf(__VA_ARGS__)
    ZGUARD_BEGIN
    return pDialog->Preprocess(nMessage, wParam, lParam);
    ZGUARD_END(ZDLG_PRE_LOG, "CGDialog::PreprocessCallback(%p, %d, %d, %d)",
               static_cast<void*>(pObject), nMessage, static_cast<int>(wParam),
               static_cast<int>(lParam))
#undef ZDLG_PRE_LOG
}

intptr_t CGDialog::Preprocess(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    const int32_t nX = GUI_POINT_X(lParam);
    const int32_t nY = GUI_POINT_Y(lParam);
    // Relies on the ids from GUIM_LBUTTONDOWN to GUIM_MOUSEMOVE belonging to pointer messages. For
    // key and focus messages lParam is no point and must not disturb the stored positions.
    if (nMessage >= GUIM_LBUTTONDOWN && nMessage <= GUIM_MOUSEMOVE) StorePointer(nX, nY);

    intptr_t nResult = GUI_NOT_HANDLED; // anything but 0: not consumed
    switch (nMessage) {
    case GUIM_LBUTTONDOWN: {
        CGObject* pCandidate = nullptr;
        CGObject* pChild = FindChildAt(nX, nY, false);
        if (pChild) {
            if (pChild->IsFocusable() == 1) pCandidate = pChild;
            nResult = ForwardPointer(pChild, nMessage, nX, nY);
        }
        // A press on empty ground or on a child that cannot take the focus clears the focus item,
        // which is also what allows dragging in GUIM_MOUSEMOVE. The child gets the press before
        // the focus moves; with the right button it is the other way round.
        SetFocus(pCandidate);
        g_bHeld = 1;
        break;
    }
    case GUIM_LBUTTONUP: {
        CGObject* pChild = FindChildAt(nX, nY, false);
        if (pChild) {
            // Over another child, the release still goes to the focus item, with the point
            // converted to that item's coordinates; it may then be negative or beyond its size.
            if (pChild == m_pFocusItem)
                nResult = ForwardPointer(pChild, nMessage, nX, nY);
            else if (m_pFocusItem)
                nResult = ForwardPointer(m_pFocusItem, nMessage, nX, nY);
        }
        g_bHeld = 0;
        break;
    }
    case GUIM_RBUTTONDOWN: {
        CGObject* pChild = FindChildAt(nX, nY, true);
        if (!pChild) break;
        if (pChild->IsFocusable() == 1) SetFocus(pChild);
        nResult = ForwardPointer(pChild, nMessage, nX, nY);
        break;
    }
    case GUIM_RBUTTONUP: {
        CGObject* pChild = FindChildAt(nX, nY, true);
        if (!pChild) break;
        // Over another child, the focus item's answer is dropped, so the dialog procedure sees the
        // release too.
        if (pChild == m_pFocusItem)
            nResult = ForwardPointer(pChild, nMessage, nX, nY);
        else if (m_pFocusItem)
            ForwardPointer(m_pFocusItem, nMessage, nX, nY);
        break;
    }
    case GUIM_MOUSEMOVE: {
        // Dragging needs a held button and no focus item. If the pointer goes from 50 to 58, a
        // dialog at 100 moves to 108, and the same screen point is 50 again in its coordinates.
        // Without shifting the stored values, the next message at 50 would count as a move of -8
        // and pull the dialog back.
        if (g_bHeld == 1 && !m_pFocusItem && IsDragMove() == 1) {
            const int32_t nDX = m_nPointerX - m_nPreviousPointerX;
            const int32_t nDY = m_nPointerY - m_nPreviousPointerY;
            SetPosition(m_nX + nDX, m_nY + nDY, m_nZ);
            // The stored positions stay in the moved dialog's coordinates.
            m_nPointerX -= nDX;
            m_nPreviousPointerX -= nDX;
            m_nPointerY -= nDY;
            m_nPreviousPointerY -= nDY;
            return 0;
        }
        // Copied before forwarding, since a child's handler may cause further messages that
        // overwrite the fields.
        const int32_t nPreviousX = m_nPreviousPointerX;
        const int32_t nPreviousY = m_nPreviousPointerY;
        CGObject* pChild = FindChildAt(nX, nY, false);
        if (pChild) nResult = ForwardPointer(pChild, nMessage, nX, nY);
        // The topmost active child that held the previous position, and is not the one under the
        // pointer now, is told that the pointer left; one child at most per move.
        for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
            CGObject* pLeft = m_Children[i];
            if (pLeft && pLeft != pChild && Contains(pLeft, nPreviousX, nPreviousY) &&
                IsActive(pLeft)) {
                guiSendMessage(pLeft, GUIM_MOUSELEAVE, 0, 0);
                break;
            }
        }
        break;
    }
    // Undoes GUIM_KILLFOCUS: clearing the focus there put the item into m_pPreviousFocusItem, and
    // it is given back here.
    case GUIM_SETFOCUS:
        if (m_pPreviousFocusItem) SetFocus(m_pPreviousFocusItem);
        break;
    case GUIM_KILLFOCUS:
        SetFocus(nullptr);
        break;
    case GUIM_KEYDOWN:
        if (m_pFocusItem) {
            // Recorded before sending, because the handler may move the focus. If Tab takes the
            // focus from A to B, the key's release finds B focused but A recorded, and B does not
            // get a release without its press.
            m_pKeyTarget = m_pFocusItem;
            if (guiSendMessage(m_pFocusItem, nMessage, wParam, lParam) == 0) return 0;
        }
        // Reached only if the focus item did not consume the key. An edit box answers 0 to the
        // arrows, so there they move the caret and not the focus.
        if (wParam == GAME_KEY_TAB || wParam == GAME_KEY_RIGHT || wParam == GAME_KEY_DOWN) {
            NextTabStopItem();
            return 0;
        }
        if (wParam == GAME_KEY_LEFT || wParam == GAME_KEY_UP) {
            PreviousTabStopItem();
            return 0;
        }
        break;
    case GUIM_KEYUP:
        if (m_pFocusItem && m_pFocusItem == m_pKeyTarget)
            nResult = guiSendMessage(m_pFocusItem, nMessage, wParam, lParam);
        break;
    case GUIM_CHAR:
        // The Tab key has already been dealt with as GUIM_KEYDOWN; its character must not end up
        // in the newly focused item.
        if (wParam == CHAR_TAB || !m_pFocusItem) return 0;
        nResult = guiSendMessage(m_pFocusItem, nMessage, wParam, lParam);
        break;
    default:
        break;
    }
    if (nResult == 0) return 0;
    return CallUserProcedure(nMessage, wParam, lParam);
}
