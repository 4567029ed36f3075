// The service's fonts, text measuring, text pictures and Big5 character tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/services/ServiceClientW32.h"
#include "text/PictureView.h"

namespace {

constexpr uint16_t kInk = 0x18C6; // (50, 50, 50)
constexpr uint16_t kKey = 0x03E0; // (0, 255, 0)

class FontService : public ::testing::Test {
protected:
    void SetUp() override
    {
        font12 = svc.CreatePointFont_(120, "System");
        ASSERT_NE(font12, nullptr);
    }
    void TearDown() override { svc.ReleaseFont(font12); }
    int Width(const char* s, int n = -1)
    {
        int w = -1;
        svc.GetTextExtent(font12, s, n < 0 ? int(strlen(s)) : n, &w, nullptr);
        return w;
    }
    CServiceClientW32 svc;
    tFont font12 = nullptr;
};

struct CodeCase {
    std::vector<uint8_t> text;
    std::vector<int> expected; // per position
};

TEST(Big5Predicates, PairsAndPositions)
{
    CServiceClientW32 svc;
    EXPECT_EQ(svc.IsLocalCharacterPair(0x80, 0x40), 0);
    EXPECT_EQ(svc.IsLocalCharacterPair(0x81, 0x40), 1);
    EXPECT_EQ(svc.IsLocalCharacterPair(0xFE, 0xFE), 1);
    EXPECT_EQ(svc.IsLocalCharacterPair(0x81, 0x7F), 0);
    EXPECT_EQ(svc.IsLocalCharacterPair(0xA4, 0x5C), 1);
    EXPECT_EQ(svc.IsLocalCharacterPair(0xA4, 0xFF), 0);
    const CodeCase cases[] = {
        {{0xA4, 0xA4, 0x41}, {1, 1, 0}}, // 中A
        {{0x41, 0xA4, 0xA4}, {0, 1, 1}},
        {{0x41, 0x42, 0xA4}, {0, 0, 0}},          // a lone lead byte at the end
        {{0xA4, 0xA4, 0xA4, 0x41}, {1, 1, 1, 1}}, // 中乃 (a trail byte that is a letter)
        {{0xA4, 0x30, 0xB3, 0x5C}, {0, 0, 1, 1}}, // a lead without trail, then 許
    };
    for (const CodeCase& c : cases) {
        const char* s = reinterpret_cast<const char*>(c.text.data());
        for (size_t i = 0; i < c.text.size(); ++i)
            EXPECT_EQ(svc.IsLocalCharacterCode(s, int(c.text.size()), int(i)), c.expected[i]) << i;
        EXPECT_EQ(svc.IsLocalCharacterCode(s, int(c.text.size()), int(c.text.size())), 0);
        EXPECT_EQ(svc.IsLocalCharacterCode(s, int(c.text.size()), -1), 0);
    }
    EXPECT_EQ(svc.IsLocalCharacterCode(nullptr, 3, 0), 0);
    EXPECT_EQ(svc.IsLocalCharacterCode("\xA4\xA4", 0, 0), 0);
}

TEST_F(FontService, PointSizesAndFacesOfTheSystem)
{
    // 10, 12 and 14 points at 96 pixels per inch: 13, 16 and 19 pixels; cell heights 14, 18, 21.
    struct {
        int tenths;
        const char* face;
        int cjk, height;
    } cases[] = {{100, "System", 13, 14},
                 {120, "System", 16, 18},
                 {140, "System", 19, 21},
                 {140, "Standard", 19, 21}};
    for (auto c : cases) {
        tFont f = svc.CreatePointFont_(c.tenths, c.face);
        ASSERT_NE(f, nullptr);
        int w = 0, h = 0;
        EXPECT_EQ(svc.GetTextExtent(f, "\xA4\xA4", 2, &w, &h), 1);
        EXPECT_EQ(w, c.cjk) << c.tenths;
        EXPECT_EQ(h, c.height) << c.tenths;
        EXPECT_EQ(svc.ReleaseFont(f), 1);
    }
    EXPECT_EQ(svc.CreatePointFont_(0, "System"), nullptr);
    EXPECT_EQ(svc.ReleaseFont(nullptr), 0);
    tFont byCell = svc.CreateFont_("Arial", 0, 18); // the face is always the fixed Ming face
    ASSERT_NE(byCell, nullptr);
    int h = 0;
    svc.GetTextExtent(byCell, "A", 1, nullptr, &h);
    EXPECT_NEAR(h, 18, 1);
    svc.ReleaseFont(byCell);
}

TEST_F(FontService, ExtentFailuresAndPartialOutputs)
{
    int w = -1, h = -1;
    EXPECT_EQ(svc.GetTextExtent(nullptr, "A", 1, &w, &h), 0);
    EXPECT_EQ(svc.GetTextExtent(font12, nullptr, 1, &w, &h), 0);
    EXPECT_EQ(svc.GetTextExtent(font12, "A", -1, &w, &h), 0);
    EXPECT_EQ(svc.GetTextExtent(font12, "A", 1, nullptr, nullptr), 0);
    EXPECT_EQ(svc.GetTextExtent(font12, "AB", 1, &w, nullptr), 1);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(svc.GetTextExtent(font12, "AB", 1, nullptr, &h), 1);
    EXPECT_EQ(h, 18);
    // A length beyond the text's end stops at its terminating zero.
    EXPECT_EQ(svc.GetTextExtent(font12, "AB", 50, &w, nullptr), 1);
    EXPECT_EQ(w, 16);
}

// Wrapping as the text widgets do it, through the service alone: walk characters from the line's
// start (a byte that belongs to a pair starts a two-byte character) and break before the first
// one that would cross the limit. Double-byte characters at line ends stay whole.
TEST_F(FontService, WrappingKeepsDoubleByteCharactersWhole)
{
    struct {
        const char* text;
        int limit;
        std::vector<int> breaks;
    } cases[] = {
        {"AB\xA4\xA4"
         "CD",
         24,
         {2, 5, 6}},                       // AB|中C|D (A = 8, 中 = 16 pixels)
        {"A\xA4\xA4\xA4\xA4", 40, {5}},    // A中中 = 40 fits whole
        {"A\xA4\xA4\xA4\xA4", 39, {3, 5}}, // A中|中
        {"\xB3\x5C\xB3\x5C", 16, {2, 4}},  // 許|許: the trail byte 0x5C is no break point
        {"\xA4\x41\xA4\x41", 20, {2, 4}},  // pairs whose trail bytes are letters
        {"ABC\xA4", 24, {3, 4}},           // a lone lead byte at the end is one character
    };
    for (auto& c : cases) {
        const int n = int(strlen(c.text));
        std::vector<int> breaks;
        for (int start = 0; start < n;) {
            int end = start;
            while (end < n) {
                int step = svc.IsLocalCharacterCode(c.text, n, end) ? 2 : 1;
                if (end > start && Width(c.text + start, end + step - start) > c.limit) break;
                end += step;
            }
            breaks.push_back(end);
            start = end;
        }
        EXPECT_EQ(breaks, c.breaks) << c.text << " limit " << c.limit;
    }
}

TEST_F(FontService, TextToGraphicIsOneBitOnTheKey)
{
    tGraphic g = svc.TextToGraphic("\xA4\xA4"
                                   "A\n\nB",
                                   font12, kInk, kKey, 1, 0);
    ASSERT_NE(g, nullptr);
    PictureView v{*g};
    EXPECT_EQ(v.kind(), ZMX_COLORKEY);
    EXPECT_EQ(v.key(), kKey);
    EXPECT_EQ(v.w(), 24);
    EXPECT_EQ(v.h(), 3 * 18);
    int ink = 0;
    for (int y = 0; y < v.h(); ++y)
        for (int x = 0; x < v.w(); ++x) {
            uint16_t c = v.at(x, y);
            ASSERT_TRUE(c == kInk || c == kKey) << x << "," << y;
            ink += c == kInk;
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(svc.GraphicWidth(g), 24);
    svc.GetGraphicFreeCallback()(g);
    EXPECT_EQ(svc.TextToGraphic("", font12, kInk, kKey, 1, 0), nullptr);
    EXPECT_EQ(svc.TextToGraphic(nullptr, font12, kInk, kKey, 1, 0), nullptr);
    // A null cell draws with the system font.
    tGraphic sys = svc.TextToGraphic("A", nullptr, kInk, kKey, 0, 0);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(PictureView{*sys}.kind(), ZMX_PLAIN);
    svc.GetGraphicFreeCallback()(sys);
}

TEST_F(FontService, ToolTipGraphicGeometryFrameAndAlignment)
{
    // Widths 48 and 24 (6 and 3 ASCII characters): W = 48 + 6 = 54, H = 2 * 18 + 6 = 42.
    ASSERT_EQ(Width("ABCDEF"), 48);
    for (int align : {0, 1, 2}) {
        tGraphic g = svc.ToolTipGraphic("ABCDEF\nIII", font12, kInk, 0x7FFF, 0, align);
        ASSERT_NE(g, nullptr);
        PictureView v{*g};
        EXPECT_EQ(v.kind(), ZMX_PLAIN);
        ASSERT_EQ(v.w(), 54);
        ASSERT_EQ(v.h(), 42);
        for (int x = 0; x < 54; ++x) EXPECT_TRUE(v.at(x, 0) == 0 && v.at(x, 41) == 0);
        for (int y = 0; y < 42; ++y) EXPECT_TRUE(v.at(0, y) == 0 && v.at(53, y) == 0);
        // The second line's ink lies inside its box: x from 3 / 54/2 - 12 / 54 - 24 - 3.
        const int x0 = align == 0 ? 3 : align == 1 ? 15 : 27;
        int minX = 99, maxX = -1;
        for (int y = 21; y < 39; ++y)
            for (int x = 1; x < 53; ++x)
                if (v.at(x, y) == kInk) minX = std::min(minX, x), maxX = std::max(maxX, x);
        EXPECT_GE(minX, x0) << align;
        EXPECT_LT(maxX, x0 + 24) << align;
        EXPECT_LT(minX, x0 + 8) << align;
        svc.GetGraphicFreeCallback()(g);
    }
    // Transparent: keyed on the complement of the text colour.
    tGraphic t = svc.ToolTipGraphic("A", font12, kInk, 0x7FFF, 1, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PictureView{*t}.kind(), ZMX_COLORKEY);
    EXPECT_EQ(PictureView{*t}.key(), uint16_t(~kInk & 0x7FFF));
    svc.GetGraphicFreeCallback()(t);
}

TEST_F(FontService, CreateToolTipGraphicHasNoMarginOrFrame)
{
    tGraphic g = svc.CreateToolTipGraphic("AB\nA", font12, 0x7FFF, 0x1111);
    ASSERT_NE(g, nullptr);
    PictureView v{*g};
    EXPECT_EQ(v.kind(), ZMX_COLORKEY);
    EXPECT_EQ(v.key(), 0x0000);
    EXPECT_EQ(v.w(), 16);
    EXPECT_EQ(v.h(), 36);
    svc.GetGraphicFreeCallback()(g);
    EXPECT_EQ(svc.CreateToolTipGraphic("", font12, 0x7FFF, 0), nullptr);
}

TEST_F(FontService, TextOutGraphicCopiesTheLimitedBoxAndNothingOutsideTheBuffer)
{
    SCREEN_BUFFER* b = svc.CreateScreenBuffer(40, 30, kKey);
    ASSERT_NE(b, nullptr);
    auto fill = [&] { std::fill_n(b->pBits, 40 * 30, uint16_t(0x5555)); };
    auto count = [&](uint16_t c) { return std::count(b->pBits, b->pBits + 40 * 30, c); };
    fill();
    // "AB" is 16 wide (a multiple of 4), 18 high; limited to 5 columns and 7 rows.
    EXPECT_EQ(svc.TextOutGraphic(b, 2, 3, 5, 7, "AB", kInk, 0x0001, font12), 1);
    EXPECT_EQ(40 * 30 - count(0x5555), 5 * 7);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (b->pBits[y * 40 + x] != 0x5555) {
                EXPECT_TRUE(x >= 2 && x < 7 && y >= 3 && y < 10);
            }
    fill();
    EXPECT_EQ(svc.TextOutGraphic(b, 2, 3, 5, 0, "AB", kInk, 0x0001, font12), 0);
    EXPECT_EQ(count(0x5555), 40 * 30);
    // A box across the right and bottom edges, and one left of and above the buffer.
    EXPECT_EQ(svc.TextOutGraphic(b, 30, 20, 100, 100, "ABCD", kInk, 0x0001, font12), 1);
    EXPECT_EQ(40 * 30 - count(0x5555), 10 * 10);
    fill();
    EXPECT_EQ(svc.TextOutGraphic(b, -10, -10, 100, 100, "ABCD", kInk, 0x0001, font12), 1);
    EXPECT_EQ(40 * 30 - count(0x5555), 22 * 8);
    EXPECT_EQ(svc.TextOutGraphic(b, 0, 0, 10, 10, "AB", kInk, 0x0001, nullptr), 0);
    svc.ReleaseScreenBuffer(b);
}

} // namespace
