// POSIX TCP sockets for the game-server connection and the loopback test peers.
// Every call retries EINTR, sends never raise SIGPIPE, and readiness is a poll with zero time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

constexpr int INVALID_SOCKET_FD = -1;

// A dotted-decimal IPv4 text ("127.0.0.1", also the short and octal/hex forms of inet_addr) to an
// address in network byte order; no name lookup. A text that is not one gives 0xFFFFFFFF
// (INADDR_NONE), as does "255.255.255.255"; a null text gives 0.
uint32_t SockParseIPv4(const char* pszText);

// A stream socket of the Internet family (close-on-exec), or INVALID_SOCKET_FD.
int SockOpenStream();
// SO_KEEPALIVE on (value 1). False on failure.
bool SockSetKeepAlive(int fd);
// How long a connect may take before it counts as failed, as a refused one does.
constexpr int SOCK_CONNECT_TIMEOUT_MS = 10000;
// A connect to the address and port (both in network byte order) that waits at most nTimeoutMs
// for the other end to answer; the socket is left blocking as it was. False on failure,
// refusal or time-out.
bool SockConnect(int fd, uint32_t dwAddrNet, uint16_t wPortNet,
                 int nTimeoutMs = SOCK_CONNECT_TIMEOUT_MS);

// Readiness without waiting. A peer that closed or a pending socket error counts as readable, so
// the next receive reports it. Returns false when the test itself fails.
struct SockReady {
    bool bReadable = false;
    bool bWritable = false;
};
bool SockPoll(int fd, SockReady* pReady);
// Waits up to nTimeoutMs for readability; 1 ready, 0 timed out, -1 failure.
int SockWaitReadable(int fd, int nTimeoutMs);

// One receive of at most nSize bytes: the count, 0 when the peer closed, -1 on error.
ssize_t SockRecv(int fd, void* pBuffer, size_t nSize);
// One send of at most nSize bytes (MSG_NOSIGNAL): the count sent, -1 on error.
ssize_t SockSend(int fd, const void* pBuffer, size_t nSize);
// Sends every byte, looping over partial sends (blocking). False on error.
bool SockSendAll(int fd, const void* pBuffer, size_t nSize);
// Closes a socket; INVALID_SOCKET_FD is ignored.
void SockClose(int fd);

// A listening socket on 127.0.0.1 (port 0 picks one); *pwBoundPort receives the port in host
// byte order. INVALID_SOCKET_FD on failure.
int SockListenLoopback(uint16_t wPort, uint16_t* pwBoundPort);
// Accepts one connection within nTimeoutMs; INVALID_SOCKET_FD on time-out or failure.
int SockAccept(int listenFd, int nTimeoutMs);
