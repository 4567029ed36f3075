// Construction and release of the game object.
#include "table/Zarn.h"

#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/play/FontList.h"
#include "table/protocol/Package.h"

#include <algorithm>
#include <vector>

namespace {

void GameJobHandler(CTask* pTask, JOBHEADER* pJob, void* pContext)
{
    static_cast<CZarn*>(pContext)->ExecuteGameJob(pTask, pJob);
}

// The tasks that wait on the run-after list of a listed task (and those waiting on them): no
// list holds them yet, so only their own handle keeps them. Leaders come before their followers.
void CollectWaitingTasks(CTask* pTask, std::vector<Handle__>& waiting)
{
    for (const Handle__& hFollower : *pTask) {
        CTask* pFollower = GetTaskData(hFollower);
        if (!pFollower || pFollower->GetStatus() != TASK_SUSPENDED) continue;
        if (std::find(waiting.begin(), waiting.end(), hFollower) != waiting.end()) continue;
        waiting.push_back(hFollower);
        CollectWaitingTasks(pFollower, waiting);
    }
}

void FreePackages(CList_<CPackage*>& queue)
{
    while (!queue.empty()) {
        CPackage* pPackage = queue.front();
        queue.pop_front();
        delete pPackage;
    }
}

} // namespace

CZarn::CZarn()
{
    m_aryLayer.Alloc_(LAYER_COUNT);
    m_aryPlayer.Alloc_(PLAYER_SEAT_COUNT);
    guiSetLayerTable(&m_aryLayer);
    ResourceRegistryInit();
    ResetGameSetting();

    SetPosition(0, 0, 0);
    m_pfnCallback = &CZarn::MessageProc;
    m_pfnDefaultCallback = &CZarn::MessageProc;
    SetID(ZARN_ROOT_ID);
    m_strGameCode = ZARN_GAME_CODE;
    m_pfnHandClicked = &CZarn::DiscardModule;

    // The factory makes the game's records, and every task and job of the toolkit's builders
    // is made through the factory, so that the release finds each in exactly one list.
    SetGameRecordHooks(&MakeGameRecord, &FreeGameUserRecord);
    SetGameFontHooks(&ZarnCreatePointFont, &ZarnDeleteFont);
    SetTaskObjectMaker(&CZarn::CreateObjectWithHandle);
    m_TaskLists.SetGameJobHandler(&GameJobHandler, this);
}

CZarn::~CZarn()
{
    try {
        Release();
    } catch (...) {
        // Logged by the guard; a destructor never throws.
    }
    SetTaskObjectMaker(nullptr);
    SetGameRecordHooks(nullptr, nullptr);
}

void CZarn::Release()
{
    ZARN_GUARD_BEGIN
    // Tasks first: each list gives up its reference, which frees the task; the jobs are left
    // to the factory's sweep below, so that nothing is freed twice.
    std::vector<Handle__> waiting;
    for (int32_t nList = 0; nList < CTaskLists::LIST_COUNT; ++nList)
        for (const Handle__& hTask : m_TaskLists.GetList(nList))
            if (CTask* pTask = GetTaskData(hTask)) CollectWaitingTasks(pTask, waiting);
    m_TaskLists.Clear();
    for (const Handle__& hTask : waiting)
        if (GetTaskData(hTask)) ReleaseHandle(hTask);
    FreePackages(m_lstReceived);
    FreePackages(m_lstSend);

    for (LAYER& layer : m_aryLayer)
        for (CList_<CGObject*>& list : layer.aList) list.clear();
    if (guiGetLayerTable() == &m_aryLayer) guiSetLayerTable(nullptr);
    m_aryLayer.Free_();

    if (m_pScreenBuffer && m_pIService) m_pIService->ReleaseScreenBuffer(m_pScreenBuffer);
    m_pScreenBuffer = nullptr;

    ClearUserList();

    if (IsValidHandle(m_hBGM)) {
        if (m_pIService) m_pIService->ReleaseSound(m_hBGM);
        m_hBGM = Handle__{};
    }

    for (CGObject*& pPicture : m_apDiscardPicture) {
        if (pPicture) DeleteGraphicObject(pPicture);
        pPicture = nullptr;
    }
    ReleaseAllObjects();
    ReleaseFontList();
    for (CGObject** ppWidget : {&m_pToolTip,
                                &m_pLoadingBar,
                                &m_pBackground,
                                &m_pCapture,
                                &m_pGameSettingDlg,
                                &m_pOptionDlg,
                                &m_pActionChoiceDlg,
                                &m_pGameSettingInfoDlg,
                                &m_pMoneyResultDlg,
                                &m_pSystemSettingIcon,
                                &m_pSystemSettingIcon2,
                                &m_pSystemSettingDlg,
                                &m_pPrivateGameAcceptDlg,
                                &m_pCycleResultDlg,
                                &m_pGuildCycleResultDlg,
                                &m_pQuitButton,
                                &m_pUserListDlg,
                                &m_pWaitAcceptDlg,
                                &m_pBuyTokenDlg,
                                &m_pBuyFailDlg,
                                &m_pShuffleDlg,
                                &m_pEffectDlg,
                                &m_pSpeechDlg,
                                &m_pPersonalRecordDlg,
                                &m_pLuckyTileDlg,
                                &m_pActiveDrawButton,
                                &m_pLicenceDlg,
                                &m_pCurtainDlg,
                                &m_pRibbonDlg,
                                &m_pScoreDetailDlg})
        *ppWidget = nullptr;
    m_aryPlayer.Free_();
    m_aryDealWidget.Free_();
    m_lstPollingKey.clear();
    m_nPressX = m_nPressY = 0;

    for (TEMPER_ENTRY& entry : m_vecTemper)
        if (IsValidHandle(entry.hGraphic)) ReleaseHandle(entry.hGraphic);
    m_vecTemper.clear();

    ResourceRegistryRelease();

    // The posted messages, timers and modal stack go with the widgets; the service stays
    // for whatever the destructor still releases.
    guiResetState();
    guiSetService(m_pIService);
    ZARN_GUARD_END("CZarn::Release")
}
