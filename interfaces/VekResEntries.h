// The resource library's C entry points, bound by name at run time. Texts are 8-bit Big5,
// zero-terminated; a game code may be null. Every bitmap, icon and cursor returned belongs to the
// caller, who frees it with `delete` (DeviceBitmap*, ResIcon*, ResCursor*). A list argument must
// have room for 10000 numbers, the most a list collects. The `window` of a portrait request is a
// VekResWindow* (interfaces/VekResWindow.h).
//
// VEKRES_ENTRY_POINTS is the one list of them: X(result type, name, parameters, binding), one
// entry a line, in the program's binding order. The library's declarations, its export map
// (resources/VekRes.map.in, filled by the build from the names here), the program's table of
// entry points and its binder are all made from it. Binding: REQUIRED (the program does not
// start without it), OPTIONAL (may be missing), UNBOUND (exported, not bound by the program).
#pragma once

#include "interfaces/DeviceBitmap.h"
#include "interfaces/Export.h"

#include <cstdint>

struct ResIcon;
struct ResCursor;

// clang-format off
#define VEKRES_ENTRY_POINTS(X) \
    X(void, resInitResPath, (const char* pszPath), REQUIRED) \
    X(void, resSetResPath, (const char* pszPath), REQUIRED) \
    X(int, resGetRawResList, (const char* pszPath, int* pList), REQUIRED) \
    X(void, resSetResName, (int nKind, const char* pszName), OPTIONAL) \
    X(DeviceBitmap*, resLoadCharBmp, (int a, int b, int bSet), REQUIRED) \
    X(int, resGetCharList, (int* pList, int bSet), REQUIRED) \
    X(DeviceBitmap*, resGetCharBmp, (int a, int b, int bSet), REQUIRED) \
    X(int, resCheckCharBmp, (int a, int b, int bSet), REQUIRED) \
    X(DeviceBitmap*, resGetMedalBmp, (int nMedal, const char* pszGameID), REQUIRED) \
    X(int, resGetMedalName, (int nMedal, char* pszBuf, int nSize, const char* pszGameID), REQUIRED) \
    X(int, resGetMedalDesc, (int nMedal, char* pszBuf, int nSize, const char* pszGameID), REQUIRED) \
    X(int, resGetMedalList, (int* pList, const char* pszGameID), REQUIRED) \
    X(DeviceBitmap*, resGetGuildBmp, (int nGuild, const char* pszGameID), REQUIRED) \
    X(DeviceBitmap*, resGetBigGuildBmp, (int nGuild, const char* pszGameID), REQUIRED) \
    X(int, resGetGuildName, (int nGuild, char* pszBuf, int nSize, const char* pszGameID), REQUIRED) \
    X(int, resCheckGuildBmp, (int nGuild, const char* pszGameID), REQUIRED) \
    X(int, resCheckBigGuildBmp, (int nGuild, const char* pszGameID), REQUIRED) \
    X(DeviceBitmap*, resGetClothBmp, (int a, int b), REQUIRED) \
    X(int, resCheckClothBmp, (int a, int b), REQUIRED) \
    X(int, resGetClothName, (int a, int b, char* pszBuf, int nSize), REQUIRED) \
    X(DeviceBitmap*, resLoadFileBmp, (const char* pszLib, const char* pszName), REQUIRED) \
    X(DeviceBitmap*, resLoadFileBmpN, (const char* pszLib, int nID), REQUIRED) \
    X(int, resGetFileText, (const char* pszLib, int nID, char* pszBuf, int nSize), REQUIRED) \
    X(ResIcon*, resLoadFileIcon, (const char* pszLib, const char* pszName), REQUIRED) \
    X(ResCursor*, resLoadFileCursor, (const char* pszLib, const char* pszName), REQUIRED) \
    X(DeviceBitmap*, resGetBigHead, (uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg), REQUIRED) \
    X(DeviceBitmap*, resGetCurHead, (uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg), REQUIRED) \
    X(DeviceBitmap*, resGetCacheHead, (uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg), UNBOUND) \
    X(void, resPostBitmap, (uint32_t dwUserID, uint32_t dwCharCode, const char* pszPath, int nCount), UNBOUND)

// The library's exported texts, zero-terminated: "Set", and the names of the shared portrait
// list's two lock events, "VEKRES_INFOLISTSET" and "VEKRES_INFOLISTCLEAR" (exported by the map too).
#define VEKRES_EXPORTED_TEXTS(X) \
    X(g_szVekResSet) \
    X(g_szVekResInfoListSet) \
    X(g_szVekResInfoListClear)
// clang-format on

namespace vekres_binding {
enum Binding { REQUIRED, OPTIONAL, UNBOUND };
} // namespace vekres_binding

// The tokens after `binding` when the program binds the entry point, else nothing.
#define VEKRES_IF_BOUND(binding, ...) VEKRES_IF_BOUND_##binding(__VA_ARGS__)
#define VEKRES_IF_BOUND_REQUIRED(...) __VA_ARGS__
#define VEKRES_IF_BOUND_OPTIONAL(...) __VA_ARGS__
#define VEKRES_IF_BOUND_UNBOUND(...)

// How many entry points the program binds.
#define VEKRES_COUNT_BOUND(result, name, params, binding) VEKRES_IF_BOUND(binding, +1)
inline constexpr int VEKRES_ENTRY_COUNT = 0 VEKRES_ENTRY_POINTS(VEKRES_COUNT_BOUND);
#undef VEKRES_COUNT_BOUND
