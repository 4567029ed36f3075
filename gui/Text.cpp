/*
 * Turns text into a single picture and draws it for two kinds of widget. In both, SeparateText
 * wraps the text into m_Lines, BuildDisplayText joins the lines that fit the height, and the
 * joined string is rendered into m_hGraphic, which Blt later copies to a surface. The order
 * matters, because each step reads what the one before it left. The scrolling widget adds a window
 * from m_nFirstLine to m_nLastLine and the flag m_bFollowEnd; its scroll methods change these
 * first and then render the caption again if the first line moved.
 */
#include "gui/Text.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <string>

namespace {

// The length passed on is in bytes, so a double-byte character counts as two. failText differs
// between callers, which tells from the message which measurement failed.
int32_t Width(CMJService* service, tFont font, const std::string& text, const char* failText)
{
    int width = 0;
    int height = 0;
    if (!service->GetTextExtent(font, text.c_str(), static_cast<int>(text.size()), &width, &height))
        ThrowText(failText);
    return width;
}

// Breaks the text into lines no wider than nMaxWidth: a newline ends a line and stays in it, a
// double-byte character is never split, and the last byte is measured without itself.
void Separate(CMJService* service, tFont font, int32_t nMaxWidth, const char* pszText,
              CVector_<CString_>& lines, const char* failPair, const char* failByte)
{
    lines.clear();
    // A null text is treated as empty: the old lines are gone and no new ones are added.
    const std::string text = pszText ? pszText : "";
    std::string line;
    // A wrapped line gets a newline just like one that ended in the text itself, so joining the
    // lines later yields a string with all its breaks in place.
    auto breakLine = [&] {
        line += '\n';
        lines.push_back(CString_(line.c_str()));
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            line += c;
            lines.push_back(CString_(line.c_str()));
            line.clear();
            continue;
        }
        if (i + 1 < text.size() &&
            service->IsLocalCharacterPair(static_cast<uint8_t>(c),
                                          static_cast<uint8_t>(text[i + 1]))) {
            // The width is tested before the character is added, so a character that does not fit
            // starts the next line. With a limit of 100 and characters 30 wide, the fourth would
            // make 120, so the line closes after three.
            if (Width(service, font, line + c + text[i + 1], failPair) > nMaxWidth) breakLine();
            line += c;
            line += text[i + 1];
            // Steps over the second byte, which would otherwise be read as a character of its own
            // or as the first half of another pair.
            ++i;
            continue;
        }
        const std::string measured = i + 1 == text.size() ? line : line + c;
        if (Width(service, font, measured, failByte) > nMaxWidth) breakLine();
        line += c;
    }
    // Keeps a last line that has no newline. "ab\ncd" gives "ab\n" and "cd", while "ab\n" gives
    // one line and no empty one after it.
    if (!line.empty()) lines.push_back(CString_(line.c_str()));
}

// The height of a line; an empty measurement counts as the blank height.
int32_t LineHeight(CMJService* service, tFont font, const CString_& line, int32_t h0,
                   const char* failText)
{
    int width = 0;
    int height = 0;
    if (!service->GetTextExtent(font, line.GetString(), line.GetLength(), &width, &height))
        ThrowText(failText);
    return height == 0 ? h0 : height;
}

// Measures a single space. LineHeight falls back on this value, so a line that measures 0 high
// still takes up room in the height sums.
int32_t BlankHeight(CMJService* service, tFont font, const char* failText)
{
    int width = 0;
    int height = 0;
    if (!service->GetTextExtent(font, " ", 1, &width, &height)) ThrowText(failText);
    return height;
}

// Draws from the picture's top-left corner at the smallest of the requested, widget and picture
// sizes: a request for 200 on a widget 150 wide with a picture 120 wide copies 120. Returns 0 when
// there is no service or no picture, otherwise 1.
int32_t BltPicture(const Handle__& hGraphic, int32_t nWidgetWidth, int32_t nWidgetHeight,
                   SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight,
                   uint8_t byAlpha, uint8_t byFlip)
{
    CMJService* service = gpicture::Service();
    if (!service) return 0;
    tGraphic picture = gpicture::HandlePicture(hGraphic);
    if (!picture) return 0;
    nWidth = std::min({nWidth, nWidgetWidth, static_cast<int32_t>(service->GraphicWidth(picture))});
    nHeight =
        std::min({nHeight, nWidgetHeight, static_cast<int32_t>(service->GraphicHeight(picture))});
    service->Blt(picture, pSurface, nX, nY, 0, 0, nWidth, nHeight, byAlpha, byFlip);
    return 1;
}

} // namespace

// CGText ---------------------------------------------------------------------------------------

CGText::CGText()
{
    m_pfnCallback = &TextProc;
    m_pfnDefaultCallback = &TextProc;
    // Without a service the colours stay as the base class set them, since MakeColor is needed to
    // build them.
    if (CMJService* service = gpicture::Service())
        SetColors(service->MakeColor(50, 50, 50), service->MakeColor(0, 255, 0));
}

CGText::~CGText() { m_Lines.clear(); }

void CGText::OnInit()
{
    ZGUARD_BEGIN
    UpdateText();
    ZGUARD_END(LogPrintf, "CGText::OnInit")
}

// Works on the stored caption, so a new caption must be set before this call. Without a service
// the lines and the picture stay as they were.
void CGText::UpdateText()
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return;
    SeparateText(GetText());
    CString_ display = BuildDisplayText();
    // The old picture is let go only after the new string has been built, and before its handle is
    // overwritten, as the handle is the widget's way to reach it.
    gpicture::DropPicture(m_hGraphic);
    m_hGraphic = gpicture::RenderTextPicture(display.GetString(), m_pFont, m_wColor1, m_wColor2);
    ZGUARD_END(LogPrintf, "CGText::UpdateText")
}

void CGText::SeparateText(const char* pszText)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return;
    Separate(service, m_pFont, m_nWidth, pszText, m_Lines,
             "CGText::SeparateText: CMJServie::GetTextExtent of szLine fail #1!",
             "CGText::SeparateText: CMJServie::GetTextExtent of szLine fail #2!");
    ZGUARD_END(LogPrintf, "CGText::SeparateText(%s)", LogText(pszText))
}

CString_ CGText::BuildDisplayText()
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    std::string result;
    if (m_Lines.empty() || !service) return CString_("");
    const int32_t h0 = BlankHeight(
        service, m_pFont, "CGText::BuildDisplayText: CMJServie::GetTextExtent of ' ' fail!");
    int32_t total = 0;
    for (const CString_& line : m_Lines) {
        const int32_t height =
            LineHeight(service, m_pFont, line, h0,
                       "CGText::BuildDisplayText: CMJServie::GetTextExtent of szLine fail!");
        // Stops at the first line that would pass the bottom edge. With a height of 40 and lines
        // of 16, the sums are 16, 32 and 48, so two lines are shown. An empty result here means
        // the very first line is too tall; it is taken anyway so that the widget does not stay
        // blank.
        if (total + height > m_nHeight) {
            if (result.empty()) result += line.GetString();
            break;
        }
        result += line.GetString();
        total += height;
    }
    return CString_(result.c_str());
    ZGUARD_END_AS(LogPrintf, "CGText:BuildDisplayText", "CGText::BuildDisplayText")
}

int32_t CGText::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                    int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip)
{
    ZGUARD_BEGIN
    return BltPicture(m_hGraphic, m_nWidth, m_nHeight, pSurface, nX, nY, nWidth, nHeight, byAlpha,
                      byFlip);
    ZGUARD_END(LogPrintf, "CGText::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

intptr_t TextProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    CGText* text = dynamic_cast<CGText*>(pObject);
    // A null text is refused with 0 and changes nothing. Otherwise SetText has to come first,
    // because UpdateText reads the caption back through GetText. The message ends here with 1 and
    // does not reach guiDefaultProc.
    if (text && nMessage == GUIM_SETTEXT) {
        const char* pszText = reinterpret_cast<const char*>(lParam);
        if (!pszText) return 0;
        text->SetText(pszText);
        text->UpdateText();
        return 1;
    }
    return guiDefaultProc(pObject, nMessage, wParam, lParam);
}

// CGTextView -----------------------------------------------------------------------------------

CGTextView::CGTextView()
{
    m_pfnCallback = &TextViewProc;
    m_pfnDefaultCallback = &TextViewProc;
}

CGTextView::~CGTextView() { m_Lines.clear(); }

// Renders the text it is given without storing it as the caption. Scrolling renders GetText()
// again, so the caption should hold the same text, or the next scroll step replaces what is shown.
// A null text leaves the lines, the window and the picture alone.
void CGTextView::UpdateText(const char* pszText)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service || !pszText) return;
    SeparateText(pszText);
    CString_ display = BuildDisplayText();
    gpicture::DropPicture(m_hGraphic);
    m_hGraphic = gpicture::RenderTextPicture(display.GetString(), m_pFont, m_wColor1, m_wColor2);
    ZGUARD_END_AS(LogPrintf, "CGTextView:UpdateText(%s)", "CGTextView::UpdateText(%s)",
                  LogText(pszText))
}

void CGTextView::SeparateText(const char* pszText)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return;
    Separate(service, m_pFont, m_nWidth, pszText, m_Lines,
             "CGTextView::SeparateText: CMJServie::GetTextExtent of szLine fail #1!",
             "CGTextView::SeparateText: CMJServie::GetTextExtent of szLine fail #2!");
    // While the flag is off the window indexes are not touched, so new text does not move the
    // reader away from the line being read.
    if (m_bFollowEnd == 1) {
        const int32_t count = static_cast<int32_t>(m_Lines.size());
        m_nLastLine = count - 1;
        const int32_t h0 =
            BlankHeight(service, m_pFont,
                        "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of ' ' fail!");
        int32_t first = 0;
        int32_t total = 0;
        for (int32_t i = m_nLastLine; i >= 0; --i) {
            total += LineHeight(
                service, m_pFont, m_Lines[i], h0,
                "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of szLine fail #4!");
            if (total > m_nHeight) {
                first = i == m_nLastLine ? m_nLastLine : i + 1;
                break;
            }
        }
        m_nFirstLine = first;
    }
    ZGUARD_END(LogPrintf, "CGTextView::SeparateText(%s)", LogText(pszText))
}

CString_ CGTextView::BuildDisplayText()
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    std::string result;
    if (m_Lines.empty() || !service) return CString_("");
    const int32_t h0 = BlankHeight(
        service, m_pFont, "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of ' ' fail!");
    int32_t total = 0;
    const int32_t count = static_cast<int32_t>(m_Lines.size());
    for (int32_t i = std::max(m_nFirstLine, 0); i < count; ++i) {
        const int32_t height =
            LineHeight(service, m_pFont, m_Lines[i], h0,
                       "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of szLine fail!");
        if (total + height > m_nHeight) break;
        result += m_Lines[i].GetString();
        total += height;
        m_nLastLine = i;
    }
    return CString_(result.c_str());
    ZGUARD_END_AS(LogPrintf, "CGTextView:BuildDisplayText", "CGTextView::BuildDisplayText")
}

// Takes the first line from before the step, so that scrolling against either end costs no new
// wrapping and rendering. Callers must set m_bFollowEnd beforehand, because SeparateText reads it
// on the way.
void CGTextView::Rerender(int32_t nOldFirst)
{
    if (m_nFirstLine != nOldFirst) UpdateText(GetText());
}

void CGTextView::ScrollLineUp()
{
    ZGUARD_BEGIN
    const int32_t old = m_nFirstLine;
    m_nFirstLine = std::max(m_nFirstLine - 1, 0);
    m_bFollowEnd = 0;
    Rerender(old);
    ZGUARD_END_AS(LogPrintf, "CGTextView:ScrollLineUp", "CGTextView::ScrollLineUp")
}

void CGTextView::ScrollLineDown()
{
    ZGUARD_BEGIN
    const int32_t old = m_nFirstLine;
    const int32_t count = static_cast<int32_t>(m_Lines.size());
    const int32_t span = m_nLastLine - m_nFirstLine;
    int32_t first = m_nFirstLine + 1;
    if (count <= first + span) first = std::max(count - span - 1, 0);
    m_nFirstLine = first;
    m_nLastLine = first + span;
    // Reaching the last line by hand turns following on again, so text that arrives later keeps
    // the end in view.
    if (m_nLastLine == count - 1) m_bFollowEnd = 1;
    Rerender(old);
    ZGUARD_END_AS(LogPrintf, "CGTextView:ScrollLineDown", "CGTextView::ScrollLineDown")
}

void CGTextView::ScrollPageUp()
{
    ZGUARD_BEGIN
    const int32_t old = m_nFirstLine;
    const int32_t span = m_nLastLine - m_nFirstLine;
    // Moves by the full number of visible lines, span + 1, without overlap: 7 to 9 becomes 4 to 6,
    // then 1 to 3, then 0 to 2, where the start is held at 0.
    m_nFirstLine = std::max(m_nFirstLine - span - 1, 0);
    m_nLastLine = m_nFirstLine + span;
    m_bFollowEnd = 0;
    Rerender(old);
    ZGUARD_END_AS(LogPrintf, "CGTextView:ScrollPageUp", "CGTextView::ScrollPageUp")
}

void CGTextView::ScrollPageDown()
{
    ZGUARD_BEGIN
    const int32_t old = m_nFirstLine;
    const int32_t count = static_cast<int32_t>(m_Lines.size());
    const int32_t span = m_nLastLine - m_nFirstLine;
    // The next page starts right after the last visible line. With 10 lines, 3 to 5 becomes 6 to
    // 8; the step after that would start at 9 and is pulled back to 7 to 9, which also turns
    // following on.
    int32_t first = m_nFirstLine + span + 1;
    if (count <= first + span) first = std::max(count - span - 1, 0);
    m_nFirstLine = first;
    m_nLastLine = first + span;
    if (m_nLastLine == count - 1) m_bFollowEnd = 1;
    Rerender(old);
    ZGUARD_END_AS(LogPrintf, "CGTextView:ScrollPageDown", "CGTextView::ScrollPageDown")
}

void CGTextView::ScrollTop()
{
    ZGUARD_BEGIN
    const int32_t old = m_nFirstLine;
    // Must run while m_nFirstLine still has its old value in old, so the span survives: 7 to 9
    // becomes 0 to 2.
    m_nLastLine = m_nLastLine - old;
    m_nFirstLine = 0;
    m_bFollowEnd = 0;
    Rerender(old);
    ZGUARD_END_AS(LogPrintf, "CGTextView:ScrollTop", "CGTextView::ScrollTop")
}

void CGTextView::ScrollBottom()
{
    ZGUARD_BEGIN
    const int32_t old = m_nFirstLine;
    const int32_t count = static_cast<int32_t>(m_Lines.size());
    const int32_t span = m_nLastLine - m_nFirstLine;
    // A first estimate from the current span. When it moves the first line, Rerender runs
    // SeparateText with following on, and that fits the window again by the real line heights.
    m_nFirstLine = std::max(count - 1 - span, 0);
    m_nLastLine = count - 1;
    m_bFollowEnd = 1;
    Rerender(old);
    ZGUARD_END_AS(LogPrintf, "CGTextView:ScrollBottom", "CGTextView::ScrollBottom")
}

int32_t CGTextView::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                        int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                        uint8_t byFlip)
{
    ZGUARD_BEGIN
    return BltPicture(m_hGraphic, m_nWidth, m_nHeight, pSurface, nX, nY, nWidth, nHeight, byAlpha,
                      byFlip);
    ZGUARD_END_AS(LogPrintf, "CGTextView:Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
                  "CGTextView::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
                  static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha,
                  byFlip)
}

intptr_t TextViewProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    CGTextView* view = dynamic_cast<CGTextView*>(pObject);
    if (!view) return guiDefaultProc(pObject, nMessage, wParam, lParam);
    switch (nMessage) {
    case GUIM_SETTEXT:
        // The view renders the new text itself, and guiDefaultProc still gets the message and
        // supplies the result.
        view->UpdateText(reinterpret_cast<const char*>(lParam));
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    case GTVM_SCROLL:
        // Only the low 16 bits select the step, so a wParam of 0x00030004 is a page down. Unknown
        // codes do nothing, and the answer is 0 in either case.
        switch (static_cast<int32_t>(wParam & 0xFFFF)) {
        case GTV_SCROLL_BOTTOM:
            view->ScrollBottom();
            break;
        case GTV_SCROLL_LINEDOWN:
            view->ScrollLineDown();
            break;
        case GTV_SCROLL_LINEUP:
            view->ScrollLineUp();
            break;
        case GTV_SCROLL_PAGEDOWN:
            view->ScrollPageDown();
            break;
        case GTV_SCROLL_PAGEUP:
            view->ScrollPageUp();
            break;
        case GTV_SCROLL_TOP:
            view->ScrollTop();
            break;
        default:
            break;
        }
        return 0;
    case GTVM_RESERVED:
        return 0;
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}
