// The screens of a table's start: the background picture, and the steps that the loading of the
// table, the game settings and the score detail will take over. Until those screens are built,
// their steps write one log line and report that nothing was done.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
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

int32_t CZarn::LoadLoadingBar()
{
    ClientLogPrintf("CZarn::LoadLoadingBar: no loading bar in this build");
    return 0;
}

int32_t CZarn::LoadRoomBackground(const char* pszZone, const char* pszHall)
{
    ClientLogPrintf("CZarn::LoadRoomBackground(%s, %s): no room pictures in this build",
                    LogText(pszZone), LogText(pszHall));
    return 0;
}

int32_t CZarn::ScheduleInitResourceLoading()
{
    ZARN_GUARD_BEGIN
        // The loading music, then the end of loading. The table's pictures, panels and option bar
        // load between the two once their screens exist.
        ClientLogPrintf("CZarn::ScheduleInitResourceLoading: no table resources in this build");
        Handle__ hMusic = CreatePlayBGMTask(3);
        Handle__ hJob = CreateObjectWithHandle(OBJECT_KIND_JOB_SENDMESSAGE);
        if (!IsValidHandle(hJob)) ThrowText("CreateObjectWithHandle fail!");
        JOB_SENDMESSAGE* pJob = static_cast<JOB_SENDMESSAGE*>(GetJobData(hJob));
        if (!pJob) ThrowText("GetHandleData fail!");
        pJob->nType = JOB_TYPE_SENDMESSAGE;
        pJob->pObject = this;
        pJob->nMessage = GUIM_DATA_LOADED;
        Handle__ hDone = CreateObjectWithHandle(OBJECT_KIND_TASK);
        if (!IsValidHandle(hDone)) ThrowText("CreateObjectWithHandle fail!");
        CTask* pDone = GetTaskData(hDone);
        if (!pDone) ThrowText("GetHandleData fail!");
        pDone->SetJob(hJob);
        CTask* pMusic = GetTaskData(hMusic);
        if (!pMusic || TaskAdd(hMusic) != 0 || pMusic->DoAfterRun(hDone) != 0) {
            ReleaseHandle(hJob);
            ReleaseHandle(hDone);
            return 0;
        }
        return 1;
    ZARN_GUARD_END("CZarn::ScheduleInitResourceLoading")
}

void CZarn::OnDataLoaded()
{
    ZARN_GUARD_BEGIN
        // The loading music stops.
        if (IsValidHandle(m_hBGM)) {
            if (m_pIService) m_pIService->ReleaseSound(m_hBGM);
            m_hBGM = Handle__{};
        }
        // The lobby learns that the table is ready.
        if (!m_pIService) return;
        m_pIService->RegisterLobbyWindow();
        m_pIService->RequestEncodenickname();
        if (m_eExecuteMode == EXECUTE_CREATE || m_eExecuteMode == EXECUTE_MATCH) m_pIService->NotifyLobbyNewTable();
        m_pIService->NotifyLobbyStatus2();
    ZARN_GUARD_END("CZarn::OnDataLoaded")
}

void CZarn::LoadInitialData() { ClientLogPrintf("CZarn::LoadInitialData: nothing to load in this build"); }

void CZarn::Loading(int32_t nStep) { ClientLogPrintf("CZarn::Loading(%d): nothing to load in this build", nStep); }

void CZarn::ActivatePrivateGameAccept()
{
    ClientLogPrintf("CZarn::ActivatePrivateGameAccept: no acceptance screen in this build");
}

void CZarn::UpdateSceneAnimation() {}

int32_t CZarn::AllSeatPanelsPresent()
{
    if (m_aryPlayer.Size_() < PLAYER_SEAT_COUNT) return 0;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        if (!m_aryPlayer[nSeat].m_pSeatPanel) return 0;
    return 1;
}

int32_t CZarn::SeatPanelsSettled()
{
    // Done when a seat has no panel, or when every panel's portrait control reports its last
    // frame (message 506) one below its frame count (message 505).
    if (!AllSeatPanelsPresent()) return 1;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) {
        CGObject* pPanel = m_aryPlayer[nSeat].m_pSeatPanel;
        const intptr_t nLast = guiSendDlgItemMessage(pPanel, 2001, 506, 0, 0);
        const intptr_t nCount = guiSendDlgItemMessage(pPanel, 2001, 505, 0, 0);
        if (nLast != nCount - 1) return 0;
    }
    return 1;
}
