// The avatar library "Quelbe": its thirteen entry points, bound by name at run time.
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

#include "interfaces/DeviceBitmap.h"
#include "interfaces/WindowMessages.h"

#include <cstdint>

struct QuelbePostTarget {
    void (*post)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void* context;
};

struct QuelbePoint {
    int32_t x;
    int32_t y;
};

// The one list of the entry points, in binding order: X(result type, name, parameters). The
// library's definitions, the function types and the program's binding are all made from it.
#define QUELBE_ENTRY_POINTS(X)                                                                     \
    X(int, SetPath, (const char* pszPath))                                                         \
    X(int, SetAvatarServAddr, (const char* pszAddress, int nPort))                                 \
    X(int, IsAvatarEnabled, ())                                                                    \
    X(int, GetAvatarLayer, (int nLayer))                                                           \
    X(int, GetAvatarList, (const char* pszPlatformID, char* pszBuffer, int nSize, int nReserved))  \
    X(int, GetAvatarListPost,                                                                      \
      (const char* pszPlatformID, char* pszBuffer, int nSize, void* pWindow, uint32_t uMessage,    \
       int nReserved))                                                                             \
    X(int, GetAvatarCount, (const char* pszPlatformID))                                            \
    X(int, GetAvatarScript, (int nLayer, char* pszBuffer, int nSize, int nReserved))               \
    X(int, GetAvatarScript0, (int nLayer, char* pszBuffer, int nSize))                             \
    X(DeviceBitmap*, GetAvatarOrigBmp, (int nLayer, int bAlpha))                                   \
    X(DeviceBitmap*, GetAvatarOrigBmpSet,                                                          \
      (int nLayer, int bAlpha, QuelbePoint* pPosition, int* pnFrameCount, int nReserved))          \
    X(DeviceBitmap*, GetAvatarBmp, (int nLayer, int bAlpha))                                       \
    X(DeviceBitmap*, GetAvatarBmpSet,                                                              \
      (int nLayer, int bAlpha, QuelbePoint* pPosition, int* pnFrameCount, int nReserved))

extern "C" {
#define QUELBE_TYPE(result, name, params) typedef result(*PFN_QUELBE_##name) params;
QUELBE_ENTRY_POINTS(QUELBE_TYPE)
#undef QUELBE_TYPE
}

// The bound entry points; a member is null until bound.
struct QuelbeApi {
#define QUELBE_MEMBER(result, name, params) PFN_QUELBE_##name name = nullptr;
    QUELBE_ENTRY_POINTS(QUELBE_MEMBER)
#undef QUELBE_MEMBER
};
