/*
 * Ties pictures made by the service to handles, so that releasing a handle frees its picture.
 * RenderTextPicture creates a picture and BindPicture takes it over, whether or not the binding
 * succeeds; DropPicture ends the handle's use.
 */
#include "gui/GPicture.h"

#include "gui/Gui.h"
#include "interfaces/MJService.h"

namespace gpicture {

CMJService* Service()
{
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    return pService;
}

tGraphic HandlePicture(const Handle__& hPicture)
{
    void* pData = nullptr;
    if (HANDLE_FAILED(GetHandleData(hPicture, &pData))) return nullptr;
    return static_cast<tGraphic>(pData);
}

// The caller gives up the picture in every case and must not free it afterwards.
Handle__ BindPicture(tGraphic pPicture)
{
    if (!pPicture) return Handle__{};
    CMJService* pService = Service();
    GRAPHIC_FREE_CALLBACK pfnFree = pService ? pService->GetGraphicFreeCallback() : nullptr;
    Handle__ hPicture{};
    if (HANDLE_FAILED(CreateHandle(&hPicture))) {
        if (pfnFree) pfnFree(pPicture);
        return Handle__{};
    }
    if (HANDLE_FAILED(SetHandleData(hPicture, pPicture, pfnFree))) {
        // The picture was not attached, so releasing the handle does not free it and the next line
        // has to.
        ReleaseHandle(hPicture);
        if (pfnFree) pfnFree(pPicture);
        return Handle__{};
    }
    return hPicture;
}

Handle__ RenderTextPicture(const char* pszText, tFont pFont, uint16_t wColor1, uint16_t wColor2,
                           int32_t nAlignment)
{
    CMJService* pService = Service();
    if (!pService) return Handle__{};
    return BindPicture(pService->TextToGraphic(pszText, pFont, wColor1, wColor2, 1, nAlignment));
}

void DropPicture(Handle__& hPicture)
{
    if (IsValidHandle(hPicture)) ReleaseHandle(hPicture);
    // Emptying the handle makes a second drop harmless.
    hPicture = Handle__{};
}

} // namespace gpicture
