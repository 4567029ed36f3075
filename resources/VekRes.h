// The platform resource library: pictures, names and descriptions of guilds, medals, characters
// and clothing from the platform's resource-only libraries, named libraries of bitmaps, icons,
// cursors and texts, and players' portraits shared with the lobby through a list in shared memory.
//
// Pictures: every bitmap, icon and cursor handed out is a new object that belongs to the caller,
// who frees it with `delete` (DeviceBitmap*, ResIcon*, ResCursor*). Texts are 8-bit Big5.
#pragma once

#include "interfaces/DeviceBitmap.h"
#include "interfaces/Export.h"
#include "interfaces/VekResWindow.h"
#include "platform/ResourceLibrary.h"

#include <cstdint>

class CShmEvent;

typedef reslib::Library* HRESMODULE;

// Resource kinds.
enum {
    RES_GUILD = 0,
    RES_MEDAL = 1,
    RES_CHAR = 2,
    RES_CHAR_SET2 = 3,
    RES_CLOTH = 4,
    RES_NAMED = 5,
    RES_KINDS = 6,
    RES_PARTS = 10,
    RES_RAW = 6, // enumeration filter: every bitmap number as it is
};

// Most numbers a list collects (and so the room a caller's list must have).
constexpr int kResListMax = 10000;

// Window messages of the portrait exchange.
constexpr uint32_t LM_USERHEAD_REQUEST = 2022;
constexpr uint32_t LM_PHOTO_ARRIVAL = 0x402;

// One entry of the shared portrait list (268 bytes, fields in this order).
struct ZARN_VISIBLE PicInfo {
    uint32_t dwUserID;
    uint32_t dwCharCode; // a * 100 + b of a first-set character, 0 for none
    char szPath[256];    // full path of a bitmap file, zero-terminated; empty for none
    int32_t nCount;      // readers still to come after the next; the reader that finds 0 frees it

    PicInfo();
    PicInfo& operator=(const PicInfo& other);
    PicInfo(const PicInfo& other) = default;
};

// The shared list: an initialised flag and ten entries (2684 bytes).
struct ZARN_VISIBLE InfoList {
    uint32_t bInit;
    PicInfo Info[10];

    InfoList();
    InfoList& operator=(const InfoList& other);
    void Init();
    void Set(uint32_t dwUserID, uint32_t dwCharCode, const char* pszPath, int nCount);
    int Clear(uint32_t dwUserID);
    PicInfo* Find(uint32_t dwUserID);

    static CShmEvent* hEventSet;
    static CShmEvent* hEventClear;
};

static_assert(sizeof(PicInfo) == 268, "PicInfo is 268 bytes");
static_assert(sizeof(InfoList) == 2684, "InfoList is 2684 bytes");

class CAutoResetEvent;

// A portrait request handed to its worker.
class ZARN_VISIBLE BigHeadInfo {
public:
    uint32_t dwUserID = 0;
    void* hWnd = nullptr; // the window to be told: a VekResWindow*
    uint32_t uMsg = 0;
    int32_t bChar = 0;                 // non-zero allows a character picture
    CAutoResetEvent* hEvent = nullptr; // owned; a copy never takes it over

    BigHeadInfo();
    BigHeadInfo(uint32_t id, void* wnd, uint32_t msg, int32_t flag);
    BigHeadInfo(const BigHeadInfo& other);
    ~BigHeadInfo();
    BigHeadInfo& operator=(const BigHeadInfo& other);
    void Set(uint32_t id, void* wnd, uint32_t msg, int32_t flag);
};

class ZARN_VISIBLE CVekRes {
public:
    CVekRes();
    ~CVekRes();
    CVekRes(const CVekRes&) = delete;
    CVekRes& operator=(const CVekRes& other);

    int GetCharList(int* pList, int bSet);
    DeviceBitmap* GetCharBmp(int a, int b, int bSet);
    int CheckCharBmp(int a, int b, int bSet);
    DeviceBitmap* LoadCharBmp(int a, int b, int bSet);
    DeviceBitmap* GetClothBmp(int a, int b, int nUnused);
    int CheckClothBmp(int a, int b, int nUnused);
    int GetClothName(int a, int b, char* pszBuf, int nSize);
    int GetMedalList(int* pList, const char* pszGameID);
    DeviceBitmap* GetMedalBmp(int nMedal, const char* pszGameID);
    int GetMedalName(int nMedal, char* pszBuf, int nSize, const char* pszGameID);
    int GetMedalDesc(int nMedal, char* pszBuf, int nSize, const char* pszGameID);
    DeviceBitmap* GetGuildBmp(int nGuild, const char* pszGameID);
    DeviceBitmap* GetBigGuildBmp(int nGuild, const char* pszGameID);
    int CheckGuildBmp(int nGuild, const char* pszGameID);
    int CheckBigGuildBmp(int nGuild, const char* pszGameID);
    int GetGuildName(int nGuild, char* pszBuf, int nSize, const char* pszGameID);
    int GetRawResList(const char* pszPath, int* pList);
    int GetFileText(const char* pszLib, int nID, char* pszBuf, int nSize);
    DeviceBitmap* LoadFileBmp(const char* pszLib, const char* pszName);
    DeviceBitmap* LoadFileBmp(const char* pszLib, int nID);
    ResIcon* LoadFileIcon(const char* pszLib, const char* pszName);
    ResCursor* LoadFileCursor(const char* pszLib, const char* pszName);
    void SetResName(int nKind, const char* pszName);
    void FreeRes(int nKind);
    void SetResPath(const char* pszPath);
    void InitResPath(const char* pszPath);

    // Portraits (shared list).
    DeviceBitmap* GetBigHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg);
    DeviceBitmap* GetCurHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg);
    DeviceBitmap* GetCacheHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg);
    DeviceBitmap* GetUserHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg,
                              int nMode);
    void PostBitmap(uint32_t dwUserID, uint32_t dwCharCode, const char* pszPath, int nCount);

    // Internal operations.
    HRESMODULE LoadResDll(int nKind, int nPart, const char* pszGameID);
    void FreeResDll(int nKind);
    void FreeAll(int bGuildMedal);
    static int GetResIndex(int nKind, int a, int b);
    DeviceBitmap* GetResBmp(int nKind, int a, int b, const char* pszGameID, int nPart);
    int CheckResBmp(int nKind, int a, int b, const char* pszGameID, int nPart);
    int GetResName(int nKind, int a, int b, char* pszBuf, int nSize, const char* pszGameID,
                   int nPart);
    int GetResDesc(int nKind, int a, int b, char* pszBuf, int nSize, const char* pszGameID,
                   int nPart);
    int GetResList(int nKind, int* pList, const char* pszGameID);
    void* LoadFileRes(const char* pszLib, const char* pszName, int nType);

    static int32_t bInit;
    static int32_t nRefCount;
    static char m_DllPath[256];
    static char strCurGameID[20];
    static HRESMODULE hResDll[RES_KINDS][RES_PARTS];

private:
#define VEKRES_HIDDEN __attribute__((visibility("hidden")))
    VEKRES_HIDDEN void* LoadFileResNumber(const char* pszLib, const char* pszName, int nNumber,
                                          int nType);
    VEKRES_HIDDEN HRESMODULE& Slot(int nKind, int nPart);
    VEKRES_HIDDEN int LookupText(int nKind, int a, int b, char* pszBuf, int nSize,
                                 const char* pszGameID, int nPart, int nOffset, bool bGuildDefault);

    int32_t m_bOwnNames = 0;
    HRESMODULE m_hDll[RES_KINDS][RES_PARTS] = {};
    char m_szName[RES_KINDS][256] = {};
};

// The library's one object, and the lock that serialises every call into it.
CVekRes& TheVekRes();
void LockVekRes();
void UnlockVekRes();
struct VekResGuard {
    VekResGuard() { LockVekRes(); }
    ~VekResGuard() { UnlockVekRes(); }
    VekResGuard(const VekResGuard&) = delete;
    VekResGuard& operator=(const VekResGuard&) = delete;
};

// The platform folder (found once per process); the key index selects the launcher edition.
const char* GetPlatformPath(int nKey);
// Forgets the platform folder found, so that the next call looks again (tests).
void ResetPlatformPath();
