// The game object's side of the creator's dialogs: in launch mode 1 the game settings open first
// and their OK enters the table; in launch mode 4 the score detail of the active game score is
// the whole window.
#include "dialogs/DialogSupport.h"
#include "dialogs/GameSettingRules.h"
#include "foundation/LogForward.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/Task.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGuard.h"

namespace {

// The detail window shows the score read-only.
constexpr int32_t kDetailWindowDisabled[] = {1081, 1032, 1036, 1040, 1044, 1048, 1052,
                                             1056, 1060, 1064, 1033, 1037, 1041, 1045,
                                             1049, 1053, 1057, 1061, 1065, 1082, 1};

} // namespace

int32_t CZarn::OpenGameSettingDialog()
{
    ZARN_GUARD_BEGIN
    // Without its script the start goes on without the dialog, as a table without settings.
    if (!guiCreateDialog(IDC_GAME_SETTING, this, GameSettingProc)) {
        ClientLogPrintf("CZarn::OpenGameSettingDialog: no game settings dialog");
        return 0;
    }
    m_pGameSettingDlg = guiDialogBox(IDC_GAME_SETTING, this, GameSettingProc);
    return 1;
    ZARN_GUARD_END("CZarn::OpenGameSettingDialog")
}

int32_t CZarn::OpenScoreDetailDialog()
{
    ZARN_GUARD_BEGIN
    if (!FillScoreDetailFromActiveScore())
        ClientLogPrintf("CZarn::OpenScoreDetailDialog: no active game score");
    if (!guiCreateDialog(IDC_SCORE_DETAIL, this, ScoreDetailProc)) {
        ClientLogPrintf("CZarn::OpenScoreDetailDialog: no score detail dialog");
        return 0;
    }
    CGDialog* pDialog = guiDialogBox(IDC_SCORE_DETAIL, this, ScoreDetailProc);
    m_pScoreDetailDlg = pDialog;
    pDialog->SetPosition(0, 0, 0);
    for (int32_t nID : kDetailWindowDisabled) EnableItem(pDialog, nID, 0);
    return 1;
    ZARN_GUARD_END("CZarn::OpenScoreDetailDialog")
}

int32_t CZarn::OnCreatorDialogResult(intptr_t wParam)
{
    ZARN_GUARD_BEGIN
    const int32_t nID = GUI_COMMAND_ID(wParam);
    const int32_t nCode = GUI_COMMAND_CODE(wParam);
    if (nID == IDC_GAME_SETTING && nCode == DIALOG_RESULT_OK) {
        m_bGameSettingConfirmed = 1;
        if (m_bJoinAnswerPending == 1) SendJoinAnswer();
        if (LoadLoadingBar() == 0) return 1;
        if (LoadRoomBackground(g_GameOption.szZoneName, g_GameOption.szHallName) == 0) return 1;
        ScheduleInitResourceLoading();
        return 1;
    }
    if ((nID == IDC_GAME_SETTING && nCode == DIALOG_RESULT_CANCEL) || nID == IDC_SCORE_DETAIL) {
        // The detail dialog opened from the settings reports to the settings dialog, never here.
        Handle__ hJob = CreateObjectWithHandle(OBJECT_KIND_JOBHEADER);
        JOBHEADER* pJob = GetJobData(hJob);
        Handle__ hTask = CreateObjectWithHandle(OBJECT_KIND_TASK);
        CTask* pTask = GetTaskData(hTask);
        if (!pJob || !pTask) ThrowText("CreateObjectWithHandle fail!");
        pJob->nType = JOB_TYPE_QUIT;
        pTask->SetJob(hJob);
        TaskAdd(hTask);
        return 1;
    }
    return 0;
    ZARN_GUARD_END("CZarn::OnCreatorDialogResult(%d)", static_cast<int>(wParam))
}
