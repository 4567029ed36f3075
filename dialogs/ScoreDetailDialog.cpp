// The score detail dialog: the values of one score rule's option entries within their bounds,
// four flags, the rule's score template loaded and saved, and the lobby's bonus units nine to a
// page.
#include "dialogs/DialogSupport.h"
#include "dialogs/GameSettingRules.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Animation.h"
#include "gui/EditBox.h"
#include "gui/Factory.h"
#include "gui/GObject.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kRuleAnimation = 1030;
// Rows lie four ids apart, each spin one above its edit box: row 0 has 1032 and 1033, row 8 has
// 1064 and 1065.
constexpr int32_t kFirstEdit = 1032;
constexpr int32_t kFirstSpin = 1033;
constexpr int32_t kRowStep = 4;
constexpr int32_t kRows = 9;
constexpr int32_t kPrevious = 1079;
constexpr int32_t kNext = 1080;
constexpr int32_t kLoad = 1081;
constexpr int32_t kSave = 1082;
// Three labels per row, so the nine rows take 2796 to 2822 and the tenth row follows at 2823.
constexpr int32_t kFirstLabel = 2796;
constexpr int32_t kTenthRow = 2823;
// The flag pairs: on and off box of flags 0 to 3.
constexpr int32_t kFlagBoxes[SCORE_FLAG_COUNT][2] = {
    {1068, 1069}, {1071, 1072}, {1074, 1075}, {1077, 1078}};

// Capped at the number of option values, because a unit's index also serves as its index into the
// value arrays.
int32_t BonusUnitCount()
{
    return std::min<int32_t>(g_GameOption.aBonusUnit.Size_(), GAME_OPTION_VALUE_COUNT);
}

void ShowNumber(CGObject* pDialog, int32_t nID, const char* pszFormat, int32_t nValue)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, pszFormat, nValue);
    SetItemText(pDialog, nID, szText);
}

// Guards writes past the record: an entry outside the option list is never touched.
bool EntryOfRow(int32_t nRow, int32_t* pnEntry)
{
    // Page start plus row gives the position in the index list: on a page starting at 9, row 2 is
    // position 11. A negative sum turns into a huge unsigned number and fails the size check.
    const size_t nIndex = static_cast<size_t>(g_nFirstBonusUnitIndexInOnePage + nRow);
    if (nRow < 0 || nRow >= kRows || nIndex >= g_vBonusUnitIndex.size()) return false;
    const int32_t nEntry = g_vBonusUnitIndex[nIndex];
    if (nEntry < 0 || nEntry >= GAME_OPTION_VALUE_COUNT) return false;
    *pnEntry = nEntry;
    return true;
}

} // namespace

// Fills the three labels of each row from the bonus units on the current page and hides the rows
// past the last unit. With 20 units and a page starting at 18, rows 0 and 1 are shown and the
// other seven hidden.
void UpdateBonusUnit(CGObject* pDialog)
{
    ZGUARD_BEGIN
    const int32_t nCount = BonusUnitCount();
    for (int32_t i = 0; i < kRows; ++i) {
        const int32_t nUnit = g_nFirstBonusUnitIndexInOnePage + i;
        const int32_t nLabel = kFirstLabel + 3 * i;
        const bool bShown = nUnit < nCount;
        for (int32_t k = 0; k < 3; ++k) ShowItem(pDialog, nLabel + k, bShown ? 1 : 0);
        if (!bShown) continue;
        const BONUS_UNIT& unit = g_GameOption.aBonusUnit[nUnit];
        ShowNumber(pDialog, nLabel, "%02d", unit.a);
        ShowNumber(pDialog, nLabel + 1, "%d", unit.b);
        ShowNumber(pDialog, nLabel + 2, "%d", unit.c);
    }
    // A page has nine rows, so the labels of the tenth stay hidden on every page.
    for (int32_t k = 0; k < 3; ++k) ShowItem(pDialog, kTenthRow + k, 0);
    ZGUARD_END(ClientLogPrintf, "UpdateBonusUnit(%p)", static_cast<void*>(pDialog))
}

namespace {

// The entries that exclude each other: setting one above 0 clears the others.
void ApplyExclusions(CGObject* pDialog, int32_t nEntry)
{
    uint16_t* v = g_ScoreDetail.awValue;
    // Setting an entry to 0 excludes nothing, so both sides of a pair may be 0 together.
    if (v[nEntry] == 0) return;
    bool bCleared = true;
    switch (nEntry) {
    case 33:
        v[30] = 0;
        break;
    case 30:
        v[33] = 0;
        break;
    // 31 and 32 may stand together; each of them only rules out 34, which in turn clears both.
    case 31:
    case 32:
        v[34] = 0;
        break;
    case 34:
        v[31] = v[32] = 0;
        break;
    default:
        bCleared = false;
        break;
    }
    if (bCleared) UpdateBonusUnit(pDialog);
}

// Common end of typing and spinning: stores the value, writes it back to the edit box and applies
// the exclusions. The caller must have clamped the value and checked the entry.
void StoreRowValue(CGObject* pDialog, int32_t nEditID, int32_t nEntry, int32_t nValue)
{
    // An unchanged value stops here, so a change message raised by writing the text back would not
    // go round again.
    if (nValue == g_ScoreDetail.awValue[nEntry]) return;
    g_ScoreDetail.awValue[nEntry] = static_cast<uint16_t>(nValue);
    ShowNumber(pDialog, nEditID, "%d", nValue);
    ApplyExclusions(pDialog, nEntry);
}

} // namespace

// Takes typed text into the record. The value is clamped on each change, not when typing ends:
// with bounds 5 to 50, typing 99 stores 50 and a first digit of 1 already becomes 5.
void UpdateBonusEditBoxChange(CGObject* pDialog, int32_t nEditID, int32_t nRow)
{
    ZGUARD_BEGIN
    int32_t e = 0;
    if (!EntryOfRow(nRow, &e)) return;
    const std::string strText = GetItemText(pDialog, nEditID, 8);
    // An emptied box keeps the stored value, which lets the user delete the old number before
    // typing a new one.
    if (strText.empty()) return;
    // Text without a leading number reads as 0 and is then raised to the minimum if that is
    // higher.
    int32_t v = static_cast<int32_t>(std::strtol(strText.c_str(), nullptr, 10));
    if (v < g_ScoreDetail.awMinValue[e])
        v = g_ScoreDetail.awMinValue[e];
    else if (v > g_ScoreDetail.awMaxValue[e])
        v = g_ScoreDetail.awMaxValue[e];
    StoreRowValue(pDialog, nEditID, e, v);
    ZGUARD_END(ClientLogPrintf, "UpdateBonusEditBoxChange(%p, %d, %d)", static_cast<void*>(pDialog),
               nEditID, nRow)
}

void UpdateBonusEditBoxOnSpinNotify(CGObject* pDialog, const GUI_NOTIFY* pNotify, int32_t nEditID,
                                    int32_t nRow)
{
    ZGUARD_BEGIN
    int32_t e = 0;
    if (!pNotify || pNotify->nCode != GUIN_SPIN_STEP || !EntryOfRow(nRow, &e)) return;
    // The sum is taken as a signed number so that stepping down from 0 gives -1, which the lower
    // bound catches; kept unsigned, it would become 65535 and jump to the maximum.
    int32_t v =
        static_cast<int16_t>(g_ScoreDetail.awValue[e] + static_cast<int32_t>(pNotify->nValue2));
    if (v < g_ScoreDetail.awMinValue[e]) v = g_ScoreDetail.awMinValue[e];
    if (v > g_ScoreDetail.awMaxValue[e]) v = g_ScoreDetail.awMaxValue[e];
    StoreRowValue(pDialog, nEditID, e, v);
    ZGUARD_END(ClientLogPrintf, "UpdateBonusEditBoxOnSpinNotify(%p, %p, %d, %d)",
               static_cast<void*>(pDialog), static_cast<const void*>(pNotify), nEditID, nRow)
}

namespace {

// Prepares the labels, then fills the index list and shows the first page. The list must be filled
// before any row takes input, since EntryOfRow refuses positions outside it.
void InitDialog(CGObject* pDialog)
{
    CMJService* pService = DialogService();
    // The animation is set only for rules 0 to 4; a higher rule leaves its frame alone.
    if (g_ScoreDetail.wScoreRule <= 4) SetFrame(pDialog, kRuleAnimation, g_ScoreDetail.wScoreRule);
    g_vBonusUnitIndex.clear();
    // 27 is nine rows of three labels. Without the service the labels keep their own font and
    // colours.
    for (int32_t i = 0; pService && i < 27; ++i) {
        CGObject* pLabel = guiGetDlgItem(pDialog, kFirstLabel + i);
        if (!pLabel) continue;
        // Each label gets a font of its own, because the font it held before is deleted on
        // replacement; a shared one could be deleted while another label still used it.
        tFont pFont = CreatePointFont("Standard", 140);
        if (!pFont) ThrowText("Font create failed!");
        tFont pOld = pLabel->SetFont(pFont);
        if (pOld) DeleteFont(pOld);
        pLabel->SetColors(pService->MakeColor(252, 255, 7), pService->MakeColor(0, 255, 0));
    }
    // Position and entry are the same number here, but the rows still go through the list, and its
    // size is what paging counts.
    for (int32_t i = 0; i < BonusUnitCount(); ++i) g_vBonusUnitIndex.push_back(i);
    g_nFirstBonusUnitIndexInOnePage = 0;
    UpdateBonusUnit(pDialog);
}

// Writes both boxes of the pair, so they always show opposite states.
void ShowFlag(CGObject* pDialog, int32_t k)
{
    SetCheck(pDialog, kFlagBoxes[k][0], g_ScoreDetail.anFlag[k] == 1 ? 0 : 1);
    SetCheck(pDialog, kFlagBoxes[k][1], g_ScoreDetail.anFlag[k] == 1 ? 1 : 0);
}

void MovePage(CGObject* pDialog, int32_t nFirst)
{
    if (nFirst == g_nFirstBonusUnitIndexInOnePage) return;
    g_nFirstBonusUnitIndexInOnePage = nFirst;
    UpdateBonusUnit(pDialog);
}

// Replaces the working values and flags with the stored template of the rule. Rules above 3 are
// left alone, and the game setting does not change until OK.
void LoadTemplate(CGObject* pDialog)
{
    const int32_t nRule = g_ScoreDetail.wScoreRule;
    CMJService* pService = DialogService();
    if (nRule > 3 || !pService) return;
    // Zeroed so that flags the service does not fill in read as 0.
    int anValues[GAME_OPTION_VALUE_COUNT] = {};
    // Goes in as the size of the array and is read back as the number of values; the clamp below
    // keeps a bad count from running past either array.
    int nCount = GAME_OPTION_VALUE_COUNT;
    pService->LoadScoretemplate(nRule, anValues, &nCount);
    nCount = std::clamp(nCount, 0, static_cast<int>(GAME_OPTION_VALUE_COUNT));
    for (int i = 0; i < nCount; ++i) g_ScoreDetail.awValue[i] = static_cast<uint16_t>(anValues[i]);
    for (int k = 0; k < SCORE_FLAG_COUNT; ++k)
        g_ScoreDetail.anFlag[k] = anValues[SCORE_FLAG_FIRST + k] == 1 ? 1 : 0;
    UpdateBonusUnit(pDialog);
}

void SaveTemplate()
{
    const int32_t nRule = g_ScoreDetail.wScoreRule;
    CMJService* pService = DialogService();
    if (nRule > 3 || !pService) return;
    int anValues[GAME_OPTION_VALUE_COUNT];
    // The plain values go in first and the flags then overwrite their own entries, so the flags
    // win where the two overlap.
    for (int i = 0; i < GAME_OPTION_VALUE_COUNT; ++i) anValues[i] = g_ScoreDetail.awValue[i];
    for (int k = 0; k < SCORE_FLAG_COUNT; ++k)
        anValues[SCORE_FLAG_FIRST + k] = g_ScoreDetail.anFlag[k] == 1 ? 1 : 0;
    pService->SaveScoretemplate(nRule, anValues, GAME_OPTION_VALUE_COUNT);
}

// Commits the working values to both the rule's template and the game setting, then answers the
// opener. The flags go last and only into the option list, over whatever the loop copied there.
void ClickOk(CGObject* pDialog)
{
    const int32_t nRule = g_ScoreDetail.wScoreRule;
    const int32_t nLength = OptionTemplateLength(nRule);
    for (int32_t i = 0; i < nLength; ++i) {
        g_awOptionTemplate[nRule][i] = g_ScoreDetail.awValue[i];
        g_GameSetting.awOptionList[i] = g_ScoreDetail.awValue[i];
    }
    for (int32_t k = 0; k < SCORE_FLAG_COUNT; ++k)
        g_GameSetting.awOptionList[SCORE_FLAG_FIRST + k] = g_ScoreDetail.anFlag[k] == 1 ? 1 : 0;
    PostDialogResult(pDialog, IDC_SCORE_DETAIL, DIALOG_RESULT_OK);
    guiEndDialog(pDialog);
}

intptr_t Command(CGObject* pDialog, int32_t nID, int32_t nCode)
{
    // The distance from the first edit box gives the row: id 1040 is 8 away, hence row 2. Ids
    // between two edit boxes leave a remainder and are refused.
    const int32_t nRowOffset = nID - kFirstEdit;
    if (nCode == GUIN_EDIT_CHANGE) {
        if (nRowOffset < 0 || nRowOffset % kRowStep != 0 || nRowOffset / kRowStep >= kRows)
            return GUI_NOT_HANDLED;
        UpdateBonusEditBoxChange(pDialog, nID, nRowOffset / kRowStep);
        return 1;
    }
    if (nCode != GUIN_CLICKED) return GUI_NOT_HANDLED;
    for (int32_t k = 0; k < SCORE_FLAG_COUNT; ++k)
        for (int32_t b = 0; b < 2; ++b)
            if (kFlagBoxes[k][b] == nID) {
                // A click on the first box of a pair stores 1, on the second 0.
                g_ScoreDetail.anFlag[k] = b == 0 ? 1 : 0;
                ShowFlag(pDialog, k);
                return 1;
            }
    const int32_t n = static_cast<int32_t>(g_vBonusUnitIndex.size());
    const int32_t nFirst = g_nFirstBonusUnitIndexInOnePage;
    switch (nID) {
    case kPrevious:
        // Steps back nine but not below 0, so from 11 it goes to 2 and then to 0.
        MovePage(pDialog, std::max(nFirst - kRows, 0));
        return 1;
    case kNext:
        // The last page is kept full instead of running short: with 20 units the pages start at 0,
        // 9 and 11. With fewer than nine units it stays at 0.
        MovePage(pDialog, nFirst + 2 * kRows < n ? nFirst + kRows : (n >= kRows ? n - kRows : 0));
        return 1;
    case kLoad:
        LoadTemplate(pDialog);
        return 1;
    case kSave:
        SaveTemplate();
        return 1;
    case 0:
        ClickOk(pDialog);
        return 1;
    // Cancel leaves the template and the game setting untouched, but edits already made remain in
    // g_ScoreDetail.
    case 1:
        PostDialogResult(pDialog, IDC_SCORE_DETAIL, DIALOG_RESULT_CANCEL);
        guiEndDialog(pDialog);
        return 1;
    default:
        return GUI_NOT_HANDLED;
    }
}

} // namespace

intptr_t ScoreDetailProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        InitDialog(pDialog);
        return 1;
    case GUIM_COMMAND:
        return Command(pDialog, GUI_COMMAND_ID(wParam), GUI_COMMAND_CODE(wParam));
    case GUIM_NOTIFY: {
        const GUI_NOTIFY* pNotify = reinterpret_cast<const GUI_NOTIFY*>(lParam);
        // A missing notice gives -1 and is refused with the ids that are no spin.
        const int32_t nOffset = pNotify ? pNotify->nID - kFirstSpin : -1;
        if (nOffset < 0 || nOffset % kRowStep != 0 || nOffset / kRowStep >= kRows)
            return GUI_NOT_HANDLED;
        // The edit box belonging to a spin is the id just below it.
        UpdateBonusEditBoxOnSpinNotify(pDialog, pNotify, pNotify->nID - 1, nOffset / kRowStep);
        return 1;
    }
    // The keys press the buttons with ids 0 and 1, so they take the same way through Command as a
    // mouse click.
    case GUIM_KEYUP:
        if (wParam == GAME_KEY_SPACE)
            PressItem(pDialog, 0);
        else if (wParam == GAME_KEY_ESCAPE)
            PressItem(pDialog, 1);
        else
            return GUI_NOT_HANDLED;
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "ScoreDetailProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}
