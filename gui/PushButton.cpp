/*
 * Draws picture buttons from a strip of frames and turns toolkit messages into button states and
 * parent notifications. A message enters through a class procedure, which calls the virtual
 * OnInput handlers; these change the state, and Blt later picks the strip row from the shown
 * frame. State and shown frame are separate fields that differ on purpose, as when the pointer
 * leaves a pressed button. The tile class replaces the handlers so that input changes its state
 * and raise but not its frame, and the pop-up class puts its own procedure in front of
 * PushButtonProc.
 */
#include "gui/PushButton.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/GameKeys.h"
#include "interfaces/MJService.h"

namespace {

// Both flags must be exactly 1. The mouse cases of PushButtonProc still return 0 when this fails,
// so a hidden or disabled button swallows the message instead of passing it to guiDefaultProc.
bool IsActive(const CGObject* pObject)
{
    return pObject->IsVisible() == 1 && pObject->IsEnabled() == 1;
}

} // namespace

#define ZBTN_LOG(...) LogPrintf(__VA_ARGS__)

// Push button --------------------------------------------------------------------------------

CGPushButton::CGPushButton()
{
    m_pfnCallback = &PushButtonProc;
    // CGPopupButton later replaces only m_pfnCallback, so this default is what leads its messages
    // back to PushButtonProc.
    m_pfnDefaultCallback = &PushButtonProc;
}

CGPushButton::~CGPushButton() {}

int32_t CGPushButton::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                          int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                          uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pService) return 0;
    tGraphic pGraphic = gpicture::HandlePicture(m_hGraphic);
    if (!pGraphic) return 0;
    const int32_t nGraphicW = pService->GraphicWidth(pGraphic);
    const int32_t nGraphicH = pService->GraphicHeight(pGraphic);
    // Only a width above that of the whole picture is refused. An overrun caused by nSrcX is
    // clipped below: with a picture 100 wide, nSrcX 30 and nWidth 80 draw 70 columns.
    if (nWidth > nGraphicW) {
        LogPrintf("CGPushButton::Blt: nWidth=%d > nGraphicW=%d", nWidth, nGraphicW);
        return 0;
    }
    // With a height of 40, shown frame 2 and nSrcY 5 the source row is 85; in a picture 120 high,
    // 35 rows are then left to draw.
    const int32_t nAnimationSrcY = m_nShownFrame * m_nHeight + nSrcY;
    // A frame the strip does not have ends here: frame 3 of a 120-high strip with 40-high frames
    // starts at row 120. SetFrameCount is not checked against the picture, so the two must agree.
    if (nAnimationSrcY >= nGraphicH) {
        LogPrintf("CGPushButton::Blt: nAnimationSrcY=%d >= nGraphicH=%d", nAnimationSrcY,
                  nGraphicH);
        return 0;
    }
    // Never read outside the picture: a strip shorter or narrower than asked is drawn as far as
    // it goes.
    if (nSrcX < 0 || nAnimationSrcY < 0) return 0;
    const int32_t nDrawH =
        nHeight < nGraphicH - nAnimationSrcY ? nHeight : nGraphicH - nAnimationSrcY;
    const int32_t nDrawW = nWidth < nGraphicW - nSrcX ? nWidth : nGraphicW - nSrcX;
    if (nDrawW <= 0 || nDrawH <= 0) return 0;
    pService->Blt(pGraphic, pSurface, nX, nY, nSrcX, nAnimationSrcY, nDrawW, nDrawH, byAlpha,
                  byFlip);
    return 1;
    ZGUARD_END(ZBTN_LOG, "CGPushButton::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(this), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

void CGPushButton::OnFocus(CGObject* pLost)
{
    try {
        // Focus shows the hover frame without a pointer. HoverRule changes nothing when the frame
        // count is below 2.
        if (IsEnabled() == 1) HoverRule();
    } catch (const CTextException&) {
        LogPrintf("CGPushButton::OnFocus catch exception!");
        throw;
    } catch (...) {
        LogPrintf("CGPushButton::OnFocus(%p) catch unknow exception!", static_cast<void*>(pLost));
        throw;
    }
}

void CGPushButton::OnInputMoving(int32_t nX, int32_t nY)
{
    ZGUARD_BEGIN
    if (IsEnabled() != 1) return;
    // A button already in the hover state needs no change, so repeated moves have no effect.
    if (m_nState == STATE_NORMAL)
        HoverRule();
    else if (m_nState == STATE_PRESSED)
        m_nShownFrame = STATE_PRESSED; // the pointer is back over the pressed button
    ZGUARD_END(ZBTN_LOG, "CGPushButton::OnInputMoving(%d, %d)", nX, nY)
}

void CGPushButton::OnInputLeave()
{
    ZGUARD_BEGIN
    if (IsEnabled() != 1) return;
    // Only the shown frame drops to 0 while m_nState stays pressed; OnInputMoving relies on that
    // difference to bring the pressed frame back.
    if (m_nState == STATE_PRESSED)
        m_nShownFrame = 0; // stays pressed until the release
    else
        NormalRule();
    ZGUARD_END(ZBTN_LOG, "CGPushButton::OnInputLeave")
}

void CGPushButton::OnInputPush(int32_t nX, int32_t nY, int32_t nButton)
{
    // Either mouse button presses, as nButton goes only to the log text. With fewer than three
    // frames PressRule leaves the state alone, so GUIM_GETSTATE does not report such a press.
    ZGUARD_BEGIN
    if (IsEnabled() == 1) PressRule();
    ZGUARD_END(ZBTN_LOG, "CGPushButton::OnInputPush(%d, %d, %d)", nX, nY, nButton)
}

void CGPushButton::OnInputRelease(int32_t nX, int32_t nY, int32_t nButton)
{
    // The state becomes normal even with the pointer still inside; the next move brings the hover
    // frame back.
    ZGUARD_BEGIN
    if (IsEnabled() == 1) NormalRule();
    ZGUARD_END(ZBTN_LOG, "CGPushButton::OnInputRelease(%d, %d, %d)", nX, nY, nButton)
}

// Enabling also drops a press or hover in progress. With fewer than four frames a disabled button
// keeps its last state and frame, since there is no picture to show for it.
int32_t CGPushButton::Enable(int32_t bEnabled)
{
    ZGUARD_BEGIN
    if (bEnabled == 1)
        NormalRule();
    else if (m_nFrameCount == 4)
        SetState(STATE_DISABLED);
    return CGObject::Enable(bEnabled);
    ZGUARD_END(ZBTN_LOG, "CGPushButton::Enable(%s)", bEnabled == 1 ? "True" : "False")
}

void CGPushButton::SetFrameCount(int32_t nCount)
{
    // The count starts at 0, so hover and pressed frames stay off until this is called.
    if (nCount >= 0 && nCount <= 4) m_nFrameCount = nCount;
}

// Tile button --------------------------------------------------------------------------------

CTileButton::CTileButton() {}
CTileButton::~CTileButton() {}

int32_t CTileButton::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                         int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                         uint8_t byFlip)
{
    // The raise moves only the target upwards, not the source: with a raise of 8, a tile asked for
    // at nY 100 is drawn at 92.
    ZGUARD_BEGIN
    return CGPushButton::Blt(pSurface, nX, nY - m_nRaise, nSrcX, nSrcY, nWidth, nHeight, byAlpha,
                             byFlip);
    ZGUARD_END(ZBTN_LOG, "CTileButton::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(this), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

void CTileButton::OnInputMoving(int32_t nX, int32_t nY)
{
    ZGUARD_BEGIN
    if (IsEnabled() != 1) return;
    // The shown frame stays as it is: a tile is drawn with frame 0 unless it is disabled.
    if (m_nState == STATE_NORMAL) {
        // Set directly and not through SetState, which would also change the shown frame; it also
        // works whatever the frame count is.
        m_nState = STATE_HOVER;
        // Whole-number division: a height of 60 raises by 7, and one below 8 does not raise at
        // all.
        m_nRaise = m_nHeight / 8;
    }
    ZGUARD_END(ZBTN_LOG, "CTileButton::OnInputMoving(%d, %d)", nX, nY)
}

// Left empty so that the tile stays raised after the pointer has gone; ResetState is what lowers
// it.
void CTileButton::OnInputLeave() {}

void CTileButton::OnInputPush(int32_t, int32_t, int32_t)
{
    if (IsEnabled() == 1) m_nState = STATE_PRESSED;
}

void CTileButton::OnInputRelease(int32_t, int32_t, int32_t)
{
    // The raise is kept, so a released tile is in the normal state but still drawn raised.
    if (IsEnabled() == 1) m_nState = STATE_NORMAL;
}

void CTileButton::ResetState()
{
    // A pressed tile keeps its state so that the release can still end it, but it is lowered like
    // the others.
    if (m_nState != STATE_PRESSED) m_nState = STATE_NORMAL;
    m_nRaise = 0;
}

// Pop-up button ------------------------------------------------------------------------------

CGPopupButton::CGPopupButton() { m_pfnCallback = &PopupButtonProc; }
CGPopupButton::~CGPopupButton() {}

// Procedures ---------------------------------------------------------------------------------

intptr_t PushButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    if (!pObject) return GUI_NOT_HANDLED;
    const int32_t nX = GUI_POINT_X(lParam);
    const int32_t nY = GUI_POINT_Y(lParam);
    switch (nMessage) {
    case GUIM_LBUTTONDOWN:
        if (IsActive(pObject)) pObject->OnInputPush(nX, nY, 0);
        return 0;
    case GUIM_LBUTTONUP:
        if (IsActive(pObject)) {
            // The release comes before the command, so whatever the parent does to the button in
            // answer, such as disabling it, is not overwritten afterwards.
            pObject->OnInputRelease(nX, nY, 0);
            // A release inside clicks, pressed before or not.
            CGObject* pParent = pObject->GetParent();
            if (CGObject::IsPointInRect(0, 0, pObject->GetWidth(), pObject->GetHeight(), nX, nY) ==
                    1 &&
                pParent)
                guiSendMessage(pParent, GUIM_COMMAND,
                               GUI_MAKECOMMAND(pObject->GetID(), GUIN_CLICKED),
                               reinterpret_cast<intptr_t>(pObject));
        }
        return 0;
    case GUIM_RBUTTONDOWN:
        if (IsActive(pObject)) pObject->OnInputPush(nX, nY, 1);
        return 0;
    case GUIM_RBUTTONUP:
        // The right button runs the same handlers but sends no GUIM_COMMAND.
        if (IsActive(pObject)) pObject->OnInputRelease(nX, nY, 1);
        return 0;
    case GUIM_MOUSEMOVE:
        if (IsActive(pObject)) pObject->OnInputMoving(nX, nY);
        return 0;
    case GUIM_MOUSELEAVE:
        if (IsActive(pObject)) pObject->OnInputLeave();
        return 0;
    case GUIM_SETFOCUS:
        // Focus borrows the pointer handlers, so a focused tile is raised as well. There is no
        // IsActive test here, which is why the handlers check IsEnabled themselves.
        pObject->OnInputMoving(0, 0);
        return 0;
    case GUIM_KILLFOCUS:
        pObject->OnInputLeave();
        return 0;
    case GUIM_KEYDOWN:
        if (IsActive(pObject) && wParam == GAME_KEY_ENTER) {
            // An lParam of 0 gives the point 0, 0, the button's own corner, so the matching
            // release on key up counts as inside and clicks.
            guiSendMessage(pObject, GUIM_LBUTTONDOWN, 0, 0);
            return 0;
        }
        break;
    case GUIM_KEYUP:
        if (IsActive(pObject) && wParam == GAME_KEY_ENTER) {
            guiSendMessage(pObject, GUIM_LBUTTONUP, 0, 0);
            return 0;
        }
        break;
    case GUIM_GETSTATE:
        if (CGPushButton* pButton = dynamic_cast<CGPushButton*>(pObject)) {
            switch (pButton->GetState()) {
            case CGPushButton::STATE_HOVER:
                return 1;
            case CGPushButton::STATE_PRESSED:
                return 2;
            // Normal and disabled both answer 3.
            default:
                return 3;
            }
        }
        break;
    default:
        break;
    }
    return guiDefaultProc(pObject, nMessage, wParam, lParam);
}

intptr_t PopupButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    if (!pObject) return GUI_NOT_HANDLED;
    // The parent is told even when the button is hidden or disabled, and before the button handles
    // the message itself.
    if (nMessage == GUIM_MOUSEMOVE || nMessage == GUIM_MOUSELEAVE) {
        if (CGObject* pParent = pObject->GetParent())
            guiSendMessage(pParent, GUIM_COMMAND,
                           GUI_MAKECOMMAND(pObject->GetID(), nMessage == GUIM_MOUSEMOVE
                                                                 ? GUIN_POPUP_OVER
                                                                 : GUIN_POPUP_LEAVE),
                           reinterpret_cast<intptr_t>(pObject));
    }
    // This must be the default callback: the current one is this procedure, which would call
    // itself without end.
    GUICALLBACK pfnDefault = pObject->GetDefaultCallback();
    if (!pfnDefault) return guiDefaultProc(pObject, nMessage, wParam, lParam);
    return pfnDefault(pObject, nMessage, wParam, lParam);
}
