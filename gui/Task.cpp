/*
 * Runs small jobs on widgets, pictures and the game in steps, one status change or job run per
 * visit. A builder makes a job and a task that holds it, and TaskAdd puts the task in the list of
 * its priority. Each TaskUpdate pass then visits the lists, moves a task from new through ready
 * and running to finished and done, and finally releases it with its job. Tasks and jobs are
 * reached through handles, looked up again on each visit. Jobs with no case in ExecuteTask go to
 * the handler the game has set.
 */
#include "gui/Task.h"

#include "foundation/ErrorLog.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/GObject.h"
#include "gui/Gui.h"
#include "gui/Resource.h"

#include <algorithm>

// CTask ------------------------------------------------------------------------------------------

namespace {

// Runs a status operation; on a failure the task is reset, the line goes to the error file and
// the failure is thrown on.
#define TASK_GUARD_END(OPERATION, ...)                                                             \
    ZGUARD_END_WITH(WriteErrorLog, Reset(), OPERATION " catch exception!",                         \
                    OPERATION " catch unknow exception!", __VA_ARGS__)

} // namespace

// Takes back the link count that DoAfterRun added for each entry, so a follower entered twice is
// lowered twice. Neither the followers' handles nor the job's handle are released here; the list
// walk releases the job when the task is done.
CTask::~CTask()
{
    // A follower freed before its leader has no count left to lower; a destructor never throws.
    for (const Handle__& hTask : m_RunAfter)
        if (CTask* pTask = GetTaskData(hTask)) pTask->DecreaseLinkCount();
    m_RunAfter.clear();
    ResetFields();
}

// Forgets the job handle without releasing it, and leaves m_RunAfter alone: both callers empty
// that list first, because its entries still hold link counts.
void CTask::ResetFields()
{
    m_nRepeatMode = 0;
    m_nPriority = 2;
    m_nStatus = 0;
    m_nPreviousStatus = 0;
    m_nRunCount = 0;
    m_nRunLimit = 0;
    m_hJob = Handle__{};
}

// Unlike the destructor, this throws on a follower that no longer exists. The fields are reset
// only after every follower's count has been lowered.
void CTask::Reset()
{
    for (auto it = m_RunAfter.begin(); it != m_RunAfter.end();) {
        CTask* pTask = GetTaskData(*it);
        if (!pTask) {
            // Drop what was already walked, so that a second reset does not count it twice.
            m_RunAfter.erase(m_RunAfter.begin(), it);
            ThrowText("CTask object not exist!");
        }
        pTask->DecreaseLinkCount();
        ++it;
    }
    m_RunAfter.clear();
    ResetFields();
}

// Returns the status that was left. Only changes between running and suspended call a hook, and
// the hook runs after both fields are set, so it sees the new status. A task suspended while still
// new therefore gets neither OnSuspend nor, later, OnResume.
int32_t CTask::SetStatus(int32_t nStatus)
{
    ZGUARD_BEGIN
    int32_t nPrevious = m_nStatus;
    m_nPreviousStatus = m_nStatus;
    m_nStatus = nStatus;
    if (nPrevious == TASK_SUSPENDED && nStatus == TASK_RUNNING) OnResume();
    if (nPrevious == TASK_RUNNING && nStatus == TASK_SUSPENDED) OnSuspend();
    return nPrevious;
    TASK_GUARD_END("CTask::SetStatus(%d)", nStatus)
}

// Moves one step along the chain and returns the status just left. A suspended or done task does
// not move, and the result is then the previous status of some earlier change. A failure in
// SetStatus passes through both guards, so Reset can run twice for it.
int32_t CTask::NextStatus()
{
    ZGUARD_BEGIN
    switch (m_nStatus) {
    case TASK_NEW:
        SetStatus(TASK_READY);
        break;
    case TASK_READY:
        SetStatus(TASK_RUNNING);
        break;
    case TASK_RUNNING:
        SetStatus(TASK_FINISHED);
        break;
    case TASK_FINISHED:
        SetStatus(TASK_DONE);
        break;
    default:
        break;
    }
    return m_nPreviousStatus;
    TASK_GUARD_END("CTask::NextStatus")
}

// A second suspend must do nothing: it would store TASK_SUSPENDED as the previous status, and
// Resume would then lead back to suspended.
void CTask::Suspend()
{
    ZGUARD_BEGIN
    if (m_nStatus != TASK_SUSPENDED && m_nStatus != TASK_DONE) SetStatus(TASK_SUSPENDED);
    TASK_GUARD_END("CTask::Suspend")
}

// Goes back to the status held before the suspend: a task suspended while new starts again as new.
// SetStatus takes its argument by value, so overwriting m_nPreviousStatus inside it does no harm.
void CTask::Resume()
{
    ZGUARD_BEGIN
    if (m_nStatus == TASK_SUSPENDED) SetStatus(m_nPreviousStatus);
    TASK_GUARD_END("CTask::Resume")
}

// Makes hTask wait for this task: it is suspended now, and resumed and listed by UpdateTaskList
// once this one has finished. The caller must not list it as well, since TaskAdd does not look for
// duplicates and it would stand in the lists twice. Returns -1 for a handle without a task.
int32_t CTask::DoAfterRun(Handle__ hTask)
{
    ZGUARD_BEGIN
    if (!IsValidHandle(hTask)) return -1;
    CTask* pTask = GetTaskData(hTask);
    if (!pTask) return -1;
    pTask->Suspend();
    pTask->IncreaseLinkCount();
    m_RunAfter.PushBack(hTask);
    return 0;
    TASK_GUARD_END("CTask::DoAfterRun(%s)", HandleToString(hTask))
}

// The previous job's handle comes back unreleased, so the caller has to deal with it.
Handle__ CTask::SetJob(Handle__ hJob)
{
    Handle__ hPrevious = m_hJob;
    m_hJob = hJob;
    return hPrevious;
}

// UpdateTaskList reads the mode: 0 finishes after one run, 1 runs until the job or a handler moves
// the task on, 2 finishes once the run count reaches the run limit.
int32_t CTask::SetRepeatMode(int32_t nMode)
{
    int32_t nPrevious = m_nRepeatMode;
    m_nRepeatMode = nMode;
    return nPrevious;
}

int32_t CTask::SetRunCount(int32_t nCount)
{
    int32_t nPrevious = m_nRunCount;
    m_nRunCount = nCount;
    return nPrevious;
}

// Looked at only in repeat mode 2, after the count has been raised: from a count of 0, a limit of
// 3 gives three runs, and a limit of 0 still gives one.
int32_t CTask::SetRunLimit(int32_t nLimit)
{
    int32_t nPrevious = m_nRunLimit;
    m_nRunLimit = nLimit;
    return nPrevious;
}

// Handles ----------------------------------------------------------------------------------------

void TaskFreeCallback(void* pTask) { delete static_cast<CTask*>(pTask); }

// The stored pointer must have been a JOBHEADER pointer before it became void*, because the cast
// back cannot adjust the address. That is why the maker converts each job to JOBHEADER* first.
void JobFreeCallback(void* pJob) { delete static_cast<JOBHEADER*>(pJob); }

// The object is made before its handle, and the free routine is chosen with it, so that a later
// failure can free the object the right way. An unknown kind returns the empty handle before
// anything is allocated.
Handle__ CreateTaskObjectWithHandle(int32_t nKind)
{
    void* pObject = nullptr;
    HANDLE_FREE_CALLBACK pfnFree = &JobFreeCallback;
    switch (nKind) {
    case OBJECT_KIND_TASK:
        pObject = new CTask;
        pfnFree = &TaskFreeCallback;
        break;
    case OBJECT_KIND_JOBHEADER:
        pObject = static_cast<JOBHEADER*>(new JOBHEADER);
        break;
    case OBJECT_KIND_JOB_DELAY:
        pObject = static_cast<JOBHEADER*>(new JOB_DELAY);
        break;
    case OBJECT_KIND_JOB_READFILE:
        pObject = static_cast<JOBHEADER*>(new JOB_READFILE);
        break;
    case OBJECT_KIND_JOB_ANICTRL:
        pObject = static_cast<JOBHEADER*>(new JOB_ANICTRL);
        break;
    case OBJECT_KIND_JOB_SHOWGUI:
        pObject = static_cast<JOBHEADER*>(new JOB_SHOWGUI);
        break;
    case OBJECT_KIND_JOB_SENDMESSAGE:
        pObject = static_cast<JOBHEADER*>(new JOB_SENDMESSAGE);
        break;
    case OBJECT_KIND_JOB_LOADING:
        pObject = static_cast<JOBHEADER*>(new JOB_LOADING);
        break;
    case OBJECT_KIND_JOB_ALIVEMESSAGE:
        pObject = static_cast<JOBHEADER*>(new JOB_ALIVEMESSAGE);
        break;
    case OBJECT_KIND_JOB_FADE:
        pObject = static_cast<JOBHEADER*>(new JOB_FADE);
        break;
    case OBJECT_KIND_JOB_MOVEGUI:
        pObject = static_cast<JOBHEADER*>(new JOB_MOVEGUI);
        break;
    case OBJECT_KIND_JOB_BGM:
        pObject = static_cast<JOBHEADER*>(new JOB_BGM);
        break;
    default:
        return Handle__{};
    }
    Handle__ hObject{};
    // Either call can fail. If the handle exists but did not take the object, the handle is
    // released and the object is freed separately.
    if (HANDLE_FAILED(CreateHandle(&hObject)) ||
        HANDLE_FAILED(SetHandleData(hObject, pObject, pfnFree))) {
        if (IsValidHandle(hObject)) ReleaseHandle(hObject);
        pfnFree(pObject);
        return Handle__{};
    }
    return hObject;
}

namespace {
TASK_OBJECT_MAKER g_pfnMaker = &CreateTaskObjectWithHandle;
}

// Replaces the maker that BuildTask uses for both jobs and tasks. Null brings back the default,
// and the returned maker lets the caller restore the earlier one.
TASK_OBJECT_MAKER SetTaskObjectMaker(TASK_OBJECT_MAKER pfnMaker)
{
    TASK_OBJECT_MAKER pfnPrevious = g_pfnMaker;
    g_pfnMaker = pfnMaker ? pfnMaker : &CreateTaskObjectWithHandle;
    return pfnPrevious;
}

// Null for a malformed or dead handle. The data carries no type check, so a job's handle passed
// here would be misread as a task; GetJobData has the same rule.
CTask* GetTaskData(Handle__ hTask)
{
    void* pData = nullptr;
    if (!IsValidHandle(hTask) || HANDLE_FAILED(GetHandleData(hTask, &pData))) return nullptr;
    return static_cast<CTask*>(pData);
}

JOBHEADER* GetJobData(Handle__ hJob)
{
    void* pData = nullptr;
    if (!IsValidHandle(hJob) || HANDLE_FAILED(GetHandleData(hJob, &pData))) return nullptr;
    return static_cast<JOBHEADER*>(pData);
}

// Builders ---------------------------------------------------------------------------------------

namespace {

// Makes a job of the kind and a task running it with the repeat mode; fills the job through
// fill. A failure releases whatever was made and throws its failure text.
template <class JOB, class FILL>
Handle__ BuildTask(int32_t nKind, const char* pszJobFail, int32_t nRepeatMode, FILL fill)
{
    // The job is made and filled before the task, so each later failure has to release it. On
    // success the task's handle is the caller's only way to both, and the task is not in any list
    // until TaskAdd.
    Handle__ hJob = g_pfnMaker(nKind);
    if (!IsValidHandle(hJob)) ThrowText(pszJobFail);
    JOBHEADER* pJob = GetJobData(hJob);
    if (!pJob) {
        ReleaseHandle(hJob);
        ThrowText("GetHandleData fail!");
    }
    // The cast holds only if nKind makes an object of type JOB; the two are given separately by
    // each builder.
    fill(*static_cast<JOB*>(pJob));
    Handle__ hTask = g_pfnMaker(OBJECT_KIND_TASK);
    if (!IsValidHandle(hTask)) {
        ReleaseHandle(hJob);
        ThrowText("CreateObjectWithHandle(TASK) fail!");
    }
    CTask* pTask = GetTaskData(hTask);
    if (!pTask) {
        ReleaseHandle(hTask);
        ReleaseHandle(hJob);
        ThrowText("GetHandleData fail!");
    }
    pTask->SetRepeatMode(nRepeatMode);
    pTask->SetJob(hJob);
    return hTask;
}

} // namespace

// Uses repeat mode 1, so the fade ends only when the alpha equals the target exactly: 0 to 200 in
// steps of 10 takes 20 changes. Targets 0 and 255 are also met by uneven steps, because the alpha
// is clamped there. The first interval counts from this call, not from the first run.
Handle__ CreateFadeTask(CGObject* pObject, uint8_t byTargetAlpha, int8_t chStep,
                        uint32_t dwInterval)
{
    ZGUARD_BEGIN
    return BuildTask<JOB_FADE>(OBJECT_KIND_JOB_FADE, "CreateObjectWithHandle(JOBFADE) fail!", 1,
                               [&](JOB_FADE& job) {
                                   job.nType = JOB_TYPE_FADE;
                                   job.byTargetAlpha = byTargetAlpha;
                                   job.chStep = chStep;
                                   job.dwLastTick = guiGetTickCount();
                                   job.dwInterval = dwInterval;
                                   job.pObject = pObject;
                               });
    ZGUARD_END(ClientLogPrintf, "CreateFadeTask(%p, %d, %d, %d)", static_cast<void*>(pObject),
               byTargetAlpha, chStep, static_cast<int>(dwInterval))
}

// The move ends only when X, Y and Z all equal their targets at the same time, so the steps must
// arrive together: from 0, 0, 0 to 30, 20, 0 with steps 3, 2, 0 takes ten moves. Nothing is
// clamped.
Handle__ CreateMoveGUITask(CGObject* pObject, int32_t nStepX, int32_t nStepY, int32_t nStepZ,
                           int32_t nTargetX, int32_t nTargetY, int32_t nTargetZ,
                           uint32_t dwInterval)
{
    ZGUARD_BEGIN
    return BuildTask<JOB_MOVEGUI>(OBJECT_KIND_JOB_MOVEGUI,
                                  "CreateObjectWithHandle(JOBMOVEGUI) fail!", 1,
                                  [&](JOB_MOVEGUI& job) {
                                      job.nType = JOB_TYPE_MOVEGUI;
                                      job.pObject = pObject;
                                      job.nStepX = nStepX;
                                      job.nStepY = nStepY;
                                      job.nStepZ = nStepZ;
                                      job.nTargetX = nTargetX;
                                      job.nTargetY = nTargetY;
                                      job.nTargetZ = nTargetZ;
                                      job.dwLastTick = guiGetTickCount();
                                      job.dwInterval = dwInterval;
                                  });
    ZGUARD_END(ClientLogPrintf, "CreateMoveGUITask(%p, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pObject), nStepX, nStepY, nStepZ, nTargetX, nTargetY, nTargetZ,
               static_cast<int>(dwInterval))
}

// Mode 0 hands the job over once. ExecuteTask has no case for this type, so it goes to the game's
// handler; with none set, the task finishes without effect.
Handle__ CreatePlayBGMTask(int32_t nMusic)
{
    ZGUARD_BEGIN
    return BuildTask<JOB_BGM>(OBJECT_KIND_JOB_BGM, "CreateObjectWithHandle(JOBBGM) fail!", 0,
                              [&](JOB_BGM& job) {
                                  job.nType = JOB_TYPE_BGM;
                                  job.nMusic = nMusic;
                              });
    ZGUARD_END(ClientLogPrintf, "CreatePlayBGMTask(%d)", nMusic)
}

// A bare header is enough, as the type alone tells the game's handler what to do. Mode 1 calls the
// handler on every pass until something else moves the task on.
Handle__ CreatePollingPersonalInfoExpendedTask()
{
    ZGUARD_BEGIN
    return BuildTask<JOBHEADER>(OBJECT_KIND_JOBHEADER, "CreateObjectWithHandle(JOBHEADER) fail!", 1,
                                [](JOBHEADER& job) { job.nType = JOB_TYPE_POLL_PERSONAL_INFO; });
    ZGUARD_END(ClientLogPrintf, "CreatePollingPersonalInfoExpendedTask")
}

Handle__ CreateNextScaneAnimationStepTask()
{
    ZGUARD_BEGIN
    return BuildTask<JOBHEADER>(OBJECT_KIND_JOBHEADER, "CreateObjectWithHandle(JOBHEADER) fail!", 1,
                                [](JOBHEADER& job) { job.nType = JOB_TYPE_SCENE_ANIMATION_STEP; });
    ZGUARD_END(ClientLogPrintf, "CreateNextScaneAnimationStepTask")
}

// Task lists -------------------------------------------------------------------------------------

CTaskLists::~CTaskLists()
{
    try {
        Clear();
    } catch (...) {
        // Already logged by the guard; a destructor never throws.
    }
}

// The context is handed back unchanged with each call. A null handler is allowed: the jobs meant
// for it then do nothing.
void CTaskLists::SetGameJobHandler(GAME_JOB_HANDLER pfnHandler, void* pContext)
{
    m_pfnGameJob = pfnHandler;
    m_pGameContext = pContext;
}

// The priority is read once, here, and picks the list. From now on the list owns the caller's
// handle and releases it when the task is done or the lists are cleared. The link count is raised
// separately and lowered at the same points.
int32_t CTaskLists::TaskAdd(Handle__ hTask)
{
    CTask* pTask = GetTaskData(hTask);
    if (!pTask) return -1;
    int32_t nPriority = pTask->GetPriority();
    if (nPriority < 0 || nPriority >= LIST_COUNT) return -1;
    pTask->IncreaseLinkCount();
    m_Lists[nPriority].PushBack(hTask);
    return 0;
}

// One pass from list 0 upwards. A follower added to a later list, or to the end of the current
// one, is still visited in this pass; one added to an earlier list waits for the next.
void CTaskLists::TaskUpdate()
{
    ZGUARD_BEGIN
    for (int32_t nList = 0; nList < LIST_COUNT; ++nList) UpdateTaskList(nList);
    ZGUARD_END(ClientLogPrintf, "CZarn::TaskUpdate")
}

// Gives each task one step. A new one-shot task becomes ready in pass 1 and running in pass 2,
// runs its job and finishes in pass 3, releases its followers in pass 4 and is removed in pass 5.
void CTaskLists::UpdateTaskList(int32_t nList)
{
    if (nList < 0 || nList >= LIST_COUNT) return;
    CList_<Handle__>& list = m_Lists[nList];
    // std::list keeps iterators valid while the run-after rule appends to this list.
    for (auto it = list.begin(); it != list.end();) {
        CTask* pTask = GetTaskData(*it);
        if (!pTask) ThrowText("CTask object not exist!");
        switch (pTask->GetStatus()) {
        case TASK_NEW:
        case TASK_READY:
            pTask->NextStatus();
            break;
        case TASK_RUNNING: {
            if (JOBHEADER* pJob = GetJobData(pTask->GetJob())) ExecuteTask(pTask, pJob);
            // Counted even when the task has no live job, so that modes 0 and 2 still come to an
            // end.
            pTask->SetRunCount(pTask->GetRunCount() + 1);
            if (pTask->GetRepeatMode() == 0)
                pTask->SetStatus(TASK_FINISHED);
            else if (pTask->GetRepeatMode() == 2 && pTask->GetRunCount() >= pTask->GetRunLimit())
                pTask->SetStatus(TASK_FINISHED);
            break;
        }
        case TASK_FINISHED:
            // The follower gets its old status back before it is listed, otherwise the walk would
            // pass over it as suspended.
            for (const Handle__& hFollower : *pTask) {
                CTask* pFollower = GetTaskData(hFollower);
                if (!pFollower) ThrowText("GetHandleData fail");
                pFollower->Resume();
                TaskAdd(hFollower);
            }
            pTask->NextStatus();
            break;
        case TASK_DONE: {
            // The handle is copied because erasing destroys the list node, and the job is fetched
            // before the task's handle is released, since that release may free the task.
            Handle__ hTask = *it;
            it = list.erase(it);
            pTask->DecreaseLinkCount();
            Handle__ hJob = pTask->GetJob();
            if (IsValidHandle(hJob)) ReleaseHandle(hJob);
            ReleaseHandle(hTask);
            continue;
        }
        // A suspended task keeps its place in the list until it is resumed.
        default:
            break;
        }
        ++it;
    }
}

namespace {

// Notifies the widget's parent that a fade (6) or a move (8) has finished.
void NotifyFinished(CGObject* pObject, int32_t nCode)
{
    // The notice lives on the stack, so its address is good only while the message is being sent.
    GUI_NOTIFY notify{pObject, pObject->GetID(), nCode, 0, 0};
    guiSendMessage(pObject->GetParent(), GUIM_NOTIFY, pObject->GetID(),
                   reinterpret_cast<intptr_t>(&notify));
}

} // namespace

void CTaskLists::ExecuteTask(CTask* pTask, JOBHEADER* pJob)
{
    ZGUARD_BEGIN
    if (!pTask || !pJob) return;
    // Elapsed time is an unsigned difference, which stays right when the counter wraps: from
    // 0xFFFFFFF0 to 0x10 gives 32.
    uint32_t dwNow = guiGetTickCount();
    switch (pJob->nType) {
    case JOB_TYPE_DELAY: {
        JOB_DELAY& job = *static_cast<JOB_DELAY*>(pJob);
        // The wait starts at the first run, not when the job was made, so even a delay of 0 needs
        // a second run. In repeat mode 0 the walk finishes the task after the first run, without
        // waiting.
        if (!job.bStarted) {
            job.bStarted = 1;
            job.dwStartTick = dwNow;
        } else if (dwNow - job.dwStartTick >= job.dwDelay) {
            pTask->NextStatus();
        }
        break;
    }
    case JOB_TYPE_READFILE: {
        JOB_READFILE& job = *static_cast<JOB_READFILE*>(pJob);
        Handle__ hGraphic{};
        // The reference gained here is not released, which keeps the picture registered for later
        // requests. A failed read is only logged, and the task carries on.
        DirectReadResourceWithAlpha(&hGraphic, job.strGraphicFile.GetString(),
                                    job.strAlphaFile.GetString(), 0);
        if (!IsValidHandle(hGraphic))
            ClientLogPrintf("CZarn::UpdateTaskList: SmartReadResource fail!");
        break;
    }
    case JOB_TYPE_SHOWGUI: {
        JOB_SHOWGUI& job = *static_cast<JOB_SHOWGUI*>(pJob);
        if (job.pObject) job.pObject->Show(job.bShow == 1 ? 1 : 0);
        break;
    }
    case JOB_TYPE_SENDMESSAGE: {
        JOB_SENDMESSAGE& job = *static_cast<JOB_SENDMESSAGE*>(pJob);
        guiSendMessage(job.pObject, job.nMessage, job.wParam, job.lParam);
        break;
    }
    case JOB_TYPE_FADE: {
        JOB_FADE& job = *static_cast<JOB_FADE*>(pJob);
        if (!job.pObject) {
            pTask->NextStatus();
        } else if (job.pObject->GetAlpha() == job.byTargetAlpha) {
            // The task moves on before the parent is told, so a handler that throws does not cause
            // a second notice on the next pass.
            pTask->NextStatus();
            NotifyFinished(job.pObject, GUIN_FADE_DONE);
        } else if (dwNow - job.dwLastTick >= job.dwInterval) {
            // The sum is made in int32_t and clamped before it is narrowed: 5 with a step of -10
            // becomes 0 instead of wrapping to 251.
            int32_t nAlpha = std::clamp<int32_t>(job.pObject->GetAlpha() + job.chStep, 0, 255);
            job.pObject->SetAlpha(static_cast<uint8_t>(nAlpha));
            job.dwLastTick = dwNow;
        }
        break;
    }
    case JOB_TYPE_MOVEGUI: {
        JOB_MOVEGUI& job = *static_cast<JOB_MOVEGUI*>(pJob);
        CGObject* pObject = job.pObject;
        if (!pObject) {
            pTask->NextStatus();
        } else if (pObject->GetX() == job.nTargetX && pObject->GetY() == job.nTargetY &&
                   pObject->GetZ() == job.nTargetZ) {
            pTask->NextStatus();
            NotifyFinished(pObject, GUIN_MOVE_DONE);
        } else if (dwNow - job.dwLastTick >= job.dwInterval) {
            pObject->SetPosition(pObject->GetX() + job.nStepX, pObject->GetY() + job.nStepY,
                                 pObject->GetZ() + job.nStepZ);
            job.dwLastTick = dwNow;
        }
        break;
    }
    default:
        if (m_pfnGameJob) m_pfnGameJob(pTask, pJob, m_pGameContext);
        break;
    }
    ZGUARD_END(ClientLogPrintf, "CZarn::ExecuteTask(%p, %p)", static_cast<void*>(pTask),
               static_cast<void*>(pJob))
}

// Each handle is taken off its list before it is looked up, so a throw for a dead task leaves only
// the entries not yet handled. The count is lowered first because releasing the handle may free
// the task.
void CTaskLists::Clear()
{
    for (CList_<Handle__>& list : m_Lists) {
        while (!list.empty()) {
            Handle__ hTask = list.front();
            list.pop_front();
            CTask* pTask = GetTaskData(hTask);
            if (!pTask) ThrowText("CTask object not exist!");
            pTask->DecreaseLinkCount();
            ReleaseHandle(hTask);
        }
    }
}

// Counts every entry still listed, suspended and finished ones included; a list number out of
// range gives 0.
int32_t CTaskLists::GetCount(int32_t nList) const
{
    if (nList < 0 || nList >= LIST_COUNT) return 0;
    return static_cast<int32_t>(m_Lists[nList].size());
}
