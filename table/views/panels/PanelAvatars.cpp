// The avatar of a seat panel and the pictures behind it: the character picture, the portrait the
// program hands over, and the avatar layers the avatar library delivers one by one. Every picture
// handed over belongs to the client from then on and is freed through its handle.
#include "table/views/panels/PanelItems.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Factory.h"
#include "gui/GImage.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/Zarn.h"
#include "table/ZarnGuard.h"

#include <cstdio>

namespace {

// One animation widget of the avatar viewer showing the picture.
CGObject* AttachLayer(CGViewer* pViewer, Handle__ hPicture, int32_t nID, int32_t nX, int32_t nY,
                      int32_t nWidth, int32_t nHeight, int32_t nFrames)
{
    auto* pLayer = static_cast<CGAnimation*>(CreateObject(OBJECT_KIND_ANIMATION));
    if (!pLayer) return nullptr;
    // The user record keeps its own hold on the handle, so the widget gets a reference of its own.
    // A record can then release a replaced picture while the old layer is still attached.
    AddReference(hPicture);
    pLayer->SetGraphic(hPicture);
    pLayer->SetParent(pViewer);
    pLayer->SetText("Avatar layer");
    pLayer->SetID(nID);
    pLayer->SetPosition(nX, nY, 0);
    pLayer->SetWidth(nWidth);
    pLayer->SetHeight(nHeight);
    // The portrait and the character picture are stored without a frame count being set, so zero
    // or less is raised to a single frame.
    pLayer->SetFrameCount(nFrames > 0 ? nFrames : 1);
    pLayer->SetFrameDelay(1);
    pLayer->Show(1);
    // A child as well, so that the layer never keeps a parent that is gone.
    pViewer->AddChild(pLayer);
    // UpdatePersonalAvatar finds the old layers through the attached list; a layer that was only a
    // child would stay behind at the next update.
    pViewer->Attach(pLayer);
    return pLayer;
}

} // namespace

// Wraps a raw picture in a handle that carries the service's free callback. The picture is given
// up on either outcome: the handle owns it, or it goes to the callback here. Callers must not use
// pGraphic after the call, and must test the result with IsValidHandle.
Handle__ AdoptPicture(CMJService* pService, tGraphic pGraphic, const char* pszWhere)
{
    GRAPHIC_FREE_CALLBACK pfnFree = pService ? pService->GetGraphicFreeCallback() : nullptr;
    Handle__ hPicture{};
    const bool bMade = !HANDLE_FAILED(CreateHandle(&hPicture));
    if (!bMade || HANDLE_FAILED(SetHandleData(hPicture, pGraphic, pfnFree))) {
        // A handle that was made but took no data is released by itself; the picture then goes to
        // the callback directly.
        if (bMade) ReleaseHandle(hPicture);
        if (pfnFree) pfnFree(pGraphic);
        ClientLogPrintf("%s: %s fail!", pszWhere, bMade ? "SetHandleData" : "CreateHandle");
        return Handle__{};
    }
    return hPicture;
}

// Rebuilds the avatar viewer from the user record: the old layers are removed, then one widget is
// attached per avatar layer, or a single one for the portrait or the character picture. nSeat
// indexes m_aryPlayer as it is, so it must be a real seat. The panel is not notified here; callers
// do that afterwards.
void CZarn::UpdatePersonalAvatar(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    char szTrace[64];
    std::snprintf(szTrace, sizeof szTrace, "CZarn::UpdatePersonalAvatar(%d) begin", nSeat);
    if (m_pIService) m_pIService->TraceMessage(szTrace);
    // Cleared before the user is looked up, so a seat whose account is not in the list keeps 0.
    g_anPersonalInfoItemShown[nSeat & 3][PANEL_AVATAR] = 0;
    PLAYER& player = m_aryPlayer[nSeat];
    USER* pUser = QueryUser(player.m_strAccount.GetString());
    if (!pUser) return;
    auto* pViewer = dynamic_cast<CGViewer*>(guiGetDlgItem(player.m_pSeatPanel, IDC_VIEWER_AVATAR));
    if (pViewer) {
        // Detach shortens the list, so the next layer is again at index 0.
        while (pViewer->GetAttachedCount() > 0) {
            CGObject* pOld = pViewer->GetAttached(0);
            pViewer->Detach(pOld);
            DeleteGraphicObject(pOld);
        }
        // A user marked as left is shown with the character picture, whatever nAvatarState says.
        // The stored state stays as it is.
        const int32_t nMode = pUser->bLeft == 1 ? 0 : pUser->nAvatarState;
        if (nMode == 1) {
            int nRectX = 0, nRectY = 0, nRectW = 0, nRectH = 0;
            if (m_pIService) m_pIService->GetAvatarRect(&nRectX, &nRectY, &nRectW, &nRectH);
            // The index is the order number the layer arrived with, so layers are attached in
            // ascending order. Numbers start at 1 and may have gaps, hence the handle check.
            for (int32_t i = 0; i < pUser->aAvatarLayer.Size_(); ++i) {
                USER_AVATAR_LAYER& layer = pUser->aAvatarLayer[i];
                if (!IsValidHandle(layer.hPicture)) continue;
                // Layer positions count from the same origin as the avatar rectangle; subtracting
                // its corner makes them relative to the viewer. With a rectangle at x 100, a layer
                // at x 120 is placed at 20.
                if (!AttachLayer(pViewer, layer.hPicture, i, layer.x - nRectX, layer.y - nRectY,
                                 layer.nWidth, layer.nFrameHeight, layer.nFrameCount))
                    ClientLogPrintf("Memory allocate fail!");
            }
        } else {
            const USER_PICTURE& picture = nMode == 2 ? pUser->picPortrait : pUser->picCharacter;
            if (IsValidHandle(picture.hPicture) &&
                !AttachLayer(pViewer, picture.hPicture, nMode == 2 ? 2 : nMode, picture.x,
                             picture.y, picture.nWidth, picture.nHeight, picture.nFrameCount))
                ThrowText("Memory allocate fail!");
        }
    }
    g_anPersonalInfoItemShown[nSeat & 3][PANEL_AVATAR] = 1;
    std::snprintf(szTrace, sizeof szTrace, "CZarn::UpdatePersonalAvatar(%d) end", nSeat);
    if (m_pIService) m_pIService->TraceMessage(szTrace);
    ZARN_GUARD_END("CZarn::UpdatePersonalAvatar(%d)", nSeat)
}

// Stores the photo as the user's portrait and redraws the seat if the user sits at one.
// LoadUserPictures calls it too, for a photo that is already at hand.
void CZarn::OnPhotoGraphicReceived(int nUser, tGraphic pGraphic)
{
    ZARN_GUARD_BEGIN
    USER* pUser = QueryUserByPlatformNumber(nUser);
    if (!m_pIService) return;
    if (!pUser || !pGraphic) {
        // Nobody to show it: the picture is freed at once.
        if (pGraphic && m_pIService)
            if (GRAPHIC_FREE_CALLBACK pfnFree = m_pIService->GetGraphicFreeCallback())
                pfnFree(pGraphic);
        return;
    }
    // Measured before the adoption, because AdoptPicture frees the picture when it fails.
    const int32_t nWidth = m_pIService->GraphicWidth(pGraphic);
    const int32_t nHeight = m_pIService->GraphicHeight(pGraphic);
    Handle__ hPicture = AdoptPicture(m_pIService, pGraphic, "CZarn::OnPhotoGraphicReceived");
    if (!IsValidHandle(hPicture)) return;
    USER_PICTURE& portrait = pUser->picPortrait;
    // The former portrait is released only once the new one has its handle, so a failed adoption
    // leaves the old one in place.
    if (IsValidHandle(portrait.hPicture)) ReleaseHandle(portrait.hPicture);
    portrait = USER_PICTURE{};
    portrait.hPicture = hPicture;
    portrait.nWidth = nWidth;
    portrait.nHeight = nHeight;
    // State 2 selects the portrait, and OnAvatarReceived does not lower it again, so a portrait
    // wins over avatar layers whichever comes first.
    pUser->nAvatarState = 2;
    const int32_t nSeat = QuerySeat(pUser->szAccount);
    // Without a seat the portrait just stays in the user record until a later update shows it.
    if (nSeat != -1) {
        UpdatePersonalAvatar(nSeat);
        NotifySeatPanel(nSeat, PANEL_REFRESH);
    }
    ZARN_GUARD_END("CZarn::OnPhotoGraphicReceived(%d, %p)", nUser, static_cast<void*>(pGraphic))
}

// Stores one avatar layer under its order number and draws nothing; OnAvatarReceived makes the
// layers visible once they are in. The refuse helper is for the time before AdoptPicture only,
// since after that call the picture belongs to the handle or is already freed.
void CZarn::OnAvatarLayerReceived(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic,
                                  int nFrameCount, CList_<int>* pFrameValues)
{
    ZARN_GUARD_BEGIN
    GRAPHIC_FREE_CALLBACK pfnFree = m_pIService ? m_pIService->GetGraphicFreeCallback() : nullptr;
    // A layer that is refused is freed here: the picture was handed over either way.
    auto refuse = [&]() {
        if (pGraphic && pfnFree) pfnFree(pGraphic);
    };
    USER* pUser = QueryUserByPlatformNumber(nUser);
    if (!pUser) return refuse();
    // The order number becomes the index into aAvatarLayer below, so it is checked before any use.
    if (nOrder < 1 || nOrder > 99) {
        ClientLogPrintf("CZarn::OnAvatarLayerReceived: nLayer=%d illegal", nOrder);
        return refuse();
    }
    // This also protects the division of the height by the frame count further down.
    if (nFrameCount <= 0) {
        ClientLogPrintf("CZarn::OnAvatarLayerReceived: nFrameCount=%d illegal", nFrameCount);
        return refuse();
    }
    if (!pGraphic || !m_pIService) return;
    const int32_t nWidth = m_pIService->GraphicWidth(pGraphic);
    const int32_t nHeight = m_pIService->GraphicHeight(pGraphic);
    Handle__ hPicture = AdoptPicture(m_pIService, pGraphic, "CZarn::OnAvatarLayerReceived");
    if (!IsValidHandle(hPicture)) return;
    USER_AVATAR_LAYER& layer = pUser->aAvatarLayer[nOrder];
    if (IsValidHandle(layer.hPicture)) ReleaseHandle(layer.hPicture);
    layer.x = nX;
    layer.y = nY;
    layer.hPicture = hPicture;
    layer.nWidth = nWidth;
    // The frames are stacked from top to bottom: a picture 480 high with 4 frames gives 120 each.
    // The division drops a remainder, and a picture with fewer rows than frames gives 0, which is
    // logged while the layer stays stored.
    layer.nFrameHeight = nHeight / nFrameCount;
    layer.nFrameCount = nFrameCount;
    if (layer.nFrameHeight <= 0)
        ClientLogPrintf("CZarn::OnAvatarLayerReceived: nLayer=%d is %d high for %d frames", nOrder,
                        nHeight, nFrameCount);
    if (nFrameCount > 1) {
        if (!pFrameValues || pFrameValues->empty()) {
            ClientLogPrintf("CZarn::OnAvatarLayerReceived(vScript.Size()<=0)");
        } else {
            std::vector<int> values(pFrameValues->begin(), pFrameValues->end());
            layer.vSteps.clear();
            // The values come in pairs of frame and delay: 0, 5, 1, 8 becomes the steps (0, 5) and
            // (1, 8). An odd value at the end becomes a step with delay -1.
            for (size_t j = 0; j < values.size(); j += 2) {
                AVATAR_STEP step;
                step.nFrame = values[j];
                step.nDelay = j + 1 < values.size() ? values[j + 1] : -1;
                layer.vSteps.push_back(step);
            }
            layer.nStepCount = static_cast<int32_t>(layer.vSteps.size());
            layer.nCurrentStep = 0;
            layer.nWaitRange = 3;
            layer.nLeastWait = 5;
        }
    }
    ZARN_GUARD_END("CZarn::OnAvatarLayerReceived(%d, %d, %d, %d, %p, %d)", nUser, nOrder, nX, nY,
                   static_cast<void*>(pGraphic), nFrameCount)
}

// Ends a series of OnAvatarLayerReceived calls: it selects the layers unless a portrait is in use,
// then redraws the seat and opens its panel item.
void CZarn::OnAvatarReceived(int nUser)
{
    ZARN_GUARD_BEGIN
    USER* pUser = QueryUserByPlatformNumber(nUser);
    if (!pUser) return;
    if (pUser->nAvatarState != 2) pUser->nAvatarState = 1;
    const int32_t nSeat = QuerySeat(pUser->szAccount);
    if (nSeat != -1) {
        UpdatePersonalAvatar(nSeat);
        NotifySeatPanel(nSeat, PANEL_OPEN);
    }
    ZARN_GUARD_END("CZarn::OnAvatarReceived(%d)", nUser)
}

// Fills the user's pictures from what the service has at hand: character picture, portrait, then
// avatar layers. Portrait and layers go through the same methods that take late arrivals, so
// storing, ownership and redrawing work alike in both cases. A user without a record is left
// untouched.
void CZarn::LoadUserPictures(USER* pUser)
{
    ZARN_GUARD_BEGIN
    if (!pUser || !m_pIService || !pUser->HasRecord()) return;
    // The character picture from the character and its cloth.
    if (tGraphic pGraphic = m_pIService->CreateCharacterGraphic(pUser->vRecord[DB_CHARACTER],
                                                                pUser->vRecord[DB_CLOTH])) {
        const int32_t nWidth = m_pIService->GraphicWidth(pGraphic);
        const int32_t nHeight = m_pIService->GraphicHeight(pGraphic);
        Handle__ hPicture = AdoptPicture(m_pIService, pGraphic, "SC_USERRECORD");
        if (IsValidHandle(hPicture)) {
            if (IsValidHandle(pUser->picCharacter.hPicture))
                ReleaseHandle(pUser->picCharacter.hPicture);
            pUser->picCharacter = USER_PICTURE{};
            pUser->picCharacter.hPicture = hPicture;
            pUser->picCharacter.nWidth = nWidth;
            pUser->picCharacter.nHeight = nHeight;
        }
    }
    const int32_t nPlatform = pUser->vRecord[DB_PLATFORM_NUMBER];
    // Portrait and avatar are looked up by platform number; with 0 only the character picture is
    // loaded.
    if (nPlatform == 0) return;
    // The portrait, when the program has it at hand; otherwise it arrives later.
    int nState = 0;
    if (tGraphic pPhoto = m_pIService->CreatePhotoGraphic(nPlatform, &nState))
        OnPhotoGraphicReceived(nPlatform, pPhoto);
    // The avatar, when the avatar library has it cached; otherwise it arrives layer by layer.
    if (m_pIService->QueryAvatarGraphic(nPlatform)) {
        const int nLayers = m_pIService->GetAvatarLayerCount(nPlatform);
        for (int i = 0; i < nLayers; ++i) {
            int nOrder = 0, nX = 0, nY = 0, nFrames = 0;
            tGraphic pLayer = nullptr;
            CList_<int> values;
            // One layer that cannot be read is skipped and the rest are still loaded.
            if (!m_pIService->GetAvatarData(nPlatform, i, &nOrder, &nX, &nY, &pLayer, &nFrames,
                                            &values)) {
                ClientLogPrintf("Acquire avatar data error!");
                continue;
            }
            OnAvatarLayerReceived(nPlatform, nOrder, nX, nY, pLayer, nFrames, &values);
        }
        // Called after the loop, so the seat is redrawn once with all the layers and not once for
        // each.
        OnAvatarReceived(nPlatform);
    }
    ZARN_GUARD_END("CZarn::LoadUserPictures(%s)", pUser ? pUser->szAccount : "NULL")
}

// Redraws the seat by the user's current state; it does not itself switch back to the character
// picture.
void CZarn::ShowDefaultFace(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    UpdatePersonalAvatar(nSeat);
    NotifySeatPanel(nSeat, PANEL_REFRESH);
    ZARN_GUARD_END("CZarn::ShowDefaultFace(%d)", nSeat)
}
