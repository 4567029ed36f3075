// Avatars: one cache entry per request, the avatar list of the avatar library turned into layers
// of pictures, and the layers read back by the client.
#include "host/services/ServiceClientW32.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "foundation/Tokenize.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A decimal token with 32-bit rules: values beyond the range stop at its ends.
int32_t ParseInt32(const char* text)
{
    errno = 0;
    // Text without leading digits gives 0 and trailing characters are ignored, so "12ab" gives 12.
    // The clamp turns "3000000000" into 2147483647 instead of letting the narrowing cast wrap it.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Frees the layers of an entry; their picture cells are freed too when free is given.
void ClearLayers(AVATAR_CACHE* entry, GRAPHIC_FREE_CALLBACK free)
{
    // With a null free the layers are dropped but their cells stay alive, for the case where the
    // client may already hold them.
    if (free)
        for (AVATAR_LAYER& layer : entry->Layers)
            if (layer.pGraphic) free(layer.pGraphic);
    entry->Layers.clear();
}

// Turns a bitmap without valid content into null, so the picture callback has just one form of "no
// bitmap" to deal with.
const DeviceBitmap* Usable(const DeviceBitmap* bitmap)
{
    return bitmap && bitmap->IsValid() ? bitmap : nullptr;
}

} // namespace

void CServiceClientW32::AvatarTrace(const char* pszFormat, ...)
{
    if (!m_pfnAvatarTrace) return;
    // vsnprintf cuts longer messages at 1023 characters and still ends them with a zero, so the
    // callback gets a complete string.
    char line[1024];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(line, sizeof(line), pszFormat, args);
    va_end(args);
    m_pfnAvatarTrace(line);
}

// Entries may share a platform id, as each request adds its own; the search then returns the one
// nearest the front. The pointer stays owned by the cache and is valid until FreeAvatarData
// deletes the entry.
AVATAR_CACHE* CServiceClientW32::FindAvatarCache(int nPlatformID)
{
    for (AVATAR_CACHE* entry : m_AvatarCache)
        if (entry->nPlatformID == nPlatformID) return entry;
    return nullptr;
}

// Compares addresses and does not read through pEntry, so it can tell whether a pointer kept from
// earlier is still in the cache.
bool CServiceClientW32::HasAvatarCache(const AVATAR_CACHE* pEntry) const
{
    return pEntry &&
           std::find(m_AvatarCache.begin(), m_AvatarCache.end(), pEntry) != m_AvatarCache.end();
}

// ---- Slots 81 to 86 ----

int CServiceClientW32::QueryAvatarGraphic(int nPlatformID)
{
    ZGUARD_BEGIN
    if (nPlatformID > 0) {
        // The unique_ptr holds the entry until the list has taken the pointer, so a push_back that
        // throws does not leak it. From release on, the cache owns it.
        auto entry = std::make_unique<AVATAR_CACHE>();
        entry->nPlatformID = nPlatformID;
        m_AvatarCache.push_back(entry.get());
        AVATAR_CACHE* added = entry.release();
        AvatarTrace("tbq70002:CServiceClientW32::QueryAvatarGraphic(%d) AVATAR_CACHE::szHandle=%p",
                    nPlatformID, static_cast<void*>(added->szHandle));
    }
    // An id of zero or less also gives 1, though no entry is added for it.
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::QueryAvatarGraphic(%d)", nPlatformID)
}

int CServiceClientW32::GetAvatarLayerCount(int nPlatformID)
{
    ZGUARD_BEGIN
    AVATAR_CACHE* entry = FindAvatarCache(nPlatformID);
    return entry ? static_cast<int>(entry->Layers.size()) : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetAvatarLayerCount(%d)", nPlatformID)
}

int CServiceClientW32::GetAvatarData(int nPlatformID, int nLayer, int* pnOrder, int* pnX, int* pnY,
                                     tGraphic* ppGraphic, int* pnFrameCount,
                                     CList_<int>* pFrameValues)
{
    ZGUARD_BEGIN
    AVATAR_CACHE* entry = FindAvatarCache(nPlatformID);
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (!entry || nLayer < 0 || static_cast<size_t>(nLayer) >= entry->Layers.size()) return 0;
    const AVATAR_LAYER& layer = entry->Layers[static_cast<size_t>(nLayer)];
    if (pnOrder) *pnOrder = layer.nOrder;
    if (pnX) *pnX = layer.nX;
    if (pnY) *pnY = layer.nY;
    if (ppGraphic) *ppGraphic = layer.pGraphic;
    if (pnFrameCount) *pnFrameCount = layer.nFrameCount;
    // Frame values are appended, so whatever the caller's list already holds stays in front. A
    // layer with one frame or none leaves the list untouched.
    if (layer.nFrameCount > 1 && pFrameValues)
        pFrameValues->insert(pFrameValues->end(), layer.FrameValues.begin(),
                             layer.FrameValues.end());
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetAvatarData(%d, %d, %p, %p, %p, %p, %p, %p)",
               nPlatformID, nLayer, static_cast<void*>(pnOrder), static_cast<void*>(pnX),
               static_cast<void*>(pnY), static_cast<void*>(ppGraphic),
               static_cast<void*>(pnFrameCount), static_cast<void*>(pFrameValues))
}

int CServiceClientW32::GetAvatarRect(int* pnX, int* pnY, int* pnWidth, int* pnHeight)
{
    // The rectangle is fixed and does not depend on an avatar. The result is 1 as soon as one
    // pointer was given, and 0 when all four are null.
    int written = 0;
    if (pnX) *pnX = 88, written = 1;
    if (pnY) *pnY = 49, written = 1;
    if (pnWidth) *pnWidth = 69, written = 1;
    if (pnHeight) *pnHeight = 78, written = 1;
    return written;
}

void CServiceClientW32::FreeAvatarData(int nPlatformID)
{
    ZGUARD_BEGIN
    auto it =
        std::find_if(m_AvatarCache.begin(), m_AvatarCache.end(),
                     [&](const AVATAR_CACHE* entry) { return entry->nPlatformID == nPlatformID; });
    // Traced before the check for a missing entry, so a call for an unknown id shows up too, with
    // a null handle.
    AvatarTrace("tbq70002:CServiceClientW32::FreeAvatarData(%d) AVATAR_CACHE::szHandle=%p",
                nPlatformID,
                it != m_AvatarCache.end() ? static_cast<void*>((*it)->szHandle) : nullptr);
    if (it == m_AvatarCache.end()) return;
    // The picture cells were handed to the client, which frees them.
    AVATAR_CACHE* entry = *it;
    // The pointer leaves the list before the entry is deleted, so the cache holds no dangling
    // pointer. With several entries of this id, one call removes just the first.
    m_AvatarCache.erase(it);
    delete entry;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::FreeAvatarData(%d)", nPlatformID)
}

int CServiceClientW32::IntersectRect_(int nX1, int nY1, int nWidth1, int nHeight1, int nX2, int nY2,
                                      int nWidth2, int nHeight2, int* pnX, int* pnY, int* pnWidth,
                                      int* pnHeight)
{
    // Edges as 64-bit values, so no sum overflows; rectangles that only touch do not meet, and
    // the output of rectangles that do not meet is the empty rectangle at 0.
    const int64_t left = std::max<int64_t>(nX1, nX2);
    const int64_t top = std::max<int64_t>(nY1, nY2);
    // For example, x 0 width 10 against x 6 width 10 gives left 6 and right 10, so the common
    // width is 4. With x 10 for the second, left equals right and they do not meet.
    const int64_t right = std::min<int64_t>(int64_t(nX1) + nWidth1, int64_t(nX2) + nWidth2);
    const int64_t bottom = std::min<int64_t>(int64_t(nY1) + nHeight1, int64_t(nY2) + nHeight2);
    const bool meet =
        nWidth1 > 0 && nHeight1 > 0 && nWidth2 > 0 && nHeight2 > 0 && left < right && top < bottom;
    if (pnX) *pnX = meet ? int(left) : 0;
    if (pnY) *pnY = meet ? int(top) : 0;
    if (pnWidth) *pnWidth = meet ? int(right - left) : 0;
    if (pnHeight) *pnHeight = meet ? int(bottom - top) : 0;
    return meet ? 1 : 0;
}

// ---- Operations of the program ----

DeviceBitmap* CServiceClientW32::Row2Column(const DeviceBitmap* pBitmap, int nFrames)
{
    if (!pBitmap || nFrames < 1 || !pBitmap->IsValid()) return nullptr;
    // Integer division drops leftover columns at the right: a width of 10 with 4 frames gives
    // frames 2 wide, and columns 8 and 9 are not copied.
    const int32_t frameWidth = pBitmap->width / nFrames;
    const int32_t height = pBitmap->height;
    if (frameWidth < 1 || height < 1) return nullptr;
    const int64_t columnHeight = int64_t(height) * nFrames;
    // Both limits are tested in 64 bits before allocating, which also makes the later cast of the
    // height to 32 bits lossless.
    if (columnHeight > INT32_MAX || columnHeight * frameWidth > AVATAR_MAX_PIXELS) return nullptr;
    auto* column = new DeviceBitmap(frameWidth, static_cast<int32_t>(columnHeight));
    for (int frame = 0; frame < nFrames; ++frame)
        for (int32_t y = 0; y < height; ++y) {
            // Frames lie side by side in the source and one below the other in the result. With
            // width 6, height 2 and 3 frames, row 1 of frame 1 is read from pixel 1*6+1*2=8 and
            // written to pixel (1*2+1)*2=6.
            const uint32_t* from =
                &pBitmap->pixels[size_t(y) * pBitmap->width + size_t(frame) * frameWidth];
            uint32_t* to = &column->pixels[(size_t(frame) * height + y) * frameWidth];
            std::memcpy(to, from, size_t(frameWidth) * sizeof(uint32_t));
        }
    return column;
}

// Builds the layers from the list text in szHandle, one per layer id in list order, and marks the
// entry received only once all of them succeeded. On failure nState keeps its value, so an entry
// that was waiting is still reported by GetPendingAvatarId.
int CServiceClientW32::AvatarReceived(int nPlatformID)
{
    ZGUARD_BEGIN
    AVATAR_CACHE* entry = FindAvatarCache(nPlatformID);
    if (!entry) return 0;
    // Forces an end on the text, as the buffer may have been filled to its last byte. An empty
    // text returns before the old layers are touched.
    entry->szHandle[sizeof(entry->szHandle) - 1] = 0;
    if (entry->szHandle[0] == 0) return 0;
    AvatarTrace("tbq70002:CServiceClientW32::AvatarReceived(%d) AVATAR_CACHE::szHandle=%p",
                nPlatformID, static_cast<void*>(entry->szHandle));
    // A list received again replaces the layers (their cells may be the client's already); a list
    // that fails part-way leaves no layer behind, and the cells it made are freed, as nobody
    // could have taken them yet.
    ClearLayers(entry, nullptr);
    // Runs on each way out of the function, exceptions included, so the early returns below need
    // no clean-up of finished layers. Just the last step sets done.
    struct Rollback {
        AVATAR_CACHE* entry;
        GRAPHIC_FREE_CALLBACK free;
        bool done = false;
        ~Rollback()
        {
            if (!done) ClearLayers(entry, free);
        }
    } rollback{entry, m_pfnAvatarPictureFree};

    char list[sizeof(entry->szHandle)];
    // Tokenizing works on a copy, so the text in the entry stays whole whatever happens to the
    // buffer.
    std::memcpy(list, entry->szHandle, sizeof(list));
    char* position = nullptr;
    if (!TokenizeString(list, " \t", &position)) {
        WriteErrorLog("Avatar list VEK ID missing!");
        return 0;
    }
    // The first token is the platform id; each further one is a layer id.
    for (char* token; (token = TokenizeString(nullptr, " \t", &position)) != nullptr;) {
        // Tested per layer id, so a list holding just the platform id succeeds without the library
        // and leaves zero layers.
        if (!m_pQuelbe) return 0;
        const int32_t layerId = ParseInt32(token);
        AVATAR_LAYER layer;
        layer.nOrder = m_pQuelbe->GetAvatarLayer(layerId);

        QuelbePoint point{0, 0};
        int frames = 0;
        std::unique_ptr<DeviceBitmap> color(
            m_pQuelbe->GetAvatarOrigBmpSet(layerId, 0, &point, &frames, 0));
        layer.nX = point.x;
        layer.nY = point.y;
        layer.nFrameCount = frames;
        if (frames > 1) {
            // Row2Column reads the old bitmap before reset deletes it. It returns null for a
            // missing bitmap, so a layer with several frames needs one, while a single-frame layer
            // goes on without.
            color.reset(Row2Column(color.get(), frames));
            if (!color) {
                WriteErrorLog("Row2Column fail!");
                return 0;
            }
        }
        QuelbePoint alphaPoint{0, 0};
        int alphaFrames = 0;
        std::unique_ptr<DeviceBitmap> alpha(
            m_pQuelbe->GetAvatarOrigBmpSet(layerId, 1, &alphaPoint, &alphaFrames, 0));
        if (frames > 1) {
            // The alpha bitmap is cut by the colour bitmap's frame count, which keeps both columns
            // in step; alphaFrames is not used.
            alpha.reset(Row2Column(alpha.get(), frames));
            if (!alpha) {
                WriteErrorLog("Row2Column fail!");
                return 0;
            }
        }
        if (m_pfnAvatarPicture)
            layer.pGraphic = m_pfnAvatarPicture(Usable(color.get()), Usable(alpha.get()));
        // The bitmaps are deleted here, so the picture callback must have copied whatever it needs
        // from them.
        color.reset();
        alpha.reset();

        if (frames > 1) {
            char script[256] = {};
            const int length = m_pQuelbe->GetAvatarScript(layerId, script, int(sizeof(script)), 0);
            if (length > 0) {
                // The returned length may exceed the buffer, so the index is capped: a length of
                // 300 puts the zero at 255. A length of zero or less is no failure and leaves the
                // layer without frame values.
                script[std::min<int>(length, int(sizeof(script)) - 1)] = 0;
                char* at = nullptr;
                char* value = TokenizeString(script, ",", &at);
                if (!value) {
                    // This layer is not yet in the entry, so the rollback would miss its cell and
                    // it has to be freed here.
                    if (layer.pGraphic && m_pfnAvatarPictureFree)
                        m_pfnAvatarPictureFree(layer.pGraphic);
                    WriteErrorLog("GetAvatarScript fail!");
                    return 0;
                }
                for (; value; value = TokenizeString(nullptr, ",", &at))
                    layer.FrameValues.PushBack(ParseInt32(value));
            }
        }
        entry->Layers.push_back(std::move(layer));
    }
    rollback.done = true;
    entry->nState = AVATAR_STATE_RECEIVED;
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::AvatarReceived(%d)", nPlatformID)
}

// Moves the entry to the back of the cache. As GetPendingAvatarId searches from the front, other
// waiting entries then get their turn first.
void CServiceClientW32::RelineAvatar(int nPlatformID)
{
    ZGUARD_BEGIN
    auto it =
        std::find_if(m_AvatarCache.begin(), m_AvatarCache.end(),
                     [&](const AVATAR_CACHE* entry) { return entry->nPlatformID == nPlatformID; });
    if (it == m_AvatarCache.end()) return;
    AVATAR_CACHE* entry = *it;
    m_AvatarCache.erase(it);
    m_AvatarCache.push_back(entry);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::RelineAvatar(%d)", nPlatformID)
}

int CServiceClientW32::GetAvatarCacheCount() { return static_cast<int>(m_AvatarCache.size()); }

// Reports the waiting entry nearest the front without changing it, so repeated calls give the same
// id until its state or the order changes. The output is left untouched when nothing waits.
int CServiceClientW32::GetPendingAvatarId(int* pnPlatformID)
{
    for (const AVATAR_CACHE* entry : m_AvatarCache)
        if (entry->nState == AVATAR_STATE_WAITING) {
            if (pnPlatformID) *pnPlatformID = entry->nPlatformID;
            return 1;
        }
    return 0;
}
