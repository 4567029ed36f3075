// tilmora-server: a game server peer for tests and for running the table on one machine. It
// listens on 127.0.0.1, accepts one client, speaks the client's framing and plays a scenario file
// (see README.md). Every wait is bounded by the overall time-out; the program always ends by itself.
#include "connection/FrameCodec.h"
#include "platform/Socket.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <vector>

namespace {

enum ExitCode { EXIT_OK = 0, EXIT_USAGE = 1, EXIT_MISMATCH = 2, EXIT_TIMEOUT = 3 };

using Clock = std::chrono::steady_clock;

struct Failure {
    int nCode;
    std::string text;
};

// A client line as a failure may show it: the service code of "123 <code>" and the encoded
// nickname of "103 107 0 <encoded>" are left out, as the client's own log leaves them out.
std::string Loggable(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    long category = std::strtol(begin, &end, 10);
    if (end != begin && category == 123 && *end == ' ') return "123 ***";
    if (text.compare(0, 8, "103 107 ") == 0) return "103 107 ***";
    return text;
}

class Peer {
public:
    Peer(int fd, Clock::time_point deadline) : m_fd(fd), m_Deadline(deadline), m_Keys(ProcessFrameKeys()) {}
    ~Peer() { SockClose(m_fd); }

    void Run(const std::vector<std::string>& lines);

private:
    void Command(const std::string& line);
    void SendBytes(const std::string& bytes);
    std::string Frame(const std::string& text) const;
    // The next client message (its bytes up to its first zero); false when the client closed.
    bool NextMessage(std::string* pText, int* pKind);
    int RemainingMs() const;
    [[noreturn]] void Fail(int code, const std::string& text) { throw Failure{code, text}; }

    int m_fd;
    Clock::time_point m_Deadline;
    FRAME_KEYS m_Keys;
    int m_nKind = FRAME_MINUS;
    int m_nLastKind = -1;
    std::string m_Incoming;
};

int Peer::RemainingMs() const
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_Deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string Peer::Frame(const std::string& text) const
{
    std::string message = text;
    message.push_back('\0');
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    int n = EncodeFrame(m_nKind, m_Keys, message.data(), static_cast<int>(message.size()), frame);
    if (n < 0) throw Failure{EXIT_USAGE, "message too long for one frame"};
    return std::string(reinterpret_cast<char*>(frame), static_cast<size_t>(n));
}

void Peer::SendBytes(const std::string& bytes)
{
    if (!SockSendAll(m_fd, bytes.data(), bytes.size())) Fail(EXIT_MISMATCH, "send failed: the client has gone");
}

bool Peer::NextMessage(std::string* pText, int* pKind)
{
    uint8_t packet[FRAME_MAX_BODY];
    for (;;) {
        FRAME_DECODED frame;
        FRAME_STATUS status = DecodeFrame(reinterpret_cast<const uint8_t*>(m_Incoming.data()), m_Incoming.size(),
                                          m_Keys, packet, &frame);
        if (status == FRAME_OK) {
            // The client always sends whole words of body with its exact padding of zeros.
            uint32_t body = static_cast<uint32_t>(frame.nConsumed - FRAME_HEADER_SIZE);
            if (body % 4 != 0) Fail(EXIT_MISMATCH, "client frame body is not whole words");
            std::string text(reinterpret_cast<char*>(packet), static_cast<size_t>(frame.nLength));
            if (frame.nKind == FRAME_MINUS) {
                if (static_cast<int>(body) != FrameBodyLength(FRAME_MINUS, frame.nLength))
                    Fail(EXIT_MISMATCH, "client \"-\" frame has wrong padding");
            }
            m_Incoming.erase(0, static_cast<size_t>(frame.nConsumed));
            size_t zero = text.find('\0');
            if (zero == std::string::npos) Fail(EXIT_MISMATCH, "client message lacks its terminating zero");
            if (frame.nKind == FRAME_MINUS && zero != text.size() - 1)
                Fail(EXIT_MISMATCH, "client message has bytes after its terminating zero");
            text.resize(zero);
            *pText = text;
            *pKind = frame.nKind;
            return true;
        }
        if (status != FRAME_NEED_MORE) Fail(EXIT_MISMATCH, "client sent a bad frame");
        int left = RemainingMs();
        if (left <= 0) Fail(EXIT_TIMEOUT, "timed out waiting for the client");
        int ready = SockWaitReadable(m_fd, left);
        if (ready == 0) Fail(EXIT_TIMEOUT, "timed out waiting for the client");
        char buffer[8192];
        ssize_t n = ready < 0 ? -1 : SockRecv(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (!m_Incoming.empty()) Fail(EXIT_MISMATCH, "client closed in the middle of a frame");
            return false;
        }
        m_Incoming.append(buffer, static_cast<size_t>(n));
    }
}

// Hex pairs, blanks allowed between them.
std::string ParseHex(const std::string& text)
{
    std::string bytes;
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw Failure{EXIT_USAGE, "raw: not a hex digit"};
        digits.push_back(c);
        if (digits.size() == 2) {
            bytes.push_back(static_cast<char>(std::strtoul(digits.c_str(), nullptr, 16)));
            digits.clear();
        }
    }
    if (!digits.empty()) throw Failure{EXIT_USAGE, "raw: odd number of hex digits"};
    return bytes;
}

int ParseCount(const std::string& text, int limit)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > limit) throw Failure{EXIT_USAGE, "bad number: " + text};
    return static_cast<int>(v);
}

std::string Replace(std::string text, const std::string& token, const std::string& by)
{
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

void Peer::Command(const std::string& line)
{
    size_t blank = line.find(' ');
    std::string word = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);

    if (word == "kind") {
        if (rest == "+") m_nKind = FRAME_PLUS;
        else if (rest == "-") m_nKind = FRAME_MINUS;
        else Fail(EXIT_USAGE, "kind: + or -");
    } else if (word == "send") {
        SendBytes(Frame(rest));
    } else if (word == "send-split") {
        // One byte per segment, so the client receives the frame in pieces.
        int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        for (char c : Frame(rest)) {
            SendBytes(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } else if (word == "send-partial") {
        size_t blank2 = rest.find(' ');
        int count = ParseCount(rest.substr(0, blank2), FRAME_HEADER_SIZE + FRAME_MAX_BODY);
        std::string frame = Frame(blank2 == std::string::npos ? "" : rest.substr(blank2 + 1));
        SendBytes(frame.substr(0, static_cast<size_t>(count)));
    } else if (word == "burst") {
        size_t blank2 = rest.find(' ');
        int count = ParseCount(rest.substr(0, blank2), 100000);
        std::string text = blank2 == std::string::npos ? "" : rest.substr(blank2 + 1);
        std::string all;
        for (int i = 1; i <= count; ++i) all += Frame(Replace(text, "{n}", std::to_string(i)));
        SendBytes(all);
    } else if (word == "raw") {
        SendBytes(ParseHex(rest));
    } else if (word == "bad") {
        uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
        if (rest == "marker") {
            SendBytes(std::string("x\x04\x00\x00\x00\x00\x00\x00\x00", 9));
        } else if (rest == "length0" || rest == "length4001") {
            uint32_t length = rest == "length0" ? 0 : 4001;
            std::string bytes(1, '-');
            bytes.append(reinterpret_cast<const char*>(&length), 4);
            bytes.append(rest == "length0" ? 0 : 4001, '\0');
            SendBytes(bytes);
        } else if (rest == "message") {
            // A "-" frame whose message length runs past its body.
            uint8_t plain[8] = {9, 0, 0, 0, '1', '0', '2', 0};
            int n = EncodeFrame(FRAME_MINUS, m_Keys, nullptr, 0, frame);
            uint32_t key = m_Keys.dwMinus;
            for (int i = 0; i < 8; i += 4) {
                uint32_t w;
                std::memcpy(&w, plain + i, 4);
                w = ScrambleWord(w, key);
                std::memcpy(frame + FRAME_HEADER_SIZE + i, &w, 4);
            }
            SendBytes(std::string(reinterpret_cast<char*>(frame), static_cast<size_t>(n)));
        } else {
            Fail(EXIT_USAGE, "bad: marker, length0, length4001 or message");
        }
    } else if (word == "wait") {
        int ms = ParseCount(rest, 600000);
        if (ms > RemainingMs()) Fail(EXIT_TIMEOUT, "wait runs past the time-out");
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else if (word == "expect") {
        std::string text;
        int kind;
        if (!NextMessage(&text, &kind)) Fail(EXIT_MISMATCH, "expected \"" + rest + "\", the client closed");
        if (text != rest) Fail(EXIT_MISMATCH, "expected \"" + rest + "\", got \"" + Loggable(text) + "\"");
        m_nLastKind = kind;
    } else if (word == "expect-kind") {
        int want = rest == "+" ? FRAME_PLUS : rest == "-" ? FRAME_MINUS : -2;
        if (want == -2) Fail(EXIT_USAGE, "expect-kind: + or -");
        if (m_nLastKind != want) Fail(EXIT_MISMATCH, "the last message came in the other kind of frame");
    } else if (word == "skip") {
        std::string text;
        int kind;
        if (!NextMessage(&text, &kind)) Fail(EXIT_MISMATCH, "skip: the client closed");
        m_nLastKind = kind;
    } else if (word == "expect-close") {
        std::string text;
        int kind;
        if (NextMessage(&text, &kind)) Fail(EXIT_MISMATCH, "expected the client to close, got \"" + Loggable(text) + "\"");
    } else if (word == "close") {
        SockClose(m_fd);
        m_fd = INVALID_SOCKET_FD;
    } else {
        Fail(EXIT_USAGE, "unknown command: " + word);
    }
}

void Peer::Run(const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        if (m_fd == INVALID_SOCKET_FD) throw Failure{EXIT_USAGE, "line " + std::to_string(i + 1) + ": after close"};
        try {
            Command(line);
        } catch (Failure& f) {
            f.text = "line " + std::to_string(i + 1) + ": " + f.text;
            throw;
        }
    }
}

void Usage()
{
    std::fprintf(stderr, "usage: tilmora-server [--port N] [--timeout MS] SCENARIO\n");
}

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    int timeoutMs = 10000;
    const char* scenario = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--port" || a == "--timeout") && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || v < 0 || (a == "--port" && v > 65535) || v > 3600000) {
                Usage();
                return EXIT_USAGE;
            }
            (a == "--port" ? port : timeoutMs) = static_cast<int>(v);
        } else if (!scenario && a[0] != '-') {
            scenario = argv[i];
        } else {
            Usage();
            return EXIT_USAGE;
        }
    }
    if (!scenario) {
        Usage();
        return EXIT_USAGE;
    }
    std::ifstream in(scenario, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tilmora-server: cannot read %s\n", scenario);
        return EXIT_USAGE;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }

    int bad = 0;
    ReadFrameKeySettings(&bad);
    if (bad) {
        std::fprintf(stderr, "tilmora-server: a frame key setting is not a 32-bit number\n");
        return EXIT_USAGE;
    }

    uint16_t bound = 0;
    int listener = SockListenLoopback(static_cast<uint16_t>(port), &bound);
    if (listener == INVALID_SOCKET_FD) {
        std::fprintf(stderr, "tilmora-server: cannot listen on 127.0.0.1:%d\n", port);
        return EXIT_USAGE;
    }
    std::printf("PORT %u\n", static_cast<unsigned>(bound));
    std::fflush(stdout);

    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int client = SockAccept(listener, timeoutMs);
    SockClose(listener);
    if (client == INVALID_SOCKET_FD) {
        std::fprintf(stderr, "tilmora-server: no client within %d ms\n", timeoutMs);
        return EXIT_TIMEOUT;
    }
    // A client that stops reading cannot hold a send past the time-out either.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    try {
        Peer peer(client, deadline);
        peer.Run(lines);
    } catch (const Failure& f) {
        std::fprintf(stderr, "tilmora-server: %s\n", f.text.c_str());
        return f.nCode;
    }
    return EXIT_OK;
}
