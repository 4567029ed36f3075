// The connection object over a socket pair: receiving, cutting frames, the packet limit, the
// reactions to bad frames, the kind that follows the last frame received, and sending.
#include "Support.h"

#include "connection/NetObject.h"
#include "connection/ServerLog.h"

#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two keys differ, so a frame unscrambled with the key of the other kind does not come out as
// its text.
constexpr FRAME_KEYS kKeys = {0x0BADF00Du, 0xA5A5A5A5u};

// The terminating zero is part of the message: "103 182 5" goes into the frame as 10 bytes. The
// result is binary and may hold zeros anywhere, so it is built from the count EncodeFrame returns
// and must be handled by size, not as a C string.
std::string Frame(int kind, const std::string& text)
{
    std::string message = text + '\0';
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    int n = EncodeFrame(kind, kKeys, message.data(), static_cast<int>(message.size()), frame);
    return std::string(reinterpret_cast<char*>(frame), static_cast<size_t>(n));
}

class ParserTest : public ConnectionFixture {
protected:
    // The base SetUp goes first because it enters the scratch folder where the log files are then
    // opened. The keys are set before the socket is attached, so no byte can be parsed without
    // them. The fixture keeps just the peer end; the other end is left to m_Conn.
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        OpenServerLogFiles();
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        m_Conn.SetFrameKeys(kKeys);
        m_Conn.Attach(fds[0]);
        m_Peer = fds[1];
    }
    // A test that closes the peer itself sets m_Peer to -1. Closing the number again could hit a
    // descriptor that has been reused since.
    void TearDown() override
    {
        if (m_Peer >= 0) ::close(m_Peer);
        ConnectionFixture::TearDown();
    }
    // One write followed by one Update. A failed ASSERT leaves Feed without the Update, but the
    // calling test runs on.
    void Feed(const std::string& bytes)
    {
        ASSERT_EQ(::write(m_Peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        m_Conn.Update();
    }
    // Empties the queue in order of arrival. The text is copied before Pop, since p belongs to the
    // queue. strnlen stops at the message's zero and stays within the packet if there is none.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        while (CPacket* p = m_Conn.Received().Front()) {
            out.emplace_back(reinterpret_cast<char*>(p->data.data()),
                             ::strnlen(reinterpret_cast<char*>(p->data.data()), p->data.size()));
            m_Conn.Received().Pop();
        }
        return out;
    }
    // Does not block: nothing waiting, an error and a closed connection all give an empty string.
    // The buffer holds more than the largest frame used here, 4005 bytes.
    std::string PeerRead()
    {
        char buffer[8192];
        ssize_t n = ::recv(m_Peer, buffer, sizeof buffer, MSG_DONTWAIT);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

    CServerConnect m_Conn;
    int m_Peer = -1;
};

TEST_F(ParserTest, EverySplitOfTwoFramesGivesTheSamePackets)
{
    const std::string stream = Frame(FRAME_MINUS, "103 182 5") + Frame(FRAME_PLUS, "102 hello");
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A new connection for every cut, so that no buffered bytes or frame kind carry over from
        // the cut before.
        CServerConnect conn;
        conn.SetFrameKeys(kKeys);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        conn.Attach(fds[0]);
        std::vector<std::string> got;
        const size_t first = Frame(FRAME_MINUS, "103 182 5").size();
        const std::string part1 = stream.substr(0, cut), part2 = stream.substr(cut);
        if (!part1.empty()) {
            ASSERT_EQ(::write(fds[1], part1.data(), part1.size()),
                      static_cast<ssize_t>(part1.size()));
        }
        // At cut 0 nothing was written, and this Update must leave the connection open with no
        // packets. At cut == first the count is 1, one byte earlier it is still 0, and at the full
        // size it is 2.
        conn.Update();
        // A frame is handed on only when its last byte has arrived.
        EXPECT_EQ(conn.Received().Count(), (cut >= first ? 1 : 0) + (cut == stream.size() ? 1 : 0));
        if (!part2.empty()) {
            ASSERT_EQ(::write(fds[1], part2.data(), part2.size()),
                      static_cast<ssize_t>(part2.size()));
        }
        conn.Update();
        while (CPacket* p = conn.Received().Front()) {
            got.emplace_back(reinterpret_cast<char*>(p->data.data()));
            conn.Received().Pop();
        }
        EXPECT_EQ(got, (std::vector<std::string>{"103 182 5", "102 hello"}));
        EXPECT_EQ(conn.GetFrameKind(), FRAME_PLUS);
        EXPECT_TRUE(conn.IsOpen());
        ::close(fds[1]);
    }
}

TEST_F(ParserTest, FrameSplitByteByByteIsParsedWhenItsLastByteArrives)
{
    const std::string frame = Frame(FRAME_MINUS, "103 182 5");
    // Stops one byte short of the end. Every Feed runs an Update of its own, so the partial frame
    // has to survive in the buffer from one Update to the next.
    for (size_t i = 0; i + 1 < frame.size(); ++i) {
        Feed(frame.substr(i, 1));
        EXPECT_EQ(m_Conn.Received().Count(), 0) << i;
    }
    Feed(frame.substr(frame.size() - 1));
    EXPECT_EQ(Take(), std::vector<std::string>{"103 182 5"});
}

TEST_F(ParserTest, AtMostOneHundredPacketsWaitTheRestStaysBuffered)
{
    std::string burst;
    for (int i = 1; i <= 101; ++i) burst += Frame(FRAME_MINUS, std::to_string(i));
    // Keeps the burst small, so that the number of frames and not their size is what meets the
    // limit.
    ASSERT_LE(burst.size(), 4096u);
    Feed(burst);
    EXPECT_EQ(m_Conn.Received().Count(), 100);
    m_Conn.Update(); // nothing taken: still 100, nothing lost
    EXPECT_EQ(m_Conn.Received().Count(), 100);
    std::vector<std::string> first = Take();
    EXPECT_EQ(first.front(), "1");
    EXPECT_EQ(first.back(), "100");
    // Frame 101 is already in the connection's buffer, so parsing must not depend on a receive
    // that brings new bytes.
    m_Conn.Update(); // parses again although nothing new arrived
    EXPECT_EQ(Take(), std::vector<std::string>{"101"});
}

TEST_F(ParserTest, BadFramesCloseTheConnection)
{
    // The byte strings are built with explicit lengths because they contain zeros. The length
    // follows the marker with its low byte first: A1 0F 00 00 is 0x0FA1, or 4001. A wrong marker
    // closes the connection without the log line that the length errors write.
    struct Case {
        const char* pszName;
        std::string bytes;
        bool bLogged;
    } cases[] = {
        {"marker", std::string("x\x04\0\0\0\0\0\0\0", 9), false},
        {"length 0", std::string("-\0\0\0\0", 5), true},
        {"length 4001", std::string("-\xA1\x0F\0\0", 5) + std::string(4001, '\0'), true},
        {"message past its body",
         [] {
             // Starts from a valid frame around a message of one zero byte and overwrites the
             // first word of the body, scrambled with the "-" key, to claim 9 bytes. Marker and
             // body length stay correct, so the inner length alone must cause the refusal.
             std::string f = Frame(FRAME_MINUS, "");
             uint32_t w = ScrambleWord(9, kKeys.dwMinus);
             std::memcpy(f.data() + FRAME_HEADER_SIZE, &w, 4);
             return f;
         }(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Gives every case an empty error.log. Otherwise the line logged for "length 0" would
        // still be found in the cases after it and their check would prove nothing.
        CloseServerLogFiles();
        ::unlink("error.log");
        OpenServerLogFiles();
        CServerConnect conn;
        conn.SetFrameKeys(kKeys);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        conn.Attach(fds[0]);
        // A good frame before the bad one is delivered; one after it is not parsed.
        std::string bytes =
            Frame(FRAME_MINUS, "102 before") + c.bytes + Frame(FRAME_MINUS, "102 after");
        ASSERT_EQ(::write(fds[1], bytes.data(), std::min<size_t>(bytes.size(), 4096)),
                  static_cast<ssize_t>(std::min<size_t>(bytes.size(), 4096)));
        conn.Update();
        EXPECT_FALSE(conn.IsOpen());
        ASSERT_EQ(conn.Received().Count(), 1);
        EXPECT_STREQ(reinterpret_cast<char*>(conn.Received().Front()->data.data()), "102 before");
        // Another Update after the close must neither parse "102 after" from the leftover bytes
        // nor drop the packet already queued.
        conn.Update();
        EXPECT_EQ(conn.Received().Count(), 1);
        bool logged = ErrorLog().find("] Package too large\n") != std::string::npos;
        EXPECT_EQ(logged, c.bLogged) << ErrorLog();
        ::close(fds[1]);
    }
}

TEST_F(ParserTest, PeerCloseKeepsFramesHeldBackByTheLimit)
{
    std::string burst;
    for (int i = 1; i <= 150; ++i) burst += Frame(FRAME_MINUS, std::to_string(i));
    ASSERT_LE(burst.size(), 4096u);
    // Everything is written before the peer closes, so the connection finds 150 complete frames
    // followed by the end of the stream.
    ASSERT_EQ(::write(m_Peer, burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
    ::close(m_Peer);
    m_Peer = -1;
    std::vector<std::string> all;
    // Taking the packets after every Update makes room for the next ones: 100 at most in the first
    // round, the other 50 later. The spare rounds leave time to notice the close.
    for (int i = 0; i < 5; ++i) {
        m_Conn.Update();
        EXPECT_LE(m_Conn.Received().Count(), 100);
        for (auto& t : Take()) all.push_back(t);
    }
    EXPECT_FALSE(m_Conn.IsOpen());
    ASSERT_EQ(all.size(), 150u);
    EXPECT_EQ(all[0], "1");
    EXPECT_EQ(all[149], "150");
}

TEST_F(ParserTest, OutgoingFramesFollowTheKindOfTheLastFrameReceived)
{
    EXPECT_EQ(m_Conn.GetFrameKind(), FRAME_MINUS);
    // The length 4 takes in the zero behind "105".
    std::string message("105", 4);
    ASSERT_EQ(m_Conn.WriteBuffer(message.data(), 4), 1);
    // Feed's Update does two things: it receives the "+" frame, which switches the kind, and moves
    // the message queued before it into the send buffer.
    Feed(Frame(FRAME_PLUS, "107 2011.05.25 x"));
    EXPECT_EQ(m_Conn.GetFrameKind(), FRAME_PLUS);
    ASSERT_EQ(m_Conn.WriteBuffer(message.data(), 4), 1);
    // Moved into the buffer on this frame, sent on the next.
    EXPECT_EQ(PeerRead(), "");
    m_Conn.Update();
    std::string wire = PeerRead();
    // A second Update is needed because the message queued after the switch is one step behind the
    // first.
    m_Conn.Update();
    wire += PeerRead();
    // The message queued before the switch keeps its "-" frame.
    EXPECT_EQ(wire, Frame(FRAME_MINUS, "105") + Frame(FRAME_PLUS, "105"));
}

TEST_F(ParserTest, RefusesFramesAboveTheBodyLimitAndKeepsBigOnesQueued)
{
    std::string big(3995, 'a');
    // Reading 3996 bytes stays inside the string, which keeps a zero behind its 3995 characters.
    // One byte more than the largest accepted message is refused with 0, as is a negative length.
    EXPECT_EQ(m_Conn.WriteBuffer(big.data(), 3996), 0);
    EXPECT_EQ(m_Conn.WriteBuffer(big.data(), -1), 0);
    ASSERT_EQ(m_Conn.WriteBuffer(big.data(), 3995), 1); // 4005 bytes on the wire
    ASSERT_EQ(m_Conn.WriteBuffer(big.data(), 100), 1);
    m_Conn.Update();
    EXPECT_EQ(m_Conn.GetOutgoingCount(), 4005);
    EXPECT_EQ(m_Conn.Outgoing().Count(), 1); // the second does not fit behind the first
    std::string wire;
    // 4118 bytes are due in total: 4005 for the first frame and 113 for the message of 100. The
    // bound of 20 rounds makes a stalled send fail the size check instead of looping forever.
    for (int i = 0; i < 20 && wire.size() < 4005u + 113u; ++i) {
        m_Conn.Update();
        wire += PeerRead();
    }
    EXPECT_EQ(wire.size(), 4005u + 113u);
}

TEST_F(ParserTest, CloseWhenDrainedWaitsForTheLastByte)
{
    std::string quit("105", 4);
    m_Conn.WriteBuffer(quit.data(), 4);
    // Set while the message is still queued, so closing must wait for the queue as well as for the
    // send buffer.
    m_Conn.SetCloseWhenDrained();
    m_Conn.Update(); // moved into the buffer
    EXPECT_TRUE(m_Conn.IsOpen());
    m_Conn.Update(); // sent, then closed
    EXPECT_FALSE(m_Conn.IsOpen());
    EXPECT_EQ(PeerRead(), Frame(FRAME_MINUS, "105"));
}

// A SIGPIPE would by default end the whole test process, so even reaching the check shows that
// none was raised.
TEST_F(ParserTest, SendingToAClosedPeerFailsWithoutASignal)
{
    ::close(m_Peer);
    m_Peer = -1;
    char byte = 1;
    EXPECT_EQ(SockSend(m_Conn.GetSocket(), &byte, 1), -1); // no SIGPIPE
}

} // namespace
