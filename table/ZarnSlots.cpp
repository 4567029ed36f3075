// The client interface's plain operations: accessors, attachments, the system-setting flags, the
// game-setting setters, the redraw flag, and the root widget's empty slots.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"

// Mostly reads and writes of a single value, but the state behind them lives in three places:
// members of the object, the globals of the game settings and system flags, and the log target
// reached through free functions. The attach calls swap a pointer and hand back the old one, so a
// caller can restore it later; they release nothing. Setters store and do not redraw or send. The
// screen bits are null until both a service and a screen buffer exist.
uint16_t* CZarn::GetScreenBits()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService || !m_pScreenBuffer) return nullptr;
    return m_pIService->GetScreenBufferBits(m_pScreenBuffer);
    ZARN_GUARD_END("CZarn::GetScreenBits")
}

uint32_t CZarn::SetUserData(uint32_t dwValue)
{
    uint32_t dwPrevious = m_dwUserData;
    m_dwUserData = dwValue;
    return dwPrevious;
}

int CZarn::IsQuitGame() { return m_bQuitting; }

CLogW32* CZarn::AttachLog(CLogW32* pLog)
{
    CLogW32* pPrevious = GetClientLogTarget();
    // Null leaves the current log in place, so a null argument merely queries it and cannot detach
    // it.
    if (pLog) SetClientLogTarget(pLog);
    return pPrevious;
}

CLogW32* CZarn::GetLog() { return GetClientLogTarget(); }

CMJService* CZarn::AttachServiceInterface(CMJService* pService)
{
    CMJService* pPrevious = m_pIService;
    if (pService) {
        m_pIService = pService;
        // The gui code keeps its own service setting, so both have to change together or widgets
        // and game would use different services.
        guiSetService(pService);
    }
    return pPrevious;
}

CMJService* CZarn::GetServiceInterface() { return m_pIService; }

// Refuses EXECUTE_NONE alone, keeping the mode set before; other values are stored as given.
// OnDataLoaded reads the mode to decide whether the lobby is told of a new table.
int CZarn::ExecuteMode(int eMode)
{
    ZARN_GUARD_BEGIN
    if (eMode == EXECUTE_NONE) {
        ClientLogPrintf("CZarn::ExecuteMode eMode unknow");
        return 0;
    }
    m_eExecuteMode = eMode;
    return 1;
    ZARN_GUARD_END("CZarn::ExecuteMode(%d)", eMode)
}

int CZarn::GetExecuteMode() { return m_eExecuteMode; }

// The globals hold "enabled" while the answer is "disabled", and exactly 1 counts as enabled: 1
// gives 0, but 0 and 2 both give 1.
int CZarn::IsBGMDisabled() { return g_bBGM == 1 ? 0 : 1; }
int CZarn::IsSoundEffectDisabled() { return g_bSoundEffect == 1 ? 0 : 1; }
int CZarn::IsSpeechEffectDisabled() { return g_bSpeechEffect == 1 ? 0 : 1; }
int CZarn::IsFunnyAnimationDisabled() { return g_bFunnyAnimation == 1 ? 0 : 1; }
int CZarn::IsChatBubbleDisabled() { return g_bChatBubble == 1 ? 0 : 1; }
int CZarn::IsSystemCursorDisabled() { return g_bSystemCursor == 1 ? 0 : 1; }
// Not inverted like the flags before it: 1 gives 1, anything else 0.
int CZarn::IsMoneyDisplayTotal() { return g_bMoneyDisplayTotal == 1 ? 1 : 0; }

void CZarn::OnSetFocus() {}
void CZarn::OnKillFocus() {}

void CZarn::GameSettingItem1(uint16_t wValue) { g_GameSetting.wPrivateTable = wValue; }

void CZarn::GameSettingTableName(const char* pszName)
{
    ZARN_GUARD_BEGIN
    g_GameSetting.strTableName = pszName ? pszName : "";
    ZARN_GUARD_END("CZarn::GameSettingTableName(%s)", LogText(pszName))
}

void CZarn::GameSettingItem2(int32_t nValue) { g_GameSetting.nRangeLow = nValue; }
// Shares nRangeLow with GameSettingItem2, so the later call of the two wins.
void CZarn::GameSettingItem2b(int32_t nValue) { GameSettingItem2(nValue); }
void CZarn::GameSettingItem3(uint16_t wValue) { g_GameSetting.wItem3 = wValue; }
void CZarn::GameSettingItem4(uint16_t wValue) { g_GameSetting.wScoreTemplate = wValue; }
void CZarn::GameSettingItem5(uint16_t wValue) { g_GameSetting.wCountDown = wValue; }
void CZarn::GameSettingItem6(uint16_t wValue) { g_GameSetting.wItem6 = wValue; }
void CZarn::GameSettingItem7(int32_t nValue) { g_GameSetting.nItem7 = nValue; }

// Entries past GAME_OPTION_VALUE_COUNT are dropped, and a shorter list leaves the remaining slots
// as they were. Values are cut to 16 bits, so -1 is stored as 65535.
void CZarn::GameSettingOptionList(const int32_t* pnValues, int nCount)
{
    if (!pnValues) return;
    for (int i = 0; i < nCount && i < GAME_OPTION_VALUE_COUNT; ++i)
        g_GameSetting.awOptionList[i] = static_cast<uint16_t>(pnValues[i]);
}

void CZarn::GameSettingItem8(uint16_t wValue) { g_GameSetting.wItem8 = wValue; }
void CZarn::GameSettingItem9(uint16_t wValue) { g_GameSetting.wItem9 = wValue; }
void CZarn::GameSettingItem10(uint16_t wValue) { g_GameSetting.wItem10 = wValue; }
void CZarn::GameSettingItem11(uint16_t wValue) { g_GameSetting.wFlowerTiles = wValue; }

// Reading does not reset the flag; it stays up until ClearRedrawRequest.
int CZarn::IsRedrawRequested() { return m_bRedraw; }
void CZarn::ClearRedrawRequest() { m_bRedraw = 0; }

int32_t CZarn::Blt(SCREEN_BUFFER*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t,
                   uint8_t)
{
    return 0;
}

void CZarn::Update(int32_t) {}
void CZarn::OnFocus(CGObject*) {}
void CZarn::OnKillFocus(CGObject*) {}
void CZarn::ReservedNotify(int32_t) {}
