// CGText and CGTextView show multi-line text as one rendered picture. CGText wraps its caption
// to its width and shows the lines that fit its height from the top. CGTextView does the same
// for the text it is given and keeps a window of visible lines that scrolls by line, by page, to
// the top or to the bottom; by default it follows the end of the text (a log or chat view).
//
// Both measure and render through the service; colour 1 is the text colour and colour 2 the
// transparent key of the rendered picture.
#pragma once

#include "foundation/Containers.h"
#include "foundation/StringClass.h"
#include "gui/GObject.h"

#include <cstdint>

// Scroll codes of GUIM_TIMER's number (25) as the text view reads it: low 16 bits of wParam.
enum GUI_TEXTVIEW_SCROLL : int32_t {
    GTV_SCROLL_BOTTOM = 0,
    GTV_SCROLL_LINEDOWN = 2,
    GTV_SCROLL_LINEUP = 3,
    GTV_SCROLL_PAGEDOWN = 4,
    GTV_SCROLL_PAGEUP = 5,
    GTV_SCROLL_TOP = 8,
};
inline constexpr int32_t GTVM_SCROLL = 25;
inline constexpr int32_t GTVM_RESERVED = 26;

intptr_t TextProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t TextViewProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

class CGText : public CGObject {
public:
    CGText();
    ~CGText() override;

    // Draws the picture from its top-left corner, clipped to the widget and the picture.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    void OnInit() override;

    // Wraps and renders the caption.
    void UpdateText();
    // Wraps the text into lines no wider than the widget; each line keeps its newline.
    void SeparateText(const char* pszText);
    // The lines that fit the height, joined; the first line is always taken.
    CString_ BuildDisplayText();

    const CVector_<CString_>& GetLines() const { return m_Lines; }

protected:
    CVector_<CString_> m_Lines;
};

class CGTextView : public CGObject {
public:
    CGTextView();
    ~CGTextView() override;

    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;

    // Wraps and renders the text; a null text renders nothing.
    void UpdateText(const char* pszText);
    // Wraps the text; while following the end, fits the window to the last lines.
    void SeparateText(const char* pszText);
    // The lines from the first visible one that fit the height, joined (possibly none).
    CString_ BuildDisplayText();

    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollTop();
    void ScrollBottom();

    int32_t GetFirstLine() const { return m_nFirstLine; }
    int32_t GetLastLine() const { return m_nLastLine; }
    int32_t IsFollowingEnd() const { return m_bFollowEnd; }
    const CVector_<CString_>& GetLines() const { return m_Lines; }

protected:
    // After a scroll step: renders the caption again when the first line moved.
    void Rerender(int32_t nOldFirst);

    int32_t m_nFirstLine = 0;
    int32_t m_nLastLine = 0;
    CVector_<CString_> m_Lines;
    int32_t m_bFollowEnd = 1;
};
