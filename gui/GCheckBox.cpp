/*
 * Runs a check box with two or three states, drawn from a picture whose frames are stacked
 * vertically, with a rendered caption to its right. CheckBoxProc turns presses, hovering, focus
 * and the Enter key into calls on the box. The Apply methods are where the check state changes,
 * and they set the shown frame with it, which Blt then uses to pick the row. Text, font and
 * colours should be in place before OnInit, which renders the caption from them.
 */
#include "gui/GCheckBox.h"

#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

intptr_t CheckBoxProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    CGCheckBox* pBox = static_cast<CGCheckBox*>(pObject);
    const bool bActive = pBox->IsVisible() == 1 && pBox->IsEnabled() == 1;
    switch (nMessage) {
    case GUIM_LBUTTONDOWN:
        if (bActive) {
            // The new state is applied before the parent is told, so a parent that asks for the
            // check while handling the command gets the new value.
            pBox->OnInputPush(GUI_POINT_X(lParam), GUI_POINT_Y(lParam), 0);
            // The press, not the release, changes the state and tells the parent. Sending keeps a
            // parent without a procedure safe: it gets the default handling.
            if (CGObject* pParent = pBox->GetParent())
                guiSendMessage(pParent, GUIM_COMMAND, GUI_MAKECOMMAND(pBox->GetID(), GUIN_CLICKED),
                               reinterpret_cast<intptr_t>(pBox));
        }
        return 0;
    case GUIM_MOUSEMOVE:
        if (bActive) pBox->OnInputMoving(GUI_POINT_X(lParam), GUI_POINT_Y(lParam));
        return 0;
    case GUIM_MOUSELEAVE:
        if (bActive) pBox->OnInputLeave();
        return 0;
    case GUIM_SETFOCUS:
        // Keyboard focus borrows the hover look. There is no bActive test here, but OnInputMoving
        // and OnInputLeave check the enabled flag themselves.
        pBox->OnInputMoving(0, 0);
        return 0;
    case GUIM_KILLFOCUS:
        pBox->OnInputLeave();
        return 0;
    case GUIM_KEYDOWN:
        if (bActive && wParam == GCB_KEY_ENTER) {
            // Enter is replayed as a press, so it takes the same path, including the command to
            // the parent. The zero coordinates do no harm, since the press ignores its position.
            guiSendMessage(pBox, GUIM_LBUTTONDOWN, 0, 0);
            return 0;
        }
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    case GCBM_GETCHECK:
        return pBox->GetCheck();
    // Setting the state by message sends no command to the parent, unlike a press. A refused
    // state, such as indeterminate on a two-state box, answers GUI_NOT_HANDLED, while an unknown
    // value answers 0.
    case GCBM_SETCHECK: {
        int32_t bApplied;
        switch (wParam) {
        case GCB_UNCHECKED:
            bApplied = pBox->ApplyUnchecked();
            break;
        case GCB_CHECKED:
            bApplied = pBox->ApplyChecked();
            break;
        case GCB_INDETERMINATE:
            bApplied = pBox->ApplyIndeterminate();
            break;
        default:
            return 0;
        }
        return bApplied == 1 ? 0 : GUI_NOT_HANDLED;
    }
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}

CGCheckBox::CGCheckBox()
{
    m_pfnCallback = &CheckBoxProc;
    m_pfnDefaultCallback = &CheckBoxProc;
    // Without a service no colours can be made, and the box keeps those it already has.
    if (CMJService* pService = gpicture::Service())
        SetColors(pService->MakeColor(50, 50, 50), pService->MakeColor(0, 255, 0));
}

CGCheckBox::~CGCheckBox() { gpicture::DropPicture(m_hLabel); }

int32_t CGCheckBox::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                        int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                        uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pService) return 0;
    tGraphic pPicture = gpicture::HandlePicture(m_hGraphic);
    if (!pPicture) return 0;
    const int32_t nGraphicW = pService->GraphicWidth(pPicture);
    const int32_t nGraphicH = pService->GraphicHeight(pPicture);
    // A picture 60 high with 3 rows gives rows of 20, so frame 2 starts at 40. With 2 rows the
    // height is 30 and frame 2 would start at 60, past the picture, so it is logged and not drawn.
    // The zero test avoids a division by zero.
    const int32_t nRowH = m_nFrameRows > 0 ? nGraphicH / m_nFrameRows : 0;
    const int32_t nAnimationSrcY = m_nShownFrame * nRowH + nSrcY;
    if (nAnimationSrcY >= nGraphicH) {
        LogPrintf("CGCheckBox::Blt: nAnimationSrcY=%d >= nGraphicH=%d", nAnimationSrcY, nGraphicH);
        return 0;
    }
    // The whole picture width and one full row are drawn; nWidth and nHeight serve only the log
    // line.
    pService->Blt(pPicture, pSurface, nX, nY, nSrcX, nAnimationSrcY, nGraphicW, nRowH, byAlpha,
                  byFlip);
    if (tGraphic pLabel = gpicture::HandlePicture(m_hLabel)) {
        const int32_t nLabelW = pService->GraphicWidth(pLabel);
        const int32_t nLabelH = pService->GraphicHeight(pLabel);
        // The caption is centred on the row: with a row of 20 and a label of 12 it starts 4 lower,
        // and a label of 26 starts 3 higher than the box.
        pService->Blt(pLabel, pSurface, nX + nGraphicW, nY + (nRowH - nLabelH) / 2, 0, 0, nLabelW,
                      nLabelH, byAlpha, byFlip);
    }
    return 1;
    ZGUARD_END(LogPrintf, "CGCheckBox::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

void CGCheckBox::OnInputMoving(int32_t, int32_t)
{
    // Only a checked push-like box has a hover frame: it switches from frame 0 to 1, and
    // OnInputLeave switches it back.
    if (m_bPushLike == 1 && m_bEnabled == 1 && m_nCheck == GCB_CHECKED) m_nShownFrame = 1;
}

void CGCheckBox::OnInputLeave()
{
    if (m_bPushLike == 1 && m_bEnabled == 1 && m_nCheck == GCB_CHECKED) m_nShownFrame = 0;
}

void CGCheckBox::OnInputPush(int32_t nX, int32_t nY, int32_t nButton)
{
    ZGUARD_BEGIN
    if (nButton != 0) return;
    // Three states cycle from unchecked to indeterminate to checked and back; with fewer, a press
    // alternates between unchecked and checked.
    switch (m_nCheck) {
    case GCB_UNCHECKED:
        if (m_nStateCount >= 3)
            ApplyIndeterminate();
        else
            ApplyChecked();
        break;
    case GCB_CHECKED:
        ApplyUnchecked();
        break;
    case GCB_INDETERMINATE:
        ApplyChecked();
        break;
    default:
        break;
    }
    ZGUARD_END(LogPrintf, "CGCheckBox::OnInputPush(%d, %d, %d)", nX, nY, 0)
}

void CGCheckBox::OnInit()
{
    ZGUARD_BEGIN
    // A second initialisation replaces the caption picture instead of leaking the first.
    gpicture::DropPicture(m_hLabel);
    m_hLabel = gpicture::RenderTextPicture(GetText(), m_pFont, m_wColor1, m_wColor2);
    ZGUARD_END(LogPrintf, "CGCheckBox::OnInit")
}

int32_t CGCheckBox::GetCheck()
{
    // A value outside the three states raises an error here rather than reaching the caller as a
    // valid answer.
    if (m_nCheck < GCB_UNCHECKED || m_nCheck > GCB_INDETERMINATE)
        ThrowText("CGCheckBox::GetCheck value error!");
    return m_nCheck;
}

int32_t CGCheckBox::ApplyUnchecked()
{
    if (m_bEnabled != 1) return 0;
    m_nCheck = GCB_UNCHECKED;
    // Push-like pictures order their frames differently: 0 checked, 1 checked and hovered, 2
    // unchecked, 3 indeterminate. Ordinary ones use 0 unchecked, 1 checked, 2 indeterminate.
    m_nShownFrame = m_bPushLike == 1 ? 2 : 0;
    return 1;
}

int32_t CGCheckBox::ApplyChecked()
{
    if (m_bEnabled != 1) return 0;
    m_nCheck = GCB_CHECKED;
    m_nShownFrame = m_bPushLike == 1 ? 0 : 1;
    return 1;
}

int32_t CGCheckBox::ApplyIndeterminate()
{
    // A refusal leaves both the state and the frame untouched.
    if (m_bEnabled != 1 || m_nStateCount < 3) return 0;
    m_nCheck = GCB_INDETERMINATE;
    m_nShownFrame = m_bPushLike == 1 ? 3 : 2;
    return 1;
}

void CGCheckBox::StateCount(int32_t nCount)
{
    ZGUARD_BEGIN
    if (nCount < 1 || nCount > 3) ThrowText("Invalid state count!");
    m_nStateCount = nCount;
    if (nCount == 2) m_nFrameRows = 2;
    if (nCount == 3) m_nFrameRows = 3;
    // Comes last because push-like overrides the count: with 3 states the rows become 3 and then
    // 4.
    if (m_bPushLike == 1) m_nFrameRows = 4;
    ZGUARD_END(LogPrintf, "CGCheckBox::StateCount(%d)", nCount)
}

void CGCheckBox::SetPushLike(int32_t bPushLike)
{
    m_bPushLike = bPushLike;
    m_nShownFrame = 0;
    m_nFrameRows = 4;
    // The box draws no caption from here on unless OnInit runs afterwards and renders it again.
    gpicture::DropPicture(m_hLabel);
}
