// CGDialog: the container of every screen built from a resource script. It draws nothing; its
// children make up its look. Once its owner has given it a dialog procedure (SetCallback), every
// message to the dialog passes through PreprocessCallback, which distributes pointer input to
// the children, keeps the dialog's own focus item (the child that gets keys and characters),
// moves it with Tab and the arrow keys, drags the dialog, and hands the rest to the dialog
// procedure.
//
// The focus item is separate from the toolkit focus of guiSetFocus: that one says which dialog
// receives keys at all, this one which child of the dialog they go to.
#pragma once

#include "gui/GObject.h"

class CGImage;

class CGDialog : public CGObject {
public:
    CGDialog();
    CGDialog(const CGDialog&) = delete;
    // Resets its own fields; the border widgets are neither deleted nor released.
    ~CGDialog() override;

    // A widget is being destroyed: every live dialog forgets it as its focus item, previous focus
    // item or key target (the toolkit calls this from guiForgetObject).
    static void ForgetWidget(CGObject* pObject);

    // Draws nothing; returns 1.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    // For 1, sends GUIM_INITDIALOG to itself first (on every call); returns the previous flag.
    int32_t Show(int32_t bVisible) override;
    // Stores the dialog procedure, installs PreprocessCallback and returns the callback set before.
    GUICALLBACK SetCallback(GUICALLBACK pfnCallback) override;

    // Makes the widget (or null) the focus item: the old item gets GUIM_KILLFOCUS, the new one
    // GUIM_SETFOCUS, each only when non-null and different. Returns the item replaced.
    CGObject* SetFocus(CGObject* pObject);
    CGObject* GetFocusItem() const { return m_pFocusItem; }
    // Move the focus item to the next (previous) visible, enabled tab-stop child, wrapping round.
    void NextTabStopItem();
    void PreviousTabStopItem();

    // The border images are recorded only: not children, not owned, never drawn.
    CGImage* SetVerticalBorder(CGImage* pImage);
    CGImage* SetHorizontalBorder(CGImage* pImage);
    CGImage* GetVerticalBorder() const { return m_pVerticalBorder; }
    CGImage* GetHorizontalBorder() const { return m_pHorizontalBorder; }
    // 1 for a dialog built with GS_RESIZE, 2 otherwise; recorded only.
    int32_t SetBorderMode(int32_t nMode);
    int32_t GetBorderMode() const { return m_nBorderMode; }

    // The procedure SetCallback installs; never called directly.
    static intptr_t PreprocessCallback(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                       intptr_t lParam);

    // The primary button is held: set by a press and cleared by a release handled by any dialog.
    // One flag for the whole library.
    static int32_t GetHeldFlag();
    static void ResetHeldFlag();

private:
    intptr_t Preprocess(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    intptr_t CallUserProcedure(int32_t nMessage, intptr_t wParam, intptr_t lParam);
    void StorePointer(int32_t nX, int32_t nY);
    CGObject* FindChildAt(int32_t nX, int32_t nY, bool bBlocking) const;
    intptr_t ForwardPointer(CGObject* pChild, int32_t nMessage, int32_t nX, int32_t nY);
    CGObject* FindTabStop(CGObject* pFrom, bool bForward) const;

    int32_t m_nBorderMode = 1;
    CGImage* m_pVerticalBorder = nullptr;
    CGImage* m_pHorizontalBorder = nullptr;
    GUICALLBACK m_pfnUserCallback = nullptr;
    CGObject* m_pFocusItem = nullptr;
    CGObject* m_pPreviousFocusItem = nullptr;
    int32_t m_nPointerX = 0;
    int32_t m_nPointerY = 0;
    int32_t m_nPreviousPointerX = 0;
    int32_t m_nPreviousPointerY = 0;
    CGObject* m_pKeyTarget = nullptr;
};
