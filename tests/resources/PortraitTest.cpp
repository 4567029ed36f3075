// The portrait exchange: the list records, and requests answered by a publisher in another
// process through the shared list.
#include "ResFixture.h"
#include "platform/Ipc.h"
#include "platform/ShmShared.h"
#include "resources/Portrait.h"
#include "resources/VekRes.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The publisher process, driven line by line.
class Publisher {
public:
    // Forks the publisher with a pipe on each side: `in` becomes its standard input and `out` its
    // standard output. It inherits this process's environment through execl, so TILMORA_SHM_SCOPE
    // has to be set before this call. The result tells only that pipes and fork worked; if the
    // exec fails, the child leaves with 127 and the next Send fails.
    bool Start()
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The child must not keep the writing end of its own input: while a copy is open,
            // fgets would never see the end of input, and Stop relies on that.
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            execl(PORTRAIT_PUBLISHER, PORTRAIT_PUBLISHER, nullptr);
            // _exit rather than exit, so the forked copy of the test program runs none of its exit
            // handlers and flushes none of its buffers.
            _exit(127);
        }
        // The parent drops the child's ends too; with out[1] closed here, a read on m_from returns
        // 0 once the child has gone, instead of waiting on.
        close(in[0]);
        close(out[1]);
        m_to = in[1];
        m_from = out[0];
        return m_pid > 0;
    }
    // Sends one command and waits (at most 5 s) for its "ok".
    bool Send(const std::string& line)
    {
        std::string l = line + "\n";
        if (write(m_to, l.data(), l.size()) != ssize_t(l.size())) return false;
        std::string got;
        // The answer may come in pieces, so chunks are gathered up to the newline. The publisher
        // prints "ok" after PostBitmap has returned, so a true result means the command has been
        // carried out.
        while (got.find('\n') == std::string::npos) {
            pollfd p{m_from, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            char c[64];
            ssize_t n = read(m_from, c, sizeof c);
            if (n <= 0) return false;
            got.append(c, size_t(n));
        }
        return got == "ok\n";
    }
    // Ends the publisher the orderly way: closing m_to ends its input, its loop finishes and main
    // returns, so its normal exit work runs. It gets 200 rounds of 10 ms, about 2 s, before
    // SIGKILL. m_pid goes back to -1 once the child is reaped, so a second Stop, or the destructor
    // after Stop or Kill, does nothing, and Start may be called again.
    void Stop()
    {
        if (m_pid <= 0) return;
        close(m_to);
        close(m_from);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Ends the process the hard way: nothing of it runs on.
    void Kill()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        close(m_to);
        close(m_from);
        m_pid = -1;
    }
    ~Publisher() { Stop(); }

private:
    // Positive while a child is running or not yet reaped; -1 means there is none and the pipe
    // ends are closed or were never opened.
    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
};

// One posted message, with ownership of its picture; a null picture means the request ended
// without one.
struct Arrival {
    uint32_t message;
    uint32_t user;
    std::unique_ptr<DeviceBitmap> picture;
};

// The asking window: collects what the workers post.
struct Window : VekResWindow {
    // Guards arrivals, which the workers' threads fill through Post while the test's thread waits
    // in Next.
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Arrival> arrivals;
    // Set to false to play a window that has gone: Post then refuses whatever comes.
    bool alive = true;

    Window() : VekResWindow{&Window::Post, nullptr} {}
    // Called by a worker: w carries the user's id and l the bitmap's address, or 0. Returning 1
    // takes over the bitmap, which the Arrival then frees; returning 0 leaves it with the caller.
    static int Post(VekResWindow* self, uint32_t message, uintptr_t w, intptr_t l)
    {
        auto* win = static_cast<Window*>(self);
        std::lock_guard<std::mutex> g(win->mutex);
        if (!win->alive) return 0;
        win->arrivals.push_back(
            {message, uint32_t(w),
             std::unique_ptr<DeviceBitmap>(reinterpret_cast<DeviceBitmap*>(l))});
        win->cv.notify_all();
        return 1;
    }
    // Takes the oldest arrival, waiting up to 5 s for one. On a timeout it returns false and
    // leaves *out as it was.
    bool Next(Arrival* out)
    {
        std::unique_lock<std::mutex> g(mutex);
        if (!cv.wait_for(g, std::chrono::seconds(5), [this] { return !arrivals.empty(); }))
            return false;
        *out = std::move(arrivals.front());
        arrivals.pop_front();
        return true;
    }
};

// Numbers the cases within this process. Together with the process id in the scope it keeps the
// shared objects of cases, and of test programs running side by side, apart.
int g_Case = 0;
// Every case's own scope begins with the build's.
const std::string g_BaseScope = ZARN_SHM_TAG;

// Plays both ends of the exchange. Request asks as the program does, the lobby link's callbacks
// record what is posted and may answer through m_answer, and the publisher process puts the
// entries into the list. The picture then reaches m_window from a worker thread.
class PortraitTest : public ::testing::Test {
protected:
    // The order matters: the scope and the portrait folder are set before the publisher is forked,
    // since it takes its environment from here, and before the list is mapped. m_view opens last
    // because it looks at a list that must already exist.
    void SetUp() override
    {
        std::string scope =
            g_BaseScope + "vt" + std::to_string(getpid()) + "_" + std::to_string(++g_Case) + "_";
        setenv("TILMORA_SHM_SCOPE", scope.c_str(), 1);
        UnmapPortraitList();
        m_root = MakeTempFolder("portrait");
        m_portraits = m_root + "/portraits";
        std::filesystem::create_directories(m_portraits);
        setenv("TILMORA_PORTRAIT_DIR", m_portraits.c_str(), 1);
        ASSERT_NE(getcwd(m_old, sizeof m_old), nullptr);
        ASSERT_EQ(chdir(m_root.c_str()), 0);
        // The widths tell the sources apart: character code 1205 is answered by bitmap 11205,
        // which is 7 pixels wide, while the portrait files of the cases use other widths.
        LibFolder(m_root, "DoZoda").Bmp(11205, 7).Bmp(11200, 8);
        // Drops libraries that an earlier case may have loaded from its own folder, which has been
        // removed since.
        for (int k = 0; k < RES_KINDS; ++k) TheVekRes().FreeResDll(k);
        // Looks every 10 ms, 30 times, so an unanswered request gives up after about 0.3 s.
        SetPortraitPolling(10, 30);
        static const PortraitLobbyLink link = {&Find, &PostToLobby, nullptr};
        s_self = this;
        SetPortraitLobbyLink(&link);
        ASSERT_TRUE(m_publisher.Start());
        ASSERT_TRUE(MapPortraitList());
        ASSERT_TRUE(m_view.Open(ShmUserName("VEKRES_USERINFO"), sizeof(InfoList)));
    }
    // Waits up to 5 s for the workers first, because they still use the window, the lobby link and
    // the list that are taken down below. The working directory is restored before the temporary
    // tree is removed.
    void TearDown() override
    {
        for (int i = 0; i < 500 && RunningPortraitWorkers() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(RunningPortraitWorkers(), 0);
        m_publisher.Stop();
        SetPortraitLobbyLink(nullptr);
        SetPortraitPolling(100, 100);
        m_view.Close();
        UnlinkPortraitList();
        UnmapPortraitList();
        (void)chdir(m_old);
        RemoveTree(m_root);
        for (int k = 0; k < RES_KINDS; ++k) TheVekRes().FreeResDll(k);
    }

    static int Find(void*) { return s_self->m_lobby ? 1 : 0; }
    // Records the request and runs m_answer on the spot, so a published answer is in the list
    // before the post returns.
    static int PostToLobby(void*, uint32_t message, uintptr_t w, intptr_t l)
    {
        s_self->m_requests.push_back({message, uint32_t(w), int(l)});
        if (s_self->m_answer) s_self->m_answer(uint32_t(w), int(l));
        return 1;
    }

    // A portrait file of the given width.
    std::string Portrait(const std::string& name, int width, const std::string& folder = "")
    {
        std::string path = (folder.empty() ? m_portraits : folder) + "/" + name;
        WriteFile(path, BmpBytes(width, 0x00FF00));
        return path;
    }
    // Returns once the publisher has confirmed, so the entry is in the list by then. The path must
    // hold no blank, since the publisher reads it as one word; an empty path goes out as "-".
    void Publish(uint32_t id, uint32_t code, const std::string& path, int count)
    {
        ASSERT_TRUE(m_publisher.Send("post " + std::to_string(id) + " " + std::to_string(code) +
                                     " " + (path.empty() ? "-" : path) + " " +
                                     std::to_string(count)));
    }
    // Asks for a portrait under the library's lock. The call itself must return no picture, as
    // that comes later through m_window. The state starts at 7 so that a call which leaves it
    // alone shows up; the cases expect -1 for a request under way and 0 when nothing was asked.
    int Request(uint32_t id, int mode)
    {
        int result = 7;
        VekResGuard guard;
        EXPECT_EQ(TheVekRes().GetUserHead(id, &result, &m_window, LM_PHOTO_ARRIVAL, mode), nullptr);
        return result;
    }
    // Reads the id of slot i from the raw mapping: a 4-byte head, then 268 bytes for each entry
    // with the id first. Slot 3, for example, starts at 4 + 3 * 268 = 808. An id of 0 marks a free
    // slot.
    uint32_t EntryId(int i)
    {
        uint32_t v;
        std::memcpy(&v, m_view.Data() + 4 + 268 * i, 4);
        return v;
    }

    struct Req {
        uint32_t message, user;
        int mode;
    };
    // The running case, for the link's callbacks, which are plain functions without an object.
    static PortraitTest* s_self;
    std::string m_root, m_portraits;
    char m_old[4096] = {};
    Publisher m_publisher;
    // A second mapping of the list, used to look at its bytes, and write them, past the library's
    // own functions.
    CShmRegion m_view;
    Window m_window;
    bool m_lobby = true;
    std::vector<Req> m_requests;
    // What the lobby does on a request, given user and mode; left empty, the request is only
    // recorded and nobody answers.
    std::function<void(uint32_t, int)> m_answer;
};
PortraitTest* PortraitTest::s_self = nullptr;

TEST_F(PortraitTest, AnswerPublishedOnRequestArrivesAndItsFileGoes)
{
    std::string file = Portrait("u5.bmp", 3);
    m_answer = [&](uint32_t id, int) { Publish(id, 0, file, 0); };
    EXPECT_EQ(Request(5, 0), -1);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].message, 2022u);
    EXPECT_EQ(m_requests[0].user, 5u);
    EXPECT_EQ(m_requests[0].mode, 0);
    Arrival a;
    ASSERT_TRUE(m_window.Next(&a));
    EXPECT_EQ(a.message, LM_PHOTO_ARRIVAL);
    EXPECT_EQ(a.user, 5u);
    ASSERT_NE(a.picture, nullptr);
    EXPECT_EQ(a.picture->width, 3);
    // Checked without waiting for the worker, so the file and the entry have to be gone before the
    // picture is posted.
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(EntryId(0), 0u);
}

// The count tells how many further readers follow the first: with 2, the first two readers leave
// the file and the third deletes it. No m_answer is set, so the entry already in the list has to
// serve all three.
TEST_F(PortraitTest, CachedEntryWithCountTwoIsReadThreeTimes)
{
    std::string file = Portrait("u6.bmp", 4);
    Publish(6, 0, file, 2);
    for (int reader = 0; reader < 3; ++reader) {
        EXPECT_EQ(Request(6, 2), -1);
        Arrival a;
        ASSERT_TRUE(m_window.Next(&a));
        ASSERT_NE(a.picture, nullptr);
        EXPECT_EQ(a.picture->width, 4);
        // The worker must have finished before the file is looked for, and before the next reader
        // starts.
        for (int i = 0; i < 200 && RunningPortraitWorkers() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(FileExists(file), reader < 2) << "after reader " << reader;
    }
}

// The entry carries both a character code and a file. Mode 1 takes the library's bitmap, 7 wide,
// and leaves the file alone; modes 2 and 0 take the file, 5 wide, and use it up, as its count is
// 0.
TEST_F(PortraitTest, CharacterCodeWinsOnlyForTheCurrentPortrait)
{
    struct {
        int mode;
        int width;
        bool kept;
    } cases[] = {{1, 7, true}, {2, 5, false}, {0, 5, false}};
    for (auto& c : cases) {
        std::string file = Portrait("u7.bmp", 5);
        Publish(7, 1205, file, 0);
        EXPECT_EQ(Request(7, c.mode), -1);
        Arrival a;
        ASSERT_TRUE(m_window.Next(&a));
        ASSERT_NE(a.picture, nullptr) << "mode " << c.mode;
        EXPECT_EQ(a.picture->width, c.width) << "mode " << c.mode;
        for (int i = 0; i < 200 && RunningPortraitWorkers() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(FileExists(file), c.kept) << "mode " << c.mode;
        // Clears the way for the next round where the file was kept; removing a file that is
        // already gone is no error here.
        std::filesystem::remove(file);
    }
}

TEST_F(PortraitTest, NoAnswerTimesOutWithAnEmptyPicture)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Request(8, 1), -1);
    Arrival a;
    ASSERT_TRUE(m_window.Next(&a));
    EXPECT_EQ(a.user, 8u);
    EXPECT_EQ(a.picture, nullptr);
    // One round less than the 30 of 10 ms is demanded, 290 ms, since the wait need not follow the
    // last look.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29 * 10));
}

// The list has ten slots, so id 11 lands in slot 0 over id 1, while slots 1 to 9 keep ids 2 to 10.
// The publisher is still using the list when it is unmapped here, so the new mapping finds the
// same entries.
TEST_F(PortraitTest, EleventhEntryOverwritesTheFirstAndEntriesSurviveANewMapping)
{
    for (uint32_t id = 1; id <= 11; ++id) Publish(id, 0, "", 0);
    EXPECT_EQ(EntryId(0), 11u);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(EntryId(i), uint32_t(i + 1));
    UnmapPortraitList();
    ASSERT_TRUE(MapPortraitList());
    EXPECT_EQ(EntryId(0), 11u);
    EXPECT_EQ(EntryId(9), 10u);
}

TEST_F(PortraitTest, FileOutsideThePortraitFolderIsReadButNotDeleted)
{
    std::filesystem::create_directories(m_root + "/elsewhere");
    std::string file = Portrait("keep.bmp", 6, m_root + "/elsewhere");
    // Begins with the portrait folder's own path but leads out of it through "..", so comparing
    // the start of the text would not be enough to tell.
    std::string sneaky = m_portraits + "/../elsewhere/keep.bmp";
    m_answer = [&](uint32_t id, int) { Publish(id, 0, sneaky, 0); };
    EXPECT_EQ(Request(9, 0), -1);
    Arrival a;
    ASSERT_TRUE(m_window.Next(&a));
    ASSERT_NE(a.picture, nullptr);
    EXPECT_EQ(a.picture->width, 6);
    for (int i = 0; i < 200 && RunningPortraitWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(FileExists(file));
}

// A linked folder is followed and accepted if its target lies inside. A path whose last part is
// itself a link is refused even when it points inside, and so is a missing file.
TEST_F(PortraitTest, CheckedPathComesBackResolved)
{
    std::filesystem::create_directories(m_portraits + "/sub");
    std::filesystem::create_directories(m_root + "/elsewhere");
    Portrait("a.bmp", 2);
    Portrait("b.bmp", 2, m_portraits + "/sub");
    Portrait("keep.bmp", 2, m_root + "/elsewhere");
    std::filesystem::create_symlink(m_portraits + "/sub", m_portraits + "/inside");
    std::filesystem::create_symlink(m_root + "/elsewhere", m_portraits + "/outside");
    std::filesystem::create_symlink(m_portraits + "/a.bmp", m_portraits + "/link.bmp");
    // The expected paths are built on the canonical folder, because the temporary folder may
    // itself be reached through a link.
    const std::string real = std::filesystem::canonical(m_portraits).string();
    struct Case {
        std::string path;
        bool inside;
        std::string resolved;
    } cases[] = {
        {m_portraits + "/a.bmp", true, real + "/a.bmp"},
        {m_portraits + "/./sub/../a.bmp", true, real + "/a.bmp"},
        {m_portraits + "/inside/b.bmp", true, real + "/sub/b.bmp"},
        {m_portraits + "/outside/keep.bmp", false, ""},
        {m_portraits + "/../elsewhere/keep.bmp", false, ""},
        {m_portraits + "/link.bmp", false, ""},
        {m_portraits + "/missing.bmp", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Shows that the output is written on success only; a refusal leaves it as it was.
        std::string resolved = "untouched";
        EXPECT_EQ(InsidePortraitFolder(c.path, &resolved), c.inside);
        EXPECT_EQ(resolved, c.inside ? c.resolved : "untouched");
        EXPECT_EQ(InsidePortraitFolder(c.path), c.inside);
    }
}

// The path runs through a link to a folder inside the portrait folder. The file is deleted at its
// real place under "sub", and the link survives.
TEST_F(PortraitTest, FileReachedThroughALinkedFolderIsDeletedWhereItLies)
{
    std::filesystem::create_directories(m_portraits + "/sub");
    std::string file = Portrait("u9.bmp", 4, m_portraits + "/sub");
    std::filesystem::create_symlink(m_portraits + "/sub", m_portraits + "/inside");
    m_answer = [&](uint32_t id, int) { Publish(id, 0, m_portraits + "/inside/u9.bmp", 0); };
    EXPECT_EQ(Request(9, 0), -1);
    Arrival a;
    ASSERT_TRUE(m_window.Next(&a));
    ASSERT_NE(a.picture, nullptr);
    EXPECT_EQ(a.picture->width, 4);
    for (int i = 0; i < 200 && RunningPortraitWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(std::filesystem::is_symlink(m_portraits + "/inside")) << "the link itself stays";
}

TEST_F(PortraitTest, PathWithoutTerminatorIsRefused)
{
    std::string file = Portrait("AAAA", 2);
    // Written straight into the list, as a misbehaving peer would: 256 bytes and no terminator.
    uint8_t* e = m_view.Data() + 4 + 268 * 3;
    // An entry holds the id at 0, the code at 4, 256 bytes of path at 8 and the count at 264,
    // which makes 268. Filling all 256 with 'A' leaves no room for the ending zero.
    uint32_t id = 10, code = 0;
    int32_t count = 0;
    std::memset(e + 8, 'A', 256);
    std::memcpy(e + 4, &code, 4);
    std::memcpy(e + 264, &count, 4);
    // The id goes in last: until then the slot matches no user, so a half-written entry cannot be
    // found.
    std::memcpy(e, &id, 4);
    EXPECT_EQ(Request(10, 0), -1);
    Arrival a;
    ASSERT_TRUE(m_window.Next(&a));
    EXPECT_EQ(a.picture, nullptr);
    // The refused entry is dropped as well, so that it does not meet the next request.
    EXPECT_EQ(EntryId(3), 0u);
    EXPECT_TRUE(FileExists(file));
}

// The stand-in lobby answers over the local inter-process windows, as the program meets it.
TEST_F(PortraitTest, StandInLobbyAnswersTheRequestItIsPosted)
{
    std::string run = m_root + "/run";
    setenv("TILMORA_RUNTIME_DIR", run.c_str(), 1);
    // Takes out the callbacks of SetUp, so the lobby is looked for among the real inter-process
    // windows. The runtime folder is set before the fork so that both processes share it.
    SetPortraitLobbyLink(nullptr);
    std::string fixture = Portrait("fixture.bmp", 5, m_root);
    struct {
        std::string answer;
        int mode;
        int width;
    } cases[] = {{"bmp:" + fixture, 0, 5}, {"char:1205", 1, 7}};
    for (auto& c : cases) {
        pid_t pid = fork();
        if (pid == 0) {
            execl(ZARN_LOBBY, ZARN_LOBBY, "--session", "none", "--portrait", c.answer.c_str(),
                  nullptr);
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        bool up = false;
        // The lobby needs time to open its window; up to 5 s are allowed, and a request made
        // earlier would find no lobby.
        for (int i = 0; i < 500 && !up; ++i) {
            up = IpcFindWindow("DAZEVadi", "VEKZone");
            if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(up);
        // Allows about 3 s instead of 0.3 s, as the answer now comes from a separate program.
        SetPortraitPolling(10, 300);
        EXPECT_EQ(Request(21, c.mode), up ? -1 : 0);
        Arrival a;
        if (up) {
            EXPECT_TRUE(m_window.Next(&a));
            ASSERT_NE(a.picture, nullptr) << c.answer;
            EXPECT_EQ(a.picture->width, c.width) << c.answer;
        }
        kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the loop has reaped the child, this second waitpid returns -1 and nothing more is
        // done. Only 0, a child still running after about 3 s, leads to SIGKILL.
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    // The published copies were the last readers' to delete: the folder is empty again.
    for (int i = 0; i < 200 && RunningPortraitWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::is_empty(m_portraits));
    unsetenv("TILMORA_RUNTIME_DIR");
}

// User id 0 is turned away even with a lobby present, and any user without one. In both cases the
// state is 0, nothing is posted and no worker starts.
TEST_F(PortraitTest, NothingIsAskedWithoutAUserOrALobby)
{
    EXPECT_EQ(Request(0, 1), 0);
    m_lobby = false;
    EXPECT_EQ(Request(11, 1), 0);
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(RunningPortraitWorkers(), 0);
}

TEST_F(PortraitTest, PictureForAGoneWindowIsFreed)
{
    std::string file = Portrait("u12.bmp", 3);
    Publish(12, 0, file, 0);
    // From here on Post returns 0, so the picture stays with the worker and never enters arrivals.
    m_window.alive = false;
    EXPECT_EQ(Request(12, 0), -1);
    for (int i = 0; i < 500 && RunningPortraitWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(RunningPortraitWorkers(), 0);
    EXPECT_TRUE(m_window.arrivals.empty());
}

// The records alone; an InfoList opens the list's events, under a scope of its own.
class PortraitRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string scope =
            g_BaseScope + "vr" + std::to_string(getpid()) + "_" + std::to_string(++g_Case) + "_";
        setenv("TILMORA_SHM_SCOPE", scope.c_str(), 1);
        UnmapPortraitList();
    }
    void TearDown() override
    {
        UnlinkPortraitList();
        UnmapPortraitList();
    }
};

TEST_F(PortraitRecords, ListObjectSetsClearsAndFinds)
{
    InfoList list;
    EXPECT_EQ(list.bInit, 1u);
    // Fills all ten slots; id 5 gets the count 5 % 3 = 2, which the calls of Clear below use up.
    for (uint32_t id = 1; id <= 10; ++id) list.Set(id, id * 100, "p", int(id % 3));
    // With no slot free the first one is taken over, and a null path is stored as an empty one.
    list.Set(77, 0, nullptr, 1);
    EXPECT_EQ(list.Info[0].dwUserID, 77u);
    EXPECT_STREQ(list.Info[0].szPath, "");
    ASSERT_NE(list.Find(5), nullptr);
    EXPECT_EQ(list.Find(5)->dwCharCode, 500u);
    // Clear returns the count as it was before the call. It gives 0 for the call that frees the
    // entry and also for an id that is not there, so 0 alone does not tell the two apart.
    EXPECT_EQ(list.Clear(5), 2); // count 2 -> 1
    EXPECT_EQ(list.Clear(5), 1);
    EXPECT_EQ(list.Clear(5), 0); // freed
    EXPECT_EQ(list.Find(5), nullptr);
    EXPECT_EQ(list.Clear(5), 0);
    std::string long_path(300, 'x');
    list.Set(88, 0, long_path.c_str(), 0); // does not fit: no path rather than a cut one
    EXPECT_STREQ(list.Find(88)->szPath, "");
}

// Copying and assigning take over the request's data but not its event: each object has a handle
// of its own, so no two of them wait on or close the same one.
TEST_F(PortraitRecords, CopiedRequestsKeepTheirOwnEvents)
{
    BigHeadInfo a(5, nullptr, 0x402, 1);
    BigHeadInfo b(a);
    BigHeadInfo c;
    c = a;
    EXPECT_EQ(c.dwUserID, 5u);
    EXPECT_NE(a.hEvent, b.hEvent);
    EXPECT_NE(a.hEvent, c.hEvent);
}

} // namespace

// The life of the shared list across processes: the last user removes the list and its two
// events, and a list left by a process that died serves the next start and goes with it.
class SharedListLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope =
            g_BaseScope + "vl" + std::to_string(getpid()) + "_" + std::to_string(++g_Case) + "_";
        setenv("TILMORA_SHM_SCOPE", m_scope.c_str(), 1);
        UnmapPortraitList();
        ASSERT_EQ(Objects(), 0);
    }
    void TearDown() override
    {
        UnmapPortraitList();
        UnlinkPortraitList();
    }
    // The objects of this case's scope in the system's shared-memory folder.
    int Objects() const
    {
        // The scope ends in "_", so the objects of case 1 are not counted with those of case 12:
        // "_1_" does not occur in "_12_".
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm"))
            if (entry.path().filename().string().find(m_scope) != std::string::npos) ++n;
        return n;
    }
    std::string m_scope;
    Publisher m_lobby;
};

// Three objects stand for the list and its two events. They have to outlast the first user to
// leave, whichever that is, and go with the second. The same Publisher is started again for the
// second round, which Stop allows.
TEST_F(SharedListLife, TheLastOfTheUsersRemovesTheListAndItsEventsInEitherOrder)
{
    for (bool lobbyEndsFirst : {true, false}) {
        SCOPED_TRACE(lobbyEndsFirst ? "lobby ends first" : "program ends first");
        ASSERT_TRUE(m_lobby.Start());
        ASSERT_TRUE(m_lobby.Send("post 5 1205 - 0"));
        ASSERT_TRUE(MapPortraitList());
        EXPECT_EQ(Objects(), 3);
        if (lobbyEndsFirst) {
            m_lobby.Stop();
            EXPECT_EQ(Objects(), 3);
            UnmapPortraitList();
        } else {
            UnmapPortraitList();
            EXPECT_EQ(Objects(), 3);
            m_lobby.Stop();
        }
        EXPECT_EQ(Objects(), 0);
    }
}

TEST_F(SharedListLife, AListLeftByAProcessThatDiedServesTheNextStartAndGoesWithIt)
{
    ASSERT_TRUE(m_lobby.Start());
    ASSERT_TRUE(m_lobby.Send("post 5 1205 - 0"));
    // SIGKILL leaves the process no chance to clean up, so all three objects remain behind.
    m_lobby.Kill();
    EXPECT_EQ(Objects(), 3);

    // The next start takes the list afresh: the dead process's entry is gone, new ones land.
    ASSERT_TRUE(MapPortraitList());
    {
        VekResGuard guard;
        TheVekRes().PostBitmap(7, 1206, nullptr, 0);
    }
    {
        CShmRegion view;
        ASSERT_TRUE(view.Open(ShmUserName("VEKRES_USERINFO"), sizeof(InfoList)));
        InfoList copy;
        // Lays the shared bytes over a fresh object, so Find can be used on a snapshot. Both the
        // copy and the view end with this block, before the list is unmapped and the objects are
        // counted.
        std::memcpy(static_cast<void*>(&copy), view.Data(), sizeof copy);
        EXPECT_EQ(copy.bInit, 1u);
        EXPECT_EQ(copy.Find(5), nullptr);
        ASSERT_NE(copy.Find(7), nullptr);
        EXPECT_EQ(copy.Find(7)->dwCharCode, 1206u);
    }
    UnmapPortraitList();
    EXPECT_EQ(Objects(), 0);
}
