// The player-picture services over a fake resource library and fake picture makers.
#include "host/services/ServiceClientW32.h"
#include "host/services/VekResApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the fakes were asked and what they are to answer; SetUp resets it for each case.
struct Calls {
    std::vector<std::string> log;
    DeviceBitmap* next_bitmap = nullptr; // handed out by the next bitmap call
    int head_state = 0;
    const char* desc = "";
    void* head_window = nullptr;
    uint32_t head_message = 0;
} g_calls;

std::string Fmt(const char* f, int a, int b = 0, int c = 0)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}
// Hands out the prepared bitmap once. Later calls get null until a case sets another, so no bitmap
// is given to two owners.
DeviceBitmap* Take()
{
    DeviceBitmap* b = g_calls.next_bitmap;
    g_calls.next_bitmap = nullptr;
    return b;
}

DeviceBitmap* FakeLoadChar(int a, int b, int set)
{
    g_calls.log.push_back(Fmt("char %d %d %d", a, b, set));
    return Take();
}
DeviceBitmap* FakeMedalBmp(int m, const char* code)
{
    g_calls.log.push_back(Fmt("medal %d ", m) + code);
    return Take();
}
DeviceBitmap* FakeBigGuild(int g, const char* code)
{
    g_calls.log.push_back(Fmt("guild %d ", g) + code);
    return Take();
}
// Logs the size it was given, so a case can see both that the library was asked and with what
// buffer.
int FakeName(int n, char* buf, int size, const char* code)
{
    g_calls.log.push_back(Fmt("name %d %d ", n, size) + code);
    std::snprintf(buf, size_t(size), "N%d", n);
    return int(std::strlen(buf));
}
int FakeDesc(int n, char* buf, int size, const char* code)
{
    std::snprintf(buf, size_t(size), "%s", g_calls.desc);
    return int(std::strlen(buf));
}
// Keeps the window and message it was given for checking, and reports the state the case has
// chosen.
DeviceBitmap* FakeCurHead(uint32_t id, int* result, void* wnd, uint32_t msg)
{
    g_calls.head_window = wnd;
    g_calls.head_message = msg;
    *result = g_calls.head_state;
    return Take();
}

// Its address stands for a finished picture; the cases only compare against &g_cell.
ZMX_PICTURE* g_cell = nullptr;
std::vector<uint16_t> g_keys;
// Records the colour key and neither keeps nor frees the bitmap, which stays the caller's.
tGraphic FakeBitmapToGraphic(const DeviceBitmap* bmp, uint16_t key)
{
    g_keys.push_back(key);
    return &g_cell;
}

class TestService : public CServiceClientW32 {
public:
    std::vector<std::string> made;
    tGraphic MakeZmx8(const char* file, uint8_t r, uint8_t g, uint8_t b, int flag,
                      int* size) override
    {
        made.push_back(std::string(file) + Fmt(" %d %d %d", r, g, b) + Fmt(" %d", flag));
        return &g_cell;
    }
    const char* GetDataRegularPath() override { return ".\\Data\\Regular"; }
    // Packs 5 bits for each colour: pure green (0, 255, 0) gives 31 << 5 = 0x03E0, the key
    // expected for library bitmaps.
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    // Answers with the id itself, "T299" for 299, so a case can read from the name which text was
    // asked for.
    int LoadRCString(int id, char* buf, int size) override
    {
        std::snprintf(buf, size_t(size), "T%d", id);
        return int(std::strlen(buf));
    }
};

class ServicePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = Calls{};
        g_keys.clear();
        VekResApi api = {};
        api.resLoadCharBmp = FakeLoadChar;
        api.resGetMedalBmp = FakeMedalBmp;
        api.resGetBigGuildBmp = FakeBigGuild;
        api.resGetMedalName = FakeName;
        api.resGetGuildName = FakeName;
        api.resGetMedalDesc = FakeDesc;
        api.resGetCurHead = FakeCurHead;
        api.pMainWindow = &m_window;
        SetVekResApi(&api);
        SetBitmapToGraphic(FakeBitmapToGraphic);
    }
    void TearDown() override
    {
        SetVekResApi(nullptr);
        SetBitmapToGraphic(nullptr);
    }
    TestService s;
    int m_window = 0;
};

// Code 1203 reaches the library as 3 with set 0, and the first argument passes unchanged. With
// code 0 the library is not asked, and the bot face is made from its file instead.
TEST_F(ServicePictures, CharacterFromTheLibraryOrTheBotFace)
{
    g_calls.next_bitmap = new DeviceBitmap(4, 4);
    EXPECT_EQ(s.CreateCharacterGraphic(7, 1203), &g_cell);
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"char 7 3 0"}));
    EXPECT_EQ(g_keys, (std::vector<uint16_t>{0x03E0}));
    EXPECT_TRUE(s.made.empty());
    EXPECT_EQ(s.CreateCharacterGraphic(9, 0), &g_cell);
    EXPECT_EQ(s.made, (std::vector<std::string>{".\\Data\\Regular\\bot_face.bmp 0 255 0 0"}));
}

TEST_F(ServicePictures, MedalsAndGuildMarksAskWithTheGameCode)
{
    // No bitmap is prepared here, so a library without the medal gives no picture.
    EXPECT_EQ(s.CreateMedalGraphic(3), nullptr);
    g_calls.next_bitmap = new DeviceBitmap(2, 2);
    EXPECT_EQ(s.CreateGuildMarkGraphic(5), &g_cell);
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"medal 3 mj", "guild 5 mj"}));
    SetBitmapToGraphic(nullptr); // no conversion yet: no picture, and the bitmap is freed
    g_calls.next_bitmap = new DeviceBitmap(2, 2);
    EXPECT_EQ(s.CreateMedalGraphic(3), nullptr);
}

TEST_F(ServicePictures, PhotoIsAskedForTheMainWindowAndReportsItsState)
{
    int state = 9;
    // State -1 comes with no picture yet; the state is passed on to the caller as the library gave
    // it.
    g_calls.head_state = -1;
    EXPECT_EQ(s.CreatePhotoGraphic(42, &state), nullptr);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(g_calls.head_window, &m_window);
    EXPECT_EQ(g_calls.head_message, 0x402u);
    g_calls.head_state = 0;
    g_calls.next_bitmap = new DeviceBitmap(1, 1);
    EXPECT_EQ(s.CreatePhotoGraphic(42, &state), &g_cell);
    EXPECT_EQ(state, 0);
    g_calls.head_state = 5;
    // The caller may pass null when the state does not matter.
    EXPECT_EQ(s.CreatePhotoGraphic(42, nullptr), nullptr);
    SetVekResApi(nullptr);
    EXPECT_EQ(s.CreatePhotoGraphic(42, &state), nullptr);
    // Without the library the state is set to 0 rather than left at its old value.
    EXPECT_EQ(state, 0);
}

// Trophies 101 to 110 use the B files and texts 299 to 308, so 110 asks for 110 + 198 = 308.
// Trophies 201 to 220 use the A files and texts 279 to 298, so 205 asks for 205 + 78 = 283. Both
// 199 and 299 share "last" and text 278. The other numbers listed, just past each range, zero and
// negative, give no picture and an empty name.
TEST_F(ServicePictures, TrophiesByTable)
{
    struct {
        int trophy;
        const char* file;
        const char* name;
    } cases[] = {
        {101, "B01_01", "T299"}, {110, "B10_01", "T308"}, {111, nullptr, ""},
        {150, nullptr, ""},      {199, "last", "T278"},   {201, "A01_01", "T279"},
        {205, "A05_01", "T283"}, {220, "A20_01", "T298"}, {221, nullptr, ""},
        {299, "last", "T278"},   {300, nullptr, ""},      {0, nullptr, ""},
        {-101, nullptr, ""},
    };
    for (auto& c : cases) {
        s.made.clear();
        tGraphic g = s.CreateGuildTrophyGraphic(c.trophy);
        if (c.file) {
            EXPECT_EQ(g, &g_cell) << c.trophy;
            ASSERT_EQ(s.made.size(), 1u);
            EXPECT_EQ(s.made[0], std::string(".\\Data\\Regular\\") + c.file + ".bmp 0 255 0 0");
        } else {
            EXPECT_EQ(g, nullptr) << c.trophy;
            EXPECT_TRUE(s.made.empty());
        }
        // Filled beforehand to show that an unknown trophy empties the buffer instead of leaving
        // it alone.
        char buf[16] = "junk";
        EXPECT_EQ(s.GetGuildTrophyName(c.trophy, buf, sizeof buf), int(std::strlen(c.name)))
            << c.trophy;
        EXPECT_STREQ(buf, c.name);
    }
}

TEST_F(ServicePictures, NamesFromTheLibrary)
{
    char buf[8];
    EXPECT_EQ(s.GetMedalName(12, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "N12");
    EXPECT_EQ(s.GetGuildName(4, buf, sizeof buf), 2);
    // A size of 0 or a null buffer returns 0 before the library is asked, which is why the log
    // below holds only two calls.
    EXPECT_EQ(s.GetMedalName(12, buf, 0), 0);
    EXPECT_EQ(s.GetGuildName(12, nullptr, 8), 0);
    EXPECT_EQ(g_calls.log, (std::vector<std::string>{"name 12 8 mj", "name 4 8 mj"}));
    SetVekResApi(nullptr);
    std::strcpy(buf, "junk");
    EXPECT_EQ(s.GetMedalName(12, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

// The fields are stored as they are read, so a text that breaks off still leaves the earlier ones
// behind. "{e, 1 2 3" stores one pair and the count 1 but returns 0 for want of the closing brace.
// "64,48" stores only 64, as no comma follows the second number. With no list opened, or no place
// for the pairs, the count stays untouched.
TEST_F(ServicePictures, MedalInfoParsesTheDescription)
{
    struct {
        const char* desc;
        int result, first, second, count;
        std::vector<int> pairs;
        bool with_pairs = true;
    } cases[] = {
        {"64,48,x, {e, 1 2 3 4}", 1, 64, 48, 2, {1, 2, 3, 4}},
        {"64,48,x, {e, 1 2 3 4}", 0, 64, 48, -1, {}, false},
        {"64,48,x, {e, }", 1, 64, 48, 0, {}},
        {"64,48,x, {e, 0 250} tail", 1, 64, 48, 1, {0, 250}},
        {"64,48,x, 1 2}", 0, 64, 48, -1, {}},
        {"64,48,x, {e, 1 2 3", 0, 64, 48, 1, {1, 2}},
        {"64,48,x, {e", 0, 64, 48, -1, {}},
        {"64,48", 0, 64, -1, -1, {}},
        {"", 0, -1, -1, -1, {}},
    };
    for (auto& c : cases) {
        g_calls.desc = c.desc;
        int first = -1, second = -1, count = -1;
        int pairs[256][2];
        // Bytes of 0xFF make every int -1, so a pair that was never written cannot pass for a
        // parsed one.
        std::memset(pairs, 0xFF, sizeof pairs);
        EXPECT_EQ(s.GetMedalInfo(1, &first, &second, c.with_pairs ? pairs : nullptr, &count),
                  c.result)
            << c.desc;
        EXPECT_EQ(first, c.first) << c.desc;
        EXPECT_EQ(second, c.second) << c.desc;
        EXPECT_EQ(count, c.count) << c.desc;
        // The expected numbers are a flat list: index 3 is pairs[1][1], the second number of the
        // second pair.
        for (size_t i = 0; i < c.pairs.size(); ++i)
            EXPECT_EQ(pairs[i / 2][i % 2], c.pairs[i]) << c.desc;
    }
}

} // namespace
