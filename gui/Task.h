// Tasks and jobs: timed and sequenced work (fades, moves, delays, showing widgets, loading steps,
// keep-alive messages, background music, polling, steps of the scene animation). A task is a
// small state machine with a repeat rule and a list of tasks to start when it finishes; a job is
// a plain record whose type says what to do each time its task runs. Both are always held
// through handles.
//
// Task statuses: 0 new, 1 ready, 2 running, 3 finished, 4 suspended, 5 done.
// Repeat modes: 0 runs once; 2 runs until the run count reaches the run limit; any other value
// runs every frame until the job's action advances the status.
//
// Main thread only.
#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/StringClass.h"

#include <cstdint>

class CGObject;
class CGAnimation;

// Object kinds of the factory for tasks and job records.
enum TASK_OBJECT_KIND : int32_t {
    OBJECT_KIND_TASK = 18,
    OBJECT_KIND_JOBHEADER = 21,
    OBJECT_KIND_JOB_DELAY = 22,
    OBJECT_KIND_JOB_READFILE = 23,
    OBJECT_KIND_JOB_ANICTRL = 24,
    OBJECT_KIND_JOB_SHOWGUI = 25,
    OBJECT_KIND_JOB_SENDMESSAGE = 26,
    OBJECT_KIND_JOB_LOADING = 27,
    OBJECT_KIND_JOB_ALIVEMESSAGE = 28,
    OBJECT_KIND_JOB_FADE = 29,
    OBJECT_KIND_JOB_MOVEGUI = 30,
    OBJECT_KIND_JOB_BGM = 31,
};

// Job type numbers.
enum JOB_TYPE : int32_t {
    JOB_TYPE_DELAY = 1,
    JOB_TYPE_QUIT = 2,
    JOB_TYPE_READFILE = 3,
    JOB_TYPE_ANICTRL = 4,
    JOB_TYPE_LOAD_INITIAL_DATA = 5,
    JOB_TYPE_SHOWGUI = 6,
    JOB_TYPE_SENDMESSAGE = 7,
    JOB_TYPE_LOADING = 8,
    JOB_TYPE_ALIVEMESSAGE = 9,
    JOB_TYPE_FADE = 10,
    JOB_TYPE_MOVEGUI = 11,
    JOB_TYPE_BGM = 12,
    JOB_TYPE_POLL_PERSONAL_INFO = 13,
    JOB_TYPE_SCENE_ANIMATION_STEP = 14,
};

enum TASK_STATUS : int32_t {
    TASK_NEW = 0,
    TASK_READY = 1,
    TASK_RUNNING = 2,
    TASK_FINISHED = 3,
    TASK_SUSPENDED = 4,
    TASK_DONE = 5,
};

// The job records. The factory makes them with their constructors (everything zero, type 0);
// whoever makes a job sets the type and every field before its task runs.
struct JOBHEADER {
    JOBHEADER() {}
    virtual ~JOBHEADER() {}
    int32_t nType = 0;
};

struct JOB_DELAY : JOBHEADER {
    uint32_t dwStartTick = 0; // the gui clock at the first run
    uint32_t dwDelay = 0;     // milliseconds
    // Set at the first run, so that a first run at clock 0 does not restart the delay.
    int32_t bStarted = 0;
};

struct JOB_READFILE : JOBHEADER {
    CString_ strGraphicFile;
    CString_ strAlphaFile;
};

struct JOB_ANICTRL : JOBHEADER {
    CGAnimation* pAnimation = nullptr;
    int32_t nFrameStep = 0; // added to the animation's current frame
};

struct JOB_SHOWGUI : JOBHEADER {
    CGObject* pObject = nullptr;
    int32_t bShow = 0; // 1 shows, any other value hides
};

struct JOB_SENDMESSAGE : JOBHEADER {
    CGObject* pObject = nullptr;
    int32_t nMessage = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct JOB_LOADING : JOBHEADER {
    int32_t nStep = 0;
};

struct JOB_ALIVEMESSAGE : JOBHEADER {
    uint32_t dwLastTime = 0; // gui clock of the last keep-alive message
};

struct JOB_FADE : JOBHEADER {
    uint8_t byTargetAlpha = 0;
    int8_t chStep = 0; // added to the widget's alpha each step, the sum kept in 0-255
    uint32_t dwLastTick = 0;
    uint32_t dwInterval = 0; // milliseconds between steps
    CGObject* pObject = nullptr;
};

struct JOB_MOVEGUI : JOBHEADER {
    CGObject* pObject = nullptr;
    int32_t nStepX = 0;
    int32_t nStepY = 0;
    int32_t nStepZ = 0;
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    int32_t nTargetZ = 0;
    uint32_t dwLastTick = 0;
    uint32_t dwInterval = 0; // milliseconds between steps
};

struct JOB_BGM : JOBHEADER {
    int32_t nMusic = 0; // background music 0-3
};

class CTask {
public:
    CTask() {}
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;
    // Resets the task (the followers' link counts go down; the job is not released).
    virtual ~CTask();

    // Hooks 1 to 4 are reserved; hook 5 is called on 4 -> 2 and hook 6 on 2 -> 4.
    virtual void OnReserved1() {}
    virtual void OnReserved2() {}
    virtual void OnReserved3() {}
    virtual void OnReserved4() {}
    virtual void OnResume() {}
    virtual void OnSuspend() {}

    // Stores the current status as the previous one, sets the new one and calls the hooks.
    // Returns the previous status.
    int32_t SetStatus(int32_t nStatus);
    // 0 -> 1 -> 2 -> 3 -> 5; 4 and 5 are left alone. Returns the previous-status field.
    int32_t NextStatus();
    // Unless the status is 4 or 5: SetStatus(4).
    void Suspend();
    // When the status is 4: SetStatus(previous status).
    void Resume();
    // Makes the task run after this one: -1 when the handle is not well formed or holds no
    // data; otherwise the other task is suspended, its link count raised and the handle
    // appended to the run-after list: 0.
    int32_t DoAfterRun(Handle__ hTask);
    // Back to the state at construction; the job field is cleared without releasing the job.
    void Reset();

    // By value: no reference is added or released.
    Handle__ SetJob(Handle__ hJob);
    Handle__ GetJob() const { return m_hJob; }
    int32_t SetRepeatMode(int32_t nMode);
    int32_t GetRepeatMode() const { return m_nRepeatMode; }
    int32_t GetPriority() const { return m_nPriority; }
    int32_t GetStatus() const { return m_nStatus; }
    int32_t GetPreviousStatus() const { return m_nPreviousStatus; }
    int32_t GetRunCount() const { return m_nRunCount; }
    int32_t SetRunCount(int32_t nCount);
    int32_t GetRunLimit() const { return m_nRunLimit; }
    int32_t SetRunLimit(int32_t nLimit);
    int32_t IncreaseLinkCount() { return ++m_nLinkCount; }
    int32_t DecreaseLinkCount() { return --m_nLinkCount; }
    int32_t GetLinkCount() const { return m_nLinkCount; }

    CList_<Handle__>::iterator begin() { return m_RunAfter.begin(); }
    CList_<Handle__>::iterator end() { return m_RunAfter.end(); }

private:
    void ResetFields();

    int32_t m_nRepeatMode = 0;
    int32_t m_nPriority = 2;
    int32_t m_nStatus = 0;
    int32_t m_nPreviousStatus = 0;
    int32_t m_nRunCount = 0;
    int32_t m_nRunLimit = 0;
    int32_t m_nLinkCount = 0;
    CList_<Handle__> m_RunAfter;
    Handle__ m_hJob{};
};

// The free routines of the handles: each deletes its object.
void TaskFreeCallback(void* pTask);
void JobFreeCallback(void* pJob);

// Makes a task (kind 18) or a job record (kinds 21-31) and wraps it in a new handle with its
// free routine; any other kind, or no handle to be had, gives the empty handle (the object is
// deleted then). The object factory is meant to take this over with the same constructors.
Handle__ CreateTaskObjectWithHandle(int32_t nKind);
// What the builders make their objects with: CreateTaskObjectWithHandle until the object
// factory installs its own maker. Returns the maker held before.
typedef Handle__ (*TASK_OBJECT_MAKER)(int32_t nKind);
TASK_OBJECT_MAKER SetTaskObjectMaker(TASK_OBJECT_MAKER pfnMaker);
// The task or job behind a handle, null for none.
CTask* GetTaskData(Handle__ hTask);
JOBHEADER* GetJobData(Handle__ hJob);

// Task builders. Each returns the new task's handle; none adds it to a task list.
// Fade: JOB_FADE type 10, last tick the gui clock; repeat mode 1.
Handle__ CreateFadeTask(CGObject* pObject, uint8_t byTargetAlpha, int8_t chStep,
                        uint32_t dwInterval);
// Move: JOB_MOVEGUI type 11, last tick the gui clock; repeat mode 1.
Handle__ CreateMoveGUITask(CGObject* pObject, int32_t nStepX, int32_t nStepY, int32_t nStepZ,
                           int32_t nTargetX, int32_t nTargetY, int32_t nTargetZ,
                           uint32_t dwInterval);
// Background music: JOB_BGM type 12; repeat mode 0.
Handle__ CreatePlayBGMTask(int32_t nMusic);
// JOBHEADER type 13; repeat mode 1.
Handle__ CreatePollingPersonalInfoExpendedTask();
// JOBHEADER type 14; repeat mode 1.
Handle__ CreateNextScaneAnimationStepTask();

// The five task lists of the game object and their running. Job types that need the game
// (2 quit, 4 animation frame, 5 initial data, 8 loading step, 9 keep-alive, 12 music, 13 panel
// polling, 14 scene step, and any unknown type) go to the game's handler; the toolkit runs
// types 1, 3, 6, 7, 10 and 11 itself.
class CTaskLists {
public:
    // The game's part of a job: (the task, its job). Null: those jobs do nothing.
    typedef void (*GAME_JOB_HANDLER)(CTask* pTask, JOBHEADER* pJob, void* pContext);

    CTaskLists() {}
    CTaskLists(const CTaskLists&) = delete;
    CTaskLists& operator=(const CTaskLists&) = delete;
    // Clears the lists.
    ~CTaskLists();

    void SetGameJobHandler(GAME_JOB_HANDLER pfnHandler, void* pContext);

    // -1 when the handle holds no task or its priority is outside 0-4; otherwise the task's
    // link count is raised, its handle appended to list [priority]: 0.
    int32_t TaskAdd(Handle__ hTask);
    // UpdateTaskList on lists 0 to 4.
    void TaskUpdate();
    // One pass over a list; tasks appended during the pass are visited in it.
    void UpdateTaskList(int32_t nList);
    // Runs one job by its type.
    void ExecuteTask(CTask* pTask, JOBHEADER* pJob);
    // Releases every task handle once (jobs are not released) and empties the lists.
    void Clear();

    int32_t GetCount(int32_t nList) const;
    const CList_<Handle__>& GetList(int32_t nList) const { return m_Lists[nList]; }

    static constexpr int32_t LIST_COUNT = 5;

private:
    CList_<Handle__> m_Lists[LIST_COUNT];
    GAME_JOB_HANDLER m_pfnGameJob = nullptr;
    void* m_pGameContext = nullptr;
};
