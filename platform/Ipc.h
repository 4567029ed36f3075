// Local inter-process windows: a window is a Unix-domain socket in a per-user runtime folder, named
// from its class and title. Finding a window means connecting to it succeeds. A copy-data send is a
// blocking request that keeps dispatching what arrives for the sender's own window while it waits,
// so an answer sent back during the request is handled before the request returns. A post is
// one-way. Every peer must run as the same user (checked on each connection, both ways).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

enum class IpcResult {
    Delivered, // the window took the message and answered
    NoWindow,  // no window of that class and title
    TimedOut,  // the window did not answer in time
    Refused,   // the peer runs as another user, or the runtime folder is unsafe
    Failed,    // the connection broke
};

// Largest copy-data payload carried; a larger frame breaks the connection.
inline constexpr uint32_t kIpcMaxPayload = 1u << 20;
// A frame a connection has started must be complete within this time on the program's clock
// (platform/Clock.h), else the window drops the connection.
inline constexpr uint32_t kIpcFrameCompleteMs = 2000;
// Most posts a window keeps waiting for TakePost; further ones are dropped (and logged).
inline constexpr size_t kIpcMaxQueuedPosts = 1024;

// The per-user runtime folder (created with mode 0700): the setting TILMORA_RUNTIME_DIR, else
// "$XDG_RUNTIME_DIR/tilmora", else "/tmp/tilmora-<uid>". "" when it cannot be made or is not a
// folder of ours with mode 0700 (the reason is logged).
std::string IpcRuntimeFolder();
// The socket path of a window, or "" when there is no usable runtime folder.
std::string IpcWindowPath(const char* windowClass, const char* title);

class CIpcWindow;
struct IpcConnection;

// The sender of a message being dispatched: its window's class and title (empty when it sent
// without a window), and a way to answer it while it still waits.
class CIpcSender {
public:
    const std::string& Class() const { return m_class; }
    const std::string& Title() const { return m_title; }
    // Sends copy-data back over the connection the message came on; the sender dispatches it before
    // its own request returns. Valid only during the dispatch.
    IpcResult SendBack(uint32_t kind, const void* data, uint32_t size, int timeoutMs,
                       intptr_t* result = nullptr) const;

private:
    friend struct IpcCore;
    CIpcSender(std::string windowClass, std::string title, int fd, CIpcWindow* local)
        : m_class(std::move(windowClass)), m_title(std::move(title)), m_fd(fd), m_local(local)
    {}
    std::string m_class;
    std::string m_title;
    int m_fd;
    CIpcWindow* m_local;
};

// What a registered window does with what arrives.
class CIpcHandler {
public:
    virtual ~CIpcHandler() {}
    // One copy-data message; the data lives only for the call. The result goes back to the sender.
    virtual intptr_t OnIpcCopyData(const CIpcSender& from, uint32_t kind, const void* data,
                                   uint32_t size) = 0;
    // One posted message.
    virtual void OnIpcPost(uint32_t message, uintptr_t wParam, intptr_t lParam) {}
};

struct IpcPost {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A registered window. Not thread-safe: one thread registers, dispatches and sends.
class CIpcWindow {
public:
    // Null when the runtime folder is unusable, the name is too long, or a live window of the same
    // class and title exists (a stale socket left by a dead process is replaced).
    static std::unique_ptr<CIpcWindow> Register(const char* windowClass, const char* title,
                                                CIpcHandler* handler);
    ~CIpcWindow(); // unregisters: closes every connection and removes the socket
    CIpcWindow(const CIpcWindow&) = delete;
    CIpcWindow& operator=(const CIpcWindow&) = delete;

    // Serves every incoming connection and copy-data send that is waiting, waiting up to timeoutMs
    // for the first (0: no wait). Posts are queued for TakePost (at most kIpcMaxQueuedPosts).
    // Returns the number of sends served.
    int Dispatch(int timeoutMs);
    // Takes the oldest queued post; false when none.
    bool TakePost(IpcPost& post);
    // Dispatch, then every queued post through the handler's OnIpcPost.
    int DispatchAll(int timeoutMs);
    // Queues a post to this window from inside the process.
    void PostLocal(uint32_t message, uintptr_t wParam, intptr_t lParam);

    const std::string& Class() const { return m_class; }
    const std::string& Title() const { return m_title; }

private:
    friend struct IpcCore;
    CIpcWindow() = default;

    std::string m_class;
    std::string m_title;
    std::string m_path;
    int m_listenFd = -1;
    CIpcHandler* m_handler = nullptr;
    std::vector<std::unique_ptr<IpcConnection>> m_connections;
    std::deque<IpcPost> m_posts;
    int m_depth = 0;             // nesting of dispatches; closed connections are removed at depth 0
    bool m_postsDropped = false; // the queue is full and a post has been dropped (and logged)
};

// True when a window of that class and title exists and runs as our user.
bool IpcFindWindow(const char* windowClass, const char* title);

// Sends copy-data to the window of that class and title and waits up to timeoutMs for its answer
// (however busy the window keeps the connection meanwhile), dispatching meanwhile what arrives for `from` (null: the send has no window, and anything sent
// back to it is answered with 0). The window's result lands in *result when given.
IpcResult IpcSendCopyData(const char* windowClass, const char* title, CIpcWindow* from,
                          uint32_t kind, const void* data, uint32_t size, int timeoutMs,
                          intptr_t* result = nullptr);

// Posts a message to the window of that class and title; does not wait for it to be handled.
IpcResult IpcPostMessage(const char* windowClass, const char* title, uint32_t message,
                         uintptr_t wParam, intptr_t lParam);
