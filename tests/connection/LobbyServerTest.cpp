// The server object without a server: its interface, the receive and send rules, the log lines.
#include "Support.h"

#include "connection/LobbyServer.h"
#include "connection/ServerLog.h"
#include "foundation/TextException.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace {

class LobbyServerTest : public ServerFixture {
protected:
    void Queue(const std::string& text)
    {
        CPacket p;
        p.data.assign(text.begin(), text.end());
        p.data.push_back(0);
        m_pServer->GetServerConnect()->Received().Push(std::move(p));
    }
};

TEST_F(LobbyServerTest, InterfaceBasics)
{
    EXPECT_EQ(m_pServer->SetUserData(7), 0u);
    EXPECT_EQ(m_pServer->SetUserData(9), 7u);
    EXPECT_EQ(m_pServer->AttachLog(nullptr), &m_Log); // null keeps the current one
    EXPECT_EQ(m_pServer->GetLog(), &m_Log);
    EXPECT_EQ(m_pServer->AttachServiceInterface(nullptr), &m_Service);
    EXPECT_EQ(m_pServer->AttachServiceInterface(&m_Service), nullptr);
    EXPECT_EQ(m_pServer->OnInitial(), 1);
    EXPECT_EQ(m_pServer->IsQuitGame(), 0);
    // The three files exist, two of them always empty.
    struct stat st;
    for (const char* name : {"access.log", "action.log", "error.log"})
        EXPECT_EQ(::stat(name, &st), 0) << name;
}

TEST_F(LobbyServerTest, GetReceiveMessageRules)
{
    char buffer[4096];
    int size = sizeof buffer;
    EXPECT_EQ(m_pServer->GetReceiveMessage(nullptr, &size), 0);
    EXPECT_EQ(m_pServer->GetReceiveMessage(buffer, nullptr), 0);
    EXPECT_EQ(m_pServer->GetReceiveMessage(buffer, &size), 0);
    EXPECT_EQ(size, 0);

    Queue("103 182 5"); // 10 bytes
    size = 9;
    EXPECT_EQ(m_pServer->GetReceiveMessage(buffer, &size), 10); // too small: kept, size unchanged
    EXPECT_EQ(size, 9);
    EXPECT_EQ(m_pServer->GetServerConnect()->Received().Count(), 1);
    size = sizeof buffer;
    EXPECT_EQ(m_pServer->GetReceiveMessage(buffer, &size), 10);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::memcmp(buffer, "103 182 5", 10), 0);

    // Bytes after the first zero are handed out as zeros, whatever the packet held there.
    CPacket p;
    p.data = {'1', '0', '2', 0, 'x', 'y', 'z', 'w'};
    m_pServer->GetServerConnect()->Received().Push(std::move(p));
    size = sizeof buffer;
    std::memset(buffer, 0x55, sizeof buffer);
    ASSERT_EQ(m_pServer->GetReceiveMessage(buffer, &size), 8);
    EXPECT_EQ(std::memcmp(buffer, "102\0\0\0\0\0", 8), 0);
}

TEST_F(LobbyServerTest, SendOutMessageRules)
{
    EXPECT_THROW(m_pServer->SendOutMessage(nullptr, 4), CTextException);
    EXPECT_TRUE(m_Log.Has("CLobbyServer::SendOutMessage((nil), 4) catch exception!"));

    // 3995 bytes fit a "-" frame, 3996 do not; the refusal is logged with the text.
    std::string big(3994, '7');
    EXPECT_EQ(SendText(*m_pServer, big), 1);
    big.push_back('7');
    EXPECT_EQ(SendText(*m_pServer, big), 0);
    EXPECT_TRUE(m_Log.Has("CLobbyServer::SendOutMessage: WriteBuffer: " + big + " Fail!!"));
    // A refused service-code line never shows the code.
    std::string code = "123 " + std::string(3992, 'S');
    EXPECT_EQ(SendText(*m_pServer, code), 0);
    EXPECT_TRUE(m_Log.Has("CLobbyServer::SendOutMessage: WriteBuffer: 123 *** Fail!!"));

    // The disconnect category is not queued; the quit category is.
    int queued = m_pServer->GetServerConnect()->Outgoing().Count();
    EXPECT_EQ(SendText(*m_pServer, "200"), 1);
    EXPECT_EQ(m_pServer->GetServerConnect()->Outgoing().Count(), queued);
    EXPECT_EQ(SendText(*m_pServer, "105"), 1);
    EXPECT_EQ(m_pServer->GetServerConnect()->Outgoing().Count(), queued + 1);
    EXPECT_TRUE(m_pServer->GetServerConnect()->IsCloseWhenDrained());
}

TEST_F(LobbyServerTest, NeverConnectedQueuesNoNoticeButAQuitStillEnds)
{
    m_pServer->Update();
    EXPECT_TRUE(TakeMessages(*m_pServer).empty());
    EXPECT_EQ(m_pServer->IsQuitGame(), 0);
    SendText(*m_pServer, "105");
    m_pServer->Update();
    EXPECT_EQ(m_pServer->IsQuitGame(), 1);
    EXPECT_TRUE(TakeMessages(*m_pServer).empty());
}

TEST_F(LobbyServerTest, ConnectFailures)
{
    // A host name is no dotted address: no lookup is made.
    EXPECT_EQ(m_pServer->Connect("localhost", 80), 0);
    EXPECT_TRUE(m_Log.Has("CLobbyServer::Connect localhost 80 Fail!"));
    EXPECT_NE(ErrorLog().find("] Address = INADDR_NONE\n"), std::string::npos);

    EXPECT_EQ(m_pServer->Connect(nullptr, 80), 0);
    EXPECT_TRUE(m_Log.Has("CLobbyServer::Connect: TCharToCharCopy from Addr fail!"));

    // A refused port fails without a line in "error.log"; address 0 is refused the same way.
    uint16_t port = 0;
    int listener = SockListenLoopback(0, &port);
    ASSERT_NE(listener, INVALID_SOCKET_FD);
    SockClose(listener); // nobody listens there now
    std::string before = ErrorLog();
    EXPECT_EQ(m_pServer->Connect("127.0.0.1", port), 0);
    EXPECT_EQ(m_pServer->Connect("0.0.0.0", port), 0);
    EXPECT_EQ(ErrorLog(), before);
    m_pServer->Update();
    EXPECT_TRUE(TakeMessages(*m_pServer).empty()); // never connected: no notice
}

std::time_t FixedClock() { return 741476948; } // a fixed moment; printed in local time

TEST_F(LobbyServerTest, ErrorLogLinesCarryTheCtimeStamp)
{
    SetServerLogClock(FixedClock);
    m_pServer->Connect("no.such.host", 1);
    std::time_t t = FixedClock();
    std::string stamp = std::ctime(&t);
    stamp.pop_back();
    EXPECT_EQ(stamp.size(), 24u);
    EXPECT_EQ(ErrorLog(), "[" + stamp + "] Address = INADDR_NONE\n");
}

class KeySettingTest : public ConnectionFixture {
protected:
    void TearDown() override
    {
        for (auto& [name, value] : m_Saved) {
            if (value.first)
                ::setenv(name.c_str(), value.second.c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        ConnectionFixture::TearDown();
    }
    void Set(const char* name, const char* value)
    {
        if (!m_Saved.count(name)) {
            const char* old = std::getenv(name);
            m_Saved[name] = {old != nullptr, old ? old : ""};
        }
        ::setenv(name, value, 1);
    }
    std::map<std::string, std::pair<bool, std::string>> m_Saved;
};

TEST_F(KeySettingTest, KeysAreThirtyTwoBitNumbersElseTheBuiltInValueIsKeptAndNamed)
{
    struct Case {
        const char* pszValue;
        bool bGood;
        uint32_t dwKey;
    } cases[] = {{"0x10", true, 16}, {"4294967295", true, 0xFFFFFFFFu},
                 {"0", true, 0},     {"4294967296", false, 0},
                 {"-1", false, 0},   {"12ab", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszValue);
        Set(FRAME_KEY_PLUS_SETTING, c.pszValue);
        Set(FRAME_KEY_MINUS_SETTING, "7");
        int bad = -1;
        FRAME_KEYS keys = ReadFrameKeySettings(&bad);
        EXPECT_EQ(bad, c.bGood ? 0 : 1);
        EXPECT_EQ(keys.dwPlus, c.bGood ? c.dwKey : FRAME_DEFAULT_KEYS.dwPlus);
        EXPECT_EQ(keys.dwMinus, 7u);
    }
    // The server object reports a bad setting by its name, never by its value.
    Set(FRAME_KEY_PLUS_SETTING, "0xSECRET");
    delete new CLobbyServer;
    EXPECT_NE(ErrorLog().find(
                  "] TILMORA_FRAME_KEY_PLUS is not a 32-bit number; the built-in key is used\n"),
              std::string::npos);
    EXPECT_EQ(ErrorLog().find("SECRET"), std::string::npos);
}

} // namespace
