// Portraits and avatars from the program, which the players' information panels show. Until the
// panels are built a portrait is freed at once.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "interfaces/MJService.h"

void CZarn::OnPhotoGraphicReceived(int nUser, tGraphic pGraphic)
{
    ClientLogPrintf("CZarn::OnPhotoGraphicReceived(%d, %p): no information panels in this build", nUser,
                    static_cast<void*>(pGraphic));
    if (pGraphic && m_pIService)
        if (GRAPHIC_FREE_CALLBACK pfnFree = m_pIService->GetGraphicFreeCallback()) pfnFree(pGraphic);
}

void CZarn::OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                                  int nFrameCount, CList_<int>* pFrameValues)
{
    ClientLogPrintf("CZarn::OnAvatarLayerReceived(%d, %d): no information panels in this build", nUser,
                    nOrder);
}

void CZarn::OnAvatarReceived(int nUser)
{
    ClientLogPrintf("CZarn::OnAvatarReceived(%d): no information panels in this build", nUser);
}
