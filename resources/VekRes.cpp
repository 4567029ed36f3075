// The resource manager: finding the platform's resource-only libraries and looking up pictures,
// names and descriptions in them.
#include "resources/VekRes.h"

#include "resources/Portrait.h"
#include "resources/VekResSettings.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Turns a kind, a number pair and an optional game code into a picture, name, description or list
// taken from resource-only libraries. A public call picks the kind and reaches LoadResDll, which
// opens the wanted part on demand through OpenByName and keeps it in a slot. GetResIndex then
// gives the number to look for, and a miss may lead on to the next part. Slots belong to a cache
// shared by all objects until SetResName switches an object to names and handles of its own.
// Nothing here takes the lock, so callers hold it: path, game code and shared cache are
// process-wide.
int32_t CVekRes::bInit = 0;
int32_t CVekRes::nRefCount = 0;
char CVekRes::m_DllPath[256] = {};
char CVekRes::strCurGameID[20] = {};
HRESMODULE CVekRes::hResDll[RES_KINDS][RES_PARTS] = {};

namespace {

// The default library name of each kind (at most 19 characters each; the named library's entry
// changes when a caller names another one).
char g_DefaultNames[RES_KINDS][20] = {"ZiRarev", "DeVuzad",  "DoZoda",
                                      "DoZodaM", "DoDerezO", "VekIcon"};
// Tells a path set by a caller from the platform folder that the first constructor put in
// m_DllPath; InitResPath skips its work only for the former.
bool g_bResPathSet = false;

char g_PlatformPath[256] = {};
bool g_bPlatformPathFound = false;

// Bounded copy that always terminates.
void CopyText(char* dest, size_t size, const char* src)
{
    // The size must be at least 1: a 20-byte field keeps 19 characters and cuts the rest. Null
    // gives an empty text.
    size_t n = src ? strnlen(src, size - 1) : 0;
    std::memcpy(dest, src ? src : "", n);
    dest[n] = 0;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Folds only ASCII letters, whatever the locale. The end is tested after the characters were found
// equal, so "ab" and "abc" already differ at the zero byte. Neither argument may be null.
bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (Upper(*a) != Upper(*b)) return false;
        if (!*a) return true;
    }
}

std::string CurrentFolder()
{
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return ".";
    return buf;
}

std::string ProgramFolder()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    // readlink writes no terminating zero, so the text is built from the returned length.
    std::string s(buf, size_t(n));
    size_t slash = s.rfind('/');
    // A program directly under the root has its slash at 0; keeping one character gives "/"
    // instead of an empty name, which OpenByName would skip.
    return slash == std::string::npos ? "" : s.substr(0, slash ? slash : 1);
}

// Opens a library by the name the system uses: a name with a folder is that folder's library;
// a bare name is looked for in the current folder, then the program's folder (the system's
// search order), then the platform folder.
HRESMODULE OpenByName(const char* name)
{
    if (!name || !*name) return nullptr;
    std::string folder = reslib::LibraryFolderName(name);
    if (folder.find('/') != std::string::npos) {
        std::string path = reslib::ResolveNoCase(folder);
        return path.empty() ? nullptr : reslib::OpenLibrary(path);
    }
    std::string places[] = {CurrentFolder(), ProgramFolder(), CVekRes::m_DllPath};
    for (const std::string& place : places) {
        if (place.empty()) continue;
        std::string path = reslib::FindEntryNoCase(place, folder);
        if (path.empty()) continue;
        // A file that is found but does not open does not end the search; the next folder is
        // tried.
        if (HRESMODULE lib = reslib::OpenLibrary(path)) return lib;
    }
    return nullptr;
}

// Works on the slot itself so that the handle goes with the library: LoadResDll takes a non-null
// slot as open and would hand out a closed one.
void Close(HRESMODULE& slot)
{
    reslib::CloseLibrary(slot);
    slot = nullptr;
}

// The process's collection list of an enumeration.
struct Collection {
    int filter = 0;
    std::vector<int> numbers;
};

// Turns bitmap numbers back into the caller's numbers, the reverse of GetResIndex. Repeated
// numbers stay in the list, and those beyond kResListMax are dropped.
void EnumBitmapProc(HRESMODULE lib, Collection& c)
{
    for (const reslib::ResName& r : reslib::ListBitmaps(lib)) {
        long n = -1;
        if (r.numeric) {
            n = r.number;
        } else if (r.name.size() > 1 && r.name[0] == '#') {
            // A name such as "#1005" counts as number 1005. A character that is no digit gives -1
            // and ends the loop. Testing n < 65536 before each step keeps the value at 655359 or
            // less, so a long row of digits cannot overflow.
            n = 0;
            for (size_t i = 1; i < r.name.size() && n >= 0; ++i)
                n = (r.name[i] >= '0' && r.name[i] <= '9' && n < 65536) ? n * 10 + (r.name[i] - '0')
                                                                        : -1;
        }
        if (n < 0 || c.numbers.size() >= size_t(kResListMax)) continue;
        if (c.filter == RES_GUILD || c.filter == RES_MEDAL) {
            // 1005 gives 5. Numbers from 11000 up, where the big guild pictures lie, stay out of
            // the list.
            if (n >= 1000 && n <= 10999) c.numbers.push_back(int(n - 1000));
        } else if (c.filter == RES_RAW) {
            c.numbers.push_back(int(n));
        } else if (n >= 10100 && n < 20000 && n % 100 == 0) {
            // Only the picture with b = 0 stands for its a: 10300 gives 103 - 100 = 3, while 10302
            // is passed over. Numbers below 10100 belong to a = 0, which is not listed.
            c.numbers.push_back(int(n / 100 - 100));
        }
    }
}

// A null list asks for the count alone; otherwise the list needs room for every number collected.
int CopyList(const Collection& c, int* list)
{
    if (list) std::copy(c.numbers.begin(), c.numbers.end(), list);
    return int(c.numbers.size());
}

bool ValidKind(int kind) { return kind >= 0 && kind < RES_KINDS; }

// The library's one object; its holder drains the portrait workers before the object goes.
struct VekResGlobal {
    // Recursive, so a thread that holds it can enter again. It is declared before the object and
    // so outlives it.
    std::recursive_mutex lock;
    CVekRes object;
    ~VekResGlobal() { ShutdownPortraits(); }
};
VekResGlobal g_Global;

} // namespace

CVekRes& TheVekRes() { return g_Global.object; }
void LockVekRes() { g_Global.lock.lock(); }
void UnlockVekRes() { g_Global.lock.unlock(); }

// Once found, the folder is kept, so a later change of the current folder has no effect until
// ResetPlatformPath. The pointer returned is to a static buffer that the next search overwrites.
const char* GetPlatformPath(int nKey)
{
    if (g_bPlatformPathFound) return g_PlatformPath;
    (void)nKey; // one launcher edition, one setting
    std::string a = CurrentFolder();
    if (a.size() > 1 && a.back() == '/') a.pop_back();
    std::string b = a;
    size_t slash = b.rfind('/');
    // "/games/vek" gives "/games"; for "/games" the slash is at 0 and the parent is "/".
    if (slash != std::string::npos) b = slash ? b.substr(0, slash) : "/";
    // The marker is the platform library "Dravel.dll", which is never loaded.
    const char* marker = "libDravel.so";
    std::string chosen;
    if (!reslib::FindEntryNoCase(a, marker).empty())
        chosen = a;
    else if (!reslib::FindEntryNoCase(b, marker).empty())
        chosen = b;
    else {
        // The setting is taken as it stands, without looking for the marker in it.
        chosen = PlatformFolderSetting();
        if (chosen.empty()) chosen = a;
    }
    CopyText(g_PlatformPath, sizeof g_PlatformPath, chosen.c_str());
    g_bPlatformPathFound = true;
    return g_PlatformPath;
}

// m_DllPath keeps its copy of the old folder, because the constructor takes the folder only while
// bInit is 0.
void ResetPlatformPath() { g_bPlatformPathFound = false; }

CVekRes::CVekRes()
{
    ++nRefCount;
    // Only the first object clears the shared cache and takes the platform folder; a later one
    // must not wipe open handles or a path set meanwhile. That is why bInit is set after both
    // tests.
    if (!bInit) std::memset(hResDll, 0, sizeof hResDll);
    if (!bInit) CopyText(m_DllPath, sizeof m_DllPath, GetPlatformPath(0));
    bInit = 1;
}

CVekRes::~CVekRes()
{
    // Counted down before FreeAll, which closes the whole shared cache only at nRefCount 0; in the
    // other order the last object would leave it open.
    --nRefCount;
    FreeAll(0);
}

CVekRes& CVekRes::operator=(const CVekRes& other)
{
    if (this == &other) return *this;
    // Libraries stay with the object that loaded them: this one frees its own and loads again
    // on demand under the names it takes over.
    for (int k = 0; k < RES_KINDS; ++k)
        for (int p = 0; p < RES_PARTS; ++p) Close(m_hDll[k][p]);
    m_bOwnNames = other.m_bOwnNames;
    std::memcpy(m_szName, other.m_szName, sizeof m_szName);
    return *this;
}

// Chooses the table that loading and freeing work on. Both indexes must be checked by the caller.
HRESMODULE& CVekRes::Slot(int nKind, int nPart)
{
    return m_bOwnNames ? m_hDll[nKind][nPart] : hResDll[nKind][nPart];
}

// Guild or medal 7 is 1007, and a big guild picture, passed as 10007, is 11007. Character 3 with b
// = 2 is 10302; b = 99 is stored as 10, giving 10310. Other kinds have no numbering and give 0.
int CVekRes::GetResIndex(int nKind, int a, int b)
{
    if (nKind == RES_GUILD || nKind == RES_MEDAL) return a + 1000;
    if (nKind >= RES_CHAR && nKind <= RES_CLOTH) return 10000 + 100 * a + (b == 99 ? 10 : b);
    return 0;
}

void CVekRes::FreeAll(int bGuildMedal)
{
    // Taking the first two kinds relies on RES_GUILD and RES_MEDAL being 0 and 1.
    int kinds = bGuildMedal ? 2 : RES_KINDS;
    for (int k = 0; k < kinds; ++k)
        for (int p = 0; p < RES_PARTS; ++p) {
            Close(m_hDll[k][p]);
            // A change of game code reaches the shared cache too: its guild and medal libraries were
            // loaded under the old code.
            if (nRefCount == 0 || bGuildMedal) Close(hResDll[k][p]);
        }
}

void CVekRes::FreeResDll(int nKind)
{
    if (!ValidKind(nKind)) return;
    for (int p = 0; p < RES_PARTS; ++p) Close(Slot(nKind, p));
}

// Returns the cached library or opens it. A failed open leaves the slot null, so the next call
// tries again.
HRESMODULE CVekRes::LoadResDll(int nKind, int nPart, const char* pszGameID)
{
    if (!ValidKind(nKind)) return nullptr;
    bool code = pszGameID && *pszGameID;
    // The guild and medal slots do not record their game code, so they are emptied when the code
    // differs from the one last stored; otherwise a cached library of another game would answer.
    if (code ? (!strCurGameID[0] || !EqualNoCase(pszGameID, strCurGameID)) : strCurGameID[0] != 0)
        FreeAll(1);
    if (code) CopyText(strCurGameID, sizeof strCurGameID, pszGameID);
    // This null at part 10 also ends the loops that step through the parts.
    if (nPart < 0 || nPart >= RES_PARTS) return nullptr;
    HRESMODULE& slot = Slot(nKind, nPart);
    if (slot) return slot;
    if (m_bOwnNames) {
        slot = OpenByName(m_szName[nKind]);
        return slot;
    }
    std::string base = g_DefaultNames[nKind];
    if (code && (nKind == RES_GUILD || nKind == RES_MEDAL)) {
        // A game code names its own libraries; it is a name, never a path.
        if (std::strpbrk(pszGameID, "/\\")) return nullptr;
        // The code replaces the first two letters of the default name: "ABC" with "ZiRarev" gives
        // "ABCRarev".
        base = std::string(pszGameID) + (base.size() > 2 ? base.substr(2) : "");
    }
    // Part 0 has no suffix and part 1 gets "2", as in "ABCRarev2".
    if (nPart > 0) base += std::to_string(nPart + 1);
    slot = OpenByName(base.c_str());
    return slot;
}

// Searches part after part until one does not open, so a gap in the parts hides those behind it.
// Null means nothing was found.
DeviceBitmap* CVekRes::GetResBmp(int nKind, int a, int b, const char* pszGameID, int nPart)
{
    HRESMODULE lib = LoadResDll(nKind, nPart, pszGameID);
    while (lib) {
        if (DeviceBitmap* bmp = reslib::LoadBitmap(lib, uint16_t(GetResIndex(nKind, a, b))))
            return bmp;
        // A guild never reaches the next part: a miss gives the default picture of its size, 1000
        // for small and 11000 for big.
        if (nKind == RES_GUILD) return reslib::LoadBitmap(lib, a < 10000 ? 1000 : 11000);
        // Clothing falls back to a = 0 with the same b, so 10703 leads to 10003. This happens
        // within each part, before a later part is tried for the exact number.
        if (nKind == RES_CLOTH)
            if (DeviceBitmap* bmp = reslib::LoadBitmap(lib, uint16_t(GetResIndex(nKind, 0, b))))
                return bmp;
        lib = LoadResDll(nKind, ++nPart, pszGameID);
    }
    return nullptr;
}

// Counts the clothing fallback as present but not the guild default, so a guild can give 0 here
// while GetResBmp still returns a picture.
int CVekRes::CheckResBmp(int nKind, int a, int b, const char* pszGameID, int nPart)
{
    HRESMODULE lib = LoadResDll(nKind, nPart, pszGameID);
    while (lib) {
        if (reslib::HasBitmap(lib, uint16_t(GetResIndex(nKind, a, b)))) return 1;
        if (nKind == RES_CLOTH && reslib::HasBitmap(lib, uint16_t(GetResIndex(nKind, 0, b))))
            return 1;
        lib = LoadResDll(nKind, ++nPart, pszGameID);
    }
    return 0;
}

int CVekRes::LookupText(int nKind, int a, int b, char* pszBuf, int nSize, const char* pszGameID,
                        int nPart, int nOffset, bool bGuildDefault)
{
    if (!pszBuf || nSize < 1) return 0;
    // Emptied first, so that a caller who ignores the result never reads old contents.
    pszBuf[0] = 0;
    HRESMODULE lib = LoadResDll(nKind, nPart, pszGameID);
    while (lib) {
        // A length of 0 counts as missing and lets the search go on. With the description offset
        // of 20000, medal 5 has its name at 1005 and its description at 21005.
        if (int n = reslib::LoadString(lib, uint16_t(GetResIndex(nKind, a, b) + nOffset), pszBuf,
                                       nSize))
            return n;
        if (nKind == RES_GUILD && bGuildDefault)
            return reslib::LoadString(lib, 1000, pszBuf, nSize);
        if (nKind == RES_CLOTH)
            if (int n = reslib::LoadString(lib, uint16_t(GetResIndex(nKind, 0, b) + nOffset),
                                           pszBuf, nSize))
                return n;
        lib = LoadResDll(nKind, ++nPart, pszGameID);
    }
    pszBuf[0] = 0;
    return 0;
}

// Unknown guilds get the default name, string 1000.
int CVekRes::GetResName(int nKind, int a, int b, char* pszBuf, int nSize, const char* pszGameID,
                        int nPart)
{
    return LookupText(nKind, a, b, pszBuf, nSize, pszGameID, nPart, 0, true);
}

// No guild default here: a missing description moves the search on to later parts.
int CVekRes::GetResDesc(int nKind, int a, int b, char* pszBuf, int nSize, const char* pszGameID,
                        int nPart)
{
    return LookupText(nKind, a, b, pszBuf, nSize, pszGameID, nPart, 20000, false);
}

int CVekRes::GetResList(int nKind, int* pList, const char* pszGameID)
{
    HRESMODULE lib = LoadResDll(nKind, 0, pszGameID);
    if (!lib) return 0;
    Collection c;
    c.filter = nKind;
    // Part 0 is already loaded, so the loop reads a library first and then fetches the next. The
    // libraries stay open in their slots.
    for (int part = 1; lib; ++part) {
        EnumBitmapProc(lib, c);
        lib = LoadResDll(nKind, part, pszGameID);
    }
    return CopyList(c, pList);
}

// Opens the library outside the slots and closes it again, so cached handles are untouched; the
// numbers were copied out before the close.
int CVekRes::GetRawResList(const char* pszPath, int* pList)
{
    if (!pszPath || !*pszPath) return 0;
    std::string path = reslib::ResolveNoCase(reslib::LibraryFolderName(pszPath));
    HRESMODULE lib = path.empty() ? nullptr : reslib::OpenLibrary(path);
    if (!lib) return 0;
    Collection c;
    c.filter = RES_RAW;
    EnumBitmapProc(lib, c);
    reslib::CloseLibrary(lib);
    return CopyList(c, pList);
}

int CVekRes::GetCharList(int* pList, int bSet)
{
    return GetResList(bSet ? RES_CHAR_SET2 : RES_CHAR, pList, nullptr);
}
DeviceBitmap* CVekRes::GetCharBmp(int a, int b, int bSet)
{
    return GetResBmp(bSet ? RES_CHAR_SET2 : RES_CHAR, a, b, nullptr, 0);
}
int CVekRes::CheckCharBmp(int a, int b, int bSet)
{
    return CheckResBmp(bSet ? RES_CHAR_SET2 : RES_CHAR, a, b, nullptr, 0);
}

DeviceBitmap* CVekRes::LoadCharBmp(int a, int b, int bSet)
{
    int kind = bSet ? RES_CHAR_SET2 : RES_CHAR;
    DeviceBitmap* bmp = GetResBmp(kind, a, b, nullptr, 0);
    // The fallback keeps the character and drops b: 11203 leads to 11200.
    if (!bmp && b != 0) bmp = GetResBmp(kind, a, 0, nullptr, 0);
    return bmp;
}

DeviceBitmap* CVekRes::GetClothBmp(int a, int b, int)
{
    return GetResBmp(RES_CLOTH, a, b, nullptr, 0);
}
int CVekRes::CheckClothBmp(int a, int b, int) { return CheckResBmp(RES_CLOTH, a, b, nullptr, 0); }
int CVekRes::GetClothName(int a, int b, char* pszBuf, int nSize)
{
    return GetResName(RES_CLOTH, a, b, pszBuf, nSize, nullptr, 0);
}
int CVekRes::GetMedalList(int* pList, const char* pszGameID)
{
    return GetResList(RES_MEDAL, pList, pszGameID);
}
DeviceBitmap* CVekRes::GetMedalBmp(int nMedal, const char* pszGameID)
{
    return GetResBmp(RES_MEDAL, nMedal, 0, pszGameID, 0);
}
int CVekRes::GetMedalName(int nMedal, char* pszBuf, int nSize, const char* pszGameID)
{
    return GetResName(RES_MEDAL, nMedal, 0, pszBuf, nSize, pszGameID, 0);
}
int CVekRes::GetMedalDesc(int nMedal, char* pszBuf, int nSize, const char* pszGameID)
{
    return GetResDesc(RES_MEDAL, nMedal, 0, pszBuf, nSize, pszGameID, 0);
}
DeviceBitmap* CVekRes::GetGuildBmp(int nGuild, const char* pszGameID)
{
    return GetResBmp(RES_GUILD, nGuild, 0, pszGameID, 0);
}
DeviceBitmap* CVekRes::GetBigGuildBmp(int nGuild, const char* pszGameID)
{
    // The added 10000 selects the big range, so a missing picture ends at 11000, not at the small
    // default.
    return GetResBmp(RES_GUILD, nGuild + 10000, 0, pszGameID, 0);
}
int CVekRes::CheckGuildBmp(int nGuild, const char* pszGameID)
{
    return CheckResBmp(RES_GUILD, nGuild, 0, pszGameID, 0);
}
int CVekRes::CheckBigGuildBmp(int nGuild, const char* pszGameID)
{
    return CheckResBmp(RES_GUILD, nGuild + 10000, 0, pszGameID, 0);
}
int CVekRes::GetGuildName(int nGuild, char* pszBuf, int nSize, const char* pszGameID)
{
    return GetResName(RES_GUILD, nGuild, 0, pszBuf, nSize, pszGameID, 0);
}

// Switches the object to its own names for all kinds, so a kind not yet named finds no library.
void CVekRes::SetResName(int nKind, const char* pszName)
{
    if (!ValidKind(nKind)) return;
    m_bOwnNames = 1;
    // Must come before the new name is stored, since FreeRes clears the name when a library was
    // open.
    FreeRes(nKind);
    // A name that does not fit is not cut to another library's name: it names none.
    if (pszName && std::strlen(pszName) < sizeof m_szName[nKind])
        CopyText(m_szName[nKind], sizeof m_szName[nKind], pszName);
    else
        m_szName[nKind][0] = 0;
}

// Touches only the object's own handles, never the shared cache. A name whose library was not yet
// opened is kept.
void CVekRes::FreeRes(int nKind)
{
    if (!ValidKind(nKind)) return;
    bool any = false;
    for (int p = 0; p < RES_PARTS; ++p) {
        any = any || m_hDll[nKind][p];
        Close(m_hDll[nKind][p]);
    }
    if (any) m_szName[nKind][0] = 0;
}

// Applies to libraries opened from now on; those in the slots stay. Null empties the path, and
// OpenByName then skips that folder.
void CVekRes::SetResPath(const char* pszPath)
{
    CopyText(m_DllPath, sizeof m_DllPath, pszPath);
    g_bResPathSet = true;
}

void CVekRes::InitResPath(const char* pszPath)
{
    if (g_bResPathSet && pszPath && std::strcmp(pszPath, m_DllPath) == 0) return;
    SetResPath(pszPath);
}

// Keeps one named library open at a time. A null pszName selects by nNumber and ignores nType.
void* CVekRes::LoadFileResNumber(const char* pszLib, const char* pszName, int nNumber, int nType)
{
    if (!pszLib || !*pszLib) return nullptr;
    char* current = m_bOwnNames ? m_szName[RES_NAMED] : g_DefaultNames[RES_NAMED];
    size_t field = m_bOwnNames ? sizeof m_szName[RES_NAMED] : sizeof g_DefaultNames[RES_NAMED];
    if (!EqualNoCase(pszLib, current)) {
        // A name longer than its field would name another library once cut: it names none.
        if (std::strlen(pszLib) >= field) return nullptr;
        // Without this the filled slot would make LoadResDll return the previous library under the
        // new name.
        FreeResDll(RES_NAMED);
        CopyText(current, field, pszLib);
    }
    HRESMODULE lib = LoadResDll(RES_NAMED, 0, nullptr);
    if (!lib) return nullptr;
    if (!pszName) return reslib::LoadBitmap(lib, uint16_t(nNumber));
    if (nType == 0) return reslib::LoadNamedBitmap(lib, pszName);
    if (nType == 1) return reslib::LoadIcon(lib, pszName);
    return reslib::LoadCursor(lib, pszName);
}

void* CVekRes::LoadFileRes(const char* pszLib, const char* pszName, int nType)
{
    // Null would otherwise be read as a request for bitmap number 0.
    if (!pszName) return nullptr;
    return LoadFileResNumber(pszLib, pszName, 0, nType);
}

// Switches the named library just as LoadFileResNumber does, so texts and pictures of one library
// share its slot.
int CVekRes::GetFileText(const char* pszLib, int nID, char* pszBuf, int nSize)
{
    if (!pszBuf || nSize < 1) return 0;
    pszBuf[0] = 0;
    if (!pszLib || !*pszLib) return 0;
    char* current = m_bOwnNames ? m_szName[RES_NAMED] : g_DefaultNames[RES_NAMED];
    size_t field = m_bOwnNames ? sizeof m_szName[RES_NAMED] : sizeof g_DefaultNames[RES_NAMED];
    if (!EqualNoCase(pszLib, current)) {
        if (std::strlen(pszLib) >= field) return 0;
        FreeResDll(RES_NAMED);
        CopyText(current, field, pszLib);
    }
    HRESMODULE lib = LoadResDll(RES_NAMED, 0, nullptr);
    return lib ? reslib::LoadString(lib, uint16_t(nID), pszBuf, nSize) : 0;
}

DeviceBitmap* CVekRes::LoadFileBmp(const char* pszLib, const char* pszName)
{
    return static_cast<DeviceBitmap*>(LoadFileRes(pszLib, pszName, 0));
}
DeviceBitmap* CVekRes::LoadFileBmp(const char* pszLib, int nID)
{
    return static_cast<DeviceBitmap*>(LoadFileResNumber(pszLib, nullptr, nID, 0));
}
ResIcon* CVekRes::LoadFileIcon(const char* pszLib, const char* pszName)
{
    // The cast from void* is right only because type 1 yields an icon; the number and the cast
    // must change together.
    return static_cast<ResIcon*>(LoadFileRes(pszLib, pszName, 1));
}
ResCursor* CVekRes::LoadFileCursor(const char* pszLib, const char* pszName)
{
    return static_cast<ResCursor*>(LoadFileRes(pszLib, pszName, 2));
}
