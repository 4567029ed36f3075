// Each entry point calls the library's one object under the library's lock.
#include "resources/VekResEntry.h"

#include "resources/VekRes.h"

// Exposes the resource object as plain functions, each of which takes the library's lock, forwards
// its arguments and returns the result before the lock is released. Many go straight to the
// general lookups with a fixed kind and part 0, bypassing the object's short methods, so a change
// made only in such a method does not show here.
const char g_szVekResSet[] = "Set";
const char g_szVekResInfoListSet[] = "VEKRES_INFOLISTSET";
const char g_szVekResInfoListClear[] = "VEKRES_INFOLISTCLEAR";

// The guard is a local declared before the return, so the lock covers the whole call, including
// the making of its result. The macro expands to two statements and must be the whole body of a
// function.
#define CALL(expr)                                                                                 \
    VekResGuard guard;                                                                             \
    return TheVekRes().expr

// Does nothing when a caller has already set this same path; resSetResPath stores it each time.
void resInitResPath(const char* pszPath) { CALL(InitResPath(pszPath)); }
void resSetResPath(const char* pszPath) { CALL(SetResPath(pszPath)); }
void resSetResName(int nKind, const char* pszName) { CALL(SetResName(nKind, pszName)); }
int resGetRawResList(const char* pszPath, int* pList) { CALL(GetRawResList(pszPath, pList)); }
DeviceBitmap* resGetMedalBmp(int nMedal, const char* pszGameID)
{
    CALL(GetResBmp(RES_MEDAL, nMedal, 0, pszGameID, 0));
}
int resGetMedalName(int nMedal, char* pszBuf, int nSize, const char* pszGameID)
{
    CALL(GetResName(RES_MEDAL, nMedal, 0, pszBuf, nSize, pszGameID, 0));
}
int resGetMedalDesc(int nMedal, char* pszBuf, int nSize, const char* pszGameID)
{
    CALL(GetResDesc(RES_MEDAL, nMedal, 0, pszBuf, nSize, pszGameID, 0));
}
int resGetMedalList(int* pList, const char* pszGameID)
{
    // The list needs room for kResListMax numbers; null returns the count alone.
    CALL(GetResList(RES_MEDAL, pList, pszGameID));
}
DeviceBitmap* resGetGuildBmp(int nGuild, const char* pszGameID)
{
    CALL(GetResBmp(RES_GUILD, nGuild, 0, pszGameID, 0));
}
DeviceBitmap* resGetBigGuildBmp(int nGuild, const char* pszGameID)
{
    // Must use the same shift of 10000 as resCheckBigGuildBmp, or the two would speak of different
    // pictures.
    CALL(GetResBmp(RES_GUILD, nGuild + 10000, 0, pszGameID, 0));
}
int resGetGuildName(int nGuild, char* pszBuf, int nSize, const char* pszGameID)
{
    CALL(GetResName(RES_GUILD, nGuild, 0, pszBuf, nSize, pszGameID, 0));
}
int resCheckGuildBmp(int nGuild, const char* pszGameID)
{
    // 0 does not mean that resGetGuildBmp returns null, as that call falls back to a default
    // picture.
    CALL(CheckResBmp(RES_GUILD, nGuild, 0, pszGameID, 0));
}
int resCheckBigGuildBmp(int nGuild, const char* pszGameID)
{
    CALL(CheckResBmp(RES_GUILD, nGuild + 10000, 0, pszGameID, 0));
}
// Falls back to b = 0 when the picture is missing, which resGetCharBmp does not.
DeviceBitmap* resLoadCharBmp(int a, int b, int bSet) { CALL(LoadCharBmp(a, b, bSet)); }
int resGetCharList(int* pList, int bSet)
{
    CALL(GetResList(bSet ? RES_CHAR_SET2 : RES_CHAR, pList, nullptr));
}
DeviceBitmap* resGetCharBmp(int a, int b, int bSet)
{
    CALL(GetResBmp(bSet ? RES_CHAR_SET2 : RES_CHAR, a, b, nullptr, 0));
}
int resCheckCharBmp(int a, int b, int bSet)
{
    CALL(CheckResBmp(bSet ? RES_CHAR_SET2 : RES_CHAR, a, b, nullptr, 0));
}
DeviceBitmap* resGetClothBmp(int a, int b) { CALL(GetResBmp(RES_CLOTH, a, b, nullptr, 0)); }
// Also gives 1 when only the a = 0 picture for this b exists, matching what resGetClothBmp would
// return.
int resCheckClothBmp(int a, int b) { CALL(CheckResBmp(RES_CLOTH, a, b, nullptr, 0)); }
int resGetClothName(int a, int b, char* pszBuf, int nSize)
{
    CALL(GetResName(RES_CLOTH, a, b, pszBuf, nSize, nullptr, 0));
}
DeviceBitmap* resLoadFileBmp(const char* pszLib, const char* pszName)
{
    CALL(LoadFileBmp(pszLib, pszName));
}
// The int argument picks the overload that loads by number.
DeviceBitmap* resLoadFileBmpN(const char* pszLib, int nID) { CALL(LoadFileBmp(pszLib, nID)); }
int resGetFileText(const char* pszLib, int nID, char* pszBuf, int nSize)
{
    CALL(GetFileText(pszLib, nID, pszBuf, nSize));
}
ResIcon* resLoadFileIcon(const char* pszLib, const char* pszName)
{
    CALL(LoadFileIcon(pszLib, pszName));
}
ResCursor* resLoadFileCursor(const char* pszLib, const char* pszName)
{
    CALL(LoadFileCursor(pszLib, pszName));
}
DeviceBitmap* resGetBigHead(uint32_t id, int* pnResult, void* hWnd, uint32_t uMsg)
{
    CALL(GetBigHead(id, pnResult, hWnd, uMsg));
}
DeviceBitmap* resGetCurHead(uint32_t id, int* pnResult, void* hWnd, uint32_t uMsg)
{
    CALL(GetCurHead(id, pnResult, hWnd, uMsg));
}
DeviceBitmap* resGetCacheHead(uint32_t id, int* pnResult, void* hWnd, uint32_t uMsg)
{
    CALL(GetCacheHead(id, pnResult, hWnd, uMsg));
}
void resPostBitmap(uint32_t id, uint32_t code, const char* pszPath, int nCount)
{
    // The lock holds back only threads of this process; the portrait list is shared with other
    // processes and has lock events of its own.
    CALL(PostBitmap(id, code, pszPath, nCount));
}
