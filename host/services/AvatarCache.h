// The service's avatar requests and the layers received for them.
#pragma once

#include "foundation/Containers.h"
#include "interfaces/DeviceBitmap.h"
#include "interfaces/Types.h"

#include <cstdint>

struct AVATAR_LAYER {
    int32_t nOrder = 0;
    int32_t nX = 0;
    int32_t nY = 0;
    tGraphic pGraphic = nullptr; // colour and alpha; handed to the client, which frees it
    int32_t nFrameCount = 0;
    CList_<int32_t> FrameValues; // from the layer's script, only when nFrameCount > 1
};

enum : int32_t { AVATAR_STATE_RECEIVED = 0, AVATAR_STATE_WAITING = 1 };

struct AVATAR_CACHE {
    int32_t nPlatformID = 0;
    char szHandle[256] = {}; // the avatar list text as received, empty until then
    int32_t nState = AVATAR_STATE_WAITING;
    uint32_t dwTime = 0; // milliseconds of the last request
    int32_t nTimeouts = 0;
    CVector_<AVATAR_LAYER> Layers;
};

// The requests in request order. The list owns its entries: each is freed with the list.
class CAvatarCacheList : public CVector_<AVATAR_CACHE*> {
public:
    CAvatarCacheList() {}
    CAvatarCacheList(const CAvatarCacheList&) = delete;
    CAvatarCacheList& operator=(const CAvatarCacheList&) = delete;
    ~CAvatarCacheList() override
    {
        for (AVATAR_CACHE* entry : *this) delete entry;
        clear();
    }
};

// Makes the picture cell of a layer from its colour bitmap and its alpha bitmap (alpha in the
// blue channel); null when it cannot. The picture family provides it.
typedef tGraphic (*AVATAR_PICTURE_MAKER)(const DeviceBitmap* pColor, const DeviceBitmap* pAlpha);

// The largest picture a layer may ask for, in pixels: avatar layers are drawn into a 69 x 78
// frame, so anything near this is malformed data.
inline constexpr int64_t AVATAR_MAX_PIXELS = 16 * 1024 * 1024;
