// CGCheckBox: a two- or three-state check box. It draws one row of a vertical picture strip for
// its state and, to the right of it, its caption rendered once into a picture by OnInit. A primary
// press changes the state and tells the parent at once (GUIM_COMMAND, GUIN_CLICKED); the release
// does nothing. A push-like box looks like a toggle button and shows no caption.
#pragma once

#include "gui/GObject.h"
#include "interfaces/GameKeys.h"

// Class messages of the check box.
enum GUI_CHECKBOX_MESSAGE : int32_t {
    GCBM_GETCHECK = 200, // result: 0 unchecked, 1 checked, 2 indeterminate
    GCBM_SETCHECK = 201, // wParam: the state; no notification; 0, or GUI_NOT_HANDLED when refused
};

// The check state values.
enum GUI_CHECK_STATE : int32_t {
    GCB_UNCHECKED = 0,
    GCB_CHECKED = 1,
    GCB_INDETERMINATE = 2,
};

// Game key that presses a focused check box.
inline constexpr intptr_t GCB_KEY_ENTER = GAME_KEY_ENTER;

intptr_t CheckBoxProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

class CGCheckBox : public CGObject {
public:
    // Checked, two states; the procedure is CheckBoxProc. With a service the caption colours are
    // dark grey on pure green (the dialog builder replaces both).
    CGCheckBox();
    ~CGCheckBox() override;

    // Draws the row of the shown frame and the caption picture to its right, centred vertically.
    // nWidth and nHeight are not used: the row is the strip's width by its row height. 0 without
    // a service or picture, or when the row lies outside the picture.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    // Push-like: an enabled checked box shows frame 1 while the pointer is over it, 0 otherwise.
    void OnInputMoving(int32_t nX, int32_t nY) override;
    void OnInputLeave() override;
    // Primary button only: unchecked goes to indeterminate (three states) or checked, checked to
    // unchecked, indeterminate to checked.
    void OnInputPush(int32_t nX, int32_t nY, int32_t nButton) override;
    // Renders the caption in the font and colours into the label picture.
    void OnInit() override;

    // The check state; throws "CGCheckBox::GetCheck value error!" for anything but 0, 1 or 2.
    int32_t GetCheck();
    // The state rules: each applies only to an enabled box and then answers 1, else 0. The
    // indeterminate rule also needs a state count of at least 3.
    int32_t ApplyUnchecked();
    int32_t ApplyChecked();
    int32_t ApplyIndeterminate();
    // 1 to 3, else throws "Invalid state count!". Sets the frame rows to 2 or 3 (1 leaves them),
    // then to 4 for a push-like box.
    void StateCount(int32_t nCount);
    // Stores the flag, shows frame 0, cuts the picture into 4 rows and drops the caption picture.
    void SetPushLike(int32_t bPushLike);

    int32_t GetShownFrame() const { return m_nShownFrame; }
    int32_t GetStateCount() const { return m_nStateCount; }
    int32_t IsPushLike() const { return m_bPushLike; }
    int32_t GetFrameRows() const { return m_nFrameRows; }
    Handle__ GetLabelPicture() const { return m_hLabel; }

protected:
    int32_t m_nCheck = GCB_CHECKED;
    int32_t m_nShownFrame = 1;
    Handle__ m_hLabel{}; // owned: released by the destructor
    int32_t m_nStateCount = 2;
    int32_t m_bPushLike = 0;
    int32_t m_nFrameRows = 2;
};
