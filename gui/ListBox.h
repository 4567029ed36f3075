// CGListBox: a vertical list of text items over a background picture. Each item is rendered once,
// when it is added, as a picture of its text wrapped to the box width, so an item may take
// several lines. The list keeps per-item data and selection flags in single- or
// multiple-selection mode, finds items by text and scrolls by steps of one text line. The game
// drives it through the class messages GUIM_LB_*; the box does not select items under the
// pointer and does not draw the selection.
#pragma once

#include "gui/GObject.h"

#include <cstdint>

// List box ---------------------------------------------------------------------------------------
enum GUI_LISTBOX_MESSAGE : int32_t {
    GUIM_LB_ADDSTRING = 600,    // lParam text; result the new index or -1
    GUIM_LB_DELETESTRING = 601, // wParam index; result the remaining count or -1
    GUIM_LB_FINDSTRING = 602,   // wParam start, lParam text; result index or -1
    GUIM_LB_GETCOUNT = 603,
    GUIM_LB_GETCURSEL = 604,     // -1 when none or in multiple selection
    GUIM_LB_GETITEMDATA = 605,   // wParam index
    GUIM_LB_GETSEL = 606,        // wParam index; 1, 0 or -1
    GUIM_LB_GETSELCOUNT = 607,   // -1 in single selection
    GUIM_LB_GETSELITEMS = 608,   // wParam maximum, lParam int32_t array
    GUIM_LB_GETTEXT = 609,       // wParam index, lParam buffer of GetTextLen + 1 bytes at least
    GUIM_LB_GETTEXTLEN = 610,    // wParam index
    GUIM_LB_INSERTSTRING = 611,  // wParam index (-1 appends), lParam text
    GUIM_LB_ITEMFROMPOINT = 612, // lParam x, y; high half 1 when outside the box
    GUIM_LB_RESETCONTENT = 613,
    GUIM_LB_SELECTSTRING = 614, // wParam start, lParam text (single selection)
    GUIM_LB_SETCURSEL = 615,    // wParam index or -1 (single selection)
    GUIM_LB_SETITEMDATA = 616,  // wParam index, lParam value
    GUIM_LB_SETSEL = 617,       // wParam state, lParam index or -1 for all (multiple selection)
};
// GUIM_COMMAND codes of the list box.
inline constexpr int32_t GUIN_LB_DBLCLK = 618;
inline constexpr int32_t GUIN_LB_KILLFOCUS = 620;
inline constexpr int32_t GUIN_LB_SETFOCUS = 623;
// Scroll request codes (low 16 bits of wParam of message 25).
inline constexpr int32_t GUI_LB_SCROLL_BOTTOM = 0;
inline constexpr int32_t GUI_LB_SCROLL_LINEDOWN = 2;
inline constexpr int32_t GUI_LB_SCROLL_LINEUP = 3;
inline constexpr int32_t GUIM_LB_SCROLL = 25;

class CGListBox : public CGObject {
public:
    struct LISTBOX_ITEM {
        CString_ strText;
        int32_t nData = 0;
        Handle__ hGraphic{}; // owned; empty when the text gave no picture
        int32_t bSelected = 0;
    };

    CGListBox();
    ~CGListBox() override; // 0

    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                uint8_t byFlip) override;                                      // 1
    void OnInputDoubleClick(int32_t nX, int32_t nY, int32_t nButton) override; // 10
    // Takes the line step from the height of a blank in the box's font.
    void OnInit() override; // 20

    int32_t AddString(const char* pszText);
    int32_t DeleteString(int32_t nIndex);
    int32_t InsertString(int32_t nIndex, const char* pszText);
    int32_t FindString(int32_t nStart, const char* pszText);
    int32_t SelectString(int32_t nStart, const char* pszText);
    int32_t ResetContent();
    int32_t GetCount() const { return static_cast<int32_t>(m_Items.size()); }
    int32_t GetCurSel();
    int32_t GetItemData(int32_t nIndex);
    int32_t SetItemData(int32_t nIndex, int32_t nData);
    int32_t GetSel(int32_t nIndex);
    int32_t GetSelCount() const;
    int32_t GetSelItems(int32_t nMax, int32_t* pnItems);
    int32_t SetCurSel(int32_t nIndex);
    int32_t SetSel(int32_t bState, int32_t nIndex);
    using CGObject::GetText; // the caption
    // Copies the text with its terminator into a buffer of GetTextLen + 1 bytes at least.
    int32_t GetText(int32_t nIndex, char* pszBuffer);
    // The bounded form: copies at most nSize - 1 bytes and terminates; returns the full length,
    // or -1 for an index that is not valid. Nothing is written for a size below 1.
    int32_t GetText(int32_t nIndex, char* pszBuffer, int32_t nSize);
    int32_t GetTextLen(int32_t nIndex);
    // 0 in the low half; 1 in the high half when the point lies outside the box.
    int32_t ItemFromPoint(int32_t nX, int32_t nY);
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollBottom();

    int32_t SetMultipleSelection(int32_t bMultiple);
    int32_t IsMultipleSelection() const { return m_bMultipleSel; }
    int32_t SetNotify(int32_t bNotify);
    int32_t IsNotify() const { return m_bNotify; }
    int32_t SetSort(int32_t bSort);
    int32_t IsSort() const { return m_bSort; }
    int32_t SetWantKeyboardInput(int32_t bWant);
    int32_t IsWantKeyboardInput() const { return m_bWantKeyboardInput; }
    int32_t GetScrollOffset() const { return m_nScrollOffset; }
    int32_t GetLineStep() const { return m_nLineStep; }
    const LISTBOX_ITEM& GetItem(int32_t nIndex) const { return m_Items.at(nIndex); }

    // The class procedure.
    static intptr_t ListBoxProc(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam);

private:
    bool IsValid(int32_t nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }
    // Renders the text and puts the item before nIndex (GetCount appends): its index or -1.
    int32_t AddItem(int32_t nIndex, const char* pszText);
    int32_t TotalHeight();
    void Notify(int32_t nCode);

    CVector_<LISTBOX_ITEM> m_Items;
    int32_t m_bMultipleSel = 0;
    int32_t m_bNotify = 0;
    int32_t m_bSort = 0;
    int32_t m_bWantKeyboardInput = 0;
    int32_t m_nScrollOffset = 0;
    int32_t m_nLineStep = 0;
};
