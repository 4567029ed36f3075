// The server object against the game server peer over loopback: log-in and kind switch, quit,
// disconnect, the exit notice once per run, closes at every moment, bursts, split and bad frames.
#include "Support.h"

#include "connection/LobbyServer.h"

#include <algorithm>
#include <dlfcn.h>

namespace {

// Drives the server object over real loopback connections against a peer process that follows a
// scenario of lines to send and lines to expect. A test starts the peer, connects, queues its
// lines with SendText and then pumps the server object while collecting the received messages. The
// peer's exit status tells whether its side of the scenario held. The notice below appears in no
// scenario: the server object itself queues it when a connection closes, once in the object's
// life, so the expected lists depend on whether a test keeps or replaces the object.
const std::string kNotice = "103 207 5";

class LoopbackTest : public ServerFixture {
protected:
    // Starts the peer on the scenario and connects to it.
    void Play(PeerProcess& peer, const std::string& scenario)
    {
        // The peer has to be running before its port can be used. A failed assertion here leaves
        // only this helper, not the test that called it.
        ASSERT_TRUE(peer.Start(scenario));
        ASSERT_EQ(m_pServer->Connect("127.0.0.1", peer.Port()), 1);
    }
    bool Closed() { return !m_pServer->GetServerConnect()->IsOpen(); }
    // Pumps until the connection has closed, collecting every message handed out.
    std::vector<std::string> RunToClose()
    {
        // A closed connection can still have messages waiting, so the loop ends only when it is
        // closed and the receive queue is empty. The last TakeMessages picks up what was queued
        // after the final look.
        std::vector<std::string> all;
        PumpUntil(*m_pServer, [&] {
            for (auto& t : TakeMessages(*m_pServer)) all.push_back(t);
            return Closed() && m_pServer->GetServerConnect()->Received().Count() == 0;
        });
        for (auto& t : TakeMessages(*m_pServer)) all.push_back(t);
        return all;
    }
    // Status 0 means the peer got through its scenario; a mismatch ends it with 2, and its error
    // text is then added to the failure.
    void ExpectPeerDone(PeerProcess& peer) { EXPECT_EQ(peer.Wait(), 0) << peer.Errors(); }
};

TEST_F(LoopbackTest, LogInSwitchesToPlusFramesAndQuitEndsTheGame)
{
    PeerProcess peer;
    // The peer goes over to "+" frames just before it sends the 107 line. The two expect-kind
    // steps check that the client uses "-" frames before that and "+" frames afterwards.
    Play(peer, "expect 123 secret\n"
               "expect-kind -\n"
               "expect 104 tbq50002 alice Alice\n"
               "kind +\n"
               "send 107 2011.05.25 x\n"
               "expect 103 107 0 abc\n"
               "expect-kind +\n"
               "expect 105\n"
               "expect-close\n");
    SendText(*m_pServer, "123 secret");
    SendText(*m_pServer, "104 tbq50002 alice Alice");
    std::vector<std::string> got;
    // Messages are taken inside the condition and added to got, since taking them removes them
    // from the server object.
    ASSERT_TRUE(PumpUntil(*m_pServer, [&] {
        for (auto& t : TakeMessages(*m_pServer)) got.push_back(t);
        return !got.empty();
    }));
    EXPECT_EQ(got, std::vector<std::string>{"107 2011.05.25 x"});
    SendText(*m_pServer, "103 107 0 abc");
    SendText(*m_pServer, "105");
    // Queueing the quit is not enough to end the game; the flag is set only while pumping.
    EXPECT_EQ(m_pServer->IsQuitGame(), 0);
    ASSERT_TRUE(PumpUntil(*m_pServer, [&] { return m_pServer->IsQuitGame() == 1; }));
    // A quit asked for by the client brings the exit notice too. The 107 line was already taken
    // above, so the notice stands alone.
    EXPECT_EQ(TakeMessages(*m_pServer), std::vector<std::string>{kNotice});
    ExpectPeerDone(peer);
    EXPECT_EQ(m_pServer->GetServerPort(), peer.Port());
    EXPECT_STREQ(m_pServer->GetServerAddress(), "127.0.0.1");
}

TEST_F(LoopbackTest, PeerReportsAMismatchWithoutTheClientsSecrets)
{
    // The text after "123" and after "103 107" must be replaced by stars in the peer's report,
    // while other lines, such as the 104 one, are shown in full. For "103 107 0 SECRETNICK" the
    // stars cover the 0 as well.
    struct Case {
        const char* scenario;
        const char* sent;
        const char* reported;
    } cases[] = {
        {"expect 123 other\n", "123 SECRETCODE", "expected \"123 other\", got \"123 ***\""},
        {"expect 103 107 0 other\n", "103 107 0 SECRETNICK",
         "expected \"103 107 0 other\", got \"103 107 ***\""},
        {"expect-close\n", "123 SECRETCODE", "expected the client to close, got \"123 ***\""},
        {"expect-close\n", "103 107 0 SECRETNICK",
         "expected the client to close, got \"103 107 ***\""},
        {"expect 104 x\n", "104 plain", "expected \"104 x\", got \"104 plain\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Each case has its own server object, set up by hand, because a mismatch ends the
        // connection.
        CLobbyServer server;
        server.AttachLog(&m_Log);
        server.AttachServiceInterface(&m_Service);
        server.OnInitial();
        PeerProcess peer;
        ASSERT_TRUE(peer.Start(c.scenario));
        ASSERT_EQ(server.Connect("127.0.0.1", peer.Port()), 1);
        SendText(server, c.sent);
        PumpUntil(server, [&] { return !server.GetServerConnect()->IsOpen(); });
        // 2 is the peer's exit status for a mismatch, so these runs are meant to fail on the
        // peer's side.
        EXPECT_EQ(peer.Wait(), 2);
        std::string errors = peer.Errors();
        EXPECT_NE(errors.find(c.reported), std::string::npos) << errors;
        EXPECT_EQ(errors.find("SECRET"), std::string::npos) << errors;
    }
}

TEST_F(LoopbackTest, DisconnectSendsNothingClosesAndDoesNotQuit)
{
    PeerProcess peer;
    // The peer expects the close right after the 104 line, so a "200" arriving as a message would
    // be a mismatch. The 104 line, queued first, must still go out before the connection closes.
    Play(peer, "expect 104 tbq50002 a b\nexpect-close\n");
    SendText(*m_pServer, "104 tbq50002 a b");
    SendText(*m_pServer, "200");
    EXPECT_EQ(RunToClose(), std::vector<std::string>{kNotice});
    EXPECT_EQ(m_pServer->IsQuitGame(), 0);
    ExpectPeerDone(peer);
}

TEST_F(LoopbackTest, ServerClosingGivesOneNoticePerRunAndAReconnectWorks)
{
    {
        PeerProcess peer;
        Play(peer, "send 102 bye\nclose\n");
        // Whether the frame or the close is seen first depends on the timing of the reads.
        std::vector<std::string> got = RunToClose();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<std::string>{"102 bye", kNotice}));
        ExpectPeerDone(peer);
    }
    // After a disconnect, a new connection is not closed by the old request, and a second close
    // in the same run brings no second notice.
    SendText(*m_pServer, "200");
    PeerProcess peer;
    Play(peer, "expect 102 again\nsend 102 ok\nclose\n");
    SendText(*m_pServer, "102 again");
    std::vector<std::string> got = RunToClose();
    // The same server object gave its notice at the first close, so only the peer's line is left.
    EXPECT_EQ(got, std::vector<std::string>{"102 ok"});
    EXPECT_EQ(m_pServer->IsQuitGame(), 0);
    ExpectPeerDone(peer);
}

TEST_F(LoopbackTest, ServerClosesAtOnceMidFrameOrAfterTheQuit)
{
    // The partial frame "102 half" is missing from the expected list: a frame cut off by the close
    // is not handed out, while the whole frame before it is.
    struct Case {
        const char* pszName;
        const char* pszScenario;
        bool bQuit;
        std::vector<std::string> expected;
    } cases[] = {
        {"at once", "close\n", false, {kNotice}},
        {"mid-frame",
         "send 102 whole\nsend-partial 7 102 half\nclose\n",
         false,
         {"102 whole", kNotice}},
        {"after a quit", "expect 105\nclose\n", true, {kNotice}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The notice comes once per object, and each case expects it, so each case needs a new
        // object.
        delete m_pServer;
        m_pServer = new CLobbyServer;
        m_pServer->AttachLog(&m_Log);
        m_pServer->AttachServiceInterface(&m_Service);
        m_pServer->OnInitial();
        PeerProcess peer;
        Play(peer, c.pszScenario);
        if (c.bQuit) SendText(*m_pServer, "105");
        std::vector<std::string> got = RunToClose();
        // The notice comes first once the close is seen; a whole frame read before it is kept.
        std::sort(got.begin(), got.end());
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        // A close by the server does not end the game by itself; the flag is set only in the case
        // where the client had sent its quit.
        EXPECT_EQ(m_pServer->IsQuitGame(), c.bQuit ? 1 : 0);
        ExpectPeerDone(peer);
    }
}

TEST_F(LoopbackTest, BurstOfFramesArrivesInOrderAtMostOneHundredAFrame)
{
    PeerProcess peer;
    Play(peer, "burst 150 102 {n}\nexpect 102 done\nclose\n");
    std::vector<std::string> got;
    int most = 0;
    ASSERT_TRUE(PumpUntil(*m_pServer, [&] {
        // The queue is measured before it is emptied, so most holds the largest number of messages
        // found waiting at one time. With at most 100, the 150 frames need two rounds or more.
        most = std::max(most, m_pServer->GetServerConnect()->Received().Count());
        for (auto& t : TakeMessages(*m_pServer)) got.push_back(t);
        return got.size() >= 150;
    }));
    EXPECT_LE(most, 100);
    ASSERT_EQ(got.size(), 150u);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(got[i], "102 " + std::to_string(i + 1));
    // The peer closes only after this answer, so the whole burst has been checked before the
    // notice can join the messages.
    SendText(*m_pServer, "102 done");
    EXPECT_EQ(RunToClose(), std::vector<std::string>{kNotice});
    ExpectPeerDone(peer);
}

TEST_F(LoopbackTest, FrameSplitByteByByte)
{
    PeerProcess peer;
    // The scenario has no close step; the connection ends when the peer reaches the end of its
    // scenario, and that brings the notice below.
    Play(peer, "send-split 103 182 5\nexpect 102 got\n");
    std::vector<std::string> got;
    ASSERT_TRUE(PumpUntil(*m_pServer, [&] {
        for (auto& t : TakeMessages(*m_pServer)) got.push_back(t);
        return !got.empty();
    }));
    EXPECT_EQ(got, std::vector<std::string>{"103 182 5"});
    SendText(*m_pServer, "102 got");
    EXPECT_EQ(RunToClose(), std::vector<std::string>{kNotice});
    ExpectPeerDone(peer);
}

TEST_F(LoopbackTest, BadFramesFromTheServerCloseTheConnection)
{
    struct Case {
        // A wrong marker closes the connection without a log line; the two bad body lengths and
        // the bad message length each write "Package too large".
        const char* pszBad;
        bool bLogged;
    } cases[] = {{"marker", false}, {"length0", true}, {"length4001", true}, {"message", true}};
    // One server object serves all four cases, so only the first close brings the notice.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszBad);
        // The error log keeps growing over the cases, so only the text added after this point is
        // searched.
        std::string before = ErrorLog();
        PeerProcess peer;
        // The frame before the bad one must still be delivered, and "102 lost" after it must not
        // be, even though its own bytes are well formed.
        Play(peer, std::string("send 102 first\nwait 20\nbad ") + c.pszBad +
                       "\nwait 20\nsend 102 lost\nwait 50\n");
        std::vector<std::string> got = RunToClose();
        // The notice comes once per run, with the first close.
        std::vector<std::string> expected{"102 first"};
        if (first) expected.push_back(kNotice);
        first = false;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(ErrorLog().substr(before.size()).find("] Package too large\n") !=
                      std::string::npos,
                  c.bLogged);
        // Only waits for the peer to end. Its status is not compared, because the client closes
        // while the scenario may still have steps left.
        peer.Wait();
    }
}

// The shared library as the program uses it: loaded at run time, only its two entry points.
TEST_F(LoopbackTest, SharedLibraryEndToEnd)
{
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here and not
    // in the middle of the test. RTLD_LOCAL keeps its symbols from being used for libraries loaded
    // later.
    void* lib = ::dlopen(ZARN_BIN_DIR "/libRovask.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto load = reinterpret_cast<PFN_LoadServer>(::dlsym(lib, "LoadServer"));
    auto release = reinterpret_cast<PFN_ReleaseServer>(::dlsym(lib, "ReleaseServer"));
    ASSERT_NE(load, nullptr);
    ASSERT_NE(release, nullptr);
    // An internal function must not be visible from outside the library.
    EXPECT_EQ(::dlsym(lib, "OpenServerLogFiles"), nullptr);
    // From here on the object is used only through the CMJServer interface, without the concrete
    // class that the other tests reach into.
    CMJServer* server = load();
    ASSERT_NE(server, nullptr);
    CTestService service;
    CTestLog log;
    server->AttachLog(&log);
    server->AttachServiceInterface(&service);
    EXPECT_EQ(server->OnInitial(), 1);

    PeerProcess peer;
    ASSERT_TRUE(
        peer.Start("expect 104 tbq50002 a b\nsend 107 2011.05.25 x\nexpect 105\nexpect-close\n"));
    ASSERT_EQ(server->Connect("127.0.0.1", peer.Port()), 1);
    SendText(*server, "104 tbq50002 a b");
    std::vector<std::string> got;
    ASSERT_TRUE(PumpUntil(*server, [&] {
        for (auto& t : TakeMessages(*server)) got.push_back(t);
        return !got.empty();
    }));
    EXPECT_EQ(got, std::vector<std::string>{"107 2011.05.25 x"});
    SendText(*server, "105");
    ASSERT_TRUE(PumpUntil(*server, [&] { return server->IsQuitGame() == 1; }));
    EXPECT_EQ(TakeMessages(*server), std::vector<std::string>{kNotice});
    EXPECT_EQ(peer.Wait(), 0) << peer.Errors();
    // The object has to be released before the library is unloaded, since its code lives there.
    // Releasing null must do no harm.
    release(server);
    release(nullptr);
    ::dlclose(lib);
}

} // namespace
