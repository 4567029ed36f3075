/*
 * Defines the one copy of the state that the ceremonies and their dialogs share, empty or zero
 * until filled.
 */
#include "table/views/rites/RitesState.h"

std::vector<CURTAIN_POINT> g_vecCurtainPrimaryDown;
std::vector<CURTAIN_POINT> g_vecCurtainPrimaryUp;
std::vector<CURTAIN_POINT> g_vecCurtainSecondaryDown;
std::vector<CURTAIN_POINT> g_vecCurtainSecondaryUp;

int32_t g_nLicenseLevel = 0;
QUEST_ITEM g_aQuestItem[QUEST_ITEM_LIMIT] = {};
int32_t g_nQuestItemCount = 0;

CString_ g_strMessageBoxText;
