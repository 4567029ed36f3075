/*
 * Keeps the state and the links that widgets have in common. A widget enters the live list on
 * construction, is tied to a parent by AddChild, and reports to the shown-widget list when its
 * visible flag changes to or from 1 while it has a list order. Parent, child and owned-dialog
 * links are plain pointers that own nothing, so the destructor has to undo them from both sides.
 * The picture handle is the exception: the widget holds one reference, which assignment and
 * destruction keep in balance.
 */
#include "gui/GObject.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Gui.h"
#include "gui/LiveObjects.h"
#include "gui/ShownWidgets.h"

#include <algorithm>
#include <cstdarg>

CGObject::CGObject() { CLiveObjects<CGObject>::Add(this); }

CGObject::~CGObject()
{
    // Unlink what still points here, so that nothing reaches this widget after it is gone. A
    // parent that went first has already cleared the pointer. Every live widget that names this
    // one as parent forgets it, listed child or not (a tool tip, a dialog opened over another).
    CLiveObjects<CGObject>::Remove(this);
    if (m_nListOrder) ShownWidgets().Unlisted(this);
    // Takes out every entry of this widget, since AddChild lets the same child be listed more than
    // once.
    if (m_pParent) {
        auto& siblings = m_pParent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (CGObject* pObject : CLiveObjects<CGObject>::List())
        if (pObject->m_pParent == this) pObject->m_pParent = nullptr;
    // By now the derived parts are destroyed, so a virtual call made on this widget from here on
    // reaches only the versions of CGObject.
    guiForgetObject(this);

    ReleaseHandle(m_hGraphic);
    m_hGraphic = Handle__{};
    m_pParent = nullptr;
    m_Children.clear();
    m_Children.shrink_to_fit();
    m_OwnedDialogs.clear();
    m_OwnedDialogs.shrink_to_fit();
}

int32_t CGObject::Blt(SCREEN_BUFFER*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t,
                      uint8_t)
{
    // CGViewer::Blt reads 0 as a failure, so a visible attached widget that keeps this default
    // ends the viewer's pass. A class that draws nothing but may be attached has to return 1, as
    // CGScrollBar does.
    return 0;
}

void CGObject::Update(int32_t) {}

int32_t CGObject::Show(int32_t bVisible)
{
    int32_t previous = m_bVisible;
    m_bVisible = bVisible;
    // Only the value 1 counts as shown: going from 1 to 2 is reported as a change, going from 0 to
    // 2 is not. The new flag is already stored, so IsVisible gives the new value during the call.
    if (m_nListOrder && (previous == 1) != (bVisible == 1)) ShownWidgets().VisibilityChanged(this);
    return previous;
}

int32_t CGObject::ReservedQuery() { return 0; }
void CGObject::OnFocus(CGObject*) {}
void CGObject::OnKillFocus(CGObject*) {}
void CGObject::OnInputMoving(int32_t, int32_t) {}
void CGObject::OnInputLeave() {}
void CGObject::OnInputPush(int32_t, int32_t, int32_t) {}
void CGObject::OnInputDoubleClick(int32_t, int32_t, int32_t) {}
void CGObject::OnInputRelease(int32_t, int32_t, int32_t) {}

int32_t CGObject::Enable(int32_t bEnabled)
{
    int32_t previous = m_bEnabled;
    m_bEnabled = bEnabled;
    return previous;
}

void CGObject::OnKeyDown(int32_t) {}
void CGObject::OnKeyUp(int32_t) {}
void CGObject::ReservedNotify(int32_t) {}
int32_t CGObject::ReservedQuery2(int32_t, int32_t) { return 0; }

// Replaces only the owner's procedure; the class procedure stays available through
// GetDefaultCallback.
GUICALLBACK CGObject::SetCallback(GUICALLBACK pfnCallback)
{
    GUICALLBACK previous = m_pfnCallback;
    m_pfnCallback = pfnCallback;
    return previous;
}

GUICALLBACK CGObject::GetCallback() { return m_pfnCallback; }
GUICALLBACK CGObject::GetDefaultCallback() { return m_pfnDefaultCallback; }
void CGObject::OnInit() {}

// The copy names the same parent but is not added to that parent's children; when the parent is
// destroyed, its walk over the live widgets still clears the pointer. The drag-move flag and the
// list order also keep their own values here.
CGObject& CGObject::operator=(const CGObject& other)
{
    if (this == &other) return *this;
    m_pParent = other.m_pParent;
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    m_nZ = other.m_nZ;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    // With equal handles each widget already holds its own reference, so the counts must stay as
    // they are.
    if (!(m_hGraphic == other.m_hGraphic)) {
        AddReference(other.m_hGraphic);
        ReleaseHandle(m_hGraphic);
        m_hGraphic = other.m_hGraphic;
    }
    m_strCaption = other.m_strCaption;
    m_nID = other.m_nID;
    // Read before the flag is overwritten, or the change could not be detected below.
    const bool bWasShown = m_bVisible == 1;
    m_bVisible = other.m_bVisible;
    if (m_nListOrder && bWasShown != (m_bVisible == 1)) ShownWidgets().VisibilityChanged(this);
    m_bEnabled = other.m_bEnabled;
    m_strGraphicFile = other.m_strGraphicFile;
    m_pLogSink = other.m_pLogSink;
    m_bFocusable = other.m_bFocusable;
    m_pfnCallback = other.m_pfnCallback;
    m_pfnDefaultCallback = other.m_pfnDefaultCallback;
    m_pFont = other.m_pFont;
    m_wColor1 = other.m_wColor1;
    m_wColor2 = other.m_wColor2;
    m_byAlpha = other.m_byAlpha;
    m_bMirror = other.m_bMirror;
    m_bTabStop = other.m_bTabStop;
    return *this;
}

// Changes the pointer alone and leaves the children of both parents as they were; AddChild and
// RemoveChild keep the two sides in step.
CGObject* CGObject::SetParent(CGObject* pParent)
{
    CGObject* previous = m_pParent;
    m_pParent = pParent;
    return previous;
}

// The reference on the previous handle passes to the caller, who must release it. The caller must
// also own a reference on the new handle, because the destructor will release it.
Handle__ CGObject::SetGraphic(Handle__ hGraphic)
{
    Handle__ previous = m_hGraphic;
    m_hGraphic = hGraphic;
    return previous;
}

int32_t CGObject::SetID(int32_t nID)
{
    int32_t previous = m_nID;
    m_nID = nID;
    return previous;
}

void CGObject::SetText(const char* pszText) { m_strCaption = pszText ? pszText : ""; }

void CGObject::SetPosition(int32_t nX, int32_t nY, int32_t nZ)
{
    m_nX = nX;
    m_nY = nY;
    m_nZ = nZ;
}

void CGObject::SetGraphicFile(const char* pszFile) { m_strGraphicFile = pszFile ? pszFile : ""; }
void CGObject::SetAlphaFile(const char* pszFile) { m_strAlphaFile = pszFile ? pszFile : ""; }

int32_t CGObject::SetFocusable(int32_t bFocusable)
{
    int32_t previous = m_bFocusable;
    m_bFocusable = bFocusable;
    return previous;
}

tFont CGObject::SetFont(tFont pFont)
{
    tFont previous = m_pFont;
    m_pFont = pFont;
    return previous;
}

void CGObject::SetColors(uint16_t wColor1, uint16_t wColor2)
{
    m_wColor1 = wColor1;
    m_wColor2 = wColor2;
}

uint8_t CGObject::SetAlpha(uint8_t byAlpha)
{
    uint8_t previous = m_byAlpha;
    m_byAlpha = byAlpha;
    return previous;
}

int32_t CGObject::SetDrawFlags(int32_t bMirror)
{
    int32_t previous = m_bMirror;
    m_bMirror = bMirror;
    return previous;
}

int32_t CGObject::SetDragMove(int32_t bDragMove)
{
    int32_t previous = m_bDragMove;
    m_bDragMove = bDragMove;
    return previous;
}

int32_t CGObject::SetTabStop(int32_t bTabStop)
{
    int32_t previous = m_bTabStop;
    m_bTabStop = bTabStop;
    return previous;
}

CLogW32* CGObject::SetLogSink(CLogW32* pSink)
{
    CLogW32* previous = m_pLogSink;
    // A null argument only queries the sink. Assignment from another widget, in contrast, copies a
    // null sink as well.
    if (pSink) m_pLogSink = pSink;
    return previous;
}

// The child is not taken off a former parent's list, so call RemoveChild there first: the
// destructor cleans only the list of the parent the child names at that time.
void CGObject::AddChild(CGObject* pChild)
{
    ZGUARD_BEGIN
    if (!pChild) return;
    m_Children.push_back(pChild);
    pChild->SetParent(this);
    ZGUARD_END(LogPrintf, "CGObject::AddChild(%p)", static_cast<void*>(pChild))
}

void CGObject::RemoveChild(CGObject* pChild)
{
    ZGUARD_BEGIN
    if (!pChild || m_Children.empty()) return;
    auto found = std::find(m_Children.begin(), m_Children.end(), pChild);
    // Leaving here keeps the parent of a child that belongs to another widget.
    if (found == m_Children.end()) return;
    m_Children.erase(found);
    pChild->SetParent(nullptr);
    ZGUARD_END(LogPrintf, "CGObject::RemoveChild(%p)", static_cast<void*>(pChild))
}

// A bad index is an error here, while GetOwnedDialog answers null: with 3 children, 0 to 2 are
// valid and 3 throws.
CGObject* CGObject::GetChild(int32_t nIndex)
{
    ZGUARD_BEGIN
    if (nIndex < 0 || nIndex >= GetChildCount()) ThrowText("Index error!");
    return m_Children[static_cast<size_t>(nIndex)];
    ZGUARD_END(LogPrintf, "CGObject::GetChild(%d)", nIndex)
}

// When IDs repeat, the child added first wins. Searching for -1 finds the first child that was
// never given an ID.
CGObject* CGObject::FindChild(int32_t nID)
{
    ZGUARD_BEGIN
    for (CGObject* child : m_Children)
        if (child && child->GetID() == nID) return child;
    return nullptr;
    ZGUARD_END(LogPrintf, "CGObject::FindChild(%d)", nID)
}

void CGObject::AddOwnedDialog(CGObject* pDialog)
{
    if (pDialog) m_OwnedDialogs.push_back(pDialog);
}

CGObject* CGObject::GetOwnedDialog(int32_t nIndex) const
{
    if (nIndex < 0 || nIndex >= GetOwnedDialogCount()) return nullptr;
    return m_OwnedDialogs[static_cast<size_t>(nIndex)];
}

void CGObject::LogPrintf(const char* pszFormat, ...)
{
    // Leaving before va_start keeps it paired with va_end on both paths.
    if (!m_pLogSink) return;
    va_list args;
    va_start(args, pszFormat);
    ForwardLogV(m_pLogSink, pszFormat, args);
    va_end(args);
}

int32_t CGObject::IsPointInRect(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight,
                                int32_t nPX, int32_t nPY)
{
    // 64-bit sums: a far edge near the 32-bit limit does not wrap.
    int64_t right = static_cast<int64_t>(nX) + nWidth;
    int64_t bottom = static_cast<int64_t>(nY) + nHeight;
    // With nX 10 and nWidth 20, columns 10 to 30 are inside, 21 in all, so a neighbour starting at
    // 30 shares that column. A width of 0 still matches nX itself, and a negative width matches
    // nothing.
    return (nX <= nPX && nPX <= right && nY <= nPY && nPY <= bottom) ? 1 : 0;
}
