// The rank-level screen with its level and reward pictures, the curtain that moves along its
// paths, and the coloured ribbon over the rank-level screen.
#include "dialogs/RitesSupport.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/views/rites/RitesState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace rites;

// The curtain's state is one set of globals: the direction (1 for down) and, for each part, the
// index of the next path point to take. StartCurtain resets all three.
int32_t g_bCurtainDown = 0;
int32_t g_nCurtainPrimaryStep = 0;
int32_t g_nCurtainSecondaryStep = 0;

namespace {

constexpr int32_t kLicenseAnimation = 2877;
constexpr int32_t kRulesButton = 2878;
constexpr int32_t kCurtainPrimary = 2905, kCurtainSecondary = 2906;
constexpr int32_t kRibbonBack = 2908, kRibbonFront = 2909;
constexpr int32_t kCurtainTimer = 1026;
constexpr int32_t kCurtainRise = 29, kCurtainComeDown = 30;
// The setting that names the rules page of the rank levels on the operator's web site.
constexpr const char* kRulesPageSetting = "TILMORA_RULES_URL";
constexpr int32_t kEventOpened = 0, kEventClosed = 1, kEventRibbonDone = 2;

// The rules page opens in the browser when the installation names one; without it the button
// says so in the log and opens nothing.
void OpenRulesPage()
{
    const char* pszAddress = std::getenv(kRulesPageSetting);
    // An empty setting counts the same as a missing one.
    if (!pszAddress || !*pszAddress) {
        ClientLogPrintf("LicenseProc: no rules page (%s is not set)", kRulesPageSetting);
        return;
    }
    CMJService* pService = nullptr;
    if (guiQueryService(&pService) && pService) pService->OpenInExplorer(pszAddress);
}

// The level pictures of levels 1 to 16.
constexpr int32_t kLevelPicture[16] = {2879, 2880, 2881, 2882, 2894, 2888, 2893, 2887,
                                       2892, 2886, 2891, 2885, 2890, 2884, 2889, 2883};

// A reward's pictures in rows 0, 1 and 2; 0 for a reward that matches no row of the table.
struct REWARD_ROW {
    int32_t nID;    // -1: any
    int32_t nType;  // -1: any
    int32_t nValue; // -1: any
    int32_t anPicture[3];
};
constexpr REWARD_ROW kRewardRows[] = {
    {13, -1, 1000, {2903, 2919, 2928}}, {-1, 0, 200, {2899, 2915, 2924}},
    {-1, 0, 300, {2898, 2914, 2923}},   {-1, 0, 500, {2897, 2913, 2922}},
    {-1, 0, 1000, {2896, 2912, 2921}},  {-1, 0, 2000, {2895, 2911, 2920}},
    {-1, 1, 3960, {2901, 2917, 2926}},
};
// A type-2 reward takes two rows from row 0 or 1, one in row 2.
constexpr int32_t kOtherRewardPictures[3][2] = {{2900, 2918}, {2916, 2927}, {2927, 0}};

// Returns the first row whose fields all match, where -1 matches anything, or null. A reward with
// id 5, type 0 and value 300 passes over the id-13 row and the 200 row and gets pictures 2898,
// 2914 and 2923.
const REWARD_ROW* RewardRowOf(const QUEST_ITEM& item)
{
    for (const REWARD_ROW& row : kRewardRows) {
        if (row.nID != -1 && row.nID != item.nID) continue;
        if (row.nType != -1 && row.nType != item.nType) continue;
        if (row.nValue != -1 && row.nValue != item.nValue) continue;
        // An id-13 reward of another value matches no other row.
        if (item.nID == 13 && row.nID != 13) return nullptr;
        return &row;
    }
    return nullptr;
}

CGAnimation* AnimationOf(CGObject* pDialog, int32_t nID)
{
    return dynamic_cast<CGAnimation*>(guiGetDlgItem(pDialog, nID));
}

// The animation's frame count; 0 when the dialog has no such animation.
int32_t FrameCount(CGObject* pDialog, int32_t nID)
{
    const intptr_t nCount = guiSendDlgItemMessage(pDialog, nID, GAM_GETFRAMECOUNT, 0, 0);
    return nCount > 0 && nCount <= INT32_MAX ? static_cast<int32_t>(nCount) : 0;
}

void SetFrameEvent(CGObject* pDialog, int32_t nID, int32_t nFrame, int32_t nValue)
{
    // FrameCount gives 0 for a missing animation, so a caller's "last frame" becomes -1. It is
    // dropped here rather than packed into a message.
    if (nFrame < 0) return;
    // Shown again, the screen sets its events afresh instead of adding a second one.
    guiSendDlgItemMessage(pDialog, nID, GAM_CLEARFRAMEEVENT, nFrame, nValue);
    // The event travels as one number, with 1 in the high half and the value in the low half, so a
    // value must fit in 16 bits.
    guiSendDlgItemMessage(pDialog, nID, GAM_SETFRAMEEVENT, nFrame, (1 << 16) | nValue);
}

// Packs the end frame into the high 16 bits and the start frame into the low 16: 0 to 29 is sent
// as 29 << 16, and 29 to 0 as plain 29. A start frame above 65535 would spill into the end frame.
void PlayOnce(CGObject* pDialog, int32_t nID, int32_t nFrom, int32_t nTo)
{
    if (nFrom < 0 || nTo < 0) return;
    guiSendDlgItemMessage(pDialog, nID, GAM_PLAY, (nTo << 16) | nFrom, 1);
}

void SetDelay(CGObject* pDialog, int32_t nID, uint32_t dwDelay)
{
    if (CGAnimation* pAnimation = AnimationOf(pDialog, nID)) pAnimation->SetFrameDelay(dwDelay);
}

// An animation's frame event, or -1.
int32_t AnimationEvent(int32_t nMessage, intptr_t lParam, int32_t nID)
{
    if (nMessage != GUIM_NOTIFY || !lParam) return -1;
    const GUI_NOTIFY* pNotify = reinterpret_cast<const GUI_NOTIFY*>(lParam);
    if (pNotify->nID != nID || pNotify->nCode != GUIN_ANIMATION_EVENT) return -1;
    return static_cast<int32_t>(pNotify->nValue2);
}

// Both steps go back to 0 because they index the path of the chosen direction. A call during a
// movement drops it, and the next tick puts the parts at the start of the new path.
void StartCurtain(CGObject* pDialog, int32_t bDown)
{
    g_bCurtainDown = bDown;
    g_nCurtainPrimaryStep = 0;
    g_nCurtainSecondaryStep = 0;
    RestartTimer(pDialog, kCurtainTimer, 33);
}

// One step of a curtain part along its path: false when the path has ended.
bool StepCurtainPart(CGObject* pDialog, int32_t nID, const std::vector<CURTAIN_POINT>& path,
                     int32_t& nStep)
{
    // A part whose path has ended stays at its last point while the other part goes on.
    if (nStep < 0 || static_cast<size_t>(nStep) >= path.size()) return false;
    if (CGObject* pPart = guiGetDlgItem(pDialog, nID))
        pPart->SetPosition(path[nStep].x, path[nStep].y, 0);
    ++nStep;
    return true;
}

// One timer tick: moves both parts by one point and finishes when both paths are used up. With
// paths of 10 and 14 points the primary part rests after tick 10, and the timer is killed on tick
// 14, the same tick that sets the last position. If both paths are empty the first tick finishes.
void StepCurtain(CGObject* pDialog)
{
    const bool bDown = g_bCurtainDown == 1;
    StepCurtainPart(pDialog, kCurtainPrimary,
                    bDown ? g_vecCurtainPrimaryDown : g_vecCurtainPrimaryUp, g_nCurtainPrimaryStep);
    StepCurtainPart(pDialog, kCurtainSecondary,
                    bDown ? g_vecCurtainSecondaryDown : g_vecCurtainSecondaryUp,
                    g_nCurtainSecondaryStep);
    const size_t nPrimary = (bDown ? g_vecCurtainPrimaryDown : g_vecCurtainPrimaryUp).size();
    const size_t nSecondary = (bDown ? g_vecCurtainSecondaryDown : g_vecCurtainSecondaryUp).size();
    if (static_cast<size_t>(g_nCurtainPrimaryStep) < nPrimary ||
        static_cast<size_t>(g_nCurtainSecondaryStep) < nSecondary)
        return;
    guiKillTimer(pDialog, kCurtainTimer);
    // A risen curtain closes its dialog; a lowered one stays open with its parts in place.
    if (!bDown) guiEndDialog(pDialog);
}

} // namespace

void ShowLicenseItem(CGObject* pDialog)
{
    ZGUARD_BEGIN
    ShowItem(pDialog, kRulesButton, 1);
    ShowItem(pDialog, ID_OK, 1);
    // The table starts at level 1, hence the - 1: level 1 shows 2879 and level 16 shows 2883. Any
    // other level shows no picture.
    if (g_nLicenseLevel >= 1 && g_nLicenseLevel <= 16)
        ShowItem(pDialog, kLevelPicture[g_nLicenseLevel - 1], 1);
    // The next free picture row, counted apart from the reward index because a reward may take two
    // rows or none. At 3 the rows are full and the remaining rewards are not shown.
    int32_t nRow = 0;
    const int32_t nCount =
        g_nQuestItemCount < QUEST_ITEM_LIMIT ? g_nQuestItemCount : QUEST_ITEM_LIMIT;
    for (int32_t i = 0; i < nCount && nRow < 3; ++i) {
        const QUEST_ITEM& item = g_aQuestItem[i];
        // Id 13 is left to the table, whose id-13 row accepts any type.
        if (item.nType == 2 && item.nID != 13) {
            for (const int32_t nPicture : kOtherRewardPictures[nRow])
                if (nPicture) ShowItem(pDialog, nPicture, 1);
            // From row 0 the next free row is 2; from row 1 or 2 it is 3. A type-0 reward of 200
            // followed by a type-2 reward shows 2899 in row 0, then 2916 and 2927, and the loop
            // ends.
            nRow = nRow < 2 ? nRow + 2 : 3;
            continue;
        }
        const REWARD_ROW* pRow = RewardRowOf(item);
        // A reward without a picture uses no row, so the next one moves up into its place.
        if (!pRow) continue;
        ShowItem(pDialog, pRow->anPicture[nRow], 1);
        ++nRow;
    }
    ZGUARD_END(ClientLogPrintf, "ShowLicenseItem(%p)", static_cast<void*>(pDialog))
}

void HideLicenseItem(CGObject* pDialog)
{
    ZGUARD_BEGIN
    ShowItem(pDialog, kRulesButton, 0);
    ShowItem(pDialog, ID_OK, 0);
    for (const int32_t nPicture : kLevelPicture) ShowItem(pDialog, nPicture, 0);
    // These two ranges cover every picture number in the reward tables, so nothing has to remember
    // which ones ShowLicenseItem turned on. A new picture outside them would stay on screen.
    for (int32_t nID = 2895; nID <= 2903; ++nID) ShowItem(pDialog, nID, 0);
    for (int32_t nID = 2911; nID <= 2928; ++nID) ShowItem(pDialog, nID, 0);
    ZGUARD_END(ClientLogPrintf, "HideLicenseItem(%p)", static_cast<void*>(pDialog))
}

// Runs in stages driven by frame events. The opening animation reports at its last frame, and only
// then do the buttons and pictures appear. OK hides them and plays the animation back to frame 0,
// whose event ends the dialog, and the end posts the answer.
intptr_t LicenseProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG: {
        SetDelay(pDialog, kLicenseAnimation, 33);
        const int32_t nFrames = FrameCount(pDialog, kLicenseAnimation);
        // The event is set before the animation starts, so that even a very short run cannot pass
        // its last frame unreported.
        SetFrameEvent(pDialog, kLicenseAnimation, nFrames - 1, kEventOpened);
        PlayOnce(pDialog, kLicenseAnimation, 0, nFrames - 1);
        PlayEffectSound(25);
        return 0;
    }
    case GUIM_NOTIFY: {
        const int32_t nEvent = AnimationEvent(nMessage, lParam, kLicenseAnimation);
        if (nEvent == kEventOpened) {
            ShowLicenseItem(pDialog);
            if (CZarn* pGame = GameOf(pDialog)) pGame->ReleaseColoredRibbon();
        } else if (nEvent == kEventClosed) {
            guiEndDialog(pDialog);
        } else {
            return GUI_NOT_HANDLED;
        }
        return 0;
    }
    case GUIM_COMMAND: {
        const int32_t nID = ClickedID(nMessage, wParam);
        if (nID == ID_OK) {
            HideLicenseItem(pDialog);
            // The dialog is not ended here: it stays until the closing run reaches frame 0 and
            // reports kEventClosed.
            SetFrameEvent(pDialog, kLicenseAnimation, 0, kEventClosed);
            PlayOnce(pDialog, kLicenseAnimation, FrameCount(pDialog, kLicenseAnimation) - 1, 0);
            return 0;
        }
        if (nID == kRulesButton) {
            OpenRulesPage();
            return 0;
        }
        return GUI_NOT_HANDLED;
    }
    case GUIM_ENDDIALOG:
        // Posted from the end message rather than from the OK button, so the answer follows the
        // closing animation.
        PostAnswer(pDialog, IDC_LICENSE, 0);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("LicenseProc", pDialog, nMessage, wParam, lParam)
}

// Moves only on the game's notices: one picks the direction and starts the timer, and the ticks
// then do the work in StepCurtain. Notices are looked at before the switch, and one with another
// code is not handled.
intptr_t CurtainProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    if (const GUI_NOTIFY* pNotice = GameNotice(nMessage, wParam, lParam)) {
        if (pNotice->nCode == kCurtainComeDown) {
            StartCurtain(pDialog, 1);
            PlayEffectSound(23);
            return 0;
        }
        if (pNotice->nCode == kCurtainRise) {
            StartCurtain(pDialog, 0);
            return 0;
        }
        return GUI_NOT_HANDLED;
    }
    switch (nMessage) {
    case GUIM_INITDIALOG:
        return 1;
    case GUIM_TIMER:
        if (wParam != kCurtainTimer) return GUI_NOT_HANDLED;
        StepCurtain(pDialog);
        return 0;
    case GUIM_ENDDIALOG:
        // StepCurtain has already killed the timer after a full rise; this covers a dialog ended
        // in the middle of a movement or while the curtain is down.
        guiKillTimer(pDialog, kCurtainTimer);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("CurtainProc", pDialog, nMessage, wParam, lParam)
}

// Plays both ribbon animations once and closes itself. Only the front one carries an event, so its
// length decides how long the dialog lasts; the back one may be cut short or rest at its end.
intptr_t ColoredRibbonProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG: {
        SetDelay(pDialog, kRibbonBack, 83);
        PlayOnce(pDialog, kRibbonBack, 0, FrameCount(pDialog, kRibbonBack) - 1);
        SetDelay(pDialog, kRibbonFront, 83);
        if (CGObject* pFront = guiGetDlgItem(pDialog, kRibbonFront)) pFront->SetDrawFlags(1);
        const int32_t nFrames = FrameCount(pDialog, kRibbonFront);
        SetFrameEvent(pDialog, kRibbonFront, nFrames - 1, kEventRibbonDone);
        PlayOnce(pDialog, kRibbonFront, 0, nFrames - 1);
        PlayEffectSound(24);
        return 1;
    }
    case GUIM_NOTIFY:
        // AnimationEvent gives -1 for other items and other notifications, which never equals
        // kEventRibbonDone, so those are left unhandled.
        if (AnimationEvent(nMessage, lParam, kRibbonFront) != kEventRibbonDone)
            return GUI_NOT_HANDLED;
        guiEndDialog(pDialog);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("ColoredRibbonProc", pDialog, nMessage, wParam, lParam)
}
