/*
 * Brings the game's server and client libraries to life, joins them to the service and the entry
 * object, and takes them down again. InitKernel checks the names and leaves the work to Bind,
 * which stops at the first failure without undoing earlier steps. What was loaded stays recorded
 * in g_Kernel, from which ReleaseKernel frees it. The launch mode, room names and option string
 * are read from globals, so they must be filled before InitKernel runs.
 */
#include "host/Kernel.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/CommandLine.h"
#include "host/LogObjects.h"
#include "host/MJEntry.h"
#include "host/services/ServiceClientW32.h"
#include "platform/Library.h"

#include <cstring>
#include <string>

namespace {

// The same failure value that ParseCommandLine returns for a null text.
constexpr int32_t kFail = static_cast<int32_t>(0x80000000u);

// After loading, a handle and its object are either both set or both null, because LoadObject
// clears the handle when it gets no object.
struct KERNEL_LIBRARIES {
    HLIBRARY hServer = nullptr;
    HLIBRARY hClient = nullptr;
    CMJServer* pServer = nullptr;
    CMJClient* pClient = nullptr;
    void (*pfnDestroyWindow)() = nullptr;
    void (*pfnFreeVekRes)() = nullptr;
};
KERNEL_LIBRARIES g_Kernel;

// Loads "<name>.dll" and calls its loader; the object, or null (the library is then unloaded).
template <class OBJECT>
OBJECT* LoadObject(const char* pszBaseName, const char* pszLoader, HLIBRARY& hLibrary)
{
    std::string file = std::string(pszBaseName) + ".dll";
    hLibrary = LoadLibrary_(file.c_str());
    if (!hLibrary) {
        WriteErrorLog("InitKernel: LoadLibrary(%s) fail: %s", file.c_str(), LibraryError());
        return nullptr;
    }
    auto pfnLoad = reinterpret_cast<OBJECT* (*)()>(GetProcAddress_(hLibrary, pszLoader));
    OBJECT* pObject = pfnLoad ? pfnLoad() : nullptr;
    if (!pObject) {
        // The error text is read before the library is freed, as a further library call could
        // replace it.
        if (!pfnLoad)
            WriteErrorLog("InitKernel: %s not found in %s: %s", pszLoader, file.c_str(),
                          LibraryError());
        else
            WriteErrorLog("InitKernel: %s of %s made no object", pszLoader, file.c_str());
        FreeLibrary_(hLibrary);
        hLibrary = nullptr;
    }
    return pObject;
}

// Measures up to 128 bytes, one more than fits, so that Big5CutLength can see whether the last
// byte kept would be half of a pair.
void CopyName(char (&szTo)[128], const char* pszFrom)
{
    size_t n = Big5CutLength(pszFrom, strnlen(pszFrom, sizeof szTo), sizeof szTo - 1);
    std::memcpy(szTo, pszFrom, n);
    szTo[n] = '\0';
}

int32_t Bind(const char* pszServerName, const char* pszClientName)
{
    CServiceClientW32& service = ServiceObject();
    g_MJEntry.AttachService(&service);

    EntryCreate record{};

    g_Kernel.pServer = LoadObject<CMJServer>(pszServerName, "LoadServer", g_Kernel.hServer);
    if (!g_Kernel.pServer) return kFail;
    g_Kernel.pServer->AttachLog(&g_ServerLog);
    record.pIServer = g_Kernel.pServer;

    g_Kernel.pClient = LoadObject<CMJClient>(pszClientName, "LoadClient", g_Kernel.hClient);
    if (!g_Kernel.pClient) return kFail;
    g_Kernel.pClient->AttachLog(&g_ClientLog);
    record.pIClient = g_Kernel.pClient;

    g_MJEntry.AttachLog(&g_EntryLog);

    record.pIServiceClient = &service;
    record.pIServiceServer = &service;
    record.eExecuteMode = g_eExecuteMode;

    // Caps the string at 4095 bytes, just under the 4096 at which ParseGameOption throws.
    g_szGameOption[sizeof g_szGameOption - 1] = '\0';
    // The result is not needed: an empty string returns 0 and leaves the options zeroed as the
    // record began.
    ParseGameOption(&record, g_szGameOption);
    CopyName(record.GameOption.szZoneName, g_szZoneName);
    CopyName(record.GameOption.szHallName, g_szHallName);

    int nCreated = g_MJEntry.Create(&record);
    // The client has copied the block; its arrays go now, whatever Create said.
    FreeGameOptionArrays(record.GameOption);
    if (nCreated != 1) return kFail;

    if (g_MJEntry.OnInitial() != 1) return kFail;
    return 0;
}

} // namespace

// Either step may be null and is then skipped; both must be set before ReleaseKernel is called.
void SetKernelReleaseSteps(void (*pfnDestroyWindow)(), void (*pfnFreeVekRes)())
{
    g_Kernel.pfnDestroyWindow = pfnDestroyWindow;
    g_Kernel.pfnFreeVekRes = pfnFreeVekRes;
}

int32_t InitKernel(const char* pszServerName, const char* pszClientName)
{
    ZGUARD_BEGIN
    if (!pszServerName || !*pszServerName || !pszClientName || !*pszClientName) return kFail;
    return Bind(pszServerName, pszClientName);
    ZGUARD_END(WriteErrorLog, "InitKernel(%s, %s)", LogText(pszServerName), LogText(pszClientName))
}

void ReleaseKernel()
{
    // The window goes first, while the server and client objects still exist.
    if (g_Kernel.pfnDestroyWindow) g_Kernel.pfnDestroyWindow();

    if (g_Kernel.hServer) {
        // The object is released by its own library and before that library is unloaded, since its
        // code lives there.
        auto pfnRelease =
            reinterpret_cast<PFN_ReleaseServer>(GetProcAddress_(g_Kernel.hServer, "ReleaseServer"));
        if (pfnRelease && g_Kernel.pServer) pfnRelease(g_Kernel.pServer);
        g_Kernel.pServer = nullptr;
        FreeLibrary_(g_Kernel.hServer);
        // With the handle cleared, a second ReleaseKernel passes over this library; the same holds
        // for the client below.
        g_Kernel.hServer = nullptr;
    }
    if (g_Kernel.hClient) {
        auto pfnRelease =
            reinterpret_cast<PFN_ReleaseClient>(GetProcAddress_(g_Kernel.hClient, "ReleaseClient"));
        if (pfnRelease && g_Kernel.pClient) pfnRelease(g_Kernel.pClient);
        g_Kernel.pClient = nullptr;
        FreeLibrary_(g_Kernel.hClient);
        g_Kernel.hClient = nullptr;
    }
    // The objects are gone: the entry forgets them, so a late call finds no object instead of a
    // dangling one.
    g_MJEntry.Reset();

    // Runs last, after both libraries are unloaded and the entry has been reset.
    if (g_Kernel.pfnFreeVekRes) g_Kernel.pfnFreeVekRes();
}
