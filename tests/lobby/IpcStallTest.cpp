// Connections to the program's window that start a frame and stop: the window keeps what each has
// sent so far and reads only what is there, so they cost the main loop nothing; a connection that
// leaves its frame unfinished for kIpcFrameCompleteMs on the program's clock is dropped.
#include "platform/Clock.h"
#include "platform/Ipc.h"
#include "tests/lobby/Support.h"

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using ::testing::HasSubstr;

namespace {

class CCountingHandler : public CIpcHandler {
public:
    std::vector<std::string> seen;
    intptr_t OnIpcCopyData(const CIpcSender&, uint32_t kind, const void* data,
                           uint32_t size) override
    {
        seen.push_back(std::to_string(kind) + ":" +
                       std::string(static_cast<const char*>(data), size));
        return 100 + static_cast<intptr_t>(kind);
    }
};

// A copy-data frame as the transport lays it out: u32 magic, u16 type (1: a send), u16 0,
// u32 kind, u32 payload size, u64 wParam, i64 lParam, u8 class length, u8 title length, u16 0,
// then class, title and payload.
std::string SendFrame(uint32_t kind, const std::string& payload)
{
    unsigned char header[36] = {};
    const uint32_t magic = 0x50494D54, size = static_cast<uint32_t>(payload.size());
    const uint16_t send = 1;
    std::memcpy(header, &magic, 4);
    std::memcpy(header + 4, &send, 2);
    std::memcpy(header + 8, &kind, 4);
    std::memcpy(header + 12, &size, 4);
    return std::string(reinterpret_cast<char*>(header), sizeof header) + payload;
}

// A client of the window outside the transport, writing raw bytes.
class CRawClient {
public:
    explicit CRawClient(const char* windowClass, const char* title)
    {
        std::string path = IpcWindowPath(windowClass, title);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~CRawClient()
    {
        if (m_fd >= 0) close(m_fd);
    }
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    bool Write(const std::string& bytes)
    {
        return m_fd >= 0 && send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                                static_cast<ssize_t>(bytes.size());
    }
    // True while the window keeps the connection: nothing to read and no end seen.
    bool StillConnected() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return m_fd >= 0 && poll(&p, 1, 0) == 0;
    }
    // The result of an answer that is already there (no waiting); -1 when there is none.
    long long Answer() const
    {
        unsigned char frame[36];
        if (recv(m_fd, frame, sizeof frame, MSG_DONTWAIT) != static_cast<ssize_t>(sizeof frame))
            return -1;
        int64_t result = 0;
        std::memcpy(&result, frame + 24, sizeof result);
        return result;
    }

private:
    int m_fd = -1;
};

class IpcStallTest : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        ClockSetManual(50000);
        window = CIpcWindow::Register("Own", "own", &handler);
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        window.reset();
        ClockUseSystem();
        LobbyTest::TearDown();
    }
    // Loop passes as the main loop makes them: serve what is waiting, never wait.
    int Passes(int count)
    {
        int served = 0;
        for (int i = 0; i < count; ++i) served += window->Dispatch(0);
        return served;
    }

    CCountingHandler handler;
    std::unique_ptr<CIpcWindow> window;
};

const std::string kFirstThreeBytes = SendFrame(21, "ping").substr(0, 3);

TEST_F(IpcStallTest, StalledConnectionsNeitherHoldTheLoopNorDelayTheNextRequest)
{
    std::vector<std::unique_ptr<CRawClient>> stalled;
    for (int i = 0; i < 5; ++i) {
        stalled.push_back(std::make_unique<CRawClient>("Own", "own"));
        ASSERT_TRUE(stalled.back()->Write(kFirstThreeBytes));
    }
    EXPECT_EQ(Passes(5), 0);
    // A pass that waited for a stalled frame could only end by giving the connection up.
    for (auto& client : stalled)
        EXPECT_TRUE(client->StillConnected()) << "a pass waited out a partial frame";

    CRawClient request("Own", "own");
    ASSERT_TRUE(request.Write(SendFrame(21, "ping")));
    EXPECT_EQ(Passes(2), 1) << "accepted in one pass, served in the next";
    EXPECT_EQ(request.Answer(), 121);

    // Renewed stalled connections beside a stream of requests: every pass serves one request.
    std::vector<std::unique_ptr<CRawClient>> requests;
    int served = 0;
    for (int pass = 0; pass < 40; ++pass) {
        stalled.push_back(std::make_unique<CRawClient>("Own", "own"));
        ASSERT_TRUE(stalled.back()->Write(kFirstThreeBytes));
        requests.push_back(std::make_unique<CRawClient>("Own", "own"));
        ASSERT_TRUE(requests.back()->Write(SendFrame(22, std::to_string(pass))));
        served += Passes(1);
    }
    EXPECT_EQ(served, 39) << "each request is served in the pass after the one that accepted it";
    EXPECT_EQ(Passes(1), 1);
    for (auto& client : requests) EXPECT_EQ(client->Answer(), 122);
    EXPECT_EQ(handler.seen.size(), 41u);
    for (auto& client : stalled) EXPECT_TRUE(client->StillConnected());
}

TEST_F(IpcStallTest, UnfinishedFrameIsDroppedAfterItsTimeOutOnTheProgramsClock)
{
    CRawClient stalled("Own", "own");
    ASSERT_TRUE(stalled.Write(kFirstThreeBytes));
    CRawClient idle("Own", "own"); // connected, no frame started: nothing to time out
    Passes(3);
    ClockAdvance(kIpcFrameCompleteMs - 1);
    Passes(1);
    EXPECT_TRUE(stalled.StillConnected());
    ClockAdvance(1);
    Passes(1);
    EXPECT_FALSE(stalled.StillConnected());
    EXPECT_TRUE(idle.StillConnected());
    EXPECT_THAT(ErrorLog(),
                HasSubstr("IPC: window Own dropped a connection whose frame was not complete"));

    // A frame that comes in pieces within its time-out is served, and the next frame has a time-out
    // of its own.
    CRawClient slow("Own", "own");
    std::string frame = SendFrame(23, "in pieces");
    int served = 0;
    for (size_t at = 0; at < frame.size(); at += 10) {
        ASSERT_TRUE(slow.Write(frame.substr(at, 10)));
        served += Passes(1);
        ClockAdvance(300);
    }
    served += Passes(1);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(slow.Answer(), 123);
    ASSERT_TRUE(slow.Write(kFirstThreeBytes));
    Passes(1);
    ClockAdvance(kIpcFrameCompleteMs - 1);
    Passes(1);
    EXPECT_TRUE(slow.StillConnected());
    ASSERT_TRUE(slow.Write(SendFrame(21, "ping").substr(3)));
    EXPECT_EQ(Passes(1), 1);
    EXPECT_EQ(slow.Answer(), 121);
    EXPECT_THAT(handler.seen, ::testing::ElementsAre("23:in pieces", "21:ping"));
}

} // namespace
