// The game settings dialog of a table the player creates: every choice is checked against what
// the lobby allows before it is stored in the game-setting record.
#include "dialogs/DialogSupport.h"
#include "dialogs/GameSettingRules.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/GSpin.h"
#include "gui/Gui.h"
#include "table/DialogProcs.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kEditName = 1003;
constexpr int32_t kNameCaption = 1005;
constexpr int32_t kEditCountDown = 1019;
constexpr int32_t kSpinCountDown = 1020;
constexpr int32_t kSpinRangeLow = 2789;
constexpr int32_t kSpinRangeHigh = 2790;
constexpr int32_t kTextRangeLow = 2791;
constexpr int32_t kTextRangeHigh = 2792;
constexpr int32_t kDetailCurrent = 2793;
constexpr int32_t kTextItem8 = 2794;
// Numbered text that ClickOk uses as the table name when the player leaves the name empty.
constexpr int32_t kDefaultTableName = 21;

// A row of check boxes of which the selected one is on; each box stands for one value.
struct CHOICE_GROUP {
    // anID and anValue run in parallel and only the first nCount entries count. The rest are zero,
    // and 0 is the OK button's ID, so a loop that ran past nCount would take OK for a check box.
    int32_t anID[4];
    int32_t anValue[4];
    int32_t nCount;
    // The getter and setter work on g_GameSetting directly. The setter does no checking, so
    // pfnAllowed has to be asked first, as ClickGroupBox does.
    int32_t (*pfnGet)();
    void (*pfnSet)(int32_t);
    int32_t (*pfnAllowed)(int32_t);
};

// Each row lists its control IDs, their values, the count, then getter, setter and check. The
// order matters: InitDialog shows row 0 ahead of the others, and kScoreRuleGroup points at the
// score rules by index.
const CHOICE_GROUP kGroups[] = {
    {{1001, 1002},
     {0, 1},
     2,
     [] { return int32_t(g_GameSetting.wPrivateTable); },
     [](int32_t v) { g_GameSetting.wPrivateTable = uint16_t(v); },
     [](int32_t v) { return IsAllowedPrivateTable(uint16_t(v)); }},
    {{1006, 1007, 1008, 1009},
     {1, 2, 3, 4},
     4,
     [] { return int32_t(g_GameSetting.wItem3); },
     [](int32_t v) { g_GameSetting.wItem3 = uint16_t(v); },
     [](int32_t v) { return IsAllowedItem3(uint16_t(v)); }},
    {{1013, 1015, 1017, 1083},
     {0, 1, 2, 3},
     4,
     [] { return int32_t(g_GameSetting.wScoreTemplate); },
     [](int32_t v) {
         g_GameSetting.wScoreTemplate = uint16_t(v);
         // The rule brings its own wItem8 and option template along: rule 3 stores 2, rules 0 to 2
         // store 1.
         g_GameSetting.wItem8 = v == 3 ? 2 : 1;
         ApplyOptionTemplate(g_GameSetting, v);
     },
     [](int32_t v) { return IsAllowedScoreTemplate(uint16_t(v)); }},
    {{1021, 1022, 1023, 1024},
     {0, 1, 2, 3},
     4,
     [] { return int32_t(g_GameSetting.wItem6); },
     [](int32_t v) { g_GameSetting.wItem6 = uint16_t(v); },
     [](int32_t v) { return IsAllowedItem6(uint16_t(v)); }},
    {{1025, 1026},
     {1, 0},
     2,
     [] { return g_GameSetting.nItem7 == 1 ? 1 : 0; },
     [](int32_t v) { g_GameSetting.nItem7 = v; },
     [](int32_t v) { return IsAllowedItem7(v); }},
};
// Index of the score rule row in kGroups; it has to follow when a row is inserted before it.
constexpr int kScoreRuleGroup = 2;

// A single box: on (state 0) for value 1, off (state 1) for value 0.
struct SINGLE_BOX {
    int32_t nID;
    int32_t (*pfnGet)();
    void (*pfnSet)(int32_t);
    int32_t (*pfnAllowed)(int32_t);
};

// A getter may return a value other than 0 or 1; callers compare with 1, and everything else shows
// the box as off.
const SINGLE_BOX kBoxes[] = {
    {2751, [] { return int32_t(g_GameSetting.wItem9); },
     [](int32_t v) { g_GameSetting.wItem9 = uint16_t(v); },
     [](int32_t v) { return IsAllowedItem9(uint16_t(v)); }},
    {2787, [] { return int32_t(g_GameSetting.wItem10); },
     [](int32_t v) { g_GameSetting.wItem10 = uint16_t(v); },
     [](int32_t v) { return IsAllowedItem10(uint16_t(v)); }},
    {2859, [] { return g_GameSetting.wFlowerTiles ? 1 : 0; },
     [](int32_t v) {
         g_GameSetting.wFlowerTiles = uint16_t(v);
         // The stack count depends on the flower setting, so both change together; InitDialog
         // derives it by the same rule.
         g_GameSetting.wStacksPerSide = v ? 18 : 17;
     },
     [](int32_t v) { return IsAllowedFlowerTiles(uint16_t(v)); }},
    {2795, [] { return g_GameSetting.nItem12 == 1 ? 1 : 0; },
     [](int32_t v) { g_GameSetting.nItem12 = v; }, [](int32_t v) { return IsAllowedItem12(v); }},
};

// The detail buttons of the rules, in rule order.
constexpr int32_t kDetailButtons[4] = {1014, 1016, 1018, 1084};
// The score detail's controls that rule 3 shows read-only.
constexpr int32_t kReadOnlyDetail[] = {1032, 1036, 1040, 1044, 1048, 1052, 1056,
                                       1060, 1064, 1033, 1037, 1041, 1045, 1049,
                                       1053, 1057, 1061, 1065, 1081, 1082, 1};

void ShowGroup(CGObject* pDialog, const CHOICE_GROUP& g)
{
    // The boxes are drawn from the stored value alone. With wItem3 at 3, box 1008 gets state 0 and
    // the other three get 1; a value that no box stands for leaves the whole row off.
    const int32_t nValue = g.pfnGet();
    for (int i = 0; i < g.nCount; ++i) SetCheck(pDialog, g.anID[i], g.anValue[i] == nValue ? 0 : 1);
}

void ShowDecimal(CGObject* pDialog, int32_t nID, int32_t nValue)
{
    // Room for the longest 32-bit value, -2147483648, which takes 11 characters and the
    // terminator.
    char szText[16];
    std::snprintf(szText, sizeof szText, "%d", nValue);
    SetItemText(pDialog, nID, szText);
}

void ShowRange(CGObject* pDialog)
{
    ShowDecimal(pDialog, kTextRangeLow, g_GameSetting.nRangeLow);
    ShowDecimal(pDialog, kTextRangeHigh, g_GameSetting.nRangeHigh);
}

void InitDialog(CGObject* pDialog)
{
    // Has to come first, because everything shown below is read from the record it prepares.
    ClaimAvaibleDefaultGameOption(&g_GameSetting);
    ShowGroup(pDialog, kGroups[0]);
    guiSendDlgItemMessage(pDialog, kEditName, GUIM_EDIT_SETLIMIT, 20, 0);
    SetItemText(pDialog, kEditName, g_GameSetting.strTableName.GetString());
    ShowRange(pDialog);
    for (size_t i = 1; i < std::size(kGroups); ++i) ShowGroup(pDialog, kGroups[i]);
    guiSendDlgItemMessage(pDialog, kEditCountDown, GUIM_EDIT_SETLIMIT, 2, 0);
    ShowDecimal(pDialog, kEditCountDown, g_GameSetting.wCountDown);
    // Static, so the pointer handed to the spin control stays valid after this function returns.
    static const SPIN_ACCEL kAccel[5] = {{1, 1}, {1, 10}, {1, 15}, {1, 20}, {1, 25}};
    guiSendDlgItemMessage(pDialog, kSpinCountDown, GSM_SETACCEL, 5,
                          reinterpret_cast<intptr_t>(kAccel));
    // Derived again here, since the record's flower setting need not have come through the box's
    // setter.
    g_GameSetting.wStacksPerSide = g_GameSetting.wFlowerTiles ? 18 : 17;
    for (const SINGLE_BOX& box : kBoxes) SetCheck(pDialog, box.nID, box.pfnGet() == 1 ? 0 : 1);
    ShowDecimal(pDialog, kTextItem8, g_GameSetting.wItem8);
}

// The row is redrawn whether or not the value was allowed, so a refused box goes off again and the
// stored one stays on.
void ClickGroupBox(CGObject* pDialog, const CHOICE_GROUP& g, int i)
{
    if (g.pfnAllowed(g.anValue[i])) g.pfnSet(g.anValue[i]);
    ShowGroup(pDialog, g);
}

void ClickSingleBox(CGObject* pDialog, const SINGLE_BOX& box)
{
    // The state is read as the player's wish, after the click has changed the box: state 0 asks
    // for value 1, state 1 for value 0. A missing box gives -1 and is ignored.
    const int32_t nState = GetCheck(pDialog, box.nID);
    if (nState != 0 && nState != 1) return;
    const int32_t nWanted = nState == 0 ? 1 : 0;
    if (box.pfnAllowed(nWanted))
        box.pfnSet(nWanted);
    else
        SetCheck(pDialog, box.nID, box.pfnGet() == 1 ? 0 : 1);
}

// nRule is 0 to 3 for a rule's own detail button, or -1 for the detail as it stands, which is
// editable. The settings dialog is the parent, so the detail belongs to it and not to the game
// object.
void OpenDetail(CGObject* pDialog, int32_t nRule)
{
    CGObject* pDetail = guiDialogBox(IDC_SCORE_DETAIL, pDialog, ScoreDetailProc);
    // Rule 3 is a read-only view; every other opening may edit.
    for (int32_t nID : kReadOnlyDetail) EnableItem(pDetail, nID, nRule == 3 ? 0 : 1);
}

void ClickDetail(CGObject* pDialog, int32_t nRule)
{
    // A rule the lobby does not allow cannot even be viewed. The check also comes before nRule is
    // used as an index into the row's boxes.
    if (!IsAllowedScoreTemplate(uint16_t(nRule))) return;
    const CHOICE_GROUP& g = kGroups[kScoreRuleGroup];
    // Pressing the rule's box selects it through the control itself, as a press by the player
    // would, before the detail is filled and opened.
    if (CGObject* pBox = guiGetDlgItem(pDialog, g.anID[nRule]))
        guiSendMessage(pBox, GUIM_LBUTTONDOWN, 0, 0);
    FillScoreDetailForRule(nRule);
    OpenDetail(pDialog, nRule);
}

// The result is posted first because PostDialogResult needs the dialog to find its parent.
void EndWith(CGObject* pDialog, int32_t nCode)
{
    PostDialogResult(pDialog, IDC_GAME_SETTING, nCode);
    guiEndDialog(pDialog);
}

void ClickOk(CGObject* pDialog)
{
    std::string strName = GetItemText(pDialog, kEditName, 4096);
    // NameChanged strips spaces, so a name typed as spaces only is empty here and gets the
    // default. If text 21 is missing too, the name stays empty.
    if (strName.empty()) strName = LoadNumberedText(kDefaultTableName);
    g_GameSetting.strTableName = strName.c_str();
    EndWith(pDialog, DIALOG_RESULT_OK);
}

// Removes every space while the player types; My Table becomes MyTable. The text is written back
// only when its length changed, so a change notice raised by that write finds nothing to remove
// and the exchange ends.
void NameChanged(CGObject* pDialog)
{
    const std::string strText = GetItemText(pDialog, kEditName, 4096);
    std::string strKept;
    for (char c : strText)
        if (c != ' ') strKept += c;
    if (strKept.size() != strText.size()) SetItemText(pDialog, kEditName, strKept);
}

void CountDownChanged(CGObject* pDialog)
{
    const std::string strText = GetItemText(pDialog, kEditCountDown, 8);
    // An emptied box is a normal state while typing; the last stored countdown stays until a digit
    // follows.
    if (strText.empty()) return;
    const int32_t nTyped = static_cast<int32_t>(std::strtol(strText.c_str(), nullptr, 10));
    // The edit box is limited to two characters, so the narrowing to 16 bits loses nothing. Text
    // that is not a number counts as 0 and is clamped like any other value.
    const int16_t nClamped = ClampCountDown(static_cast<int16_t>(nTyped));
    g_GameSetting.wCountDown = static_cast<uint16_t>(nClamped);
    // Rewritten only when the clamp changed the number, so acceptable input is left as typed.
    if (nClamped != nTyped) ShowDecimal(pDialog, kEditCountDown, nClamped);
}

intptr_t Command(CGObject* pDialog, int32_t nID, int32_t nCode)
{
    if (nCode == GUIN_EDIT_CHANGE) {
        if (nID == kEditName)
            NameChanged(pDialog);
        else if (nID == kEditCountDown)
            CountDownChanged(pDialog);
        else
            return GUI_NOT_HANDLED;
        return 0;
    }
    if (nCode != GUIN_CLICKED) return GUI_NOT_HANDLED;
    // The tables are searched before the fixed IDs, and the first match ends the search, so an ID
    // must not appear in two of them.
    for (const CHOICE_GROUP& g : kGroups)
        for (int i = 0; i < g.nCount; ++i)
            if (g.anID[i] == nID) {
                ClickGroupBox(pDialog, g, i);
                return 0;
            }
    for (const SINGLE_BOX& box : kBoxes)
        if (box.nID == nID) {
            ClickSingleBox(pDialog, box);
            return 0;
        }
    for (int32_t nRule = 0; nRule < 4; ++nRule)
        if (kDetailButtons[nRule] == nID) {
            ClickDetail(pDialog, nRule);
            return 0;
        }
    switch (nID) {
    case 0:
        ClickOk(pDialog);
        return 0;
    case 1:
        EndWith(pDialog, DIALOG_RESULT_CANCEL);
        return 0;
    // Opens the detail without FillScoreDetailForRule, so earlier contents are not replaced by a
    // rule's.
    case kDetailCurrent:
        OpenDetail(pDialog, -1);
        return 0;
    // A click on the caption counts as handled but does nothing.
    case kNameCaption:
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
}

void SpinStep(CGObject* pDialog, const GUI_NOTIFY* pNotify)
{
    if (!pNotify || pNotify->nCode != GUIN_SPIN_STEP) return;
    // Signed: a negative step lowers the value.
    const int32_t nStep = static_cast<int32_t>(pNotify->nValue2);
    GAME_SETTING& s = g_GameSetting;
    switch (pNotify->nID) {
    case kSpinCountDown:
        s.wCountDown = uint16_t(ClampCountDown(int16_t(int16_t(s.wCountDown) + nStep)));
        ShowDecimal(pDialog, kEditCountDown, s.wCountDown);
        break;
    case kSpinRangeHigh: {
        int32_t h = ClampRangeHigh(int16_t(s.nRangeHigh + nStep));
        int32_t l = s.nRangeLow;
        s.nRangeHigh = h;
        // The high end must stay at least 2 above the low end, and pushes it down if needed. From
        // 10 and 12, a step of -1 gives high 11 and low 9. If ClampRangeLow holds the low end at
        // 10, the high end goes back to 12.
        if (h < int16_t(l + 2)) {
            l = ClampRangeLow(int16_t(h - 2));
            if (h < int16_t(l + 2)) h = int16_t(l + 2);
        }
        s.nRangeLow = l;
        s.nRangeHigh = h;
        ShowRange(pDialog);
        break;
    }
    case kSpinRangeLow: {
        int32_t l = ClampRangeLow(int16_t(s.nRangeLow + nStep));
        int32_t h = s.nRangeHigh;
        s.nRangeLow = l;
        // The mirror case: the low end pushes the high end up. From 10 and 12, a step of 1 gives
        // low 11 and high 13; if ClampRangeHigh holds the high end at 12, the low end returns to
        // 10.
        if (l > int16_t(h - 2)) {
            h = ClampRangeHigh(int16_t(l + 2));
            if (l > int16_t(h - 2)) l = int16_t(h - 2);
        }
        s.nRangeLow = l;
        s.nRangeHigh = h;
        ShowRange(pDialog);
        break;
    }
    default:
        break;
    }
}

} // namespace

intptr_t GameSettingProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
    switch (nMessage) {
    case GUIM_INITDIALOG:
        InitDialog(pDialog);
        return 1;
    case GUIM_COMMAND:
        return Command(pDialog, GUI_COMMAND_ID(wParam), GUI_COMMAND_CODE(wParam));
    case GUIM_NOTIFY:
        SpinStep(pDialog, reinterpret_cast<const GUI_NOTIFY*>(lParam));
        return 0;
    case GUIM_KEYUP:
        if (wParam == GAME_KEY_ESCAPE) {
            // Escape presses the cancel control, so it takes the same way through Command and
            // EndWith as a click and the opener gets its result.
            PressItem(pDialog, 1);
            return 0;
        }
        // Space is swallowed here; other keys are reported as not handled.
        return wParam == GAME_KEY_SPACE ? 0 : GUI_NOT_HANDLED;
    case GUIM_ACTION:
        // Ends the dialog without posting a result, so the opener is told neither OK nor cancel.
        guiEndDialog(pDialog);
        return 0;
    case GUIM_ENDDIALOG:
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    ZGUARD_END(ClientLogPrintf, "GameSettingProc(%p, %d, %d, %d)", static_cast<void*>(pDialog),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
}
