// The library's copy of the program's game options.
#include "table/Zarn.h"

#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"

#include <cstring>

void CZarn::GameOption(const GAME_OPTION* pOption)
{
    ZARN_GUARD_BEGIN
    if (!pOption) return;
    // Each counted array is copied only when it has entries; otherwise the copy keeps none.
    g_GameOption = *pOption;
    g_GameOption.szZoneName[sizeof g_GameOption.szZoneName - 1] = '\0';
    g_GameOption.szHallName[sizeof g_GameOption.szHallName - 1] = '\0';
    g_GameOption.szTableName[sizeof g_GameOption.szTableName - 1] = '\0';
    g_strZoneName = g_GameOption.szZoneName;
    g_strHallName = g_GameOption.szHallName;
    g_GameSetting.wStacksPerSide = pOption->wFlowerTiles != 0 ? 18 : 17;
    ZARN_GUARD_END("CZarn::GameOption(%p)", static_cast<const void*>(pOption))
}
