// A game server address that never answers a connect: the connect gives up after its bound and
// fails as a refused one does. The silent address is a listening socket on 127.0.0.1 whose queue
// of connections waiting to be accepted is full: the system drops further connection requests,
// so a connect to it waits as one to a host that never answers would, without leaving the machine.
#include "Support.h"

#include "connection/LobbyServer.h"
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <vector>

namespace {

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// A loopback port that takes no more connections: its accept queue is filled and never served.
class CSilentPort {
public:
    CSilentPort()
    {
        m_listener = SockListenLoopback(0, &m_wPort);
        if (m_listener == INVALID_SOCKET_FD) return;
        for (int i = 0; i < 32 && !m_bSilent; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            sa.sin_port = htons(m_wPort);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 300) == 0)
                m_bSilent = true; // this one got no answer: the queue is full
            m_Queued.push_back(fd);
        }
    }
    ~CSilentPort()
    {
        for (int fd : m_Queued) SockClose(fd);
        SockClose(m_listener);
    }
    bool Silent() const { return m_bSilent; }
    uint16_t Port() const { return m_wPort; }

private:
    int m_listener = INVALID_SOCKET_FD;
    uint16_t m_wPort = 0;
    bool m_bSilent = false;
    std::vector<int> m_Queued;
};

TEST(SocketConnect, WaitsAtMostItsBoundAndLeavesTheSocketBlocking)
{
    CSilentPort silent;
    ASSERT_TRUE(silent.Silent());
    uint16_t open = 0;
    int listener = SockListenLoopback(0, &open);
    ASSERT_NE(listener, INVALID_SOCKET_FD);
    uint16_t refused = 0;
    SockClose(SockListenLoopback(0, &refused)); // nobody listens there now

    struct Case {
        const char* name;
        uint16_t port;
        bool connected;
    } cases[] = {
        {"answering", open, true}, {"refused", refused, false}, {"silent", silent.Port(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fd = SockOpenStream();
        ASSERT_NE(fd, INVALID_SOCKET_FD);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SockConnect(fd, htonl(INADDR_LOOPBACK), htons(c.port), 300), c.connected);
        EXPECT_LT(MillisecondsSince(start), 5000)
            << "the system would keep trying for about two minutes";
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        SockClose(fd);
    }
    SockClose(listener);
}

class ConnectTimeoutTest : public ServerFixture {};

TEST_F(ConnectTimeoutTest, SilentServerFailsWithTheLineOfARefusedConnect)
{
    CSilentPort silent;
    ASSERT_TRUE(silent.Silent());
    m_pServer->GetServerConnect()->SetConnectTimeout(300);
    std::string before = ErrorLog();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_pServer->Connect("127.0.0.1", silent.Port()), 0);
    EXPECT_LT(MillisecondsSince(start), 5000);
    EXPECT_TRUE(
        m_Log.Has("CLobbyServer::Connect 127.0.0.1 " + std::to_string(silent.Port()) + " Fail!"));
    EXPECT_EQ(ErrorLog(), before) << "as for a refused connect, \"error.log\" gets no line";
    EXPECT_FALSE(m_pServer->GetServerConnect()->IsOpen());
    m_pServer->Update();
    EXPECT_TRUE(TakeMessages(*m_pServer).empty()) << "never connected: no notice";
}

} // namespace
