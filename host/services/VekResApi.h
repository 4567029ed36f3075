// The resource library's entry points as the program binds them at start-up, and the picture
// conversion the player-picture services use. The binder fills a VekResApi and hands it over
// with SetVekResApi; a missing entry point is a null member and its services answer as when
// the library has nothing.
#pragma once

#include "interfaces/DeviceBitmap.h"
#include "interfaces/Types.h"
#include "interfaces/VekResEntries.h"

#include <cstdint>

// Every entry point the program binds, as the one list declares it (null when missing).
struct VekResApi {
#define VEKRES_MEMBER(result, name, params, binding) VEKRES_IF_BOUND(binding, result(*name) params;)
    VEKRES_ENTRY_POINTS(VEKRES_MEMBER)
#undef VEKRES_MEMBER
    // The program's main window as the library's workers reach it (a VekResWindow*).
    void* pMainWindow;
};

// Hands the bound entry points to the services (copied); null forgets them.
void SetVekResApi(const VekResApi* pApi);

// Makes a picture cell from a device bitmap with a key colour (the graphics engine's
// BitmapToGraphic); the bitmap stays with the caller. Until one is set, no picture is made.
typedef tGraphic (*BITMAP_TO_GRAPHIC)(const DeviceBitmap* pBitmap, uint16_t wKeyColor);
void SetBitmapToGraphic(BITMAP_TO_GRAPHIC pfn);
