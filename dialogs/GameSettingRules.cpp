/*
 * Turns the lobby's options in g_GameOption into limits, defaults and display data for the game
 * settings. The allowed-list checks and the clamps read g_GameOption at each call and store
 * nothing. The default settings join those options with a row of g_awOptionTemplate, an editable
 * copy of the constant table that is loaded at program start. The score detail is filled in
 * g_ScoreDetail either from the current settings, ranges and templates or from the score the game
 * service reports. OptionTemplateLength decides how much of a template row may be read, so the
 * loops over a row take their bound from it.
 */
#include "dialogs/GameSettingRules.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <cstring>

namespace {

// The templates as they ship; rule 0 fills all 82 entries, rules 1 to 3 the first 52.
constexpr uint16_t kTemplates[OPTION_TEMPLATE_COUNT][GAME_OPTION_VALUE_COUNT] = {
    {0, 0, 0, 1, 1, 2, 99, 99, 0,  13, 10, 7, 3,   0,   99, 0,  10, 7, 3, 3, 1,
     0, 1, 1, 1, 0, 0, 0,  1,  1,  0,  0,  0, 0,   0,   0,  0,  0,  0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0,  0,  0,  13, 99, 1, 1,   3,   6,  99, 9,  9, 2, 2, 2,
     1, 1, 1, 1, 1, 1, 1,  1,  18, 1,  4,  1, 999, 999, 0,  0,  0,  0, 1},
    {1, 1, 1, 1, 1, 3, 24, 16, 8, 16, 8, 8, 4, 8, 5, 2, 8, 8, 4, 4, 2, 2, 1, 1, 1, 8,
     8, 1, 1, 1, 0, 0, 0,  1,  1, 2,  1, 2, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 1, 1, 1, 1, 3, 24, 16, 8, 16, 8, 8, 4, 8, 5, 2, 8, 8, 4, 4, 2, 2, 1, 1, 1, 8,
     8, 1, 1, 1, 0, 0, 0,  0,  1, 2,  1, 2, 1, 1, 1, 1, 2, 8, 4, 4, 2, 2, 2, 2, 2, 1},
    {1, 1, 1, 1, 1, 3, 24, 16, 8, 16, 12, 8, 4, 8, 5, 2, 12, 8,  4, 4, 2, 2, 1, 1, 1, 8,
     8, 1, 1, 1, 1, 1, 1,  0,  0, 0,  0,  1, 0, 0, 0, 1, 1,  16, 8, 4, 3, 2, 3, 3, 3, 1},
};

// The value is converted to the list's element type before the comparison, so a wider value is
// matched by what is left of it after the conversion.
template <typename T, typename V>
int32_t IsInList(const CAryE_<T>& list, V value)
{
    for (int32_t i = 0; i < list.Size_(); ++i)
        if (list[i] == static_cast<T>(value)) return 1;
    return 0;
}

// With bounds 5 and 60, 3 becomes 5, 75 becomes 60 and 20 stays. The bounds must themselves fit a
// signed 16-bit value, because they go through the same cast.
int16_t Clamp16(int32_t nValue, int32_t nLow, int32_t nHigh)
{
    if (nValue < nLow) return static_cast<int16_t>(nLow);
    if (nValue > nHigh) return static_cast<int16_t>(nHigh);
    return static_cast<int16_t>(nValue);
}

} // namespace

// Holds zeros until the initializer of g_bTemplatesLoaded below copies the shipped rows in during
// program start.
uint16_t g_awOptionTemplate[OPTION_TEMPLATE_COUNT][GAME_OPTION_VALUE_COUNT] = {};
SCORE_DETAIL g_ScoreDetail;
std::vector<int32_t> g_vBonusUnitIndex;
int32_t g_nFirstBonusUnitIndexInOnePage = 0;

namespace {
// The templates hold their shipped contents from load on.
[[maybe_unused]] const bool g_bTemplatesLoaded = (ResetOptionTemplates(), true);
} // namespace

// Replaces all four rows at once, so edits to any rule are dropped. Entries 52 to 81 of rules 1 to
// 3 become 0, since the table lists no values for them.
void ResetOptionTemplates()
{
    std::memcpy(g_awOptionTemplate, kTemplates, sizeof g_awOptionTemplate);
}

// The length also guards the row index: for a rule such as -1 or 4 it is 0, so the copying loops
// never touch g_awOptionTemplate[nRule].
int32_t OptionTemplateLength(int32_t nRule)
{
    if (nRule == 0) return GAME_OPTION_VALUE_COUNT;
    if (nRule >= 1 && nRule < OPTION_TEMPLATE_COUNT) return OPTION_TEMPLATE_SHORT;
    return 0;
}

int32_t IsAllowedPrivateTable(uint16_t wValue)
{
    return IsInList(g_GameOption.aPrivateTable, wValue);
}
int32_t IsAllowedItem3(uint16_t wValue) { return IsInList(g_GameOption.aItem3, wValue); }
int32_t IsAllowedScoreTemplate(uint16_t wValue)
{
    return IsInList(g_GameOption.aScoreTemplate, wValue);
}
int32_t IsAllowedItem6(uint16_t wValue) { return IsInList(g_GameOption.aItem6, wValue); }
int32_t IsAllowedItem7(int32_t nValue) { return IsInList(g_GameOption.aItem7, nValue); }
int32_t IsAllowedItem9(uint16_t wValue) { return IsInList(g_GameOption.aItem9, wValue); }
int32_t IsAllowedItem10(uint16_t wValue) { return IsInList(g_GameOption.aItem10, wValue); }
int32_t IsAllowedFlowerTiles(uint16_t wValue)
{
    return IsInList(g_GameOption.aFlowerTiles, wValue);
}
int32_t IsAllowedItem12(int32_t nValue) { return IsInList(g_GameOption.aItem12, nValue); }

int16_t ClampCountDown(int16_t nValue)
{
    return Clamp16(nValue, g_GameOption.wCountDownMin, g_GameOption.wCountDownMax);
}
int16_t ClampRangeLow(int32_t nValue)
{
    return Clamp16(nValue, g_GameOption.nRangeLowMin, g_GameOption.nRangeLowMax);
}
int16_t ClampRangeHigh(int32_t nValue)
{
    return Clamp16(nValue, g_GameOption.nRangeHighMin, g_GameOption.nRangeHighMax);
}

// Rules 1 to 3 write entries 0 to 51 and leave 52 to 81 as the setting had them; an unknown rule
// changes nothing.
void ApplyOptionTemplate(GAME_SETTING& setting, int32_t nRule)
{
    const int32_t nLength = OptionTemplateLength(nRule);
    for (int32_t i = 0; i < nLength; ++i) setting.awOptionList[i] = g_awOptionTemplate[nRule][i];
}

// Fields are copied in an order that matters in two places: the flower tiles come before the
// stacks per side, and the score template before the option list that depends on it.
void ClaimAvaibleDefaultGameOption(GAME_SETTING* pSetting)
{
    ZGUARD_BEGIN
    if (!pSetting) return;
    GAME_SETTING& s = *pSetting;
    const GAME_OPTION& o = g_GameOption;
    s.wPrivateTable = o.wPrivateTable;
    s.strTableName = o.szTableName;
    s.nRangeLow = o.nRangeLow;
    s.nRangeHigh = o.nRangeHigh;
    s.wItem3 = o.wItem3;
    s.wScoreTemplate = o.wScoreTemplate;
    s.wCountDown = o.wCountDown;
    s.wItem6 = o.wItem6;
    s.nItem7 = o.nItem7;
    s.wItem9 = o.wItem9;
    s.wItem10 = o.wItem10;
    s.wFlowerTiles = o.wFlowerTiles;
    s.nItem12 = o.nItem12;
    // A mahjong set has 144 tiles with flowers and 136 without. Over four sides in stacks of two
    // that makes 18 or 17 stacks a side.
    s.wStacksPerSide = s.wFlowerTiles ? 18 : 17;
    // A default list shorter than 82 values leaves the entries it lacks at 0.
    auto optionValue = [&o](int32_t i) -> uint16_t {
        return i < o.aOptionList.Size_() ? o.aOptionList[i] : 0;
    };
    // The lobby's own option list is taken whole only when the score template names no row, for
    // example 4.
    if (OptionTemplateLength(s.wScoreTemplate) > 0) {
        ApplyOptionTemplate(s, s.wScoreTemplate);
    } else {
        for (int32_t i = 0; i < GAME_OPTION_VALUE_COUNT; ++i) s.awOptionList[i] = optionValue(i);
    }
    // Entries 75 to 80 come from the lobby whatever the rule, so this must run after the template:
    // rule 0 has just written its own values there. The four score flags, 77 to 80, lie in this
    // span.
    for (int32_t i = 75; i <= 80; ++i) s.awOptionList[i] = optionValue(i);
    s.wItem8 = o.wItem8;
    s.strZoneName = o.szZoneName;
    s.strHallName = o.szHallName;
    ZGUARD_END(ClientLogPrintf, "ClaimAvaibleDefaultGameOption(%p)", static_cast<void*>(pSetting))
}

// Joins three sources: flags from g_GameSetting, bounds from g_GameOption and values from the
// template row. Entries beyond the end of the range list or the row keep what the record held
// before.
void FillScoreDetailForRule(int32_t nRule)
{
    SCORE_DETAIL& d = g_ScoreDetail;
    d.wScoreRule = static_cast<uint16_t>(nRule);
    // Only an entry of exactly 1 sets its flag; 0 and 2 both give 0.
    for (int32_t k = 0; k < SCORE_FLAG_COUNT; ++k)
        d.anFlag[k] = g_GameSetting.awOptionList[SCORE_FLAG_FIRST + k] == 1 ? 1 : 0;
    // The lobby's range list may have any length, so it is capped at the 82 entries the record has
    // room for.
    const int32_t nRanges =
        std::min<int32_t>(g_GameOption.aOptionRange.Size_(), GAME_OPTION_VALUE_COUNT);
    for (int32_t i = 0; i < nRanges; ++i) {
        d.awMinValue[i] = g_GameOption.aOptionRange[i].wLow;
        d.awMaxValue[i] = g_GameOption.aOptionRange[i].wHigh;
    }
    const int32_t nLength = OptionTemplateLength(nRule);
    for (int32_t i = 0; i < nLength; ++i) d.awValue[i] = g_awOptionTemplate[nRule][i];
}

// Both failure exits come before the first write to g_ScoreDetail, so after false the record still
// holds its earlier contents.
bool FillScoreDetailFromActiveScore()
{
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    if (!pService) return false;
    int nLeading = 0;
    int anValues[GAME_OPTION_VALUE_COUNT] = {};
    int nCount = GAME_OPTION_VALUE_COUNT;
    if (!pService->LoadActiveGameScore(&nLeading, anValues, &nCount)) return false;
    // The reported count is forced into 0 to 82 before it bounds any reading: 90 becomes 82 and -1
    // becomes 0.
    nCount = std::clamp(nCount, 0, static_cast<int>(GAME_OPTION_VALUE_COUNT));
    SCORE_DETAIL& d = g_ScoreDetail;
    d.wScoreRule = static_cast<uint16_t>(nLeading);
    for (int32_t i = 0; i < GAME_OPTION_VALUE_COUNT; ++i) {
        // Least, greatest and current value are made equal, which leaves each entry a range of one
        // value. Entries past the count become 0.
        const uint16_t w = i < nCount ? static_cast<uint16_t>(anValues[i]) : 0;
        d.awMinValue[i] = w;
        d.awMaxValue[i] = w;
        d.awValue[i] = w;
    }
    // The flags are read without regard to nCount; anValues starts zeroed, so a flag the service
    // did not write comes out as 0.
    for (int32_t k = 0; k < SCORE_FLAG_COUNT; ++k)
        d.anFlag[k] = anValues[SCORE_FLAG_FIRST + k] == 1 ? 1 : 0;
    return true;
}
