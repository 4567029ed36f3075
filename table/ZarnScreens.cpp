// The screens of a table's start: the background picture, and the steps that the game settings
// and the score detail will take over. Until those screens are built, their steps write one log
// line and report that nothing was done.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Resource.h"
#include "interfaces/GameOption.h"
#include "interfaces/MJService.h"
#include "table/ZarnGuard.h"

#include <string>
#include <vector>

namespace {

std::string LanguagePath(CMJService* pService, const char* pszFile)
{
    const int nMax = pService->GetMaxPath() > 0 ? pService->GetMaxPath() : 260;
    std::vector<char> path(static_cast<size_t>(nMax) + 1, '\0');
    const char* pszFolder = pService->GetDataLanguagePath();
    pService->MakePath(path.data(), "", pszFolder ? pszFolder : "", pszFile, "");
    path.back() = '\0';
    return path.data();
}

} // namespace

int32_t CZarn::LoadBackground(const char* pszFile)
{
    ZARN_GUARD_BEGIN
    if (!m_pIService || !pszFile) return 0;
    if (!m_pBackground) {
        m_pBackground = static_cast<CGObject*>(CreateObject(OBJECT_KIND_IMAGE));
        if (!m_pBackground) ThrowText("Memory allocate fail!");
        if (!LayerPush(0, m_pBackground)) return 0;
    }
    Handle__ hOld = m_pBackground->SetGraphic(Handle__{});
    if (IsValidHandle(hOld)) ReleaseHandle(hOld);

    const std::string path = LanguagePath(m_pIService, pszFile);
    Handle__ hGraphic{};
    if (!QueryResource(path.c_str(), &hGraphic)) {
        if (HANDLE_FAILED(CreateHandle(&hGraphic))) return 0;
        if (!ReadGraphicFile(hGraphic, path.c_str(), 0, 0)) {
            ClientLogPrintf("CZarn::LoadBackground(%s): ReadGraphicFile fail!", pszFile);
            ReleaseHandle(hGraphic);
            return 0;
        }
        if (!RegResource(path.c_str(), "", hGraphic)) {
            ClientLogPrintf("SmartReadResource: RegResource(%s, %s, %s) fail!", path.c_str(), "",
                            HandleToString(hGraphic));
            ReleaseHandle(hGraphic);
            return 1;
        }
    }
    char szFile[RESOURCE_MAX_PATH];
    char szAlpha[RESOURCE_MAX_PATH];
    if (!QueryResourceFile(hGraphic, szFile, szAlpha)) {
        ReleaseHandle(hGraphic);
        return 0;
    }
    m_pBackground->SetGraphic(hGraphic);
    m_pBackground->SetText("desktop");
    m_pBackground->SetID(m_pIService->GetStaticID());
    m_pBackground->SetPosition(0, 0, 0);
    m_pBackground->SetWidth(m_pScreenBuffer ? m_pScreenBuffer->nWidth : 800);
    m_pBackground->SetHeight(m_pScreenBuffer ? m_pScreenBuffer->nHeight : 600);
    m_pBackground->SetGraphicFile(szFile);
    m_pBackground->Show(1);
    return 1;
    ZARN_GUARD_END("CZarn::LoadBackground(%s)", LogText(pszFile))
}

int32_t CZarn::AllSeatPanelsPresent()
{
    if (m_aryPlayer.Size_() < PLAYER_SEAT_COUNT) return 0;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        if (!m_aryPlayer[nSeat].m_pSeatPanel) return 0;
    return 1;
}

int32_t CZarn::SeatPanelsSettled()
{
    // Done when a seat has no panel, or when no panel's open/close animation (control 2001) is
    // still playing: each shows its last frame (open) or its first (closed). Waiting for every
    // panel to show its last frame would hold the first seating at a table for ever, because
    // the panels only open later, in the seating itself.
    if (!AllSeatPanelsPresent()) return 1;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        CGObject* pPanel = m_aryPlayer[nSeat].m_pSeatPanel;
        const intptr_t nFrame = guiSendDlgItemMessage(pPanel, 2001, GAM_GETFRAME, 0, 0);
        const intptr_t nCount = guiSendDlgItemMessage(pPanel, 2001, GAM_GETFRAMECOUNT, 0, 0);
        const intptr_t bStopped = guiSendDlgItemMessage(pPanel, 2001, GAM_ISSTOPPED, 0, 0);
        if (bStopped != 1 || (nFrame != 0 && nFrame != nCount - 1)) return 0;
    }
    return 1;
}
