// The game's job types and the task lists as the game object runs them.
#include "ClientTestSupport.h"

#include "gui/Factory.h"

using namespace clienttest;

namespace {

class Tasks : public GameTest {
protected:
    // A task of repeat mode 1 whose header job has the type, added to the lists.
    Handle__ AddHeaderTask(int32_t nType, int32_t nRepeatMode = 1)
    {
        Handle__ hJob = CZarn::CreateObjectWithHandle(OBJECT_KIND_JOBHEADER);
        GetJobData(hJob)->nType = nType;
        Handle__ hTask = CZarn::CreateObjectWithHandle(OBJECT_KIND_TASK);
        GetTaskData(hTask)->SetRepeatMode(nRepeatMode);
        GetTaskData(hTask)->SetJob(hJob);
        EXPECT_EQ(game->TaskAdd(hTask), 0);
        return hTask;
    }
    int32_t TaskCount()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < CTaskLists::LIST_COUNT; ++i) n += game->GetTaskLists().GetCount(i);
        return n;
    }
};

// A seat panel whose open/close animation answers the frame and playing queries.
struct Portrait : guitest::Probe {
    intptr_t last = 0;
    intptr_t count = 1;
    intptr_t playing = 0;
};
struct Panel {
    CGObject panel;
    Portrait portrait;
    Panel()
    {
        portrait.SetID(2001);
        portrait.SetCallback([](CGObject* p, int32_t m, intptr_t, intptr_t) -> intptr_t {
            Portrait* portrait = static_cast<Portrait*>(p);
            return m == 506   ? portrait->last
                   : m == 505 ? portrait->count
                   : m == 507 ? !portrait->playing
                              : 0;
        });
        panel.AddChild(&portrait);
    }
    ~Panel() { panel.RemoveChild(&portrait); }
};

} // namespace

TEST_F(Tasks, TheQuitJobQuitsAtItsFirstRunInTheThirdFrame)
{
    AddHeaderTask(JOB_TYPE_QUIT, 0);
    Frame();
    Frame();
    EXPECT_EQ(game->IsQuitGame(), 0);
    Frame();
    EXPECT_EQ(game->IsQuitGame(), 1);
    EXPECT_EQ(Drain(), std::vector<std::string>{Z("105")});
    Frame();
    Frame();
    EXPECT_EQ(TaskCount(), 0);
}

TEST_F(Tasks, TheSceneStepResumesTheSceneOnceAndIsDone)
{
    Panel panels[4];
    for (int i = 0; i < 4; ++i) game->m_aryPlayer[i].m_pSeatPanel = &panels[i].panel;
    game->m_eSceneResumeState = 7;
    game->m_eSceneState = 48;
    // Built by the toolkit, through the game's factory; added by the scene.
    Handle__ hTask = CreateNextScaneAnimationStepTask();
    game->TaskAdd(hTask);
    Frame();
    Frame();
    EXPECT_EQ(game->m_eSceneState, 48);
    Frame();
    EXPECT_EQ(game->m_eSceneState, 7);
    // A later wait of the scene is not cut short.
    game->m_eSceneState = 47;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(game->m_eSceneState, 47);
    EXPECT_EQ(TaskCount(), 0);
    for (int i = 0; i < 4; ++i) game->m_aryPlayer[i].m_pSeatPanel = nullptr;
}

TEST_F(Tasks, TheSceneStepWaitsForAllFourPanels)
{
    Panel panels[3];
    for (int i = 0; i < 3; ++i) game->m_aryPlayer[i].m_pSeatPanel = &panels[i].panel;
    game->m_eSceneResumeState = 7;
    game->m_eSceneState = 48;
    // While the table loads its panels the step waits for all four.
    game->m_bTableLoading = 1;
    game->TaskAdd(CreateNextScaneAnimationStepTask());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(game->m_eSceneState, 48);
    EXPECT_EQ(TaskCount(), 1);
    // A table that has loaded without them has nothing more to wait for.
    game->m_bTableLoading = 0;
    Frame();
    EXPECT_EQ(game->m_eSceneState, 7);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(TaskCount(), 0);
    for (int i = 0; i < 3; ++i) game->m_aryPlayer[i].m_pSeatPanel = nullptr;
}

TEST_F(Tasks, ThePanelPollWaitsWhileAPanelOpensOrCloses)
{
    Panel panels[4];
    for (int i = 0; i < 4; ++i) {
        panels[i].portrait.count = 3;
        panels[i].portrait.last = 2;
        game->m_aryPlayer[i].m_pSeatPanel = &panels[i].panel;
    }
    // One panel is still opening: the poll goes on.
    panels[2].portrait.last = 1;
    panels[2].portrait.playing = 1;
    game->TaskAdd(CreatePollingPersonalInfoExpendedTask());
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(TaskCount(), 1);
    panels[2].portrait.last = 2;
    panels[2].portrait.playing = 0;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(TaskCount(), 0);

    // Closed panels (first frame, not playing), as at a table's first seating, do not hold it.
    for (Panel& panel : panels) panel.portrait.last = 0;
    game->TaskAdd(CreatePollingPersonalInfoExpendedTask());
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(TaskCount(), 0);
    for (int i = 0; i < 4; ++i) game->m_aryPlayer[i].m_pSeatPanel = nullptr;
}

TEST_F(Tasks, TheMusicJobReplacesThePlayingMusicOnlyWhenMusicIsOn)
{
    g_bBGM = 1;
    game->TaskAdd(CreatePlayBGMTask(2));
    game->TaskAdd(CreatePlayBGMTask(1));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(service.music, (std::vector<int>{2, -1, 1}));
    g_bBGM = 0;
    game->TaskAdd(CreatePlayBGMTask(0));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(service.music, (std::vector<int>{2, -1, 1, -1}));
    EXPECT_FALSE(IsValidHandle(game->m_hBGM));
}

TEST_F(Tasks, ObjectsWithHandlesGetTheirKindsFreeRoutine)
{
    Handle__ hJob = CZarn::CreateObjectWithHandle(OBJECT_KIND_JOB_DELAY);
    ASSERT_TRUE(IsValidHandle(hJob));
    const size_t jobs = GetJobObjectList().size();
    ReleaseHandle(hJob);
    EXPECT_EQ(GetJobObjectList().size(), jobs - 1);

    Handle__ hViewer = CZarn::CreateObjectWithHandle(OBJECT_KIND_VIEWER);
    const size_t widgets = GetGraphicObjectList().size();
    ReleaseHandle(hViewer);
    EXPECT_EQ(GetGraphicObjectList().size(), widgets) << "a viewer stays until the release";

    EXPECT_THROW(CZarn::CreateObjectWithHandle(32), CTextException);
    EXPECT_EQ(game->TaskAdd(Handle__{}), -1);
}
