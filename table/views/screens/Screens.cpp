// The game object's side of the screens that come and go with the game: the game-setting
// information with its countdown, the action choice at loading, the money result, the
// private-game acceptance and the wait for it, the cycle results, the token purchase and its
// failure, the rise of the stake, a player's record and the lucky tile. Each screen is a dialog
// of its own procedure, built at its first request and handed out again by its id.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "table/DialogProcs.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/views/screens/Screens.h"

namespace {

constexpr int32_t IDC_MAHJONG_OPTION = 2527;

constexpr ZARN_SCREEN kMoneyResult{IDC_MONEY_RESULT, MoneyResultProc, &CZarn::m_pMoneyResultDlg,
                                   SCREEN_MODELESS, 1};
constexpr ZARN_SCREEN kPrivateGameAccept{2626, PrivateGameAcceptProc,
                                         &CZarn::m_pPrivateGameAcceptDlg, SCREEN_MODELESS, 1};
constexpr ZARN_SCREEN kCycleResult{2649, CycleResultProc, &CZarn::m_pCycleResultDlg,
                                   SCREEN_MODELESS, 1};
constexpr ZARN_SCREEN kCycleResultGuild{2666, CycleResultGuildProc, &CZarn::m_pGuildCycleResultDlg,
                                        SCREEN_MODELESS, 1};
constexpr ZARN_SCREEN kWaitAccept{2712, WaitAcceptProc, &CZarn::m_pWaitAcceptDlg, SCREEN_MODELESS,
                                  1};
constexpr ZARN_SCREEN kBuyToken{2718, BuyTokenProc, &CZarn::m_pBuyTokenDlg, SCREEN_MODAL, 1};
constexpr ZARN_SCREEN kBuyFail{2725, BuyFailProc, &CZarn::m_pBuyFailDlg, SCREEN_MODAL, 1};
constexpr ZARN_SCREEN kRiseStake{2726, RiseStakeProc, nullptr, SCREEN_MODAL, 0};
constexpr ZARN_SCREEN kPersonalRecord{2690, PersonalRecordProc, &CZarn::m_pPersonalRecordDlg,
                                      SCREEN_MODELESS, 0};
constexpr ZARN_SCREEN kLuckyTile{2781, LuckyTileProc, &CZarn::m_pLuckyTileDlg, SCREEN_MODELESS, 0};

// Notification codes to the screens.
constexpr int32_t NOTIFY_COUNTDOWN_START = 4;
constexpr int32_t NOTIFY_COUNTDOWN_STOP = 5;
constexpr int32_t NOTIFY_CANDIDATES = 7;

} // namespace

CGObject* CZarn::OpenScreen(const ZARN_SCREEN& screen, CGObject* pParent)
{
    // The dialog is had first without showing it, so that a screen whose script is missing
    // writes its line and is left out instead of stopping the caller.
    const int32_t bWasVisible = [&] {
        CGObject* pKept = screen.pMember ? this->*screen.pMember : nullptr;
        return pKept && pKept->IsVisible() == 1 ? 1 : 0;
    }();
    CGObject* pDialog = guiCreateDialog(screen.nID, pParent, screen.pfnProc);
    if (!pDialog) {
        ClientLogPrintf("CZarn: guiCreateDialog(%d) fail!", screen.nID);
        return nullptr;
    }
    if (screen.pMember) this->*screen.pMember = pDialog;
    if (screen.eKind == SCREEN_MODAL) {
        guiDialogBox(screen.nID, pParent, screen.pfnProc);
    } else if (!bWasVisible) {
        // A screen that is up already is not set up a second time: its timers and widgets stay
        // as they are, and it only takes the focus again.
        pDialog->Show(1);
    }
    if (screen.bFocus) guiSetFocus(pDialog);
    return pDialog;
}

void CZarn::CloseScreen(CGObject* pDialog) { guiEndDialog(pDialog); }

int32_t CZarn::LoadGameSettingInfo()
{
    ZARN_GUARD_BEGIN
    m_pGameSettingInfoDlg = guiCreateDialog(IDC_GAME_SETTING_INFO, this, GameSettingInfoProc);
    if (!m_pGameSettingInfoDlg)
        ClientLogPrintf("CZarn::LoadGameSettingInfo: guiCreateDialog(%d) fail!",
                        IDC_GAME_SETTING_INFO);
    else
        m_pGameSettingInfoDlg->Show(0); // shown when the table has loaded
    return 1;
    ZARN_GUARD_END("CZarn::LoadGameSettingInfo")
}

int32_t CZarn::LoadMahJongOption()
{
    ZARN_GUARD_BEGIN
    // Run once modally and ended at once, so that the action choice is built before play.
    if (!guiCreateDialog(IDC_MAHJONG_OPTION, this, MahJongOptionProc)) {
        ClientLogPrintf("CZarn::LoadMahJongOption: guiCreateDialog(%d) fail!", IDC_MAHJONG_OPTION);
        return 1;
    }
    m_pActionChoiceDlg = guiDialogBox(IDC_MAHJONG_OPTION, this, MahJongOptionProc);
    guiEndDialog(m_pActionChoiceDlg);
    return 1;
    ZARN_GUARD_END("CZarn::LoadMahJongOption")
}

int32_t CZarn::LoadMoneyResult()
{
    ZARN_GUARD_BEGIN
    m_pMoneyResultDlg = guiCreateDialog(IDC_MONEY_RESULT, this, MoneyResultProc);
    if (!m_pMoneyResultDlg)
        ClientLogPrintf("CZarn::LoadMoneyResult: guiCreateDialog(%d) fail!", IDC_MONEY_RESULT);
    else
        m_pMoneyResultDlg->Show(0);
    return 1;
    ZARN_GUARD_END("CZarn::LoadMoneyResult")
}

void CZarn::StartGameSettingInfoCountDown(int32_t nSeconds)
{
    ZARN_GUARD_BEGIN
    SendRefresh(*this, m_pGameSettingInfoDlg, NOTIFY_COUNTDOWN_START, nSeconds);
    ZARN_GUARD_END("CZarn::StartGameSettingInfoCountDown(%d)", nSeconds)
}

void CZarn::StopGameSettingInfoCountDown()
{
    ZARN_GUARD_BEGIN
    SendRefresh(*this, m_pGameSettingInfoDlg, NOTIFY_COUNTDOWN_STOP);
    ZARN_GUARD_END("CZarn::StopGameSettingInfoCountDown")
}

void CZarn::UpdatePrivateGameAcceptCandidate()
{
    ZARN_GUARD_BEGIN
    // The chief sits at seat 0; candidate s is whoever sits at seat s + 1, so a joiner who takes
    // a seat left by a rejected one becomes that slot's candidate.
    for (int32_t s = 0; s < PRIVATE_CANDIDATE_COUNT; ++s) {
        const PLAYER& player = m_aryPlayer[static_cast<size_t>(s + 1)];
        g_astrCandidate[s] = player.m_bEmpty ? "" : player.m_strAccount.GetString();
    }
    SendRefresh(*this, m_pPrivateGameAcceptDlg, NOTIFY_CANDIDATES);
    ZARN_GUARD_END("CZarn::UpdatePrivateGameAcceptCandidate")
}

void CZarn::ActivateMoneyResult()
{
    ZARN_GUARD_BEGIN
    OpenScreen(kMoneyResult, this);
    ZARN_GUARD_END("CZarn::ActivateMoneyResult")
}

void CZarn::DeactivateMoneyResult()
{
    ZARN_GUARD_BEGIN
    // The money result closes through its own procedure, which prepares the next hand and
    // reports readiness; a hidden one has done that already.
    if (m_pMoneyResultDlg && m_pMoneyResultDlg->IsVisible() == 1)
        guiSendMessage(m_pMoneyResultDlg, 9, 0, 0);
    ZARN_GUARD_END("CZarn::DeactivateMoneyResult")
}

#define ZARN_SCREEN_PAIR(NAME, SCREEN_RECORD, MEMBER)                                              \
    void CZarn::Activate##NAME()                                                                   \
    {                                                                                              \
        ZARN_GUARD_BEGIN                                                                           \
        OpenScreen(SCREEN_RECORD, this);                                                           \
        ZARN_GUARD_END("CZarn::Activate" #NAME)                                                    \
    }                                                                                              \
    void CZarn::Deactivate##NAME()                                                                 \
    {                                                                                              \
        ZARN_GUARD_BEGIN                                                                           \
        CloseScreen(MEMBER);                                                                       \
        ZARN_GUARD_END("CZarn::Deactivate" #NAME)                                                  \
    }

ZARN_SCREEN_PAIR(PrivateGameAccept, kPrivateGameAccept, m_pPrivateGameAcceptDlg)
ZARN_SCREEN_PAIR(CycleResult, kCycleResult, m_pCycleResultDlg)
ZARN_SCREEN_PAIR(CycleResultGuild, kCycleResultGuild, m_pGuildCycleResultDlg)
ZARN_SCREEN_PAIR(WaitAccept, kWaitAccept, m_pWaitAcceptDlg)
ZARN_SCREEN_PAIR(BuyToken, kBuyToken, m_pBuyTokenDlg)
ZARN_SCREEN_PAIR(BuyFail, kBuyFail, m_pBuyFailDlg)
ZARN_SCREEN_PAIR(LuckyTile, kLuckyTile, m_pLuckyTileDlg)

void CZarn::ActivateRiseStake()
{
    ZARN_GUARD_BEGIN
    OpenScreen(kRiseStake, this);
    ZARN_GUARD_END("CZarn::ActivateRiseStake")
}

void CZarn::ActivatePersonalRecord()
{
    ZARN_GUARD_BEGIN
    OpenScreen(kPersonalRecord, m_pUserListDlg);
    ZARN_GUARD_END("CZarn::ActivatePersonalRecord")
}
