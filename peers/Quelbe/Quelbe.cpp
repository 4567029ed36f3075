// The stand-in avatar library: the thirteen entry points the program binds, with avatars for a
// few test players whose pictures it draws itself, and the ways a real avatar server answers or
// fails: at once, later by a posted LM_AVATAR_ARRIVAL, never, or with a list that cannot be used.
//
// Test players (any other id answers in the default mode with the list "<id> 11 12"):
//   1001  at once,  layers 11 (body) and 12 (4 frames, script "0,1,2,3,2,1")
//   1002  later,    the same layers
//   1003  never
//   1004  at once, a list of blanks only
//   1005  at once, layer 13: 2 frames with a script that has no value
//   1006  at once, layer 14: 1000 frames in a strip 40 pixels wide
//   1007  at once, the platform id alone (no layers)
// Settings: QUELBE_MODE (default mode: "now", "later", "never", "malformed"); QUELBE_POST_DELAY_MS
// (how long a later answer takes, default 300; -1: only QuelbeFlushPosts posts).
// Control entry points for tests: QuelbeReset, QuelbeSetMode, QuelbeSetPostDelay, QuelbeFlushPosts,
// QuelbeCallCount.
#include "interfaces/Export.h"
#include "interfaces/Quelbe.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The entry points as the one list declares them: a definition below that differs fails to build.
#define QUELBE_DECLARE(result, name, params) ZARN_EXPORT result name params;
QUELBE_ENTRY_POINTS(QUELBE_DECLARE)
#undef QUELBE_DECLARE

namespace {

enum Mode : int { MODE_NOW = 0, MODE_LATER = 1, MODE_NEVER = 2, MODE_MALFORMED = 3 };

struct Post {
    QuelbePostTarget* target;
    uint32_t message;
    int id;
    std::chrono::steady_clock::time_point due;
};

struct Layer {
    int order;
    QuelbePoint position;
    int frames;
    int stripWidth;
    int height;
    const char* script;
};

const std::map<int, Layer> kLayers = {
    {11, {0, {0, 0}, 1, 69, 78, nullptr}},
    {12, {1, {20, 30}, 4, 40, 8, "0,1,2,3,2,1"}},
    {13, {2, {0, 0}, 2, 20, 8, ",,,"}},
    {14, {3, {0, 0}, 1000, 40, 8, "0"}},
};

int ModeFromText(const char* text)
{
    if (!text) return MODE_NOW;
    if (!std::strcmp(text, "later")) return MODE_LATER;
    if (!std::strcmp(text, "never")) return MODE_NEVER;
    if (!std::strcmp(text, "malformed")) return MODE_MALFORMED;
    return MODE_NOW;
}

int DefaultDelay()
{
    const char* text = std::getenv("QUELBE_POST_DELAY_MS");
    return text ? std::atoi(text) : 300;
}

class State {
public:
    ~State()
    {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Reset()
    {
        std::lock_guard guard(lock);
        modes.clear();
        defaultMode = ModeFromText(std::getenv("QUELBE_MODE"));
        delayMs = DefaultDelay();
        posts.clear();
        ready.clear();
        calls.clear();
    }

    int ModeOf(int id)
    {
        auto it = modes.find(id);
        if (it != modes.end()) return it->second;
        switch (id) {
        case 1001:
        case 1004:
        case 1005:
        case 1006:
        case 1007:
            return MODE_NOW;
        case 1002:
            return MODE_LATER;
        case 1003:
            return MODE_NEVER;
        default:
            return defaultMode;
        }
    }

    std::string ListOf(int id)
    {
        if (ModeOf(id) == MODE_MALFORMED) return " \t ";
        switch (id) {
        case 1004:
            return " \t ";
        case 1005:
            return "1005 13";
        case 1006:
            return "1006 14";
        case 1007:
            return "1007";
        default:
            return std::to_string(id) + " 11 12";
        }
    }

    // Later answers whose time has come (all of them with force) are posted, outside the lock.
    int Deliver(bool force)
    {
        std::vector<Post> due;
        {
            std::lock_guard guard(lock);
            const auto now = std::chrono::steady_clock::now();
            for (auto it = posts.begin(); it != posts.end();) {
                if (force || it->due <= now) {
                    ready.push_back(it->id);
                    due.push_back(*it);
                    it = posts.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const Post& post : due)
            if (post.target && post.target->post)
                post.target->post(post.target->context, post.message, 1, post.id);
        return static_cast<int>(due.size());
    }

    void StartWorker()
    {
        if (worker.joinable()) return;
        worker = std::thread([this] {
            std::unique_lock guard(lock);
            while (!stopping) {
                wake.wait_for(guard, std::chrono::milliseconds(20));
                if (stopping) break;
                guard.unlock();
                Deliver(false);
                guard.lock();
            }
        });
    }

    std::mutex lock;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false;
    std::map<int, int> modes;
    int defaultMode = ModeFromText(std::getenv("QUELBE_MODE"));
    int delayMs = DefaultDelay();
    std::vector<Post> posts;
    std::vector<int> ready; // ids whose later answer has been posted
    std::map<std::string, int> calls;
};

State& S()
{
    static State state;
    return state;
}

int CopyText(const std::string& text, char* buffer, int size)
{
    if (!buffer || size < 1) return 0;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int ParseId(const char* text) { return text ? std::atoi(text) : 0; }

// A colour strip: each frame its own colour with a light diagonal, so frames tell apart.
DeviceBitmap* MakeColor(int layerId, const Layer& layer)
{
    auto* bitmap = new DeviceBitmap(layer.stripWidth, layer.height);
    const int frameWidth = std::max(1, layer.stripWidth / std::max(1, layer.frames));
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.stripWidth; ++x) {
            const int frame = x / frameWidth;
            const uint8_t r = uint8_t(60 + 50 * (frame % 4));
            const uint8_t g = uint8_t(40 + layerId * 10);
            const uint8_t b = uint8_t(200 - 40 * (frame % 4));
            const bool diagonal = (x % frameWidth) == (y % frameWidth);
            bitmap->Set(x, y,
                        diagonal ? DeviceBitmap::Rgb(255, 255, 255) : DeviceBitmap::Rgb(r, g, b));
        }
    return bitmap;
}

// The alpha of a layer in the blue channel: opaque inside an ellipse per frame, clear outside.
DeviceBitmap* MakeAlpha(const Layer& layer)
{
    auto* bitmap = new DeviceBitmap(layer.stripWidth, layer.height);
    const int frameWidth = std::max(1, layer.stripWidth / std::max(1, layer.frames));
    const double rx = frameWidth / 2.0, ry = layer.height / 2.0;
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.stripWidth; ++x) {
            const double dx = (x % frameWidth + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            const uint8_t a = dx * dx + dy * dy <= 1.0 ? 255 : 0;
            bitmap->Set(x, y, DeviceBitmap::Rgb(a, a, a));
        }
    return bitmap;
}

void Count(const char* name)
{
    std::lock_guard guard(S().lock);
    ++S().calls[name];
}

} // namespace

// ---- The entry points the program calls ----

ZARN_EXPORT int GetAvatarListPost(const char* pszPlatformID, char* pszBuffer, int nSize,
                                  void* pWindow, uint32_t uMessage, int nReserved)
{
    Count("GetAvatarListPost");
    State& s = S();
    const int id = ParseId(pszPlatformID);
    std::unique_lock guard(s.lock);
    switch (s.ModeOf(id)) {
    case MODE_NOW:
    case MODE_MALFORMED:
        return 1;
    case MODE_NEVER:
        return 0;
    default:
        break;
    }
    if (std::find(s.ready.begin(), s.ready.end(), id) != s.ready.end()) return 1;
    const auto due =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, s.delayMs));
    s.posts.push_back(Post{static_cast<QuelbePostTarget*>(pWindow), uMessage, id, due});
    if (s.delayMs >= 0) s.StartWorker();
    return 0;
}

ZARN_EXPORT int GetAvatarList(const char* pszPlatformID, char* pszBuffer, int nSize, int nReserved)
{
    Count("GetAvatarList");
    State& s = S();
    const int id = ParseId(pszPlatformID);
    std::unique_lock guard(s.lock);
    const int mode = s.ModeOf(id);
    if (mode == MODE_NEVER) return 0;
    if (mode == MODE_LATER && std::find(s.ready.begin(), s.ready.end(), id) == s.ready.end())
        return 0;
    const std::string list = s.ListOf(id);
    CopyText(list, pszBuffer, nSize);
    return static_cast<int>(list.size());
}

ZARN_EXPORT int GetAvatarLayer(int nLayer)
{
    auto it = kLayers.find(nLayer);
    return it != kLayers.end() ? it->second.order : 0;
}

ZARN_EXPORT DeviceBitmap* GetAvatarOrigBmpSet(int nLayer, int bAlpha, QuelbePoint* pPosition,
                                              int* pnFrameCount, int nReserved)
{
    auto it = kLayers.find(nLayer);
    if (it == kLayers.end()) {
        if (pnFrameCount) *pnFrameCount = 0;
        return nullptr;
    }
    if (pPosition) *pPosition = it->second.position;
    if (pnFrameCount) *pnFrameCount = it->second.frames;
    return bAlpha ? MakeAlpha(it->second) : MakeColor(nLayer, it->second);
}

ZARN_EXPORT int GetAvatarScript(int nLayer, char* pszBuffer, int nSize, int nReserved)
{
    auto it = kLayers.find(nLayer);
    if (it == kLayers.end() || !it->second.script) return 0;
    CopyText(it->second.script, pszBuffer, nSize);
    return static_cast<int>(std::strlen(it->second.script));
}

// ---- Bound but not called by the program ----

ZARN_EXPORT int SetPath(const char* pszPath) { return 0; }
ZARN_EXPORT int SetAvatarServAddr(const char* pszAddress, int nPort) { return 0; }
ZARN_EXPORT int IsAvatarEnabled() { return 1; }
ZARN_EXPORT int GetAvatarCount(const char* pszPlatformID) { return 0; }
ZARN_EXPORT int GetAvatarScript0(int nLayer, char* pszBuffer, int nSize) { return 0; }
ZARN_EXPORT DeviceBitmap* GetAvatarOrigBmp(int nLayer, int bAlpha) { return nullptr; }
ZARN_EXPORT DeviceBitmap* GetAvatarBmp(int nLayer, int bAlpha) { return nullptr; }
ZARN_EXPORT DeviceBitmap* GetAvatarBmpSet(int nLayer, int bAlpha, QuelbePoint* pPosition,
                                          int* pnFrameCount, int nReserved)
{
    return nullptr;
}

// ---- Control for tests ----

// Back to the settings at load: no overrides, nothing waiting, counters 0.
ZARN_EXPORT void QuelbeReset() { S().Reset(); }

// The mode of one player (id 0: the default mode): 0 at once, 1 later, 2 never, 3 malformed.
ZARN_EXPORT void QuelbeSetMode(int nPlatformID, int nMode)
{
    std::lock_guard guard(S().lock);
    if (nPlatformID == 0)
        S().defaultMode = nMode;
    else
        S().modes[nPlatformID] = nMode;
}

// How long a later answer takes; -1 leaves posting to QuelbeFlushPosts.
ZARN_EXPORT void QuelbeSetPostDelay(int nMilliseconds)
{
    std::lock_guard guard(S().lock);
    S().delayMs = nMilliseconds;
}

// Posts every later answer now; returns how many.
ZARN_EXPORT int QuelbeFlushPosts() { return S().Deliver(true); }

// How often an entry point was called since the last reset.
ZARN_EXPORT int QuelbeCallCount(const char* pszName)
{
    std::lock_guard guard(S().lock);
    auto it = S().calls.find(pszName ? pszName : "");
    return it != S().calls.end() ? it->second : 0;
}
