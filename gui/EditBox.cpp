/*
 * Implements a one-line text input whose text is the widget's caption and whose caret is a byte
 * offset into it. EditBoxProc hands messages to OnKey, OnChar and OnSetCaption; typed changes go
 * through Replace, which stores the caption, renders it again and notifies the parent. Blt draws
 * the background, the ready-made text picture and the blinking caret. Characters may take two
 * bytes that arrive one by one, so OnChar remembers a lead byte between calls, and caret steps and
 * the length limit respect such pairs.
 */
#include "gui/EditBox.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>

CGEditBox::CGEditBox()
{
    m_pfnCallback = &CGEditBox::EditBoxProc;
    m_pfnDefaultCallback = &CGEditBox::EditBoxProc;
    // Without a service no colour words can be made, and the colours stay as the base class set
    // them.
    if (CMJService* service = gpicture::Service())
        SetColors(service->MakeColor(50, 50, 50), service->MakeColor(0, 255, 0));
}

CGEditBox::~CGEditBox() { gpicture::DropPicture(m_hText); }

int32_t CGEditBox::SetReadOnly(int32_t bReadOnly)
{
    int32_t previous = m_bReadOnly;
    m_bReadOnly = bReadOnly;
    return previous;
}

// Blt places the text by the new value at once, but the picture itself is rendered with it only at
// the next UpdateText.
int32_t CGEditBox::SetAlignment(int32_t nAlignment)
{
    int32_t previous = m_nAlignment;
    m_nAlignment = nAlignment;
    return previous;
}

// Checked for typed characters only; a caption set through GUIM_SETTEXT is not filtered.
int32_t CGEditBox::SetDigitsOnly(int32_t bDigitsOnly)
{
    int32_t previous = m_bDigitsOnly;
    m_bDigitsOnly = bDigitsOnly;
    return previous;
}

int32_t CGEditBox::SetWantReturn(int32_t bWantReturn)
{
    int32_t previous = m_bWantReturn;
    m_bWantReturn = bWantReturn;
    return previous;
}

// The limit counts bytes, not characters. Text already in the box is not shortened; the limit
// takes effect at the next typed character or GUIM_SETTEXT.
uint32_t CGEditBox::SetLimit(uint32_t dwLimit)
{
    uint32_t previous = m_dwLimit;
    m_dwLimit = dwLimit;
    return previous;
}

void CGEditBox::Update(int32_t nElapsed)
{
    m_dwBlinkTime += static_cast<uint32_t>(nElapsed);
    // The remainder is kept so that the blink does not drift: 480 + 33 gives 513, the caret
    // toggles and 13 is carried over. One call toggles at most once, however much time has passed.
    if (m_dwBlinkTime >= 500) {
        m_byCaretShown = m_byCaretShown ? 0 : 1;
        m_dwBlinkTime -= 500;
    }
}

void CGEditBox::OnFocus(CGObject*) { m_bFocused = 1; }
void CGEditBox::OnKillFocus(CGObject*) { m_bFocused = 0; }

void CGEditBox::OnInit()
{
    try {
        UpdateText();
    } catch (const CTextException&) {
        LogPrintf("CGEditBox::OnInit catch exception!");
        throw;
    } catch (...) {
        LogPrintf("CGEditBox::OnInitcatch unknow exception!");
        throw;
    }
}

// Text, font, colours and alignment are fixed in the picture, so a change to one of them shows
// only after this has run. An empty caption is not rendered, and Blt then places the caret without
// a picture.
void CGEditBox::UpdateText()
{
    ZGUARD_BEGIN
    gpicture::DropPicture(m_hText);
    if (!gpicture::Service() || GetTextLength() == 0) return;
    m_hText = gpicture::RenderTextPicture(GetText(), m_pFont, m_wColor1, m_wColor2, m_nAlignment);
    ZGUARD_END(LogPrintf, "CGEditBox::UpdateText")
}

int32_t CGEditBox::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                       int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                       uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return 0;
    tGraphic background = gpicture::HandlePicture(m_hGraphic);
    // The background gives the layout its size; without it neither text nor caret is drawn.
    if (!background) return 0;
    const int32_t bgW = service->GraphicWidth(background);
    const int32_t bgH = service->GraphicHeight(background);

    const int32_t w = std::min({nWidth, m_nWidth, bgW});
    const int32_t h = std::min({nHeight, m_nHeight, bgH});
    service->Blt(background, pSurface, nX, nY, nSrcX, nSrcY, w, h, byAlpha, byFlip);

    // Start of the caret in an empty box: the middle for alignment 1, 2 pixels from the right edge
    // for 2, otherwise 4 from the left.
    int32_t offset = m_nAlignment == 1 ? bgW / 2 : m_nAlignment == 2 ? bgW - 2 : 4;
    if (tGraphic text = gpicture::HandlePicture(m_hText)) {
        int32_t tw = service->GraphicWidth(text);
        int32_t th = service->GraphicHeight(text);
        // With a background 200 wide and text 60 wide, the start is 70 centred, 138 right-aligned
        // and 4 otherwise. If only 100 may be drawn, centred text is cut to 100 - 70 = 30.
        offset = m_nAlignment == 1 ? (bgW - tw) / 2 : m_nAlignment == 2 ? bgW - tw - 2 : 4;
        const int32_t ty = (bgH - th) / 2;
        if (offset + tw > w) tw = w - offset;
        if (ty + th > h) th = h - ty;
        // A box narrower than the text's start shows none of it.
        if (tw > 0 && th > 0)
            service->Blt(text, pSurface, nX + offset, nY + ty, 0, 0, tw, th, byAlpha, byFlip);
    }

    if (m_bReadOnly != 1 && m_bFocused == 1 && m_byCaretShown == 1) {
        int32_t cx = nX + offset;
        bool measured = true;
        // The caret stands behind the first m_nCaret bytes, so their width is measured. If
        // measuring fails, no caret is drawn rather than one in the wrong place.
        if (GetTextLength() > 0 && m_nCaret > 0) {
            int32_t extentW = 0;
            int32_t extentH = 0;
            measured =
                service->GetTextExtent(m_pFont, GetText(), m_nCaret, &extentW, &extentH) != 0;
            cx += extentW;
        }
        if (measured) {
            int oldX = 0;
            int oldY = 0;
            // Two neighbouring vertical lines make the caret 2 pixels wide.
            for (int32_t line = 0; line < 2; ++line) {
                service->MoveTo(pSurface, cx + line, nY + 2, &oldX, &oldY);
                service->LineTo(pSurface, cx + line, nY + bgH - 2, m_wColor1);
            }
        }
    }
    return 1;
    ZGUARD_END(LogPrintf, "CGEditBox::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

// Packs the caret into both 16-bit halves, as start and end of a range that is always empty here:
// caret 5 gives 0x00050005. Offsets beyond 0xFFFF lose their upper bits.
intptr_t CGEditBox::CaretResult() const
{
    uint32_t caret = static_cast<uint32_t>(m_nCaret) & 0xFFFFu;
    return static_cast<intptr_t>(static_cast<int32_t>((caret << 16) | caret));
}

// Bytes to go back for one character: 2 if the byte before the caret belongs to a pair, otherwise
// 1. It is 1 even at offset 0, so callers must clamp the result.
int32_t CGEditBox::StepBack() const
{
    CMJService* service = gpicture::Service();
    if (service && m_nCaret >= 2 &&
        service->IsLocalCharacterCode(GetText(), GetTextLength(), m_nCaret - 1) == 1)
        return 2;
    return 1;
}

// Counterpart of StepBack for the character at the caret; it is 1 even at the end of the text, so
// callers must clamp here as well.
int32_t CGEditBox::StepForward() const
{
    CMJService* service = gpicture::Service();
    const char* text = GetText();
    if (service && m_nCaret + 1 < GetTextLength() &&
        service->IsLocalCharacterPair(static_cast<uint8_t>(text[m_nCaret]),
                                      static_cast<uint8_t>(text[m_nCaret + 1])) == 1)
        return 2;
    return 1;
}

void CGEditBox::NotifyChange()
{
    if (m_pParent)
        guiSendMessage(m_pParent, GUIM_COMMAND, GUI_MAKECOMMAND(m_nID, GUIN_EDIT_CHANGE),
                       reinterpret_cast<intptr_t>(this));
}

void CGEditBox::Replace(const std::string& text)
{
    // An edit without effect, such as Delete at the end of the text, neither renders nor notifies.
    // The caret is not touched here; setting it is up to the caller.
    if (text == m_strCaption.Std()) return;
    SetText(text.c_str());
    UpdateText();
    NotifyChange();
}

intptr_t CGEditBox::OnSetCaption(const char* pszText)
{
    if (!pszText) return 0;
    std::string text(pszText);
    if (text.size() > m_dwLimit) {
        // Cut at a character boundary, never between the two bytes of one character.
        size_t cut = 0;
        CMJService* service = gpicture::Service();
        // Walks from the start because a byte alone does not tell whether it begins or ends a
        // pair. With a limit of 5 and three two-byte characters, cut goes to 2 and 4; another step
        // would reach 6, so 4 bytes remain.
        while (cut < text.size()) {
            size_t step = 1;
            if (service && cut + 1 < text.size() &&
                service->IsLocalCharacterPair(static_cast<uint8_t>(text[cut]),
                                              static_cast<uint8_t>(text[cut + 1])) == 1)
                step = 2;
            if (cut + step > m_dwLimit) break;
            cut += step;
        }
        text.resize(cut);
    }
    SetText(text.c_str());
    UpdateText();
    // Set before the parent is notified, so that it finds the caret inside the new text.
    m_nCaret = GetTextLength();
    m_nPendingLead = m_nRefusedLead = -1;
    NotifyChange();
    return 1;
}

intptr_t CGEditBox::OnKey(intptr_t wParam, intptr_t lParam)
{
    const int32_t length = GetTextLength();
    // A key may move the caret or change the text, so the next byte must not be paired with an
    // earlier lead byte.
    m_nPendingLead = m_nRefusedLead = -1;
    switch (static_cast<int32_t>(wParam)) {
    case KEY_HOME:
        m_nCaret = 0;
        return 0;
    case KEY_END:
        m_nCaret = length;
        return 0;
    case KEY_LEFT:
    case KEY_UP:
        m_nCaret = std::max(0, m_nCaret - StepBack());
        return 0;
    case KEY_RIGHT:
    case KEY_DOWN:
        m_nCaret = std::min(m_nCaret + StepForward(), length);
        return 0;
    case KEY_DELETE: {
        if (m_bReadOnly == 1) return 0;
        const std::string& text = m_strCaption.Std();
        // Clamped because substr throws for a start beyond the end: with the caret at the end of 5
        // bytes, 5 + 1 becomes 5, and the text stays as it is.
        const size_t from = std::min(text.size(), static_cast<size_t>(m_nCaret + StepForward()));
        Replace(text.substr(0, m_nCaret) + text.substr(from));
        return 0;
    }
    case KEY_INSERT:
        return 0;
    default:
        return guiDefaultProc(this, GUIM_KEYDOWN, wParam, lParam);
    }
}

intptr_t CGEditBox::OnChar(intptr_t wParam, intptr_t lParam)
{
    if (m_bReadOnly == 1) return 0;
    CMJService* service = gpicture::Service();
    if (!service) return GUI_NOT_HANDLED;
    const int32_t ch = static_cast<int32_t>(wParam);
    const int32_t length = GetTextLength();

    // Handled before the limit check, so that a full box can still be shortened. At offset 0 the
    // text stays the same and Replace does nothing.
    if (ch == CHAR_BACKSPACE) {
        const int32_t n = StepBack();
        const std::string& text = m_strCaption.Std();
        const int32_t keep = std::max(0, m_nCaret - n);
        Replace(text.substr(0, keep) + text.substr(m_nCaret));
        m_nCaret = keep;
        m_nPendingLead = m_nRefusedLead = -1;
        return 0;
    }

    // The trail byte of a double-byte character whose lead byte was refused at the limit.
    const int32_t refusedLead = m_nRefusedLead;
    // Both remembered bytes are read and cleared at once, since each can pair only with the very
    // next character.
    m_nRefusedLead = -1;
    const int32_t pendingLead = m_nPendingLead;
    m_nPendingLead = -1;
    const bool isTrail = pendingLead >= 0 && ch >= 0 && ch <= 0xFF &&
                         service->IsLocalCharacterPair(static_cast<uint8_t>(pendingLead),
                                                       static_cast<uint8_t>(ch)) == 1;
    // The refused lead byte never entered the text; its trail byte, inserted alone, could show up
    // as an unrelated character.
    if (refusedLead >= 0 && ch >= 0 && ch <= 0xFF &&
        service->IsLocalCharacterPair(static_cast<uint8_t>(refusedLead),
                                      static_cast<uint8_t>(ch)) == 1)
        return 0;

    if (static_cast<uint32_t>(length) >= m_dwLimit) return 0;
    if (m_bDigitsOnly == 1 && (ch < '0' || ch > '9')) return 0;
    // Left unhandled so that the dialog can pass Return on to its procedure, for instance as a
    // confirmation.
    if (m_bWantReturn != 1 && (ch == 13 || ch == 10)) return GUI_NOT_HANDLED;
    if (ch == CHAR_ESCAPE) return GUI_NOT_HANDLED;
    // Characters are single bytes; a zero byte would end the caption.
    if (ch <= 0 || ch > 0xFF) return 0;

    const bool isLead = !isTrail && ch >= 0x81;
    // Room for both bytes is required up front, so an accepted lead byte never leaves its trail
    // byte without space. With a limit of 4, a lead byte is taken at length 2 but refused at
    // length 3.
    if (isLead && static_cast<uint64_t>(length) + 2 > m_dwLimit) {
        // Only one byte of room: the whole character is refused, trail byte included.
        m_nRefusedLead = ch;
        return 0;
    }
    if (isLead) m_nPendingLead = ch;

    const std::string& text = m_strCaption.Std();
    std::string changed = text.substr(0, m_nCaret);
    changed += static_cast<char>(ch);
    changed += text.substr(m_nCaret);
    // Advanced before Replace, whose notification lets the parent read or set the caret; advancing
    // afterwards would shift a position the parent had just chosen.
    m_nCaret += 1;
    Replace(changed);
    return 0;
}

intptr_t CGEditBox::EditBoxProc(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam)
{
    CGEditBox* box = dynamic_cast<CGEditBox*>(pObject);
    if (!box) return guiDefaultProc(pObject, nMessage, wParam, lParam);
    switch (nMessage) {
    case GUIM_SETTEXT:
        return box->OnSetCaption(reinterpret_cast<const char*>(lParam));
    case GUIM_KEYDOWN:
        return box->OnKey(wParam, lParam);
    case GUIM_CHAR:
        return box->OnChar(wParam, lParam);
    case GUIM_EDIT_SETCARET:
        // The unsigned comparison turns a negative position such as -1 into a huge one, which ends
        // up at the end of the text.
        box->m_nCaret = static_cast<int32_t>(
            std::min(static_cast<uint32_t>(wParam), static_cast<uint32_t>(box->GetTextLength())));
        return box->CaretResult();
    case GUIM_EDIT_GETCARET:
        // Either pointer may be null if the caller does not need that value.
        if (int32_t* start = reinterpret_cast<int32_t*>(wParam)) *start = box->m_nCaret;
        if (int32_t* end = reinterpret_cast<int32_t*>(lParam)) *end = box->m_nCaret;
        return box->CaretResult();
    case GUIM_EDIT_SETLIMIT:
        box->m_dwLimit = static_cast<uint32_t>(wParam);
        return 0;
    case GUIM_EDIT_GETLIMIT:
        // Goes through int32_t, so a limit of 0xFFFFFFFF is reported as -1.
        return static_cast<intptr_t>(static_cast<int32_t>(box->m_dwLimit));
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}
