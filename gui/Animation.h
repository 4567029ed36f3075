// CGAnimation plays a picture strip frame by frame: the frames lie one below the other, each as
// high as the widget. The owner starts a play over a frame range with a loop count (message 500)
// and may attach up to three frame events to each frame; stepping onto a frame with an active
// event notifies the parent (GUIM_NOTIFY, code GUIN_ANIMATION_EVENT, values frame and event).
//
// CMedalAnimation keeps its frames side by side and walks a cyclic table of (frame, delay) steps
// on its own clock instead of the play range.
#pragma once

#include "foundation/Array.h"
#include "gui/GObject.h"

#include <cstdint>

// Messages of both animation classes.
enum GUI_ANIMATION_MESSAGE : int32_t {
    GAM_PLAY = 500, // wParam: low 16 first frame, high 16 last frame; lParam: loops (<0 endless)
    GAM_SETFRAME = 501,      // stops, then wParam: the frame; result of SetFrame
    GAM_STOP = 502,          // result 1
    GAM_SETFRAMEEVENT = 503, // wParam: frame; lParam: low 16 value, high 16 count
    GAM_EVENT = 504,         // the notification code of a frame event
    GAM_GETFRAMECOUNT = 505,
    GAM_GETFRAME = 506,
    GAM_ISSTOPPED = 507,       // 1 when not playing
    GAM_CLEARFRAMEEVENT = 508, // wParam: frame; lParam: value
};

// One of the three event slots of a frame.
struct GUI_FRAME_EVENT {
    int32_t bActive; // 1 active, 0 free
    int32_t nCount;  // how many more times it fires; -1 every time
    int32_t nValue;  // reported with the notification
};

// The message procedure of both animation classes.
intptr_t AnimationProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

class CGAnimation : public CGObject {
public:
    CGAnimation();
    ~CGAnimation() override;

    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    // At most one frame step per call however late; the rest of the time is kept.
    void Update(int32_t nElapsed) override;

    // n <= 0 throws "Frame less or equal than zero!". The range becomes the whole strip, the
    // frame 0, and every event slot is freed.
    void SetFrameCount(int32_t nCount);
    // Returns the previous delay.
    uint32_t SetFrameDelay(uint32_t dwDelay);
    // 0 when a frame lies outside the strip; otherwise starts at the first frame and returns 1.
    int32_t Play(int32_t nFrom, int32_t nTo, int32_t nLoops);
    // 1 when range start <= n <= range end; otherwise 0 and nothing changes.
    int32_t SetFrame(int32_t nFrame);
    // 0 for a frame outside the strip or with three active events; otherwise 1.
    int32_t SetFrameEvent(int32_t nFrame, int32_t nValue, int32_t nCount);
    // Frees the first active slot of the frame with the value: 1, or 0 for none.
    int32_t ClearFrameEvent(int32_t nFrame, int32_t nValue);
    void Stop() { m_bPlaying = 0; }

    int32_t GetFrameCount() const { return m_nFrameCount; }
    int32_t GetFrame() const { return m_nFrame; }
    int32_t IsPlaying() const { return m_bPlaying; }
    uint32_t GetFrameDelay() const { return m_dwFrameDelay; }
    uint32_t GetAccumulatedTime() const { return m_dwAccumulated; }
    const GUI_FRAME_EVENT* GetFrameEvent(int32_t nFrame, int32_t nSlot) const;

protected:
    // Counts down and notifies the events of the current frame.
    void FireFrameEvents();

    uint32_t m_dwAccumulated = 0;
    uint32_t m_dwFrameDelay = 0;
    int32_t m_bPlaying = 0;
    int32_t m_bBackward = 0;
    int32_t m_nFrameCount = 0;
    int32_t m_nFrame = 0;
    int32_t m_nRangeStart = 0;
    int32_t m_nRangeEnd = 0;
    int32_t m_nLoopsLeft = 0;
    int32_t m_bEndless = 0;
    CAryE_<GUI_FRAME_EVENT> m_Events; // frame count x 3 slots
};

// One step of a medal animation.
struct MEDAL_STEP {
    int32_t nFrame;
    int32_t nDelay; // milliseconds
};

class CMedalAnimation : public CGAnimation {
public:
    CMedalAnimation();
    ~CMedalAnimation() override;

    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    void Update(int32_t nElapsed) override;

    using CGAnimation::SetFrameDelay;
    // A null table or n <= 0 does nothing; otherwise copies the steps and goes to step 0.
    void SetFrameDelay(const MEDAL_STEP* pSteps, int32_t nCount);
    int32_t GetStepIndex() const { return m_nStep; }
    int32_t GetStepCount() const { return m_Steps.Size_(); }

protected:
    CAryE_<MEDAL_STEP> m_Steps;
    int32_t m_nStep = 0;
    uint32_t m_dwClock = 0;
};
