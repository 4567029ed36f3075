/*
 * Keeps a list of texts, each with a picture rendered once when it is added, a selection flag and
 * a number, and paints the pictures as one column clipped to the box. Messages enter through
 * ListBoxProc, which unpacks the parameters and calls the matching method; focus changes and
 * double clicks go back to the parent through Notify. Font, colours and width must be set before
 * items are added, since existing pictures are not rendered again. The scroll offset is the top of
 * the column relative to the box: 0 at the start, negative once scrolled down.
 */
#include "gui/ListBox.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <cstring>
#include <vector>

CGListBox::CGListBox()
{
    m_pfnCallback = &CGListBox::ListBoxProc;
    m_pfnDefaultCallback = &CGListBox::ListBoxProc;
    // The colours come from the service, so a box built while none is attached does not get these
    // two here.
    if (CMJService* service = gpicture::Service())
        SetColors(service->MakeColor(50, 50, 50), service->MakeColor(0, 255, 0));
}

// Picture handles are released by hand on each path that drops items: here, in DeleteString and in
// ResetContent.
CGListBox::~CGListBox()
{
    for (LISTBOX_ITEM& item : m_Items) ReleaseHandle(item.hGraphic);
    m_Items.clear();
}

// Only the exact value 1 means multiple selection; the other methods treat anything else as
// single. Existing selection flags stay, so after a switch to single mode GetCurSel reports the
// first of them.
int32_t CGListBox::SetMultipleSelection(int32_t bMultiple)
{
    int32_t previous = m_bMultipleSel;
    m_bMultipleSel = bMultiple;
    return previous;
}

// Governs the double-click notification only; focus notifications are sent whatever its value.
int32_t CGListBox::SetNotify(int32_t bNotify)
{
    int32_t previous = m_bNotify;
    m_bNotify = bNotify;
    return previous;
}

int32_t CGListBox::SetSort(int32_t bSort)
{
    int32_t previous = m_bSort;
    m_bSort = bSort;
    return previous;
}

int32_t CGListBox::SetWantKeyboardInput(int32_t bWant)
{
    int32_t previous = m_bWantKeyboardInput;
    m_bWantKeyboardInput = bWant;
    return previous;
}

// Does nothing here. ListBoxProc passes the point and then 0 for the left button or 1 for the
// right.
void CGListBox::OnInputDoubleClick(int32_t, int32_t, int32_t) {}

// Takes the height of a blank in the current font as the distance of one scroll step, so the font
// has to be set first. Without a service the step stays as it was.
void CGListBox::OnInit()
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return;
    int width = 0;
    int height = 0;
    if (!service->GetTextExtent(m_pFont, " ", 1, &width, &height))
        ThrowText("CGListBox::OnInit: CMJServie::GetTextExtent of ' ' fail #2!");
    m_nLineStep = height;
    ZGUARD_END(LogPrintf, "CGListBox::OnInit")
}

// Shared by AddString and InsertString, which must pass an index from 0 to GetCount(), as it is
// not tested here. Returns the index, or -1 with the list unchanged when the text is null, no
// service is attached or the picture cannot be bound.
int32_t CGListBox::AddItem(int32_t nIndex, const char* pszText)
{
    if (!pszText) return -1;
    CMJService* service = gpicture::Service();
    if (!service) return -1;
    LISTBOX_ITEM item;
    // The text is kept unwrapped, so FindString and GetText work on what the caller passed,
    // without the added line breaks.
    item.strText = pszText;

    // Wrapping adds at most one line break per byte.
    const int32_t length = static_cast<int32_t>(std::strlen(pszText));
    // Room for a break after every byte plus the terminator: a text of 10 bytes gets 21.
    std::vector<char> wrapped(static_cast<size_t>(length) * 2 + 1, '\0');
    guiWrapText(pszText, m_pFont, m_nWidth, wrapped.data(), static_cast<int32_t>(wrapped.size()));

    tGraphic graphic = service->TextToGraphic(wrapped.data(), m_pFont, m_wColor1, m_wColor2, 1, 0);
    if (graphic) {
        // A picture that cannot be bound fails the whole item; no picture adds a bare item.
        item.hGraphic = gpicture::BindPicture(graphic);
        if (!IsValidHandle(item.hGraphic)) return -1;
    }
    // Inserted last, after everything that can fail. Items from this index on move up by one.
    m_Items.insert(m_Items.begin() + nIndex, std::move(item));
    return nIndex;
}

int32_t CGListBox::AddString(const char* pszText)
{
    ZGUARD_BEGIN
    return AddItem(GetCount(), pszText);
    ZGUARD_END(LogPrintf, "CGListBox::AddString(%s)", LogText(pszText))
}

int32_t CGListBox::InsertString(int32_t nIndex, const char* pszText)
{
    ZGUARD_BEGIN
    if (nIndex == -1) return AddItem(GetCount(), pszText);
    if (!IsValid(nIndex)) return -1;
    return AddItem(nIndex, pszText);
    ZGUARD_END(LogPrintf, "CGListBox::InsertString(%d, %s)", nIndex, LogText(pszText))
}

// Returns the number of items left. Later items move down by one, so indices a caller has kept
// past this one no longer fit.
int32_t CGListBox::DeleteString(int32_t nIndex)
{
    ZGUARD_BEGIN
    if (!IsValid(nIndex)) return -1;
    ReleaseHandle(m_Items[nIndex].hGraphic);
    m_Items.erase(m_Items.begin() + nIndex);
    return GetCount();
    ZGUARD_END(LogPrintf, "CGListBox::DeleteString(%d)", nIndex)
}

int32_t CGListBox::ResetContent()
{
    ZGUARD_BEGIN
    for (LISTBOX_ITEM& item : m_Items) ReleaseHandle(item.hGraphic);
    m_Items.clear();
    return 0;
    ZGUARD_END(LogPrintf, "CGListBox::ResetContent")
}

int32_t CGListBox::FindString(int32_t nStart, const char* pszText)
{
    ZGUARD_BEGIN
    if (!pszText) return -1;
    // The start index itself is searched, and the search does not wrap round to the top. Texts
    // must match in full, including case.
    for (int32_t i = std::max(0, nStart); i < GetCount(); ++i)
        if (std::strcmp(m_Items[i].strText.GetString(), pszText) == 0) return i;
    return -1;
    ZGUARD_END(LogPrintf, "CGListBox::FindString(%d, %s)", nStart, LogText(pszText))
}

// The old selection is cleared before the search, so a text that is not found leaves nothing
// selected; a null text or multiple mode leaves the selection alone.
int32_t CGListBox::SelectString(int32_t nStart, const char* pszText)
{
    ZGUARD_BEGIN
    if (m_bMultipleSel == 1 || !pszText) return -1;
    for (LISTBOX_ITEM& item : m_Items) item.bSelected = 0;
    int32_t found = FindString(nStart, pszText);
    if (found >= 0) m_Items[found].bSelected = 1;
    return found;
    ZGUARD_END(LogPrintf, "CGListBox::SelectString(%d, %s)", nStart, LogText(pszText))
}

// -1 stands both for no selection and for a box in multiple mode.
int32_t CGListBox::GetCurSel()
{
    ZGUARD_BEGIN
    if (m_bMultipleSel == 1) return -1;
    for (int32_t i = 0; i < GetCount(); ++i)
        if (m_Items[i].bSelected == 1) return i;
    return -1;
    ZGUARD_END(LogPrintf, "CGListBox::GetCurSel")
}

// A stored value of -1 cannot be told from an invalid index.
int32_t CGListBox::GetItemData(int32_t nIndex)
{
    ZGUARD_BEGIN
    return IsValid(nIndex) ? m_Items[nIndex].nData : -1;
    ZGUARD_END(LogPrintf, "CGListBox::SetItemData(%d)", nIndex)
}

int32_t CGListBox::SetItemData(int32_t nIndex, int32_t nData)
{
    if (!IsValid(nIndex)) return -1;
    m_Items[nIndex].nData = nData;
    return 0;
}

int32_t CGListBox::GetSel(int32_t nIndex)
{
    ZGUARD_BEGIN
    if (!IsValid(nIndex)) return -1;
    return m_Items[nIndex].bSelected == 1 ? 1 : 0;
    ZGUARD_END(LogPrintf, "CGListBox::GetSel(%d)", nIndex)
}

int32_t CGListBox::GetSelCount() const
{
    if (m_bMultipleSel != 1) return -1;
    return static_cast<int32_t>(
        std::count_if(m_Items.begin(), m_Items.end(),
                      [](const LISTBOX_ITEM& item) { return item.bSelected == 1; }));
}

// The array needs room for nMax entries. With items 0, 2 and 5 selected and nMax 2 it receives 0
// and 2, and the result is 2; an nMax of 0 or less stores nothing.
int32_t CGListBox::GetSelItems(int32_t nMax, int32_t* pnItems)
{
    ZGUARD_BEGIN
    if (m_bMultipleSel != 1 || !pnItems) return -1;
    int32_t stored = 0;
    for (int32_t i = 0; i < GetCount() && stored < nMax; ++i)
        if (m_Items[i].bSelected == 1) pnItems[stored++] = i;
    return stored;
    ZGUARD_END(LogPrintf, "CGListBox::GetSelItems(%d, %p)", nMax, static_cast<void*>(pnItems))
}

// Clearing comes first, so an invalid index also removes the selection although the result is -1.
// Passing -1 is the regular way to clear and returns 0.
int32_t CGListBox::SetCurSel(int32_t nIndex)
{
    if (m_bMultipleSel == 1) return -1;
    for (LISTBOX_ITEM& item : m_Items) item.bSelected = 0;
    if (IsValid(nIndex)) {
        m_Items[nIndex].bSelected = 1;
        return 0;
    }
    return nIndex == -1 ? 0 : -1;
}

// Index -1 addresses all items. The state is stored as given while the getters count only the
// value 1, so pass 0 or 1.
int32_t CGListBox::SetSel(int32_t bState, int32_t nIndex)
{
    if (m_bMultipleSel != 1) return -1;
    if (nIndex == -1) {
        for (LISTBOX_ITEM& item : m_Items) item.bSelected = bState;
        return 0;
    }
    if (!IsValid(nIndex)) return -1;
    m_Items[nIndex].bSelected = bState;
    return 0;
}

// The buffer must hold GetTextLen() + 1 bytes, because the terminator is copied too but not
// counted in the result.
int32_t CGListBox::GetText(int32_t nIndex, char* pszBuffer)
{
    ZGUARD_BEGIN
    if (!IsValid(nIndex) || !pszBuffer) return -1;
    const CString_& text = m_Items[nIndex].strText;
    std::memcpy(pszBuffer, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return text.GetLength();
    ZGUARD_END(LogPrintf, "CGListBox::GetText(%d, %p)", nIndex, static_cast<void*>(pszBuffer))
}

// Returns the full length even when the copy is cut, so a result of nSize or more tells the caller
// that text is missing: "abcdef" with nSize 4 stores "abc" and returns 6. A null buffer just asks
// for the length.
int32_t CGListBox::GetText(int32_t nIndex, char* pszBuffer, int32_t nSize)
{
    if (!IsValid(nIndex)) return -1;
    const CString_& text = m_Items[nIndex].strText;
    // A size below 1 has to be kept out, since subtracting 1 from an unsigned 0 would wrap to a
    // huge count.
    if (pszBuffer && nSize >= 1) {
        const size_t copied =
            std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(nSize) - 1);
        std::memcpy(pszBuffer, text.GetString(), copied);
        pszBuffer[copied] = '\0';
    }
    return text.GetLength();
}

int32_t CGListBox::GetTextLen(int32_t nIndex)
{
    ZGUARD_BEGIN
    return IsValid(nIndex) ? m_Items[nIndex].strText.GetLength() : -1;
    ZGUARD_END(LogPrintf, "CGListBox::GetTextLen(%d)", nIndex)
}

// Answers in the high half: 0 for a point inside the box, edges included, and 0x10000 outside. The
// point is relative to the box.
int32_t CGListBox::ItemFromPoint(int32_t nX, int32_t nY)
{
    ZGUARD_BEGIN
    const uint32_t outside = guiPtInRect(0, 0, m_nWidth, m_nHeight, nX, nY) ? 0u : 1u;
    return static_cast<int32_t>(outside << 16);
    ZGUARD_END(LogPrintf, "CGListBox::ItemFromPoint(%d, %d)", nX, nY)
}

// Items without a picture add no height, in agreement with Blt, which skips them without moving
// down.
int32_t CGListBox::TotalHeight()
{
    CMJService* service = gpicture::Service();
    int32_t total = 0;
    for (const LISTBOX_ITEM& item : m_Items) {
        tGraphic graphic = gpicture::HandlePicture(item.hGraphic);
        if (!graphic || !service) {
            LogPrintf("CGListBox::ScrollLineDown: GetHandleData fail!");
            continue;
        }
        total += service->GraphicHeight(graphic);
    }
    return total;
}

// The offset never rises above 0, so the first item cannot sink below the top edge: with a step of
// 12, -4 becomes 0, not 8.
void CGListBox::ScrollLineUp() { m_nScrollOffset = std::min(0, m_nScrollOffset + m_nLineStep); }

void CGListBox::ScrollLineDown()
{
    ZGUARD_BEGIN
    const int32_t candidate = m_nScrollOffset - m_nLineStep;
    // A step is taken only if the column still reaches the bottom edge. With a total of 100, a box
    // height of 60 and a step of 12, the offset goes to -12, -24 and -36; -48 would leave 52
    // pixels and is refused.
    if (TotalHeight() + candidate >= m_nHeight) m_nScrollOffset = candidate;
    ZGUARD_END(LogPrintf, "CGListBox::ScrollLineDown")
}

void CGListBox::ScrollBottom()
{
    ZGUARD_BEGIN
    const int32_t total = TotalHeight();
    // Puts the column's end exactly on the bottom edge: a total of 100 in a height of 60 gives
    // -40, which line steps may not reach. A column that fits leaves the offset unchanged.
    if (total > m_nHeight) m_nScrollOffset = m_nHeight - total;
    ZGUARD_END(LogPrintf, "CGListBox::ScrollBottom")
}

int32_t CGListBox::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                       int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                       uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return 0;
    if (tGraphic background = gpicture::HandlePicture(m_hGraphic)) {
        // The smallest of the requested, the box's and the picture's size wins, so the background
        // neither leaves the box nor reads a wider area than the picture has. The requested size
        // and source offset apply to the background only.
        const int32_t w = std::min({nWidth, m_nWidth, service->GraphicWidth(background)});
        const int32_t h = std::min({nHeight, m_nHeight, service->GraphicHeight(background)});
        service->Blt(background, pSurface, nX, nY, nSrcX, nSrcY, w, h, byAlpha, byFlip);
    }
    int32_t cursor = m_nScrollOffset;
    for (const LISTBOX_ITEM& item : m_Items) {
        tGraphic graphic = gpicture::HandlePicture(item.hGraphic);
        if (!graphic) continue;
        const int32_t w = service->GraphicWidth(graphic);
        const int32_t h = service->GraphicHeight(graphic);
        int32_t cx = 0, cy = 0, cw = 0, ch = 0;
        // Clips each item to the whole box. The source offset is what was cut off: with nY 100,
        // cursor -30, item height 50 and box height 60, the item spans 70 to 120, so 20 rows are
        // drawn at y 100 starting from source row 30.
        guiClipRect(nX, nY, m_nWidth, m_nHeight, nX, nY + cursor, w, h, &cx, &cy, &cw, &ch);
        if (cw > 0 && ch > 0)
            service->Blt(graphic, pSurface, cx, cy, cx - nX, cy - (nY + cursor), cw, ch, byAlpha,
                         byFlip);
        // Advances by the full height even when the item was clipped or hidden, as the items below
        // depend on it.
        cursor += h;
    }
    return 1;
    ZGUARD_END(LogPrintf, "CGListBox::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

// Sent, not posted, so the parent's procedure runs before this returns. Code 2 from control 5 is
// packed as 0x20005. Without a parent guiSendMessage answers GUI_NOT_HANDLED and nothing happens.
void CGListBox::Notify(int32_t nCode)
{
    guiSendMessage(m_pParent, GUIM_COMMAND, GUI_MAKECOMMAND(m_nID, nCode),
                   reinterpret_cast<intptr_t>(this));
}

intptr_t CGListBox::ListBoxProc(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam)
{
    // A widget of another class, or null, falls through to the default procedure instead of being
    // used as a list box.
    CGListBox* box = dynamic_cast<CGListBox*>(pObject);
    if (!box) return guiDefaultProc(pObject, nMessage, wParam, lParam);
    // Both views of the parameters are plain conversions made for every message; they mean
    // something only in the cases that use them.
    const int32_t index = static_cast<int32_t>(wParam);
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (nMessage) {
    case GUIM_LB_ADDSTRING:
        return box->AddString(text);
    case GUIM_LB_DELETESTRING:
        return box->DeleteString(index);
    case GUIM_LB_FINDSTRING:
        return box->FindString(index, text);
    case GUIM_LB_GETCOUNT:
        return box->GetCount();
    case GUIM_LB_GETCURSEL:
        return box->GetCurSel();
    case GUIM_LB_GETITEMDATA:
        return box->GetItemData(index);
    case GUIM_LB_GETSEL:
        return box->GetSel(index);
    case GUIM_LB_GETSELCOUNT:
        return box->GetSelCount();
    case GUIM_LB_GETSELITEMS:
        // Here wParam is the capacity of the caller's array, not an item index.
        return box->GetSelItems(index, reinterpret_cast<int32_t*>(lParam));
    case GUIM_LB_GETTEXT:
        // Uses the overload without a size, so the sender must provide a buffer large enough for
        // the text and its terminator.
        return box->GetText(index, reinterpret_cast<char*>(lParam));
    case GUIM_LB_GETTEXTLEN:
        return box->GetTextLen(index);
    case GUIM_LB_INSERTSTRING:
        return box->InsertString(index, text);
    case GUIM_LB_ITEMFROMPOINT:
        return box->ItemFromPoint(GUI_POINT_X(lParam), GUI_POINT_Y(lParam));
    case GUIM_LB_RESETCONTENT:
        return box->ResetContent();
    case GUIM_LB_SELECTSTRING:
        return box->SelectString(index, text);
    case GUIM_LB_SETCURSEL:
        return box->SetCurSel(index);
    case GUIM_LB_SETITEMDATA:
        // Item data is 32 bits wide, so a pointer passed in lParam would lose its upper half on a
        // 64-bit platform.
        return box->SetItemData(index, static_cast<int32_t>(lParam));
    case GUIM_LB_SETSEL:
        return box->SetSel(index, static_cast<int32_t>(lParam));
    case GUIM_SETFOCUS:
        // The parent hears of the focus before the default procedure calls OnFocus; that call is
        // still needed, so the message is passed on. GUIM_KILLFOCUS follows the same order.
        box->Notify(GUIN_LB_SETFOCUS);
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    case GUIM_KILLFOCUS:
        box->Notify(GUIN_LB_KILLFOCUS);
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    case GUIM_LB_SCROLL:
        // Only the low 16 bits select the action; unknown values are ignored and still answer 0.
        switch (static_cast<int32_t>(wParam & 0xFFFF)) {
        case GUI_LB_SCROLL_BOTTOM:
            box->ScrollBottom();
            break;
        case GUI_LB_SCROLL_LINEDOWN:
            box->ScrollLineDown();
            break;
        case GUI_LB_SCROLL_LINEUP:
            box->ScrollLineUp();
            break;
        default:
            break;
        }
        return 0;
    case GUIM_LBUTTONDBLCLK: {
        const int32_t x = GUI_POINT_X(lParam);
        const int32_t y = GUI_POINT_Y(lParam);
        box->OnInputDoubleClick(x, y, 0);
        // The handler runs first and for any point, while the parent is told only of points inside
        // the box and only when notification is on. Coordinates arrive as unsigned halves, so -1
        // reads as 65535 and counts as outside a box of ordinary size.
        if ((box->ItemFromPoint(x, y) >> 16) == 0 && box->m_bNotify == 1)
            box->Notify(GUIN_LB_DBLCLK);
        return 0;
    }
    case GUIM_RBUTTONDBLCLK:
        // The right button reaches the handler only; the parent gets no notification for it.
        box->OnInputDoubleClick(GUI_POINT_X(lParam), GUI_POINT_Y(lParam), 1);
        return 0;
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}
