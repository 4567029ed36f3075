// The avatar service and the avatar queue, driven through the stand-in avatar library with a
// clock of the test's own.
#include "host/AvatarQueue.h"
#include "host/QuelbeApi.h"
#include "host/services/ServiceClientW32.h"

#include "support/ErrorFile.h"
#include "support/TempFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// ---- The stand-in library, loaded once ----

struct Library {
    void* handle = nullptr;
    QuelbeApi api;
    void (*reset)() = nullptr;
    void (*setMode)(int, int) = nullptr;
    void (*setPostDelay)(int) = nullptr;
    int (*flushPosts)() = nullptr;
    int (*callCount)(const char*) = nullptr;

    // A failed load or bind returns early and leaves the function pointers below null, which Ready
    // then reports instead of a test calling through them.
    Library()
    {
        // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a test.
        // RTLD_LOCAL keeps the library's names out of the global lookup, so each one is fetched by
        // dlsym.
        handle = dlopen(ZARN_BIN_DIR "/libQuelbe.so", RTLD_NOW | RTLD_LOCAL);
        if (!handle || !BindQuelbe(handle, &api)) return;
        reset = reinterpret_cast<void (*)()>(dlsym(handle, "QuelbeReset"));
        setMode = reinterpret_cast<void (*)(int, int)>(dlsym(handle, "QuelbeSetMode"));
        setPostDelay = reinterpret_cast<void (*)(int)>(dlsym(handle, "QuelbeSetPostDelay"));
        flushPosts = reinterpret_cast<int (*)()>(dlsym(handle, "QuelbeFlushPosts"));
        callCount = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "QuelbeCallCount"));
    }
    bool Ready() const
    {
        return handle && api.GetAvatarListPost && reset && flushPosts && callCount;
    }
};

Library& Quelbe()
{
    // Built on first use and shared by all tests of the process, so modes and call counts would
    // carry over from test to test without the reset in SetUp.
    static Library library;
    return library;
}

// ---- A picture maker that records what it was given ----

struct Made {
    int colorWidth, colorHeight, alphaWidth, alphaHeight;
    uint8_t alphaCentre; // blue of the alpha bitmap at the centre of its first frame
};
std::vector<Made> g_made;
int g_liveCells = 0;

tGraphic FakePicture(const DeviceBitmap* color, const DeviceBitmap* alpha)
{
    // A size of -1 records that no bitmap was given, which keeps it apart from an empty one.
    Made m{color ? color->width : -1, color ? color->height : -1, alpha ? alpha->width : -1,
           alpha ? alpha->height : -1, 0};
    // The sample row is taken within the first 8 rows, the frame height of the animated test
    // picture. For an alpha column of 10 x 32 that is x = 5, y = 4, inside frame 0.
    if (alpha && alpha->width > 0 && alpha->height > 0)
        m.alphaCentre =
            DeviceBitmap::Blue(alpha->At(alpha->width / 2, std::min(alpha->height, 8) / 2));
    g_made.push_back(m);
    ++g_liveCells;
    // The cell is a real allocation holding a null picture, so the code under test has a distinct
    // pointer to pass on and free. Each one must reach FreeFakePicture once for the live count to
    // return to 0.
    return new ZMX_PICTURE*(nullptr);
}

void FreeFakePicture(void* cell)
{
    --g_liveCells;
    delete static_cast<ZMX_PICTURE**>(cell);
}

std::vector<std::string> g_serviceTrace;
// The hook is a plain function without a context argument, which is why the trace lands in a
// global and not in the fixture.
void RecordTrace(const char* line) { g_serviceTrace.emplace_back(line); }

struct Layer {
    int user, order, x, y, frames;
    std::vector<int> values;
};

struct Posted {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Wires a fresh service and queue to recording hooks. A test adds requests to the service, moves
// the queue with Step or OnArrival, and then reads what arrived in layers, avatars, boxes and
// traces. Time passes only when a test changes now.
class AvatarTest : public ::testing::Test {
protected:
    ztest::TempFolder scratch;
    std::string folder;
    std::unique_ptr<CServiceClientW32> service = std::make_unique<CServiceClientW32>();
    uint32_t now = 1000;
    std::vector<std::string> traces;
    std::vector<std::string> boxes;
    std::vector<Layer> layers;
    std::vector<int> avatars;
    std::vector<Posted> posts;
    // Stands for the window: the library's posts go to the static Post, with the fixture as the
    // context pointer that leads back to posts.
    QuelbePostTarget window{&AvatarTest::Post, this};
    std::unique_ptr<CAvatarQueue> queue;

    static void Post(void* self, uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        static_cast<AvatarTest*>(self)->posts.push_back({message, wParam, lParam});
    }

    void SetUp() override
    {
        ASSERT_TRUE(Quelbe().Ready()) << dlerror();
        Quelbe().reset();
        // The tests rely on held posts coming out only when they call flushPosts, so the moment of
        // a late answer is theirs to choose.
        Quelbe().setPostDelay(-1);
        ASSERT_TRUE(scratch.Make("/tmp/zarn-avatar-"));
        folder = scratch.Path();
        ztest::UseErrorFileIn(folder);
        g_made.clear();
        g_liveCells = 0;
        g_serviceTrace.clear();
        service->SetAvatarLibrary(&Quelbe().api);
        service->SetAvatarPictureMaker(&FakePicture, &FreeFakePicture);
        service->SetAvatarTrace(&RecordTrace);
        MakeQueue(Quelbe().api);
    }

    void TearDown() override
    {
        // The queue was given a reference to the service, so it goes first. The count is checked
        // after both are gone: a picture cell that no client took and nobody freed fails the test
        // here.
        queue.reset();
        service.reset();
        EXPECT_EQ(g_liveCells, 0);
        scratch.Remove();
    }

    // Takes the entry points as an argument so that a test can swap one of them. A second call
    // replaces the queue and forgets what the old one awaited, while the service keeps its
    // entries.
    void MakeQueue(const QuelbeApi& api)
    {
        AvatarQueueHooks hooks;
        // Reads now at every call, so adding to it is enough to make a time-out due.
        hooks.clock = [this] { return now; };
        hooks.trace = [this](const char* line) { traces.emplace_back(line); };
        hooks.messageBox = [this](const char* text) { boxes.emplace_back(text); };
        hooks.onLayer = [this](int user, int order, int x, int y, tGraphic cell, int frames,
                               CList_<int>* values) {
            // The values are copied out, since the list is only lent for the call.
            layers.push_back(
                {user, order, x, y, frames, std::vector<int>(values->begin(), values->end())});
            FreeFakePicture(cell); // the client owns the cell
        };
        hooks.onAvatar = [this](int user) { avatars.push_back(user); };
        queue = std::make_unique<CAvatarQueue>(*service, api, &window, std::move(hooks));
    }

    std::string ErrorLog() const { return ztest::ReadWholeFile(ztest::ErrorFileIn(folder)); }
    // Gives the ids in cache order, which is also the order of service, so tests can see an entry
    // move to the back.
    std::vector<int> CacheIds() const
    {
        std::vector<int> ids;
        for (const AVATAR_CACHE* e : service->m_AvatarCache) ids.push_back(e->nPlatformID);
        return ids;
    }
    bool Traced(const std::string& line) const
    {
        return std::find(traces.begin(), traces.end(), line) != traces.end();
    }
    int ListPosts() const { return Quelbe().callCount("GetAvatarListPost"); }
    // Frees what AvatarReceived made when no client takes it.
    void DropCells(int id)
    {
        // The entry keeps its pointers afterwards, so this may run only once per entry and has to
        // come before FreeAvatarData, which removes the way to the cells.
        if (AVATAR_CACHE* e = service->FindAvatarCache(id))
            for (AVATAR_LAYER& l : e->Layers) FreeFakePicture(l.pGraphic);
    }
};

// ---- The service's slots ----

TEST_F(AvatarTest, QueriesAppendOneEntryPerRequestForPositiveIds)
{
    // Ids of 0 and below still return 1 but add no entry, so the return value does not tell
    // whether something was queued.
    EXPECT_EQ(service->QueryAvatarGraphic(0), 1);
    EXPECT_EQ(service->QueryAvatarGraphic(-5), 1);
    EXPECT_EQ(service->GetAvatarCacheCount(), 0);
    EXPECT_EQ(service->QueryAvatarGraphic(7), 1);
    EXPECT_EQ(service->QueryAvatarGraphic(7), 1);
    EXPECT_EQ(CacheIds(), (std::vector<int>{7, 7}));
    int id = 0;
    EXPECT_EQ(service->GetPendingAvatarId(&id), 1);
    EXPECT_EQ(id, 7);
    // Removes one of the two entries for 7, not both, so each request is paired with one free.
    service->FreeAvatarData(7);
    EXPECT_EQ(service->GetAvatarCacheCount(), 1);
    // Two accepted queries and one free make three lines; the refused ids left none. Only the
    // beginnings are compared because the handle's address differs from run to run.
    ASSERT_EQ(g_serviceTrace.size(), 3u);
    EXPECT_EQ(g_serviceTrace[0].rfind(
                  "tbq70002:CServiceClientW32::QueryAvatarGraphic(7) AVATAR_CACHE::szHandle=0x", 0),
              0u);
    EXPECT_EQ(g_serviceTrace[2].rfind(
                  "tbq70002:CServiceClientW32::FreeAvatarData(7) AVATAR_CACHE::szHandle=0x", 0),
              0u);
}

TEST_F(AvatarTest, AvatarRectAndIntersections)
{
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(service->GetAvatarRect(&x, &y, &w, &h), 1);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{88, 49, 69, 78}));
    EXPECT_EQ(service->GetAvatarRect(nullptr, nullptr, nullptr, nullptr), 0);

    // Rectangles are x, y, width, height. In the first case both axes overlap from 5 to 10, giving
    // 5, 5, 5, 5. In the last one 0x7FFFFFF0 + 0x7FFFFFFF does not fit 32 signed bits, so a right
    // edge computed in int would lose the overlap.
    struct Case {
        int a[4], b[4], result, out[4];
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, 1, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, 0, {0, 0, 0, 0}}, // touching
        {{0, 0, 10, 10}, {2, 3, 4, 5}, 1, {2, 3, 4, 5}},  // inside
        {{0, 0, 0, 10}, {0, 0, 10, 10}, 0, {0, 0, 0, 0}}, // empty
        {{0x7FFFFFF0, 0, 0x7FFFFFFF, 1}, {0x7FFFFFF8, 0, 4, 1}, 1, {0x7FFFFFF8, 0, 4, 1}},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the outputs are set to 0 on a miss and not merely left
        // alone.
        int o[4] = {-1, -1, -1, -1};
        EXPECT_EQ(service->IntersectRect_(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2],
                                          c.b[3], &o[0], &o[1], &o[2], &o[3]),
                  c.result);
        EXPECT_EQ(std::vector<int>(o, o + 4), std::vector<int>(c.out, c.out + 4));
    }
}

TEST_F(AvatarTest, RowOfFramesBecomesAColumn)
{
    DeviceBitmap strip(40, 8);
    // y stays below 100, so every pixel gets a value of its own and a misplaced one is noticed.
    // Pixel (23, 5) holds 2305; it is x = 3 of frame 2 and must end up at (3, 2 * 8 + 5) = (3,
    // 21).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) strip.Set(x, y, uint32_t(x * 100 + y));
    std::unique_ptr<DeviceBitmap> column(CServiceClientW32::Row2Column(&strip, 4));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->width, 10);
    EXPECT_EQ(column->height, 32);
    for (int frame = 0; frame < 4; ++frame)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(column->At(x, frame * 8 + y), strip.At(frame * 10 + x, y))
                    << frame << "," << x << "," << y;

    DeviceBitmap broken(4, 4);
    // 3 pixels where 4 x 4 needs 16: the pixel count has to be compared with the size before
    // copying.
    broken.pixels.resize(3);
    EXPECT_EQ(CServiceClientW32::Row2Column(nullptr, 2), nullptr);
    EXPECT_EQ(CServiceClientW32::Row2Column(&strip, 0), nullptr);
    EXPECT_EQ(CServiceClientW32::Row2Column(&strip, 41), nullptr); // frames narrower than a pixel
    EXPECT_EQ(CServiceClientW32::Row2Column(&broken, 2), nullptr);
    // Each frame would be 2 pixels wide, and 524288 frames of 20 rows would make a column 10485760
    // rows high.
    DeviceBitmap wide(1 << 20, 20);
    EXPECT_EQ(CServiceClientW32::Row2Column(&wide, 1 << 19), nullptr); // a column too large
}

TEST_F(AvatarTest, AListBecomesLayersWithPicturesAndFrameValues)
{
    service->QueryAvatarGraphic(1001);
    AVATAR_CACHE* entry = service->FindAvatarCache(1001);
    // Fills the entry's handle directly, doing the queue's part by hand, so AvatarReceived is
    // tested alone.
    ASSERT_GT(Quelbe().api.GetAvatarList("1001", entry->szHandle, 256, 0), 0);
    ASSERT_EQ(service->AvatarReceived(1001), 1);
    EXPECT_EQ(entry->nState, 0);
    ASSERT_EQ(service->GetAvatarLayerCount(1001), 2);

    int order, x, y, frames;
    tGraphic cell = nullptr;
    // The 99 already in the list must survive, which shows that GetAvatarData appends the frame
    // values and does not clear the list.
    CList_<int> values{99};
    ASSERT_EQ(service->GetAvatarData(1001, 1, &order, &x, &y, &cell, &frames, &values), 1);
    EXPECT_EQ((std::vector<int>{order, x, y, frames}), (std::vector<int>{1, 20, 30, 4}));
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()),
              (std::vector<int>{99, 0, 1, 2, 3, 2, 1}));
    // The caller gets the entry's own cell and no copy, so freeing it through both would be a
    // double free.
    EXPECT_EQ(cell, entry->Layers[1].pGraphic);
    ASSERT_EQ(g_made.size(), 2u);
    // The body as it is; the 4 frames of 10 x 8 as a column of 10 x 32; alpha in the blue byte.
    EXPECT_EQ((std::vector<int>{g_made[0].colorWidth, g_made[0].colorHeight}),
              (std::vector<int>{69, 78}));
    EXPECT_EQ((std::vector<int>{g_made[1].colorWidth, g_made[1].colorHeight, g_made[1].alphaWidth,
                                g_made[1].alphaHeight}),
              (std::vector<int>{10, 32, 10, 32}));
    EXPECT_EQ(g_made[1].alphaCentre, 255);

    // Index 2 is one past the two layers. This call and the two after it must return 0 without
    // touching the null outputs.
    EXPECT_EQ(service->GetAvatarData(1001, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(
        service->GetAvatarData(1001, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(service->GetAvatarData(5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    DropCells(1001);
    service->FreeAvatarData(1001);
    EXPECT_EQ(service->GetAvatarCacheCount(), 0);
}

struct BadList {
    int id;
    const char* logLine; // null: received with no layers
};

class AvatarListTest : public AvatarTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(AvatarListTest, ListsThatCannotBeUsedLeaveNothingBehind)
{
    const BadList& c = GetParam();
    service->QueryAvatarGraphic(c.id);
    AVATAR_CACHE* entry = service->FindAvatarCache(c.id);
    ASSERT_GT(Quelbe().api.GetAvatarList(std::to_string(c.id).c_str(), entry->szHandle, 256, 0), 0);
    // State 0 marks an entry whose list was taken in, even one with no layers. A refused list
    // leaves the state at 1 and a line in the error file.
    if (!c.logLine) {
        EXPECT_EQ(service->AvatarReceived(c.id), 1);
        EXPECT_EQ(entry->nState, 0);
    } else {
        EXPECT_EQ(service->AvatarReceived(c.id), 0);
        EXPECT_EQ(entry->nState, 1);
        EXPECT_NE(ErrorLog().find(c.logLine), std::string::npos) << ErrorLog();
    }
    EXPECT_EQ(service->GetAvatarLayerCount(c.id), 0);
    // Whatever pictures were made before the list was refused must have been freed by the service
    // itself, as no client ever saw them.
    EXPECT_EQ(g_liveCells, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, AvatarListTest,
                         ::testing::Values(BadList{1007, nullptr},
                                           BadList{1004, "Avatar list VEK ID missing!"},
                                           BadList{1005, "GetAvatarScript fail!"},
                                           BadList{1006, "Row2Column fail!"}));

TEST_F(AvatarTest, AnEntryWithoutAListIsNotReceived)
{
    // The entry exists but no list was fetched into it; for 42 there is no entry at all. Both are
    // refused.
    service->QueryAvatarGraphic(1001);
    EXPECT_EQ(service->AvatarReceived(1001), 0);
    EXPECT_EQ(service->AvatarReceived(42), 0);
}

// ---- The queue ----

TEST_F(AvatarTest, AnImmediateAnswerIsDeliveredInTheSamePass)
{
    service->QueryAvatarGraphic(1001);
    // One pass asks, fetches the list, hands out both layers, reports the player and frees the
    // entry, so nothing is left pending afterwards.
    EXPECT_TRUE(queue->Step());
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].order, 0);
    EXPECT_EQ(layers[0].values, std::vector<int>{});
    EXPECT_EQ(layers[1].values, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(avatars, std::vector<int>{1001});
    EXPECT_EQ(service->GetAvatarCacheCount(), 0);
    EXPECT_EQ(queue->Pending(), nullptr);
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces[0].rfind("tbq70002:GetAvatarListPost(1001, 0x", 0), 0u);
    EXPECT_NE(traces[0].find(", 256, "), std::string::npos);
    EXPECT_TRUE(queue->Step()); // nothing left
    EXPECT_EQ(ListPosts(), 1);
}

TEST_F(AvatarTest, ALateAnswerArrivesByThePostedMessage)
{
    service->QueryAvatarGraphic(1002);
    EXPECT_TRUE(queue->Step());
    ASSERT_NE(queue->Pending(), nullptr);
    EXPECT_EQ(queue->Pending()->dwTime, now);
    // A second pass while an answer is awaited must not post again, hence the count of 1.
    EXPECT_TRUE(queue->Step()); // waiting: not asked again
    EXPECT_EQ(ListPosts(), 1);
    EXPECT_TRUE(avatars.empty());

    ASSERT_EQ(Quelbe().flushPosts(), 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, LM_AVATAR_ARRIVAL);
    EXPECT_NE(posts[0].wParam, 0u);
    EXPECT_EQ(posts[0].lParam, 1002);
    queue->OnArrival(0, posts[0].lParam); // a word parameter of 0 is nothing
    EXPECT_TRUE(avatars.empty());
    // Only a nonzero word parameter counts as an answer; the player id travels in the other
    // parameter.
    queue->OnArrival(posts[0].wParam, posts[0].lParam);
    EXPECT_EQ(avatars, std::vector<int>{1002});
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_EQ(queue->Pending(), nullptr);
    EXPECT_EQ(service->GetAvatarCacheCount(), 0);
}

TEST_F(AvatarTest, NoAnswerIsAskedAgainThenRelinedAndTheNextServed)
{
    service->QueryAvatarGraphic(1003); // never answers
    service->QueryAvatarGraphic(1002);
    queue->Step();
    ASSERT_NE(queue->Pending(), nullptr);
    EXPECT_EQ(queue->Pending()->nPlatformID, 1003);

    // Asked at 1000, the request has waited exactly 50000 at 51000. The limit must be exceeded, so
    // the first time-out comes at 51001, and asking again restarts the wait from there.
    now += 50000;
    queue->Step();
    EXPECT_EQ(ListPosts(), 1); // exactly 50 s is not yet a time-out
    now += 1;
    queue->Step();
    EXPECT_EQ(ListPosts(), 2);
    EXPECT_EQ(queue->Pending()->nTimeouts, 1);
    EXPECT_EQ(queue->Pending()->dwTime, now);

    // The second time-out in a row, at 101002, gives up the turn instead of asking a third time.
    // The entry goes behind 1002 with its count back at 0, so one silent player cannot block the
    // others.
    now += 50001;
    queue->Step();
    EXPECT_EQ(queue->Pending(), nullptr);
    EXPECT_TRUE(Traced("tbq70002:nVEKID=1003 reline to back"));
    EXPECT_EQ(CacheIds(), (std::vector<int>{1002, 1003}));
    EXPECT_EQ(service->FindAvatarCache(1003)->nState, 1);
    EXPECT_EQ(service->FindAvatarCache(1003)->nTimeouts, 0);

    queue->Step();
    ASSERT_NE(queue->Pending(), nullptr);
    EXPECT_EQ(queue->Pending()->nPlatformID, 1002);
}

TEST_F(AvatarTest, TheTimeOutCountsAcrossTheClockWrap)
{
    now = 0xFFFFFF00u;
    service->QueryAvatarGraphic(1003);
    queue->Step();
    // 0xFFFFFF00 + 50001 wraps to 49745. The unsigned difference of the two times is still 50001,
    // whereas comparing the new time with a stored deadline would go wrong here.
    now += 50001; // wraps
    queue->Step();
    EXPECT_EQ(ListPosts(), 2);
}

TEST_F(AvatarTest, AMalformedListEndsTheMainLoopButNotTheWindow)
{
    service->QueryAvatarGraphic(1004);
    // A false return is the signal for the main loop to end, and the box has been shown by then.
    EXPECT_FALSE(queue->Step());
    EXPECT_EQ(boxes, std::vector<std::string>{"Avatar received process error!"});
    EXPECT_TRUE(avatars.empty());

    // The same list arriving by message only shows the box.
    boxes.clear();
    // Makes the same player answer late. The refused entry is still in the cache, so the new queue
    // picks it up without another query.
    Quelbe().setMode(1004, 1);
    MakeQueue(Quelbe().api);
    EXPECT_TRUE(queue->Step());
    ASSERT_NE(queue->Pending(), nullptr);
    ASSERT_EQ(Quelbe().flushPosts(), 1);
    queue->OnArrival(posts.back().wParam, posts.back().lParam);
    EXPECT_EQ(boxes, std::vector<std::string>{"Avatar received process error!"});
    EXPECT_NE(queue->Pending(), nullptr); // left as it was
}

TEST_F(AvatarTest, ArrivalsForUnknownOrOtherPlayers)
{
    queue->OnArrival(1, 999);
    EXPECT_EQ(traces, std::vector<std::string>{"tbq70002: LM_AVATAR_ARRIVAL nVEKID=999 not exist"});

    // Unexpected: nothing pending, but the entry exists.
    traces.clear();
    service->QueryAvatarGraphic(1001);
    // No pass has run, so nothing was asked, yet the answer is traced as unexpected and still
    // delivered because its entry exists.
    queue->OnArrival(1, 1001);
    EXPECT_TRUE(Traced("tbq70002: LM_AVATAR_ARRIVAL receive unexpected nVEKID=1001"));
    EXPECT_EQ(avatars, std::vector<int>{1001});

    // Another player's answer while one is awaited: the awaited one goes to the back.
    service->QueryAvatarGraphic(1003);
    service->QueryAvatarGraphic(1002);
    service->QueryAvatarGraphic(1009);
    queue->Step();
    ASSERT_EQ(queue->Pending()->nPlatformID, 1003);
    // 1002 answers late by default and was never asked for here, so its mode is changed before the
    // arrival is handed in by hand.
    Quelbe().setMode(1002, 0);
    queue->OnArrival(1, 1002);
    EXPECT_TRUE(Traced("tbq70002: LM_AVATAR_ARRIVAL nVEKID=1003 reline to back"));
    EXPECT_EQ(avatars, (std::vector<int>{1001, 1002}));
    // The cache was 1003, 1002, 1009. Delivering 1002 removes it and 1003 moves to the back, which
    // leaves 1009 first.
    EXPECT_EQ(CacheIds(), (std::vector<int>{1009, 1003}));
    EXPECT_EQ(queue->Pending(), nullptr);
}

TEST_F(AvatarTest, AnAwaitedEntryFreedByTheClientIsForgotten)
{
    service->QueryAvatarGraphic(1003);
    service->QueryAvatarGraphic(1001);
    queue->Step();
    ASSERT_NE(queue->Pending(), nullptr);
    // The queue must not keep a pointer to the freed entry. The clock then jumps far past the
    // limit to show that no time-out is worked out from it and that 1001 is served at once.
    service->FreeAvatarData(1003);
    EXPECT_EQ(queue->Pending(), nullptr);
    now += 200000;
    EXPECT_TRUE(queue->Step());
    EXPECT_EQ(avatars, std::vector<int>{1001});
}

// Stands in for a fetch that fails although the post reported the answer as ready.
int FailingList(const char*, char*, int, int) { return 0; }

TEST_F(AvatarTest, AReadyAnswerWithoutAListIsAwaitedInsteadOfAskedEveryPass)
{
    // A copy, so the replaced entry point does not reach the other tests through the shared
    // library object.
    QuelbeApi api = Quelbe().api;
    api.GetAvatarList = &FailingList;
    MakeQueue(api);
    service->QueryAvatarGraphic(1001);
    // The clock stands still, so 100 passes may cost one post only. Without the wait, each pass
    // would ask again; after 50001 ms the usual time-out does so once.
    for (int pass = 0; pass < 100; ++pass) queue->Step();
    EXPECT_EQ(ListPosts(), 1);
    ASSERT_NE(queue->Pending(), nullptr);
    now += 50001;
    queue->Step();
    EXPECT_EQ(ListPosts(), 2);
}

TEST_F(AvatarTest, BindingNeedsEveryEntryPoint)
{
    QuelbeApi api;
    const char* missing = nullptr;
    // Hides one name and resolves the others as usual, which imitates a library lacking that entry
    // point.
    auto resolve = [](void* library, const char* name) -> void* {
        return std::string(name) == "GetAvatarBmpSet" ? nullptr : dlsym(library, name);
    };
    EXPECT_FALSE(BindQuelbe(Quelbe().handle, &api, &missing, resolve));
    EXPECT_STREQ(missing, "GetAvatarBmpSet");
    // This name could be resolved, yet it is null: a failed bind does not leave it half filled in.
    // The same table then binds with the default resolver.
    EXPECT_EQ(api.GetAvatarList, nullptr);
    EXPECT_TRUE(BindQuelbe(Quelbe().handle, &api, &missing));
}

} // namespace
