// The avatar library "Quelbe" as the program binds it: its thirteen entry points by name.
//
// The contract (what the program relies on; the library's inner working is its own):
//   - A platform id travels as decimal text; a layer id as a signed 32-bit integer (the program
//     converts each token of the avatar list with 32-bit decimal rules).
//   - The window given to GetAvatarListPost is a QuelbePostTarget. When the list is not available
//     at once, the library later calls target->post(target->context, message, wParam, lParam)
//     with the message it was given (LM_AVATAR_ARRIVAL), a nonzero wParam and the platform id as
//     lParam. It may call from any thread; the program's post function is thread-safe and only
//     queues the message for the main thread. The target stays valid while the library is loaded.
//   - Bitmaps are DeviceBitmap objects made with `new` by the library; ownership passes to the
//     caller, which frees them with `delete` (both sides use the one C++ runtime of the process).
//     Frames of an animated layer lie side by side in one row; an alpha bitmap carries the alpha
//     (0-255) in its blue channel.
//   - Text buffers are filled with at most size - 1 characters and a terminating zero.
#pragma once

#include "host/WindowMessages.h"
#include "platform/DeviceBitmap.h"

#include <cstdint>


struct QuelbePostTarget {
    void (*post)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void* context;
};

struct QuelbePoint {
    int32_t x;
    int32_t y;
};

extern "C" {
typedef int (*PFN_QUELBE_SetPath)(const char* pszPath);
typedef int (*PFN_QUELBE_SetAvatarServAddr)(const char* pszAddress, int nPort);
typedef int (*PFN_QUELBE_IsAvatarEnabled)();
typedef int (*PFN_QUELBE_GetAvatarLayer)(int nLayer);
typedef int (*PFN_QUELBE_GetAvatarList)(const char* pszPlatformID, char* pszBuffer, int nSize, int nReserved);
typedef int (*PFN_QUELBE_GetAvatarListPost)(const char* pszPlatformID, char* pszBuffer, int nSize,
                                            void* pWindow, uint32_t uMessage, int nReserved);
typedef int (*PFN_QUELBE_GetAvatarCount)(const char* pszPlatformID);
typedef int (*PFN_QUELBE_GetAvatarScript)(int nLayer, char* pszBuffer, int nSize, int nReserved);
typedef int (*PFN_QUELBE_GetAvatarScript0)(int nLayer, char* pszBuffer, int nSize);
typedef DeviceBitmap* (*PFN_QUELBE_GetAvatarOrigBmp)(int nLayer, int bAlpha);
typedef DeviceBitmap* (*PFN_QUELBE_GetAvatarOrigBmpSet)(int nLayer, int bAlpha, QuelbePoint* pPosition,
                                                        int* pnFrameCount, int nReserved);
typedef DeviceBitmap* (*PFN_QUELBE_GetAvatarBmp)(int nLayer, int bAlpha);
typedef DeviceBitmap* (*PFN_QUELBE_GetAvatarBmpSet)(int nLayer, int bAlpha, QuelbePoint* pPosition,
                                                    int* pnFrameCount, int nReserved);
}

struct QuelbeApi {
    PFN_QUELBE_SetPath SetPath = nullptr;
    PFN_QUELBE_SetAvatarServAddr SetAvatarServAddr = nullptr;
    PFN_QUELBE_IsAvatarEnabled IsAvatarEnabled = nullptr;
    PFN_QUELBE_GetAvatarLayer GetAvatarLayer = nullptr;
    PFN_QUELBE_GetAvatarList GetAvatarList = nullptr;
    PFN_QUELBE_GetAvatarListPost GetAvatarListPost = nullptr;
    PFN_QUELBE_GetAvatarCount GetAvatarCount = nullptr;
    PFN_QUELBE_GetAvatarScript GetAvatarScript = nullptr;
    PFN_QUELBE_GetAvatarScript0 GetAvatarScript0 = nullptr;
    PFN_QUELBE_GetAvatarOrigBmp GetAvatarOrigBmp = nullptr;
    PFN_QUELBE_GetAvatarOrigBmpSet GetAvatarOrigBmpSet = nullptr;
    PFN_QUELBE_GetAvatarBmp GetAvatarBmp = nullptr;
    PFN_QUELBE_GetAvatarBmpSet GetAvatarBmpSet = nullptr;
};

// Finds a symbol of a loaded library (dlsym when none is given).
typedef void* (*QUELBE_RESOLVE)(void* library, const char* name);

// Binds all thirteen entry points of a loaded library. Every one is required: when one is
// missing, *api is left empty, *missing (when given) names it and the result is false.
bool BindQuelbe(void* library, QuelbeApi* api, const char** missing = nullptr,
                QUELBE_RESOLVE resolve = nullptr);
