// The server's end of one client connection: the client's framing over a connected socket.
// Messages go out as text (a terminating zero is appended) in the current frame kind; incoming
// frames are checked strictly (whole words of body, the exact padding of a "-" frame, one
// terminating zero and nothing behind it).
#pragma once

#include "connection/FrameCodec.h"

#include <chrono>
#include <cstdio>
#include <string>

using PeerClock = std::chrono::steady_clock;

enum PeerExit {
    PEER_EXIT_OK = 0,
    PEER_EXIT_USAGE = 1,
    PEER_EXIT_PROTOCOL = 2,
    PEER_EXIT_TIMEOUT = 3
};

// Ends the run: the exit status and the reason printed on stderr.
struct PeerFailure {
    int nCode;
    std::string text;
};

class CServerLink {
public:
    CServerLink(int fd, const FRAME_KEYS& keys) : m_fd(fd), m_Keys(keys) {}
    ~CServerLink() { Close(); }
    CServerLink(const CServerLink&) = delete;
    CServerLink& operator=(const CServerLink&) = delete;

    int Fd() const { return m_fd; }
    bool IsOpen() const;
    void Close();

    void SetKind(int nKind) { m_nKind = nKind; }
    const FRAME_KEYS& Keys() const { return m_Keys; }
    // One whole frame of the text in the current kind.
    std::string Frame(const std::string& text) const;
    void SendBytes(const std::string& bytes);
    void Send(const std::string& text)
    {
        SendBytes(Frame(text));
        LogSent(text);
    }
    // The next client message (its bytes before the terminating zero) and its frame kind; false
    // when the client closed. Waiting past the deadline fails with the time-out status.
    bool Next(std::string* pText, int* pKind, PeerClock::time_point deadline);

    // The message log (--log): "C: <text>" for each message received, "S: <text>" for each sent,
    // and other lines as given; each line is flushed at once.
    void SetLog(FILE* pLog) { m_pLog = pLog; }
    void LogSent(const std::string& text) { LogLine("S: " + text); }
    void LogLine(const std::string& line);

private:
    int m_fd;
    FILE* m_pLog = nullptr;
    FRAME_KEYS m_Keys;
    int m_nKind = FRAME_MINUS;
    std::string m_Incoming;
};

// A client line as a log or a failure may show it: the service code of "123 <code>" and the
// encoded nickname of the join are left out, as the client's own log leaves them out.
std::string LoggableClientLine(const std::string& text);
