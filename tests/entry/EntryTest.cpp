/*
 * Runs the entry object and the kernel functions against two loaded test doubles, a server and a
 * client. The doubles write their calls to a shared journal, answer as their control blocks say
 * and keep the messages given to them, so a test sets the controls, calls the entry and compares
 * journal, log lines and results. Entry tests attach the double objects by hand, while Kernel
 * tests let InitKernel load them, using globals set beforehand. The control blocks outlive a
 * single test, so they are reset before it and detached from its journal afterwards.
 */
#include "EntryTestSupport.h"
#include "doubles/DoubleControl.h"

#include "foundation/TextException.h"
#include "host/CommandLine.h"
#include "host/Kernel.h"
#include "host/LogObjects.h"
#include "host/MJEntry.h"
#include "host/services/ServiceClientW32.h"
#include "platform/Library.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The failure value of InitKernel: the top bit alone, which is INT32_MIN as a signed number.
// Success is 0.
constexpr int32_t kFail = static_cast<int32_t>(0x80000000u);

// The two doubles, loaded once by the test itself so that their state outlives every InitKernel
// and ReleaseKernel (a second load of the same file is the same module).
struct DOUBLES {
    DOUBLE_CONTROL* pServer = nullptr;
    DOUBLE_CONTROL* pClient = nullptr;
    PFN_LoadServer pfnLoadServer = nullptr;
    PFN_LoadClient pfnLoadClient = nullptr;
    PFN_ReleaseServer pfnReleaseServer = nullptr;
    PFN_ReleaseClient pfnReleaseClient = nullptr;
};

const DOUBLES& Doubles()
{
    // The lambda runs on the first call, and later calls get the same table. If either library
    // does not load, the pointers stay null, and the assertion in SetUp reports LibraryError() and
    // keeps the test body from running.
    static const DOUBLES doubles = [] {
        DOUBLES d;
        HLIBRARY hServer = LoadLibrary_("Rovask.dll");
        HLIBRARY hClient = LoadLibrary_("ZarnClient.dll");
        if (!hServer || !hClient) return d;
        d.pServer =
            reinterpret_cast<PFN_DoubleControl>(GetProcAddress_(hServer, "DoubleControl"))();
        d.pClient =
            reinterpret_cast<PFN_DoubleControl>(GetProcAddress_(hClient, "DoubleControl"))();
        d.pfnLoadServer = reinterpret_cast<PFN_LoadServer>(GetProcAddress_(hServer, "LoadServer"));
        d.pfnLoadClient = reinterpret_cast<PFN_LoadClient>(GetProcAddress_(hClient, "LoadClient"));
        d.pfnReleaseServer =
            reinterpret_cast<PFN_ReleaseServer>(GetProcAddress_(hServer, "ReleaseServer"));
        d.pfnReleaseClient =
            reinterpret_cast<PFN_ReleaseClient>(GetProcAddress_(hClient, "ReleaseClient"));
        return d;
    }();
    return doubles;
}

class CRecordingLog : public CLogW32 {
public:
    // The fixed buffer keeps up to 4095 characters of a line. Tests compare Lines as a whole,
    // which checks the number and order of log calls as well as their text.
    void LogPrintf(const char* format, ...) override
    {
        char text[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        Lines.push_back(text);
    }
    std::vector<std::string> Lines;
};

// Supplies a non-null service pointer for CMJEntry::Create; the test needs its address and no
// behaviour of its own.
class CNoService : public CServiceClientW32 {};

// The fixture owns the two objects that Both() makes. In tests that use a bare entry or go through
// InitKernel, m_pServer and m_pClient stay null and TearDown has nothing of its own to release.
class Entry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Doubles().pServer, nullptr) << LibraryError();
        *Server() = DOUBLE_CONTROL{};
        *Client() = DOUBLE_CONTROL{};
        // Set after the reset, which would otherwise overwrite the pointer. Both doubles share one
        // journal so that the order of calls across the two objects can be compared.
        Server()->pJournal = &Journal;
        Client()->pJournal = &Journal;
        m_Entry.AttachLog(&Log);
    }
    void TearDown() override
    {
        // The release functions write to the journal too, so the objects go first and the pointers
        // are cleared afterwards. A pointer left set would refer to a destroyed vector once this
        // fixture is gone.
        if (m_pServer) Doubles().pfnReleaseServer(m_pServer);
        if (m_pClient) Doubles().pfnReleaseClient(m_pClient);
        Server()->pJournal = nullptr;
        Client()->pJournal = nullptr;
    }

    static DOUBLE_CONTROL* Server() { return Doubles().pServer; }
    static DOUBLE_CONTROL* Client() { return Doubles().pClient; }

    // An entry holding both doubles.
    CMJEntry& Both()
    {
        m_pServer = Doubles().pfnLoadServer();
        m_pClient = Doubles().pfnLoadClient();
        m_Entry.SetServerInterface(m_pServer);
        m_Entry.SetClientInterface(m_pClient);
        // Drops the entries written while loading, so that a test's expected journal begins with
        // its own first call.
        Journal.clear();
        return m_Entry;
    }

    std::vector<std::string> Journal;
    CRecordingLog Log;
    CMJEntry m_Entry;
    CMJServer* m_pServer = nullptr;
    CMJClient* m_pClient = nullptr;
};

std::string Block(size_t nSize, char c) { return std::string(nSize, c); }

} // namespace

TEST_F(Entry, PumpOrderAndCopies)
{
    CMJEntry& entry = Both();
    // A message of exactly 4096 bytes, the size that the pump offers, must still pass. Sizes
    // include the terminating zero: "103 182 5" has 9 characters and travels as 10 bytes.
    std::string full = Block(4096, 'r');
    full.back() = '\0';
    Server()->Held = {std::string("103 182 5", 10), full};
    Client()->Held = {std::string("105", 4)};
    entry.Update();

    EXPECT_EQ(Journal,
              (std::vector<std::string>{"server.Update", "client.UpdateData", "client.UpdateInput",
                                        "server.GetReceiveMessage", "client.OnReveiveMessage(10)",
                                        "server.GetReceiveMessage", "client.OnReveiveMessage(4096)",
                                        "server.GetReceiveMessage", "client.GetSendMessage",
                                        "server.SendOutMessage(4)", "client.GetSendMessage"}));
    // Two held messages take three reads, because the pump asks again until there is nothing more;
    // the client's one message takes two reads in the same way.
    EXPECT_EQ(Server()->Offered, (std::vector<int>{4096, 4096, 4096}));
    EXPECT_EQ(Client()->Offered, (std::vector<int>{4096, 4096}));
    ASSERT_EQ(Client()->Given.size(), 2u);
    EXPECT_EQ(Client()->Given[0], std::string("103 182 5", 10));
    EXPECT_EQ(Client()->Given[1], full);
    ASSERT_EQ(Server()->Given.size(), 1u);
    EXPECT_EQ(Server()->Given[0], std::string("105", 4));
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(Entry, PumpSizeFailuresEndTheFrame)
{
    // nBlock is the size of the held message, 0 for none. nLie replaces the count that the double
    // returns, and -1 leaves it alone. The pump refuses a message larger than its 4096 bytes, and
    // also one whose returned count differs from the reported size: 9 returned for 10 bytes fails
    // although both would fit.
    struct Case {
        bool bReceive;
        size_t nBlock;
        int nLie;
        const char* pszText;
    } cases[] = {
        {true, 4097, -1, "Received Message: Buffer size not enough!(nSizeReceive=0 nSize=4097)"},
        {true, 10, 9, "Received Message: Buffer size not enough!(nSizeReceive=9 nSize=10)"},
        {true, 0, 5000, "Received Message: Buffer size not enough!(nSizeReceive=5000 nSize=0)"},
        {false, 4097, -1, "Sended Message: Buffer size not enough!(nSizeSend=0 nSize=4097)"},
        {false, 10, 11, "Sended Message: Buffer size not enough!(nSizeSend=11 nSize=10)"},
    };
    CMJEntry& entry = Both();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        DOUBLE_CONTROL* holder = c.bReceive ? Server() : Client();
        holder->Held.clear();
        if (c.nBlock) holder->Held.push_back(Block(c.nBlock, 'x'));
        holder->nLieReturn = c.nLie;
        Log.Lines.clear();
        try {
            entry.Update();
            ADD_FAILURE() << "no throw";
        } catch (const CTextException& e) {
            EXPECT_STREQ(e.Text(), c.pszText);
        }
        // One log line together with the caught exception shows that Update logs the failure and
        // still passes it to its caller.
        EXPECT_EQ(Log.Lines, (std::vector<std::string>{"CMJEntry::Update catch exception!"}));
        // Put back by hand so that neither a held message nor a false count reaches the next case,
        // which may use the other double.
        holder->Held.clear();
        holder->nLieReturn = -1;
    }
}

TEST_F(Entry, CreateStopsAtTheFirstMissingField)
{
    CNoService service;
    // Create works through the fields in order and acts between its checks, so a late failure
    // leaves earlier work done: without the server service, the client has already been given its
    // own. The complete case expects ExecuteMode(3), the number of EXECUTE_MATCH.
    struct Case {
        int nMissing; // 0 record, 1 server, 2 client, 3 client service, 4 server service, 5 none
        const char* pszLog;
        std::vector<std::string> journal;
    } cases[] = {
        {0, "CMJEntry::Create pEntryCreate is NULL", {}},
        {1, "CMJEntry::Create pEntryCreate->pIServer is NULL", {}},
        {2, "CMJEntry::Create pEntryCreate->pIClient is NULL", {}},
        {3, "CMJEntry::Create pEntryCreate->pIServiceClient is NULL", {}},
        {4,
         "CMJEntry::Create pEntryCreate->pIServiceServer is NULL",
         {"client.AttachServiceInterface"}},
        {5,
         nullptr,
         {"client.AttachServiceInterface", "server.AttachServiceInterface", "client.ExecuteMode(3)",
          "client.GameOption"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMissing);
        // A new entry for each case, so that pointers stored by an earlier case cannot satisfy the
        // checks at the end.
        CMJEntry entry;
        CRecordingLog log;
        entry.AttachLog(&log);
        CMJServer* pServer = Doubles().pfnLoadServer();
        CMJClient* pClient = Doubles().pfnLoadClient();
        auto record = std::make_unique<EntryCreate>();
        record->pIServer = c.nMissing == 1 ? nullptr : pServer;
        record->pIClient = c.nMissing == 2 ? nullptr : pClient;
        record->pIServiceClient = c.nMissing == 3 ? nullptr : &service;
        record->pIServiceServer = c.nMissing == 4 ? nullptr : &service;
        record->eExecuteMode = EXECUTE_MATCH;
        Journal.clear();
        EXPECT_EQ(entry.Create(c.nMissing == 0 ? nullptr : record.get()), c.nMissing == 5 ? 1 : 0);
        EXPECT_EQ(Journal, c.journal);
        if (c.pszLog)
            EXPECT_EQ(log.Lines, (std::vector<std::string>{c.pszLog}));
        else
            EXPECT_TRUE(log.Lines.empty());
        // What was set before the missing field stays set.
        EXPECT_EQ(entry.GetServerInterface(), c.nMissing >= 2 ? pServer : nullptr);
        // The client is stored one step after the server: case 2 is the one that lacks it, so it
        // is set from case 3 on.
        EXPECT_EQ(entry.GetClientInterface(), c.nMissing >= 3 ? pClient : nullptr);
        Doubles().pfnReleaseServer(pServer);
        Doubles().pfnReleaseClient(pClient);
    }
}

TEST_F(Entry, ForwardersWithoutTheirObjects)
{
    CMJEntry& entry = m_Entry;
    // With neither object attached the entry reports that the game has quit, so a loop waiting for
    // this answer would end.
    EXPECT_EQ(entry.IsQuitGame(), 1);
    EXPECT_EQ(entry.IsRedrawRequested(), 0);
    EXPECT_EQ(entry.Connect("1.2.3.4", 80), 0);
    EXPECT_EQ(entry.SendOutMessage("105", 4), 0);
    EXPECT_EQ(entry.OnInitial(), 0);
    EXPECT_EQ(entry.ExecuteMode(2), 0);
    entry.Update();
    entry.UpdateGraphic();
    entry.ClearRedrawRequest();
    entry.GUIMessageCallback(2, 0, 0);
    entry.OnSetFocus();
    entry.OnKillFocus();
    entry.OnQuitGame();
    entry.OnExit();
    entry.OnAccount_NicknameReceived("a", "b");
    entry.OnGameServerAddressReceived("1.2.3.4", 80);
    entry.OnEncodenicknameReceived("x");
    entry.OnPhotoGraphicReceived(1, nullptr);
    entry.OnAvatarLayerReceived(1, 0, 0, 0, nullptr, 0, nullptr);
    entry.OnAvatarReceived(1);
    // Of the calls above, OnInitial and ExecuteMode leave a log line; the others return without
    // one.
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"CMJEntry::OnInitial: m_pIServer is NULL!",
                                                   "CMJEntry::ExecuteMode m_pIClient is NULL"}));
    // A null address is logged even though no server is attached, whereas the valid address above
    // failed without a line.
    EXPECT_EQ(entry.Connect(nullptr, 80), 0);
    EXPECT_EQ(Log.Lines.back(), "CMJEntry::Connect ip is NULL");
}

TEST_F(Entry, QuitNeedsBothFlags)
{
    CMJEntry& entry = Both();
    // The columns are the client's flag, the server's flag and the expected answer; one side alone
    // does not end the game.
    int cases[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (auto& c : cases) {
        Client()->nQuit = c[0];
        Server()->nQuit = c[1];
        EXPECT_EQ(entry.IsQuitGame(), c[2]) << c[0] << c[1];
    }
}

TEST_F(Entry, ConnectTellsTheClientOnlyOnSuccess)
{
    CMJEntry& entry = Both();
    EXPECT_EQ(entry.Connect("10.0.0.1", 5000), 1);
    EXPECT_EQ(Journal, (std::vector<std::string>{"server.Connect(10.0.0.1:5000)",
                                                 "client.OnGameServerConnected"}));
    Journal.clear();
    // When the server refuses, the client must not hear of a connection, and the entry logs the
    // address and port instead.
    Server()->nConnect = 0;
    EXPECT_EQ(entry.Connect("10.0.0.1", 5000), 0);
    EXPECT_EQ(Journal, (std::vector<std::string>{"server.Connect(10.0.0.1:5000)"}));
    EXPECT_EQ(Log.Lines, (std::vector<std::string>{"CMJServer::Connect(10.0.0.1, 5000) fail"}));
}

TEST_F(Entry, GuardsLogAndThrowOn)
{
    CMJEntry& entry = Both();
    // The two kinds make the doubles throw different things. OnSetFocus words its log line
    // differently for the second kind, while Connect uses one text for both; either way the
    // exception reaches the caller.
    for (int nKind : {1, 2}) {
        Client()->nThrow = Server()->nThrow = nKind;
        EXPECT_ANY_THROW(entry.OnSetFocus());
        EXPECT_ANY_THROW(entry.Connect("10.0.0.1", 5000));
    }
    EXPECT_EQ(Log.Lines,
              (std::vector<std::string>{"CMJEntry::OnSetFocus catch exception!",
                                        "CMJEntry::Connect(10.0.0.1 5000) catch exception!",
                                        "CMJEntry::OnSetFocus catch unknow exception!",
                                        "CMJEntry::Connect(10.0.0.1 5000) catch exception!"}));
}

TEST_F(Entry, OnInitialStopsAtTheFailingObject)
{
    CMJEntry& entry = Both();
    // The server is initialised first, so its failure returns 0 before the client is called, as
    // the journal with one entry shows.
    Server()->nOnInitial = 0;
    EXPECT_EQ(entry.OnInitial(), 0);
    EXPECT_EQ(Journal, (std::vector<std::string>{"server.OnInitial"}));
    Server()->nOnInitial = 1;
    Client()->nOnInitial = 0;
    EXPECT_EQ(entry.OnInitial(), 0);
    EXPECT_EQ(Log.Lines,
              (std::vector<std::string>{"CMJEntry::OnInitial: CMJServer::OnInitial fail!",
                                        "CMJEntry::OnInitial: CMJClient::OnInitial fail!"}));
    Client()->nOnInitial = 1;
    EXPECT_EQ(entry.OnInitial(), 1);
}

// InitKernel and ReleaseKernel on the global entry, through real loads of the doubles.
class Kernel : public Entry {
protected:
    void SetUp() override
    {
        Entry::SetUp();
        // InitKernel takes the mode, the option string and the room names from these globals, so
        // they must be set before it is called. EXECUTE_JOIN reaches the client as ExecuteMode(2).
        g_eExecuteMode = EXECUTE_JOIN;
        std::snprintf(g_szGameOption, sizeof g_szGameOption, "%s", FixtureOption().c_str());
        std::strcpy(g_szZoneName, "East");
        std::strcpy(g_szHallName, "Red");
    }
    void TearDown() override
    {
        // Must come before the base TearDown, because releasing the kernel's objects writes to the
        // journal that the base detaches. It also runs when the test has already released the
        // kernel or never started it fully, so ReleaseKernel has to bear repeated calls.
        ReleaseKernel();
        g_szGameOption[0] = '\0';
        g_eExecuteMode = EXECUTE_NONE;
        Entry::TearDown();
    }
    static std::string FixtureOption()
    {
        std::ifstream in(ZARN_SOURCE_DIR "/peers/lobby/GameOption.txt");
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(Kernel, BindsAttachesAndStarts)
{
    ASSERT_EQ(InitKernel("Rovask", "ZarnClient"), 0) << ErrorFileText();
    // Each object gets its log straight after it is loaded, the server first. The steps of Create
    // follow, and the two OnInitial calls come last, once services, mode and options are in place.
    EXPECT_EQ(Journal, (std::vector<std::string>{
                           "server.LoadServer", "server.AttachLog", "client.LoadClient",
                           "client.AttachLog", "client.AttachServiceInterface",
                           "server.AttachServiceInterface", "client.ExecuteMode(2)",
                           "client.GameOption", "server.OnInitial", "client.OnInitial"}));
    EXPECT_EQ(Server()->pLog, static_cast<CLogW32*>(&g_ServerLog));
    EXPECT_EQ(Client()->pLog, static_cast<CLogW32*>(&g_ClientLog));
    EXPECT_EQ(g_MJEntry.GetLog(), static_cast<CLogW32*>(&g_EntryLog));
    EXPECT_EQ(Server()->pService, static_cast<CMJService*>(&ServiceObject()));
    EXPECT_EQ(Client()->pService, static_cast<CMJService*>(&ServiceObject()));
    EXPECT_EQ(Client()->strZone, "East");
    EXPECT_EQ(Client()->strHall, "Red");
    EXPECT_EQ(Client()->strTableName, "MyTable");
    EXPECT_EQ(Client()->nOptionCount, 82);

    // The pump runs between the loaded objects.
    Server()->Held = {std::string("1 2", 4)};
    Journal.clear();
    g_MJEntry.Update();
    EXPECT_EQ(Client()->Given, (std::vector<std::string>{std::string("1 2", 4)}));
    EXPECT_EQ(g_MJEntry.IsQuitGame(), 0);

    Journal.clear();
    ReleaseKernel();
    EXPECT_EQ(Journal, (std::vector<std::string>{"server.ReleaseServer", "client.ReleaseClient"}));
    // The entry has let go of both objects, so it answers 1 again as a bare entry does, after the
    // 0 it gave while they were attached.
    EXPECT_EQ(g_MJEntry.IsQuitGame(), 1);
}

TEST_F(Kernel, FailuresToBind)
{
    EXPECT_EQ(InitKernel(nullptr, "ZarnClient"), kFail);
    EXPECT_EQ(InitKernel("Rovask", ""), kFail);

    // InitKernel adds ".dll" to the name it is given, as the logged text shows. The ReleaseKernel
    // after a failed attempt clears what that attempt left, so that the next one starts afresh.
    EXPECT_EQ(InitKernel("Missing", "ZarnClient"), kFail);
    EXPECT_NE(ErrorFileText().find("InitKernel: LoadLibrary(Missing.dll) fail"), std::string::npos);
    ReleaseKernel();

    EXPECT_EQ(InitKernel("NoLoader", "ZarnClient"), kFail);
    EXPECT_NE(ErrorFileText().find("InitKernel: LoadServer not found in NoLoader.dll"),
              std::string::npos);
    ReleaseKernel();

    Journal.clear();
    // Makes the client's loader return no object at a point where the server object already
    // exists.
    Client()->bNullObject = true;
    EXPECT_EQ(InitKernel("Rovask", "ZarnClient"), kFail);
    ReleaseKernel();
    // The server object that was made is released at exit all the same.
    EXPECT_EQ(Journal.back(), "server.ReleaseServer");
    Client()->bNullObject = false;

    // Here both objects load and the client's OnInitial fails, which InitKernel also reports as
    // kFail; TearDown does the release.
    Client()->nOnInitial = 0;
    EXPECT_EQ(InitKernel("Rovask", "ZarnClient"), kFail);
}

TEST_F(Kernel, MalformedOptionStringPassesThrough)
{
    // Six tokens are present, so the parser stops at the seventh and throws the text that belongs
    // to that place.
    std::strcpy(g_szGameOption, "0 1 2 0 1 1");
    try {
        InitKernel("Rovask", "ZarnClient");
        ADD_FAILURE() << "no throw";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "Format 5 error!");
    }
    std::string text = ErrorFileText();
    // The search begins at the comma because the record's address stands before it and cannot be
    // known here. The parser logs first and throws on to InitKernel, which adds its own line and
    // lets the exception pass, hence the order checked below.
    size_t nParse = text.find(", 0 1 2 0 1 1) catch exception!\r\n");
    size_t nKernel = text.find("InitKernel(Rovask, ZarnClient) catch exception!\r\n");
    EXPECT_NE(nParse, std::string::npos) << text;
    EXPECT_NE(nKernel, std::string::npos) << text;
    EXPECT_LT(nParse, nKernel);
}
