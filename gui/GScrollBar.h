// CGScrollBar: a position within a range, driven only by its messages. It draws nothing; its
// arrows are children with IDs 4 and 5 made by whoever builds the bar.
#pragma once

#include "gui/GObject.h"

// The scroll information record of GSBM_GETSCROLLINFO and GSBM_SETSCROLLINFO.
struct GUI_SCROLLINFO {
    int32_t cbSize; // not read
    int32_t fMask;  // GSIF_POS, GSIF_RANGE
    int32_t nMin;
    int32_t nMax;
    int32_t nPage; // not read
    int32_t nPos;
};
static_assert(sizeof(GUI_SCROLLINFO) == 24);

enum GUI_SCROLLINFO_MASK : int32_t {
    GSIF_POS = 0x02,
    GSIF_RANGE = 0x04,
};

// Class messages of the scroll bar (the numbers overlap the double clicks on purpose: a scroll
// bar takes no pointer input).
enum GUI_SCROLLBAR_MESSAGE : int32_t {
    GSBM_ENABLEARROWS = 27, // wParam: GESB_ flags; result as EnableArrow
    GSBM_GETPOS = 28,       // result: the position
    GSBM_GETRANGE = 29,     // wParam: int32_t* minimum, lParam: int32_t* maximum (each may be null)
    GSBM_GETSCROLLINFO = 30,  // lParam: GUI_SCROLLINFO*; result 1, 0 for null
    GSBM_SETPOS = 31,         // wParam: the position; result: the previous, 0 when out of range
    GSBM_SETRANGE = 32,       // wParam: minimum, lParam: maximum; result: the position
    GSBM_SETRANGEREDRAW = 33, // as GSBM_SETRANGE
    GSBM_SETSCROLLINFO = 34,  // lParam: GUI_SCROLLINFO*; result 1, 0 for null
};

// Flags of EnableArrow, handled in this order.
enum GUI_SCROLLBAR_ARROWS : int32_t {
    GESB_DISABLE_BOTH = 0x01,
    GESB_DISABLE_RIGHTDOWN = 0x02,
    GESB_DISABLE_LEFTUP = 0x04,
    GESB_DISABLE_LEFT = 0x08,
    GESB_DISABLE_RIGHT = 0x10,
    GESB_DISABLE_UP = 0x20,
    GESB_ENABLE_BOTH = 0x40,
};

// The arrow children's IDs.
inline constexpr int32_t GSB_ID_ARROW_FIRST = 4;
inline constexpr int32_t GSB_ID_ARROW_SECOND = 5;

intptr_t ScrollBarProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

class CGScrollBar : public CGObject {
public:
    // Kind 1, range 0 to 0, position 0; the procedure is ScrollBarProc.
    CGScrollBar();
    ~CGScrollBar() override;
    // Draws nothing; 1.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;

    // Enables or disables the arrows as the GESB_ flags say, in their order. 0 when an arrow is
    // missing or a flag does not fit the bar's kind (0x02 and 0x20 with kind 0, 0x08 with
    // kind 1), at the point it is met; otherwise 1.
    int32_t EnableArrow(int32_t nFlags);

    int32_t GetKind() const { return m_nKind; }
    int32_t GetMinimum() const { return m_nMinimum; }
    int32_t GetMaximum() const { return m_nMaximum; }
    int32_t GetPosition() const { return m_nPosition; }
    void SetRangeRaw(int32_t nMinimum, int32_t nMaximum)
    {
        m_nMinimum = nMinimum;
        m_nMaximum = nMaximum;
    }
    void SetPositionRaw(int32_t nPosition) { m_nPosition = nPosition; }

protected:
    int32_t m_nKind = 1;
    int32_t m_nMinimum = 0;
    int32_t m_nMaximum = 0;
    int32_t m_nPosition = 0;
};
