// Drawing: every picture kind against the reference model, over clip rectangles, mirroring and
// alpha levels; the kinds with their own rules (fill, line, frame) by hand-made fixtures.
#include <gtest/gtest.h>

#include <random>

#include "graphics/Zmx.h"
#include "tests/graphics/GraphicsFixtures.h"

using namespace gfxtest;

namespace {

// Destination size in pixels; a pixel has two bytes, so the calls pass kDw * 2 as the row pitch.
// The widest picture of the first test, 37 pixels at x = 3, ends at 40 and stays clear of the
// edges.
constexpr int kDw = 48, kDh = 14;

// A random background shows stray writes as well as wrong blends, which a plain one could hide.
std::vector<uint16_t> Sentinel(std::mt19937& rng)
{
    std::vector<uint16_t> d(size_t(kDw) * kDh);
    for (auto& c : d) c = RandColour(rng);
    return d;
}

struct Rect {
    int sx, sy, w, h;
};

std::vector<Rect> RectsFor(int w, int h)
{
    // For a 9 x 5 picture these are the whole, {1, 1, 7, 3}, {4, 0, 1, 5}, {0, 2, 9, 1}, {4, 2, 5,
    // 3} and {-2, -1, 14, 8}. The conditions keep the inner part from shrinking to nothing for a
    // side of 1 or 2.
    return {
        {0, 0, w, h},                                                         // whole picture
        {w > 2 ? 1 : 0, h > 2 ? 1 : 0, w > 2 ? w - 2 : w, h > 2 ? h - 2 : h}, // inner part
        {w / 2, 0, 1, h},                                                     // one column
        {0, h / 2, w, 1},                                                     // one row
        {w / 2, h / 2, w - w / 2, h - h / 2},                                 // bottom-right part
        {-2, -1, w + 5, h + 3}, // larger than the picture: cut to it
    };
}

class BltKinds : public ::testing::TestWithParam<unsigned> {};

TEST_P(BltKinds, MatchesTheReferenceModel)
{
    const unsigned kind = GetParam();
    // Seeded from the kind alone, so a failure comes back with the same pictures on the next run.
    std::mt19937 rng(kind * 7919u);
    const int sizes[][2] = {{9, 5}, {37, 3}, {1, 1}, {17, 4}};
    // Alpha counts in steps of 8: 0 and 7 are both level 0, 8 is the first level above it, and 248
    // and 255 are both level 31. The values sit on both sides of these borders.
    const int alphas[] = {0, 7, 8, 100, 128, 200, 248, 255};
    for (auto& size : sizes) {
        Fixture f = RandomPicture(kind, size[0], size[1], rng);
        // Checked before drawing, so that a bad fixture stops here and is not taken for a drawing
        // error.
        ASSERT_TRUE(ValidateGraphic(f.pic.b.data(), f.pic.size())) << "kind " << kind;
        for (const Rect& r : RectsFor(size[0], size[1]))
            for (int flags = 0; flags < 4; ++flags)
                for (int alpha : alphas) {
                    // Both buffers start from the same background, so after the two drawings the
                    // untouched pixels must agree as well.
                    std::vector<uint16_t> got = Sentinel(rng), want = got;
                    const int x = 3, y = 4;
                    BltGraphicClip(f.pic.pic(), got.data(), kDw * 2, kDw, kDh, x, y, r.sx, r.sy,
                                   r.w, r.h, alpha, flags);
                    RefBlt(f.model, want, kDw, kDh, x, y, r.sx, r.sy, r.w, r.h, alpha, flags);
                    ASSERT_EQ(got, want) << "kind " << kind << " size " << size[0] << "x" << size[1]
                                         << " rect " << r.sx << "," << r.sy << " " << r.w << "x"
                                         << r.h << " flags " << flags << " alpha " << alpha;
                }
    }
}

TEST_P(BltKinds, ClipsAgainstTheDestinationEdges)
{
    const unsigned kind = GetParam();
    std::mt19937 rng(kind + 11);
    Fixture f = RandomPicture(kind, 20, 9, rng);
    // For a 20 x 9 picture on 48 x 14 pixels: the first place loses 5 columns and 3 rows, the
    // second keeps 8 columns and 6 rows, the third one column, the fourth one row. The last two
    // lie just outside, where one step less would still show a pixel.
    const int places[][2] = {{-5, -3}, {40, 8}, {-19, 10}, {30, -8}, {48, 0}, {0, 14}};
    for (auto& at : places)
        for (int flags = 0; flags < 4; ++flags) {
            std::vector<uint16_t> got = Sentinel(rng), want = got;
            BltGraphicClip(f.pic.pic(), got.data(), kDw * 2, kDw, kDh, at[0], at[1], 0, 0, 20, 9,
                           255, flags);
            RefBlt(f.model, want, kDw, kDh, at[0], at[1], 0, 0, 20, 9, 255, flags);
            ASSERT_EQ(got, want) << "at " << at[0] << "," << at[1] << " flags " << flags;
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BltKinds,
                         ::testing::Values(ZMX_PLAIN, ZMX_COLORKEY, ZMX_RLE16, ZMX_PAL8,
                                           ZMX_PAL8_KEY, ZMX_RLE8, ZMX_ALPHA16, ZMX_ALPHA8,
                                           ZMX_RLE4444, ZMX_ARGB4444));

// Lights of a 16 x 12 destination after drawing `pic` at (x, y) with its own size.
std::vector<std::pair<int, int>> Lit(Bytes pic, int x = 0, int y = 0, int sx = 0, int sy = 0)
{
    // Starts at zero, so a pixel counts as lit only if something other than 0 was written; the
    // fixtures therefore need a colour that is not 0. The pitch of 32 bytes is 16 pixels.
    std::vector<uint16_t> d(16 * 12, 0);
    BltGraphic(pic.pic(), d.data(), 32, x, y, sx, sy, GetGraphicWidth(pic.pic()),
               GetGraphicHeight(pic.pic()), 255, 0);
    std::vector<std::pair<int, int>> lit;
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 16; ++i)
            if (d[size_t(j) * 16 + i]) lit.push_back({i, j});
    return lit;
}

TEST(BltLines, LineLightsBothEndsRelativeToItsBox)
{
    auto lit = Lit(Hex("09 00 03 00 09 00 0A 00 05 00 FF 7F"));
    EXPECT_NE(std::find(lit.begin(), lit.end(), std::make_pair(0, 4)), lit.end());
    EXPECT_NE(std::find(lit.begin(), lit.end(), std::make_pair(7, 0)), lit.end());
    // The ends lie 7 columns and 4 rows apart, and the longer side sets the number of steps. A
    // line whose ends coincide still lights its single pixel.
    EXPECT_EQ(lit.size(), 8u); // n = 7 steps plus the end point
    EXPECT_EQ(Lit(Hex("09 00 04 00 02 00 04 00 02 00 FF 7F")),
              (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(BltLines, SourceOffsetAndRectangleCutTheLine)
{
    // A horizontal line of 10 pixels drawn from source x 4 with the full width: 6 pixels remain.
    Bytes line = Hex("09 00 00 00 00 00 09 00 00 00 FF 7F");
    std::vector<uint16_t> d(16 * 12, 0);
    BltGraphic(line.pic(), d.data(), 32, 2, 1, 4, 0, 10, 1, 255, 0);
    // Line pixels 4 to 9 land on columns 2 to 7 of row 1. The requested width of 10 reaches past
    // the end of the line and must not light anything more.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(d[16 + i] != 0, i >= 2 && i < 8) << i;
}

TEST(BltLines, FrameLightsExactlyItsBorder)
{
    auto lit = Lit(Hex("0A 00 00 00 00 00 09 00 04 00 FF 7F"), 2, 3);
    // A 10 x 5 border has 2 * 10 + 2 * 5 - 4 = 26 pixels, the corners counted once. Lit reports a
    // pixel at most once, so 26 pixels that all pass the border test below are the complete
    // border.
    EXPECT_EQ(lit.size(), 26u);
    for (auto [i, j] : lit) {
        int rx = i - 2, ry = j - 3;
        EXPECT_TRUE(rx == 0 || rx == 9 || ry == 0 || ry == 4) << rx << "," << ry;
        EXPECT_TRUE(rx >= 0 && rx <= 9 && ry >= 0 && ry <= 4);
    }
}

TEST(BltFill, OwnAlphaAndOnePixelWidth)
{
    // Red 10 x 5 at alpha byte 128 (level 16), the call's alpha 0 ignored.
    Bytes fill = Hex("08 00 0A 00 05 00 00 7C 80");
    std::vector<uint16_t> d(16 * 12, 0x001F);
    // The source offset 7, 7 lies below the fill's 5 rows, yet column 1 is painted in rows 1 to 3:
    // for a fill, the place and size come from the call.
    BltGraphic(fill.pic(), d.data(), 32, 1, 1, 7, 7, 1, 3, 0, 3);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 16; ++i) {
            bool in = i == 1 && j >= 1 && j <= 3;
            EXPECT_EQ(d[size_t(j) * 16 + i], in ? RefBlend(0x7C00, 0x001F, 16) : 0x001F)
                << i << "," << j;
        }
    Bytes none = Hex("08 00 0A 00 05 00 00 7C 07"); // alpha byte 7: level 0
    // The call's alpha of 255 does not lift the fill's own level 0, so the corner, which the first
    // fill did not touch, keeps its colour.
    BltGraphic(none.pic(), d.data(), 32, 0, 0, 0, 0, 16, 12, 255, 0);
    EXPECT_EQ(d[0], 0x001F);
}

TEST(BltRuns, RunContinuesIntoTheNextRowOfASubRectangle)
{
    // 4 x 2 kind 3: one opaque run of 6 then a transparent run of 2; draw columns 1-2 only.
    Bytes p = Hex("03 00 04 00 02 00 00 00 45 01 00 02 00 03 00 04 00 05 00 06 00 01");
    ASSERT_TRUE(ValidateGraphic(p.b.data(), p.size()));
    std::vector<uint16_t> d(16 * 12, 0);
    // The rows hold 1 2 3 4 and 5 6 followed by two transparent pixels. Columns 1 and 2 give 2 3
    // and then 6 and a gap, so the run must be advanced over the skipped 4 and 5 as well.
    BltGraphic(p.pic(), d.data(), 32, 0, 0, 1, 0, 2, 2, 255, 0);
    EXPECT_EQ(d[0], 2);
    EXPECT_EQ(d[1], 3);
    EXPECT_EQ(d[16], 6);
    EXPECT_EQ(d[17], 0); // transparent
}

TEST(BltRuns, Rle4444EndWordStopsDrawingAndNibblesDecide)
{
    // 3 x 1: type 3 run of 2 (nibble 15, nibble 7), then an end word with type 7.
    Bytes p = Hex("0D 00 03 00 01 00 01 30 00 FF 00 7F 00 70");
    ASSERT_TRUE(ValidateGraphic(p.b.data(), p.size()));
    std::vector<uint16_t> d(16 * 12, 0x1234 & 0x7FFF);
    BltGraphic(p.pic(), d.data(), 32, 0, 0, 0, 0, 3, 1, 255, 0);
    // Nibble 15 gives the plain colour and nibble 7 a blend at level 15. The third pixel keeps the
    // background, because the end word stops the row whatever its type says.
    EXPECT_EQ(d[0], g_Rgb444To555[0xF00]);
    EXPECT_EQ(d[1], RefBlend(g_Rgb444To555[0xF00], 0x1234, 15));
    EXPECT_EQ(d[2], 0x1234);
}

TEST(BltBlend, FastPathsEqualTheTableRuleForEveryColour)
{
    // Kind 1 at every level and kind 11 with every alpha, colours with bit 15 included.
    std::mt19937 rng(5);
    const int w = 64;
    Bytes plain;
    plain.u16(ZMX_PLAIN).u16(w).u16(1);
    Bytes alpha;
    // The alpha bytes start behind the 10 header bytes and the 64 colours of two bytes each, at
    // offset 138.
    alpha.u16(ZMX_ALPHA16).u16(w).u16(1).u32(10 + 2 * w);
    std::vector<uint16_t> src(w), dst(w);
    for (int i = 0; i < w; ++i) {
        src[i] = uint16_t(rng());
        dst[i] = uint16_t(rng());
        plain.u16(src[i]);
        alpha.u16(src[i]);
    }
    // With 64 pixels, each alpha from 0 to 31 occurs twice.
    for (int i = 0; i < w; ++i) alpha.u8(i % 32);
    for (int level = 1; level < 31; ++level) {
        // Drawing changes the buffer in place, so each of the two calls needs its own copy of dst;
        // otherwise the second would blend over the result of the first.
        std::vector<uint16_t> d = dst;
        BltGraphic(plain.pic(), d.data(), 2 * w, 0, 0, 0, 0, w, 1, level << 3, 0);
        for (int i = 0; i < w; ++i) ASSERT_EQ(d[i], BlendPixel(src[i], dst[i], level)) << level;
        d = dst;
        BltGraphic(alpha.pic(), d.data(), 2 * w, 0, 0, 0, 0, w, 1, level << 3, 0);
        for (int i = 0; i < w; ++i) {
            // The call's level and the pixel's alpha are combined through the table first. A
            // result of 0 keeps the destination and 31 copies the source unchanged, bit 15
            // included; only the levels between go through BlendPixel.
            unsigned a = g_AlphaMul[level][i % 32];
            uint16_t want = a == 0 ? dst[i] : a == 31 ? src[i] : BlendPixel(src[i], dst[i], a);
            ASSERT_EQ(d[i], want) << level << " " << i;
        }
    }
}

TEST(BltGraphicCalls, NothingForEmptyRectanglesBadKindsAndNull)
{
    std::mt19937 rng(3);
    Fixture f = RandomPicture(ZMX_PLAIN, 4, 4, rng);
    // One comparison at the end covers the four BltGraphic calls, since none of them may change a
    // single 7.
    std::vector<uint16_t> d(16 * 12, 7);
    BltGraphic(f.pic.pic(), d.data(), 32, 0, 0, 0, 0, 0, 4, 255, 0);
    BltGraphic(f.pic.pic(), d.data(), 32, 0, 0, 0, 0, 4, 0, 255, 0);
    BltGraphic(nullptr, d.data(), 32, 0, 0, 0, 0, 4, 4, 255, 0);
    // Changes the kind in the shared picture, so it has to come after the calls that need a valid
    // one.
    f.pic.b[0] = 15;
    BltGraphic(f.pic.pic(), d.data(), 32, 0, 0, 0, 0, 4, 4, 255, 0);
    EXPECT_EQ(d, std::vector<uint16_t>(16 * 12, 7));
    EXPECT_EQ(BltGraphicClip(f.pic.pic(), d.data(), 32, 16, 12, 16, 0, 0, 0, 4, 4, 255, 0), 0);
}

} // namespace
