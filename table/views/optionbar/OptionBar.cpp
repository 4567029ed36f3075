// The game object's side of the option bar: the temper entries, the option bar itself with the
// buttons the server's messages switch on and off, the Function, Query, Effect and Speech
// buttons and the dialogs they open, and the chat line's focus.
#include "foundation/LogForward.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/views/optionbar/ScriptHandle.h"

#include <memory>

namespace {

enum OPTION_CONTROL : int32_t {
    IDC_PUSHBUTTON_OPTION_FUNCTION = 2411,
    IDC_PUSHBUTTON_OPTION_AUTO = 2415,
    IDC_PUSHBUTTON_OPTION_PAUSE = 2416,
};
constexpr int32_t IDC_OPTION = 2400;
constexpr int32_t IDC_MAHJONG_OPTION = 2527;
constexpr int32_t OPTION_NOTIFY_CHAT = 15;
constexpr int32_t BUTTON_SET_STATE = 201;
constexpr int32_t CHARACTER_WITHOUT_SPEECH = 98;

const char* TrueFalse(int32_t bValue) { return bValue == 1 ? "True" : "False"; }

// One of the bar's buttons enabled or disabled; a missing button is logged.
void EnableBarButton(CZarn& game, int32_t nID, int32_t bEnable, const char* pszMissing)
{
    // Without a bar there is nothing to switch, and no log line is written.
    if (!game.m_pOptionDlg) return;
    CGObject* pButton = guiGetDlgItem(game.m_pOptionDlg, nID);
    if (!pButton) {
        // The caller's text is the format string, so it must hold exactly one %s, for the state.
        ClientLogPrintf(pszMissing, TrueFalse(bEnable));
        return;
    }
    guiEnableWindow(pButton, bEnable);
}

// A list dialog of the option bar opened under the root widget and shown.
CGObject* OpenListDialog(CZarn& game, int32_t nID, GUICALLBACK pfnProc)
{
    CGObject* pDialog = guiCreateDialog(nID, &game, pfnProc);
    if (pDialog) pDialog->Show(1);
    return pDialog;
}

// Null is accepted, so the click handlers can close lists that were never opened.
void EndDialog(CGObject*& pDialog)
{
    if (pDialog) guiEndDialog(pDialog);
}

} // namespace

// Builds the temper list from its script, lets the lobby's texts replace captions, then opens the
// option bar. A missing service, script or dialog gives 0; when only the dialog fails, the entries
// stay in the list.
int32_t CZarn::LoadOption()
{
    ZARN_GUARD_BEGIN
    if (!m_pIService) return 0;
    SCRIPT_HANDLE script(SmartReadScript("temper_ex_data_unicode.txt"), SCRIPT_CLOSER{m_pIService});
    if (!script) return 0;
    const int nItems = m_pIService->GetRootItemCount(script.get());
    for (int i = 0; i < nItems; ++i) {
        // A missing item is skipped, so an entry's index can differ from its script position.
        // Clicks use the index, while the server and the lobby use nNumber.
        RC_ITEM_NODE* pItem = m_pIService->GetRootItem(script.get(), i);
        if (!pItem) continue;
        TEMPER_ENTRY entry;
        const char* pszFile = m_pIService->GetItemGraphicFile(pItem);
        SmartReadResource(&entry.hGraphic, pszFile ? pszFile : "");
        const char* pszCaption = m_pIService->GetItemCaption(pItem);
        entry.strText = pszCaption ? pszCaption : "";
        entry.nNumber = m_pIService->GetItemID(pItem);
        m_vecTemper.push_back(entry);
    }
    script.reset();
    // The lobby's own texts replace the captions of their emotes.
    const int nLobby = m_pIService->GetTemperDataCount();
    // This must follow the script loop, as UpdateTemperData only changes entries already in the
    // list. When GetTemperData gives 0 or less the text is skipped and the script's caption stays.
    for (int i = 0; i < nLobby; ++i) {
        int nNumber = 0;
        char szText[4096] = {};
        if (m_pIService->GetTemperData(i, &nNumber, szText, sizeof szText) <= 0) continue;
        szText[sizeof szText - 1] = '\0';
        UpdateTemperData(nNumber, szText);
    }
    m_pOptionDlg = guiCreateDialog(IDC_OPTION, this, OptionProc);
    if (!m_pOptionDlg) return 0;
    m_pOptionDlg->Show(1);
    for (int32_t nID : {2407, 2408, 2410, 2411, 2412, 2413, 2414, 2415, 2416})
        if (CGObject* pControl = guiGetDlgItem(m_pOptionDlg, nID)) pControl->SetTabStop(0);
    return 1;
    ZARN_GUARD_END("CZarn::LoadOption")
}

// Changes the first entry with this number and returns 1, or 0 when there is none. With duplicate
// numbers the later entries keep their text.
int32_t CZarn::UpdateTemperData(int32_t nID, const char* pszText)
{
    ZARN_GUARD_BEGIN
    if (!pszText) return 0;
    for (TEMPER_ENTRY& entry : m_vecTemper)
        if (entry.nNumber == nID) {
            entry.strText = pszText;
            return 1;
        }
    return 0;
    ZARN_GUARD_END("CZarn::UpdateTemperData(%d, %s)", nID, LogText(pszText))
}

int32_t CZarn::GetTemperCount() { return static_cast<int32_t>(m_vecTemper.size()); }

Handle__ CZarn::GetTemperData(int32_t nIndex)
{
    if (nIndex < 0 || nIndex >= GetTemperCount()) return Handle__{0, -1, 0};
    return m_vecTemper[static_cast<size_t>(nIndex)].hGraphic;
}

// The returned text belongs to the entry, so it should not be kept across UpdateTemperData; an
// index outside the list gives null.
const char* CZarn::TemperDesc(int32_t nIndex)
{
    ZARN_GUARD_BEGIN
    if (nIndex < 0 || nIndex >= GetTemperCount()) return nullptr;
    return m_vecTemper[static_cast<size_t>(nIndex)].strText.GetString();
    ZARN_GUARD_END("CZarn::TemperDesc(%d)", nIndex)
}

// Turns the clicked position into the entry's own number and text for the request; an index
// outside the list does nothing.
void CZarn::TemperClicked(int32_t nIndex)
{
    ZARN_GUARD_BEGIN
    if (nIndex < 0 || nIndex >= GetTemperCount()) return;
    const TEMPER_ENTRY& entry = m_vecTemper[static_cast<size_t>(nIndex)];
    RequestToPlayTemper(entry.nNumber, entry.strText.GetString());
    ZARN_GUARD_END("CZarn::TemperClicked(%d)", nIndex)
}

void CZarn::EnableOptionButton_Pause(int32_t bEnable)
{
    ZARN_GUARD_BEGIN
    EnableBarButton(*this, IDC_PUSHBUTTON_OPTION_PAUSE, bEnable,
                    "CZarn::EnableOptionButton_Pause(%s) guiGetDlgItem(m_pOptionDlg, "
                    "IDC_PUSHBUTTON_OPTION_PAUSE) fail!");
    ZARN_GUARD_END("CZarn::EnableOptionButton_Pause(%s)", TrueFalse(bEnable))
}

void CZarn::EnableOptionButton_ServerTakeOver(int32_t bEnable)
{
    ZARN_GUARD_BEGIN
    EnableBarButton(*this, IDC_PUSHBUTTON_OPTION_AUTO, bEnable,
                    "CZarn::EnableOptionButton_ServerTakeOver(%s) guiGetDlgItem(m_pOptionDlg, "
                    "IDC_PUSHBUTTON_OPTION_AUTO) fail!");
    ZARN_GUARD_END("CZarn::EnableOptionButton_ServerTakeOver(%s)", TrueFalse(bEnable))
}

void CZarn::EnableOptionButton_Function(int32_t bEnable)
{
    ZARN_GUARD_BEGIN
    EnableBarButton(*this, IDC_PUSHBUTTON_OPTION_FUNCTION, bEnable,
                    "CZarn::EnableOptionButton_Function(%s) "
                    "guiGetDlgItem(IDC_PUSHBUTTON_OPTION_FUNCTION) fail!");
    ZARN_GUARD_END("CZarn::EnableOptionButton_Function(%s)", TrueFalse(bEnable))
}

void CZarn::SetOptionButtonState(int32_t nID, int32_t nState)
{
    if (m_pOptionDlg) guiSendDlgItemMessage(m_pOptionDlg, nID, BUTTON_SET_STATE, nState, 0);
}

int32_t CZarn::IsOptionButton_FunctionEnable()
{
    ZARN_GUARD_BEGIN
    CGObject* pButton = guiGetDlgItem(m_pOptionDlg, IDC_PUSHBUTTON_OPTION_FUNCTION);
    return pButton && pButton->IsVisible() == 1 && pButton->IsEnabled() == 1 ? 1 : 0;
    ZARN_GUARD_END("CZarn::IsOptionButton_FunctionEnable")
}

int32_t CZarn::IsActionChoiceVisible()
{
    return m_pActionChoiceDlg && m_pActionChoiceDlg->IsVisible() == 1 ? 1 : 0;
}

// Opens the action choice only while seat 0 holds a hand of 3n + 2 tiles, the size at which a
// discard is due in mahjong: 14, 11, 8, 5 or 2. A hand of 13 (13 % 3 = 1) returns at once. The
// offered actions come from the bits of m_dwOptionFunctions.
void CZarn::OptionFunctionClicked()
{
    ZARN_GUARD_BEGIN
    if (m_aryPlayer[0].m_nPrivateHandCount % 3 != 2) return;
    int32_t* pFlag = m_MahJongOption.bFlag;
    // Flags from an earlier opening are wiped first, so that none of them can offer an action
    // again.
    for (int i = 0; i < OPTION_FLAG_COUNT; ++i) pFlag[i] = 0;
    // Reads bit n of the mask as 0 or 1. A mask of 0x0C has bits 2 and 3 set, so bit(3) is 1 and
    // bit(4) is 0.
    auto bit = [&](int n) { return (m_dwOptionFunctions >> n) & 1u ? 1 : 0; };
    pFlag[OPTION_DISCARD] = bit(OPTION_TYPE_DISCARD);
    pFlag[OPTION_WIN] = bit(2) | bit(3) | bit(4);
    pFlag[OPTION_ADDED_KONG] = bit(OPTION_TYPE_ADDED_KONG);
    pFlag[OPTION_CONCEALED_KONG] = bit(OPTION_TYPE_CONCEALED_KONG);
    pFlag[OPTION_EXPOSED_KONG] = bit(OPTION_TYPE_EXPOSED_KONG);
    // Bits 8 to 10 share one flag, as the three win bits do above: a mask of 0x200 sets only bit 9
    // and still gives 0 | 1 | 0 = 1.
    pFlag[OPTION_CHOW] = bit(8) | bit(9) | bit(10);
    pFlag[OPTION_PUNG] = bit(OPTION_TYPE_PUNG);
    pFlag[OPTION_READY] = bit(OPTION_TYPE_READY);
    pFlag[OPTION_READY_SHOWN] = bit(OPTION_TYPE_READY_SHOWN);
    pFlag[OPTION_PASS] = bit(OPTION_TYPE_PASS);
    bool bAny = false;
    // Only flags up to OPTION_READY_SHOWN count; one with a higher index does not open the dialog
    // on its own.
    for (int i = 0; i <= OPTION_READY_SHOWN; ++i) bAny = bAny || pFlag[i] == 1;
    if (!bAny) return;
    m_pActionChoiceDlg = guiCreateDialog(IDC_MAHJONG_OPTION, this, MahJongOptionProc);
    if (!m_pActionChoiceDlg) return;
    m_pActionChoiceDlg->Show(1);
    guiSetFocus(m_pActionChoiceDlg);
    ZARN_GUARD_END("CZarn::OptionFunctionClicked")
}

void CZarn::ActivateUserList()
{
    ZARN_GUARD_BEGIN
    m_pUserListDlg = OpenListDialog(*this, IDC_USER_LIST, UserListProc);
    ZARN_GUARD_END("CZarn::ActivateUserList")
}

void CZarn::DeactivateUserList()
{
    ZARN_GUARD_BEGIN
    EndDialog(m_pUserListDlg);
    ZARN_GUARD_END("CZarn::DeactivateUserList")
}

void CZarn::ActivateEffect()
{
    ZARN_GUARD_BEGIN
    m_pEffectDlg = OpenListDialog(*this, IDC_EFFECT_LIST, EffectListProc);
    ZARN_GUARD_END("CZarn::ActivateEffect")
}

void CZarn::DeactivateEffect()
{
    ZARN_GUARD_BEGIN
    EndDialog(m_pEffectDlg);
    ZARN_GUARD_END("CZarn::DeactivateEffect")
}

// The configured tone is taken over before the dialog is created, and only when it is 0 to 3;
// otherwise the last tone stays. That range is what fits below the voice in RequestToPlaySpeech
// (16 * 3 = 48, less than 64).
void CZarn::ActivateSpeech()
{
    ZARN_GUARD_BEGIN
    if (m_pIService) {
        const int nTone = m_pIService->SpeechToneConfig();
        if (nTone >= 0 && nTone <= 3) g_nSpeechTone = nTone;
    }
    m_pSpeechDlg = OpenListDialog(*this, IDC_SPEECH, SpeechProc);
    ZARN_GUARD_END("CZarn::ActivateSpeech")
}

void CZarn::DeactivateSpeech()
{
    ZARN_GUARD_BEGIN
    EndDialog(m_pSpeechDlg);
    ZARN_GUARD_END("CZarn::DeactivateSpeech")
}

// Closes the other two lists before opening its own, as the effect and speech buttons do, so that
// they replace one another.
void CZarn::OptionQueryClicked()
{
    ZARN_GUARD_BEGIN
    DeactivateEffect();
    DeactivateSpeech();
    ActivateUserList();
    guiSetFocus(nullptr);
    ZARN_GUARD_END("CZarn::OptionQueryClicked")
}

void CZarn::OptionEffectClicked()
{
    ZARN_GUARD_BEGIN
    DeactivateUserList();
    DeactivateSpeech();
    ActivateEffect();
    guiSetFocus(nullptr);
    ZARN_GUARD_END("CZarn::OptionEffectClicked")
}

// The character is checked before any list is closed, so a failed lookup or a character without
// speech leaves the open lists as they are.
void CZarn::OptionSpeechClicked()
{
    ZARN_GUARD_BEGIN
    USER* pUser = QueryUser(m_strMyAccount.GetString());
    if (!pUser) {
        ClientLogPrintf("CZarn::OptionSpeechClicked: QueryUser(%s) fail!",
                        m_strMyAccount.GetString());
        return;
    }
    if (pUser->HasRecord()) {
        g_nSpeechVoice = VoiceOfCharacter(pUser->vRecord[DB_CHARACTER]);
        if (pUser->vRecord[DB_CHARACTER] == CHARACTER_WITHOUT_SPEECH) return;
    } else {
        // Character 1 is not among the voice 1 characters, so this gives 0, the voice
        // RequestToPlaySpeech also falls back to.
        g_nSpeechVoice = VoiceOfCharacter(1);
        ClientLogPrintf("CZarn::OptionSpeechClicked: pUser->vRecord.Size_()=%d",
                        pUser->vRecord.Size_());
    }
    DeactivateUserList();
    DeactivateEffect();
    ActivateSpeech();
    guiSetFocus(nullptr);
    ZARN_GUARD_END("CZarn::OptionSpeechClicked")
}

// Focuses the bar, then sends it a notification under the root's ID with the chat code, as if the
// root widget had reported it.
void CZarn::FocusChatLine()
{
    ZARN_GUARD_BEGIN
    if (!m_pOptionDlg) return;
    guiSetFocus(m_pOptionDlg);
    GUI_NOTIFY notify{this, ZARN_ROOT_ID, OPTION_NOTIFY_CHAT, 0, 0};
    guiSendMessage(m_pOptionDlg, GUIM_NOTIFY, ZARN_ROOT_ID, reinterpret_cast<intptr_t>(&notify));
    ZARN_GUARD_END("CZarn::FocusChatLine")
}

void CZarn::SendChatLine(const char* pszLine)
{
    ZARN_GUARD_BEGIN
    if (!pszLine || !*pszLine) return;
    // One slash followed by other text runs a command: "/abc" passes "abc" on. "//abc" and a lone
    // "/" go out as chat, slashes included.
    if (pszLine[0] == '/' && pszLine[1] != '/' && pszLine[1] != '\0')
        ExecCommand(pszLine + 1);
    else
        Chat(pszLine);
    ZARN_GUARD_END("CZarn::SendChatLine(%s)", LogText(pszLine))
}
