// The rules behind the game settings: the lobby's allowed lists and bounds, the default settings,
// the four option-list templates of the score rules and the score-detail record.
#pragma once

#include "table/ZarnGlobals.h"

#include <cstdint>
#include <vector>

// Entries of the option list that template 0 fills; templates 1 to 3 fill the first 52.
inline constexpr int32_t OPTION_TEMPLATE_COUNT = 4;
inline constexpr int32_t OPTION_TEMPLATE_SHORT = 52;
// The entries of the option list that the score detail's four flags stand for.
inline constexpr int32_t SCORE_FLAG_FIRST = 77;
inline constexpr int32_t SCORE_FLAG_COUNT = 4;

// The four templates, rewritten in place when the score detail is closed with OK.
extern uint16_t g_awOptionTemplate[OPTION_TEMPLATE_COUNT][GAME_OPTION_VALUE_COUNT];
// Entries a template fills: 82 for rule 0, 52 for rules 1 to 3, 0 for any other rule.
int32_t OptionTemplateLength(int32_t nRule);
// Back to the templates' contents at load.
void ResetOptionTemplates();

// One value against one allowed list: 1 at the first equal entry, 0 otherwise (an empty list
// allows nothing).
int32_t IsAllowedPrivateTable(uint16_t wValue);
int32_t IsAllowedItem3(uint16_t wValue);
int32_t IsAllowedScoreTemplate(uint16_t wValue);
int32_t IsAllowedItem6(uint16_t wValue);
int32_t IsAllowedItem7(int32_t nValue);
int32_t IsAllowedItem9(uint16_t wValue);
int32_t IsAllowedItem10(uint16_t wValue);
int32_t IsAllowedFlowerTiles(uint16_t wValue);
int32_t IsAllowedItem12(int32_t nValue);
// The value within the lobby's least and greatest value, as a signed 16-bit value.
int16_t ClampCountDown(int16_t nValue);
int16_t ClampRangeLow(int32_t nValue);
int16_t ClampRangeHigh(int32_t nValue);

// The settings from the lobby's defaults, unchecked against the allowed lists.
void ClaimAvaibleDefaultGameOption(GAME_SETTING* pSetting);
// The option list takes the rule's template (its 82 or 52 entries).
void ApplyOptionTemplate(GAME_SETTING& setting, int32_t nRule);

// The record the score-detail dialog works on; its opener fills it.
struct SCORE_DETAIL {
    uint16_t wScoreRule = 0;
    uint16_t awMinValue[GAME_OPTION_VALUE_COUNT] = {};
    uint16_t awMaxValue[GAME_OPTION_VALUE_COUNT] = {};
    uint16_t awValue[GAME_OPTION_VALUE_COUNT] = {};
    int32_t anFlag[SCORE_FLAG_COUNT] = {};
};
extern SCORE_DETAIL g_ScoreDetail;
// The score detail of rule k as the settings dialog opens it: bounds from the lobby's ranges,
// values from template k, flags from the option list.
void FillScoreDetailForRule(int32_t nRule);
// The score detail of the active game score (the detail window): the table its first number
// selects, its flags and values; false when the score cannot be read.
bool FillScoreDetailFromActiveScore();

// The rows of the score detail's bonus-unit list and the first row of the page shown.
extern std::vector<int32_t> g_vBonusUnitIndex;
extern int32_t g_nFirstBonusUnitIndexInOnePage;
