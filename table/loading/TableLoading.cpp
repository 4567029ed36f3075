// Loading the table: the loading bar, the room background and the chain of tasks that builds the
// table's pictures, panels and screens one step a task, so that the window keeps drawing and the
// bar moves on between the steps.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"
#include "table/ZarnGuard.h"
#include "table/loading/DataPath.h"

#include <cstring>
#include <string>

namespace {

// The script of a service, closed when it goes out of scope.
class ScopedScript {
public:
    ScopedScript(CMJService* pService, const std::string& path)
        : m_pService(pService),
          m_pScript(pService ? pService->OpenResourceScript(path.c_str()) : nullptr)
    {}
    ~ScopedScript()
    {
        if (m_pScript) m_pService->CloseResourceScript(m_pScript);
    }
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;
    RC* Get() const { return m_pScript; }

private:
    CMJService* m_pService;
    RC* m_pScript;
};

// A picture of the common data folder through the named-resource registry: the registered
// handle, or a new one read without alpha and registered; the empty handle on failure.
Handle__ RegisteredPicture(const std::string& path)
{
    Handle__ hGraphic{};
    if (QueryResource(path.c_str(), &hGraphic)) return hGraphic;
    if (HANDLE_FAILED(CreateHandle(&hGraphic))) return Handle__{};
    if (!ReadGraphicFile(hGraphic, path.c_str(), 0, 0) ||
        !RegResource(path.c_str(), "", hGraphic)) {
        ReleaseHandle(hGraphic);
        return Handle__{};
    }
    return hGraphic;
}

// The room table: the first row whose zone (a numbered text, or a literal when the id is 0)
// and hall (any when null) match gives the picture.
struct ROOM_PICTURE {
    int nZoneText;
    const char* pszZone;
    const char* pszHall;
    const char* pszPicture;
};
constexpr ROOM_PICTURE kRoomPictures[] = {
    {16, nullptr, nullptr, "backfree.bmp"},
    {17, nullptr, nullptr, "backp.bmp"},
    {18, nullptr, "\xA6\xCB\xBE\xD4", "backguild1.bmp"}, // 竹戰
    {18, nullptr, "\xB8\x73\xBE\xD4", "backguild2.bmp"}, // 群戰
    {18, nullptr, "\xB9\xCE\xBE\xD4", "backguild3.bmp"}, // 團戰
    {18, nullptr, nullptr, "backguild.bmp"},
    {19, nullptr, nullptr, "backgamble.bmp"},
    {20, nullptr, nullptr, "backgrand.bmp"},
    {270, nullptr, nullptr, "backrisestake.bmp"},
    {271, nullptr, nullptr, "backtoken.bmp"},
    {272, nullptr, nullptr, "celebrity.bmp"},
    {276, nullptr, nullptr, "backact.bmp"},
    {309, nullptr, nullptr, "learntogether.bmp"},
    {310, nullptr, nullptr, "Fantastic4.bmp"},
    {312, nullptr, nullptr, "backact.bmp"},
    {313, nullptr, nullptr, "backact.bmp"},
    {314, nullptr, nullptr, "backact.bmp"},
    {323, nullptr, nullptr, "backrace.bmp"},
    {0, "\xB7\x73\xA4\xE2", nullptr, "backfree.bmp"},   // 新手
    {0, "\xB6\xB3\xAD\x5E", nullptr, "backgrand.bmp"},  // 雲英
    {0, "\xBB\xA8\xAE\xF0", nullptr, "backgamble.bmp"}, // 豪氣
};
constexpr const char* kDefaultRoomPicture = "backp.bmp";

// The number of loading steps the chain runs (0-7).
constexpr int32_t kLoadingSteps = 8;

} // namespace

CGAnimation* ItemAnimation(CMJService* pService, RC_ITEM_NODE* pItem, const std::string& picture)
{
    auto* pAnimation = static_cast<CGAnimation*>(CreateObject(OBJECT_KIND_ANIMATION));
    if (!pAnimation) ThrowText("Memory allocate fail!");
    pAnimation->SetText(pService->GetItemCaption(pItem));
    pAnimation->SetID(pService->GetItemID(pItem));
    pAnimation->SetPosition(pService->GetItemX(pItem), pService->GetItemY(pItem), 0);
    pAnimation->SetWidth(pService->GetItemWidth(pItem));
    pAnimation->SetHeight(pService->GetItemHeight(pItem));
    pAnimation->SetGraphicFile(picture.c_str());
    return pAnimation;
}

const char* CZarn::RoomBackgroundOf(const char* pszZone, const char* pszHall)
{
    const std::string zone = pszZone ? pszZone : "";
    const std::string hall = pszHall ? pszHall : "";
    for (const ROOM_PICTURE& room : kRoomPictures) {
        if (room.nZoneText != 0) {
            // Each text is fetched into a buffer of its own size; a missing text matches nothing.
            char szText[4096] = {};
            if (!m_pIService ||
                m_pIService->LoadRCString(room.nZoneText, szText, sizeof szText) <= 0)
                continue;
            if (zone != szText) continue;
        } else if (zone != room.pszZone) {
            continue;
        }
        if (room.pszHall && hall != room.pszHall) continue;
        return room.pszPicture;
    }
    return kDefaultRoomPicture;
}

int32_t CZarn::LoadRoomBackground(const char* pszZone, const char* pszHall)
{
    ZARN_GUARD_BEGIN
    return LoadBackground(RoomBackgroundOf(pszZone, pszHall));
    ZARN_GUARD_END("CZarn::LoadRoomBackground(%s, %s)", LogText(pszZone), LogText(pszHall))
}

int32_t CZarn::LoadLoadingBar()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService) return 0;
    ScopedScript script(m_pIService, RegularDataPath(m_pIService, "loadingbar.txt"));
    if (!script.Get()) {
        ClientLogPrintf("CZarn::LoadLoadingBar: OpenResourceScript(loadingbar.txt) fail!");
        return 0;
    }
    // Exactly one animation item; the script is closed on every way out.
    if (m_pIService->GetRootItemCount(script.Get()) != 1) return 0;
    RC_ITEM_NODE* pItem = m_pIService->GetRootItem(script.Get(), 0);
    if (!pItem || m_pIService->GetItemType(pItem) != RC_TYPE_ANIMATION) return 0;
    const int32_t nFrames = m_pIService->GetItemFrameCount(pItem);
    if (nFrames < 1) return 0;

    const std::string picture =
        RegularDataPath(m_pIService, m_pIService->GetItemGraphicFile(pItem));
    const Handle__ hGraphic = RegisteredPicture(picture);
    if (!IsValidHandle(hGraphic)) {
        ClientLogPrintf("CZarn::LoadLoadingBar: SmartReadResource(%s) fail!", picture.c_str());
        return 0;
    }
    CGAnimation* pBar = ItemAnimation(m_pIService, pItem, picture);
    pBar->SetGraphic(hGraphic);
    pBar->SetFrameCount(nFrames);
    pBar->SetFrameDelay(1000);
    if (!LayerPush(5, pBar)) {
        DeleteGraphicObject(pBar);
        return 0;
    }
    if (m_pLoadingBar) DeleteGraphicObject(m_pLoadingBar);
    m_pLoadingBar = pBar;
    return 1;
    ZARN_GUARD_END("CZarn::LoadLoadingBar")
}

Handle__ CZarn::BuildLoadingStepTaskSeuqnce(Handle__ hPrevious, int32_t nStep)
{
    ZARN_GUARD_BEGIN
    Handle__ hJob = CreateObjectWithHandle(OBJECT_KIND_JOB_LOADING);
    if (!IsValidHandle(hJob)) ThrowText("CreateObjectWithHandle fail!");
    auto* pJob = static_cast<JOB_LOADING*>(GetJobData(hJob));
    if (!pJob) ThrowText("GetHandleData fail!");
    pJob->nType = JOB_TYPE_LOADING;
    pJob->nStep = nStep;
    return ChainTask(hPrevious, hJob);
    ZARN_GUARD_END("CZarn::BuildLoadingStepTaskSeuqnce(%s, %d)", HandleToString(hPrevious), nStep)
}

Handle__ CZarn::ChainTask(Handle__ hPrevious, Handle__ hJob)
{
    Handle__ hTask = CreateObjectWithHandle(OBJECT_KIND_TASK);
    if (!IsValidHandle(hTask)) {
        ReleaseHandle(hJob);
        ThrowText("CreateObjectWithHandle fail!");
    }
    CTask* pTask = GetTaskData(hTask);
    if (!pTask) ThrowText("GetHandleData fail!");
    pTask->SetJob(hJob);
    if (!IsValidHandle(hPrevious)) {
        if (TaskAdd(hTask) != 0) {
            ReleaseHandle(hTask);
            return hPrevious;
        }
        return hTask;
    }
    CTask* pPrevious = GetTaskData(hPrevious);
    if (!pPrevious || pPrevious->DoAfterRun(hTask) != 0) {
        ReleaseHandle(hTask);
        return Handle__{};
    }
    return hTask;
}

Handle__ CZarn::ChainLoadingJob(Handle__ hPrevious, int32_t nJobType, intptr_t nValue)
{
    int32_t nKind = OBJECT_KIND_JOBHEADER;
    switch (nJobType) {
    case JOB_TYPE_SHOWGUI:
        nKind = OBJECT_KIND_JOB_SHOWGUI;
        break;
    case JOB_TYPE_ANICTRL:
        nKind = OBJECT_KIND_JOB_ANICTRL;
        break;
    case JOB_TYPE_SENDMESSAGE:
        nKind = OBJECT_KIND_JOB_SENDMESSAGE;
        break;
    default:
        break;
    }
    Handle__ hJob = CreateObjectWithHandle(nKind);
    if (!IsValidHandle(hJob)) ThrowText("CreateObjectWithHandle fail!");
    JOBHEADER* pJob = GetJobData(hJob);
    if (!pJob) ThrowText("GetHandleData fail!");
    pJob->nType = nJobType;
    switch (nJobType) {
    case JOB_TYPE_SHOWGUI: {
        auto* pShow = static_cast<JOB_SHOWGUI*>(pJob);
        pShow->pObject = m_pLoadingBar;
        pShow->bShow = static_cast<int32_t>(nValue);
        break;
    }
    case JOB_TYPE_ANICTRL: {
        auto* pStep = static_cast<JOB_ANICTRL*>(pJob);
        pStep->pAnimation = static_cast<CGAnimation*>(m_pLoadingBar);
        pStep->nFrameStep = static_cast<int32_t>(nValue);
        break;
    }
    case JOB_TYPE_SENDMESSAGE: {
        auto* pSend = static_cast<JOB_SENDMESSAGE*>(pJob);
        pSend->pObject = this;
        pSend->nMessage = static_cast<int32_t>(nValue);
        break;
    }
    default:
        break;
    }
    return ChainTask(hPrevious, hJob);
}

int32_t CZarn::ScheduleInitResourceLoading()
{
    ZARN_GUARD_BEGIN
    // The loading music first; every later task runs after the one before has finished.
    Handle__ hTask = CreatePlayBGMTask(3);
    if (!IsValidHandle(hTask)) ThrowText("CreateObjectWithHandle fail!");
    if (TaskAdd(hTask) != 0) {
        ReleaseHandle(hTask);
        return 0;
    }
    m_bTableLoading = 1;
    hTask = ChainLoadingJob(hTask, JOB_TYPE_SHOWGUI, 1);
    if (!IsValidHandle(hTask)) return 0;
    hTask = BuildLoadingStepTaskSeuqnce(hTask, 0);
    if (!IsValidHandle(hTask)) return 0;
    for (int32_t nStep = 1; nStep < kLoadingSteps; ++nStep) {
        hTask = ChainLoadingJob(hTask, JOB_TYPE_ANICTRL, 1);
        if (!IsValidHandle(hTask)) return 0;
        hTask = BuildLoadingStepTaskSeuqnce(hTask, nStep);
        if (!IsValidHandle(hTask)) return 0;
    }
    hTask = ChainLoadingJob(hTask, JOB_TYPE_LOAD_INITIAL_DATA, 0);
    if (!IsValidHandle(hTask)) return 0;
    hTask = ChainLoadingJob(hTask, JOB_TYPE_ANICTRL, 1);
    if (!IsValidHandle(hTask)) return 0;
    hTask = ChainLoadingJob(hTask, JOB_TYPE_SHOWGUI, 0);
    if (!IsValidHandle(hTask)) return 0;
    hTask = ChainLoadingJob(hTask, JOB_TYPE_SENDMESSAGE, GUIM_DATA_LOADED);
    return IsValidHandle(hTask) ? 1 : 0;
    ZARN_GUARD_END("CZarn::ScheduleInitResourceLoading")
}

void CZarn::Loading(int32_t nStep)
{
    ZARN_GUARD_BEGIN
    // Each loader writes its own line on a failure; the chain goes on with the next step.
    int32_t bDone = 1;
    // Step 0 the discards, steps 1-4 a seat's hand and wall pictures. Pictures that the installation
    // cannot give (a script the loaders refuse by a thrown text) are logged with their step, and
    // the table loads on without them rather than ending the program.
    try {
        switch (nStep) {
        case 0:
            bDone = LoadDiscardTiles();
            break;
        case 1:
            bDone = LoadMyOwnHandTiles();
            bDone &= LoadMyOwnStockpileTiles();
            break;
        case 2:
            bDone = LoadImmediateSuccessorHandTiles();
            bDone &= LoadImmediateSuccessorStockpileTiles();
            break;
        case 3:
            bDone = LoadOppositionHandTiles();
            bDone &= LoadOppositionStockpileTiles();
            break;
        case 4:
            bDone = LoadPredecessorHandTiles();
            bDone &= LoadPredecessorStockpileTiles();
            break;
        case 6:
            bDone = LoadLicenseLevelUp();
            break;
        default:
            break;
        }
    } catch (const CTextException& e) {
        ClientLogPrintf("CZarn::Loading(%d): %s", nStep, e.Text());
        bDone = 0;
    }
    m_nLastLoadingStep = nStep;
    ++m_nLoadingStepsRun;
    if (!bDone)
        ClientLogPrintf("CZarn::Loading(%d): a step of the table's pictures was not loaded", nStep);
    ZARN_GUARD_END("CZarn::Loading(%d)", nStep)
}

void CZarn::LoadInitialData()
{
    ZARN_GUARD_BEGIN
    // Each loader logs what it misses; the results are not looked at.
    LoadDice();
    LoadWindTileForSequence();
    LoadPersonalInformation();
    LoadOption();
    LoadGameSettingInfo();
    LoadMahJongOption();
    LoadMoneyResult();
    LoadSystemSetting();
    LoadActiveDrawButton();
    LoadQuitButton();
    LoadCurtain();
    m_nLastLoadingStep = kLoadingSteps;
    ++m_nLoadingStepsRun;
    ZARN_GUARD_END("CZarn::LoadInitialData")
}
