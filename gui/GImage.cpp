/*
 * Draws pictures and attached widgets on a surface and renders a menu caption into a picture. An
 * image passes the clipped area of its picture to the service, while a viewer works out the
 * visible part of each attached widget and lets that widget's own Blt draw it. Viewers only borrow
 * their widgets, so each stands in the live list from constructor to destructor, where
 * ForgetWidget can find it and clear out a destroyed widget.
 */
#include "gui/GImage.h"
#include "gui/LiveObjects.h"

#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>

CGImage::CGImage() {}
CGImage::~CGImage() {}

int32_t CGImage::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                     int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pService) return 0;
    tGraphic pPicture = gpicture::HandlePicture(m_hGraphic);
    if (!pPicture) return 0;
    // With nSrcX 50, a request for 100 columns, a widget 100 wide and a picture 120 wide, this
    // gives 100 and the cut below min(100, 120 - 50) = 70.
    int32_t nW = std::min(nWidth, m_nWidth);
    int32_t nH = std::min(nHeight, m_nHeight);
    // Cut to what the picture holds from the source point on, so that a widget drawn from an
    // offset (inside a viewer) never reads past the picture.
    nW = std::min(nW, pService->GraphicWidth(pPicture) - std::max(nSrcX, 0));
    nH = std::min(nH, pService->GraphicHeight(pPicture) - std::max(nSrcY, 0));
    // Nothing left to draw counts as success: CGViewer::Blt takes 0 for a failure and would not go
    // on to the widgets after this one.
    if (nW <= 0 || nH <= 0) return 1;
    pService->Blt(pPicture, pSurface, nX, nY, nSrcX, nSrcY, nW, nH, byAlpha, byFlip);
    return 1;
    ZGUARD_END(LogPrintf, "CGImage::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

CGStatic::CGStatic() {}
CGStatic::~CGStatic() {}

CGMenu::CGMenu() {}
CGMenu::~CGMenu() { gpicture::DropPicture(m_hCaption); }

// Dropping the old picture first lets a repeated call replace the caption without losing a handle
// that still needs its release.
void CGMenu::OnInit()
{
    ZGUARD_BEGIN
    gpicture::DropPicture(m_hCaption);
    m_hCaption = gpicture::RenderTextPicture(GetText(), m_pFont, m_wColor1, m_wColor2);
    ZGUARD_END(LogPrintf, "CGMenu::OnInit")
}

CGViewer::CGViewer() { CLiveObjects<CGViewer>::Add(this); }

CGViewer::~CGViewer()
{
    // This must come first: the base destructor runs after m_Attached is gone, and the
    // ForgetWidget it sets off through guiForgetObject must not reach this viewer.
    CLiveObjects<CGViewer>::Remove(this);
    m_Attached.clear();
    m_Attached.shrink_to_fit();
}

int32_t CGViewer::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                      int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pService) return 0;
    // By index: an attached widget's Blt may attach or detach.
    for (size_t i = 0; i < m_Attached.size(); ++i) {
        CGObject* pObject = m_Attached[i];
        if (!pObject || pObject->IsVisible() == 0) continue;
        // The window in the widget's coordinates, met with the widget's own rectangle. The
        // outputs start empty: the service leaves them alone when the two do not meet.
        int ix = 0, iy = 0, iw = 0, ih = 0;
        const int bMeet = pService->IntersectRect_(0, 0, pObject->GetWidth(), pObject->GetHeight(),
                                                   nSrcX - pObject->GetX(), nSrcY - pObject->GetY(),
                                                   nWidth, nHeight, &ix, &iy, &iw, &ih);
        if (!bMeet || ix < 0 || iy < 0 || iw <= 0 || ih <= 0) continue;
        // A widget at x -10, 50 wide, under a window from 0 to 100 gives ix 10 and iw 40, so its
        // first 10 columns are skipped and it is drawn at nX.
        const int32_t nDrawX = nX + std::max(pObject->GetX(), 0);
        const int32_t nDrawY = nY + std::max(pObject->GetY(), 0);
        if (pObject->Blt(pSurface, nDrawX, nDrawY, ix, iy, iw, ih, byAlpha, byFlip) == 0) {
            LogPrintf("CGViewer::Blt: Attached object Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d) fail",
                      static_cast<void*>(pSurface), nX, nY, ix, iy, iw, ih, byAlpha, byFlip);
            return 0;
        }
    }
    return 1;
    ZGUARD_END(LogPrintf, "CGViewer::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d) ID=%d",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip,
               m_nID)
}

int32_t CGViewer::Attach(CGObject* pObject)
{
    ZGUARD_BEGIN
    if (!pObject) return 0;
    m_Attached.push_back(pObject);
    return 1;
    ZGUARD_END(LogPrintf, "CGViewer::Attach(%p)", static_cast<void*>(pObject))
}

void CGViewer::DetachAll() { m_Attached.clear(); }

void CGViewer::Detach(CGObject* pObject)
{
    m_Attached.erase(std::remove(m_Attached.begin(), m_Attached.end(), pObject), m_Attached.end());
}

void CGViewer::ForgetWidget(CGObject* pObject)
{
    // Detach changes only the viewer's own list, so the live list stays unchanged during the walk.
    for (CGViewer* pViewer : CLiveObjects<CGViewer>::List()) pViewer->Detach(pObject);
}

CGObject* CGViewer::GetAttached(int32_t nIndex) const
{
    if (nIndex < 0 || nIndex >= GetAttachedCount()) return nullptr;
    return m_Attached[static_cast<size_t>(nIndex)];
}
