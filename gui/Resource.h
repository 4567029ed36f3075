// The named-resource registry and picture loading. Pictures are shared: the registry remembers
// each loaded picture by its file name, so that a file is decoded once per run and every later
// request gets a new reference to the same handle. Around it stand the loaders that find a
// picture in the data folders and read it through the service, with or without a mask, and the
// reader of resource scripts from the data folders.
//
// The registry holds no reference of its own: QueryResource adds one for its caller, and an
// entry is dropped by UnregResource once its handle's count has reached 0. An entry whose handle
// has died without being unregistered is dropped by the next lookup of its file, so the file is
// read again instead of handing out a dead handle.
//
// Main thread only. Every function guards its body: a failure is written with the library's log
// function and thrown on.
#pragma once

#include "foundation/Array.h"
#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/StringClass.h"
#include "interfaces/Types.h"

#include <cstdint>

class CGObject;

struct RESOURCE_ENTRY {
    Handle__ hGraphic{};     // its data is the service's tGraphic cell
    CString_ strGraphicFile; // the path as registered
    CString_ strAlphaFile;   // the mask's path, or empty
};

// The number of buckets, and the size of the path buffers QueryResourceFile fills.
inline constexpr int32_t RESOURCE_BUCKET_COUNT = 50;
inline constexpr int32_t RESOURCE_MAX_PATH = 260;

// The registry: 50 buckets chosen by the first byte of the file name (without folder and
// extension), unsigned, modulo 50, without case folding.
typedef CAryE_<CList_<RESOURCE_ENTRY>> RESOURCE_REGISTRY;

// The library-wide registry. The game object allocates it when it is made (ResourceRegistryInit);
// the functions below allocate it themselves when it is still empty.
RESOURCE_REGISTRY& GetResourceRegistry();
// Allocates the 50 empty buckets (dropping any entries, without releasing their handles).
void ResourceRegistryInit();
// Releases every registered handle until its count is 0 (what the game's release does at exit),
// then frees the buckets.
void ResourceRegistryRelease();
// The bucket of a picture file, or -1 for a null file or one whose name part is empty.
int32_t ResourceBucketOf(const char* pszGraphicFile);

// Registry ------------------------------------------------------------------------------------

// 0 when either text is null, the handle is not well formed, the file is registered already or
// its name part is empty; otherwise appends an entry and returns 1. Adds no reference.
int32_t RegResource(const char* pszGraphicFile, const char* pszAlphaFile, Handle__ hGraphic);
// 0 for a null or empty-named file; else the first entry of its bucket whose file equals it,
// ignoring the case of ASCII letters: the handle is copied out, one reference added, result 1.
// A matching entry whose handle is no longer live is dropped and the result is 0.
int32_t QueryResource(const char* pszGraphicFile, Handle__* phGraphic);
// 0 for a handle that is not well formed; else removes every entry holding the handle whose
// reference count is 0 or less, and returns 1.
int32_t UnregResource(Handle__ hGraphic);
// 0 for a handle that is not well formed or not registered; else copies the first entry's files
// (searching bucket 0 to 49) into the non-null buffers, each RESOURCE_MAX_PATH bytes (longer
// paths are cut and terminated), and returns 1.
int32_t QueryResourceFile(Handle__ hGraphic, char* pszGraphicFile, char* pszAlphaFile);

// Loading ---------------------------------------------------------------------------------------

// Keyed (1): the service's six-argument maker with the file, 0, 255, 0 and the flag; otherwise
// the maker of an 8-bit bitmap file. Attaches the picture to the handle with the service's free
// routine: 1; no picture or a failed attach (the picture is freed then): 0.
int32_t ReadGraphicFile(Handle__ hGraphic, const char* pszFile, int32_t bKeyed, int32_t bFlag);
// The same with the maker that combines a colour bitmap and a mask bitmap.
int32_t ReadGraphicFileWithAlpha(Handle__ hGraphic, const char* pszFile, const char* pszAlphaFile,
                                 int32_t bFlag);
// Finds the name in ".\Data\Regular", else in ".\Data\ChineseTrad", with the mask
// "<file part>a.bmp" in the same folder; a registered picture gets a new reference, otherwise the
// file is read (with the mask when it exists, else keyed) and registered. Null or empty name, a
// failed read or registration: the empty handle. The result is also stored through phOut.
Handle__ SmartReadResource(Handle__* phOut, const char* pszName);
// The same for two files used as they are (no folder search).
Handle__ DirectReadResourceWithAlpha(Handle__* phOut, const char* pszGraphicFile,
                                     const char* pszAlphaFile, int32_t bFlag);
// The picture of a widget from the file names it remembers; null widget or a failure: the empty
// handle. The caller sets the result as the widget's picture.
Handle__ ReloadResource(CGObject* pObject);
// The service's resource script of the name in ".\Data\Regular", else in ".\Data\ChineseTrad";
// null for a null name or none found. The caller closes it (CloseResourceScript).
RC* SmartReadScript(const char* pszName);
