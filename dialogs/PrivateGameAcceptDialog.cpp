// The private-game acceptance: the chief looks at the players who sat down, one at a time, and
// accepts or rejects each; the third acceptance starts the game.
#include "dialogs/DialogGlobals.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/RecordTexts.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Gui.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"

// One account per slot, an empty string standing for a free slot. RejectCandidate empties a single
// entry and the end of the dialog empties them all.
CString_ g_astrCandidate[PRIVATE_CANDIDATE_COUNT];
// Remembers whose select button was clicked, because the accept and reject buttons belong to no
// slot. While it is empty, Click ignores both of them.
CString_ g_strSelectedCandidate;

namespace {

// Three consecutive ids per slot: slot 0 has 2627 to 2629 and slot 2 has 2633 to 2635, ending just
// below the record lines that start at 2636.
constexpr int32_t kFirstSlot = 2627; // mark, nickname, select button per slot
constexpr int32_t kAccept = 2647;
constexpr int32_t kReject = 2648;

int32_t MarkOf(int32_t s) { return kFirstSlot + 3 * s; }
int32_t NameOf(int32_t s) { return kFirstSlot + 3 * s + 1; }
int32_t SelectOf(int32_t s) { return kFirstSlot + 3 * s + 2; }

void SetSlot(CGObject* pDialog, int32_t s, int32_t nFrame, const char* pszName, int32_t bSelectable)
{
    SetFrame(pDialog, MarkOf(s), nFrame);
    SetItemText(pDialog, NameOf(s), pszName);
    EnableItem(pDialog, SelectOf(s), bSelectable);
}

void EnableChoice(CGObject* pDialog, int32_t bEnable)
{
    EnableItem(pDialog, kAccept, bEnable);
    EnableItem(pDialog, kReject, bEnable);
}

// Gives the first slot whose account matches, or -1. Both callers rule out a null account before
// they get here.
int32_t SlotOf(const char* pszAccount)
{
    for (int32_t s = 0; s < PRIVATE_CANDIDATE_COUNT; ++s)
        if (g_astrCandidate[s] == pszAccount) return s;
    return -1;
}

} // namespace

void UpdatePrivateGameAcceptRecord(CGObject* pDialog, USER* pUser)
{
    ZGUARD_BEGIN
    if (!pUser) {
        for (int32_t nID = 2636; nID <= 2646; ++nID) SetItemText(pDialog, nID, "");
        return;
    }
    const RECORD_TEXTS t =
        BuildRecordTexts(*pUser, RANK_RULE_ACCEPTANCE, "UpdatePrivateGameAcceptRecord");
    SetItemText(pDialog, 2636, pUser->szNickname);
    SetItemText(pDialog, 2637, t.strVoice);
    SetItemText(pDialog, 2638, t.strPlayTime);
    SetItemText(pDialog, 2639, t.strMoney);
    SetItemText(pDialog, 2640, t.strGames);
    SetItemText(pDialog, 2641, t.strField13);
    SetItemText(pDialog, 2642, t.strField19);
    SetItemText(pDialog, 2643, pUser->strTitle.GetString());
    SetItemText(pDialog, 2644, t.strWinRate);
    SetItemText(pDialog, 2645, t.strRank);
    SetItemText(pDialog, 2646, t.strGuild);
    ZGUARD_END(ClientLogPrintf, "UpdatePrivateGameAcceptRecord(%p, %p)",
               static_cast<void*>(pDialog), static_cast<void*>(pUser))
}

// Flags the user and sets the slot's mark to frame 1, the frame IsAllCandidateAccepted counts. An
// unknown or null account is logged and changes nothing.
void AcceptCandidate(CGObject* pDialog, const char* pszAccount)
{
    ZGUARD_BEGIN
    CZarn* pGame = DialogGame(pDialog);
    USER* pUser = pGame && pszAccount ? pGame->QueryUser(pszAccount) : nullptr;
    if (!pUser) {
        ClientLogPrintf("AcceptCandidate: CZarn::QueryUser(%s) fail!",
                        pszAccount ? pszAccount : "NULL");
        return;
    }
    // Set before the slot lookup, so the user counts as accepted even without a slot, and Refresh
    // can restore the mark from this flag.
    pUser->bAccepted = 1;
    const int32_t s = SlotOf(pszAccount);
    if (s < 0) return;
    SetFrame(pDialog, MarkOf(s), 1);
    EnableItem(pDialog, SelectOf(s), 0);
    ZGUARD_END(ClientLogPrintf, "AcceptCandidate(%p, %s)", static_cast<void*>(pDialog),
               pszAccount ? pszAccount : "NULL")
}

// Clears the record even when the account has no slot; only a match frees the slot and resets its
// mark and name.
void RejectCandidate(CGObject* pDialog, const char* pszAccount)
{
    ZGUARD_BEGIN
    UpdatePrivateGameAcceptRecord(pDialog, nullptr);
    const int32_t s = pszAccount ? SlotOf(pszAccount) : -1;
    if (s < 0) return;
    // From here on a pointer into this slot's string can no longer be relied on, so the caller has
    // to pass an account stored elsewhere.
    g_astrCandidate[s] = "";
    SetSlot(pDialog, s, 0, "", 1);
    ZGUARD_END(ClientLogPrintf, "RejectCandidate(%p, %s)", static_cast<void*>(pDialog),
               pszAccount ? pszAccount : "NULL")
}

// Reads the marks on the screen, not the users' flags. A free slot shows frame 0, so the result is
// 1 only when every slot is filled and accepted.
int32_t IsAllCandidateAccepted(CGObject* pDialog)
{
    ZGUARD_BEGIN
    for (int32_t s = 0; s < PRIVATE_CANDIDATE_COUNT; ++s)
        if (GetFrame(pDialog, MarkOf(s)) == 0) return 0;
    return 1;
    ZGUARD_END(ClientLogPrintf, "IsAllCandidateAccepted(%p)", static_cast<void*>(pDialog))
}

namespace {

// Rebuilds the slots from the stored accounts. A user who is unknown or has no seat gets a blank,
// disabled slot, but the account itself stays in the array.
void Refresh(CGObject* pDialog)
{
    CZarn* pGame = DialogGame(pDialog);
    for (int32_t s = 0; s < PRIVATE_CANDIDATE_COUNT; ++s) {
        const char* pszAccount = g_astrCandidate[s].GetString();
        USER* pUser =
            pGame && g_astrCandidate[s].GetLength() > 0 ? pGame->QueryUser(pszAccount) : nullptr;
        if (pUser && pGame->QuerySeat(pszAccount) != -1)
            SetSlot(pDialog, s, pUser->bAccepted == 1 ? 1 : 0, pUser->szNickname, 1);
        else
            SetSlot(pDialog, s, 0, "", 0);
    }
    UpdatePrivateGameAcceptRecord(pDialog, nullptr);
}

// Works in two steps: a select button stores the account and shows its record, then a later click
// on accept or reject acts on that stored account.
void Click(CGObject* pDialog, int32_t nID)
{
    CZarn* pGame = DialogGame(pDialog);
    if (!pGame) return;
    for (int32_t s = 0; s < PRIVATE_CANDIDATE_COUNT; ++s) {
        if (nID != SelectOf(s)) continue;
        USER* pUser = g_astrCandidate[s].GetLength() > 0
                          ? pGame->QueryUser(g_astrCandidate[s].GetString())
                          : nullptr;
        if (pUser) {
            g_strSelectedCandidate = g_astrCandidate[s];
            UpdatePrivateGameAcceptRecord(pDialog, pUser);
            EnableChoice(pDialog, 1);
        } else {
            // An empty or unknown slot also drops the earlier selection, so accept and reject
            // cannot act on somebody no longer shown.
            g_strSelectedCandidate = "";
            EnableChoice(pDialog, 0);
        }
        return;
    }
    if (g_strSelectedCandidate.GetLength() == 0) return;
    // The account is copied: a rejection may empty the slot it came from.
    const CString_ strAccount = g_strSelectedCandidate;
    if (nID == kAccept) {
        // The mark has to be set before the check below, or the last acceptance would not be seen
        // and the game would not start.
        AcceptCandidate(pDialog, strAccount.GetString());
        pGame->AcceptUser(strAccount.GetString());
        if (IsAllCandidateAccepted(pDialog) == 1) {
            pGame->NotifyServerStartPlaying();
            guiEndDialog(pDialog);
        }
    } else if (nID == kReject) {
        RejectCandidate(pDialog, strAccount.GetString());
        pGame->RejectUser(strAccount.GetString());
    }
}

} // namespace

intptr_t PrivateGameAcceptProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam,
                               intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    // Starts with blank, disabled slots; they fill when the game object's notice with code 7
    // triggers Refresh.
    case GUIM_INITDIALOG:
        for (int32_t s = 0; s < PRIVATE_CANDIDATE_COUNT; ++s) SetSlot(pDialog, s, 0, "", 0);
        UpdatePrivateGameAcceptRecord(pDialog, nullptr);
        EnableChoice(pDialog, 0);
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) == GUIN_CLICKED) Click(pDialog, GUI_COMMAND_ID(wParam));
        return 0;
    case GUIM_NOTIFY: {
        const GUI_NOTIFY* pNotify = reinterpret_cast<const GUI_NOTIFY*>(lParam);
        if (wParam == ZARN_ROOT_ID && pNotify && pNotify->nCode == 7) Refresh(pDialog);
        return 0;
    }
    case GUIM_ENDDIALOG:
        // The array is global and outlives the dialog, so old accounts would otherwise turn up in
        // the next one.
        for (CString_& str : g_astrCandidate) str = "";
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "PrivateGameAcceptProc(%p, %d, %d, %d)",
               static_cast<void*>(pDialog), nMessage, static_cast<int>(wParam),
               static_cast<int>(lParam))
}
