#include "platform/Ipc.h"

#include "foundation/ErrorLog.h"
#include "platform/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// One frame on a window's stream socket (native byte order; both ends are on this machine):
//   u32 magic, u16 type, u16 zero, u32 kind or message, u32 payload size, u64 wParam,
//   i64 lParam (the result in an answer), u8 class length, u8 title length, u16 zero,
//   then the sender window's class, its title and the payload.
namespace {

constexpr uint32_t kMagic = 0x50494D54;
constexpr uint16_t kFrameSend = 1;
constexpr uint16_t kFrameAck = 2;
constexpr uint16_t kFramePost = 3;
constexpr size_t kHeaderSize = 36;
constexpr int kFrameCompleteMs = static_cast<int>(kIpcFrameCompleteMs);
constexpr size_t kMaxName = 255;

using SteadyClock = std::chrono::steady_clock;
using Deadline = SteadyClock::time_point;

Deadline After(int ms) { return SteadyClock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms); }

int Remaining(Deadline deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                    .count();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

bool WaitFd(int fd, short events, Deadline deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, Remaining(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count, Deadline deadline)
{
    while (count > 0) {
        ssize_t n = send(fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFd(fd, POLLOUT, deadline)) return false;
            continue;
        }
        return false;
    }
    return true;
}

enum class ReadStatus { Ok, End, TimedOut, Bad };

ReadStatus ReadAll(int fd, uint8_t* bytes, size_t count, Deadline deadline)
{
    while (count > 0) {
        ssize_t n = recv(fd, bytes, count, MSG_DONTWAIT);
        if (n > 0) {
            bytes += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return ReadStatus::End;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFd(fd, POLLIN, deadline)) return ReadStatus::TimedOut;
            continue;
        }
        return ReadStatus::Bad;
    }
    return ReadStatus::Ok;
}

struct Frame {
    uint16_t type = 0;
    uint32_t kind = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    std::string windowClass;
    std::string title;
    std::vector<uint8_t> payload;
};

template <typename T>
void Put(uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}
template <typename T>
T Get(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool WriteFrame(int fd, uint16_t type, uint32_t kind, uint64_t wParam, int64_t lParam,
                const std::string& windowClass, const std::string& title, const void* data,
                uint32_t size, Deadline deadline)
{
    size_t classLength = std::min(windowClass.size(), kMaxName);
    size_t titleLength = std::min(title.size(), kMaxName);
    std::vector<uint8_t> bytes(kHeaderSize + classLength + titleLength + size);
    Put<uint32_t>(&bytes[0], kMagic);
    Put<uint16_t>(&bytes[4], type);
    Put<uint16_t>(&bytes[6], 0);
    Put<uint32_t>(&bytes[8], kind);
    Put<uint32_t>(&bytes[12], size);
    Put<uint64_t>(&bytes[16], wParam);
    Put<int64_t>(&bytes[24], lParam);
    bytes[32] = static_cast<uint8_t>(classLength);
    bytes[33] = static_cast<uint8_t>(titleLength);
    Put<uint16_t>(&bytes[34], 0);
    std::memcpy(&bytes[kHeaderSize], windowClass.data(), classLength);
    std::memcpy(&bytes[kHeaderSize + classLength], title.data(), titleLength);
    if (size > 0) std::memcpy(&bytes[kHeaderSize + classLength + titleLength], data, size);
    return WriteAll(fd, bytes.data(), bytes.size(), deadline);
}

// The fields of a frame's header and the size of the whole frame (names and payload sized, not
// filled); false when the bytes are no frame.
bool DecodeHeader(const uint8_t* header, Frame& frame, size_t& total)
{
    if (Get<uint32_t>(&header[0]) != kMagic) return false;
    frame.type = Get<uint16_t>(&header[4]);
    frame.kind = Get<uint32_t>(&header[8]);
    uint32_t size = Get<uint32_t>(&header[12]);
    frame.wParam = Get<uint64_t>(&header[16]);
    frame.lParam = Get<int64_t>(&header[24]);
    if (size > kIpcMaxPayload ||
        (frame.type != kFrameSend && frame.type != kFrameAck && frame.type != kFramePost))
        return false;
    frame.windowClass.assign(header[32], '\0');
    frame.title.assign(header[33], '\0');
    frame.payload.resize(size);
    total = kHeaderSize + header[32] + header[33] + size;
    return true;
}

// Reads one whole frame, waiting for its bytes until the deadline (the answer to a request the
// caller makes and waits for).
ReadStatus ReadFrame(int fd, Frame& frame, Deadline deadline)
{
    uint8_t header[kHeaderSize];
    ReadStatus status = ReadAll(fd, header, sizeof header, deadline);
    if (status != ReadStatus::Ok) return status;
    size_t total = 0;
    if (!DecodeHeader(header, frame, total)) return ReadStatus::Bad;
    if ((status = ReadAll(fd, reinterpret_cast<uint8_t*>(frame.windowClass.data()),
                          frame.windowClass.size(), deadline)) != ReadStatus::Ok ||
        (status = ReadAll(fd, reinterpret_cast<uint8_t*>(frame.title.data()), frame.title.size(),
                          deadline)) != ReadStatus::Ok ||
        (status = ReadAll(fd, frame.payload.data(), frame.payload.size(), deadline)) !=
            ReadStatus::Ok)
        return status == ReadStatus::End ? ReadStatus::Bad : status;
    return ReadStatus::Ok;
}

// The user at the other end of a connected socket, checked against ours.
bool PeerIsOurUser(int fd, uid_t* peerUid)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    *peerUid = credentials.uid;
    return credentials.uid == geteuid();
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Connects to a window's socket; -1 with the reason when there is none to talk to.
int ConnectTo(const std::string& path, const char* windowClass, IpcResult& why)
{
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        why = IpcResult::Refused;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        why = IpcResult::Failed;
        return -1;
    }
    int rc;
    do rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int error = errno;
        close(fd);
        if (error == ENOENT || error == ECONNREFUSED)
            why = IpcResult::NoWindow;
        else if (error == EAGAIN)
            why = IpcResult::TimedOut; // its backlog is full: it is not answering
        else if (error == EACCES || error == EPERM)
            why = IpcResult::Refused;
        else
            why = IpcResult::Failed;
        return -1;
    }
    uid_t peer = 0;
    if (!PeerIsOurUser(fd, &peer)) {
        WriteErrorLog("IPC: window %s runs as user %u, not as this user; refused", windowClass,
                      static_cast<unsigned>(peer));
        close(fd);
        why = IpcResult::Refused;
        return -1;
    }
    return fd;
}

uint64_t NameHash(const char* windowClass, const char* title)
{
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const char* text) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
            hash ^= *p;
            hash *= 1099511628211ull;
        }
    };
    mix(windowClass);
    hash ^= 0x1f;
    hash *= 1099511628211ull;
    mix(title);
    return hash;
}

} // namespace

// What a window keeps of one incoming connection. A peer's frame may come in pieces: the bytes so
// far wait here while the loop goes on, and the frame's time-out runs from its first byte.
struct IpcConnection {
    int fd = -1;
    bool busy = false;          // a dispatch of this connection is running further up the stack
    std::vector<uint8_t> bytes; // of the frame being read
    size_t frameSize = 0;       // the whole frame's size once its header is in, else 0
    uint32_t startedAt = 0;     // the program's clock when the frame's first byte came

    enum class Progress { Partial, Complete, Closed };

    // Reads what has arrived of the frame, never waiting; at Complete the frame is filled and
    // the connection is ready for the next one. Closed: the peer went or sent no frame.
    Progress ReadAvailable(Frame& frame)
    {
        for (;;) {
            size_t target = frameSize ? frameSize : kHeaderSize;
            size_t have = bytes.size();
            if (have < target) {
                // Kept as it comes, so a peer that announces a large frame and stops costs only
                // what it has really sent.
                uint8_t chunk[16384];
                ssize_t n = recv(fd, chunk, std::min(sizeof chunk, target - have), MSG_DONTWAIT);
                if (n > 0) bytes.insert(bytes.end(), chunk, chunk + n);
                if (n == 0) return Progress::Closed;
                if (n < 0) {
                    if (errno == EINTR) continue;
                    return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::Partial
                                                                   : Progress::Closed;
                }
                if (have == 0) startedAt = ClockMilliseconds();
                if (bytes.size() < target) continue;
            }
            size_t total = 0;
            if (!DecodeHeader(bytes.data(), frame, total)) return Progress::Closed;
            if (bytes.size() < total) {
                frameSize = total;
                continue;
            }
            const uint8_t* at = bytes.data() + kHeaderSize;
            std::memcpy(frame.windowClass.data(), at, frame.windowClass.size());
            at += frame.windowClass.size();
            std::memcpy(frame.title.data(), at, frame.title.size());
            at += frame.title.size();
            if (!frame.payload.empty()) std::memcpy(frame.payload.data(), at, frame.payload.size());
            bytes.clear();
            frameSize = 0;
            return Progress::Complete;
        }
    }
    bool Started() const { return !bytes.empty(); }
    uint32_t Waited(uint32_t now) const { return now - startedAt; } // wraps with the clock
    void Close()
    {
        close(fd);
        fd = -1;
        bytes.clear();
        frameSize = 0;
    }
};

// The parts of the transport that reach into the window and the sender.
struct IpcCore {
    struct DepthGuard {
        CIpcWindow& window;
        explicit DepthGuard(CIpcWindow& w) : window(w) { ++window.m_depth; }
        ~DepthGuard()
        {
            if (--window.m_depth == 0)
                std::erase_if(window.m_connections, [](const auto& c) { return c->fd < 0; });
        }
    };
    struct BusyGuard {
        IpcConnection* connection;
        explicit BusyGuard(IpcConnection* c) : connection(c) { connection->busy = true; }
        ~BusyGuard() { connection->busy = false; }
    };

    // Hands one copy-data frame to the window's handler and answers it on the same connection.
    static bool DispatchSend(CIpcWindow* window, int fd, Frame& frame)
    {
        intptr_t result = 0;
        if (window && window->m_handler) {
            CIpcSender sender(frame.windowClass, frame.title, fd, window);
            const void* data = frame.payload.empty() ? nullptr : frame.payload.data();
            result = window->m_handler->OnIpcCopyData(sender, frame.kind, data,
                                                      static_cast<uint32_t>(frame.payload.size()));
        }
        static const std::string none;
        return WriteFrame(fd, kFrameAck, frame.kind, 0, result, none, none, nullptr, 0,
                          After(kFrameCompleteMs));
    }

    // Queues a post for TakePost; beyond kIpcMaxQueuedPosts waiting ones it is dropped (logged once
    // each time the queue fills up), so a peer that floods the window cannot grow it without end.
    static void QueuePost(CIpcWindow& window, const IpcPost& post)
    {
        if (window.m_posts.size() >= kIpcMaxQueuedPosts) {
            if (!window.m_postsDropped)
                WriteErrorLog("IPC: window %s has %zu posts waiting; further posts are dropped",
                              window.m_class.c_str(), window.m_posts.size());
            window.m_postsDropped = true;
            return;
        }
        window.m_postsDropped = false;
        window.m_posts.push_back(post);
    }

    static void AcceptAll(CIpcWindow& window)
    {
        for (;;) {
            int fd = accept4(window.m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return;
            }
            uid_t peer = 0;
            if (!PeerIsOurUser(fd, &peer)) {
                WriteErrorLog("IPC: refused a connection of user %u to window %s",
                              static_cast<unsigned>(peer), window.m_class.c_str());
                close(fd);
                continue;
            }
            auto connection = std::make_unique<IpcConnection>();
            connection->fd = fd;
            window.m_connections.push_back(std::move(connection));
        }
    }

    static int ServeConnection(CIpcWindow& window, IpcConnection* connection)
    {
        if (connection->fd < 0 || connection->busy) return 0;
        BusyGuard busy(connection);
        Frame frame;
        IpcConnection::Progress progress = connection->ReadAvailable(frame);
        if (progress == IpcConnection::Progress::Partial) return 0;
        if (progress == IpcConnection::Progress::Closed) {
            connection->Close();
            return 0;
        }
        if (frame.type == kFrameSend) {
            if (!DispatchSend(&window, connection->fd, frame) && connection->fd >= 0)
                connection->Close();
            return 1;
        }
        if (frame.type == kFramePost)
            QueuePost(window, {frame.kind, static_cast<uintptr_t>(frame.wParam),
                               static_cast<intptr_t>(frame.lParam)});
        return 0;
    }

    // Drops every connection whose frame has been unfinished for its time-out; returns how long
    // the next wait may last before another one runs out (timeoutMs when none is pending).
    static int DropStalled(CIpcWindow& window, int timeoutMs)
    {
        uint32_t now = ClockMilliseconds();
        int wait = timeoutMs;
        for (auto& connection : window.m_connections) {
            if (connection->fd < 0 || connection->busy || !connection->Started()) continue;
            uint32_t waited = connection->Waited(now);
            if (waited >= kIpcFrameCompleteMs) {
                WriteErrorLog("IPC: window %s dropped a connection whose frame was not complete "
                              "within %u ms",
                              window.m_class.c_str(), static_cast<unsigned>(kIpcFrameCompleteMs));
                connection->Close();
                continue;
            }
            int left = static_cast<int>(kIpcFrameCompleteMs - waited);
            if (wait < 0 || left < wait) wait = left;
        }
        return wait;
    }

    // One wait over the window's sockets and, when given, one more socket; serves what the window
    // has and tells whether the extra socket is readable.
    static int PollWindow(CIpcWindow& window, int extraFd, int timeoutMs, bool* extraReady)
    {
        DepthGuard depth(window);
        timeoutMs = DropStalled(window, timeoutMs);
        std::vector<pollfd> fds;
        std::vector<IpcConnection*> connections;
        if (extraFd >= 0) fds.push_back({extraFd, POLLIN, 0});
        size_t base = fds.size();
        fds.push_back({window.m_listenFd, POLLIN, 0});
        for (auto& connection : window.m_connections)
            if (connection->fd >= 0 && !connection->busy) {
                fds.push_back({connection->fd, POLLIN, 0});
                connections.push_back(connection.get());
            }
        Deadline deadline = After(timeoutMs);
        int n;
        do n = poll(fds.data(), fds.size(), Remaining(deadline));
        while (n < 0 && errno == EINTR);
        if (n <= 0) return 0;
        if (extraReady) *extraReady = extraFd >= 0 && fds[0].revents != 0;
        int served = 0;
        if (fds[base].revents & POLLIN) AcceptAll(window);
        for (size_t i = 0; i < connections.size(); ++i)
            if (fds[base + 1 + i].revents) served += ServeConnection(window, connections[i]);
        return served;
    }

    // Writes a copy-data request on fd and waits for its answer, dispatching meanwhile what comes
    // for the local window (on this connection or any other).
    static IpcResult Exchange(int fd, CIpcWindow* local, uint32_t kind, const void* data,
                              uint32_t size, Deadline deadline, intptr_t* result)
    {
        static const std::string none;
        if (size > kIpcMaxPayload) return IpcResult::Failed;
        if (!WriteFrame(fd, kFrameSend, kind, 0, 0, local ? local->m_class : none,
                        local ? local->m_title : none, data, size, deadline))
            return Remaining(deadline) == 0 ? IpcResult::TimedOut : IpcResult::Failed;
        for (;;) {
            // Checked on every turn: a peer that keeps sending must not keep the request alive.
            if (Remaining(deadline) == 0) return IpcResult::TimedOut;
            bool ready = false;
            if (local)
                PollWindow(*local, fd, Remaining(deadline), &ready);
            else
                ready = WaitFd(fd, POLLIN, deadline);
            if (!ready) continue;
            Frame frame;
            ReadStatus status = ReadFrame(fd, frame, deadline);
            if (status == ReadStatus::TimedOut) return IpcResult::TimedOut;
            if (status != ReadStatus::Ok) return IpcResult::Failed;
            if (frame.type == kFrameAck) {
                if (result) *result = static_cast<intptr_t>(frame.lParam);
                return IpcResult::Delivered;
            }
            if (frame.type == kFrameSend) {
                if (!DispatchSend(local, fd, frame)) return IpcResult::Failed;
            } else if (frame.type == kFramePost && local) {
                QueuePost(*local, {frame.kind, static_cast<uintptr_t>(frame.wParam),
                                   static_cast<intptr_t>(frame.lParam)});
            }
        }
    }

    static IpcResult SendBack(const CIpcSender& sender, uint32_t kind, const void* data,
                              uint32_t size, int timeoutMs, intptr_t* result)
    {
        return Exchange(sender.m_fd, sender.m_local, kind, data, size, After(timeoutMs), result);
    }
};

IpcResult CIpcSender::SendBack(uint32_t kind, const void* data, uint32_t size, int timeoutMs,
                               intptr_t* result) const
{
    return IpcCore::SendBack(*this, kind, data, size, timeoutMs, result);
}

std::string IpcRuntimeFolder()
{
    std::string path;
    const char* setting = std::getenv("TILMORA_RUNTIME_DIR");
    if (setting && *setting)
        path = setting;
    else if ((setting = std::getenv("XDG_RUNTIME_DIR")) && *setting)
        path = std::string(setting) + "/tilmora";
    else
        path = "/tmp/tilmora-" + std::to_string(geteuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        WriteErrorLog("IPC: cannot make the runtime folder %s (%s)", path.c_str(),
                      std::strerror(errno));
        return "";
    }
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0) {
        WriteErrorLog("IPC: the runtime folder %s is not a private folder of this user",
                      path.c_str());
        return "";
    }
    return path;
}

std::string IpcWindowPath(const char* windowClass, const char* title)
{
    if (!windowClass || !title) return "";
    std::string folder = IpcRuntimeFolder();
    if (folder.empty()) return "";
    // A readable prefix of the class, then a hash of class and title: any bytes, bounded length.
    std::string name;
    for (const char* p = windowClass; *p && name.size() < 16; ++p)
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))
            name += *p;
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(NameHash(windowClass, title)));
    return folder + "/" + name + "-" + hash + ".sock";
}

std::unique_ptr<CIpcWindow> CIpcWindow::Register(const char* windowClass, const char* title,
                                                 CIpcHandler* handler)
{
    if (!windowClass || !title || std::strlen(windowClass) > kMaxName ||
        std::strlen(title) > kMaxName)
        return nullptr;
    std::string path = IpcWindowPath(windowClass, title);
    sockaddr_un address;
    if (!FillAddress(path, address)) return nullptr;
    IpcResult why;
    int probe = ConnectTo(path, windowClass, why);
    if (probe >= 0) {
        close(probe);
        return nullptr; // a live window of this class and title
    }
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) return nullptr;
        unlink(path.c_str()); // left behind by a process that has gone
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0) {
        WriteErrorLog("IPC: cannot register window %s (%s)", windowClass, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    std::unique_ptr<CIpcWindow> window(new CIpcWindow);
    window->m_class = windowClass;
    window->m_title = title;
    window->m_path = path;
    window->m_listenFd = fd;
    window->m_handler = handler;
    return window;
}

CIpcWindow::~CIpcWindow()
{
    for (auto& connection : m_connections)
        if (connection->fd >= 0) close(connection->fd);
    if (m_listenFd >= 0) {
        close(m_listenFd);
        unlink(m_path.c_str());
    }
}

int CIpcWindow::Dispatch(int timeoutMs)
{
    return IpcCore::PollWindow(*this, -1, timeoutMs, nullptr);
}

bool CIpcWindow::TakePost(IpcPost& post)
{
    if (m_posts.empty()) return false;
    post = m_posts.front();
    m_posts.pop_front();
    return true;
}

int CIpcWindow::DispatchAll(int timeoutMs)
{
    int served = Dispatch(timeoutMs);
    IpcPost post;
    while (TakePost(post))
        if (m_handler) m_handler->OnIpcPost(post.message, post.wParam, post.lParam);
    return served;
}

void CIpcWindow::PostLocal(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    IpcCore::QueuePost(*this, {message, wParam, lParam});
}

bool IpcFindWindow(const char* windowClass, const char* title)
{
    IpcResult why;
    int fd = ConnectTo(IpcWindowPath(windowClass, title), windowClass ? windowClass : "", why);
    if (fd < 0) return false;
    close(fd);
    return true;
}

IpcResult IpcSendCopyData(const char* windowClass, const char* title, CIpcWindow* from,
                          uint32_t kind, const void* data, uint32_t size, int timeoutMs,
                          intptr_t* result)
{
    if (size > kIpcMaxPayload || (size > 0 && !data)) return IpcResult::Failed;
    IpcResult why;
    int fd = ConnectTo(IpcWindowPath(windowClass, title), windowClass ? windowClass : "", why);
    if (fd < 0) return why;
    IpcResult outcome = IpcCore::Exchange(fd, from, kind, data, size, After(timeoutMs), result);
    close(fd);
    return outcome;
}

IpcResult IpcPostMessage(const char* windowClass, const char* title, uint32_t message,
                         uintptr_t wParam, intptr_t lParam)
{
    IpcResult why;
    int fd = ConnectTo(IpcWindowPath(windowClass, title), windowClass ? windowClass : "", why);
    if (fd < 0) return why;
    static const std::string none;
    bool written = WriteFrame(fd, kFramePost, message, wParam, lParam, none, none, nullptr, 0,
                              After(kFrameCompleteMs));
    close(fd);
    return written ? IpcResult::Delivered : IpcResult::Failed;
}
