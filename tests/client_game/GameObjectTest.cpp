// The game object's interface: every slot answers through the interface in its place, the start
// by launch mode, the settings flags, the game-option copy, the frame's order, key repeat and the
// release.
#include "ClientTestSupport.h"

#include "gui/Animation.h"
#include "gui/Factory.h"
#include "gui/Gui.h"

#include <dlfcn.h>
#include <functional>

using namespace clienttest;

namespace {

// Tests of the game object seen from its host. Client() hands the game out as CMJClient, so calls
// made on that pointer go through the interface, while tests that need the inner state use game
// directly.
class GameObject : public GameTest {
protected:
    CMJClient* Client() { return game.get(); }
};

} // namespace

TEST_F(GameObject, TheSlotsAnswerThroughTheInterfaceInTheirPlaces)
{
    CMJClient* c = Client();
    // The setter answers with the value it replaces: 0 at first, then the 5 stored one line
    // earlier.
    EXPECT_EQ(c->SetUserData(5), 0u);
    EXPECT_EQ(c->SetUserData(6), 5u);
    guitest::CaptureLog other;
    EXPECT_EQ(c->AttachLog(&other), &log);
    // A null log does not detach anything. The call still answers with the current log, and GetLog
    // shows that it stays attached. The fixture's own log goes back on afterwards because the
    // Logged checks need it; a null service is ignored in the same way.
    EXPECT_EQ(c->AttachLog(nullptr), &other);
    EXPECT_EQ(c->GetLog(), &other);
    c->AttachLog(&log);
    EXPECT_EQ(c->AttachServiceInterface(nullptr), &service);
    EXPECT_EQ(c->GetServiceInterface(), &service);
    EXPECT_EQ(c->ExecuteMode(0), 0);
    EXPECT_TRUE(Logged("CZarn::ExecuteMode eMode unknow"));
    EXPECT_EQ(c->ExecuteMode(EXECUTE_MATCH), 1);
    EXPECT_EQ(c->GetExecuteMode(), EXECUTE_MATCH);
    // The configuration values must be in place before OnInitial, which turns them into the flags
    // checked below.
    service.bgmConfig = 1; // "OFF"
    service.cursorConfig = 1;
    service.moneyConfig = 1;
    EXPECT_EQ(c->OnInitial(), 1);
    EXPECT_EQ(c->IsBGMDisabled(), 1);
    EXPECT_EQ(c->IsSoundEffectDisabled(), 0);
    EXPECT_EQ(c->IsSpeechEffectDisabled(), 0);
    EXPECT_EQ(c->IsFunnyAnimationDisabled(), 0);
    EXPECT_EQ(c->IsChatBubbleDisabled(), 0);
    EXPECT_EQ(c->IsSystemCursorDisabled(), 0) << "the cursor flag is always on";
    EXPECT_EQ(c->IsMoneyDisplayTotal(), 1);
    EXPECT_NE(c->GetScreenBits(), nullptr);
    c->OnSetFocus();
    c->OnKillFocus();
    // An empty nickname leaves the account unset as well, so GetMyAccount stays empty until the
    // second call brings both.
    c->OnAccount_NicknameReceived("acc", "");
    EXPECT_EQ(game->GetMyAccount(), "");
    c->OnAccount_NicknameReceived("acc", "Nick");
    EXPECT_EQ(game->GetViewAccount(), "acc");
    c->OnGameServerAddressReceived(nullptr, 1);
    c->OnGameServerAddressReceived("127.0.0.1", 4000);
    EXPECT_EQ(game->GetServerAddress(), "127.0.0.1");
    EXPECT_EQ(game->GetServerPort(), 4000);
    c->OnEncodenicknameReceived("E");
    EXPECT_STREQ(game->GetEncodedNickname(), "E");
    EXPECT_EQ(c->OnReveiveMessage("105", 4), 0);
    c->GameSettingItem1(1);
    c->GameSettingTableName("t");
    // The pair -4 and -5 ends as a low of -5 and a high of 0, so neither range field keeps the -4.
    c->GameSettingItem2(-4);
    c->GameSettingItem2b(-5);
    c->GameSettingItem3(4);
    c->GameSettingItem4(3);
    c->GameSettingItem5(30);
    c->GameSettingItem6(2);
    c->GameSettingItem7(0);
    // The count of 2 keeps the 9 out, so entry 2 stays 0. The entries are 16 bits wide: 0x10007 is
    // 65536 + 7 and arrives as 7.
    const int32_t options[] = {0x10007, 8, 9};
    c->GameSettingOptionList(options, 2);
    c->GameSettingItem8(2);
    c->GameSettingItem9(1);
    c->GameSettingItem10(1);
    c->GameSettingItem11(1);
    const GAME_SETTING& s = g_GameSetting;
    EXPECT_EQ(s.wPrivateTable, 1);
    EXPECT_EQ(s.strTableName, "t");
    EXPECT_EQ(s.nRangeLow, -5);
    EXPECT_EQ(s.nRangeHigh, 0);
    EXPECT_EQ(s.wItem3, 4);
    EXPECT_EQ(s.wScoreTemplate, 3);
    EXPECT_EQ(s.wCountDown, 30);
    EXPECT_EQ(s.wItem6, 2);
    EXPECT_EQ(s.nItem7, 0);
    EXPECT_EQ(s.awOptionList[0], 7);
    EXPECT_EQ(s.awOptionList[1], 8);
    EXPECT_EQ(s.awOptionList[2], 0);
    EXPECT_EQ(s.wItem8, 2);
    EXPECT_EQ(s.wItem9, 1);
    EXPECT_EQ(s.wItem10, 1);
    EXPECT_EQ(s.wFlowerTiles, 1);
    c->RequestToPlayEffect(1);
    c->RequestUseItem(2);
    // Drain is compared as a whole, so this also proves that none of the calls above queued a
    // message of its own.
    EXPECT_EQ(Drain(), (std::vector<std::string>{Z("103 139 1"), Z("103 144 2")}));
    EXPECT_EQ(c->IsRedrawRequested(), 0);
    game->RequestRedraw();
    EXPECT_EQ(c->IsRedrawRequested(), 1);
    c->ClearRedrawRequest();
    EXPECT_EQ(c->IsRedrawRequested(), 0);
    c->ClickQuitGame();
    EXPECT_EQ(c->IsQuitGame(), 1);
    c->OnExit();
    // g_GameSetting is global and outlives this game object. The option list and four more fields
    // are cleared by hand besides the reset, so that later tests do not inherit the values set
    // here.
    ResetGameSetting();
    std::fill(std::begin(g_GameSetting.awOptionList), std::end(g_GameSetting.awOptionList), 0);
    g_GameSetting.wItem8 = g_GameSetting.wItem9 = g_GameSetting.wItem10 =
        g_GameSetting.wFlowerTiles = 0;
}

TEST_F(GameObject, TheStartByLaunchMode)
{
    struct ModeCase {
        int mode;
        int result;
        std::vector<std::pair<int, int>> screens;
        std::string logLine;
    };
    const ModeCase cases[] = {
        {EXECUTE_CREATE, 1, {{800, 600}}, "CZarn::OpenGameSettingDialog: no game settings dialog"},
        {EXECUTE_JOIN,
         1,
         {{800, 600}},
         "CZarn::LoadLoadingBar: OpenResourceScript(loadingbar.txt) fail!"},
        {EXECUTE_MATCH,
         1,
         {{800, 600}},
         "CZarn::LoadLoadingBar: OpenResourceScript(loadingbar.txt) fail!"},
        {EXECUTE_DETAIL, 1, {{800, 600}}, "CZarn::OpenScoreDetailDialog: no score detail dialog"},
        {5, 0, {}, "m_eExecuteMode unknow"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // gtest has already run SetUp once before the body. Each row runs it again, together with
        // its own TearDown, to start from a new game.
        SetUp();
        service.screens.clear();
        // The mode is written straight into the member so that the unknown 5 reaches OnInitial,
        // which must then fail without setting a screen.
        game->m_eExecuteMode = c.mode;
        EXPECT_EQ(game->OnInitial(), c.result);
        EXPECT_EQ(service.screens, c.screens);
        EXPECT_TRUE(Logged(c.logLine)) << ::testing::PrintToString(log.lines);
        TearDown();
        // Read after TearDown, so a buffer that the game's end leaves behind in any of the modes
        // is counted here.
        EXPECT_EQ(service.buffersLive, 0);
    }
    // The last row has torn the fixture down; this sets it up again for the check below and for
    // gtest's closing TearDown.
    SetUp();
    CZarn bare;
    EXPECT_EQ(bare.OnInitial(), 0);
    EXPECT_TRUE(Logged("CZarn::OnInitial: m_pIService is NULL!"));
}

TEST_F(GameObject, TheGameOptionCopyKeepsNoArrayForACountOfZero)
{
    GAME_OPTION option;
    option.aItem3.Alloc_(2);
    option.aItem3[1] = 9;
    std::snprintf(option.szZoneName, sizeof option.szZoneName, "%s", "Zone");
    std::snprintf(option.szHallName, sizeof option.szHallName, "%s", "Hall");
    option.wFlowerTiles = 1;
    game->GameOption(&option);
    // A null option is ignored: the sizes and names checked next are still those of the first
    // copy.
    game->GameOption(nullptr);
    EXPECT_EQ(g_GameOption.aItem3.Size_(), 2);
    EXPECT_EQ(g_GameOption.aItem3[1], 9);
    EXPECT_EQ(g_GameOption.aPrivateTable.Size_(), 0);
    EXPECT_EQ(g_strZoneName, "Zone");
    EXPECT_EQ(g_strHallName, "Hall");
    EXPECT_EQ(g_GameSetting.wStacksPerSide, 18);
    // The second copy has to drop the two elements kept from the first one, not merely skip the
    // empty array. The flower flag also moves the stacks per side, from 18 with 1 to 17 with 0.
    option.aItem3.Free_();
    option.wFlowerTiles = 0;
    game->GameOption(&option);
    EXPECT_EQ(g_GameOption.aItem3.Size_(), 0);
    EXPECT_EQ(g_GameSetting.wStacksPerSide, 17);
}

TEST_F(GameObject, AFrameRunsClockTasksMessagesPostedMessagesAndTimersInThatOrder)
{
    // The callbacks capture nothing and reach the local vector through this static pointer. It is
    // cleared at the end because the vector dies with the test.
    static std::vector<std::string>* order = nullptr;
    std::vector<std::string> seen;
    order = &seen;
    guitest::Probe target;
    target.SetCallback([](CGObject*, int32_t m, intptr_t w, intptr_t) -> intptr_t {
        if (m == 600) order->push_back("message");
        // The job and the posted message both use number 9 and differ in wParam: 1 comes from the
        // task, 2 from guiPostMessage.
        if (m == 9) order->push_back(w == 1 ? "task" : "posted");
        return 0;
    });
    target.SetID(2417);
    CGObject option;
    option.AddChild(&target);
    game->m_pOptionDlg = &option;
    game->ExecuteMode(EXECUTE_JOIN);
    game->OnInitial();

    Handle__ hJob = CZarn::CreateObjectWithHandle(OBJECT_KIND_JOB_SENDMESSAGE);
    auto* job = static_cast<JOB_SENDMESSAGE*>(GetJobData(hJob));
    job->nType = JOB_TYPE_SENDMESSAGE;
    job->pObject = &target;
    job->nMessage = 9;
    job->wParam = 1;
    Handle__ hTask = CZarn::CreateObjectWithHandle(OBJECT_KIND_TASK);
    GetTaskData(hTask)->SetJob(hJob);
    game->TaskAdd(hTask);
    // A new task first runs in its third frame. These two frames use up the wait, so the task
    // falls into the same frame as the message, the posted message and the timer.
    Frame();
    Frame();
    // The task runs, then the message is decoded, then what was posted, then the timers.
    Receive("103 207 5");
    guiPostMessage(&target, 9, 2, 0);
    guiSetTimer(&target, 1, 1, [](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t {
        order->push_back("timer");
        return 0;
    });
    const uint32_t before = guiGetTickCount();
    Frame(25);
    EXPECT_EQ(guiGetTickCount() - before, 25u) << "the gui clock moves by the service time";
    EXPECT_EQ(seen, (std::vector<std::string>{"task", "message", "posted", "timer"}));
    const uint32_t idle = guiGetTickCount();
    Frame(40);
    EXPECT_EQ(guiGetTickCount() - idle, 40u) << "a frame without work still moves the clock";
    // The probe and the dialog are locals that die before TearDown, so the timer, the child link
    // and the game's pointer must be undone here.
    guiKillTimer(&target, 1);
    option.RemoveChild(&target);
    game->m_pOptionDlg = nullptr;
    order = nullptr;
}

TEST_F(GameObject, EveryShownWidgetOfTheFactoryUpdatesWithTheFrameTime)
{
    auto* shown = static_cast<CGAnimation*>(CreateObject(OBJECT_KIND_ANIMATION));
    auto* hidden = static_cast<CGAnimation*>(CreateObject(OBJECT_KIND_ANIMATION));
    for (CGAnimation* a : {shown, hidden}) {
        a->SetFrameCount(4);
        a->SetFrameDelay(100);
        a->Play(0, 3, -1);
    }
    shown->Show(1);
    // One frame as long as the delay of 100 moves the shown animation from 0 to 1. Both were
    // started alike, so visibility alone makes the difference.
    Frame(100);
    EXPECT_EQ(shown->GetFrame(), 1);
    EXPECT_EQ(hidden->GetFrame(), 0);
}

TEST_F(GameObject, AHeldKeyRepeatsToTheFocusEveryThreeHundredMilliseconds)
{
    guitest::Probe target;
    static std::vector<int>* keys = nullptr;
    std::vector<int> got;
    keys = &got;
    target.SetCallback([](CGObject*, int32_t m, intptr_t w, intptr_t) -> intptr_t {
        // Message and key are packed into one number: 1521 is message 15 with key 21, and 1621 is
        // message 16 with the same key.
        if (m == GUIM_KEYDOWN || m == GUIM_KEYUP) keys->push_back(m * 100 + static_cast<int>(w));
        return 0;
    });
    game->m_lstPollingKey.push_back({1, &target, 21});
    guiSetFocus(&target);
    service.keyState = static_cast<int>(0x80000000u);
    // The interval must be exceeded, not just reached. Nothing comes at 300, the pair comes at
    // 301, and at 601 exactly 300 have passed, which is still too early.
    service.now = 300;
    game->UpdateInput();
    EXPECT_TRUE(got.empty());
    service.now = 301;
    game->UpdateInput();
    EXPECT_EQ(got, (std::vector<int>{1521, 1621}));
    service.now = 601;
    game->UpdateInput();
    EXPECT_EQ(got.size(), 2u);
    // Now 301 have passed since the last repeat, so the missing focus is the one thing that holds
    // the key back.
    service.now = 602;
    guiSetFocus(nullptr);
    game->UpdateInput();
    EXPECT_EQ(got.size(), 2u) << "only the focus widget repeats";
    keys = nullptr;
}

TEST_F(GameObject, TheReleaseFreesEverythingOnceAndCanRunAgain)
{
    game->ExecuteMode(EXECUTE_CREATE);
    ASSERT_EQ(game->OnInitial(), 1);
    game->OnAccount_NicknameReceived("me", "Me");
    game->OnGameServerConnected();
    Receive("107 2011.05.25 x");
    CreateObject(OBJECT_KIND_TEXT);
    // Fill the places the release has to empty: a picture with a running fade task, a loose
    // widget, a user and a chain of loading tasks.
    game->m_apDiscardPicture[3] = static_cast<CGObject*>(CreateObject(OBJECT_KIND_IMAGE));
    game->TaskAdd(CreateFadeTask(game->m_apDiscardPicture[3], 0, -10, 20));
    game->m_vecUser.push_back(new USER("me", "Me"));
    Frame();
    // A chain whose second task still waits for the first one.
    ASSERT_EQ(game->ScheduleInitResourceLoading(), 1);
    game->OnExit();
    EXPECT_EQ(service.savedTone, 2) << "the tone read at the start is saved again";
    EXPECT_EQ(service.buffersLive, 0);
    EXPECT_TRUE(GetGraphicObjectList().empty());
    EXPECT_TRUE(GetJobObjectList().empty());
    EXPECT_EQ(game->GetSendQueueCount(), 0);
    EXPECT_EQ(game->GetReceivedQueueCount(), 0);
    EXPECT_TRUE(game->m_vecUser.empty());
    for (int i = 0; i < CTaskLists::LIST_COUNT; ++i) EXPECT_EQ(game->GetTaskLists().GetCount(i), 0);
    // The users are gone by now, so the look-up of the own account fails and is logged; the run
    // must still get through.
    game->OnExit();
    EXPECT_TRUE(Logged("CZarn::OnExit: QueryUser my account fail!"));
    game.reset();
}

TEST(ClientLibrary, LoadClientMakesTheGameObjectAndReleaseClientFreesIt)
{
    // RTLD_NOW resolves the undefined functions at loading, so a missing one fails here and not in
    // a later call.
    void* library = dlopen(ZARN_BIN_DIR "/libZarnClient.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto load = reinterpret_cast<PFN_LoadClient>(dlsym(library, "LoadClient"));
    auto release = reinterpret_cast<PFN_ReleaseClient>(dlsym(library, "ReleaseClient"));
    auto template42 = reinterpret_cast<int (*)()>(dlsym(library, "fnZarnClient"));
    ASSERT_TRUE(load && release && template42);
    EXPECT_EQ(template42(), 42);
    release(nullptr);
    CMJClient* client = load();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->ExecuteMode(EXECUTE_JOIN), 1);
    EXPECT_EQ(client->IsQuitGame(), 0);
    client->OnExit();
    // The object's code lives in the library, so it must be released before dlclose unmaps it.
    release(client);
    dlclose(library);
}
