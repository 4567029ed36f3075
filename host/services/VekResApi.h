// The resource library's entry points as the program binds them at start-up, and the picture
// conversion the player-picture services use. The binder fills a VekResApi and hands it over
// with SetVekResApi; a missing entry point is a null member and its services answer as when
// the library has nothing.
#pragma once

#include "interfaces/Types.h"
#include "platform/DeviceBitmap.h"

#include <cstdint>

struct ResIcon;
struct ResCursor;

struct VekResApi {
  void (*resInitResPath)(const char*);
  void (*resSetResPath)(const char*);
  void (*resSetResName)(int, const char*);
  int (*resGetRawResList)(const char*, int*);
  DeviceBitmap* (*resGetMedalBmp)(int, const char*);
  int (*resGetMedalName)(int, char*, int, const char*);
  int (*resGetMedalDesc)(int, char*, int, const char*);
  int (*resGetMedalList)(int*, const char*);
  DeviceBitmap* (*resGetGuildBmp)(int, const char*);
  DeviceBitmap* (*resGetBigGuildBmp)(int, const char*);
  int (*resGetGuildName)(int, char*, int, const char*);
  int (*resCheckGuildBmp)(int, const char*);
  int (*resCheckBigGuildBmp)(int, const char*);
  DeviceBitmap* (*resLoadCharBmp)(int, int, int);
  int (*resGetCharList)(int*, int);
  DeviceBitmap* (*resGetCharBmp)(int, int, int);
  int (*resCheckCharBmp)(int, int, int);
  DeviceBitmap* (*resGetClothBmp)(int, int);
  int (*resCheckClothBmp)(int, int);
  int (*resGetClothName)(int, int, char*, int);
  DeviceBitmap* (*resLoadFileBmp)(const char*, const char*);
  DeviceBitmap* (*resLoadFileBmpN)(const char*, int);
  int (*resGetFileText)(const char*, int, char*, int);
  ResIcon* (*resLoadFileIcon)(const char*, const char*);
  ResCursor* (*resLoadFileCursor)(const char*, const char*);
  DeviceBitmap* (*resGetBigHead)(uint32_t, int*, void*, uint32_t);
  DeviceBitmap* (*resGetCurHead)(uint32_t, int*, void*, uint32_t);
  // The program's main window as the library's workers reach it (a VekResWindow*).
  void* pMainWindow;
};

// Hands the bound entry points to the services (copied); null forgets them.
void SetVekResApi(const VekResApi* pApi);

// Makes a picture cell from a device bitmap with a key colour (the graphics engine's
// BitmapToGraphic); the bitmap stays with the caller. Until one is set, no picture is made.
typedef tGraphic (*BITMAP_TO_GRAPHIC)(const DeviceBitmap* pBitmap, uint16_t wKeyColor);
void SetBitmapToGraphic(BITMAP_TO_GRAPHIC pfn);
