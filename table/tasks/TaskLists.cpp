// The game object's five task lists and the game's job types. The lists and the toolkit's own job
// types live in CTaskLists; the game handles quitting, animation frames, the loading steps, the
// keep-alive, background music and the two waits of the scene.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/protocol/ProtocolCodes.h"

Handle__ CZarn::CreateObjectWithHandle(int32_t nKind)
{
    void* pObject = CreateObject(nKind);
    if (!pObject) ThrowText("Memory allocate fail!");
    HANDLE_FREE_CALLBACK pfnFree = GetObjectFreeCallback(nKind);
    // A viewer or a medal animation has none: it stays in the widget list until the release.
    Handle__ hObject{};
    if (HANDLE_FAILED(CreateHandle(&hObject))) {
        if (pfnFree) pfnFree(pObject);
        ClientLogPrintf("CreateObjectWithHandle: CreateHandle fail!");
        return Handle__{};
    }
    if (HANDLE_FAILED(SetHandleData(hObject, pObject, pfnFree))) {
        ReleaseHandle(hObject);
        if (pfnFree) pfnFree(pObject);
        ClientLogPrintf("CreateObjectWithHandle: CreateHandle fail!");
        return Handle__{};
    }
    return hObject;
}

int32_t CZarn::TaskAdd(Handle__ hTask) { return m_TaskLists.TaskAdd(hTask); }

void CZarn::TaskUpdate() { m_TaskLists.TaskUpdate(); }

void CZarn::UpdateTaskList(int32_t nList) { m_TaskLists.UpdateTaskList(nList); }

void CZarn::ExecuteTask(CTask* pTask, JOBHEADER* pJob) { m_TaskLists.ExecuteTask(pTask, pJob); }

void CZarn::ExecuteGameJob(CTask* pTask, JOBHEADER* pJob)
{
    const uint32_t dwNow = guiGetTickCount();
    switch (pJob->nType) {
    case JOB_TYPE_QUIT:
        QuitGame();
        break;
    case JOB_TYPE_ANICTRL: {
        JOB_ANICTRL& job = *static_cast<JOB_ANICTRL*>(pJob);
        if (job.pAnimation) job.pAnimation->SetFrame(job.pAnimation->GetFrame() + job.nFrameStep);
        break;
    }
    case JOB_TYPE_LOAD_INITIAL_DATA:
        LoadInitialData();
        break;
    case JOB_TYPE_LOADING:
        Loading(static_cast<JOB_LOADING*>(pJob)->nStep);
        break;
    case JOB_TYPE_ALIVEMESSAGE: {
        JOB_ALIVEMESSAGE& job = *static_cast<JOB_ALIVEMESSAGE*>(pJob);
        if (dwNow - job.dwLastTime > ALIVE_INTERVAL) {
            job.dwLastTime = dwNow;
            SendRequest("%d %d", CATEGORY_GAME, CS_ALIVE);
            ClientLogPrintf("CZarn::ExecuteTask: CS_ALIVE time=%d", static_cast<int>(dwNow));
        }
        break;
    }
    case JOB_TYPE_BGM: {
        if (IsValidHandle(m_hBGM)) {
            if (m_pIService) m_pIService->ReleaseSound(m_hBGM);
            m_hBGM = Handle__{};
        }
        if (g_bBGM == 1 && m_pIService)
            m_hBGM = m_pIService->PlayBGM(static_cast<JOB_BGM*>(pJob)->nMusic);
        break;
    }
    case JOB_TYPE_POLL_PERSONAL_INFO:
        if (SeatPanelsSettled()) pTask->NextStatus();
        break;
    case JOB_TYPE_SCENE_ANIMATION_STEP:
        // Acts once and is done: left running, it would cut every later wait of the scene short.
        // It waits while the table is still loading its seat panels; once they exist, or once
        // the table has loaded without them, the scene leaves its event wait (and only that:
        // a timed wait is never cut).
        if (AllSeatPanelsPresent() || !m_bTableLoading) {
            EndSceneEventWait();
            pTask->NextStatus();
        }
        break;
    default:
        break;
    }
}
