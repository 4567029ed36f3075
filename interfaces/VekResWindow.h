// The window a portrait request names (the `window` argument of resGetBigHead, resGetCurHead
// and resGetCacheHead). The library's worker thread tells it through `post`, from its own
// thread: a window handle is a pointer to one of these, which its owner keeps alive for as long
// as answers may come (the program's main window lives for the whole run).
#pragma once

#include <cstdint>

struct VekResWindow {
    // Posts (message, user id, picture) to the window. Returns 1 when the window took the message
    // (and with it the picture, a DeviceBitmap* or 0), 0 when the window is gone: the picture then
    // stays with the library, which frees it.
    int (*post)(VekResWindow* self, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void* owner; // free for the owner's use
};
