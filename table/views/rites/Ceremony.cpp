// The rank-level ceremony: the curtain comes down, the licence screen shows the new level with
// the ribbon, and the curtain rises when the licence screen ends. The screens are built once and
// only shown and hidden afterwards.
#include "table/Zarn.h"

#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/views/rites/RitesState.h"

namespace {

constexpr int32_t kCurtainComeDown = 30;
constexpr int32_t kCurtainRise = 29;

struct CURTAIN_SCRIPT {
    const char* pszFile;
    std::vector<CURTAIN_POINT>* pPath;
};
// Both loops of LoadCurtain run over this table, first to clear and then to fill, so a new path
// needs only a row here. The vectors are globals that the rows merely point at.
const CURTAIN_SCRIPT kCurtainScripts[] = {
    {"curtain_primary_trace_down.txt", &g_vecCurtainPrimaryDown},
    {"curtain_primary_trace_up.txt", &g_vecCurtainPrimaryUp},
    {"curtain_secondary_trace_down.txt", &g_vecCurtainSecondaryDown},
    {"curtain_secondary_trace_up.txt", &g_vecCurtainSecondaryUp},
};

} // namespace

// Builds the licence screen hidden. The result is 1 even when no dialog could be made, because
// ActivateLicense asks for it again before showing it.
int32_t CZarn::LoadLicenseLevelUp()
{
    ZARN_GUARD_BEGIN
    m_pLicenceDlg = guiCreateDialog(IDC_LICENSE, this, LicenseProc);
    if (m_pLicenceDlg) guiShowWindow(m_pLicenceDlg, 0);
    return 1;
    ZARN_GUARD_END("CZarn::LoadLicenseLevelUp")
}

int32_t CZarn::LoadCurtain()
{
    ZARN_GUARD_BEGIN
    m_pCurtainDlg = guiCreateDialog(IDC_CURTAIN, this, CurtainProc);
    if (m_pCurtainDlg) guiShowWindow(m_pCurtainDlg, 0);
    if (!m_pIService) return 0;
    // A second loading reads the paths afresh instead of running the curtain twice over.
    for (const CURTAIN_SCRIPT& script : kCurtainScripts) script.pPath->clear();
    for (const CURTAIN_SCRIPT& script : kCurtainScripts) {
        RC* pScript = SmartReadScript(script.pszFile);
        // A script that cannot be read ends the loading with 0. All four paths were cleared above,
        // so if the third script fails, the first two paths hold their points and the last two
        // stay empty.
        if (!pScript) return 0;
        const int nCount = m_pIService->GetRootItemCount(pScript);
        for (int i = 0; i < nCount; ++i) {
            RC_ITEM_NODE* pItem = m_pIService->GetRootItem(pScript, i);
            // A null item is passed over, so a path can hold fewer points than nCount.
            if (!pItem) continue;
            script.pPath->push_back({m_pIService->GetItemX(pItem), m_pIService->GetItemY(pItem)});
        }
        m_pIService->CloseResourceScript(pScript);
    }
    return 1;
    ZARN_GUARD_END("CZarn::LoadCurtain")
}

int32_t CZarn::IsLicenseLevelUpPending() { return m_bLevelUpPending; }

// Shows the licence screen once for each pending level-up: the flag is cleared on the way, so a
// second call returns at once until it is set again.
void CZarn::ActivateLicense()
{
    ZARN_GUARD_BEGIN
    if (m_bLevelUpPending != 1) return;
    // The member is replaced only by a real dialog, so a failed creation leaves the one made at
    // loading in use.
    if (CGObject* pDialog = guiCreateDialog(IDC_LICENSE, this, LicenseProc))
        m_pLicenceDlg = pDialog;
    m_bLevelUpPending = 0;
    if (m_pLicenceDlg) guiShowWindow(m_pLicenceDlg, 1);
    ZARN_GUARD_END("CZarn::ActivateLicense")
}

void CZarn::DeactivateLicense()
{
    ZARN_GUARD_BEGIN
    // Only a shown screen ends: its end raises the curtain.
    if (m_pLicenceDlg && m_pLicenceDlg->IsVisible() == 1) guiEndDialog(m_pLicenceDlg);
    ZARN_GUARD_END("CZarn::DeactivateLicense")
}

// Builds the curtain now if the loading left none, and shows the window before it is told to come
// down.
void CZarn::DropCurtain()
{
    ZARN_GUARD_BEGIN
    if (!m_pCurtainDlg) m_pCurtainDlg = guiCreateDialog(IDC_CURTAIN, this, CurtainProc);
    if (!m_pCurtainDlg) return;
    guiShowWindow(m_pCurtainDlg, 1);
    SendRefresh(*this, m_pCurtainDlg, kCurtainComeDown);
    ZARN_GUARD_END("CZarn::DropCurtain")
}

void CZarn::RiseCurtain()
{
    ZARN_GUARD_BEGIN
    SendRefresh(*this, m_pCurtainDlg, kCurtainRise);
    ZARN_GUARD_END("CZarn::RiseCurtain")
}

void CZarn::ReleaseColoredRibbon()
{
    ZARN_GUARD_BEGIN
    if (CGObject* pDialog = guiCreateDialog(IDC_COLORED_RIBBON, this, ColoredRibbonProc))
        m_pRibbonDlg = pDialog;
    if (m_pRibbonDlg) guiShowWindow(m_pRibbonDlg, 1);
    ZARN_GUARD_END("CZarn::ReleaseColoredRibbon")
}

// Puts the quit question. The result 1 means only that the question was put, not that the player
// agreed: the answer arrives in OnRitesCommand, where code 0 quits.
int32_t CZarn::AskQuitQuestion()
{
    if (!guiCreateDialog(IDC_MESSAGE_BOX, this, MessageBoxProc)) return 0;
    char szText[1024] = {};
    if (m_pIService) m_pIService->LoadRCString(251, szText, sizeof szText);
    // Set before guiDialogBox opens the box, since the dialog shares this global for its text.
    // Without the service the text is empty.
    g_strMessageBoxText = szText;
    guiDialogBox(IDC_MESSAGE_BOX, this, MessageBoxProc);
    return 1;
}

int32_t CZarn::OnRitesCommand(intptr_t wParam)
{
    const int32_t nID = GUI_COMMAND_ID(wParam);
    const int32_t nCode = GUI_COMMAND_CODE(wParam);
    if (nID == IDC_MESSAGE_BOX) {
        // The quit question: OK leaves the table, Cancel stays.
        if (nCode == 0) QuitGame();
        return 1;
    }
    // The licence screen's command raises the curtain whatever its code, which completes what
    // DropCurtain began.
    if (nID == IDC_LICENSE) {
        RiseCurtain();
        return 1;
    }
    return 0;
}

int32_t CZarn::OnRitesNotice(intptr_t wParam, intptr_t lParam)
{
    // Answers only the end of the quit button's movement: its two inner buttons are enabled then,
    // and every other notice gives 0 as not handled.
    if (wParam != IDC_QUIT || !lParam) return 0;
    const GUI_NOTIFY* pNotify = reinterpret_cast<const GUI_NOTIFY*>(lParam);
    if (pNotify->nCode != GUIN_MOVE_DONE || !m_pQuitButton) return 0;
    for (const int32_t nID : {2669, 2670})
        if (CGObject* pButton = guiGetDlgItem(m_pQuitButton, nID)) guiEnableWindow(pButton, 1);
    return 1;
}
