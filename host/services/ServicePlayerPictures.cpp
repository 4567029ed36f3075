// Player pictures, medals and guilds: characters, portraits, medals, guild marks and trophies
// as pictures, and their names, mostly from the resource library.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/ServiceClientW32.h"
#include "host/services/VekResApi.h"
#include "interfaces/WindowMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Every call into the resource library that takes a game code passes this one.
const char* const kGameCode = "mj";
// GetMedalInfo is told no size for panPairs, so this is the most rows it writes; the caller's
// array must have room for 256 pairs.
constexpr int kMedalPairs = 256;

// Guards both g_Api and g_pfnBitmapToGraphic. It is held just long enough to copy a value in or
// out, so no library call runs under it.
std::mutex g_ApiMutex;
VekResApi g_Api = {};
BITMAP_TO_GRAPHIC g_pfnBitmapToGraphic = nullptr;

// Hands out a copy of the whole table, so a method tests and calls the same pointer even when
// SetVekResApi swaps the table in between.
VekResApi Api()
{
    std::lock_guard<std::mutex> g(g_ApiMutex);
    return g_Api;
}

// The picture of a device bitmap, keyed on pure green; the bitmap is freed afterwards.
tGraphic PictureOf(CServiceClientW32& service, DeviceBitmap* bmp)
{
    // A null bitmap passes straight through as a null picture, which lets callers feed in the
    // result of a library call unchecked.
    if (!bmp) return nullptr;
    BITMAP_TO_GRAPHIC pfn;
    {
        // The inner scope ends the lock before the converter runs; only the pointer copy needs it.
        std::lock_guard<std::mutex> g(g_ApiMutex);
        pfn = g_pfnBitmapToGraphic;
    }
    tGraphic picture = pfn ? pfn(bmp, service.MakeColor(0, 255, 0)) : nullptr;
    // The bitmap is deleted even when no converter is set, so the caller gives up ownership in
    // every case and must not use bmp after the call.
    delete bmp;
    return picture;
}

// A file of the common data folder: folder, then name and extension.
std::string DataFile(CServiceClientW32& service, const char* name)
{
    const char* folder = service.GetDataRegularPath();
    std::string path = folder ? folder : "";
    // A separator is added only where one is lacking. An empty folder gets none, so the result is
    // then a relative name such as "bot_face.bmp" and not a path from the drive root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + name + ".bmp";
}

// What TrophyOf finds for a number. An empty file means there is no such trophy: the picture
// method tests file, the name method tests text.
struct Trophy {
    std::string file;
    int text = 0; // numbered text; 0 when the number has none
};

// The hundreds give the series and the last two digits the rank. 105 is series 1, rank 5: file
// "B05_01" and text 303. 220 is series 2, rank 20: file "A20_01" and text 298. The text ranges 279
// to 298 and 299 to 308 lie side by side, so extending one series would run into its neighbour.
Trophy TrophyOf(int nTrophy)
{
    int series = nTrophy / 100, rank = nTrophy % 100;
    char name[16];
    if (series == 1 && rank >= 1 && rank <= 10) {
        std::snprintf(name, sizeof name, "B%02d_01", rank);
        return {name, 298 + rank};
    }
    if (series == 2 && rank >= 1 && rank <= 20) {
        std::snprintf(name, sizeof name, "A%02d_01", rank);
        return {name, 278 + rank};
    }
    // Rank 99 is a special case outside both ranges: 199 and 299 share one picture and text 278.
    if ((series == 1 || series == 2) && rank == 99) return {"last", 278};
    return {};
}

// The decimal number a field spells (digits after an optional sign; anything else ends it).
int FieldNumber(std::string_view field)
{
    // strtol needs a terminated string, while the view ends in the middle of a longer text, so the
    // field is copied first. A field without digits gives 0.
    std::string copy(field);
    return int(std::strtol(copy.c_str(), nullptr, 10));
}

} // namespace

// The table is copied, so the caller's struct may go away after the call. Null empties every
// entry; the methods below test an entry before calling it and then behave as if the library had
// nothing.
void SetVekResApi(const VekResApi* pApi)
{
    std::lock_guard<std::mutex> g(g_ApiMutex);
    g_Api = pApi ? *pApi : VekResApi{};
}

// With null, PictureOf still frees its bitmaps but returns no picture.
void SetBitmapToGraphic(BITMAP_TO_GRAPHIC pfn)
{
    std::lock_guard<std::mutex> g(g_ApiMutex);
    g_pfnBitmapToGraphic = pfn;
}

tGraphic CServiceClientW32::CreateCharacterGraphic(int nCharacter, int nValue)
{
    ZGUARD_BEGIN
    VekResApi api = Api();
    // Just the last two decimal digits of nValue reach the library: 1234 is passed as 34.
    DeviceBitmap* bmp =
        api.resLoadCharBmp ? api.resLoadCharBmp(nCharacter, nValue % 100, 0) : nullptr;
    // The stock picture stands in for each way of getting none: no library entry, no bitmap or no
    // converter.
    if (tGraphic picture = PictureOf(*this, bmp)) return picture;
    return MakeZmx8(DataFile(*this, "bot_face").c_str(), 0, 255, 0, 0, nullptr);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateCharacterGraphic(%d, %d)", nCharacter,
               nValue)
}

tGraphic CServiceClientW32::CreateMedalGraphic(int nMedal)
{
    ZGUARD_BEGIN
    VekResApi api = Api();
    // There is no stock picture here, so a missing entry or bitmap gives null to the caller.
    return PictureOf(*this, api.resGetMedalBmp ? api.resGetMedalBmp(nMedal, kGameCode) : nullptr);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateMedalGraphic(%d)", nMedal)
}

tGraphic CServiceClientW32::CreateGuildMarkGraphic(int nGuild)
{
    ZGUARD_BEGIN
    VekResApi api = Api();
    return PictureOf(*this,
                     api.resGetBigGuildBmp ? api.resGetBigGuildBmp(nGuild, kGameCode) : nullptr);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateGuildMarkGraphic(%d)", nGuild)
}

tGraphic CServiceClientW32::CreatePhotoGraphic(int nUser, int* pnState)
{
    ZGUARD_BEGIN
    VekResApi api = Api();
    int state = 0;
    // The library reports through state and also gets the main window and the LM_PHOTO_ARRIVAL
    // message number. state starts at 0, so without the entry the method returns a null picture
    // with state 0.
    DeviceBitmap* bmp = api.resGetCurHead ? api.resGetCurHead(uint32_t(nUser), &state,
                                                              api.pMainWindow, LM_PHOTO_ARRIVAL)
                                          : nullptr;
    tGraphic picture = nullptr;
    // Only state 0 makes the bitmap the photo. For any other state it is deleted here, since
    // PictureOf, which would have freed it, is not called.
    if (state == 0)
        picture = PictureOf(*this, bmp);
    else
        delete bmp;
    // The caller sees only -1, 0 or 1. A state of 5 comes out as 0 with a null picture, so 0 alone
    // does not prove there is a photo.
    if (pnState) *pnState = state == -1 ? -1 : (state == 1 ? 1 : 0);
    return picture;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreatePhotoGraphic(%d, %p)", nUser,
               static_cast<void*>(pnState))
}

tGraphic CServiceClientW32::CreateGuildTrophyGraphic(int nTrophy)
{
    ZGUARD_BEGIN
    Trophy t = TrophyOf(nTrophy);
    if (t.file.empty()) return nullptr;
    return MakeZmx8(DataFile(*this, t.file.c_str()).c_str(), 0, 255, 0, 0, nullptr);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateGuildTrophyGraphic(%d)", nTrophy)
}

int CServiceClientW32::GetMedalName(int nMedal, char* pszBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (!pszBuffer || nSize < 1) return 0;
    // Ending the text at its first byte makes the result an empty name when the library entry is
    // missing.
    pszBuffer[0] = 0;
    VekResApi api = Api();
    if (api.resGetMedalName) api.resGetMedalName(nMedal, pszBuffer, nSize, kGameCode);
    // Forces an end inside the buffer, so that strlen stays within nSize even if the library
    // filled it completely.
    pszBuffer[nSize - 1] = 0;
    return int(std::strlen(pszBuffer));
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetMedalName(%d, %p, %d)", nMedal,
               static_cast<void*>(pszBuffer), nSize)
}

int CServiceClientW32::GetGuildName(int nGuild, char* pszBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (!pszBuffer || nSize < 1) return 0;
    pszBuffer[0] = 0;
    VekResApi api = Api();
    if (api.resGetGuildName) api.resGetGuildName(nGuild, pszBuffer, nSize, kGameCode);
    pszBuffer[nSize - 1] = 0;
    return int(std::strlen(pszBuffer));
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetGuildName(%d, %p, %d)", nGuild,
               static_cast<void*>(pszBuffer), nSize)
}

int CServiceClientW32::GetGuildTrophyName(int nTrophy, char* pszBuffer, int nSize)
{
    ZGUARD_BEGIN
    Trophy t = TrophyOf(nTrophy);
    // LoadRCString checks the buffer and size itself; only the path without a text has to do so
    // here.
    if (t.text) return LoadRCString(t.text, pszBuffer, nSize);
    if (pszBuffer && nSize > 0) pszBuffer[0] = 0;
    return 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetGuildTrophyName(%d, %p, %d)", nTrophy,
               static_cast<void*>(pszBuffer), nSize)
}

// The description: "n1,n2,x, {e, v1 v2 v3 v4 ...}"; the pairs (v1, v2), (v3, v4), ... follow the
// first element of the brace group. Nothing past the text is read: a text that ends before a
// comma, blank or brace a step looks for gives 0.
int CServiceClientW32::GetMedalInfo(int nMedal, int* pnFirst, int* pnSecond, int (*panPairs)[2],
                                    int* pnPairCount)
{
    ZGUARD_BEGIN
    VekResApi api = Api();
    char desc[256] = {};
    if (api.resGetMedalDesc) api.resGetMedalDesc(nMedal, desc, sizeof desc, kGameCode);
    // strnlen stops at 256 bytes, so a description that fills the buffer without a terminator is
    // still read within bounds.
    std::string_view s(desc, strnlen(desc, sizeof desc));
    if (s.empty()) return 0;
    size_t pos = 0;
    // Cuts the field from pos up to the stop character and moves pos behind it. When the stop is
    // missing, pos and field stay as they were.
    auto upto = [&](char stop, std::string_view* field) {
        size_t end = s.find(stop, pos);
        if (end == std::string_view::npos) return false;
        *field = s.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    auto skip_blank = [&] {
        if (pos < s.size() && s[pos] == ' ') ++pos;
    };
    std::string_view field;
    if (!upto(',', &field)) return 0;
    // Outputs are stored as they are parsed, so a later return of 0 can leave the first values
    // already set.
    if (pnFirst) *pnFirst = FieldNumber(field);
    if (!upto(',', &field)) return 0;
    if (pnSecond) *pnSecond = FieldNumber(field);
    if (!upto(',', &field)) return 0;
    skip_blank();
    // The first two numbers can be had without the pairs, but the result is then 0, as for a
    // broken text.
    if (!panPairs || !pnPairCount) return 0;
    if (pos >= s.size() || s[pos] != '{') return 0;
    if (!upto(',', &field)) return 0;
    skip_blank();
    *pnPairCount = 0;
    for (;;) {
        if (pos >= s.size() || s[pos] == '}') return 1;
        if (*pnPairCount >= kMedalPairs) return 0;
        std::string_view first, second;
        if (!upto(' ', &first)) return 0;
        // A second value ends at a blank or at the brace. "3,7,0, {9, 1 20 2 30}" gives 3 and 7,
        // skips 0 and 9, and stores (1, 20) and (2, 30) with a count of 2.
        size_t end = s.find_first_of(" }", pos);
        if (end == std::string_view::npos) return 0;
        second = s.substr(pos, end - pos);
        pos = end + 1;
        panPairs[*pnPairCount][0] = FieldNumber(first);
        panPairs[*pnPairCount][1] = FieldNumber(second);
        ++*pnPairCount;
        if (s[end] == '}') return 1; // the closing brace ends the list
    }
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetMedalInfo(%d, %p, %p, %p, %p)", nMedal,
               static_cast<void*>(pnFirst), static_cast<void*>(pnSecond),
               static_cast<void*>(panPairs), static_cast<void*>(pnPairCount))
}
