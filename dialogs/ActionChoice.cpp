// The action choice: the main row offers chow, pung, kong, win, the two ready declarations and
// pass; a chow or a kong that can be made in more than one way opens a list of its candidates in
// the main row's place. A choice is taken on the press of its button and handed to the game
// object as GUIM_COMMAND (IDC_MAHJONG_OPTION, code 0); pass is sent at once, every other choice
// posted. Then the dialog ends.
#include "table/DialogProcs.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "table/Zarn.h"
#include "table/ZarnGuard.h"
#include "table/play/ActionOffer.h"

namespace {

enum : int32_t {
    IDC_MAIN_BACK = 2528,
    IDC_CHOW = 2529,
    IDC_PUNG = 2530,
    IDC_KONG = 2531,
    IDC_READY = 2532,
    IDC_READY_AND_SHOW = 2533,
    IDC_WIN = 2534,
    IDC_PASS = 2535,
    IDC_CHOW_BACK = 2536,
    IDC_CHOW_TITLE = 2778,
    IDC_KONG_BACK = 2543,
    IDC_KONG_TITLE = 2779,
};

constexpr uint8_t kBackAlpha = 64;
constexpr uint8_t kButtonAlpha = 192;

// The chow list's rows: two tiles and the button; the kong list's rows: the tile and the button.
constexpr int32_t kChowRow[CHOW_CANDIDATE_LIMIT][3] = {
    {2537, 2538, 2539}, {2540, 2541, 2542}, {5000, 5001, 5002}};
constexpr int32_t kKongRow[KONG_CHOICE_COUNT][2] = {
    {2544, 2545}, {2546, 2547}, {2548, 2549}, {2550, 2551}};
// The order is a rule: KeyPressed uses keys 1 to 3 as indexes into this array, so chow, pung and
// kong must stay its first three entries. The hide and disable functions walk the whole array.
constexpr int32_t kMainButtons[] = {IDC_CHOW,           IDC_PUNG, IDC_KONG, IDC_READY,
                                    IDC_READY_AND_SHOW, IDC_WIN,  IDC_PASS};

CGDialog* AsDialog(CGObject* pDialog) { return dynamic_cast<CGDialog*>(pDialog); }

void ShowItem(CGObject* pDialog, int32_t nID, int32_t bShow)
{
    guiShowWindow(guiGetDlgItem(pDialog, nID), bShow);
}
void EnableItem(CGObject* pDialog, int32_t nID, int32_t bOn)
{
    guiEnableWindow(guiGetDlgItem(pDialog, nID), bOn);
}

void FocusItem(CGObject* pDialog, int32_t nID)
{
    if (CGDialog* p = AsDialog(pDialog)) p->SetFocus(guiGetDlgItem(pDialog, nID));
}

// Gives the focus only when no item holds it. Init calls this once per offered action, so the
// first offer in its order keeps the focus and the later calls change nothing.
void FocusItemIfFree(CGObject* pDialog, int32_t nID)
{
    CGDialog* p = AsDialog(pDialog);
    if (p && !p->GetFocusItem()) p->SetFocus(guiGetDlgItem(pDialog, nID));
}

void ShowTile(CGObject* pDialog, int32_t nID, int32_t nKind)
{
    guiSendDlgItemMessage(pDialog, nID, GAM_SETFRAME, CZarn::KindToSuitsFirstIndex(nKind), 0);
    ShowItem(pDialog, nID, 1);
}

CZarn* GameOf(CGObject* pDialog)
{
    return pDialog ? dynamic_cast<CZarn*>(pDialog->GetParent()) : nullptr;
}

void StopKeyPolling(CGObject* pDialog)
{
    if (CZarn* pGame = GameOf(pDialog)) pGame->CancelPollingKeyPush();
}

// A press and a release at the button's corner, as a click of the player would come.
void PressButton(CGObject* pDialog, int32_t nID)
{
    CGObject* pButton = guiGetDlgItem(pDialog, nID);
    if (!pButton) return;
    guiSendMessage(pButton, GUIM_LBUTTONDOWN, 0, 0);
    guiSendMessage(pButton, GUIM_LBUTTONUP, 0, 0);
}

// Ends every choice. The choice code and any selected tiles must already be in the globals,
// because a sent command runs the parent's handler before this function goes on. A posted one is
// handled later, after guiEndDialog has been called, so the globals must keep their values until
// then.
void HandOver(CGObject* pDialog, bool bAtOnce)
{
    const intptr_t wParam = GUI_MAKECOMMAND(IDC_MAHJONG_OPTION, 0);
    if (CGObject* pParent = pDialog->GetParent()) {
        if (bAtOnce)
            guiSendMessage(pParent, GUIM_COMMAND, wParam, reinterpret_cast<intptr_t>(pDialog));
        else
            guiPostMessage(pParent, GUIM_COMMAND, wParam, reinterpret_cast<intptr_t>(pDialog));
    }
    guiEndDialog(pDialog);
}

// Hides the titles, backs and rows of both lists whether or not they were shown, so the caller
// needs no record of which list was open.
void HideLists(CGObject* pDialog)
{
    for (int32_t nID : {IDC_CHOW_TITLE, IDC_KONG_TITLE, IDC_CHOW_BACK, IDC_KONG_BACK})
        ShowItem(pDialog, nID, 0);
    for (const auto& row : kChowRow)
        for (int32_t nID : row) ShowItem(pDialog, nID, 0);
    for (const auto& row : kKongRow)
        for (int32_t nID : row) ShowItem(pDialog, nID, 0);
}

// Prepares the dialog for a new offer: hooks the buttons, brings back the main row, enables what
// the g_bOffer flags allow and picks the focus. An earlier use may have left buttons hidden,
// disabled or a list open, so each of these states is set again here rather than assumed.
intptr_t Init(CGObject* pDialog)
{
    if (CGObject* pBack = guiGetDlgItem(pDialog, IDC_MAIN_BACK)) pBack->SetAlpha(kBackAlpha);
    for (int32_t nID : {IDC_CHOW, IDC_PUNG, IDC_KONG, IDC_WIN, IDC_PASS})
        if (CGObject* p = guiGetDlgItem(pDialog, nID)) p->SetAlpha(kButtonAlpha);
    for (int32_t nID : kMainButtons)
        if (CGObject* p = guiGetDlgItem(pDialog, nID)) p->SetCallback(&MahJongOptionButtonProc);
    for (const auto& row : kChowRow)
        if (CGObject* p = guiGetDlgItem(pDialog, row[2])) p->SetCallback(&MahJongOptionButtonProc);
    for (const auto& row : kKongRow)
        if (CGObject* p = guiGetDlgItem(pDialog, row[1])) p->SetCallback(&MahJongOptionButtonProc);
    // The focus must be cleared before the offers are walked. FocusItemIfFree does nothing while
    // an item holds it, so a focus left from before would keep the new offer's first button from
    // getting it.
    if (CGDialog* p = AsDialog(pDialog)) p->SetFocus(nullptr);
    ShowMainMahJongOption(pDialog);
    // The ready buttons come back too: an earlier choice hid them with the main row.
    ShowItem(pDialog, IDC_READY, 1);
    ShowItem(pDialog, IDC_READY_AND_SHOW, 1);
    EnableItem(pDialog, IDC_PASS, 1);
    const bool bAnyKong =
        g_bOfferKong == 1 || g_bOfferConcealedKong == 1 || g_bOfferUpgradeKong == 1;
    // The order ranks the focus: win, kong, pung, chow. With pung and win offered, both buttons
    // are enabled but win gets the focus, since it comes first. Ready is tried after the loop and
    // gets the focus only if none of these four was offered.
    const struct {
        bool bOffered;
        int32_t nID;
    } offers[] = {{g_bOfferWin == 1, IDC_WIN},
                  {bAnyKong, IDC_KONG},
                  {g_bOfferPung == 1, IDC_PUNG},
                  {g_bOfferChow == 1, IDC_CHOW}};
    for (const auto& offer : offers) {
        EnableItem(pDialog, offer.nID, offer.bOffered ? 1 : 0);
        if (offer.bOffered) FocusItemIfFree(pDialog, offer.nID);
    }
    // Presets the first candidate, so the selected pair belongs to this offer even before a chow
    // button is pressed.
    if (g_bOfferChow == 1) {
        g_anSelectedChow[0] = g_anChowCandidate[0][0];
        g_anSelectedChow[1] = g_anChowCandidate[0][1];
    }
    // When all three are offered the focus moves to pung unconditionally, replacing the one the
    // loop gave to kong or win.
    if (g_bOfferChow == 1 && g_bOfferPung == 1 && bAnyKong) FocusItem(pDialog, IDC_PUNG);
    EnableItem(pDialog, IDC_READY, g_bOfferReady == 1 ? 1 : 0);
    if (g_bOfferReady == 1) FocusItemIfFree(pDialog, IDC_READY);
    EnableItem(pDialog, IDC_READY_AND_SHOW, g_bOfferReadyAndShow == 1 ? 1 : 0);
    HideLists(pDialog);
    // Pass is the starting value, so the global holds no choice left from an earlier offer if the
    // dialog goes away without a button press.
    g_nMahJongOptionChoice = CHOICE_PASS;
    return 1;
}

// Does no range check: the index must be below CHOW_CANDIDATE_LIMIT. The callers pass 0 or the
// index of a row in kChowRow.
void SelectChow(int32_t nCandidate)
{
    g_nMahJongOptionChoice = CHOICE_CHOW;
    g_anSelectedChow[0] = g_anChowCandidate[nCandidate][0];
    g_anSelectedChow[1] = g_anChowCandidate[nCandidate][1];
}

// Takes candidate 0 first in either case. With a single candidate that is the final choice and
// goes out at once; with more it is the preset while the list is open, and Clicked overwrites it
// when a row's button is pressed.
intptr_t ChowClicked(CGObject* pDialog)
{
    HideMainMahJongOption(pDialog);
    SelectChow(0);
    if (g_nChowCandidateCount <= 1) {
        HandOver(pDialog, false);
        return 0;
    }
    ShowItem(pDialog, IDC_CHOW_BACK, 1);
    ShowItem(pDialog, IDC_CHOW_TITLE, 1);
    ShowItem(pDialog, IDC_KONG_TITLE, 0);
    // Rows past the count stay hidden from Init. With two candidates, items 2537 to 2542 appear
    // and 5000 to 5002 do not. The second bound keeps a larger count from reading past the table.
    for (int32_t r = 0; r < g_nChowCandidateCount && r < CHOW_CANDIDATE_LIMIT; ++r) {
        ShowTile(pDialog, kChowRow[r][0], g_anChowCandidate[r][0]);
        ShowTile(pDialog, kChowRow[r][1], g_anChowCandidate[r][1]);
        ShowItem(pDialog, kChowRow[r][2], 1);
    }
    FocusItem(pDialog, kChowRow[0][2]);
    DisableMainMahJongOption(pDialog);
    StopKeyPolling(pDialog);
    return 0;
}

// Settles the kong in three steps: an offered g_bOfferKong wins outright, even if other kongs are
// possible; a single upgrade or concealed candidate is taken without asking; two or more open the
// list.
intptr_t KongClicked(CGObject* pDialog)
{
    HideMainMahJongOption(pDialog);
    if (g_bOfferKong == 1) {
        g_nMahJongOptionChoice = CHOICE_KONG;
        HandOver(pDialog, false);
        return 0;
    }
    // A count is used only when its flag is 1, so a count left over from an earlier offer adds no
    // candidates.
    const int32_t nUpgrade = g_bOfferUpgradeKong == 1 ? g_nUpgradeKongCandidateCount : 0;
    const int32_t nConcealed = g_bOfferConcealedKong == 1 ? g_nConcealedKongCandidateCount : 0;
    if (nUpgrade + nConcealed == 0) return GUI_NOT_HANDLED;
    if (nUpgrade + nConcealed == 1) {
        // The sum is 1 here, so if the upgrade count is not 1 the only candidate is the concealed
        // one.
        if (nUpgrade == 1) {
            g_nMahJongOptionChoice = CHOICE_UPGRADE_KONG;
            g_nSelectedUpgradeKong = g_anUpgradeKongCandidate[0];
        } else {
            g_nMahJongOptionChoice = CHOICE_CONCEALED_KONG;
            g_nSelectedConcealedKong = g_anConcealedKongCandidate[0];
        }
        HandOver(pDialog, false);
        return 0;
    }
    // Upgrades first, then the concealed kongs; the list holds four rows.
    for (KONG_CHOICE& choice : g_anKongChoice) choice = KONG_CHOICE{};
    // Counts filled rows across both loops, so the concealed kongs continue where the upgrades
    // stop. One upgrade and two concealed kongs fill rows 0, 1 and 2, and row 3 stays cleared;
    // three upgrades and two concealed kongs leave room for just the first concealed one.
    int32_t nRows = 0;
    for (int32_t i = 0; i < nUpgrade && nRows < KONG_CHOICE_COUNT; ++i)
        g_anKongChoice[nRows++] = {CHOICE_UPGRADE_KONG, g_anUpgradeKongCandidate[i]};
    for (int32_t i = 0; i < nConcealed && nRows < KONG_CHOICE_COUNT; ++i)
        g_anKongChoice[nRows++] = {CHOICE_CONCEALED_KONG, g_anConcealedKongCandidate[i]};
    // Presets for an open list: each kind's first candidate, and the code of row 0, which is an
    // upgrade if there is one.
    if (nUpgrade > 0) g_nSelectedUpgradeKong = g_anUpgradeKongCandidate[0];
    if (nConcealed > 0) g_nSelectedConcealedKong = g_anConcealedKongCandidate[0];
    g_nMahJongOptionChoice = g_anKongChoice[0].nCode;
    ShowItem(pDialog, IDC_KONG_BACK, 1);
    ShowItem(pDialog, IDC_KONG_TITLE, 1);
    for (int32_t r = 0; r < KONG_CHOICE_COUNT; ++r) {
        // Kind 0 marks a row that was cleared and not refilled; its tile and button are hidden.
        if (g_anKongChoice[r].nKind != 0) {
            ShowTile(pDialog, kKongRow[r][0], g_anKongChoice[r].nKind);
            ShowItem(pDialog, kKongRow[r][1], 1);
        } else {
            ShowItem(pDialog, kKongRow[r][0], 0);
            ShowItem(pDialog, kKongRow[r][1], 0);
        }
    }
    FocusItem(pDialog, kKongRow[0][1]);
    DisableMainMahJongOption(pDialog);
    StopKeyPolling(pDialog);
    return 0;
}

// Candidate buttons are looked up first by their place in the row tables, and their row number
// leads to the tiles to take. What matches no row is a main button or is not handled.
intptr_t Clicked(CGObject* pDialog, int32_t nID)
{
    for (int32_t r = 0; r < CHOW_CANDIDATE_LIMIT; ++r)
        if (nID == kChowRow[r][2]) {
            SelectChow(r);
            HandOver(pDialog, false);
            return 0;
        }
    for (int32_t r = 0; r < KONG_CHOICE_COUNT; ++r)
        if (nID == kKongRow[r][1]) {
            // The row's code tells which global gets the tile kind. The other global keeps its
            // preset, so a reader must look at g_nMahJongOptionChoice first.
            const KONG_CHOICE& choice = g_anKongChoice[r];
            g_nMahJongOptionChoice = choice.nCode;
            if (choice.nCode == CHOICE_CONCEALED_KONG) g_nSelectedConcealedKong = choice.nKind;
            if (choice.nCode == CHOICE_UPGRADE_KONG) g_nSelectedUpgradeKong = choice.nKind;
            HandOver(pDialog, false);
            return 0;
        }
    switch (nID) {
    case IDC_CHOW:
        return ChowClicked(pDialog);
    case IDC_PUNG:
        HideMainMahJongOption(pDialog);
        g_nMahJongOptionChoice = CHOICE_PUNG;
        HandOver(pDialog, false);
        return 0;
    case IDC_KONG:
        return KongClicked(pDialog);
    case IDC_READY:
    case IDC_READY_AND_SHOW:
    case IDC_WIN:
        g_nMahJongOptionChoice = nID == IDC_READY ? CHOICE_READY
                                 : nID == IDC_WIN ? CHOICE_WIN
                                                  : CHOICE_READY_AND_SHOW;
        HandOver(pDialog, false);
        return 0;
    case IDC_PASS:
        g_nMahJongOptionChoice = CHOICE_PASS;
        HandOver(pDialog, true);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
}

// Turns keys into button presses, so a key obeys the same visible and enabled checks as the mouse.
// Escape goes through GUIM_ACTION instead, which makes pass pressable first.
intptr_t KeyPressed(CGObject* pDialog, int32_t nKey)
{
    if (nKey == GAME_KEY_ESCAPE) return guiSendMessage(pDialog, GUIM_ACTION, 0, 0);
    if (nKey == GAME_KEY_SPACE) {
        CGDialog* p = AsDialog(pDialog);
        if (p && p->GetFocusItem()) {
            guiSendMessage(p->GetFocusItem(), GUIM_LBUTTONDOWN, 0, 0);
            guiSendMessage(p->GetFocusItem(), GUIM_LBUTTONUP, 0, 0);
        }
        return 0;
    }
    if (nKey >= GAME_KEY_1 && nKey <= GAME_KEY_3) {
        // The row on screen takes the key: a hidden or disabled button ignores the press, and a
        // choice that ends the dialog ends the sequence.
        const int32_t k = nKey - GAME_KEY_1;
        // Key 2 gives k = 1 and tries 2542 in the chow list, 2547 in the kong list, then pung. The
        // main button must come last: pressing chow or kong can open a list, and if the list
        // buttons came after it, the same key press would also choose a row there.
        for (int32_t nID : {kChowRow[k][2], kKongRow[k][1], kMainButtons[k]}) {
            if (pDialog->IsVisible() != 1) break;
            PressButton(pDialog, nID);
        }
        return 0;
    }
    if (nKey == GAME_KEY_6) {
        PressButton(pDialog, IDC_WIN);
        return 0;
    }
    return GUI_NOT_HANDLED;
}

} // namespace

// Stands in for the callback of every button that makes a choice. The command goes to the parent
// on the press, and the release merely updates the button. All other messages pass to the button's
// default callback, or to guiDefaultProc if it has none.
intptr_t MahJongOptionButtonProc(CGObject* pButton, int32_t nMessage, intptr_t wParam,
                                 intptr_t lParam)
{
    if (!pButton) return GUI_NOT_HANDLED;
    const bool bLive = pButton->IsVisible() == 1 && pButton->IsEnabled() == 1;
    const int32_t nX = GUI_POINT_X(lParam), nY = GUI_POINT_Y(lParam);
    if (nMessage == GUIM_LBUTTONDOWN) {
        // A hidden or disabled button swallows the press and reports it as handled. KeyPressed
        // relies on this when it tries several buttons for one key.
        if (!bLive) return 0;
        pButton->OnInputPush(nX, nY, 0);
        if (CGObject::IsPointInRect(0, 0, pButton->GetWidth(), pButton->GetHeight(), nX, nY) &&
            pButton->GetParent())
            guiSendMessage(pButton->GetParent(), GUIM_COMMAND,
                           GUI_MAKECOMMAND(pButton->GetID(), GUIN_CLICKED),
                           reinterpret_cast<intptr_t>(pButton));
        return 0;
    }
    if (nMessage == GUIM_LBUTTONUP) {
        if (bLive) pButton->OnInputRelease(nX, nY, 0);
        return 0;
    }
    GUICALLBACK pfnOwn = pButton->GetDefaultCallback();
    return pfnOwn ? pfnOwn(pButton, nMessage, wParam, lParam)
                  : guiDefaultProc(pButton, nMessage, wParam, lParam);
}

// Leaves out the two ready buttons, though HideMainMahJongOption hides them; a caller that wants
// the full row back must show them itself, as Init does.
void ShowMainMahJongOption(CGObject* pDialog)
{
    ZARN_GUARD_BEGIN
    for (int32_t nID : {IDC_MAIN_BACK, IDC_CHOW, IDC_PUNG, IDC_KONG, IDC_WIN, IDC_PASS})
        ShowItem(pDialog, nID, 1);
    ZARN_GUARD_END("ShowMainMahJongOption(%p)", static_cast<void*>(pDialog))
}

void HideMainMahJongOption(CGObject* pDialog)
{
    ZARN_GUARD_BEGIN
    ShowItem(pDialog, IDC_MAIN_BACK, 0);
    for (int32_t nID : kMainButtons) ShowItem(pDialog, nID, 0);
    ZARN_GUARD_END("HideMainMahJongOption(%p)", static_cast<void*>(pDialog))
}

// Used once a list has replaced the main row. The buttons stay disabled until the next Init
// enables them by offer, except pass, which GUIM_ACTION can enable earlier.
void DisableMainMahJongOption(CGObject* pDialog)
{
    ZARN_GUARD_BEGIN
    for (int32_t nID : kMainButtons) EnableItem(pDialog, nID, 0);
    ZARN_GUARD_END("DisableMainMahJongOption(%p)", static_cast<void*>(pDialog))
}

intptr_t MahJongOptionProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZARN_GUARD_BEGIN
    if (!pDialog) return GUI_NOT_HANDLED;
    switch (nMessage) {
    case GUIM_INITDIALOG:
        return Init(pDialog);
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) != GUIN_CLICKED) return GUI_NOT_HANDLED;
        return Clicked(pDialog, GUI_COMMAND_ID(wParam));
    case GUIM_KEYDOWN:
        return KeyPressed(pDialog, static_cast<int32_t>(wParam));
    case GUIM_ACTION:
        // With a list open, pass is both hidden and disabled, and MahJongOptionButtonProc would
        // ignore the press. Both states must be lifted before PressButton, or this message would
        // do nothing.
        ShowItem(pDialog, IDC_PASS, 1);
        EnableItem(pDialog, IDC_PASS, 1);
        PressButton(pDialog, IDC_PASS);
        return 0;
    case GUIM_ENDDIALOG:
        // Polling stops here too, since a choice made straight from the main row ends the dialog
        // without having opened a list.
        StopKeyPolling(pDialog);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZARN_GUARD_END("MahJongOptionProc(%p, %d, %d, %d)", static_cast<void*>(pDialog), nMessage,
                   static_cast<int>(wParam), static_cast<int>(lParam))
}
