// The local window transport: registration, the re-entrant send, time-outs, posts and the
// same-user check.
#include "platform/Ipc.h"
#include "tests/lobby/Support.h"

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Records what arrives; on kind 5 answers with kind 6 over the same connection, on kind 7 sends
// kind 8 to the sender's window anew, on kind 9 hangs for a while, on kind 13 posts floodPosts
// posts to the sender's window before it answers.
class CPeerHandler : public CIpcHandler {
public:
    std::vector<std::string> seen;
    std::atomic<int> posts{0};
    CIpcWindow* window = nullptr;
    int floodPosts = 0;
    std::atomic<int> floodPostsSent{0};

    intptr_t OnIpcCopyData(const CIpcSender& from, uint32_t kind, const void* data,
                           uint32_t size) override
    {
        seen.push_back(std::to_string(kind) + ":" +
                       (data ? std::string(static_cast<const char*>(data), size) : "") + ":" +
                       from.Class());
        if (kind == 5) from.SendBack(6, "answer", 6, 2000);
        if (kind == 7)
            IpcSendCopyData(from.Class().c_str(), from.Title().c_str(), window, 8, "late", 4, 2000);
        if (kind == 9) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (kind == 13) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < floodPosts && MillisecondsSince(start) < 10000;) {
                // A full backlog turns a post away; it is tried again.
                if (IpcPostMessage(from.Class().c_str(), from.Title().c_str(), 0x405, i, 0) ==
                    IpcResult::Delivered)
                    floodPostsSent = ++i;
            }
        }
        return 40 + static_cast<intptr_t>(kind);
    }
    void OnIpcPost(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == 0x403 && wParam == 1 && lParam == -2) ++posts;
    }
};

// A peer window served by a thread of its own.
class CPeerThread {
public:
    CPeerThread()
    {
        m_thread = std::thread([this] {
            auto window = CIpcWindow::Register("Peer", "peer title", &handler);
            handler.window = window.get();
            m_ready = window != nullptr;
            m_started = true;
            while (window && !m_stop) window->DispatchAll(10);
        });
        WaitFor([this] { return m_started.load(); });
    }
    ~CPeerThread()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Ready() const { return m_ready; }
    CPeerHandler handler;

private:
    std::thread m_thread;
    std::atomic<bool> m_started{false}, m_ready{false}, m_stop{false};
};

// A window of class "Flood" that never answers: it takes one connection and, for 1.5 s or until
// the connection goes, keeps writing posts on it as fast as it can. The frames are laid out as the
// transport lays them out: u32 magic, u16 type (3: a post), u16 0, u32 message, u32 payload size,
// u64 wParam, i64 lParam, u8 class length, u8 title length, u16 0.
class CFloodingWindow {
public:
    CFloodingWindow()
        : m_window("Flood", "flood",
                   [this](int fd, const std::atomic<bool>& stop) { Flood(fd, stop); })
    {}
    bool Ready() const { return m_window.Ready(); }
    int FramesWritten() const { return m_frames; }

private:
    void Flood(int listenFd, const std::atomic<bool>& stop)
    {
        pollfd p{listenFd, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) return;
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        unsigned char frame[36] = {};
        const uint32_t magic = 0x50494D54, message = 0x405;
        const uint16_t post = 3;
        std::memcpy(frame, &magic, 4);
        std::memcpy(frame + 4, &post, 2);
        std::memcpy(frame + 8, &message, 4);
        std::vector<unsigned char> batch;
        for (int i = 0; i < 64; ++i) batch.insert(batch.end(), frame, frame + sizeof frame);
        auto start = std::chrono::steady_clock::now();
        size_t written = 0;
        while (!stop && MillisecondsSince(start) < 1500) {
            ssize_t n = send(fd, batch.data(), batch.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            written += static_cast<size_t>(n);
            m_frames = static_cast<int>(written / sizeof frame);
        }
        close(fd);
    }

    std::atomic<int> m_frames{0};
    CRawWindow m_window; // last: its thread stops before the counter goes
};

class IpcTest : public LobbyTest {};

TEST_F(IpcTest, RegisterFindUnregister)
{
    CPeerHandler handler;
    EXPECT_FALSE(IpcFindWindow("Own", "own"));
    {
        auto window = CIpcWindow::Register("Own", "own", &handler);
        ASSERT_TRUE(window);
        EXPECT_TRUE(IpcFindWindow("Own", "own"));
        EXPECT_FALSE(IpcFindWindow("Own", "other title"));
        EXPECT_FALSE(CIpcWindow::Register("Own", "own", &handler))
            << "a live window is not replaced";
        struct stat info;
        ASSERT_EQ(stat((m_folder + "/run").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(IpcFindWindow("Own", "own"));
    EXPECT_EQ(IpcSendCopyData("Own", "own", nullptr, 1, "x", 1, 100), IpcResult::NoWindow);
}

TEST_F(IpcTest, StaleSocketOfADeadProcessIsReplaced)
{
    pid_t child = fork();
    if (child == 0) {
        CPeerHandler handler;
        auto window = CIpcWindow::Register("Own", "own", &handler);
        _exit(window ? 0 : 1); // leaves the socket behind, as a crash would
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    CPeerHandler handler;
    EXPECT_TRUE(CIpcWindow::Register("Own", "own", &handler));
}

TEST_F(IpcTest, AnswersSentBackAreDispatchedBeforeTheSendReturns)
{
    CPeerThread peer;
    ASSERT_TRUE(peer.Ready());
    CPeerHandler own;
    auto window = CIpcWindow::Register("Own", "own", &own);
    ASSERT_TRUE(window);
    own.window = window.get();

    intptr_t result = 0;
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", window.get(), 5, "ask", 3, 2000, &result),
              IpcResult::Delivered);
    EXPECT_EQ(result, 45);
    EXPECT_THAT(own.seen, ElementsAre("6:answer:Peer"));

    // A send that arrives on a new connection while ours waits is served too.
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", window.get(), 7, "ask", 3, 2000, &result),
              IpcResult::Delivered);
    EXPECT_EQ(result, 47);
    EXPECT_THAT(own.seen, ElementsAre("6:answer:Peer", "8:late:Peer"));
}

TEST_F(IpcTest, SendWithoutWindowAnswersSendBacksWithZero)
{
    CPeerThread peer;
    ASSERT_TRUE(peer.Ready());
    intptr_t result = 0;
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", nullptr, 5, nullptr, 0, 2000, &result),
              IpcResult::Delivered);
    EXPECT_EQ(result, 45);
}

TEST_F(IpcTest, HangingWindowTimesOut)
{
    CPeerThread peer;
    ASSERT_TRUE(peer.Ready());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", nullptr, 9, "x", 1, 200), IpcResult::TimedOut);
    long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, 190);
    EXPECT_LT(elapsed, 1000);
}

TEST_F(IpcTest, PeerThatKeepsSendingBackCannotHoldTheRequestPastItsTimeOut)
{
    CPeerHandler own;
    auto window = CIpcWindow::Register("Own", "own", &own);
    ASSERT_TRUE(window);
    for (CIpcWindow* from : {window.get(), static_cast<CIpcWindow*>(nullptr)}) {
        SCOPED_TRACE(from ? "with a window" : "without a window");
        CFloodingWindow flood;
        ASSERT_TRUE(flood.Ready());
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(IpcSendCopyData("Flood", "flood", from, 1, "x", 1, 200), IpcResult::TimedOut);
        long long elapsed = MillisecondsSince(start);
        EXPECT_GE(elapsed, 190);
        EXPECT_LT(elapsed, 1000) << "the flood lasts 1.5 s";
        EXPECT_GT(flood.FramesWritten(), static_cast<int>(kIpcMaxQueuedPosts))
            << "the request saw a flood";
        // The posts that came on the request's connection are queued, but no more than the cap.
        size_t taken = 0;
        IpcPost post{};
        while (window->TakePost(post)) ++taken;
        EXPECT_EQ(taken, from ? kIpcMaxQueuedPosts : 0u);
    }
    EXPECT_TRUE(own.seen.empty());
}

TEST_F(IpcTest, FloodOfPostsIsCappedAndLoggedOnce)
{
    CPeerThread peer;
    ASSERT_TRUE(peer.Ready());
    peer.handler.floodPosts = static_cast<int>(kIpcMaxQueuedPosts) + 100;
    CPeerHandler own;
    auto window = CIpcWindow::Register("Own", "own", &own);
    ASSERT_TRUE(window);
    // The posts arrive while the request waits; the window takes them in on its own connections.
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", window.get(), 13, "x", 1, 15000),
              IpcResult::Delivered);
    EXPECT_EQ(peer.handler.floodPostsSent.load(), peer.handler.floodPosts);
    // What was still on its way is served by the main loop, until the queue has had to drop one.
    EXPECT_TRUE(WaitFor([&] {
        window->Dispatch(10);
        return ErrorLog().find("further posts are dropped") != std::string::npos;
    }));
    for (int i = 0; i < 20; ++i) window->Dispatch(10);
    window->PostLocal(0x402, 0, 0); // a full queue drops the program's own posts as well

    size_t taken = 0;
    IpcPost post{};
    while (window->TakePost(post)) {
        EXPECT_EQ(post.message, 0x405u);
        EXPECT_EQ(post.wParam, taken) << "the oldest are kept, in order";
        ++taken;
    }
    EXPECT_EQ(taken, kIpcMaxQueuedPosts);
    std::string log = ErrorLog();
    EXPECT_THAT(log,
                HasSubstr("IPC: window Own has 1024 posts waiting; further posts are dropped"));
    EXPECT_EQ(log.find("further posts are dropped"), log.rfind("further posts are dropped"))
        << "logged once while the queue stays full";

    // Once there is room again, posts are queued as before.
    window->PostLocal(0x402, 7, 8);
    ASSERT_TRUE(window->TakePost(post));
    EXPECT_EQ(post.message, 0x402u);
}

TEST_F(IpcTest, PostsAreQueuedAndDelivered)
{
    CPeerThread peer;
    ASSERT_TRUE(peer.Ready());
    EXPECT_EQ(IpcPostMessage("Peer", "peer title", 0x403, 1, -2), IpcResult::Delivered);
    EXPECT_TRUE(WaitFor([&] { return peer.handler.posts.load() == 1; }));

    CPeerHandler own;
    auto window = CIpcWindow::Register("Own", "own", &own);
    window->PostLocal(0x402, 7, 8);
    IpcPost post{};
    ASSERT_TRUE(window->TakePost(post));
    EXPECT_EQ(post.message, 0x402u);
    EXPECT_EQ(post.wParam, 7u);
    EXPECT_FALSE(window->TakePost(post));
}

TEST_F(IpcTest, OversizedPayloadIsNotSent)
{
    CPeerThread peer;
    ASSERT_TRUE(peer.Ready());
    std::vector<char> big(kIpcMaxPayload + 1, 'x');
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", nullptr, 1, big.data(),
                              static_cast<uint32_t>(big.size()), 500),
              IpcResult::Failed);
    big.resize(kIpcMaxPayload);
    EXPECT_EQ(IpcSendCopyData("Peer", "peer title", nullptr, 1, big.data(),
                              static_cast<uint32_t>(big.size()), 2000),
              IpcResult::Delivered);
}

TEST_F(IpcTest, RuntimeFolderOpenToOthersIsRefused)
{
    std::string open = m_folder + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    setenv("TILMORA_RUNTIME_DIR", open.c_str(), 1);
    CPeerHandler handler;
    EXPECT_FALSE(CIpcWindow::Register("Own", "own", &handler));
    EXPECT_FALSE(IpcFindWindow("Own", "own"));
    EXPECT_THAT(ErrorLog(), HasSubstr("is not a private folder of this user"));
}

TEST_F(IpcTest, PeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";
    CPeerHandler handler;
    auto window = CIpcWindow::Register("Own", "own", &handler);
    ASSERT_TRUE(window);
    std::string path = IpcWindowPath("Own", "own");
    // Let the other user reach the socket at all, so that only the peer check stands in its way.
    ASSERT_EQ(chmod((m_folder + "/run").c_str(), 0711), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0711), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);

    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(11);
        char byte;
        alarm(5);
        _exit(read(fd, &byte, 1) == 0 ? 0 : 12); // closed without an answer
    }
    std::string log;
    WaitFor([&] {
        window->Dispatch(10);
        log = ErrorLog();
        return log.find("refused a connection of user 65534") != std::string::npos;
    });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(log, HasSubstr("IPC: refused a connection of user 65534 to window Own"));
    EXPECT_TRUE(handler.seen.empty());
}

} // namespace
