/*
 * Carries text messages over one client socket, framing what goes out and decoding what comes in.
 * Received bytes gather in a buffer until a whole frame can be decoded and checked, and bytes of a
 * following frame stay there for the next call. Broken framing, failed sends and time-outs are
 * thrown as PeerFailure, which carries the exit status; a close between frames is an ordinary
 * false result.
 */
#include "peers/server/Link.h"

#include "platform/Socket.h"

#include <cstdlib>

namespace {

[[noreturn]] void Fail(int nCode, const std::string& text) { throw PeerFailure{nCode, text}; }

// Clamped at 0, so a deadline already past never becomes a negative wait.
int MsLeft(PeerClock::time_point deadline)
{
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PeerClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

bool CServerLink::IsOpen() const { return m_fd != INVALID_SOCKET_FD; }

void CServerLink::Close()
{
    SockClose(m_fd);
    // Forgetting the descriptor makes IsOpen false and keeps a later Close, such as the
    // destructor's, from closing a number the system may have given to another file.
    m_fd = INVALID_SOCKET_FD;
}

std::string CServerLink::Frame(const std::string& text) const
{
    std::string message = text;
    // The zero is part of the encoded body, so it counts towards the frame's size limit.
    message.push_back('\0');
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    int n = EncodeFrame(m_nKind, m_Keys, message.data(), static_cast<int>(message.size()), frame);
    if (n < 0) Fail(PEER_EXIT_USAGE, "message too long for one frame");
    return std::string(reinterpret_cast<char*>(frame), static_cast<size_t>(n));
}

void CServerLink::SendBytes(const std::string& bytes)
{
    if (!SockSendAll(m_fd, bytes.data(), bytes.size()))
        Fail(PEER_EXIT_PROTOCOL, "send failed: the client has gone");
}

bool CServerLink::Next(std::string* pText, int* pKind, PeerClock::time_point deadline)
{
    uint8_t packet[FRAME_MAX_BODY];
    // Decoding comes before reading because one receive can bring several frames. A frame already
    // buffered is therefore returned even when the deadline has passed; the deadline matters only
    // when more bytes are needed.
    for (;;) {
        FRAME_DECODED frame;
        FRAME_STATUS status = DecodeFrame(reinterpret_cast<const uint8_t*>(m_Incoming.data()),
                                          m_Incoming.size(), m_Keys, packet, &frame);
        if (status == FRAME_OK) {
            // The client always sends whole words of body with its exact padding of zeros.
            uint32_t body = static_cast<uint32_t>(frame.nConsumed - FRAME_HEADER_SIZE);
            if (body % 4 != 0) Fail(PEER_EXIT_PROTOCOL, "client frame body is not whole words");
            std::string text(reinterpret_cast<char*>(packet), static_cast<size_t>(frame.nLength));
            if (frame.nKind == FRAME_MINUS &&
                static_cast<int>(body) != FrameBodyLength(FRAME_MINUS, frame.nLength))
                Fail(PEER_EXIT_PROTOCOL, "client \"-\" frame has wrong padding");
            // Removes just this frame; the start of the next one may already follow it.
            m_Incoming.erase(0, static_cast<size_t>(frame.nConsumed));
            size_t zero = text.find('\0');
            if (zero == std::string::npos)
                Fail(PEER_EXIT_PROTOCOL, "client message lacks its terminating zero");
            // Only "-" frames are held to ending at the zero. In other kinds, whatever follows it
            // is cut off by the resize.
            if (frame.nKind == FRAME_MINUS && zero != text.size() - 1)
                Fail(PEER_EXIT_PROTOCOL, "client message has bytes after its terminating zero");
            text.resize(zero);
            *pText = text;
            *pKind = frame.nKind;
            LogLine("C: " + LoggableClientLine(text));
            return true;
        }
        if (status != FRAME_NEED_MORE) Fail(PEER_EXIT_PROTOCOL, "client sent a bad frame");
        int left = MsLeft(deadline);
        int ready = left > 0 ? SockWaitReadable(m_fd, left) : 0;
        if (ready == 0) Fail(PEER_EXIT_TIMEOUT, "timed out waiting for the client");
        char buffer[8192];
        // A failed wait is turned into -1 and so handled like a closed connection.
        ssize_t n = ready < 0 ? -1 : SockRecv(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            // Leftover bytes mean that a frame was cut short, which is a protocol failure rather
            // than a normal end.
            if (!m_Incoming.empty())
                Fail(PEER_EXIT_PROTOCOL, "client closed in the middle of a frame");
            return false;
        }
        m_Incoming.append(buffer, static_cast<size_t>(n));
    }
}

void CServerLink::LogLine(const std::string& line)
{
    if (!m_pLog) return;
    std::fputs(line.c_str(), m_pLog);
    std::fputc('\n', m_pLog);
    std::fflush(m_pLog);
}

std::string LoggableClientLine(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    long category = std::strtol(begin, &end, 10);
    // The category is compared as a number, so leading blanks or zeros do not let the code through
    // to the log. The character after it must be a blank or the end: "1234 x" and "123x" are not
    // this message.
    if (end != begin && category == 123 && (*end == ' ' || *end == '\0')) return "123 ***";
    if (text.compare(0, 8, "103 107 ") == 0) return "103 107 ***";
    return text;
}
