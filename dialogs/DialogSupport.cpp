/*
 * Gives dialog procedures their common operations on controls, timers, numbered texts, results and
 * avatar pictures. Controls are addressed by dialog and ID, and their texts, checks and frames
 * travel as GUI messages. Numbered texts come from the service, and their conversions are checked
 * before they are used as formats. The delayed OK button needs the dialog's procedure to take
 * part: HideOkForThreeSeconds starts the timer, and the procedure has to call RevealOk when
 * TIMER_SHOW_OK fires. Avatar widgets made by AttachAvatarLayers are detached and deleted by
 * ClearAvatarViewer.
 */
#include "dialogs/DialogSupport.h"

#include "gui/Animation.h"
#include "gui/Factory.h"
#include "gui/GCheckBox.h"
#include "gui/GImage.h"
#include "gui/GObject.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "foundation/Handle.h"
#include "foundation/LogForward.h"
#include "table/Zarn.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

CZarn* DialogGame(CGObject* pDialog)
{
    // The search starts at the dialog itself, and a null dialog gives null.
    for (CGObject* p = pDialog; p; p = p->GetParent())
        if (CZarn* pGame = dynamic_cast<CZarn*>(p)) return pGame;
    return nullptr;
}

CMJService* DialogService()
{
    // Stays null when the query sets nothing, so callers have to check the result.
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    return pService;
}

void SetItemText(CGObject* pDialog, int32_t nID, const char* pszText)
{
    guiSendDlgItemMessage(pDialog, nID, GUIM_SETTEXT, 0,
                          reinterpret_cast<intptr_t>(pszText ? pszText : ""));
}

void SetItemText(CGObject* pDialog, int32_t nID, const std::string& strText)
{
    SetItemText(pDialog, nID, strText.c_str());
}

std::string GetItemText(CGObject* pDialog, int32_t nID, int32_t nBufferSize)
{
    if (!guiGetDlgItem(pDialog, nID) || nBufferSize <= 0) return std::string();
    // One byte more than the control is told about, and zeroed again after the call, so the text
    // ends inside the buffer even when the control fills all nBufferSize bytes.
    std::vector<char> buffer(static_cast<size_t>(nBufferSize) + 1, '\0');
    guiSendDlgItemMessage(pDialog, nID, GUIM_GETTEXT, nBufferSize,
                          reinterpret_cast<intptr_t>(buffer.data()));
    buffer.back() = '\0';
    return buffer.data();
}

void ShowItem(CGObject* pDialog, int32_t nID, int32_t bShow)
{
    guiShowWindow(guiGetDlgItem(pDialog, nID), bShow);
}

void EnableItem(CGObject* pDialog, int32_t nID, int32_t bEnable)
{
    guiEnableWindow(guiGetDlgItem(pDialog, nID), bEnable);
}

void SetCheck(CGObject* pDialog, int32_t nID, int32_t nState)
{
    guiSendDlgItemMessage(pDialog, nID, GCBM_SETCHECK, nState, 0);
}

int32_t GetCheck(CGObject* pDialog, int32_t nID)
{
    // 0 already means on, so a missing control needs a value of its own; ClickSingleBox in the
    // game settings ignores anything but 0 and 1.
    if (!guiGetDlgItem(pDialog, nID)) return -1;
    return static_cast<int32_t>(guiSendDlgItemMessage(pDialog, nID, GCBM_GETCHECK, 0, 0));
}

void SetFrame(CGObject* pDialog, int32_t nID, int32_t nFrame)
{
    guiSendDlgItemMessage(pDialog, nID, GAM_SETFRAME, nFrame, 0);
}

int32_t GetFrame(CGObject* pDialog, int32_t nID)
{
    if (!guiGetDlgItem(pDialog, nID)) return 0;
    return static_cast<int32_t>(guiSendDlgItemMessage(pDialog, nID, GAM_GETFRAME, 0, 0));
}

void PressItem(CGObject* pDialog, int32_t nID)
{
    CGObject* pItem = guiGetDlgItem(pDialog, nID);
    if (!pItem) return;
    guiSendMessage(pItem, GUIM_LBUTTONDOWN, 0, 0);
    // The item may be gone with its dialog's end; look it up again.
    if (CGObject* pAgain = guiGetDlgItem(pDialog, nID))
        guiSendMessage(pAgain, GUIM_LBUTTONUP, 0, 0);
}

void RestartTimer(CGObject* pDialog, int32_t nID, uint32_t dwInterval)
{
    StopTimer(pDialog, nID);
    guiSetTimer(pDialog, nID, dwInterval, nullptr);
}

void StopTimer(CGObject* pDialog, int32_t nID)
{
    // Kills until guiKillTimer stops returning 1, so several timers under one ID all go.
    while (guiKillTimer(pDialog, nID) == 1) {}
}

void PostDialogResult(CGObject* pDialog, int32_t nResourceID, int32_t nCode)
{
    // The parent is read from the dialog, so the result is posted before the dialog is ended, as
    // EndWith does.
    if (!pDialog) return;
    guiPostMessage(pDialog->GetParent(), GUIM_COMMAND, GUI_MAKECOMMAND(nResourceID, nCode),
                   reinterpret_cast<intptr_t>(pDialog));
}

std::string LoadNumberedText(int32_t nID)
{
    CMJService* pService = DialogService();
    if (!pService) return std::string();
    char szText[4096] = {};
    if (pService->LoadRCString(nID, szText, sizeof szText) <= 0) return std::string();
    // Ends even a text that fills the whole buffer, which limits it to 4095 bytes.
    szText[sizeof szText - 1] = '\0';
    return szText;
}

// pszSignature has one letter per argument, such as dd for two integers, and must describe what is
// really passed, since nothing checks it at compile time. A format that does not match is refused
// before vsnprintf, where it would be undefined behaviour.
bool FormatNumberedText(std::string& strOut, int32_t nID, const char* pszSignature, ...)
{
    strOut.clear();
    const std::string strFormat = LoadNumberedText(nID);
    if (strFormat.empty()) return false;
    if (!FormatMatches(strFormat.c_str(), pszSignature)) {
        ClientLogPrintf("numbered text %d does not match its arguments (%s)", nID,
                        pszSignature ? pszSignature : "");
        return false;
    }
    char szOut[4096];
    va_list args;
    va_start(args, pszSignature);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::vsnprintf(szOut, sizeof szOut, strFormat.c_str(), args);
#pragma GCC diagnostic pop
    va_end(args);
    if (n < 0) return false;
    // vsnprintf cuts a longer result to 4095 bytes and still terminates it.
    strOut = szOut;
    return true;
}

void ShowCountDownText(CGObject* pDialog, int32_t nID, int32_t nSeconds)
{
    std::string strText;
    // Without a usable text 49 the control keeps its former caption.
    if (FormatNumberedText(strText, 49, "d", nSeconds)) SetItemText(pDialog, nID, strText);
}

void HideOkForThreeSeconds(CGObject* pDialog)
{
    RestartTimer(pDialog, TIMER_SHOW_OK, 3000);
    ShowItem(pDialog, 0, 0);
}

void RevealOk(CGObject* pDialog)
{
    ShowItem(pDialog, 0, 1);
    // One firing is enough; the timer would otherwise go on until killed.
    StopTimer(pDialog, TIMER_SHOW_OK);
}

USER* UserOfWind(CZarn* pGame, int32_t nWind, PLAYER** ppPlayer)
{
    PLAYER* pPlayer = pGame ? pGame->QueryPlayerByWind(nWind) : nullptr;
    // Handed out even when no user is found, so the caller can fall back to the player's own
    // nickname.
    if (ppPlayer) *ppPlayer = pPlayer;
    return pPlayer ? pGame->QueryUser(pPlayer->m_strAccount.GetString()) : nullptr;
}

void ClearAvatarViewer(CGObject* pDialog, int32_t nViewerID)
{
    auto* pViewer = dynamic_cast<CGViewer*>(guiGetDlgItem(pDialog, nViewerID));
    if (!pViewer) return;
    // Collected first, because DetachAll empties the viewer's list, and deleted last, so the
    // viewer holds no deleted widget.
    std::vector<CGObject*> attached;
    for (int32_t i = 0; i < pViewer->GetAttachedCount(); ++i)
        attached.push_back(pViewer->GetAttached(i));
    pViewer->DetachAll();
    for (CGObject* pWidget : attached) DeleteGraphicObject(pWidget);
}

int32_t AttachAvatarLayers(CGObject* pDialog, int32_t nViewerID, USER& user,
                           bool (*pfnSkip)(int32_t nLayer), int32_t nOffsetX, int32_t nOffsetY)
{
    auto* pViewer = dynamic_cast<CGViewer*>(guiGetDlgItem(pDialog, nViewerID));
    if (!pViewer) return 0;
    int32_t nAttached = 0;
    for (int32_t i = 0; i < user.aAvatarLayer.Size_() && i < 100; ++i) {
        const USER_AVATAR_LAYER& layer = user.aAvatarLayer[i];
        if (!IsValidHandle(layer.hPicture) || (pfnSkip && pfnSkip(i)) || layer.nFrameCount <= 0)
            continue;
        auto* pWidget = static_cast<CGAnimation*>(CreateObject(OBJECT_KIND_ANIMATION));
        if (!pWidget) {
            ClientLogPrintf("Memory allocate fail!");
            continue;
        }
        // One more reference for the widget, as the user's layer keeps the same picture handle.
        AddReference(layer.hPicture);
        pWidget->SetGraphic(layer.hPicture);
        pWidget->SetParent(pViewer);
        pWidget->SetText("Avatar layer");
        // The ID is the layer's index, not its place among the attached: if only layers 0 and 2
        // pass, the IDs are 0 and 2 and the result is 2.
        pWidget->SetID(i);
        pWidget->SetPosition(layer.x - nOffsetX, layer.y - nOffsetY, 0);
        pWidget->SetWidth(layer.nWidth);
        pWidget->SetHeight(layer.nFrameHeight);
        pWidget->SetFrameCount(layer.nFrameCount);
        pWidget->SetFrameDelay(1);
        pWidget->Show(1);
        pViewer->Attach(pWidget);
        ++nAttached;
    }
    return nAttached;
}
