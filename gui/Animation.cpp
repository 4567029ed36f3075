/*
 * Steps a widget through the frames of a picture strip as time is fed in, and draws the current
 * frame by shifting the source rectangle. Messages enter at AnimationProc, which unpacks the
 * parameters and calls the methods; Update turns elapsed time into frame steps, and
 * FireFrameEvents tells the parent about the frame reached. SetFrameCount has to come first, since
 * playing, frame changes and events are checked against the strip it sets up. CMedalAnimation
 * shares this state but replaces the stepping and the drawing.
 */
#include "gui/Animation.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

CGAnimation::CGAnimation()
{
    // Set in the base constructor, so a CMedalAnimation answers the same messages.
    m_pfnCallback = &AnimationProc;
    m_pfnDefaultCallback = &AnimationProc;
}

CGAnimation::~CGAnimation() { m_Events.Free_(); }

// The slots lie in one flat table, three per frame: frame 2, slot 1 is entry 7, and the table must
// then hold at least 9 entries. A bad frame or slot gives null.
const GUI_FRAME_EVENT* CGAnimation::GetFrameEvent(int32_t nFrame, int32_t nSlot) const
{
    if (nFrame < 0 || nFrame >= m_nFrameCount || nSlot < 0 || nSlot > 2) return nullptr;
    if (m_Events.Size_() < (nFrame + 1) * 3) return nullptr;
    return &m_Events[nFrame * 3 + nSlot];
}

void CGAnimation::SetFrameCount(int32_t nCount)
{
    ZGUARD_BEGIN
    if (nCount <= 0) ThrowText("Frame less or equal than zero!");
    // The slots are reset by hand below, so no event of an earlier strip stays active. Playing
    // state, delay and loop count are left as they were.
    m_Events.Alloc_(nCount * 3);
    for (int32_t i = 0; i < m_Events.Size_(); ++i) m_Events[i] = GUI_FRAME_EVENT{0, 0, 0};
    m_nFrameCount = nCount;
    m_nRangeStart = 0;
    m_nRangeEnd = nCount - 1;
    m_nFrame = 0;
    ZGUARD_END(LogPrintf, "CGAnimation::SetFrameCount(%d)", nCount)
}

uint32_t CGAnimation::SetFrameDelay(uint32_t dwDelay)
{
    uint32_t previous = m_dwFrameDelay;
    m_dwFrameDelay = dwDelay;
    return previous;
}

int32_t CGAnimation::Play(int32_t nFrom, int32_t nTo, int32_t nLoops)
{
    if (nFrom < 0 || nFrom >= m_nFrameCount || nTo < 0 || nTo >= m_nFrameCount) return 0;
    m_bPlaying = 1;
    m_nRangeStart = nFrom;
    m_nRangeEnd = nTo;
    m_nFrame = nFrom;
    // A first frame above the last one means backward play: Play(5, 2, 1) runs 5, 4, 3, 2.
    m_bBackward = nFrom > nTo ? 1 : 0;
    if (nLoops < 0) {
        m_bEndless = 1;
    } else {
        m_bEndless = 0;
        // Update counts this down at the end of a pass, so 0 and 1 both give a single pass and 2
        // gives two.
        m_nLoopsLeft = nLoops;
    }
    return 1;
}

int32_t CGAnimation::SetFrame(int32_t nFrame)
{
    if (nFrame < m_nRangeStart || nFrame > m_nRangeEnd) return 0;
    m_nFrame = nFrame;
    return 1;
}

int32_t CGAnimation::SetFrameEvent(int32_t nFrame, int32_t nValue, int32_t nCount)
{
    if (nFrame < 0 || nFrame >= m_nFrameCount || m_Events.Size_() < (nFrame + 1) * 3) return 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        GUI_FRAME_EVENT& event = m_Events[nFrame * 3 + slot];
        if (event.bActive == 1) continue;
        // The struct holds the count before the value, the reverse of the parameter order.
        event = GUI_FRAME_EVENT{1, nCount, nValue};
        return 1;
    }
    return 0;
}

int32_t CGAnimation::ClearFrameEvent(int32_t nFrame, int32_t nValue)
{
    if (nFrame < 0 || nFrame >= m_nFrameCount || m_Events.Size_() < (nFrame + 1) * 3) return 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        GUI_FRAME_EVENT& event = m_Events[nFrame * 3 + slot];
        if (event.bActive == 1 && event.nValue == nValue) {
            event.bActive = 0;
            return 1;
        }
    }
    return 0;
}

void CGAnimation::FireFrameEvents()
{
    if (m_nFrame < 0 || m_nFrame >= m_nFrameCount || m_Events.Size_() < (m_nFrame + 1) * 3) return;
    for (int32_t slot = 0; slot < 3; ++slot) {
        GUI_FRAME_EVENT& event = m_Events[m_nFrame * 3 + slot];
        if (event.bActive != 1) continue;
        // The slot is counted down before the parent is told, so a handler already finds a used-up
        // slot free. A count of 2 fires twice, 0 and 1 both fire once, and -1 stays untouched.
        if (event.nCount != -1) {
            --event.nCount;
            if (event.nCount <= 0) event.bActive = 0;
        }
        if (m_pParent) {
            GUI_NOTIFY notify{this, m_nID, GUIN_ANIMATION_EVENT, m_nFrame, event.nValue};
            guiSendMessage(m_pParent, GUIM_NOTIFY, m_nID, reinterpret_cast<intptr_t>(&notify));
        }
    }
}

void CGAnimation::Update(int32_t nElapsed)
{
    ZGUARD_BEGIN
    if (m_bPlaying != 1) return;
    // With a delay of 100, 30 kept and 250 elapsed, t is 280: one step is made and 180 is kept, so
    // the next call steps again even if no time has passed.
    uint32_t t = static_cast<uint32_t>(nElapsed) + m_dwAccumulated;
    if (t < m_dwFrameDelay) {
        m_dwAccumulated = t;
        return;
    }
    // No unsigned t is below a zero delay, so a playing animation without a delay ends up here.
    if (m_dwFrameDelay == 0) ThrowText("Divide by zero!");

    bool wrapped;
    if (m_bBackward == 1) {
        --m_nFrame;
        wrapped = m_nFrame < m_nRangeEnd;
    } else {
        ++m_nFrame;
        wrapped = m_nFrame > m_nRangeEnd;
    }
    if (wrapped) {
        if (m_bEndless == 1) {
            m_nFrame = m_nRangeStart;
        } else {
            --m_nLoopsLeft;
            if (m_nLoopsLeft > 0) {
                m_nFrame = m_nRangeStart;
            } else {
                m_bPlaying = 0;
                m_nFrame = m_nRangeEnd;
            }
        }
    }
    FireFrameEvents();
    m_dwAccumulated = t - m_dwFrameDelay;
    ZGUARD_END(LogPrintf, "CGAnimation::Update(%d)", nElapsed)
}

int32_t CGAnimation::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                         int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                         uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return 0;
    tGraphic picture = gpicture::HandlePicture(m_hGraphic);
    if (!picture) return 0;
    // Frame 3 of a widget 40 high with nSrcY 5 reads from row 125.
    service->Blt(picture, pSurface, nX, nY, nSrcX, m_nFrame * m_nHeight + nSrcY, nWidth, nHeight,
                 byAlpha, byFlip);
    return 1;
    ZGUARD_END(LogPrintf, "CGAnimation::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d) ID=%d",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip,
               m_nID)
}

CMedalAnimation::CMedalAnimation() {}

CMedalAnimation::~CMedalAnimation() { m_Steps.Free_(); }

void CMedalAnimation::SetFrameDelay(const MEDAL_STEP* pSteps, int32_t nCount)
{
    ZGUARD_BEGIN
    if (!pSteps || nCount <= 0) return;
    m_Steps.Alloc_(nCount);
    for (int32_t i = 0; i < nCount; ++i) m_Steps[i] = pSteps[i];
    m_nStep = 0;
    // SetFrame refuses a frame outside the current range and its result is not looked at, so the
    // range must cover the table's frames beforehand.
    CGAnimation::SetFrame(m_Steps[0].nFrame);
    CGAnimation::SetFrameDelay(static_cast<uint32_t>(m_Steps[0].nDelay));
    ZGUARD_END(LogPrintf, "CMedalAnimation::SetFrameDelay(%p, %d)",
               static_cast<const void*>(pSteps), nCount)
}

void CMedalAnimation::Update(int32_t nElapsed)
{
    ZGUARD_BEGIN
    if (m_bPlaying != 1) return;
    m_dwClock += static_cast<uint32_t>(nElapsed);
    // Here m_dwAccumulated holds the clock value of the last step, not leftover time. The unsigned
    // difference stays right when the clock wraps around. Lateness is dropped: a step due at 100
    // but made at 130 is counted from 130.
    if (m_dwClock - m_dwAccumulated < m_dwFrameDelay) return;
    if (m_dwFrameDelay == 0) ThrowText("Divide by zero!");
    // Without a step table there is nothing to walk.
    if (m_Steps.Size_() > 0) {
        ++m_nStep;
        if (m_nStep >= m_Steps.Size_()) m_nStep = 0;
        CGAnimation::SetFrame(m_Steps[m_nStep].nFrame);
        CGAnimation::SetFrameDelay(static_cast<uint32_t>(m_Steps[m_nStep].nDelay));
        FireFrameEvents();
    }
    m_dwAccumulated = m_dwClock;
    ZGUARD_END(LogPrintf, "CMedalAnimation::Update(%d)", nElapsed)
}

int32_t CMedalAnimation::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                             int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                             uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* service = gpicture::Service();
    if (!service) return 0;
    tGraphic picture = gpicture::HandlePicture(m_hGraphic);
    if (!picture) return 0;
    // The frame shifts the column instead of the row: frame 2 at width 50 starts at column 100.
    service->Blt(picture, pSurface, nX, nY, m_nFrame * m_nWidth + nSrcX, nSrcY, nWidth, nHeight,
                 byAlpha, byFlip);
    return 1;
    ZGUARD_END(LogPrintf, "CMedalAnimation::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

intptr_t AnimationProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    // The cast gives null for a null object or another widget class; the default procedure then
    // takes the message.
    CGAnimation* animation = dynamic_cast<CGAnimation*>(pObject);
    if (!animation) return guiDefaultProc(pObject, nMessage, wParam, lParam);
    const uint32_t w = static_cast<uint32_t>(wParam);
    const uint32_t l = static_cast<uint32_t>(lParam);
    switch (nMessage) {
    case GAM_PLAY:
        // A wParam of 0x00050002 plays frames 2 to 5.
        return animation->Play(static_cast<int32_t>(w & 0xFFFF), static_cast<int32_t>(w >> 16),
                               static_cast<int32_t>(lParam));
    case GAM_SETFRAME:
        // Stopping comes first, so the animation stands still even when SetFrame refuses the
        // frame.
        animation->Stop();
        return animation->SetFrame(static_cast<int32_t>(wParam));
    case GAM_STOP:
        animation->Stop();
        return 1;
    case GAM_SETFRAMEEVENT:
        return animation->SetFrameEvent(static_cast<int32_t>(wParam),
                                        static_cast<int32_t>(l & 0xFFFF),
                                        static_cast<int32_t>(l >> 16));
    case GAM_GETFRAMECOUNT:
        return animation->GetFrameCount();
    case GAM_GETFRAME:
        return animation->GetFrame();
    case GAM_ISSTOPPED:
        return animation->IsPlaying() == 1 ? 0 : 1;
    case GAM_CLEARFRAMEEVENT:
        return animation->ClearFrameEvent(static_cast<int32_t>(wParam),
                                          static_cast<int32_t>(lParam));
    default:
        return guiDefaultProc(pObject, nMessage, wParam, lParam);
    }
}
