// The passive widgets: they have no message procedure of their own, so every message gets the
// default handling (guiDefaultProc).
//   CGImage   draws its picture, cut to the widget and to the picture.
//   CGStatic  draws nothing: a named rectangle with a caption that dialog procedures read.
//   CGMenu    renders its caption into a picture when it is initialised; draws nothing.
//   CGViewer  draws widgets attached to it (not its children) through their own Blt, each cut to
//             the viewer's drawing window.
#pragma once

#include "gui/GObject.h"

class CGImage : public CGObject {
public:
    CGImage();
    ~CGImage() override;
    // Draws (nSrcX, nSrcY) onwards of the picture, the size cut to the widget and to the part of
    // the picture right of and below the source point. 0 without a service or picture.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
};

class CGStatic : public CGObject {
public:
    CGStatic();
    ~CGStatic() override;
};

class CGMenu : public CGObject {
public:
    CGMenu();
    ~CGMenu() override;
    // Renders the caption in the font and colours into the caption picture.
    void OnInit() override;
    Handle__ GetCaptionPicture() const { return m_hCaption; }

protected:
    Handle__ m_hCaption{}; // owned: released by the destructor
};

class CGViewer : public CGObject {
public:
    CGViewer();
    CGViewer(const CGViewer&) = delete;
    // Frees only the list: the attached widgets belong to others.
    ~CGViewer() override;
    // Draws each visible attached widget, in attachment order, where it meets the window
    // (nSrcX, nSrcY, nWidth, nHeight) in the viewer's coordinates. Stops with 0 at the first
    // widget whose Blt fails; 0 without a service.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;

    // Appends the widget (the same one may be attached twice): 1, or 0 for null.
    int32_t Attach(CGObject* pObject);
    void DetachAll();
    // Removes every entry of the widget.
    void Detach(CGObject* pObject);
    // A widget is being destroyed: every live viewer detaches it (the toolkit calls this from
    // guiForgetObject).
    static void ForgetWidget(CGObject* pObject);
    int32_t GetAttachedCount() const { return static_cast<int32_t>(m_Attached.size()); }
    // Null for an index outside 0 to the count - 1.
    CGObject* GetAttached(int32_t nIndex) const;

protected:
    CVector_<CGObject*> m_Attached; // not owned
};
