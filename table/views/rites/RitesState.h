// What the ceremonies and the quit question share with their dialogs: the curtain's paths, the
// own rank level with its quest rewards, and the message box's text.
#pragma once

#include "foundation/StringClass.h"

#include <cstdint>
#include <vector>

struct CURTAIN_POINT {
    int32_t x;
    int32_t y;
};
extern std::vector<CURTAIN_POINT> g_vecCurtainPrimaryDown;
extern std::vector<CURTAIN_POINT> g_vecCurtainPrimaryUp;
extern std::vector<CURTAIN_POINT> g_vecCurtainSecondaryDown;
extern std::vector<CURTAIN_POINT> g_vecCurtainSecondaryUp;

// A quest reward: type 0 money, 1 medal, 2 other.
struct QUEST_ITEM {
    int32_t nID;
    int32_t nType;
    int32_t nValue;
};
inline constexpr int32_t QUEST_ITEM_LIMIT = 64;
extern int32_t g_nLicenseLevel;
extern QUEST_ITEM g_aQuestItem[QUEST_ITEM_LIMIT];
extern int32_t g_nQuestItemCount;

extern CString_ g_strMessageBoxText;
