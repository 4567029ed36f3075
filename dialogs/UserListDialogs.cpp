// The option bar's dialogs: the user list with its mute boxes and the personal record it opens,
// the list of table effects, and the speech dialog's tone, emotion and phrase.
#include "dialogs/DialogGlobals.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/RecordTexts.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"

// Drives four dialogs whose message procedures share file-level globals. The user list pages
// through the game's users from one first index, writes its mute boxes back into the user records,
// and fills the record texts before it creates the personal record, which reads them on its init
// message. The effect list turns a clicked button's place in a table into the effect number it
// requests. The speech dialog cycles its choices, redraws the texts that depend on them and passes
// them to the game on confirmation.
int32_t g_nFirstUserListIndexInOnePage = 0;
// OpenRecord writes these texts before it creates the record, and ShowRecord reads them, so the
// record shows a snapshot of the user. The nickname is also the key by which ShowRecord finds the
// user again.
CString_ g_strRecordNickname;
CString_ g_strRecordTitle;
CString_ g_strRecordVoice;
CString_ g_strRecordPlayTime;
CString_ g_strRecordMoney;
CString_ g_strRecordGames;
CString_ g_strRecordField13;
CString_ g_strRecordField19;
CString_ g_strRecordWinRate;
CString_ g_strRecordRank;
CString_ g_strRecordGuild;
// Emotion and phrase run from 0 to 3. SpeechProc does not reset them on opening, so the values of
// the last visit appear again.
int32_t g_nSpeechEmotion = 0;
int32_t g_nSpeechPhrase = 0;

namespace {

// Row r has its name at 2672 + 2r and its mute box one above: row 3 uses 2678 and 2679. The last
// box is 2687, just below kPrevious.
constexpr int32_t kFirstName = 2672; // name, mute box per row
constexpr int32_t kRows = 8;
constexpr int32_t kPrevious = 2688;
constexpr int32_t kNext = 2689;
constexpr int32_t kTimerAvatar = 1026;
constexpr int32_t kRecordViewer = 2002;

// The personal record's controls with the texts they show, in order.
struct RECORD_LINE {
    int32_t nID;
    // Points at the global itself, so ShowRecord gets the text the global holds at that moment.
    CString_* pText;
};
const RECORD_LINE kRecordLines[] = {
    {2006, &g_strRecordNickname}, {2003, &g_strRecordTitle},   {2637, &g_strRecordVoice},
    {2638, &g_strRecordPlayTime}, {2639, &g_strRecordMoney},   {2640, &g_strRecordGames},
    {2641, &g_strRecordField13},  {2642, &g_strRecordField19}, {2644, &g_strRecordWinRate},
    {2645, &g_strRecordRank},     {2646, &g_strRecordGuild},
};

} // namespace

void UpdateUserListItem(CGObject* pDialog, int32_t nNameID, const char* pszNickname,
                        int32_t nCheckID, int32_t bIgnored)
{
    ZGUARD_BEGIN
    SetItemText(pDialog, nNameID, pszNickname);
    // The box shows the opposite of the flag: 1 clears it, and any other value ticks it.
    SetCheck(pDialog, nCheckID, bIgnored == 1 ? 0 : 1);
    // UpdateUserList hides the controls of all rows first, so a filled row has to be shown again.
    ShowItem(pDialog, nNameID, 1);
    ShowItem(pDialog, nCheckID, 1);
    ZGUARD_END(ClientLogPrintf, "UpdateUserListItem(%p, %d, %s, %d, %s)",
               static_cast<void*>(pDialog), nNameID, pszNickname ? pszNickname : "NULL", nCheckID,
               bIgnored ? "True" : "False")
}

// Hides all sixteen row controls, then fills rows until the page or the user count runs out, so a
// short page keeps no names from the one before. With a first index of 8 and 11 users, rows 0 to 2
// show users 8 to 10 and the other five stay hidden.
void UpdateUserList(CGObject* pDialog)
{
    ZGUARD_BEGIN
    for (int32_t nID = kFirstName; nID < kFirstName + 2 * kRows; ++nID) ShowItem(pDialog, nID, 0);
    CZarn* pGame = DialogGame(pDialog);
    if (!pGame) return;
    for (int32_t r = 0; r < kRows && g_nFirstUserListIndexInOnePage + r < pGame->GetUserCount();
         ++r) {
        const int32_t nIndex = g_nFirstUserListIndexInOnePage + r;
        USER* pUser = pGame->QueryUser(nIndex);
        // A missing user ends the filling: earlier rows stay, this one and the later ones remain
        // hidden.
        if (!pUser) {
            ClientLogPrintf("UpdateUserList: CZarn::QueryUser(%d) fail!", nIndex);
            return;
        }
        UpdateUserListItem(pDialog, kFirstName + 2 * r, pUser->szNickname, kFirstName + 2 * r + 1,
                           pUser->bIgnored);
    }
    ZGUARD_END(ClientLogPrintf, "UpdateUserList(%p)", static_cast<void*>(pDialog))
}

// Returns 1 and the control ID of the visible name under the point. On a miss it returns 0 and
// leaves *pnID as it was; pnID may be null.
int32_t UserListNicknameHitTest(CGObject* pDialog, int32_t nX, int32_t nY, int32_t* pnID)
{
    ZGUARD_BEGIN
    for (int32_t r = 0; r < kRows; ++r) {
        CGObject* pName = guiGetDlgItem(pDialog, kFirstName + 2 * r);
        // Hidden names belong to rows without a user, so a click there must not open a record.
        if (!pName || pName->IsVisible() != 1) continue;
        if (guiPtInRect(pName->GetX(), pName->GetY(), pName->GetWidth(), pName->GetHeight(), nX,
                        nY) == 1) {
            if (pnID) *pnID = pName->GetID();
            return 1;
        }
    }
    return 0;
    ZGUARD_END(ClientLogPrintf, "UserListNicknameHitTest(%p, %d, %d, %p)",
               static_cast<void*>(pDialog), nX, nY, static_cast<void*>(pnID))
}

namespace {

void OpenRecord(CGObject* pDialog, int32_t nID)
{
    CZarn* pGame = DialogGame(pDialog);
    if (!pGame) return;
    // Undoes the row numbering, so nID must be a name's ID: 2678 gives (2678 - 2672) / 2 = row 3,
    // which is user 11 when the page starts at 8.
    const int32_t r = (nID - kFirstName) / 2;
    USER* pUser = pGame->QueryUser(g_nFirstUserListIndexInOnePage + r);
    if (!pUser) {
        ClientLogPrintf(
            "UserListProc: CZarn::QueryUser fail! g_nFirstUserListIndexInOnePage=%d nID=%d",
            g_nFirstUserListIndexInOnePage, nID);
        return;
    }
    const RECORD_TEXTS t = BuildRecordTexts(*pUser, RANK_RULE_PERSONAL_RECORD, "UserListProc");
    // The globals must be filled before the dialog is created, because its init message reads
    // them.
    g_strRecordNickname = pUser->szNickname;
    g_strRecordTitle = pUser->strTitle;
    g_strRecordVoice = t.strVoice.c_str();
    g_strRecordPlayTime = t.strPlayTime.c_str();
    g_strRecordMoney = t.strMoney.c_str();
    g_strRecordGames = t.strGames.c_str();
    g_strRecordField13 = t.strField13.c_str();
    g_strRecordField19 = t.strField19.c_str();
    g_strRecordWinRate = t.strWinRate.c_str();
    g_strRecordRank = t.strRank.c_str();
    g_strRecordGuild = t.strGuild.c_str();
    // The record is a child of the user list, shown over it.
    pGame->m_pPersonalRecordDlg = guiCreateDialog(IDC_PERSONAL_RECORD, pDialog, PersonalRecordProc);
    if (pGame->m_pPersonalRecordDlg) pGame->m_pPersonalRecordDlg->Show(1);
}

// ID 0 closes the list, an odd offset from kFirstName is a mute box, and two buttons turn the
// page. Other IDs, and a page step beyond either end, change nothing.
void UserListClick(CGObject* pDialog, int32_t nID)
{
    CZarn* pGame = DialogGame(pDialog);
    if (nID == 0) {
        guiEndDialog(pDialog);
    } else if (nID > kFirstName && nID < kFirstName + 2 * kRows && (nID - kFirstName) % 2 == 1) {
        // Integer division takes a box to the same row as its name: 2679 gives 7 / 2 = 3.
        const int32_t nIndex = g_nFirstUserListIndexInOnePage + (nID - kFirstName) / 2;
        USER* pUser = pGame ? pGame->QueryUser(nIndex) : nullptr;
        if (!pUser) {
            ClientLogPrintf("UserListProc: CZarn::QueryUser(%d) fail!", nIndex);
            return;
        }
        // Reverses the mapping of UpdateUserListItem: a cleared box stores 1, a ticked one 0.
        pUser->bIgnored = GetCheck(pDialog, nID) == 0 ? 1 : 0;
    } else if (nID == kPrevious && g_nFirstUserListIndexInOnePage - kRows >= 0) {
        // Opening sets the index to 0 and paging moves it by eight, so it stays a multiple of
        // eight; the test above stops it from going negative.
        g_nFirstUserListIndexInOnePage -= kRows;
        UpdateUserList(pDialog);
    } else if (nID == kNext && pGame &&
               g_nFirstUserListIndexInOnePage + kRows < pGame->GetUserCount()) {
        // Steps on only when the next page has at least one user. From index 0, 8 users fail the
        // test 8 < 8, while 9 users open a page with one row.
        g_nFirstUserListIndexInOnePage += kRows;
        UpdateUserList(pDialog);
    }
}

} // namespace

intptr_t UserListProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        // The index outlives the dialog, so it is reset before the first fill reads it.
        g_nFirstUserListIndexInOnePage = 0;
        UpdateUserList(pDialog);
        return 1;
    // Names are found by position on the button press, while boxes and buttons arrive as clicked
    // commands.
    case GUIM_LBUTTONDOWN: {
        int32_t nID = 0;
        if (UserListNicknameHitTest(pDialog, GUI_POINT_X(lParam), GUI_POINT_Y(lParam), &nID) == 1)
            OpenRecord(pDialog, nID);
        return 0;
    }
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) == GUIN_CLICKED)
            UserListClick(pDialog, GUI_COMMAND_ID(wParam));
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "UserListProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

namespace {

// Writes the prepared texts, then looks the user up by nickname for the avatar. Each early return
// leaves the texts in place and the avatar timer stopped.
void ShowRecord(CGObject* pDialog)
{
    for (const RECORD_LINE& line : kRecordLines)
        SetItemText(pDialog, line.nID, line.pText->GetString());
    StopTimer(pDialog, kTimerAvatar);
    CZarn* pGame = DialogGame(pDialog);
    USER* pUser = pGame ? pGame->QueryUserByNickname(g_strRecordNickname.GetString()) : nullptr;
    if (!pUser) return;
    // Clearing comes before the state test, so it also happens for a user whose avatar will not be
    // attached.
    ClearAvatarViewer(pDialog, kRecordViewer);
    CMJService* pService = DialogService();
    if (pUser->nAvatarState != 1 || !pService) return;
    // GetAvatarRect fills four values, but only the corner is needed to attach the layers.
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pService->GetAvatarRect(&nX, &nY, &nWidth, &nHeight);
    AttachAvatarLayers(pDialog, kRecordViewer, *pUser, nullptr, nX, nY);
    RestartTimer(pDialog, kTimerAvatar, 5);
}

} // namespace

intptr_t PersonalRecordProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        ShowRecord(pDialog);
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_ID(wParam) == 0 && GUI_COMMAND_CODE(wParam) == GUIN_CLICKED)
            guiEndDialog(pDialog);
        return 0;
    case GUIM_TIMER:
        return 0;
    case GUIM_ENDDIALOG:
        // Undoes what ShowRecord set up, the viewer's content and the timer.
        ClearAvatarViewer(pDialog, kRecordViewer);
        StopTimer(pDialog, kTimerAvatar);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "PersonalRecordProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

namespace {

// Escape on a key press ends the dialog through its OK button.
bool EscapePressed(CGObject* pDialog, intptr_t wParam)
{
    if (wParam != GAME_KEY_ESCAPE) return false;
    PressItem(pDialog, 0);
    return true;
}

// A button's place here is the effect number sent to the game, so the order must not change. The
// IDs are not consecutive: 2702 is effect 10 and 2929 is effect 11.
constexpr int32_t kEffectButtons[] = {2692, 2693, 2694, 2695, 2696, 2697,
                                      2698, 2699, 2700, 2701, 2702, 2929};

} // namespace

intptr_t EffectListProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_COMMAND: {
        if (GUI_COMMAND_CODE(wParam) != GUIN_CLICKED) return 0;
        const int32_t nID = GUI_COMMAND_ID(wParam);
        for (int32_t nEffect = 0; nEffect < static_cast<int32_t>(std::size(kEffectButtons));
             ++nEffect)
            if (kEffectButtons[nEffect] == nID) {
                // Without a game nothing is requested, but the list still closes.
                if (CZarn* pGame = DialogGame(pDialog)) pGame->RequestToPlayEffect(nEffect);
                guiEndDialog(pDialog);
                return 0;
            }
        if (nID == 0) guiEndDialog(pDialog);
        return 0;
    }
    case GUIM_KEYDOWN:
        // The helper's result is not used, so other keys are answered with 0 too, not with
        // GUI_NOT_HANDLED.
        EscapePressed(pDialog, wParam);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "EffectListProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}

// The voice picks the block of texts: 214 to 217 for voice 1, 210 to 213 for any other value.
// Voice 1 with tone 2 loads text 216; a tone outside 0 to 3 blanks the control.
void UpdateSpeechEditTone(CGObject* pDialog)
{
    ZGUARD_BEGIN
    const bool bValid = g_nSpeechTone >= 0 && g_nSpeechTone <= 3;
    SetItemText(pDialog, 2704,
                bValid ? LoadNumberedText((g_nSpeechVoice == 1 ? 214 : 210) + g_nSpeechTone) : "");
    ZGUARD_END(ClientLogPrintf, "UpdateSpeechEditTone(%p)", static_cast<void*>(pDialog))
}

// Emotion texts are 206 to 209 whatever the voice; a value out of range blanks the control.
void UpdateSpeechEditEmotion(CGObject* pDialog)
{
    ZGUARD_BEGIN
    const bool bValid = g_nSpeechEmotion >= 0 && g_nSpeechEmotion <= 3;
    SetItemText(pDialog, 2706, bValid ? LoadNumberedText(206 + g_nSpeechEmotion) : "");
    ZGUARD_END(ClientLogPrintf, "UpdateSpeechEditEmotion(%p)", static_cast<void*>(pDialog))
}

// The phrase code of the choices, 0 to 127; -1 when a choice is out of its range.
int32_t SpeechPhraseCode()
{
    for (int32_t n : {g_nSpeechTone, g_nSpeechEmotion, g_nSpeechPhrase})
        if (n < 0 || n > 3) return -1;
    if (g_nSpeechVoice < 0 || g_nSpeechVoice > 1) return -1;
    // Packs the choices as base-4 digits below the voice: voice 1, tone 2, emotion 0 and phrase 3
    // give ((1 * 4 + 2) * 4 + 0) * 4 + 3 = 99. The range checks keep codes distinct, since a tone
    // of 4 would equal tone 0 of the next voice.
    return ((g_nSpeechVoice * 4 + g_nSpeechTone) * 4 + g_nSpeechEmotion) * 4 + g_nSpeechPhrase;
}

void UpdateSpeechEditSpeech(CGObject* pDialog)
{
    ZGUARD_BEGIN
    const int32_t nCode = SpeechPhraseCode();
    // Codes 0 to 127 load texts 78 to 205, ending right below the emotion texts; code 99 loads
    // 177.
    SetItemText(pDialog, 2709, nCode < 0 ? std::string() : LoadNumberedText(78 + nCode));
    ZGUARD_END(ClientLogPrintf, "UpdateSpeechEditSpeech(%p)", static_cast<void*>(pDialog))
}

namespace {

// Cycles 0, 1, 2, 3, 0. The >= also brings a value above 3 back to 0, while a negative one climbs
// by one a click.
void NextChoice(int32_t& nValue) { nValue = nValue >= 3 ? 0 : nValue + 1; }

// The phrase text depends on every choice, so a new tone or emotion redraws it along with its own
// text.
void SpeechClick(CGObject* pDialog, int32_t nID)
{
    switch (nID) {
    case 2705:
        NextChoice(g_nSpeechTone);
        UpdateSpeechEditTone(pDialog);
        UpdateSpeechEditSpeech(pDialog);
        break;
    case 2707:
        NextChoice(g_nSpeechEmotion);
        UpdateSpeechEditEmotion(pDialog);
        UpdateSpeechEditSpeech(pDialog);
        break;
    case 2710:
        NextChoice(g_nSpeechPhrase);
        UpdateSpeechEditSpeech(pDialog);
        break;
    case 2711:
        // The voice is not among the arguments. The dialog closes even when there is no game to
        // ask.
        if (CZarn* pGame = DialogGame(pDialog))
            pGame->RequestToPlaySpeech(g_nSpeechTone, g_nSpeechEmotion, g_nSpeechPhrase);
        guiEndDialog(pDialog);
        break;
    case 0:
        guiEndDialog(pDialog);
        break;
    default:
        break;
    }
}

} // namespace

intptr_t SpeechProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        UpdateSpeechEditTone(pDialog);
        UpdateSpeechEditEmotion(pDialog);
        UpdateSpeechEditSpeech(pDialog);
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) == GUIN_CLICKED) SpeechClick(pDialog, GUI_COMMAND_ID(wParam));
        return 0;
    case GUIM_KEYDOWN:
        EscapePressed(pDialog, wParam);
        return 0;
    case GUIM_ENDDIALOG:
        // The tone is saved when the dialog ends, whether a speech was requested or not; emotion
        // and phrase are not saved here.
        if (CMJService* pService = DialogService()) pService->SaveSpeechToneConfig(g_nSpeechTone);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "SpeechProc(%p, %d, %d, %d)", static_cast<void*>(pDialog), nMessage,
               static_cast<int>(wParam), static_cast<int>(lParam))
}
