/*
 * Makes, connects, polls and moves bytes over IPv4 stream sockets held as plain descriptors. A
 * client opens a descriptor, connects it, then tests readiness and receives or sends; a loopback
 * peer listens, accepts and uses the same transfer calls. Nothing is remembered between calls, so
 * the descriptor alone links them. A failed SockConnect does not close it: that stays with the
 * caller, through SockClose.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

uint32_t SockParseIPv4(const char* pszText)
{
    if (!pszText) return 0;
    return ::inet_addr(pszText);
}

int SockOpenStream()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd < 0 ? INVALID_SOCKET_FD : fd;
}

bool SockSetKeepAlive(int fd)
{
    int on = 1;
    return ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
}

bool SockConnect(int fd, uint32_t dwAddrNet, uint16_t wPortNet, int nTimeoutMs)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = dwAddrNet;
    sa.sin_port = wPortNet;
    // Non-blocking for the connect only: an address that never answers would otherwise hold the
    // caller for as long as the system keeps trying (about two minutes).
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
    // An interrupted connect goes on in the background just like one in progress, so both are
    // waited for here; a second connect call would only report that one is already under way.
    if (!connected && (errno == EINPROGRESS || errno == EINTR)) {
        // Fixed once, on the monotonic clock, so signals cannot stretch the wait: interrupted
        // after 4000 of 10000 ms, the next poll gets about 6000.
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(nTimeoutMs < 0 ? 0 : nTimeoutMs);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLOUT, 0};
            int n = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break; // failed, or no answer in time
            // A refused connect also ends the poll, so the outcome has to be read from SO_ERROR; 0
            // means connected.
            int err = 0;
            socklen_t len = sizeof err;
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            break;
        }
    }
    if (::fcntl(fd, F_SETFL, flags) != 0) return false;
    return connected;
}

bool SockPoll(int fd, SockReady* pReady)
{
    *pReady = SockReady{};
    pollfd p{fd, POLLIN | POLLOUT, 0};
    int n;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    // For a descriptor that is not open, poll succeeds and reports POLLNVAL, so the return value
    // alone would not show it.
    if (n < 0 || (p.revents & POLLNVAL)) return false;
    pReady->bReadable = (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    pReady->bWritable = (p.revents & POLLOUT) != 0;
    return true;
}

int SockWaitReadable(int fd, int nTimeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do {
        n = ::poll(&p, 1, nTimeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return -1;
    return n > 0 ? 1 : 0;
}

ssize_t SockRecv(int fd, void* pBuffer, size_t nSize)
{
    ssize_t n;
    do {
        n = ::recv(fd, pBuffer, nSize, 0);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : n;
}

ssize_t SockSend(int fd, const void* pBuffer, size_t nSize)
{
    ssize_t n;
    do {
        n = ::send(fd, pBuffer, nSize, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : n;
}

// Advances by what each send took: if 600 of 1000 bytes go out, the next send starts at byte 600
// with 400 left. After false, part of the data may already be sent and the count is lost. Zero
// bytes succeed without a send.
bool SockSendAll(int fd, const void* pBuffer, size_t nSize)
{
    const char* p = static_cast<const char*>(pBuffer);
    while (nSize > 0) {
        ssize_t n = SockSend(fd, p, nSize);
        if (n <= 0) return false;
        p += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

void SockClose(int fd)
{
    if (fd != INVALID_SOCKET_FD) ::close(fd);
}

int SockListenLoopback(uint16_t wPort, uint16_t* pwBoundPort)
{
    int fd = SockOpenStream();
    if (fd == INVALID_SOCKET_FD) return fd;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(wPort);
    socklen_t len = sizeof sa;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        ::close(fd);
        return INVALID_SOCKET_FD;
    }
    // getsockname has overwritten sa with the bound address, so a request for port 0 yields the
    // real port here.
    if (pwBoundPort) *pwBoundPort = ntohs(sa.sin_port);
    return fd;
}

int SockAccept(int listenFd, int nTimeoutMs)
{
    if (SockWaitReadable(listenFd, nTimeoutMs) != 1) return INVALID_SOCKET_FD;
    int fd;
    do {
        fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? INVALID_SOCKET_FD : fd;
}
