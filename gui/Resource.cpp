/*
 * Loads pictures from files and shares them through a registry, so that a picture asked for twice
 * is read once. A load first queries the registry by file name; on a miss it creates a handle, has
 * the service read the picture, attaches it to the handle and registers the pair. Entries sit in
 * buckets chosen by the first character of the bare file name. The registry holds no reference of
 * its own: callers own the references, and an entry whose handle has died is removed by the next
 * query or by UnregResource. Paths and file reading go through the service, so without it nothing
 * is found or loaded.
 */
#include "gui/Resource.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/GObject.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <cstring>
#include <string>

namespace {

RESOURCE_REGISTRY g_Registry;

const char* FlagText(int32_t bFlag) { return bFlag == 1 ? "True" : "False"; }

RESOURCE_REGISTRY& Registry()
{
    // The table is made on first use, so lookups work before ResourceRegistryInit and again after
    // ResourceRegistryRelease.
    if (g_Registry.Size_() != RESOURCE_BUCKET_COUNT) g_Registry.Alloc_(RESOURCE_BUCKET_COUNT);
    return g_Registry;
}

// The file part of a path (no folder, no extension), through the service.
std::string NamePart(const char* pszPath)
{
    CMJService* pService = gpicture::Service();
    // The empty result makes ResourceBucketOf give -1, which turns registration and lookup into
    // plain failures.
    if (!pService || !pszPath) return std::string();
    char drive[RESOURCE_MAX_PATH] = {};
    char dir[RESOURCE_MAX_PATH] = {};
    char name[RESOURCE_MAX_PATH] = {};
    char ext[RESOURCE_MAX_PATH] = {};
    pService->SplitPath(pszPath, drive, dir, name, ext);
    // Ends the name whatever the service wrote into the buffer.
    name[RESOURCE_MAX_PATH - 1] = '\0';
    return name;
}

// Compares the whole path, folder included, and folds only the letters A to Z; other bytes must
// match exactly. The unsigned type keeps bytes above 127 from turning negative.
bool SameFileName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

// The first entry of the file's bucket with the same file name; no reference is added.
CList_<RESOURCE_ENTRY>::iterator FindEntry(int32_t nBucket, const char* pszGraphicFile)
{
    // nBucket must come from ResourceBucketOf and not be -1. The result is to be compared with the
    // end of this same bucket.
    CList_<RESOURCE_ENTRY>& bucket = Registry()[nBucket];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (SameFileName(it->strGraphicFile.GetString(), pszGraphicFile)) return it;
    return bucket.end();
}

void CopyPath(char* pszOut, const CString_& strPath)
{
    // A null target is skipped, so a caller of QueryResourceFile can ask for just one of the two
    // paths.
    if (!pszOut) return;
    // strncpy fills the rest with zeros, so the target needs RESOURCE_MAX_PATH bytes even for a
    // short path.
    std::strncpy(pszOut, strPath.GetString(), RESOURCE_MAX_PATH - 1);
    pszOut[RESOURCE_MAX_PATH - 1] = '\0';
}

std::string MakeServicePath(const char* pszDir, const char* pszName, const char* pszExt)
{
    CMJService* pService = gpicture::Service();
    if (!pService) return std::string();
    char path[RESOURCE_MAX_PATH] = {};
    pService->MakePath(path, "", pszDir ? pszDir : "", pszName, pszExt);
    path[RESOURCE_MAX_PATH - 1] = '\0';
    return path;
}

// Looks the file up; else makes a handle, reads it with or without the mask and registers it.
// A failed read or registration releases the handle and gives the empty handle.
Handle__ LoadAndRegister(const char* pszGraphicFile, const char* pszAlphaFile, bool bWithAlpha,
                         int32_t bFlag, const char* pszRegisteredAlpha, bool bLog = false)
{
    Handle__ hGraphic{};
    // A hit adds a reference and a miss starts with a new handle, so the caller releases the
    // result the same way in both cases. The picture path alone is the key: on a hit the mask and
    // flag asked for are not looked at.
    if (QueryResource(pszGraphicFile, &hGraphic)) return hGraphic;
    if (HANDLE_FAILED(CreateHandle(&hGraphic))) return Handle__{};
    int32_t bRead = bWithAlpha
                        ? ReadGraphicFileWithAlpha(hGraphic, pszGraphicFile, pszAlphaFile, bFlag)
                        : ReadGraphicFile(hGraphic, pszGraphicFile, 1, bFlag);
    if (!bRead) {
        ReleaseHandle(hGraphic);
        return Handle__{};
    }
    // QueryResource has just missed, so a duplicate is not the usual cause of failure here. An
    // unregistered picture could not be shared, so it is given up instead of returned.
    if (!RegResource(pszGraphicFile, pszRegisteredAlpha, hGraphic)) {
        if (!bLog) {
        } else if (bWithAlpha)
            ClientLogPrintf("SmartReadResource: RegResource(%s, %s, %s) fail!", pszGraphicFile,
                            pszRegisteredAlpha, HandleToString(hGraphic));
        else
            ClientLogPrintf("SmartReadResource: RegResource(%s, %s) fail!", pszGraphicFile,
                            HandleToString(hGraphic));
        ReleaseHandle(hGraphic);
        return Handle__{};
    }
    return hGraphic;
}

} // namespace

RESOURCE_REGISTRY& GetResourceRegistry() { return Registry(); }

// Optional, since Registry() allocates the table when it is needed.
void ResourceRegistryInit() { g_Registry.Alloc_(RESOURCE_BUCKET_COUNT); }

void ResourceRegistryRelease()
{
    // Works on g_Registry directly, because Registry() would allocate a table only to free it
    // again.
    for (CList_<RESOURCE_ENTRY>& bucket : g_Registry) {
        // Releases until the count is no longer positive, so references still held elsewhere go
        // too. Holders must not use or release their handles after this.
        for (RESOURCE_ENTRY& entry : bucket)
            while (ReleaseHandle(entry.hGraphic) > 0) {}
        bucket.clear();
    }
    g_Registry.Free_();
}

int32_t ResourceBucketOf(const char* pszGraphicFile)
{
    if (!pszGraphicFile) return -1;
    std::string name = NamePart(pszGraphicFile);
    if (name.empty()) return -1;
    // The cast keeps the index from going negative: a first byte of 200 could otherwise count as
    // -56 where char is signed.
    return static_cast<unsigned char>(name[0]) % RESOURCE_BUCKET_COUNT;
}

int32_t RegResource(const char* pszGraphicFile, const char* pszAlphaFile, Handle__ hGraphic)
{
    ZGUARD_BEGIN
    if (!pszGraphicFile || !pszAlphaFile || !IsValidHandle(hGraphic)) return 0;
    int32_t nBucket = ResourceBucketOf(pszGraphicFile);
    if (nBucket < 0) return 0;
    // The duplicate test adds no reference (a counted lookup here would leak one).
    if (FindEntry(nBucket, pszGraphicFile) != Registry()[nBucket].end()) return 0;
    RESOURCE_ENTRY entry;
    // Stored without adding a reference, so an entry does not keep its picture alive.
    // QueryResource therefore has to test the handle before giving it out.
    entry.hGraphic = hGraphic;
    entry.strGraphicFile = pszGraphicFile;
    entry.strAlphaFile = pszAlphaFile;
    Registry()[nBucket].PushBack(entry);
    return 1;
    ZGUARD_END(ClientLogPrintf, "RegResource(%s, %s, %s)", LogText(pszGraphicFile),
               LogText(pszAlphaFile), HandleToString(hGraphic))
}

int32_t QueryResource(const char* pszGraphicFile, Handle__* phGraphic)
{
    ZGUARD_BEGIN
    int32_t nBucket = ResourceBucketOf(pszGraphicFile);
    if (nBucket < 0) return 0;
    auto it = FindEntry(nBucket, pszGraphicFile);
    if (it == Registry()[nBucket].end()) return 0;
    // One call both tests that the handle is alive and takes the caller's reference. A result of 1
    // means one more reference to release, even when phGraphic is null.
    if (AddReference(it->hGraphic) <= 0) {
        // Its last holder released it without unregistering: forget it, so it is read again.
        Registry()[nBucket].erase(it);
        return 0;
    }
    if (phGraphic) *phGraphic = it->hGraphic;
    return 1;
    ZGUARD_END(ClientLogPrintf, "QueryResource(%s, %s)", LogText(pszGraphicFile),
               phGraphic ? HandleToString(*phGraphic) : "NULL")
}

// Meant to be called after ReleaseHandle. With two holders, the first release leaves a count of 1
// and the entry stays; after the second the count is 0 and the entry goes. The result is 1 in both
// cases, so it does not tell whether an entry was removed.
int32_t UnregResource(Handle__ hGraphic)
{
    ZGUARD_BEGIN
    if (!IsValidHandle(hGraphic)) return 0;
    // A handle does not tell its file name, so the buckets are searched one by one.
    for (CList_<RESOURCE_ENTRY>& bucket : Registry())
        bucket.remove_if([&](const RESOURCE_ENTRY& entry) {
            return entry.hGraphic == hGraphic && GetRefCount(entry.hGraphic) <= 0;
        });
    return 1;
    ZGUARD_END(ClientLogPrintf, "UnregResource(%s)", HandleToString(hGraphic))
}

int32_t QueryResourceFile(Handle__ hGraphic, char* pszGraphicFile, char* pszAlphaFile)
{
    ZGUARD_BEGIN
    if (!IsValidHandle(hGraphic)) return 0;
    for (CList_<RESOURCE_ENTRY>& bucket : Registry())
        for (RESOURCE_ENTRY& entry : bucket)
            if (entry.hGraphic == hGraphic) {
                CopyPath(pszGraphicFile, entry.strGraphicFile);
                CopyPath(pszAlphaFile, entry.strAlphaFile);
                return 1;
            }
    // The output buffers are left untouched here, so callers must check the result before reading
    // them.
    return 0;
    ZGUARD_END(ClientLogPrintf, "QueryResourceFile(%s, %s, %s)", HandleToString(hGraphic),
               LogText(pszGraphicFile), LogText(pszAlphaFile))
}

namespace {

// On success the handle owns the picture and has the service's callback to free it. On failure the
// picture is gone, but the handle is still the caller's to release.
int32_t AttachPicture(CMJService* pService, Handle__ hGraphic, tGraphic pGraphic)
{
    if (!pGraphic) return 0;
    GRAPHIC_FREE_CALLBACK pfnFree = pService->GetGraphicFreeCallback();
    if (HANDLE_FAILED(SetHandleData(hGraphic, pGraphic, pfnFree))) {
        // Nobody else holds the new picture: free it here.
        if (pfnFree) pfnFree(pGraphic);
        return 0;
    }
    return 1;
}

} // namespace

int32_t ReadGraphicFile(Handle__ hGraphic, const char* pszFile, int32_t bKeyed, int32_t bFlag)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pService || !pszFile) return 0;
    int nSize = 0;
    // Only a value of exactly 1 picks the keyed read; bFlag has no effect in the other one. The
    // size is required by the call and not used afterwards.
    tGraphic pGraphic = bKeyed == 1 ? pService->MakeZmx8(pszFile, 0, 255, 0, bFlag, &nSize)
                                    : pService->MakeZmx8(pszFile, &nSize);
    return AttachPicture(pService, hGraphic, pGraphic);
    ZGUARD_END(ClientLogPrintf, "ReadGraphicFile(%s, %s, %s, %s)", HandleToString(hGraphic),
               LogText(pszFile), FlagText(bKeyed), FlagText(bFlag))
}

int32_t ReadGraphicFileWithAlpha(Handle__ hGraphic, const char* pszFile, const char* pszAlphaFile,
                                 int32_t bFlag)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pService || !pszFile || !pszAlphaFile) return 0;
    int nSize = 0;
    // The handle must already exist; this only fills it.
    tGraphic pGraphic = pService->MakeZmx8(pszFile, pszAlphaFile, bFlag, &nSize);
    return AttachPicture(pService, hGraphic, pGraphic);
    ZGUARD_END(ClientLogPrintf, "ReadGraphicFileWithAlpha(%s, %s, %s, %s)",
               HandleToString(hGraphic), LogText(pszFile), LogText(pszAlphaFile), FlagText(bFlag))
}

Handle__ SmartReadResource(Handle__* phOut, const char* pszName)
{
    ZGUARD_BEGIN
    Handle__ hResult{};
    CMJService* pService = gpicture::Service();
    if (pService && pszName && pszName[0]) {
        // The mask is named after the picture with an added "a": for "tiles.bmp" it is
        // "tilesa.bmp".
        std::string alphaName = NamePart(pszName) + "a";
        const char* pszFolder = pService->GetDataRegularPath();
        std::string picture = MakeServicePath(pszFolder, pszName, "");
        // The regular folder wins over the language folder. The second path is not tested, so a
        // file missing from both shows up as a failed read and an empty handle.
        if (!pService->IsFileExist(picture.c_str())) {
            pszFolder = pService->GetDataLanguagePath();
            picture = MakeServicePath(pszFolder, pszName, "");
        }
        // The mask is looked for only in the folder chosen for the picture, so a picture is not
        // paired with a mask from the other folder.
        std::string alpha = MakeServicePath(pszFolder, alphaName.c_str(), "bmp");
        // Without a mask file the picture is read keyed, and an empty mask path is registered
        // because RegResource refuses null.
        if (pService->IsFileExist(alpha.c_str()))
            hResult = LoadAndRegister(picture.c_str(), alpha.c_str(), true, 0, alpha.c_str(), true);
        else
            hResult = LoadAndRegister(picture.c_str(), nullptr, false, 0, "", true);
    }
    // Written on failure too, with the empty handle. The output and the return value are the same
    // handle and share one reference.
    if (phOut) *phOut = hResult;
    return hResult;
    ZGUARD_END(ClientLogPrintf, "SmartReadResource(%s)", LogText(pszName))
}

Handle__ DirectReadResourceWithAlpha(Handle__* phOut, const char* pszGraphicFile,
                                     const char* pszAlphaFile, int32_t bFlag)
{
    ZGUARD_BEGIN
    Handle__ hResult{};
    // The paths are used as given, with no folder search and no test for the mask: if the masked
    // read fails, the result is empty, with no keyed read instead.
    if (pszGraphicFile && pszAlphaFile)
        hResult = LoadAndRegister(pszGraphicFile, pszAlphaFile, true, bFlag, pszAlphaFile);
    if (phOut) *phOut = hResult;
    return hResult;
    ZGUARD_END(ClientLogPrintf, "DirectReadResourceWithAlpha(%s, %s, %s, %s)",
               LogText(pszGraphicFile), LogText(pszAlphaFile),
               phOut ? HandleToString(*phOut) : "NULL", FlagText(bFlag))
}

Handle__ ReloadResource(CGObject* pObject)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pObject || !pService) return Handle__{};
    const char* pszGraphicFile = pObject->GetGraphicFile();
    const char* pszAlphaFile = pObject->GetAlphaFile();
    // GetAlphaFile must not give null, as its first character is read here. An empty or missing
    // mask falls back to the keyed read.
    bool bWithAlpha = pszAlphaFile[0] && pService->IsFileExist(pszAlphaFile);
    // The file is read again only when the registry has no live entry for it; otherwise the shared
    // picture comes back with one more reference.
    return LoadAndRegister(pszGraphicFile, pszAlphaFile, bWithAlpha, 0, pszAlphaFile);
    ZGUARD_END(ClientLogPrintf, "ReloadResource(%p)", static_cast<void*>(pObject))
}

RC* SmartReadScript(const char* pszName)
{
    ZGUARD_BEGIN
    CMJService* pService = gpicture::Service();
    if (!pszName || !pService) return nullptr;
    // Scripts are not registered, so each call opens the file anew. The language folder is tried
    // when opening from the regular one fails, and null means that both failed.
    std::string path = MakeServicePath(pService->GetDataRegularPath(), pszName, "");
    RC* pScript = pService->OpenResourceScript(path.c_str());
    if (!pScript) {
        path = MakeServicePath(pService->GetDataLanguagePath(), pszName, "");
        pScript = pService->OpenResourceScript(path.c_str());
    }
    return pScript;
    ZGUARD_END(ClientLogPrintf, "SmartReadScript(%s)", LogText(pszName))
}
