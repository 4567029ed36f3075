// The game options parsed from the lobby's option string, and the record that starts the game entry.
#pragma once

#include "interfaces/Array.h"

#include <cstdint>

class CMJServer;
class CMJClient;
class CMJService;

// Least and greatest value of one entry of the option list.
struct OPTION_RANGE {
    uint16_t wLow = 0;
    uint16_t wHigh = 0;
};

// One bonus unit: three signed values.
struct BONUS_UNIT {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

struct GAME_OPTION {
    int32_t nItem0 = 0;
    uint16_t wPrivateTable = 0;
    CAryE_<uint16_t> aPrivateTable;
    char szTableName[24] = {};
    int32_t nRangeLow = 0;
    int32_t nRangeHigh = 0;
    int32_t nRangeLowMin = 0;
    int32_t nRangeLowMax = 0;
    int32_t nRangeHighMin = 0;
    int32_t nRangeHighMax = 0;
    uint16_t wItem3 = 0;
    CAryE_<uint16_t> aItem3;
    uint16_t wScoreTemplate = 0;
    CAryE_<uint16_t> aScoreTemplate;
    CAryE_<uint16_t> aOptionList;
    CAryE_<OPTION_RANGE> aOptionRange;
    uint16_t wCountDown = 0;
    uint16_t wCountDownMin = 0;
    uint16_t wCountDownMax = 0;
    uint16_t wItem6 = 0;
    CAryE_<uint16_t> aItem6;
    int32_t nItem7 = 0;
    CAryE_<int32_t> aItem7;
    uint16_t wItem8 = 0;
    CAryE_<uint16_t> aItem8;
    char szZoneName[128] = {};
    char szHallName[128] = {};
    uint16_t wItem9 = 0;
    CAryE_<uint16_t> aItem9;
    uint16_t wItem10 = 0;
    CAryE_<uint16_t> aItem10;
    uint16_t wFlowerTiles = 0;
    CAryE_<uint16_t> aFlowerTiles;
    int32_t nItem12 = 0;
    CAryE_<int32_t> aItem12;
    CAryE_<BONUS_UNIT> aBonusUnit;
};

// Launch modes.
enum EXECUTE_MODE : int32_t {
    EXECUTE_NONE = 0,
    EXECUTE_CREATE = 1,
    EXECUTE_JOIN = 2,
    EXECUTE_MATCH = 3,
    EXECUTE_DETAIL = 4,
};

struct EntryCreate {
    CMJServer* pIServer = nullptr;
    CMJClient* pIClient = nullptr;
    CMJService* pIServiceClient = nullptr;
    CMJService* pIServiceServer = nullptr;
    int32_t eExecuteMode = EXECUTE_NONE;
    GAME_OPTION GameOption;
};
