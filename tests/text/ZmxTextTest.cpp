// Text pictures of the graphics engine, laid out with a font of fixed metrics.
#include <gtest/gtest.h>

#include "graphics/ZmxText.h"
#include "text/FakeFont.h"
#include "text/PictureView.h"

namespace {

// Checks how text becomes a picture, from splitting at newlines to the finished pixels and the
// refusal of unusable input. Each drawing test passes a font of known metrics to one of the two
// picture builders, reads the result through a view, then frees it. The null check has to stop a
// test before the view reads the picture, and the view must not be used after the free.
constexpr uint16_t kInk = 0x1234, kBack = 0x03E0;

struct SplitCase {
    const char* text;
    // Offset and length of each line in the text. In "ab\n\nc" the newlines sit at 2 and 3, so the
    // empty line starts at 3 and "c" at 4.
    std::vector<std::pair<size_t, size_t>> lines;
};

TEST(ZmxTextLines, SplitsAtNewlinesKeepingEmptyLinesAndDroppingATrailingOne)
{
    const SplitCase cases[] = {
        {"ab\n\nc", {{0, 2}, {3, 0}, {4, 1}}},
        {"ab\n", {{0, 2}}},
        {"\n", {{0, 0}}},
        {"\n\n", {{0, 0}, {1, 0}}},
        {"", {}},
        {"abc", {{0, 3}}},
    };
    for (const SplitCase& c : cases) {
        std::vector<std::pair<size_t, size_t>> got;
        for (const ZmxTextLine& l : SplitZmxTextLines(c.text)) got.emplace_back(l.offset, l.length);
        EXPECT_EQ(got, c.lines) << c.text;
    }
    EXPECT_TRUE(SplitZmxTextLines(nullptr).empty());
}

TEST(TextToDib, StacksLinesLeftAlignedWithAnEmptyLineAsABlank)
{
    FakeFont font;
    ZMX_PICTURE* p = TextToDib("ab\n\nc", &font, kInk, kBack, 0);
    ASSERT_NE(p, nullptr);
    PictureView v{p};
    EXPECT_EQ(v.kind(), ZMX_PLAIN);
    EXPECT_EQ(v.w(), 2); // widest line; the blank line is 1 wide
    EXPECT_EQ(v.h(), 3 * FakeFont::kHeight);
    // Twelve rows, four to a line, with ink in a line's second row: row 1 for "ab", none in rows 4
    // to 7, and row 9 (2 * 4 + 1) for "c".
    EXPECT_EQ(v.Art(kInk), "..\n##\n..\n..\n..\n..\n..\n..\n..\n#.\n..\n..\n");
    EXPECT_EQ(v.at(1, 9), kBack); // beyond the short line: background
    FreeGraphic(p);
}

TEST(TextToDib, KeyFlagMakesAKeyColourPictureKeyedOnTheBackground)
{
    FakeFont font;
    ZMX_PICTURE* p = TextToDib("a\xA4\xA4", &font, kInk, kBack, 1); // a中
    ASSERT_NE(p, nullptr);
    PictureView v{p};
    EXPECT_EQ(v.kind(), ZMX_COLORKEY);
    EXPECT_EQ(v.key(), kBack);
    EXPECT_EQ(v.w(), 3);
    // Blitted over a marked destination only the glyphs land.
    std::vector<uint16_t> dst(3 * 4, 0x7FFF);
    // The pitch is in bytes: 3 pixels of 2 bytes make 6.
    BltGraphic(p, dst.data(), 6, 0, 0, 0, 0, 3, 4, 255, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(dst[i], (i / 3 == 1) ? kInk : 0x7FFF) << i;
    FreeGraphic(p);
}

TEST(TextToDib, RefusesWhatCannotBeAPicture)
{
    FakeFont font;
    EXPECT_EQ(TextToDib(nullptr, &font, kInk, kBack, 0), nullptr);
    EXPECT_EQ(TextToDib("", &font, kInk, kBack, 0), nullptr);
    EXPECT_EQ(TextToDib("a", nullptr, kInk, kBack, 0), nullptr);
    EXPECT_EQ(TextToDib("\r", &font, kInk, kBack, 0), nullptr); // a line 0 wide
    // Outside text must not wrap the 16-bit height: thousands of lines are refused.
    std::string tall(kZmxTextMaxSide / FakeFont::kHeight + 1, '\n');
    // Each newline yields one empty line, so this count times the line height just exceeds the
    // limit.
    EXPECT_EQ(TextToDib(tall.c_str(), &font, kInk, kBack, 0), nullptr);
}

struct AlignCase {
    int align;
    int secondLineX;
};

TEST(ToolTipDC, WidthRoundsUpToFourAndLinesAlign)
{
    FakeFont font;
    // Lines 10 and 7 wide: W = 12; second line at 0, 12/2 - 7/2 = 3, 12 - 7 = 5.
    for (AlignCase c : {AlignCase{0, 0}, AlignCase{1, 3}, AlignCase{2, 5}}) {
        ZMX_PICTURE* p = ToolTipDC("aaaaaaaaaa\nbbbbbbb", &font, kInk, kBack, 0, c.align);
        ASSERT_NE(p, nullptr);
        PictureView v{p};
        EXPECT_EQ(v.kind(), ZMX_PLAIN);
        EXPECT_EQ(v.w(), 12);
        EXPECT_EQ(v.h(), 8);
        std::string row5;
        // Row 5 is the ink row of the second line, which starts at row 4.
        for (int x = 0; x < 12; ++x) row5 += v.at(x, 5) == kInk ? '#' : '.';
        EXPECT_EQ(row5,
                  std::string(c.secondLineX, '.') + "#######" + std::string(5 - c.secondLineX, '.'))
            << c.align;
        FreeGraphic(p);
    }
}

TEST(ToolTipDC, KeyFlagKeysOnTheComplementOfTheText)
{
    FakeFont font;
    ZMX_PICTURE* p = ToolTipDC("ab", &font, 0x7FFF, 0x1111, 1, 0);
    ASSERT_NE(p, nullptr);
    PictureView v{p};
    EXPECT_EQ(v.kind(), ZMX_COLORKEY);
    // The ink 0x7FFF has all fifteen low bits set, so its complement within those bits is 0.
    EXPECT_EQ(v.key(), 0x0000);
    EXPECT_EQ(v.at(3, 0), 0x0000); // the fill is the key, not the given background
    FreeGraphic(p);
}

TEST(ToolTipDC, EmptyLinesTakeTheBlankHeightAndAZeroSizeIsRefused)
{
    FakeFont font;
    ZMX_PICTURE* p = ToolTipDC("a\n\nb", &font, kInk, kBack, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PictureView{p}.h(), 3 * FakeFont::kHeight);
    EXPECT_EQ(PictureView{p}.w(), 4);
    FreeGraphic(p);
    // One empty line adds height but no width, and rounding 0 up to a multiple of four leaves 0.
    EXPECT_EQ(ToolTipDC("\n", &font, kInk, kBack, 0, 0), nullptr);
    EXPECT_EQ(ToolTipDC("", &font, kInk, kBack, 0, 0), nullptr);
}

} // namespace
