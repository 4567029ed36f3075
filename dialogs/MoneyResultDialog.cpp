// The money result of a hand: the four winds with their money and texts, the result sentence,
// the winds of the round, and the hand's scoring items five to a page with the total. Its end,
// however it comes, prepares the next hand and tells the server the player is ready.
#include "dialogs/DialogGlobals.h"
#include "dialogs/DialogSupport.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/messages/ResultRecords.h"

#include <algorithm>
#include <cstdio>

int32_t g_nFirstResultBonusIndexInOnePage = 0;
int32_t g_nMoneyResultCountDown = 0;

namespace {

// Each row takes three items, so five rows cover 2571 to 2585, right up to the Previous button.
constexpr int32_t kFirstRow = 2571;
constexpr int32_t kRowCount = 5;
constexpr int32_t kPrevious = 2586;
constexpr int32_t kNext = 2587;
constexpr int32_t kFirstWind = 2588;
constexpr int32_t kWinds = 2606;
constexpr int32_t kSentence = 2607;
constexpr int32_t kCountDown = 2608;
constexpr int32_t kViewer = 2002;
constexpr int32_t kAvatarFrame = 2826;
constexpr int32_t kTimerCountDown = 1001;
constexpr int32_t kTimerAvatar = 1026;
constexpr int32_t kFrameTotal = 79;
constexpr int32_t kFrameMarkOn = 81;
constexpr int32_t kFrameMarkOff = 82;

// Row r shows a picture and a two-digit value; the tens only above 0, the units when not negative.
void ShowRow(CGObject* pDialog, int32_t nRow, int32_t nPicture, int32_t nValue, bool bValue)
{
    // Row 2 has its picture at 2577, the tens digit at 2578 and the units at 2579.
    const int32_t nID = kFirstRow + 3 * nRow;
    SetFrame(pDialog, nID, nPicture);
    ShowItem(pDialog, nID, 1);
    if (!bValue) return;
    // 7 shows only its units digit, while 12 shows frames 1 and 2. Hidden digits are not cleared
    // here; the caller hides the rows beforehand.
    if (nValue / 10 > 0) {
        SetFrame(pDialog, nID + 1, nValue / 10);
        ShowItem(pDialog, nID + 1, 1);
    }
    // In C++ the remainder takes the sign of the value, so -3 gives -3 and the digit stays hidden.
    if (nValue % 10 >= 0) {
        SetFrame(pDialog, nID + 2, nValue % 10);
        ShowItem(pDialog, nID + 2, 1);
    }
}

// Winds 0 to 3 use texts 50 to 53; the range check keeps other numbers from loading an unrelated
// text.
std::string WindText(int32_t nWind)
{
    if (nWind < 0 || nWind > 3) return "Unknow";
    return LoadNumberedText(50 + nWind);
}

void ShowCountDown(CGObject* pDialog)
{
    ShowCountDownText(pDialog, kCountDown, g_nMoneyResultCountDown);
}

} // namespace

// Redraws the page from g_nFirstResultBonusIndexInOnePage. All fifteen items are hidden first,
// otherwise a shorter page would keep rows and digits of the page before it.
void UpdateMoneyResultBonus(CGObject* pDialog)
{
    ZGUARD_BEGIN
    for (int32_t nID = kFirstRow; nID < kFirstRow + 3 * kRowCount; ++nID) ShowItem(pDialog, nID, 0);
    // The count is limited to the size of g_aResultBonus, so the loop below cannot read past the
    // array.
    const int32_t nCount = std::min(std::max(g_nResultBonusCount, 0), RESULT_ITEM_COUNT);
    const int32_t nFirst = g_nFirstResultBonusIndexInOnePage;
    const int32_t nRemaining = nCount - nFirst;
    // The total follows the last item when a row is left. With 7 items the second page has 2
    // remaining, so they take rows 0 and 1 and the total row 2. With exactly 5 the first page is
    // full and the total moves to a page of its own.
    if (nRemaining < kRowCount) {
        const int32_t nRow = std::max(nRemaining, 0);
        if (nRow > 0) {
            ShowRow(pDialog, nRow, kFrameTotal, g_nResultTotal, true);
        } else if ((g_nWinKind == WIN_KIND_SELF_DRAWN || g_nWinKind == WIN_KIND_DISCARD) &&
                   g_nResultTotal > 0) {
            // No items remain on this page, so a win with a positive total shows it in the top
            // row. This serves both a hand without items and the extra page after a full one.
            ShowRow(pDialog, 0, kFrameTotal, g_nResultTotal, true);
        } else if (g_nWinKind == WIN_KIND_NONE || g_nResultTotal <= 0) {
            // Without a win or a positive total, the top row carries one of two mark pictures and
            // no digits.
            ShowRow(pDialog, 0, g_nResultMark == 1 ? kFrameMarkOn : kFrameMarkOff, 0, false);
        }
    }
    for (int32_t r = 0; r < kRowCount && nFirst + r < nCount; ++r) {
        if (nFirst + r < 0) continue;
        const RESULT_BONUS& item = g_aResultBonus[nFirst + r];
        ShowRow(pDialog, r, item.nItemFrame, item.nValue, true);
    }
    ZGUARD_END(ClientLogPrintf, "UpdateMoneyResultBonus(%p)", static_cast<void*>(pDialog))
}

namespace {

// Runs each time the dialog is initialized and reads the result globals, which must be filled by
// then and which EndDialog clears.
void InitDialog(CGObject* pDialog)
{
    CZarn* pGame = DialogGame(pDialog);
    g_nFirstResultBonusIndexInOnePage = 0;
    UpdateMoneyResultBonus(pDialog);
    CMJService* pService = DialogService();
    for (int32_t w = 0; w < RESULT_WIND_COUNT; ++w) {
        // Each wind has four consecutive items: name, money, a companion item and the result text.
        // Wind 1 therefore starts at 2592.
        const int32_t nBase = kFirstWind + 4 * w;
        USER* pUser = UserOfWind(pGame, w);
        std::string strName;
        if (pUser)
            strName = pUser->szNickname;
        else
            FormatNumberedText(strName, 277, "d", w + 1);
        SetItemText(pDialog, nBase, strName);
        char szMoney[32];
        std::snprintf(szMoney, sizeof szMoney, "$:%d", g_anResultMoney[w]);
        SetItemText(pDialog, nBase + 1, szMoney);
        if (CGObject* pText = guiGetDlgItem(pDialog, nBase + 3); pText && pService)
            pText->SetColors(pService->MakeColor(50, 0, 50), pService->MakeColor(0, 255, 0));
        // The text and the item before it are shown or hidden together, so a wind without a text
        // leaves no empty piece on screen.
        const bool bText = g_astrResultText[w].GetLength() > 0;
        if (bText) SetItemText(pDialog, nBase + 3, g_astrResultText[w].GetString());
        ShowItem(pDialog, nBase + 2, bText ? 1 : 0);
        ShowItem(pDialog, nBase + 3, bText ? 1 : 0);
    }
    if (pGame) {
        const std::string strRound = WindText(pGame->GetRoundIndex());
        const std::string strBanker = WindText(pGame->GetBankerSequence());
        const std::string strDraw = WindText(pGame->GetSequenceToBeginDrawFromStockpile());
        std::string strWinds;
        if (FormatNumberedText(strWinds, 46, "sss", strRound.c_str(), strBanker.c_str(),
                               strDraw.c_str()))
            SetItemText(pDialog, kWinds, strWinds);
    }
    SetItemText(pDialog, kSentence, g_strMoneyResultText.GetString());
    StopTimer(pDialog, kTimerAvatar);
    // A dialog shown again starts from an empty viewer, never with the avatar twice.
    ClearAvatarViewer(pDialog, kViewer);
    USER* pWinner = nullptr;
    // Seat -1 means there is no winner. Otherwise the seat leads to the player, and the player's
    // account to the user whose avatar is shown.
    if (g_nWinnerSeat != -1 && pGame)
        pWinner = pGame->QueryUser(pGame->QueryPlayer(g_nWinnerSeat)->m_strAccount.GetString());
    if (pWinner) {
        // Layers 90 and 95 are not part of the avatar shown here.
        AttachAvatarLayers(
            pDialog, kViewer, *pWinner, [](int32_t n) { return n == 90 || n == 95; }, 0, 0);
        RestartTimer(pDialog, kTimerAvatar, 5);
    }
    // The frame and the viewer follow pWinner, so both disappear when the winner's user is not
    // found.
    ShowItem(pDialog, kAvatarFrame, pWinner ? 1 : 0);
    ShowItem(pDialog, kViewer, pWinner ? 1 : 0);
    g_nMoneyResultCountDown = 10;
    ShowCountDown(pDialog);
    RestartTimer(pDialog, kTimerCountDown, 1000);
    HideOkForThreeSeconds(pDialog);
}

void EndDialog(CGObject* pDialog)
{
    // The results are emptied before the server is told the player is ready, so this cleanup
    // cannot wipe data that belongs to the next hand.
    for (int32_t& n : g_anResultMoney) n = 0;
    for (CString_& str : g_astrResultText) str = "";
    g_strMoneyResultText = "";
    g_nResultBonusCount = 0;
    g_nResultTotal = 0;
    ClearAvatarViewer(pDialog, kViewer);
    g_nWinnerSeat = -1;
    StopTimer(pDialog, kTimerCountDown);
    StopTimer(pDialog, kTimerAvatar);
    StopTimer(pDialog, TIMER_SHOW_OK);
    if (CZarn* pGame = DialogGame(pDialog)) pGame->NotifyServerReadyToNextPlay();
}

void Timer(CGObject* pDialog, int32_t nID)
{
    if (nID == kTimerCountDown) {
        // The count starts at 10 and the tenth tick shows 0. The eleventh takes it to -1, which is
        // set back to 0 for display before the dialog is closed, about eleven seconds after
        // opening.
        if (--g_nMoneyResultCountDown < 0) {
            g_nMoneyResultCountDown = 0;
            StopTimer(pDialog, kTimerCountDown);
            ShowCountDown(pDialog);
            guiEndDialog(pDialog);
            return;
        }
        ShowCountDown(pDialog);
    } else if (nID == TIMER_SHOW_OK) {
        RevealOk(pDialog);
    }
}

void Click(CGObject* pDialog, int32_t nID)
{
    const int32_t nFirst = g_nFirstResultBonusIndexInOnePage;
    if (nID == 0) {
        guiEndDialog(pDialog);
    } else if (nID == kPrevious && nFirst - kRowCount >= 0) {
        g_nFirstResultBonusIndexInOnePage -= kRowCount;
        UpdateMoneyResultBonus(pDialog);
    } else if (nID == kNext && nFirst + kRowCount < g_nResultBonusCount + 1) {
        g_nFirstResultBonusIndexInOnePage += kRowCount;
        UpdateMoneyResultBonus(pDialog);
    }
}

} // namespace

// OK, the action message and the end of the countdown all go through guiEndDialog, and the cleanup
// sits in the end message alone.
intptr_t MoneyResultProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        InitDialog(pDialog);
        return 1;
    case GUIM_COMMAND:
        if (GUI_COMMAND_CODE(wParam) == GUIN_CLICKED) Click(pDialog, GUI_COMMAND_ID(wParam));
        return 0;
    case GUIM_TIMER:
        Timer(pDialog, static_cast<int32_t>(wParam));
        return 0;
    case GUIM_KEYUP:
        if (wParam != GAME_KEY_ESCAPE) return GUI_NOT_HANDLED;
        // Escape presses the OK item instead of ending the dialog directly, so it takes the
        // button's path.
        PressItem(pDialog, 0);
        return 0;
    case GUIM_ACTION:
        guiEndDialog(pDialog);
        return 0;
    case GUIM_ENDDIALOG:
        EndDialog(pDialog);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "MoneyResultProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}
