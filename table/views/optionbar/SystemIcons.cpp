// The table's permanent buttons outside the option bar: the two system-setting icons and the
// settings they lead to, the active-draw button and the quit panel.
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/PushButton.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/views/optionbar/ScriptHandle.h"
#include "table/messages/MessageSupport.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t IDC_SYSTEM_SETTING = 2611;
// This and ICON_POPUP must equal the item IDs in the icon script, from which MakeIcon takes each
// icon's ID.
constexpr int32_t ICON_SHOWN = 2609;
constexpr int32_t ICON_POPUP = 2610;
constexpr int32_t ICON_LAYER = 5;

// 1 while the pointer is over the pop-up icon.
int32_t g_bOverSystemSettingIcon2 = 0;

// One icon made from its script item: null when its picture or its files cannot be had.
CGObject* MakeIcon(CZarn& game, RC_ITEM_NODE* pItem, int32_t* pbFailed)
{
    CMJService* pService = game.m_pIService;
    Handle__ hPicture{};
    const char* pszFile = pService->GetItemGraphicFile(pItem);
    SmartReadResource(&hPicture, pszFile ? pszFile : "");
    if (!IsValidHandle(hPicture)) {
        *pbFailed = 1;
        return nullptr;
    }
    // QueryResourceFile is given no length, so both buffers get the full RESOURCE_MAX_PATH bytes.
    std::vector<char> graphicFile(RESOURCE_MAX_PATH, '\0');
    std::vector<char> alphaFile(RESOURCE_MAX_PATH, '\0');
    if (!QueryResourceFile(hPicture, graphicFile.data(), alphaFile.data())) {
        ReleaseHandle(hPicture);
        UnregResource(hPicture);
        *pbFailed = 1;
        return nullptr;
    }
    auto* pIcon = static_cast<CGPopupButton*>(CreateObject(OBJECT_KIND_POPUPBUTTON));
    if (!pIcon) {
        // The picture has not been given to an icon yet, so it is released here before the throw.
        ReleaseHandle(hPicture);
        ThrowText("Memory allocate fail!");
    }
    pIcon->SetGraphic(hPicture);
    pIcon->SetParent(&game);
    const char* pszCaption = pService->GetItemCaption(pItem);
    pIcon->SetText(pszCaption ? pszCaption : "");
    pIcon->SetID(pService->GetItemID(pItem));
    pIcon->SetPosition(pService->GetItemX(pItem), pService->GetItemY(pItem), 0);
    pIcon->SetWidth(pService->GetItemWidth(pItem));
    pIcon->SetHeight(pService->GetItemHeight(pItem));
    pIcon->SetFrameCount(pService->GetItemParam(pItem));
    pIcon->SetGraphicFile(graphicFile.data());
    pIcon->SetAlphaFile(alphaFile.data());
    pIcon->SetFocusable(1);
    // Runs after the picture, size, frame count and file names are set, so that it finds them in
    // place.
    pIcon->OnInit();
    const int nStyle = pService->GetItemStyle(pItem);
    pIcon->Show((nStyle & GS_VISIBLE) ? 1 : 0);
    if (nStyle & GS_DISABLE) pIcon->Enable(0);
    LayerPush(ICON_LAYER, pIcon);
    return pIcon;
}

} // namespace

// Without a service, or when the script is missing or does not hold exactly two items, this
// returns 1 and leaves the icons out; only an icon that cannot be made counts as a failure and
// gives 0. Item 0 becomes the first icon, item 1 the one ShowOptionIcon shows and hides.
int32_t CZarn::LoadSystemSetting()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService) return 1;
    SCRIPT_HANDLE script(SmartReadScript("systemsetting_icon_unicode.txt"),
                         SCRIPT_CLOSER{m_pIService});
    if (!script || m_pIService->GetRootItemCount(script.get()) != 2) return 1;
    int32_t bFailed = 0;
    for (int i = 0; i < 2; ++i) {
        RC_ITEM_NODE* pItem = m_pIService->GetRootItem(script.get(), i);
        CGObject* pIcon = pItem ? MakeIcon(*this, pItem, &bFailed) : nullptr;
        if (!pIcon) {
            bFailed = 1;
            break;
        }
        (i == 0 ? m_pSystemSettingIcon : m_pSystemSettingIcon2) = pIcon;
    }
    return bFailed ? 0 : 1;
    ZARN_GUARD_END("CZarn::LoadSystemSetting")
}

void CZarn::ShowOptionIcon(int32_t bShow)
{
    ZARN_GUARD_BEGIN
    if (m_pSystemSettingIcon2) guiShowWindow(m_pSystemSettingIcon2, bShow);
    ZARN_GUARD_END("CZarn::ShowOptionIcon(%s)", bShow ? "True" : "False")
}

// Hovering over the first icon shows the pop-up, and leaving either hides it. When the pointer
// moves from the first icon onto the pop-up, g_bOverSystemSettingIcon2 keeps it visible, which
// needs the pop-up's over notice to come before the first icon's leave notice.
void CZarn::SystemSettingIconCommand(int32_t nID, int32_t nCode)
{
    if (nID == ICON_SHOWN) {
        if (nCode == GUIN_POPUP_OVER)
            ShowOptionIcon(1);
        else if (nCode == GUIN_POPUP_LEAVE && !g_bOverSystemSettingIcon2)
            ShowOptionIcon(0);
    } else if (nID == ICON_POPUP) {
        if (nCode == GUIN_POPUP_OVER) {
            g_bOverSystemSettingIcon2 = 1;
        } else if (nCode == GUIN_POPUP_LEAVE || nCode == GUIN_CLICKED) {
            ShowOptionIcon(0);
            // Reset on a click too; a 1 left behind would stop the first icon's leave notice from
            // hiding the pop-up later.
            g_bOverSystemSettingIcon2 = 0;
            if (nCode == GUIN_CLICKED) ActivateSystemSettingDlg();
        }
    }
}

void CZarn::ActivateSystemSettingDlg()
{
    ZARN_GUARD_BEGIN
    m_pSystemSettingDlg = guiCreateDialog(IDC_SYSTEM_SETTING, this, SystemSettingProc);
    if (m_pSystemSettingDlg) m_pSystemSettingDlg->Show(1);
    ZARN_GUARD_END("CZarn::ActivateSystemSettingDlg")
}

// Applies the settings to the running table: the cursor, the seats' money and the music. The music
// comes last, so its early return skips nothing else.
void CZarn::UpdateSystemSetting()
{
    ZARN_GUARD_BEGIN
    if (m_pIService) m_pIService->ShowCursor_(g_bSystemCursor == 1 ? 1 : 0);
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT && nSeat < m_aryPlayer.Size_(); ++nSeat)
        UpdatePersonalMoney(nSeat);
    if (g_bBGM == 1) {
        // Outside phase 1 the music is left as it is.
        if (m_ePhase != 1) return;
        bool bReady = false;
        for (int32_t nSeat = 0; nSeat < m_aryPlayer.Size_(); ++nSeat)
            bReady = bReady || m_aryPlayer[nSeat].m_nWinPatternState != 0;
        // One seat with a nonzero m_nWinPatternState is enough to pass 2; with none, -1 is passed.
        RestartMusic(*this, bReady ? 2 : -1);
    } else {
        // The handle is kept after the stop; the background music job releases it before it plays
        // the next piece.
        if (m_pIService && IsValidHandle(m_hBGM)) m_pIService->StopSound(m_hBGM);
    }
    ZARN_GUARD_END("CZarn::UpdateSystemSetting")
}

int32_t CZarn::LoadActiveDrawButton()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService) return 0;
    SCRIPT_HANDLE script(SmartReadScript("active_draw.txt"), SCRIPT_CLOSER{m_pIService});
    // Only item 0 is used, so further items do no harm.
    if (!script || m_pIService->GetRootItemCount(script.get()) < 1) return 0;
    RC_ITEM_NODE* pItem = m_pIService->GetRootItem(script.get(), 0);
    CGObject* pButton = pItem ? CreatePushButton(pItem, this) : nullptr;
    if (!pButton) return 0;
    pButton->SetCallback(MahJongOptionButtonProc);
    LayerPush(ICON_LAYER, pButton);
    // Must be set before the call below, which returns without effect while the member is null.
    m_pActiveDrawButton = pButton;
    // Hidden and disabled until the server offers the draw.
    EnableActiveDrawButton(0);
    return 1;
    ZARN_GUARD_END("CZarn::LoadActiveDrawButton")
}

// Enabling and showing go together, and only the value 1 counts as on: 2 hides and disables the
// button just as 0 does. Exceptions are logged and thrown on, so the caller still sees them.
void CZarn::EnableActiveDrawButton(int32_t bEnable)
{
    try {
        if (!m_pActiveDrawButton) return;
        guiEnableWindow(m_pActiveDrawButton, bEnable == 1 ? 1 : 0);
        guiShowWindow(m_pActiveDrawButton, bEnable == 1 ? 1 : 0);
    } catch (const CTextException&) {
        ClientLogPrintf("CZarn::EnableActiveDrawButton catch exception!");
        throw;
    } catch (...) {
        ClientLogPrintf("CZarn::EnableActiveDrawButton(%s) catch unknow exception!",
                        bEnable == 1 ? "True" : "False");
        throw;
    }
}

// The quit button is a whole dialog with its own procedure, shown at once; 0 means it could not be
// created.
int32_t CZarn::LoadQuitButton()
{
    ZARN_GUARD_BEGIN
    m_pQuitButton = guiCreateDialog(IDC_QUIT, this, QuitProc);
    if (!m_pQuitButton) return 0;
    m_pQuitButton->Show(1);
    return 1;
    ZARN_GUARD_END("CZarn::LoadQuitButton")
}
