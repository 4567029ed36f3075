/*
 * Starts the program, runs its main loop and shuts it down. WinMain calls RunStartup, which
 * prepares the services, the two helper libraries, the window, the lobby link and the game kernel
 * in a fixed order; only a result of 1 leads on to the loop and Shutdown. Each MainLoopPass
 * updates the game and then either handles one window message or does the idle work and drawing.
 * The globals carry handles and bound entry points between these steps, and the services get the
 * entry points through PublishVekResApi and SetAvatarLibrary.
 */
#include "host/WinMain.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/AvatarQueue.h"
#include "host/CommandLine.h"
#include "host/Kernel.h"
#include "host/MJEntry.h"
#include "host/ProgramStrings.h"
#include "host/WindowProc.h"
#include "host/services/LobbyLink.h"
#include "host/services/ResourceScript.h"
#include "host/services/ServiceClientW32.h"
#include "host/services/TraceClient.h"
#include "host/services/VekResApi.h"
#include "interfaces/VekResWindow.h"
#include "interfaces/WindowMessages.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Ipc.h"
#include "platform/Library.h"
#include "platform/Lock.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

// The entry points the program binds, in the one list's order (the UNBOUND ones are left out).
const char* const g_apszVekResEntries[VEKRES_ENTRY_COUNT] = {
#define VEKRES_NAME(result, name, params, binding) VEKRES_IF_BOUND(binding, #name, )
    VEKRES_ENTRY_POINTS(VEKRES_NAME)
#undef VEKRES_NAME
};

// Filled once by InitWin32Env and read by the lobby link through StartupText with an index from 0
// to 13.
std::string g_astrStartupText[14];

namespace {

// As a signed number this is -2147483648, so callers can test a result with != 0.
constexpr int32_t kFail = static_cast<int32_t>(0x80000000u);

// ---- Global state of the host ----
void* g_hInstance = nullptr;
char g_szServerLibrary[32];
char g_szClientLibrary[32];
HLIBRARY g_hVekRes = nullptr;
// Slot i belongs to name i of g_apszVekResEntries. All slots are null while the library is not
// loaded.
void* g_apfnVekRes[VEKRES_ENTRY_COUNT] = {};
HLIBRARY g_hQuelbe = nullptr;
// The services hold a pointer to this table, so it must be taken from them before the library
// goes.
QuelbeApi g_Quelbe;
CFileLock g_InstanceLock;
CAudioDevice* g_pDirectSound = nullptr;
std::unique_ptr<CIpcWindow> g_pIpcWindow;
std::unique_ptr<CAvatarQueue> g_pAvatarQueue;
char g_szBoxText[128];
char g_szBoxCaption[128];

// The window the avatar library posts LM_AVATAR_ARRIVAL to; posting is thread-safe and fails
// quietly once the window is gone.
QuelbePostTarget g_QuelbeTarget = {
    [](void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        if (CPlatformWindow* window = MainPlatformWindow())
            window->PostMessage(message, wParam, lParam);
    },
    nullptr,
};

void FailureBox(int nTextID)
{
    // Each text is copied out at once, because the second LoadProgramString call overwrites the
    // buffer that the first one returned.
    std::snprintf(g_szBoxText, sizeof g_szBoxText, "%s", LoadProgramString(nTextID));
    std::snprintf(g_szBoxCaption, sizeof g_szBoxCaption, "%s", LoadProgramString(2));
    ShowMessageBox(MainWindow(), g_szBoxText, g_szBoxCaption, MB_OK | MB_ICONSTOP);
}

void StopBox(const char* pszText)
{
    // pszText must not come from LoadProgramString: looking up the caption would overwrite it
    // before the box is shown.
    ShowMessageBox(MainWindow(), pszText, LoadProgramString(2), MB_OK | MB_ICONSTOP);
}

// A library in a folder named relative to the current one is loaded only when nobody else can
// have put it there: the file and its folder belong to us (or to the system) and nobody else may
// write them.
bool TrustedLibraryFile(const std::string& file)
{
    // The folder is the part before the last slash: "../x" gives "..". A name without a slash
    // gives an empty text, which becomes "." below.
    std::string folder =
        file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
    if (folder.empty()) folder = ".";
    return IsOwnedAndPrivatelyWritable(file.c_str()) && IsOwnedAndPrivatelyWritable(folder.c_str());
}

HLIBRARY LoadCandidate(const char* pszName)
{
    // A name with a folder part must exist and pass the ownership test first; a plain name goes
    // straight to LoadLibrary_.
    if (std::strchr(pszName, '\\') || std::strchr(pszName, '/')) {
        std::string file = LibraryFileName(pszName);
        // A missing file is no error here: null without a log line lets the caller try its next
        // name.
        if (!NativePathExists(file.c_str())) return nullptr;
        if (!TrustedLibraryFile(file)) {
            WriteErrorLog("LoadLibrary(%s): %s may be written by others, not loaded", pszName,
                          file.c_str());
            return nullptr;
        }
    }
    return LoadLibrary_(pszName);
}

// The window the resource library's portrait workers post LM_PHOTO_ARRIVAL to.
VekResWindow g_VekResWindow = {
    [](VekResWindow* self, uint32_t message, uintptr_t wParam, intptr_t lParam) -> int {
        // The window is looked up for each message, so a worker that finishes after the window has
        // gone gets 0.
        CPlatformWindow* window = MainPlatformWindow();
        return window && window->PostMessage(message, wParam, lParam) ? 1 : 0;
    },
    nullptr,
};
VekResApi g_VekResApi = {};

// Looks up one entry point into its slot of the table and its member; false when a required one
// is missing.
template <class T>
bool BindVekResEntry(HLIBRARY hLibrary, const char* name, vekres_binding::Binding binding,
                     void** slot, T* member)
{
    *slot = GetProcAddress_(hLibrary, name);
    *member = reinterpret_cast<T>(*slot);
    // An optional entry may stay null and still count as bound, so its users must test it before
    // calling.
    return *slot || binding == vekres_binding::OPTIONAL;
}

// Hands the bound entry points to the services, with the main window once it exists.
void PublishVekResApi(bool bWindow)
{
    // The window is left null until it exists, so this function runs once when the library is
    // loaded and again when the window is made.
    g_VekResApi.pMainWindow = bWindow ? &g_VekResWindow : nullptr;
    // The handle decides what is published, so g_hVekRes must be set or cleared before this call.
    SetVekResApi(g_hVekRes ? &g_VekResApi : nullptr);
}

bool BindVekRes(HLIBRARY hLibrary)
{
    // Everything is collected in local tables first. An early return on a missing entry leaves the
    // global tables untouched for the next candidate library.
    void* apfn[VEKRES_ENTRY_COUNT] = {};
    VekResApi api = {};
    int i = 0;
// The index moves on only for bound entries. This keeps the slots in step with
// g_apszVekResEntries, which leaves out the same ones.
#define VEKRES_TAKE(result, name, params, binding)                                                 \
    VEKRES_IF_BOUND(binding, if (!BindVekResEntry(hLibrary, #name, vekres_binding::binding,        \
                                                  &apfn[i++], &api.name)) return false;)
    VEKRES_ENTRY_POINTS(VEKRES_TAKE)
#undef VEKRES_TAKE
    std::memcpy(g_apfnVekRes, apfn, sizeof apfn);
    g_VekResApi = api;
    return true;
}

void* ResolveQuelbe(void* library, const char* name)
{
    return GetProcAddress_(static_cast<HLIBRARY>(library), name);
}

// The first line of the fall-back command-line file, at most 127 characters, its line end cut off
// (the words are split only at blanks and tabs, so a kept line end would spoil the last word).
void ReadVekrunFile()
{
    UniqueFile file(OpenFile("..//vekrun.dat", "r"));
    // Without the file g_szCommandLine keeps its value, which is empty when RunStartup calls this.
    if (!file) return;
    char line[128];
    if (std::fgets(line, sizeof line, file.get())) {
        // The cut falls at the first carriage return or line feed, so "-join\r\n" becomes "-join".
        // A line without an end only gets its closing zero written again.
        line[std::strcspn(line, "\r\n")] = '\0';
        std::snprintf(g_szCommandLine, sizeof g_szCommandLine, "%s", line);
    }
}

// What the lobby link hands to the game.
class CLobbyGameHost : public CLobbyGame {
public:
    void OnAccountNicknameReceived(const char* account, const char* nickname) override
    {
        g_MJEntry.OnAccount_NicknameReceived(account, nickname);
    }
    void OnEncodenicknameReceived(const char* text) override
    {
        g_MJEntry.OnEncodenicknameReceived(text);
    }
    void OnGameServerAddressReceived(const char* address, uint16_t port) override
    {
        g_MJEntry.OnGameServerAddressReceived(address, port);
    }
    int Connect(const char* address, uint16_t port) override
    {
        return g_MJEntry.Connect(address, port);
    }
    int SendOutMessage(const char* message, int size) override
    {
        return g_MJEntry.SendOutMessage(message, size);
    }
    void PostToMainWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        // Other processes may post only the connect request: the arrival messages carry objects of
        // this process and come from its own threads.
        if (message != LM_CONNECT_GAMESERVER) return;
        if (CPlatformWindow* window = MainWindow()) window->PostMessage(message, wParam, lParam);
    }
    int LaunchMode() override { return g_eExecuteMode; }
    void SetLaunchMode(int mode) override { g_eExecuteMode = mode; }
    const char* StartupText(int index) override
    {
        // An index outside 0 to 13 gives null, not an empty text.
        return index >= 0 && index < 14 ? g_astrStartupText[index].c_str() : nullptr;
    }
    void ShowConnectFailure() override { FailureBox(12); }
};
CLobbyGameHost g_LobbyGame;

// The program's own loop target: the game entry and the idle steps.
class CProgramLoop : public CMainLoopTarget {
public:
    int IsQuitGame() override { return g_MJEntry.IsQuitGame(); }
    void Update() override { g_MJEntry.Update(); }
    void UpdateKeyState() override { ::UpdateKeyState(); }
    // A missing queue counts as success, so the loop goes on; false from Step ends the program.
    bool AvatarStep() override { return !g_pAvatarQueue || g_pAvatarQueue->Step(); }
    int IsRedrawRequested() override { return g_MJEntry.IsRedrawRequested(); }
    void ClearRedrawRequest() override { g_MJEntry.ClearRedrawRequest(); }
    void UpdateGraphic() override { g_MJEntry.UpdateGraphic(); }
    void Render() override { ::Render(); }
    // The setting is turned round here: 0 means that the system cursor is shown.
    bool SystemCursorOn() override { return ServiceObject().SystemCursorConfig() == 0; }
};

// The service's five tile picture packs.
int BuildTilePacks() { return ServiceObject().InitZmxPack(); }
void FreeTilePacks() { ServiceObject().ReleaseZmxPack(); }

// Called once the avatar library is bound and the window exists. The hooks send finished layers
// and avatars to g_MJEntry, and trace lines and error texts to the trace and StopBox.
void MakeAvatarQueue(CPlatformWindow* window)
{
    AvatarQueueHooks hooks;
    hooks.clock = [] { return ClockMilliseconds(); };
    hooks.trace = [](const char* line) { TracePrintf("%s", line); };
    hooks.messageBox = [](const char* text) { StopBox(text); };
    hooks.onLayer = [](int nUser, int nOrder, int nX, int nY, tGraphic pGraphic, int nFrameCount,
                       CList_<int>* pValues) {
        g_MJEntry.OnAvatarLayerReceived(nUser, nOrder, nX, nY, pGraphic, nFrameCount, pValues);
    };
    hooks.onAvatar = [](int nUser) { g_MJEntry.OnAvatarReceived(nUser); };
    g_QuelbeTarget.context = window;
    g_pAvatarQueue = std::make_unique<CAvatarQueue>(ServiceObject(), g_Quelbe, &g_QuelbeTarget,
                                                    std::move(hooks));
}

int RunStartup(void* hInstance, const char* pszCmdLine)
{
    // The error file is named first so that the failures of the later steps are written to it.
    SetErrorLogFile("ErrMsg.TXT");
    TraceSetName("tbq50002");
    SetProgramStringLoader(&CopyProgramString);
    // Portraits and avatar layers become pictures through the picture service.
    SetBitmapToGraphic([](const DeviceBitmap* pBitmap, uint16_t) {
        return ServiceObject().BitmapToGraphic(pBitmap);
    });
    ServiceObject().SetAvatarPictureMaker(
        [](const DeviceBitmap* pColor, const DeviceBitmap* pAlpha) {
            return ServiceObject().BitmapAlphaToPic16M2(pColor, pAlpha);
        },
        ServiceObject().GetGraphicFreeCallback());
    // A send to a peer that has gone must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (HeadlessBackendConfigured()) ClockSetManual(1000);

    g_hInstance = hInstance;
    ServiceObject().SetInstance(hInstance);

    if (!BuildTilePacks()) {
        FailureBox(15);
        return -1;
    }
    // This empties the command-line and game-option buffers, so it has to run before either of
    // them is filled below.
    if (InitWin32Env() != 0) {
        FailureBox(5);
        return -1;
    }
    if (!pszCmdLine) pszCmdLine = "";
    // A command line that does not fit its buffer is refused as one that cannot be read.
    if (std::strlen(pszCmdLine) >= sizeof g_szCommandLine) {
        WriteErrorLog("ParseCommandLine: the command line is longer than %d characters",
                      static_cast<int>(sizeof g_szCommandLine - 1));
        FailureBox(8);
        return -1;
    }
    // Parsed before the window is made, because launch mode 4 changes the argument of InitWindow.
    if (ParseCommandLine(pszCmdLine) != 0) {
        FailureBox(8);
        return -1;
    }
    CPlatformWindow* window = InitWindow(hInstance, g_eExecuteMode == 4 ? 0 : 1);
    if (!window) {
        FailureBox(7);
        return -1;
    }
    ServiceObject().SetWindow(window);
    SetMainPlatformWindow(window);
    // The library was loaded before there was a window, so its table is published again, now with
    // the window in it.
    PublishVekResApi(true);
    char szTitle[64];
    CopyProgramString(2, szTitle, sizeof szTitle);
    window->SetTitle(szTitle);
    MakeAvatarQueue(window);

    // The window other processes reach us by; its sends are served before each message is taken.
    g_pIpcWindow = CIpcWindow::Register(kGameWindowClass, kGameWindowClass, &LobbyLink());
    LobbyLink().Attach(&g_LobbyGame, &ServiceObject());
    LobbyLink().SetWindow(g_pIpcWindow.get());
    window->SetSentMessageHook([] {
        // The pointer is read at each call, so the hook does nothing while there is no IPC window.
        if (g_pIpcWindow) g_pIpcWindow->DispatchAll(0);
    });

    LobbyLink().RequestParameter();
    std::snprintf(g_szGameOption, sizeof g_szGameOption, "%s", LobbyLink().GameOption());
    // Without a command line the lobby is asked for one, and if its answer is empty the file is
    // read. The result is parsed here because the first parse saw only an empty text.
    if (!*pszCmdLine) {
        LobbyLink().RequestCommandLine2();
        std::snprintf(g_szCommandLine, sizeof g_szCommandLine, "%s", LobbyLink().CommandLine());
        if (!g_szCommandLine[0]) ReadVekrunFile();
        if (ParseCommandLine(g_szCommandLine) != 0) {
            FailureBox(8);
            return -1;
        }
    } else {
        std::snprintf(g_szCommandLine, sizeof g_szCommandLine, "%s", pszCmdLine);
    }
    // Without a launch mode the game kernel refuses to start (box 6); the error file says why.
    if (g_eExecuteMode == 0)
        WriteErrorLog(
            "No launch mode: the platform lobby starts the program with -create, -join, -match or "
            "-detail, on its command line or in ..//vekrun.dat");

    if (g_eExecuteMode != 4) {
        // Only 0, a lock held elsewhere, stops the start. With -1 the lock could not be tried and
        // the program goes on without it. Mode 4 does not ask for the lock at all.
        const int lock = TakeSingleInstanceLock();
        if (lock == 0) {
            FailureBox(14);
            return 0;
        }
    }

    // The result is not tested because sound is optional; g_pDirectSound then stays null and is
    // handed to the service as null.
    InitDirectSound(window);

    SetKernelReleaseSteps(&DestroyMainWindow, &FreeVekRes);
    if (InitKernel(g_szServerLibrary, g_szClientLibrary) != 0) {
        FailureBox(6);
        return -1;
    }

    LobbyLink().RequestStartupLists();
    LobbyLink().EndStartup();
    ServiceObject().SetDirectSound(g_pDirectSound);
    ServiceObject().CreateToolTipWindow();
    return 1;
}

void RunMainLoop(CPlatformWindow& window)
{
    MAIN_LOOP_STATE state;
    CProgramLoop target;
    while (MainLoopPass(window, state, target) != LOOP_PASS::Quit) {}
}

void Shutdown()
{
    FreeTilePacks();
    // Runs the two steps given to SetKernelReleaseSteps, so the main window and the resource
    // library are gone before the lines below run.
    ReleaseKernel();
    // Released only after the kernel is down, so a new instance is turned away while this one is
    // still unloading its libraries.
    ReleaseSingleInstanceLock();
    g_pAvatarQueue.reset();
    g_pIpcWindow.reset();
    LobbyLink().SetWindow(nullptr);
}

} // namespace

// The index counts along g_apszVekResEntries. Null means an index out of range, an optional entry
// that was not found, or a library that is not loaded.
void* VekResEntry(int nIndex)
{
    return nIndex >= 0 && nIndex < VEKRES_ENTRY_COUNT ? g_apfnVekRes[nIndex] : nullptr;
}
const QuelbeApi& BoundQuelbe() { return g_Quelbe; }
CAvatarQueue* AvatarQueue() { return g_pAvatarQueue.get(); }

int LoadVekRes(int nOrder)
{
    // A second call succeeds without loading again, whatever order it asks for.
    if (g_hVekRes) return 1;
    const char* apszNames[2] = {"..\\VekRes.dll", "VekRes.dll"};
    // Order 0 tries the parent folder first and then the plain name; order 1 turns this round.
    if (nOrder == 1) std::swap(apszNames[0], apszNames[1]);
    for (const char* pszName : apszNames) {
        HLIBRARY hLibrary = LoadCandidate(pszName);
        if (!hLibrary) continue;
        if (BindVekRes(hLibrary)) {
            // The handle is set before publishing, since PublishVekResApi would otherwise hand the
            // services null.
            g_hVekRes = hLibrary;
            PublishVekResApi(MainPlatformWindow() != nullptr);
            return 1;
        }
        // A library that loads but lacks a required entry is unloaded again, and the next name
        // gets its turn.
        FreeLibrary_(hLibrary);
    }
    return 0;
}

void FreeVekRes()
{
    if (!g_hVekRes) return;
    HLIBRARY hLibrary = g_hVekRes;
    // Clearing the handle first makes the next call publish null; the local copy keeps the library
    // for FreeLibrary_.
    g_hVekRes = nullptr;
    PublishVekResApi(false); // the services forget the entry points before they go
    g_VekResApi = {};
    FreeLibrary_(hLibrary);
    std::memset(g_apfnVekRes, 0, sizeof g_apfnVekRes);
}

int LoadQuelbe(int nOrder)
{
    if (g_hQuelbe) return 1;
    const char* apszNames[2] = {"..\\Quelbe.dll", "Quelbe.dll"};
    if (nOrder == 1) std::swap(apszNames[0], apszNames[1]);
    for (const char* pszName : apszNames) {
        HLIBRARY hLibrary = LoadCandidate(pszName);
        if (!hLibrary) continue;
        // A failed bind leaves g_Quelbe empty, so no pointer into the library unloaded below
        // remains in it.
        if (BindQuelbe(hLibrary, &g_Quelbe, nullptr, &ResolveQuelbe)) {
            g_hQuelbe = hLibrary;
            ServiceObject().SetAvatarLibrary(&g_Quelbe);
            return 1;
        }
        FreeLibrary_(hLibrary);
    }
    return 0;
}

void FreeQuelbe()
{
    if (!g_hQuelbe) return;
    // The services must drop the table first, or they could call into a library that is no longer
    // loaded.
    ServiceObject().SetAvatarLibrary(nullptr);
    FreeLibrary_(g_hQuelbe);
    g_hQuelbe = nullptr;
    g_Quelbe = QuelbeApi{};
}

int32_t InitWin32Env()
{
    ZGUARD_BEGIN
    std::snprintf(g_szServerLibrary, sizeof g_szServerLibrary, "%s", "Rovask");
    std::snprintf(g_szClientLibrary, sizeof g_szClientLibrary, "%s", "ZarnClient");
    g_szCommandLine[0] = '\0';
    g_szGameOption[0] = '\0';
    g_szBoxText[0] = g_szBoxCaption[0] = '\0';
    if (!LoadVekRes(0)) {
        WriteErrorLog("InitWin32Env: LoadVekRes fail!");
        return kFail;
    }
    if (!LoadQuelbe(0)) {
        WriteErrorLog("InitWin32Env: LoadQuelbe fail!");
        return kFail;
    }
    // Placed after LoadVekRes, which has published the entry points of the resource library to the
    // services by now.
    ServiceObject().LoadResourceTables();
    for (int i = 0; i < 14; ++i) {
        char szText[1024];
        // The ids run from 254 for i = 0 to 267 for i = 13.
        ServiceObject().LoadRCString(254 + i, szText, sizeof szText);
        g_astrStartupText[i] = szText;
    }
    // Each key starts as up, so no key counts as held before the first UpdateKeyState.
    for (uint32_t& cell : g_adwKeyState) cell = KEY_CELL_UP;
    // Sockets need no start-up here.
    return 0;
    ZGUARD_END(WriteErrorLog, "InitWin32Env")
}

int32_t InitDirectSound(CPlatformWindow* pWindow)
{
    ZGUARD_BEGIN
    std::string error;
    CAudioDevice* device = CAudioDevice::Open(&error);
    // Open has two kinds of failure. Null means no device object at all and fails this step; a
    // device together with an error text is kept, and the game runs silently on it.
    if (!device) {
        WriteErrorLog("InitDirectSound: no audio device: %s", error.c_str());
        return kFail;
    }
    if (!error.empty())
        WriteErrorLog("InitDirectSound: no audio device: %s; the game runs without sound",
                      error.c_str());
    device->SetCooperativeLevel(pWindow, AUDIO_COOPERATIVE_NORMAL);
    g_pDirectSound = device;
    return 0;
    ZGUARD_END(WriteErrorLog, "InitDirectSound(%p)", static_cast<void*>(pWindow))
}

int Render()
{
    ZGUARD_BEGIN
    CPlatformWindow* window = MainWindow();
    CMJClient* client = g_MJEntry.GetClientInterface();
    // A missing window, client or picture skips the frame; the result is 0 either way, so the
    // caller cannot tell.
    if (!window || !client) return 0;
    const uint16_t* bits = client->GetScreenBits();
    if (!bits) return 0;
    int width = 0, height = 0, pitch = 0;
    // The service's screen buffer gives the true row length, so it is preferred to the client
    // area, whose size may differ from the picture.
    if (SCREEN_BUFFER* buffer = ServiceObject().GetScreenBuffer()) {
        width = buffer->nWidth;
        height = buffer->nHeight;
        pitch = buffer->nPitch;
    } else {
        window->GetClientSize(width, height);
        // The picture has 16-bit pixels, so a row takes two bytes per pixel: width 800 gives a
        // pitch of 1600.
        pitch = width * 2;
    }
    window->Present(bits, width, height, pitch);
    return 0;
    ZGUARD_END(WriteErrorLog, "Render")
}

// Takes over the bitmap: it is deleted here once it has been turned into a picture, so the sender
// must not use it after posting. A null bitmap is ignored and the game is not told.
void OnPhotoArrival(int nUser, DeviceBitmap* pBitmap)
{
    if (!pBitmap) return;
    tGraphic pGraphic = ServiceObject().BitmapToGraphic(pBitmap);
    delete pBitmap;
    g_MJEntry.OnPhotoGraphicReceived(nUser, pGraphic);
}

std::string SingleInstanceLockPath()
{
    std::string folder = IpcRuntimeFolder();
    // An empty path means that there is no runtime folder, which TakeSingleInstanceLock reports as
    // -1.
    if (folder.empty()) return "";
    return folder + "/Tilmora_mutex.lock";
}

int TakeSingleInstanceLock()
{
    // A lock already held by this process counts as taken, so repeated calls are harmless.
    if (g_InstanceLock.Held()) return 1;
    const std::string path = SingleInstanceLockPath();
    if (path.empty()) return -1;
    const int taken = g_InstanceLock.Take(path);
    if (taken < 0) WriteErrorLog("Tilmora_mutex: cannot open %s", path.c_str());
    return taken;
}

void ReleaseSingleInstanceLock() { g_InstanceLock.Release(); }

// ---- The main loop ----

void CursorStep(CPlatformWindow& window, MAIN_LOOP_STATE& state, bool bSystemCursorOn)
{
    // Wraps the fixed value in a function so that both forms share the same logic.
    CursorStep(window, state, [bSystemCursorOn] { return bSystemCursorOn; });
}

void CursorStep(CPlatformWindow& window, MAIN_LOOP_STATE& state,
                const std::function<bool()>& systemCursorOn)
{
    int x = -1, y = -1, width = 0, height = 0;
    const bool known = window.GetCursorPos(x, y);
    window.GetClientSize(width, height);
    // Both edges count as inside: with a width of 800, x may be 0 to 800. An unknown position
    // counts as outside.
    const bool inside = known && x >= 0 && y >= 0 && x <= width && y <= height;
    if (inside) {
        // bSystemCursor is 1 while the pointer was last seen outside. The cursor changes only when
        // the pointer crosses the edge, so systemCursorOn is asked once per entry and not on each
        // pass.
        if (state.bSystemCursor == 1) {
            window.ShowCursor(systemCursorOn());
            state.bSystemCursor = 0;
        }
    } else if (state.bSystemCursor == 0) {
        window.ShowCursor(true);
        state.bSystemCursor = 1;
    }
}

LOOP_PASS MainLoopPass(CPlatformWindow& window, MAIN_LOOP_STATE& state, CMainLoopTarget& target)
{
    if (target.IsQuitGame()) return LOOP_PASS::Quit;
    // The game is updated on each pass that does not quit at once, including those that go on to
    // handle a message.
    target.Update();
    WindowMessage msg;
    if (window.PeekMessage(msg)) {
        // Both messages end the loop without being dispatched, so closing the window leads to
        // Shutdown, which destroys it.
        if (msg.message == WM_QUIT || msg.message == WM_CLOSE) return LOOP_PASS::Quit;
        window.DispatchMessage(msg);
        // A handled message ends the pass. Key state, avatars and drawing therefore wait until the
        // message queue is empty.
        return LOOP_PASS::Message;
    }
    target.UpdateKeyState();
    if (!target.AvatarStep()) return LOOP_PASS::Quit;
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x40 it gives
    // 0x50, which is 80 and above the limit of 66. Without a request this means about 15 frames
    // per second.
    const uint32_t now = ClockMilliseconds();
    bool draw = false;
    if (state.bFirstFrame) {
        state.bFirstFrame = false;
        draw = true;
    } else if (target.IsRedrawRequested() || now - state.dwLastFrame >= 66) {
        // Cleared before drawing, so that a request raised while the frame is drawn is kept for
        // the next idle pass.
        target.ClearRedrawRequest();
        draw = true;
    }
    if (draw) {
        // The time read before drawing is stored, so the interval runs from the start of one frame
        // to the start of the next.
        state.dwLastFrame = now;
        target.UpdateGraphic();
        target.Render();
    }
    CursorStep(window, state, [&target] { return target.SystemCursorOn(); });
    // The short sleep happens only on idle passes; it keeps the loop from using a whole processor
    // without delaying waiting messages.
    window.Sleep(1);
    return LOOP_PASS::Idle;
}

int WinMain(void* hInstance, void* hPrevInstance, const char* pszCmdLine, int nShowCmd)
{
    try {
        const int nStarted = RunStartup(hInstance, pszCmdLine);
        // Any result but 1 becomes the exit status without entering the loop: -1 after a failed
        // step, 0 when another instance is running.
        if (nStarted != 1) return nStarted;
        RunMainLoop(*MainWindow());
        Shutdown();
        return 0;
    } catch (const CTextException& e) {
        // A text exception carries its own message, so it is caught apart from the rest and its
        // text written down. Both handlers throw on, which lets main end with status 1.
        WriteErrorLog("WinMain catch->\"%s\"", e.Text());
        throw;
    } catch (...) {
        WriteErrorLog("WinMain catch unknow exception");
        throw;
    }
}
