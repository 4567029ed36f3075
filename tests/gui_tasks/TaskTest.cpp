// Tasks, the job records, the builders and the task lists' frame visits.
#include "PictureService.h"

#include "foundation/ErrorLog.h"
#include "gui/Task.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

// Makes the two hooks observable by counting their calls. The suspend counter is raised before the
// optional throw, so a failing hook still counts as called.
class HookTask : public CTask {
public:
    int resumes = 0;
    int suspends = 0;
    bool throwOnSuspend = false;
    void OnResume() override { ++resumes; }
    void OnSuspend() override
    {
        ++suspends;
        if (throwOnSuspend) ThrowText("hook failed");
    }
};

// Status operations ------------------------------------------------------------------------------

struct StatusCase {
    int32_t start;
    const char* op; // "next", "suspend", "resume"
    int32_t status;
    int32_t previous;
    int resumes, suspends;
};

class TaskStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(TaskStatusTest, OperationMovesStatusAndCallsHooks)
{
    const StatusCase& c = GetParam();
    HookTask task;
    // Reach the start status the way the runner does, so the previous status is realistic.
    if (c.start == TASK_SUSPENDED) {
        // Suspending from running leaves 2 as the previous status, which is what the rows starting
        // at 4 expect. Setting 4 directly would record the new status instead, and resume would
        // then have nothing realistic to go back to.
        task.SetStatus(TASK_RUNNING);
        task.Suspend();
    } else {
        task.SetStatus(c.start);
    }
    // Reaching the suspended start already ran OnSuspend once, so the counters are cleared to
    // measure only the operation under test.
    task.resumes = task.suspends = 0;
    std::string op = c.op;
    if (op == "next") task.NextStatus();
    if (op == "suspend") task.Suspend();
    if (op == "resume") task.Resume();
    EXPECT_EQ(task.GetStatus(), c.status);
    EXPECT_EQ(task.GetPreviousStatus(), c.previous);
    EXPECT_EQ(task.resumes, c.resumes);
    EXPECT_EQ(task.suspends, c.suspends);
}

// Next walks 0, 1, 2, 3 and then jumps to 5, because 4 is reserved for suspension. The hooks run
// only when running work is interrupted or continued: 2 to 4 calls OnSuspend and 4 back to 2 calls
// OnResume, while suspending a new task changes its status silently. A refused operation leaves
// the previous status alone too, as with suspend on 4, which keeps 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TaskStatusTest,
    ::testing::Values(StatusCase{0, "next", 1, 0, 0, 0}, StatusCase{1, "next", 2, 1, 0, 0},
                      StatusCase{2, "next", 3, 2, 0, 0}, StatusCase{3, "next", 5, 3, 0, 0},
                      StatusCase{4, "next", 4, 2, 0, 0}, // suspended: nothing changes
                      StatusCase{5, "next", 5, 0, 0, 0}, // done: nothing changes
                      StatusCase{2, "suspend", 4, 2, 0, 1}, StatusCase{4, "resume", 2, 4, 1, 0},
                      StatusCase{0, "suspend", 4, 0, 0, 0}, StatusCase{5, "suspend", 5, 0, 0, 0},
                      StatusCase{4, "suspend", 4, 2, 0, 0}, StatusCase{1, "resume", 1, 0, 0, 0}));

// Resume goes back to the status held before the suspension, here new rather than running, so
// there is no interrupted work for the hooks to hear about.
TEST(TaskTest, SuspendedNewTaskResumesToNewWithoutHooks)
{
    HookTask task;
    task.Suspend();
    task.Resume();
    EXPECT_EQ(task.GetStatus(), TASK_NEW);
    EXPECT_EQ(task.resumes + task.suspends, 0);
}

class TaskHandleTest : public PictureTest {
protected:
    // The caller owns the returned handle and has to release it. The check is a non-fatal EXPECT
    // because the fatal ASSERT macros can't be used in a function that returns a value.
    static Handle__ NewTask()
    {
        Handle__ h = CreateTaskObjectWithHandle(OBJECT_KIND_TASK);
        EXPECT_TRUE(IsValidHandle(h));
        return h;
    }
};

// Covers both ends of a follower link: DoAfterRun suspends the follower, stores its handle and
// raises its link count, and Reset undoes the link while putting the leader's own fields back to
// their defaults.
TEST_F(TaskHandleTest, DoAfterRunSuspendsAndLinksTheFollower)
{
    CTask leader;
    EXPECT_EQ(leader.DoAfterRun(Handle__{}), -1);
    // A valid handle with no object behind it is refused like a null one, and neither refusal
    // leaves an entry in the follower list.
    Handle__ empty{};
    ASSERT_EQ(CreateHandle(&empty), HANDLE_OK);
    EXPECT_EQ(leader.DoAfterRun(empty), -1);
    EXPECT_EQ(leader.begin(), leader.end());

    Handle__ hFollower = NewTask();
    CTask* follower = GetTaskData(hFollower);
    // Ready differs from the default status, so the later check proves that the suspension
    // remembered the follower's actual status.
    follower->SetStatus(TASK_READY);
    EXPECT_EQ(leader.DoAfterRun(hFollower), 0);
    EXPECT_EQ(follower->GetStatus(), TASK_SUSPENDED);
    EXPECT_EQ(follower->GetPreviousStatus(), TASK_READY);
    EXPECT_EQ(follower->GetLinkCount(), 1);
    ASSERT_NE(leader.begin(), leader.end());
    EXPECT_EQ(*leader.begin(), hFollower);

    Handle__ hJob = CreateTaskObjectWithHandle(OBJECT_KIND_JOB_DELAY);
    leader.SetJob(hJob);
    // These fields are moved off their defaults first, since otherwise the comparison after the
    // reset could pass without the reset doing anything. Priority returns as 2, the others as 0.
    leader.SetRepeatMode(2);
    leader.SetRunLimit(3);
    leader.SetRunCount(2);
    leader.Reset();
    EXPECT_EQ(follower->GetLinkCount(), 0);
    EXPECT_EQ(leader.begin(), leader.end());
    EXPECT_EQ(
        (std::vector<int32_t>{leader.GetRepeatMode(), leader.GetPriority(), leader.GetStatus(),
                              leader.GetRunCount(), leader.GetRunLimit()}),
        (std::vector<int32_t>{0, 2, 0, 0, 0}));
    // The leader only forgets its job handle. The reference survives with count 1, so whoever
    // created the job still has to release it.
    EXPECT_FALSE(IsValidHandle(leader.GetJob()));
    EXPECT_EQ(GetRefCount(hJob), 1); // the job is not released by the reset
    ReleaseHandle(hJob);
    ReleaseHandle(hFollower);
    ReleaseHandle(empty);
}

// Reset has to reach each follower to lower its link count. A follower handle released while still
// linked therefore makes it throw rather than skip the entry.
TEST_F(TaskHandleTest, ResetWithAVanishedFollowerThrows)
{
    CTask leader;
    Handle__ hFollower = NewTask();
    leader.DoAfterRun(hFollower);
    ReleaseHandle(hFollower);
    try {
        leader.Reset();
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "CTask object not exist!");
    }
}

TEST_F(TaskHandleTest, FailingHookResetsTheTaskLogsAndThrowsOn)
{
    ztest::TempFolder dir;
    ASSERT_TRUE(dir.Make("gui-tasks-"));
    std::string file = dir.Path() + "/ErrMsg.TXT";
    SetErrorLogFile(file.c_str());
    HookTask task;
    task.SetRepeatMode(1);
    // The suspend hook runs only for a running task, so without this status nothing would throw.
    task.SetStatus(TASK_RUNNING);
    task.throwOnSuspend = true;
    EXPECT_THROW(task.Suspend(), CTextException);
    SetErrorLogFile("");
    // The failed suspension doesn't leave the task half changed: it is reset to new with repeat
    // mode 0, and the exception still reaches the caller. Both nested calls, SetStatus(4) and
    // Suspend, add their own line to the log.
    EXPECT_EQ(task.GetStatus(), TASK_NEW);
    EXPECT_EQ(task.GetRepeatMode(), 0);
    std::string text = ztest::ReadWholeFile(file);
    EXPECT_NE(text.find("CTask::SetStatus(4) catch exception!"), std::string::npos) << text;
    EXPECT_NE(text.find("CTask::Suspend catch exception!"), std::string::npos) << text;
}

// Builders ---------------------------------------------------------------------------------------

TEST_F(TaskHandleTest, BuildersFillTheirJobsAndRepeatModes)
{
    // Moves the clock off zero so that a builder which forgot to stamp dwLastTick would be
    // noticed.
    guiAdvanceTick(1234);
    CGObject widget;
    // A built task with the job type and repeat mode expected of it. Mode 1 keeps a task running
    // until its job finishes, and mode 0 runs it once.
    struct Built {
        Handle__ task;
        int32_t type;
        int32_t mode;
    };
    std::vector<Built> built = {
        {CreateFadeTask(&widget, 0, -10, 20), JOB_TYPE_FADE, 1},
        {CreateMoveGUITask(&widget, 1, 2, 3, 10, 20, 30, 40), JOB_TYPE_MOVEGUI, 1},
        {CreatePlayBGMTask(3), JOB_TYPE_BGM, 0},
        {CreatePollingPersonalInfoExpendedTask(), JOB_TYPE_POLL_PERSONAL_INFO, 1},
        {CreateNextScaneAnimationStepTask(), JOB_TYPE_SCENE_ANIMATION_STEP, 1},
    };
    for (const Built& b : built) {
        CTask* task = GetTaskData(b.task);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetRepeatMode(), b.mode);
        EXPECT_EQ(task->GetStatus(), TASK_NEW);
        EXPECT_EQ(task->GetPriority(), 2);
        JOBHEADER* job = GetJobData(task->GetJob());
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->nType, b.type);
    }
    // The dynamic cast yields null if the builder made another kind of record, so a matching nType
    // alone isn't enough to pass.
    auto* fade = dynamic_cast<JOB_FADE*>(GetJobData(GetTaskData(built[0].task)->GetJob()));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->byTargetAlpha, 0);
    EXPECT_EQ(fade->chStep, -10);
    EXPECT_EQ(fade->dwLastTick, 1234u);
    EXPECT_EQ(fade->dwInterval, 20u);
    EXPECT_EQ(fade->pObject, &widget);
    auto* move = dynamic_cast<JOB_MOVEGUI*>(GetJobData(GetTaskData(built[1].task)->GetJob()));
    ASSERT_NE(move, nullptr);
    // Steps come first and targets second in the builder's arguments, followed by the interval.
    // The values all differ, so swapped axes would show.
    EXPECT_EQ((std::vector<int32_t>{move->nStepX, move->nStepY, move->nStepZ, move->nTargetX,
                                    move->nTargetY, move->nTargetZ}),
              (std::vector<int32_t>{1, 2, 3, 10, 20, 30}));
    EXPECT_EQ(move->dwLastTick, 1234u);
    EXPECT_EQ(move->dwInterval, 40u);
    EXPECT_EQ(move->pObject, &widget);
    auto* bgm = dynamic_cast<JOB_BGM*>(GetJobData(GetTaskData(built[2].task)->GetJob()));
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->nMusic, 3);
    for (const Built& b : built) {
        // The job goes first because its handle is read out of the task. Releasing the task
        // doesn't release the job, so both calls are needed.
        ReleaseHandle(GetTaskData(b.task)->GetJob());
        ReleaseHandle(b.task);
    }
}

// A maker that fails for one kind and remembers what it made.
struct FailingMaker {
    inline static int32_t failKind = -1;
    inline static std::vector<Handle__> made;
    static Handle__ Make(int32_t kind)
    {
        if (kind == failKind) return Handle__{};
        Handle__ h = CreateTaskObjectWithHandle(kind);
        made.push_back(h);
        return h;
    }
};

// Names the object kind that can't be made, the text of the exception and the single line expected
// in the log.
struct BuilderFailCase {
    int32_t failKind;
    std::string thrown;
    std::string logged;
};

class BuilderFailTest : public PictureTest,
                        public ::testing::WithParamInterface<BuilderFailCase> {};

// Makes a builder fail at a chosen object and checks that whatever it had already made is released
// again before the exception leaves it.
TEST_P(BuilderFailTest, ThrowsLogsAndLeavesNothingBehind)
{
    const BuilderFailCase& c = GetParam();
    FailingMaker::failKind = c.failKind;
    FailingMaker::made.clear();
    TASK_OBJECT_MAKER previous = SetTaskObjectMaker(&FailingMaker::Make);
    try {
        if (c.failKind == OBJECT_KIND_JOB_BGM)
            CreatePlayBGMTask(2);
        else if (c.failKind == OBJECT_KIND_JOBHEADER)
            CreateNextScaneAnimationStepTask();
        else
            CreateFadeTask(nullptr, 0, -10, 20);
        ADD_FAILURE() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(e.Text(), c.thrown);
    }
    // The maker is shared by the whole process, so the earlier one is put back before the checks,
    // and later tests build real objects again.
    SetTaskObjectMaker(previous);
    EXPECT_EQ(sinkLog.lines, std::vector<std::string>{c.logged});
    // A count of 0 shows that the handle is dead. With the task kind failing, a job record already
    // made must not be left over.
    for (const Handle__& h : FailingMaker::made) EXPECT_EQ(GetRefCount(h), 0);
}

// The two fade rows differ only in the object that fails: the exception names that object, while
// the log names the builder call with its arguments. The (nil) is how glibc prints a null pointer,
// so these texts depend on that library.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderFailTest,
    ::testing::Values(BuilderFailCase{OBJECT_KIND_JOB_FADE, "CreateObjectWithHandle(JOBFADE) fail!",
                                      "CreateFadeTask((nil), 0, -10, 20) catch exception!"},
                      BuilderFailCase{OBJECT_KIND_TASK, "CreateObjectWithHandle(TASK) fail!",
                                      "CreateFadeTask((nil), 0, -10, 20) catch exception!"},
                      BuilderFailCase{OBJECT_KIND_JOB_BGM, "CreateObjectWithHandle(JOBBGM) fail!",
                                      "CreatePlayBGMTask(2) catch exception!"},
                      BuilderFailCase{OBJECT_KIND_JOBHEADER,
                                      "CreateObjectWithHandle(JOBHEADER) fail!",
                                      "CreateNextScaneAnimationStepTask catch exception!"}));

// Task lists -------------------------------------------------------------------------------------

class TaskListTest : public PictureTest {
protected:
    CTaskLists lists;
    std::vector<Handle__> jobs; // released at the end: the lists' clearing leaves jobs alone

    void TearDown() override
    {
        // The tasks go before the job records they point to.
        lists.Clear();
        for (const Handle__& h : jobs) ReleaseHandle(h);
        PictureTest::TearDown();
    }
    // Builds a job and a task, joins them and hands the task to the lists, which release it when
    // it leaves. The out pointer lets the caller fill in the record before the first run. The cast
    // is unchecked, so kind must create a JOB or something derived from it; type is separate
    // because one record kind can carry several job types.
    template <class JOB>
    Handle__ AddTask(int32_t kind, int32_t type, int32_t mode, JOB** out)
    {
        Handle__ hJob = CreateTaskObjectWithHandle(kind);
        jobs.push_back(hJob); // a dead handle released again is refused harmlessly
        *out = static_cast<JOB*>(GetJobData(hJob));
        (*out)->nType = type;
        Handle__ hTask = CreateTaskObjectWithHandle(OBJECT_KIND_TASK);
        GetTaskData(hTask)->SetJob(hJob);
        GetTaskData(hTask)->SetRepeatMode(mode);
        EXPECT_EQ(lists.TaskAdd(hTask), 0);
        return hTask;
    }
    // A task sending message 9 to the widget.
    Handle__ AddSender(CGObject* widget, int32_t mode)
    {
        JOB_SENDMESSAGE* job = nullptr;
        Handle__ h = AddTask(OBJECT_KIND_JOB_SENDMESSAGE, JOB_TYPE_SENDMESSAGE, mode, &job);
        job->pObject = widget;
        job->nMessage = GUIM_ACTION;
        job->wParam = 7;
        return h;
    }
    // Counts only messages sent to this widget, and needs Record to have been called on it first.
    int Sent(CGObject* widget) const { return static_cast<int>(Recorder::Messages(widget).size()); }
};

// Traces the life of a mode 0 task: frame 1 makes it ready, frame 2 running, frame 3 runs the job
// and finishes it, frame 4 moves it to done and frame 5 drops it. Leaving this way releases the
// job as well as the task, unlike Clear.
TEST_F(TaskListTest, OnceTaskRunsInTheThirdFrameAndLeavesTwoFramesLater)
{
    CGObject widget;
    Record(widget);
    Handle__ hTask = AddSender(&widget, 0);
    Handle__ hJob = GetTaskData(hTask)->GetJob();
    std::vector<int> sent;
    for (int frame = 0; frame < 5; ++frame) {
        lists.TaskUpdate();
        sent.push_back(Sent(&widget));
    }
    EXPECT_EQ(sent, (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(Recorder::log.back().wParam, 7);
    EXPECT_EQ(lists.GetCount(2), 0);
    EXPECT_EQ(GetRefCount(hTask), 0);
    EXPECT_EQ(GetRefCount(hJob), 0);
}

// Mode 2 repeats up to the run limit. Ten frames cover the two start-up visits, the three runs and
// the visits that retire the task, with some to spare to catch a fourth run.
TEST_F(TaskListTest, LimitedTaskRunsUpToItsLimit)
{
    CGObject widget;
    Record(widget);
    Handle__ hTask = AddSender(&widget, 2);
    GetTaskData(hTask)->SetRunLimit(3);
    for (int frame = 0; frame < 10; ++frame) lists.TaskUpdate();
    EXPECT_EQ(Sent(&widget), 3);
    EXPECT_EQ(lists.GetCount(2), 0);
}

TEST_F(TaskListTest, FinishedTaskWakesAndAddsItsFollowersInTheSamePass)
{
    CGObject widget;
    Record(widget);
    Handle__ leader = AddSender(&widget, 0);
    std::vector<Handle__> followers;
    // The followers are built by hand because AddTask would put them into the lists at once, and
    // here only the leader's finish may do that.
    for (int i = 0; i < 2; ++i) {
        JOB_SHOWGUI* job = nullptr;
        Handle__ hJob = CreateTaskObjectWithHandle(OBJECT_KIND_JOB_SHOWGUI);
        job = static_cast<JOB_SHOWGUI*>(GetJobData(hJob));
        job->nType = JOB_TYPE_SHOWGUI;
        job->pObject = &widget;
        job->bShow = 1;
        Handle__ hTask = CreateTaskObjectWithHandle(OBJECT_KIND_TASK);
        GetTaskData(hTask)->SetJob(hJob);
        ASSERT_EQ(GetTaskData(leader)->DoAfterRun(hTask), 0);
        followers.push_back(hTask);
    }
    for (int frame = 0; frame < 3; ++frame) lists.TaskUpdate();
    EXPECT_EQ(lists.GetCount(2), 1);
    lists.TaskUpdate(); // the leader is finished: both followers join and are visited
    EXPECT_EQ(lists.GetCount(2), 3);
    for (const Handle__& h : followers) {
        // Ready proves the visit in the joining pass: waking returns the follower to new, and one
        // visit moves it on. Of its two links, one dates from DoAfterRun and the other comes with
        // joining the list.
        EXPECT_EQ(GetTaskData(h)->GetStatus(), TASK_READY);
        EXPECT_EQ(GetTaskData(h)->GetLinkCount(), 2);
    }
    lists.TaskUpdate();
    EXPECT_EQ(widget.IsVisible(), 0); // running from the next visit on
    lists.TaskUpdate();
    EXPECT_EQ(widget.IsVisible(), 1);
    // A follower joined in frame 4, ran in frame 6, is done in frame 7 and gone in frame 8, so the
    // last of these frames is spare.
    for (int frame = 0; frame < 3; ++frame) lists.TaskUpdate();
    EXPECT_EQ(lists.GetCount(2), 0);
    for (const Handle__& h : followers) EXPECT_EQ(GetRefCount(h), 0);
}

struct FadeCase {
    uint8_t start;
    uint8_t target;
    int8_t step;
    std::vector<int> alphas; // after each running visit, until it finishes
};

class FadeTest : public TaskListTest, public ::testing::WithParamInterface<FadeCase> {};

// Runs a fade to its end with the clock always due, and checks that the parent gets exactly one
// notification carrying the widget's ID.
TEST_P(FadeTest, StepsClampedAndFinishesOnTheVisitAfterTheTarget)
{
    const FadeCase& c = GetParam();
    CGObject parent;
    Record(parent);
    CGObject widget;
    widget.SetID(42);
    parent.AddChild(&widget);
    widget.SetAlpha(c.start);
    Handle__ hTask = CreateFadeTask(&widget, c.target, c.step, 20);
    // The test stops at the finished status, before the list would release the job, so the fixture
    // has to do it.
    jobs.push_back(GetTaskData(hTask)->GetJob());
    lists.TaskAdd(hTask);
    // Two visits bring the task from new through ready to running; the alpha isn't touched yet.
    lists.TaskUpdate();
    lists.TaskUpdate();
    std::vector<int> alphas;
    // The cap of 100 visits turns a fade that never finishes into a failed comparison instead of
    // an endless loop.
    while (GetTaskData(hTask)->GetStatus() == TASK_RUNNING && alphas.size() < 100) {
        guiAdvanceTick(20);
        lists.TaskUpdate();
        alphas.push_back(widget.GetAlpha());
    }
    EXPECT_EQ(alphas, c.alphas);
    EXPECT_EQ(GetTaskData(hTask)->GetStatus(), TASK_FINISHED);
    ASSERT_EQ(Recorder::log.size(), 1u);
    const Received& r = Recorder::log[0];
    EXPECT_EQ(r.message, GUIM_NOTIFY);
    EXPECT_EQ(r.wParam, 42);
    // Locals are destroyed in reverse order, so the widget goes before its parent and is taken out
    // of the child list first.
    parent.RemoveChild(&widget);
}

// Lists from, from - step and so on while the value stays above to, which is itself left out.
// Down(245, 10, 0) gives 25 values ending in 5. The step must be positive or the loop won't end.
std::vector<int> Down(int from, int step, int to)
{
    std::vector<int> out;
    for (int a = from; a > to; a -= step) out.push_back(a);
    return out;
}

// Both rows overshoot and need the clamp: 5 - 10 would be -5 and becomes 0, and 192 + 64 would be
// 256, too large for a byte, and becomes 255. The target appears twice because reaching it and
// finishing are separate visits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FadeTest,
    ::testing::Values(
        // 255, 245, ..., 5, then 0 through the limit, then one visit that finishes.
        [] {
            std::vector<int> a = Down(245, 10, 0);
            a.push_back(0);
            a.push_back(0);
            return FadeCase{255, 0, -10, a};
        }(),
        FadeCase{0, 255, 64, {64, 128, 192, 255, 255}}));

TEST_F(TaskListTest, FadeWaitsForItsIntervalAndNotifiesWithCodeSix)
{
    CGObject parent;
    GUI_NOTIFY seen{};
    Recorder::hook = [&](CGObject*, int32_t m, intptr_t, intptr_t l) -> intptr_t {
        // The record is copied while the message is being handled, since the checks run later,
        // when the pointer may no longer be valid.
        if (m == GUIM_NOTIFY) seen = *reinterpret_cast<GUI_NOTIFY*>(l);
        return 0;
    };
    Record(parent);
    CGObject widget;
    widget.SetID(5);
    parent.AddChild(&widget);
    widget.SetAlpha(20);
    Handle__ hTask = CreateFadeTask(&widget, 0, -10, 20);
    jobs.push_back(GetTaskData(hTask)->GetJob());
    lists.TaskAdd(hTask);
    for (int frame = 0; frame < 3; ++frame) lists.TaskUpdate();
    EXPECT_EQ(widget.GetAlpha(), 20); // no time has passed
    // At 19 ms the step is still not due; one more millisecond makes 20, so an elapsed time equal
    // to the interval is enough.
    guiAdvanceTick(19);
    lists.TaskUpdate();
    EXPECT_EQ(widget.GetAlpha(), 20);
    guiAdvanceTick(1);
    lists.TaskUpdate();
    EXPECT_EQ(widget.GetAlpha(), 10);
    guiAdvanceTick(20);
    lists.TaskUpdate();
    // No time passes before this visit, yet the fade finishes: a widget already at its target
    // doesn't wait for another interval.
    lists.TaskUpdate();
    EXPECT_EQ(seen.pObject, &widget);
    EXPECT_EQ(seen.nID, 5);
    EXPECT_EQ(seen.nCode, GUIN_FADE_DONE);
    parent.RemoveChild(&widget);
}

TEST_F(TaskListTest, MoveStepsToTheTargetAndNotifiesWithCodeEight)
{
    CGObject parent;
    int32_t code = -1;
    Recorder::hook = [&](CGObject*, int32_t m, intptr_t, intptr_t l) -> intptr_t {
        if (m == GUIM_NOTIFY) code = reinterpret_cast<GUI_NOTIFY*>(l)->nCode;
        return 0;
    };
    Record(parent);
    CGObject widget;
    parent.AddChild(&widget);
    widget.SetPosition(0, 100, 0);
    // Interval 0 makes a step due on each running visit without moving the clock. All axes need
    // three steps: 0 to 30 by 10, 100 to 40 by -20 and 0 to 3 by 1. With two start-up visits the
    // target is reached in frame 5, and the notification follows in frame 6.
    Handle__ hTask = CreateMoveGUITask(&widget, 10, -20, 1, 30, 40, 3, 0);
    jobs.push_back(GetTaskData(hTask)->GetJob());
    lists.TaskAdd(hTask);
    for (int frame = 0; frame < 5; ++frame) lists.TaskUpdate();
    EXPECT_EQ((std::vector<int32_t>{widget.GetX(), widget.GetY(), widget.GetZ()}),
              (std::vector<int32_t>{30, 40, 3}));
    EXPECT_EQ(code, -1);
    lists.TaskUpdate();
    EXPECT_EQ(code, GUIN_MOVE_DONE);
    parent.RemoveChild(&widget);
}

// These jobs repeat until they finish, so with no widget to move or fade they must finish on the
// first run or they would stay in the list for good.
TEST_F(TaskListTest, FadeOrMoveWithoutAWidgetJustFinishes)
{
    Handle__ fade = CreateFadeTask(nullptr, 0, -10, 20);
    Handle__ move = CreateMoveGUITask(nullptr, 1, 1, 0, 5, 5, 0, 0);
    for (Handle__ h : {fade, move}) {
        jobs.push_back(GetTaskData(h)->GetJob());
        lists.TaskAdd(h);
    }
    for (int frame = 0; frame < 3; ++frame) lists.TaskUpdate();
    EXPECT_EQ(GetTaskData(fade)->GetStatus(), TASK_FINISHED);
    EXPECT_EQ(GetTaskData(move)->GetStatus(), TASK_FINISHED);
}

// Tick 0 is a valid start time, so the job keeps a separate bStarted flag instead of treating
// dwStartTick 0 as not started. The delay of 500 is still running at 499 and over at 500.
TEST_F(TaskListTest, DelayCountsFromItsFirstRunEvenAtClockZero)
{
    JOB_DELAY* job = nullptr;
    Handle__ hTask = AddTask(OBJECT_KIND_JOB_DELAY, JOB_TYPE_DELAY, 1, &job);
    job->dwDelay = 500;
    lists.TaskUpdate();
    lists.TaskUpdate();
    lists.TaskUpdate(); // first run at clock 0: the start
    EXPECT_EQ(job->bStarted, 1);
    guiAdvanceTick(499);
    lists.TaskUpdate();
    EXPECT_EQ(GetTaskData(hTask)->GetStatus(), TASK_RUNNING);
    EXPECT_EQ(job->dwStartTick, 0u);
    guiAdvanceTick(1);
    lists.TaskUpdate();
    EXPECT_EQ(GetTaskData(hTask)->GetStatus(), TASK_FINISHED);
}

TEST_F(TaskListTest, GameJobsGoToTheGamesHandler)
{
    struct Seen {
        std::vector<int32_t> types;
    } seen;
    // The handler is a lambda without captures, so the list that collects the types is passed
    // through the context pointer.
    lists.SetGameJobHandler(
        [](CTask*, JOBHEADER* job, void* context) {
            static_cast<Seen*>(context)->types.push_back(job->nType);
        },
        &seen);
    std::vector<int32_t> gameTypes = {2, 4, 5, 8, 9, 12, 13, 14, 99};
    for (int32_t type : gameTypes) {
        JOBHEADER* job = nullptr;
        AddTask(OBJECT_KIND_JOBHEADER, type, 0, &job);
    }
    // The toolkit's own types, each in its record (no widgets, no files), never reach the game.
    const std::pair<int32_t, int32_t> own[] = {
        {OBJECT_KIND_JOB_DELAY, 1},   {OBJECT_KIND_JOB_READFILE, 3},
        {OBJECT_KIND_JOB_SHOWGUI, 6}, {OBJECT_KIND_JOB_SENDMESSAGE, 7},
        {OBJECT_KIND_JOB_FADE, 10},   {OBJECT_KIND_JOB_MOVEGUI, 11}};
    for (const auto& [kind, type] : own) {
        JOBHEADER* job = nullptr;
        AddTask(kind, type, 0, &job);
    }
    for (int frame = 0; frame < 3; ++frame) lists.TaskUpdate();
    // Equality covers the order as well: the types arrive once each in the order their tasks were
    // added, with none of the toolkit's types between them.
    EXPECT_EQ(seen.types, gameTypes);
}

TEST_F(TaskListTest, ReadFileJobPreloadsIntoTheRegistry)
{
    pictures.files = {"c.bmp", "ca.bmp"};
    JOB_READFILE* good = nullptr;
    AddTask(OBJECT_KIND_JOB_READFILE, JOB_TYPE_READFILE, 0, &good);
    // Filling the record after the task was added is fine here, because the job isn't read until
    // the third frame.
    good->strGraphicFile = "c.bmp";
    good->strAlphaFile = "ca.bmp";
    JOB_READFILE* bad = nullptr;
    AddTask(OBJECT_KIND_JOB_READFILE, JOB_TYPE_READFILE, 0, &bad);
    bad->strGraphicFile = "missing.bmp";
    // Both jobs run in the third frame. The missing file costs one log line but no exception, and
    // doesn't disturb the picture that was loaded.
    for (int frame = 0; frame < 3; ++frame) lists.TaskUpdate();
    Handle__ h{};
    EXPECT_EQ(QueryResource("c.bmp", &h), 1);
    EXPECT_EQ(pictures.makes.size(), 2u);
    EXPECT_EQ(sinkLog.lines,
              std::vector<std::string>{"CZarn::UpdateTaskList: SmartReadResource fail!"});
}

TEST_F(TaskListTest, TaskAddRefusesHandlesWithoutATask)
{
    EXPECT_EQ(lists.TaskAdd(Handle__{}), -1);
    Handle__ empty{};
    ASSERT_EQ(CreateHandle(&empty), HANDLE_OK);
    EXPECT_EQ(lists.TaskAdd(empty), -1);
    EXPECT_EQ(lists.GetCount(2), 0);
    ReleaseHandle(empty);
}

TEST_F(TaskListTest, ATaskHandleThatDiedInAListIsABrokenInvariant)
{
    CGObject widget;
    Handle__ hTask = AddSender(&widget, 0);
    // The job handle is saved while the task can still be looked up. The next release drops the
    // task's last reference although the list still holds its handle.
    jobs.push_back(GetTaskData(hTask)->GetJob());
    ReleaseHandle(hTask);
    EXPECT_THROW(lists.TaskUpdate(), CTextException);
    EXPECT_EQ(sinkLog.lines, std::vector<std::string>{"CZarn::TaskUpdate catch exception!"});
    EXPECT_THROW(lists.Clear(), CTextException);
}

// Clear takes the tasks out without running or finishing them, and the job keeps its reference, so
// its owner must release it.
TEST_F(TaskListTest, ClearReleasesEachTaskOnceButNotItsJob)
{
    CGObject widget;
    Handle__ hTask = AddSender(&widget, 1);
    Handle__ hJob = GetTaskData(hTask)->GetJob();
    jobs.push_back(hJob);
    lists.Clear();
    EXPECT_EQ(GetRefCount(hTask), 0);
    EXPECT_EQ(GetRefCount(hJob), 1);
    EXPECT_EQ(lists.GetCount(2), 0);
}

} // namespace
} // namespace guitest
