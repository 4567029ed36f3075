/*
 * Plays a script of text commands against one connected client. Each line is split at its first
 * blank into a command word and its argument; the command then sends messages or raw bytes over
 * the link, pauses, or checks what the client sent next. One interpreter object lives for the
 * whole script and remembers the frame kind of the last message it accepted, so a kind check
 * belongs after a read. A failed check or a malformed command is thrown as PeerFailure with an
 * exit code, and gains its script line number on the way out.
 */
#include "peers/server/Scenario.h"

#include "platform/Socket.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>

namespace {

[[noreturn]] void Fail(int nCode, const std::string& text) { throw PeerFailure{nCode, text}; }

// Hex pairs, blanks allowed between them.
std::string ParseHex(const std::string& text)
{
    std::string bytes;
    std::string digits;
    for (char c : text) {
        // Blanks are dropped even inside a pair, so "4 1" gives the single byte 0x41; what must be
        // even is the total number of digits.
        if (c == ' ' || c == '\t') continue;
        // The cast is needed because isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            Fail(PEER_EXIT_USAGE, "raw: not a hex digit");
        digits.push_back(c);
        if (digits.size() == 2) {
            bytes.push_back(static_cast<char>(std::strtoul(digits.c_str(), nullptr, 16)));
            digits.clear();
        }
    }
    if (!digits.empty()) Fail(PEER_EXIT_USAGE, "raw: odd number of hex digits");
    return bytes;
}

int ParseCount(const std::string& text, int limit)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" fails on *end. Empty text needs
    // its own test, since there end already points at the terminating zero.
    if (text.empty() || *end != '\0' || v < 0 || v > limit)
        Fail(PEER_EXIT_USAGE, "bad number: " + text);
    return static_cast<int>(v);
}

std::string Replace(std::string text, const std::string& token, const std::string& by)
{
    // The search resumes behind the inserted text, so a replacement that contains the token is not
    // expanded again. The token must not be empty.
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

class CScenario {
public:
    CScenario(CServerLink& link, PeerClock::time_point deadline)
        : m_Link(link), m_Deadline(deadline)
    {}
    void Command(const std::string& line);

private:
    int RemainingMs() const
    {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_Deadline - PeerClock::now())
                .count();
        // Past the deadline this is 0, not negative, so a "wait 0" is still accepted then.
        return left > 0 ? static_cast<int>(left) : 0;
    }
    void SendBad(const std::string& what);

    CServerLink& m_Link;
    PeerClock::time_point m_Deadline;
    // Kind of the frame that the last successful expect or skip took; -1 until there is one.
    int m_nLastKind = -1;
};

void CScenario::SendBad(const std::string& what)
{
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    if (what == "marker") {
        // The explicit length 9 keeps the zero bytes, at which a plain C string would end.
        m_Link.SendBytes(std::string("x\x04\x00\x00\x00\x00\x00\x00\x00", 9));
    } else if (what == "length0" || what == "length4001") {
        uint32_t length = what == "length0" ? 0 : 4001;
        // The marker, the length in host byte order and as many zero bytes as it announces: 5
        // bytes for length0, 4005 for length4001.
        std::string bytes(1, '-');
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        bytes.append(length, '\0');
        m_Link.SendBytes(bytes);
    } else if (what == "message") {
        // A "-" frame whose message length runs past its body.
        uint8_t plain[8] = {9, 0, 0, 0, '1', '0', '2', 0};
        // Encodes an empty message first, then overwrites the start of its body with the two
        // scrambled words of plain; the total size n stays as encoded.
        int n = EncodeFrame(FRAME_MINUS, m_Link.Keys(), nullptr, 0, frame);
        uint32_t key = m_Link.Keys().dwMinus;
        for (int i = 0; i < 8; i += 4) {
            uint32_t w;
            std::memcpy(&w, plain + i, 4);
            w = ScrambleWord(w, key);
            std::memcpy(frame + FRAME_HEADER_SIZE + i, &w, 4);
        }
        m_Link.SendBytes(std::string(reinterpret_cast<char*>(frame), static_cast<size_t>(n)));
    } else {
        Fail(PEER_EXIT_USAGE, "bad: marker, length0, length4001 or message");
    }
}

void CScenario::Command(const std::string& line)
{
    size_t blank = line.find(' ');
    std::string word = line.substr(0, blank);
    // Further blanks stay in the argument, and expect compares it exactly: two blanks after the
    // word mean a text that starts with one.
    std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::string text;
    int kind = 0;

    if (word == "kind") {
        if (rest == "+")
            m_Link.SetKind(FRAME_PLUS);
        else if (rest == "-")
            m_Link.SetKind(FRAME_MINUS);
        else
            Fail(PEER_EXIT_USAGE, "kind: + or -");
    } else if (word == "send") {
        m_Link.Send(rest);
    } else if (word == "send-split") {
        // One byte per segment, so the client receives the frame in pieces.
        int on = 1;
        ::setsockopt(m_Link.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // With TCP_NODELAY set, the kernel does not hold small writes back to merge them; the
        // pause keeps neighbouring bytes apart as well.
        for (char c : m_Link.Frame(rest)) {
            m_Link.SendBytes(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_Link.LogSent(rest);
    } else if (word == "send-partial") {
        size_t blank2 = rest.find(' ');
        int count = ParseCount(rest.substr(0, blank2), FRAME_HEADER_SIZE + FRAME_MAX_BODY);
        std::string frame =
            m_Link.Frame(blank2 == std::string::npos ? "" : rest.substr(blank2 + 1));
        // substr clips, so a count beyond the frame's length sends the whole frame.
        m_Link.SendBytes(frame.substr(0, static_cast<size_t>(count)));
    } else if (word == "burst") {
        size_t blank2 = rest.find(' ');
        int count = ParseCount(rest.substr(0, blank2), 100000);
        std::string pattern = blank2 == std::string::npos ? "" : rest.substr(blank2 + 1);
        std::string all;
        std::vector<std::string> texts;
        for (int i = 1; i <= count; ++i)
            texts.push_back(Replace(pattern, "{n}", std::to_string(i)));
        // The frames are joined and handed over in one call, so that several can reach the client
        // in one read. "burst 3 T{n}" sends T1, T2 and T3.
        for (const std::string& one : texts) all += m_Link.Frame(one);
        m_Link.SendBytes(all);
        for (const std::string& one : texts) m_Link.LogSent(one);
    } else if (word == "raw") {
        m_Link.SendBytes(ParseHex(rest));
    } else if (word == "bad") {
        SendBad(rest);
    } else if (word == "wait") {
        int ms = ParseCount(rest, 600000);
        // Fails at once instead of sleeping up to the deadline first.
        if (ms > RemainingMs()) Fail(PEER_EXIT_TIMEOUT, "wait runs past the time-out");
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else if (word == "expect") {
        if (!m_Link.Next(&text, &kind, m_Deadline))
            Fail(PEER_EXIT_PROTOCOL, "expected \"" + rest + "\", the client closed");
        if (text != rest)
            Fail(PEER_EXIT_PROTOCOL,
                 "expected \"" + rest + "\", got \"" + LoggableClientLine(text) + "\"");
        m_nLastKind = kind;
    } else if (word == "expect-kind") {
        // -2 marks a bad argument and differs from the -1 that m_nLastKind holds before the first
        // message.
        int want = rest == "+" ? FRAME_PLUS : rest == "-" ? FRAME_MINUS : -2;
        if (want == -2) Fail(PEER_EXIT_USAGE, "expect-kind: + or -");
        if (m_nLastKind != want)
            Fail(PEER_EXIT_PROTOCOL, "the last message came in the other kind of frame");
    } else if (word == "skip") {
        if (!m_Link.Next(&text, &kind, m_Deadline))
            Fail(PEER_EXIT_PROTOCOL, "skip: the client closed");
        m_nLastKind = kind;
    } else if (word == "expect-close") {
        if (m_Link.Next(&text, &kind, m_Deadline))
            Fail(PEER_EXIT_PROTOCOL,
                 "expected the client to close, got \"" + LoggableClientLine(text) + "\"");
    } else if (word == "close") {
        m_Link.Close();
    } else {
        Fail(PEER_EXIT_USAGE, "unknown command: " + word);
    }
}

} // namespace

void PlayScenario(CServerLink& link, const std::vector<std::string>& lines,
                  PeerClock::time_point deadline)
{
    CScenario scenario(link, deadline);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        if (!link.IsOpen())
            Fail(PEER_EXIT_USAGE, "line " + std::to_string(i + 1) + ": after close");
        try {
            scenario.Command(line);
        } catch (PeerFailure& f) {
            // The exception is caught by reference, so the changed text travels on with the
            // rethrow. Blank and comment lines count in the number too.
            f.text = "line " + std::to_string(i + 1) + ": " + f.text;
            throw;
        }
    }
}
