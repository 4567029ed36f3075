// Players' portraits shared with the lobby: the list in shared memory, its two lock events, the
// requests and one worker thread per request.
#include "resources/Portrait.h"

#include "foundation/ByteOrder.h"
#include "platform/File.h"
#include "platform/Ipc.h"
#include "platform/ResourceLibrary.h"
#include "platform/ShmShared.h"
#include "resources/VekRes.h"
#include "resources/VekResSettings.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

static_assert(offsetof(PicInfo, dwUserID) == 0 && offsetof(PicInfo, dwCharCode) == 4 &&
              offsetof(PicInfo, szPath) == 8 && offsetof(PicInfo, nCount) == 264);
static_assert(offsetof(InfoList, bInit) == 0 && offsetof(InfoList, Info) == 4);

CShmEvent* InfoList::hEventSet = nullptr;
CShmEvent* InfoList::hEventClear = nullptr;

// An unnamed auto-reset event of a request.
class CAutoResetEvent {
public:
    void Set()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_set = true;
        m_cv.notify_one();
    }
    bool Wait(int timeout_ms)
    {
        std::unique_lock<std::mutex> g(m_mutex);
        bool ok = m_cv.wait_for(g, std::chrono::milliseconds(timeout_ms), [this] { return m_set; });
        m_set = false;
        return ok;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set = false;
};

namespace {

constexpr size_t kListSize = sizeof(InfoList);
constexpr int kEntries = 10;
constexpr size_t kEntrySize = sizeof(PicInfo);
// A lock event not given back within this time is taken as abandoned by a process that died
// holding it: the operation goes ahead and signals the event afterwards.
constexpr int kLockWaitMs = 2000;

size_t EntryOffset(int i) { return 4 + kEntrySize * size_t(i); }

// ---- The list as bytes (the shared view or an InfoList object) ----

int FindBytes(const uint8_t* base, uint32_t id)
{
    for (int i = 0; i < kEntries; ++i)
        if (LoadLe32(base + EntryOffset(i)) == id) return i;
    return -1;
}

void InitBytes(uint8_t* base)
{
    for (int i = 0; i < kEntries; ++i) StoreLe32(base + EntryOffset(i), 0);
    StoreLe32(base, 1);
}

void SetBytes(uint8_t* base, uint32_t id, uint32_t code, const char* path, int count)
{
    int slot = FindBytes(base, 0);
    if (slot < 0) slot = 0;
    uint8_t* e = base + EntryOffset(slot);
    // A path that does not fit would name another file once cut: the entry then has none.
    char field[256] = {};
    if (path && std::strlen(path) < sizeof field) std::memcpy(field, path, std::strlen(path));
    StoreLe32(e + 4, code);
    std::memcpy(e + 8, field, sizeof field);
    StoreLe32(e + 264, uint32_t(count));
    StoreLe32(e, id); // last: the entry counts from here on
}

// Counts the entry down or frees it. Returns the count before (0 when freed or missing);
// *gone is true when the entry was freed or was not there.
int ClearBytes(uint8_t* base, uint32_t id, bool* gone)
{
    int i = FindBytes(base, id);
    if (i < 0) {
        *gone = true;
        return 0;
    }
    uint8_t* e = base + EntryOffset(i);
    int32_t count = int32_t(LoadLe32(e + 264));
    if (count > 0) {
        StoreLe32(e + 264, uint32_t(count - 1));
        *gone = false;
        return count;
    }
    StoreLe32(e, 0);
    *gone = true;
    return 0;
}

// Holds a lock event for one operation.
class EventLock {
public:
    explicit EventLock(CShmEvent* ev) : m_ev(ev)
    {
        if (m_ev && m_ev->IsOpen()) m_ev->Wait(kLockWaitMs);
    }
    ~EventLock()
    {
        if (m_ev && m_ev->IsOpen()) m_ev->Set();
    }
    EventLock(const EventLock&) = delete;
    EventLock& operator=(const EventLock&) = delete;

private:
    CShmEvent* m_ev;
};

// ---- This process's view of the shared list ----

struct SharedList {
    std::mutex mutex; // one operation of this process at a time, and the view's changes
    CShmRegion region;
    CShmEvent set;
    CShmEvent clear;
};
// Made at the first use and freed by ShutdownPortraits once no worker is left.
std::mutex g_ListCreate;
SharedList* g_List = nullptr;
SharedList& List()
{
    std::lock_guard<std::mutex> g(g_ListCreate);
    if (!g_List) g_List = new SharedList;
    return *g_List;
}

bool MapLocked(SharedList& l)
{
    if (l.region.IsOpen()) return true;
    const std::string set = ShmUserName("VEKRES_INFOLISTSET");
    const std::string clear = ShmUserName("VEKRES_INFOLISTCLEAR");
    // The events go with the list: the last user of the list removes all three.
    if (!l.region.Open(ShmUserName("VEKRES_USERINFO"), kListSize, {set, clear})) return false;
    if (!l.set.Open(set, true) || !l.clear.Open(clear, true)) {
        l.set.Close();
        l.clear.Close();
        l.region.Close();
        return false;
    }
    {
        EventLock lock(&l.set);
        if (LoadLe32(l.region.Data()) != 1) InitBytes(l.region.Data());
    }
    InfoList::hEventSet = &l.set;
    InfoList::hEventClear = &l.clear;
    return true;
}

bool CopyEntry(uint32_t id, PicInfo* out)
{
    SharedList& l = List();
    std::lock_guard<std::mutex> g(l.mutex);
    if (!l.region.IsOpen()) return false;
    // Copied under the writers' lock so that a half-written entry is never read.
    EventLock lock(&l.set);
    int i = FindBytes(l.region.Data(), id);
    if (i < 0) return false;
    std::memcpy(static_cast<void*>(out), l.region.Data() + EntryOffset(i), kEntrySize);
    return true;
}

// Counts the entry of the id down; true when it was freed or was not there.
bool CountDown(uint32_t id)
{
    SharedList& l = List();
    std::lock_guard<std::mutex> g(l.mutex);
    if (!l.region.IsOpen()) return true;
    EventLock lock(&l.clear);
    bool gone = false;
    ClearBytes(l.region.Data(), id, &gone);
    return gone;
}

// ---- Requests and workers ----

// The lobby's window, reached through the local inter-process windows.
constexpr char kLobbyClass[] = "DAZEVadi";
constexpr char kLobbyTitle[] = "VEKZone";
int FindLobby(void*) { return IpcFindWindow(kLobbyClass, kLobbyTitle) ? 1 : 0; }
int PostLobby(void*, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return IpcPostMessage(kLobbyClass, kLobbyTitle, message, wParam, lParam) == IpcResult::Delivered
               ? 1
               : 0;
}
constexpr PortraitLobbyLink kIpcLink = {&FindLobby, &PostLobby, nullptr};

std::mutex g_LinkMutex;
PortraitLobbyLink g_Link = kIpcLink;
std::atomic<int> g_IntervalMs{100};
std::atomic<int> g_Tries{100};

std::mutex g_WorkerMutex;
std::condition_variable g_WorkerCv;
int g_Workers = 0;
bool g_Stop = false;

struct Request {
    uint32_t id;
    VekResWindow* window;
    uint32_t message;
    int32_t bChar;
};

// Sleeps one polling interval; false when the library is stopping.
bool PollSleep()
{
    std::unique_lock<std::mutex> g(g_WorkerMutex);
    g_WorkerCv.wait_for(g, std::chrono::milliseconds(g_IntervalMs.load()), [] { return g_Stop; });
    return !g_Stop;
}

bool Stopping()
{
    std::lock_guard<std::mutex> g(g_WorkerMutex);
    return g_Stop;
}

void Answer(const Request& r, DeviceBitmap* picture)
{
    if (!Stopping() && r.window && r.window->post &&
        r.window->post(r.window, r.message, uintptr_t(r.id),
                       intptr_t(reinterpret_cast<uintptr_t>(picture))))
        return;
    delete picture;
}

void Work(Request r)
{
    PicInfo entry;
    bool found = false;
    for (int i = 0, tries = g_Tries.load(); i < tries; ++i) {
        if ((found = CopyEntry(r.id, &entry))) break;
        if (i + 1 < tries && !PollSleep()) break;
    }
    if (Stopping()) return;
    if (!found) {
        CountDown(r.id);
        Answer(r, nullptr);
        return;
    }
    // The entry came from outside: a path without its terminator is refused.
    bool terminated = std::memchr(entry.szPath, 0, sizeof entry.szPath) != nullptr;
    std::string path = terminated ? entry.szPath : "";
    bool from_char = r.bChar != 0 && entry.dwCharCode != 0;
    DeviceBitmap* picture = nullptr;
    if (from_char) {
        VekResGuard guard;
        picture =
            TheVekRes().LoadCharBmp(int(entry.dwCharCode / 100), int(entry.dwCharCode % 100), 0);
    } else if (!path.empty()) {
        picture = reslib::LoadBmpFile(path);
    }
    bool gone = CountDown(r.id);
    // The last reader removes a published file, and only one in the lobby's portrait folder: the
    // file that was checked, by its resolved path, not whatever the given path leads to by now.
    std::string resolved;
    if (gone && !from_char && !path.empty() && InsidePortraitFolder(path, &resolved))
        RemoveFile(resolved.c_str());
    Answer(r, picture);
}

void WorkerMain(Request r)
{
    Work(r);
    std::lock_guard<std::mutex> g(g_WorkerMutex);
    --g_Workers;
    g_WorkerCv.notify_all();
}

} // namespace

// ---- Settings of the plumbing ----

void SetPortraitLobbyLink(const PortraitLobbyLink* link)
{
    std::lock_guard<std::mutex> g(g_LinkMutex);
    g_Link = link ? *link : kIpcLink;
}

void SetPortraitPolling(int interval_ms, int tries)
{
    g_IntervalMs = interval_ms < 0 ? 0 : interval_ms;
    g_Tries = tries < 1 ? 1 : tries;
}

bool MapPortraitList()
{
    SharedList& l = List();
    std::lock_guard<std::mutex> g(l.mutex);
    return MapLocked(l);
}

void UnmapPortraitList()
{
    SharedList& l = List();
    std::lock_guard<std::mutex> g(l.mutex);
    InfoList::hEventSet = nullptr;
    InfoList::hEventClear = nullptr;
    l.set.Close();
    l.clear.Close();
    l.region.Close();
}

void UnlinkPortraitList()
{
    CShmRegion::Unlink(ShmUserName("VEKRES_USERINFO"));
    CShmEvent::Unlink(ShmUserName("VEKRES_INFOLISTSET"));
    CShmEvent::Unlink(ShmUserName("VEKRES_INFOLISTCLEAR"));
}

int RunningPortraitWorkers()
{
    std::lock_guard<std::mutex> g(g_WorkerMutex);
    return g_Workers;
}

void ShutdownPortraits()
{
    std::unique_lock<std::mutex> g(g_WorkerMutex);
    g_Stop = true;
    g_WorkerCv.notify_all();
    bool idle = g_WorkerCv.wait_for(g, std::chrono::seconds(3), [] { return g_Workers == 0; });
    if (!idle) return; // a worker is stuck in a read: leave it the view
    g_Stop = false;
    g.unlock();
    UnmapPortraitList();
    std::lock_guard<std::mutex> c(g_ListCreate);
    delete g_List;
    g_List = nullptr;
}

bool InsidePortraitFolder(const std::string& path, std::string* resolved)
{
    std::string folder = PortraitFolder();
    char real_folder[PATH_MAX];
    if (folder.empty() || !realpath(folder.c_str(), real_folder)) return false;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    std::string parent = slash ? path.substr(0, slash) : "/";
    std::string name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    char real_parent[PATH_MAX];
    if (!realpath(parent.c_str(), real_parent)) return false;
    std::string rp = real_parent, rf = real_folder;
    if (rp != rf && rp.compare(0, rf.size() + 1, rf + "/") != 0) return false;
    std::string file = rp + "/" + name;
    if (!IsRegularFileNoFollow(file.c_str())) return false;
    if (resolved) *resolved = file;
    return true;
}

// ---- Records ----

PicInfo::PicInfo() : dwUserID(0), dwCharCode(0), szPath{}, nCount(0) {}
PicInfo& PicInfo::operator=(const PicInfo& other)
{
    std::memmove(static_cast<void*>(this), &other, sizeof(PicInfo));
    return *this;
}

InfoList::InfoList() : bInit(0) { Init(); }
InfoList& InfoList::operator=(const InfoList& other)
{
    std::memmove(static_cast<void*>(this), &other, sizeof(InfoList));
    return *this;
}

void InfoList::Init()
{
    InitBytes(reinterpret_cast<uint8_t*>(this));
    MapPortraitList(); // creates or opens the two events
}

void InfoList::Set(uint32_t dwUserID, uint32_t dwCharCode, const char* pszPath, int nCount)
{
    EventLock lock(hEventSet);
    SetBytes(reinterpret_cast<uint8_t*>(this), dwUserID, dwCharCode, pszPath, nCount);
}

int InfoList::Clear(uint32_t dwUserID)
{
    EventLock lock(hEventClear);
    bool gone = false;
    return ClearBytes(reinterpret_cast<uint8_t*>(this), dwUserID, &gone);
}

PicInfo* InfoList::Find(uint32_t dwUserID)
{
    int i = FindBytes(reinterpret_cast<const uint8_t*>(this), dwUserID);
    return i < 0 ? nullptr : &Info[i];
}

BigHeadInfo::BigHeadInfo() : hEvent(new CAutoResetEvent) {}
BigHeadInfo::BigHeadInfo(uint32_t id, void* wnd, uint32_t msg, int32_t flag)
    : dwUserID(id), hWnd(wnd), uMsg(msg), bChar(flag), hEvent(new CAutoResetEvent)
{}
BigHeadInfo::BigHeadInfo(const BigHeadInfo& other)
    : dwUserID(other.dwUserID), hWnd(other.hWnd), uMsg(other.uMsg), bChar(other.bChar),
      hEvent(new CAutoResetEvent)
{}
BigHeadInfo::~BigHeadInfo() { delete hEvent; }
BigHeadInfo& BigHeadInfo::operator=(const BigHeadInfo& other)
{
    // The record is copied; each object keeps its own event.
    dwUserID = other.dwUserID;
    hWnd = other.hWnd;
    uMsg = other.uMsg;
    bChar = other.bChar;
    return *this;
}
void BigHeadInfo::Set(uint32_t id, void* wnd, uint32_t msg, int32_t flag)
{
    dwUserID = id;
    hWnd = wnd;
    uMsg = msg;
    bChar = flag;
    if (!hEvent) hEvent = new CAutoResetEvent;
}

// ---- The two sides ----

DeviceBitmap* CVekRes::GetUserHead(uint32_t dwUserID, int* pnResult, void* hWnd, uint32_t uMsg,
                                   int nMode)
{
    if (pnResult) *pnResult = 0;
    if (dwUserID == 0) return nullptr;
    PortraitLobbyLink link;
    {
        std::lock_guard<std::mutex> g(g_LinkMutex);
        link = g_Link;
    }
    if (!link.find || !link.find(link.ctx)) return nullptr;
    MapPortraitList();
    // The worker takes the request by value, so nothing of the caller's outlives this call.
    Request r{dwUserID, static_cast<VekResWindow*>(hWnd), uMsg, nMode == 2 ? 0 : nMode};
    {
        std::lock_guard<std::mutex> g(g_WorkerMutex);
        if (g_Stop) return nullptr;
        ++g_Workers;
    }
    try {
        std::thread(WorkerMain, r).detach();
    } catch (...) {
        std::lock_guard<std::mutex> g(g_WorkerMutex);
        --g_Workers;
        g_WorkerCv.notify_all();
        return nullptr;
    }
    if (link.post) link.post(link.ctx, LM_USERHEAD_REQUEST, uintptr_t(dwUserID), intptr_t(nMode));
    if (pnResult) *pnResult = -1;
    return nullptr;
}

DeviceBitmap* CVekRes::GetBigHead(uint32_t id, int* pnResult, void* hWnd, uint32_t uMsg)
{
    return GetUserHead(id, pnResult, hWnd, uMsg, 0);
}
DeviceBitmap* CVekRes::GetCurHead(uint32_t id, int* pnResult, void* hWnd, uint32_t uMsg)
{
    return GetUserHead(id, pnResult, hWnd, uMsg, 1);
}
DeviceBitmap* CVekRes::GetCacheHead(uint32_t id, int* pnResult, void* hWnd, uint32_t uMsg)
{
    return GetUserHead(id, pnResult, hWnd, uMsg, 2);
}

void CVekRes::PostBitmap(uint32_t dwUserID, uint32_t dwCharCode, const char* pszPath, int nCount)
{
    SharedList& l = List();
    std::lock_guard<std::mutex> g(l.mutex);
    if (!MapLocked(l) || dwUserID == 0) return;
    EventLock lock(&l.set);
    SetBytes(l.region.Data(), dwUserID, dwCharCode, pszPath, nCount);
}
