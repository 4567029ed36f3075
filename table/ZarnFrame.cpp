// The start of a table and the frame: OnInitial, UpdateData, UpdateGraphic, UpdateInput, the
// widgets' update pass and OnExit.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/ShownWidgets.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"

namespace {

// Milliseconds between two passes of key repeat.
constexpr uint32_t KEY_REPEAT_INTERVAL = 300;

} // namespace

int CZarn::OnInitial()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService) {
        ClientLogPrintf("CZarn::OnInitial: m_pIService is NULL!");
        return 0;
    }
    // The service answers 0 for a setting that is "ON".
    g_bBGM = m_pIService->BGMConfig() == 0 ? 1 : 0;
    g_bSoundEffect = m_pIService->SoundEffectConfig() == 0 ? 1 : 0;
    g_bSpeechEffect = m_pIService->SpeechEffectConfig() == 0 ? 1 : 0;
    g_bFunnyAnimation = m_pIService->FunnyAnimationConfig() == 0 ? 1 : 0;
    g_bChatBubble = m_pIService->ChatBubbleConfig() == 0 ? 1 : 0;
    g_bSystemCursor = 1;
    g_bMoneyDisplayTotal = m_pIService->MoneyDisplayConfig() == 1 ? 1 : 0;
    // Read back what the last run saved, so that the exit does not overwrite it with 0.
    g_nSpeechTone = m_pIService->SpeechToneConfig();

    const uint16_t wKey = m_pIService->MakeColor(0, 255, 0);
    switch (m_eExecuteMode) {
    case EXECUTE_CREATE:
        m_pScreenBuffer = m_pIService->CreateScreenBuffer(800, 600, wKey);
        m_pIService->SetScreenBuffer(m_pScreenBuffer);
        LoadBackground("opening.bmp");
        OpenGameSettingDialog();
        m_pIService->ShowWindow_(1);
        break;
    case EXECUTE_JOIN:
    case EXECUTE_MATCH:
        m_pScreenBuffer = m_pIService->CreateScreenBuffer(800, 600, wKey);
        m_pIService->SetScreenBuffer(m_pScreenBuffer);
        LoadLoadingBar();
        LoadRoomBackground(g_strZoneName.GetString(), g_strHallName.GetString());
        ScheduleInitResourceLoading();
        m_pIService->ShowWindow_(1);
        break;
    case EXECUTE_DETAIL: {
        LoadBackground("opening.bmp");
        OpenScoreDetailDialog();
        CGObject* pDialog = m_pScoreDetailDlg;
        // Without the dialog the frame keeps the table's size.
        const int32_t nWidth = pDialog ? (pDialog->GetWidth() + 1) / 2 * 2 : 800;
        const int32_t nHeight = pDialog ? pDialog->GetHeight() : 600;
        m_pScreenBuffer = m_pIService->CreateScreenBuffer(nWidth, nHeight, wKey);
        m_pIService->SetScreenBuffer(m_pScreenBuffer);
        m_pIService->ShowWindow_(1);
        if (pDialog)
            m_pIService->MoveWindow_(m_pIService->GetScreenWidth() / 2 - nWidth / 2,
                                     m_pIService->GetScreenHeight() / 2 - nHeight / 2, nWidth,
                                     nHeight);
        break;
    }
    default:
        ClientLogPrintf("m_eExecuteMode unknow");
        return 0;
    }
    m_dwLastTime = m_pIService->StartElapsedTime();
    return 1;
    ZARN_GUARD_END("CZarn::OnInitial")
}

void CZarn::UpdateData()
{
    ZARN_GUARD_BEGIN
    const uint32_t dwNow = m_pIService ? m_pIService->StartElapsedTime() : m_dwLastTime;
    const uint32_t dwElapsed = dwNow - m_dwLastTime;
    m_dwLastTime = dwNow;
    guiAdvanceTick(dwElapsed);
    TaskUpdate();
    ProcessNetMessage();
    UpdateHandleTick(dwElapsed);
    ProcessGraphic(dwElapsed);
    guiDispatchMessages();
    guiRunTimers();
    ZARN_GUARD_END("CZarn::UpdateData")
}

void CZarn::ProcessGraphic(uint32_t dwElapsed)
{
    ZARN_GUARD_BEGIN
    // The toolkit keeps the shown widgets of the list apart, in the list's order, so that the
    // walk does not have to reach every widget made to test its flag.
    ShownWidgets().UpdateAll(static_cast<int32_t>(dwElapsed), &LastGraphicObject);
    ZARN_GUARD_END("CZarn::ProcessGraphic(%u)", dwElapsed)
}

void CZarn::UpdateGraphic()
{
    ZARN_GUARD_BEGIN
    if (m_bSceneStopped == 0) UpdateSceneAnimation(0);
    if (m_pScreenBuffer) DrawLayers(m_pScreenBuffer, nullptr);
    ZARN_GUARD_END("CZarn::UpdateGraphic")
}

void CZarn::UpdateInput()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService) return;
    const uint32_t dwNow = m_pIService->StartElapsedTime();
    if (dwNow - m_dwLastPollTime <= KEY_REPEAT_INTERVAL) return;
    for (const POLLING_KEY& key : m_lstPollingKey) {
        if (!key.bPushed || !key.pTarget) continue;
        if ((static_cast<uint32_t>(m_pIService->GetKeyState_(key.nKey)) & 0xFFFF0000u) == 0)
            continue;
        if (key.pTarget != guiGetFocus()) continue;
        guiSendMessage(key.pTarget, GUIM_KEYDOWN, key.nKey, 0);
        guiSendMessage(key.pTarget, GUIM_KEYUP, key.nKey, 0);
    }
    m_dwLastPollTime = dwNow;
    ZARN_GUARD_END("CZarn::UpdateInput")
}

void CZarn::OnExit()
{
    ZARN_GUARD_BEGIN
    if (IsOwnAccountListed()) {
        if (m_pIService) m_pIService->SaveSpeechToneConfig(g_nSpeechTone);
    } else {
        ClientLogPrintf("CZarn::OnExit: QueryUser my account fail!");
    }
    Release();
    ZARN_GUARD_END("CZarn::OnExit")
}
