// CGPushButton: the clickable picture of a dialog. Its picture is a vertical strip of up to four
// frames of the button's height (normal, hover, pressed, disabled); the state chooses the frame.
// A primary release inside the button sends GUIM_COMMAND with GUIN_CLICKED to its parent; Enter
// does the same through a simulated press and release.
//
// CTileButton, a tile of the player's hand, is drawn raised by an eighth of its height once the
// pointer has been over it, and keeps its pressed state until a release. CGPopupButton also
// tells its parent when the pointer moves over it (GUIN_POPUP_OVER, on every move) and when it
// leaves (GUIN_POPUP_LEAVE).
#pragma once

#include "gui/GObject.h"

class CGPushButton : public CGObject {
public:
    enum : int32_t { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };

    CGPushButton();
    ~CGPushButton() override;

    // Draws the shown frame: the source row is (shown frame) x height + nSrcY. Draws nothing and
    // returns 0 without a service or picture, or when the picture is too small (logged).
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    void OnFocus(CGObject* pLost) override;
    void OnInputMoving(int32_t nX, int32_t nY) override;
    void OnInputLeave() override;
    void OnInputPush(int32_t nX, int32_t nY, int32_t nButton) override;
    void OnInputRelease(int32_t nX, int32_t nY, int32_t nButton) override;
    // 1 returns to the normal state; anything else shows the disabled frame when there are four.
    int32_t Enable(int32_t bEnabled) override;

    // A count outside 0 to 4 is ignored.
    void SetFrameCount(int32_t nCount);
    int32_t GetFrameCount() const { return m_nFrameCount; }
    int32_t GetState() const { return m_nState; }
    int32_t GetShownFrame() const { return m_nShownFrame; }

protected:
    void SetState(int32_t nState)
    {
        m_nState = nState;
        m_nShownFrame = nState;
    }
    void NormalRule() { SetState(STATE_NORMAL); }
    void HoverRule()
    {
        if (m_nFrameCount >= 2) SetState(STATE_HOVER);
    }
    void PressRule()
    {
        if (m_nFrameCount >= 3) SetState(STATE_PRESSED);
    }

    int32_t m_nState = STATE_NORMAL;
    int32_t m_nShownFrame = 0;
    int32_t m_nFrameCount = 0;
};

class CTileButton : public CGPushButton {
public:
    CTileButton();
    ~CTileButton() override;

    // Draws as a push button, raised by the raise.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    void OnInputMoving(int32_t nX, int32_t nY) override;
    void OnInputLeave() override;
    void OnInputPush(int32_t nX, int32_t nY, int32_t nButton) override;
    void OnInputRelease(int32_t nX, int32_t nY, int32_t nButton) override;

    // Clears the highlight: a state other than pressed becomes normal; the raise becomes 0.
    void ResetState();
    int32_t GetRaise() const { return m_nRaise; }

private:
    int32_t m_nRaise = 0;
};

class CGPopupButton : public CGPushButton {
public:
    CGPopupButton();
    ~CGPopupButton() override;
};

// The procedure of all three button classes.
intptr_t PushButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
// Notifies the parent of moves and leaves, then hands every message to the default callback.
intptr_t PopupButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
