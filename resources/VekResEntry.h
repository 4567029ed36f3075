// The resource library's C entry points, bound by name at run time (dlsym). Texts are 8-bit
// Big5, zero-terminated; a game code may be null. Every bitmap, icon and cursor returned belongs
// to the caller, who frees it with `delete` (DeviceBitmap*, ResIcon*, ResCursor*). A list
// argument must have room for 10000 numbers, the most a list collects. The `window` of a
// portrait request is a VekResWindow* (resources/VekResWindow.h).
#pragma once

#include "platform/DeviceBitmap.h"

#include <cstdint>

struct ResIcon;
struct ResCursor;

#define VEKRES_API extern "C" __attribute__((visibility("default")))

VEKRES_API void resInitResPath(const char* pszPath);
VEKRES_API void resSetResPath(const char* pszPath);
VEKRES_API void resSetResName(int nKind, const char* pszName);
VEKRES_API int resGetRawResList(const char* pszPath, int* pList);
VEKRES_API DeviceBitmap* resGetMedalBmp(int nMedal, const char* pszGameID);
VEKRES_API int resGetMedalName(int nMedal, char* pszBuf, int nSize, const char* pszGameID);
VEKRES_API int resGetMedalDesc(int nMedal, char* pszBuf, int nSize, const char* pszGameID);
VEKRES_API int resGetMedalList(int* pList, const char* pszGameID);
VEKRES_API DeviceBitmap* resGetGuildBmp(int nGuild, const char* pszGameID);
VEKRES_API DeviceBitmap* resGetBigGuildBmp(int nGuild, const char* pszGameID);
VEKRES_API int resGetGuildName(int nGuild, char* pszBuf, int nSize, const char* pszGameID);
VEKRES_API int resCheckGuildBmp(int nGuild, const char* pszGameID);
VEKRES_API int resCheckBigGuildBmp(int nGuild, const char* pszGameID);
VEKRES_API DeviceBitmap* resLoadCharBmp(int a, int b, int bSet);
VEKRES_API int resGetCharList(int* pList, int bSet);
VEKRES_API DeviceBitmap* resGetCharBmp(int a, int b, int bSet);
VEKRES_API int resCheckCharBmp(int a, int b, int bSet);
VEKRES_API DeviceBitmap* resGetClothBmp(int a, int b);
VEKRES_API int resCheckClothBmp(int a, int b);
VEKRES_API int resGetClothName(int a, int b, char* pszBuf, int nSize);
VEKRES_API DeviceBitmap* resLoadFileBmp(const char* pszLib, const char* pszName);
VEKRES_API DeviceBitmap* resLoadFileBmpN(const char* pszLib, int nID);
VEKRES_API int resGetFileText(const char* pszLib, int nID, char* pszBuf, int nSize);
VEKRES_API ResIcon* resLoadFileIcon(const char* pszLib, const char* pszName);
VEKRES_API ResCursor* resLoadFileCursor(const char* pszLib, const char* pszName);
VEKRES_API DeviceBitmap* resGetBigHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg);
VEKRES_API DeviceBitmap* resGetCurHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg);
VEKRES_API DeviceBitmap* resGetCacheHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg);
VEKRES_API void resPostBitmap(uint32_t dwUserID, uint32_t dwCharCode, const char* pszPath, int nCount);

// The library's exported texts, zero-terminated: "Set", and the names of the shared portrait
// list's two lock events, "VEKRES_INFOLISTSET" and "VEKRES_INFOLISTCLEAR".
VEKRES_API const char g_szVekResSet[];
VEKRES_API const char g_szVekResInfoListSet[];
VEKRES_API const char g_szVekResInfoListClear[];
