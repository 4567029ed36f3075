// The whole system as a player meets it, in separate processes: the real program on the headless
// backend (its clock moves on whenever it sleeps, so it runs as fast as it can) with all its
// libraries, the stand-in lobby with a join session and the stand-in server in table mode with
// three simulated players, in real time. The headless script holds on lines of the server's
// log, so the program acts at the moments the game reaches. In the long run the local player
// presses Auto and the server plays the local seat; the client still runs the seating, every
// deal, every flower it shows, every money result and the quit question of the window's close.
// In a shorter one the player plays with the keys. Then the server goes away at chosen points of
// a hand. Under the sanitizer build (make test-asan) every run must end cleanly with nothing
// reported.
#include "support/ProgramInstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using ztest::ChildProcess;
using ztest::MsSince;
using ztest::SteadyClock;

// The option bar's Auto button (the bar sits at the table's top left corner).
const std::string kPressAuto = "down left 165 77\nup left 165 77\n";
// A key held long enough for the program's key poll (every 50 ms of its clock) to see it, then
// left up as long.
std::string Press(const std::string& key, int holdMs = 200)
{
    const std::string hold = "wait " + std::to_string(holdMs) + "\n";
    return "key down " + key + "\n" + hold + "key up " + key + "\n" + hold;
}
// A wait that outlasts every run: the program ends only through its own quit.
const std::string kHold = "wait 100000000\n";
// Real milliseconds a run may take at most: the sanitizer build is ten times slower, and the
// machine may be busy (the test's own time-out is 300 s).
constexpr int kRunMs = 240000;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l == prefix || l.starts_with(prefix + " ");
    }));
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.Make("tilmora-e2e-", ztest::ProgramInstall::RealClient(),
                                 ztest::ProgramInstall::Data::Everything));
    }

    // Starts the server in table mode with the options given, the lobby, and the program with
    // the script, in which {log} stands for the server's log and {events} for a file the test
    // writes "killed" into once it has killed the server.
    void Start(const std::vector<std::string>& options, std::string script)
    {
        for (const auto& [name, path] : {std::pair<std::string, std::string>{"{log}", Log()},
                                         {"{events}", install.Path("events.txt")}})
            for (size_t at = script.find(name); at != std::string::npos; at = script.find(name))
                script.replace(at, name.size(), path);
        install.Write("script.txt", script);
        std::vector<std::string> args = {"--table", "--log", Log(), "--timeout", "30000"};
        args.insert(args.end(), options.begin(), options.end());
        const int port = install.StartServer(server, args);
        ASSERT_GT(port, 0);
        ASSERT_TRUE(install.StartLobby(lobby, port));
        ASSERT_TRUE(install.StartProgram(program, install.HeadlessEnv(install.Path("script.txt")),
                                         install.Path("stderr.txt")));
    }

    std::string Log() const { return install.Path("server.txt"); }
    std::vector<std::string> LogLines() const { return Lines(install.Read("server.txt")); }

    // Waits for the program's end; its exit status.
    int ProgramStatus()
    {
        const int status = program.Wait(kRunMs);
        lobby.Stop(3000);
        return status;
    }

    // Nothing the sanitizers report, and no box.
    void ExpectCleanRun()
    {
        const std::string errors = install.Read("stderr.txt");
        for (const char* report :
             {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            EXPECT_EQ(errors.find(report), std::string::npos) << errors;
        EXPECT_EQ(install.Read("boxes.txt"), "");
    }

    // The last lines of the program's error file, for a failure's message.
    std::string ErrorTail() const
    {
        const std::string text = install.ErrorFile();
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }

    ztest::ProgramInstall install;
    ChildProcess server, lobby, program;
};

TEST_F(EndToEnd, TenSeededHandsPlayToTheEndAndTheWindowsCloseLeavesThroughTheQuestion)
{
    // Auto once the client has seated the table; Escape now and then closes a money result
    // before its countdown does. After the last hand the window closes while the game still
    // runs, so the quit question comes and Space (its OK) confirms it.
    const auto start = SteadyClock::now();
    Start({"--seed", "7", "--hands", "10"},
          "focus on\nuntil {log} C: 103 119\n" + kPressAuto + "loop\n" + Press("ESCAPE", 100) +
              "wait 1000\nrepeat {log} S: 103 200\nwait 2000\nclose\nwait 2000\n" + Press("SPACE") +
              kHold);
    EXPECT_EQ(ProgramStatus(), 0) << ErrorTail();
    EXPECT_EQ(server.Wait(5000), 0);
    ExpectCleanRun();

    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(CountPrefix(log, "C: 103 136"), 1);
    for (int hand = 1; hand <= 10; ++hand)
        EXPECT_EQ(CountPrefix(log, "END " + std::to_string(hand) + " RESULT"), 1) << hand;
    // Every deal's scene ran to its end and every money result was closed.
    EXPECT_EQ(CountPrefix(log, "C: 103 120"), 10);
    EXPECT_EQ(CountPrefix(log, "C: 103 134"), 10);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "C: 105");
    RecordProperty("run_ms", MsSince(start));
}

TEST_F(EndToEnd, TheLocalPlayerPlaysTwoHandsWithEscapeAndSpace)
{
    // Over and over: Escape (takes the keys from the chat line, which holds them at first, and
    // passes on an offered claim), then Space (discards the highlighted drawn tile on the own
    // turn, takes the focused action of a choice, closes a money result). Out of turn both do
    // nothing the server could refuse.
    Start({"--seed", "5", "--hands", "2"},
          "focus on\nuntil {log} C: 103 119\nloop\n" + Press("ESCAPE", 60) + Press("SPACE", 60) +
              "repeat {log} S: 103 200\nwait 2000\nclose\nwait 2000\n" + Press("SPACE") + kHold);
    EXPECT_EQ(ProgramStatus(), 0) << ErrorTail();
    EXPECT_EQ(server.Wait(5000), 0);
    ExpectCleanRun();

    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(CountPrefix(log, "C: 103 136"), 0);
    EXPECT_EQ(CountPrefix(log, "END 1 RESULT"), 1);
    EXPECT_EQ(CountPrefix(log, "END 2 RESULT"), 1);
    EXPECT_GE(CountPrefix(log, "C: 103 122"), 2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "C: 105");
}

// The rows of the option bar's message history (left, top, right, bottom) in a screenshot, and
// the most rows one line of its text takes.
constexpr int kHistory[4] = {4, 4, 236, 44};
constexpr int kHistoryLineRows = 16;

// A screenshot the program wrote (F12): a 24- or 32-bit BMP; red(x, y) tells a red pixel.
class Shot {
public:
    explicit Shot(const std::string& bytes) : m_bytes(bytes)
    {
        if (m_bytes.size() < 54 || m_bytes.compare(0, 2, "BM") != 0) return;
        m_nOffset = Field(10, 4);
        m_nWidth = Field(18, 4);
        const int32_t height = static_cast<int32_t>(Field(22, 4));
        m_bBottomUp = height > 0;
        m_nHeight = height < 0 ? -height : height;
        m_nBytes = Field(28, 2) / 8;
        m_nPitch = (m_nWidth * m_nBytes + 3) & ~3u;
    }
    bool Valid() const
    {
        return (m_nBytes == 3 || m_nBytes == 4) && m_nWidth >= 800 && m_nHeight >= 600 &&
               m_nOffset + static_cast<size_t>(m_nPitch) * m_nHeight <= m_bytes.size();
    }
    // The pixel as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        const size_t row = m_bBottomUp ? m_nHeight - 1 - y : y;
        const size_t at = m_nOffset + row * m_nPitch + static_cast<size_t>(x) * m_nBytes;
        const auto channel = [&](int i) { return static_cast<uint8_t>(m_bytes[at + i]); };
        return static_cast<uint32_t>(channel(2)) << 16 | channel(1) << 8 | channel(0);
    }
    bool Red(int x, int y) const
    {
        const uint32_t p = Pixel(x, y);
        return (p >> 16) >= 200 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80;
    }
    // True when the rectangle holds more than one colour (something is drawn on its ground).
    bool Drawn(int left, int top, int right, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Pixel(x, y) != Pixel(left, top)) return true;
        return false;
    }
    // The runs of history rows that hold red text, each as its number of rows.
    std::vector<int> RedHistoryLines() const
    {
        std::vector<int> runs;
        bool inRun = false;
        for (int y = kHistory[1]; y < kHistory[3]; ++y) {
            int reds = 0;
            for (int x = kHistory[0]; x < kHistory[2]; ++x) reds += Red(x, y) ? 1 : 0;
            if (reds > 0 && !inRun) runs.push_back(0);
            if (reds > 0) ++runs.back();
            inRun = reds > 0;
        }
        return runs;
    }

private:
    uint32_t Field(size_t at, int size) const
    {
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(m_bytes[at + i]);
        return v;
    }
    std::string m_bytes;
    size_t m_nOffset = 0;
    uint32_t m_nWidth = 0, m_nHeight = 0, m_nBytes = 0, m_nPitch = 0;
    bool m_bBottomUp = true;
};

// Where the server goes: once its log holds the nth line that is `line` or begins with it and a
// blank. The script waits for `ready` first (and presses Auto then, when asked); with bQuestion
// the window is closed before the server goes, so the quit question is open.
struct KILL_POINT {
    const char* pszName;
    int nSeed;
    bool bAuto;
    const char* pszReady;
    const char* pszLine;
    int nNth;
    bool bQuestion = false;
};

void PrintTo(const KILL_POINT& point, std::ostream* out) { *out << point.pszName; }

// The kth message the server sends, k (30-180: the first two hands) drawn from the seed by the
// generator whose sequence the language fixes.
KILL_POINT SeededPoint(const char* pszName, int nSeed)
{
    std::mt19937 draw(static_cast<uint32_t>(nSeed));
    return {pszName, nSeed, true, "C: 103 119", "S:", static_cast<int>(30 + draw() % 151), false};
}

const KILL_POINT kKillPoints[] = {
    {"WhileTheSeatsAreThrown", 1, false, "S: 103 152", "S: 103 175", 1},
    {"DuringTheDeal", 3, true, "C: 103 119", "S: 103 179", 1},
    {"OnTheOwnTurnBeforeTheDiscard", 5, false, "C: 103 119", "S: 103 228", 1},
    {"OnAPung", 7, true, "C: 103 119", "S: 103 186", 1},
    {"AtTheMoneyResult", 7, true, "C: 103 119", "S: 103 198", 1},
    {"AsTheSecondHandStarts", 2, true, "C: 103 119", "S: 103 153", 2},
    {"WithTheQuitQuestionOpen", 6, false, "C: 103 119", "S: 103 228", 1, true},
    SeededPoint("AtASeededMessage11", 11),
    SeededPoint("AtASeededMessage12", 12),
    SeededPoint("AtASeededMessage13", 13),
};

class ServerGoes : public EndToEnd, public ::testing::WithParamInterface<KILL_POINT> {
protected:
    // Kills the server once its log holds the point's line and the program has taken its first
    // screenshot; false when that never came.
    bool KillAt(const KILL_POINT& point)
    {
        const auto start = SteadyClock::now();
        while (MsSince(start) < kRunMs && program.Running()) {
            if (CountPrefix(LogLines(), point.pszLine) >= point.nNth &&
                Shot(ztest::ReadWholeFile(ShotPath(0))).Valid()) {
                server.Kill();
                server.Wait(3000);
                install.Write("events.txt", "killed\n");
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::string ShotPath(int n) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "root/Picture/Zarn%04d.bmp", n);
        return install.Path(name);
    }
};

TEST_P(ServerGoes, TheClientShowsOneNoticeAndStaysUsable)
{
    const KILL_POINT& point = GetParam();
    // A screenshot before the server goes and one after; then the player goes on: Auto, a chat
    // line, and the window's close, which leaves at once now that no game runs. With the quit
    // question open its OK leaves.
    const std::string goOn =
        point.bQuestion ? Press("SPACE")
                        : kPressAuto + "text hello\n" + Press("RETURN") + "wait 1000\nclose\n";
    Start({"--seed", std::to_string(point.nSeed), "--hands", "3"},
          "focus on\nuntil {log} " + std::string(point.pszReady) + "\n" +
              (point.bAuto ? kPressAuto : "") +
              (point.bQuestion ? "wait 500\nclose\nwait 500\n" : "") + Press("F12") +
              "until {events} killed\nwait 3000\n" + Press("F12") + goOn + kHold);
    ASSERT_TRUE(KillAt(point)) << ErrorTail();
    EXPECT_EQ(ProgramStatus(), 0) << ErrorTail();
    ExpectCleanRun();

    const Shot before(ztest::ReadWholeFile(ShotPath(0)));
    const Shot after(ztest::ReadWholeFile(ShotPath(1)));
    ASSERT_TRUE(before.Valid());
    ASSERT_TRUE(after.Valid());
    EXPECT_EQ(before.RedHistoryLines().size(), 0u);
    // The quit question shows its text: the box (320 x 150) is centred, its text at (16, 30).
    if (point.bQuestion) EXPECT_TRUE(before.Drawn(256, 255, 544, 315));
    // One red line, the connection's loss, at the end of the history.
    const std::vector<int> lines = after.RedHistoryLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0], kHistoryLineRows);
}

INSTANTIATE_TEST_SUITE_P(Points, ServerGoes, ::testing::ValuesIn(kKillPoints),
                         [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
