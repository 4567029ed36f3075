// Pictures: colour conversion, tables, sizes, conversion by kind and the validator.
#include <gtest/gtest.h>

#include <random>

#include "graphics/Zmx.h"
#include "tests/graphics/GraphicsFixtures.h"

using namespace gfxtest;

namespace {

// Checks the 16-bit colour conversions and blend tables first, then the pictures that carry such
// colours. Pictures are written as hex strings, turned into bytes and handed over as a pointer;
// their first word is the kind, which decides where sizes, colours and streams lie. Conversion
// rewrites the bytes in place, so the tests compare whole buffers. The size getters and the
// conversion receive no length, while the validator does and is the one to be given broken data.
TEST(Colours, ConversionAndTables)
{
    EXPECT_EQ(Rgb565To555(0xFFFF), 0x7FFF);
    // 5:6:5 has one green bit more than 5:5:5. Red and green move down one bit and the lowest
    // green bit is lost: F800 becomes 7C00, 07E0 becomes 03E0, and blue stays.
    EXPECT_EQ(Rgb565To555(0xF800), 0x7C00);
    EXPECT_EQ(Rgb565To555(0x07E0), 0x03E0);
    EXPECT_EQ(Rgb565To555(0x001F), 0x001F);
    // 255 keeps its top five bits, 31, and 31 << 5 is 03E0.
    EXPECT_EQ(MakeColor555(0, 255, 0), 0x03E0);
    // Each 4-bit channel is doubled, 15 to 30, so full white gives 7BDE and not 7FFF.
    EXPECT_EQ(g_Rgb444To555[0xFFF], 0x7BDE);
    EXPECT_EQ(g_Rgb444To555[0x000], 0);
    EXPECT_EQ(g_AlphaMul[16][31], 16);
    // The entries agree with a * b / 31 rounded to the nearest: 15 / 31 gives 0, 16 / 31 gives 1.
    EXPECT_EQ(g_AlphaMul[1][15], 0);
    EXPECT_EQ(g_AlphaMul[1][16], 1);
    for (int b = 0; b < 32; ++b) {
        EXPECT_EQ(g_AlphaMul[31][b], b);
        EXPECT_EQ(g_AlphaMul[0][b], 0);
    }
    // Every channel becomes 16: 0x4000 + 0x0200 + 0x0010 = 0x4210.
    EXPECT_EQ(BlendPixel(0x7FFF, 0x0000, 16), 0x4210);
    // The index has bit 15 set, which no 5:5:5 colour uses, and the entry is 0 although the alpha
    // isn't.
    EXPECT_EQ(g_AlphaScale[20][0x8001], 0);
    for (unsigned a = 0; a < 32; ++a) // the two terms never carry into the next channel
        for (unsigned c = 0; c < 32; ++c) EXPECT_LE(g_AlphaMul[a][c] + g_AlphaMul[31 - a][31], 31u);
}

TEST(Colours, PairwiseConversionEqualsPixelByPixel)
{
    // The fixed seed repeats the same words on each run.
    std::mt19937 rng(1);
    // Odd counts leave one word over after the pairs; 0 has to leave the buffer alone.
    for (size_t n : {0, 1, 2, 7, 8, 33}) {
        std::vector<uint8_t> words(2 * n);
        for (auto& b : words) b = uint8_t(rng());
        std::vector<uint8_t> want = words;
        // The expected words come from the single conversion checked above, one at a time.
        for (size_t i = 0; i < n; ++i) StoreLe16(&want[2 * i], Rgb565To555(LoadLe16(&want[2 * i])));
        ConvertRgb565To555(words.data(), n);
        EXPECT_EQ(words, want) << n;
    }
}

TEST(Pictures, WidthHeightBySizeAndKind)
{
    // Kinds 9 and 10 hold two corner points and count both ends: from (10, 5) to (3, 9) is 7 + 1 =
    // 8 wide and 4 + 1 = 5 high. Kind 4 has no size, and kind 15 gives 0 although its next words
    // read 2 and 1.
    struct Case {
        const char* hex;
        int w, h;
    } cases[] = {
        {"00 00", 0, 0},
        {"01 00 02 00 01 00 00 F8 E0 07", 2, 1},
        {"04 00 01 00 00 F8", 0, 0},
        {"08 00 0A 00 05 00 00 F8 80", 10, 5},
        {"09 00 0A 00 05 00 03 00 09 00 FF FF", 8, 5},
        {"0A 00 00 00 00 00 09 00 04 00 FF FF", 10, 5},
        {"0F 00 02 00 01 00 00 F8 E0 07", 0, 0},
    };
    for (auto& c : cases) {
        Bytes b = Hex(c.hex);
        EXPECT_EQ(GetGraphicWidth(b.pic()), c.w) << c.hex;
        EXPECT_EQ(GetGraphicHeight(b.pic()), c.h) << c.hex;
    }
    EXPECT_EQ(GetGraphicWidth(nullptr), 0);
    EXPECT_EQ(ZmxPlainSize(0, 7), 6u);
    // 6 bytes of header, 2 of key and 3 x 2 x 2 of colours make 20.
    EXPECT_EQ(ZmxColorKeySize(3, 2), 20u);
    // 6 + 512 bytes of palette + 6 indices = 524.
    EXPECT_EQ(ZmxPal8Size(3, 2), 524u);
    // The worst case is a run byte for each pixel: 8 + 6 x (1 run + 2 colour + 1 alpha) = 32. With
    // one-byte indices and a palette it is 8 + 512 + 6 x 3 = 538.
    EXPECT_EQ(ZmxRle16MaxSize(3, 2), 32u);
    EXPECT_EQ(ZmxRle8MaxSize(3, 2), 538u);
    ZMX_PICTURE* p = AllocZmxColorKey(3, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(zmx::Kind(p), ZMX_COLORKEY);
    EXPECT_EQ(GetGraphicWidth(p), 3);
    FreeGraphic(p);
    FreeGraphic(nullptr);
}

// Conversion changes exactly the colour fields of each kind.
TEST(Pictures, ConvertTouchesOnlyColours)
{
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"01 00 02 00 01 00 00 F8 E0 07", "01 00 02 00 01 00 00 7C E0 03"},
        {"01 00 01 00 03 00 FF FF 00 F8 1F 00", "01 00 01 00 03 00 FF 7F 00 7C 1F 00"},
        {"02 00 01 00 01 00 E0 07 00 F8", "02 00 01 00 01 00 E0 03 00 7C"},
        // kind 3: key, a 0x40 run spanning the rows, a 0x80 entry (alpha byte kept), a 0xC0 run
        {"03 00 03 00 02 00 E0 07 01 41 00 F8 1F 00 80 FF FF 10 C0 E0 07",
         "03 00 03 00 02 00 E0 03 01 41 00 7C 1F 00 80 FF 7F 10 C0 E0 03"},
        {"04 00 02 00 00 F8 FF FF", "04 00 02 00 00 7C FF 7F"},
        {"08 00 0A 00 05 00 00 F8 80", "08 00 0A 00 05 00 00 7C 80"},
        {"09 00 03 00 09 00 0A 00 05 00 FF FF", "09 00 03 00 09 00 0A 00 05 00 FF 7F"},
        {"0B 00 01 00 02 00 0E 00 00 00 00 F8 1F 00 1F 08",
         "0B 00 01 00 02 00 0E 00 00 00 00 7C 1F 00 1F 08"},
        // kind 13: only the raw colours of the type-1 run; the 4:4:4 word stays
        {"0D 00 02 00 02 00 01 10 00 F8 E0 07 01 40 0F F0",
         "0D 00 02 00 02 00 01 10 00 7C E0 03 01 40 0F F0"},
        {"0E 00 01 00 01 00 00 0F", "0E 00 01 00 01 00 00 0F"},
        {"0F 00 01 00 01 00 00 F8", "0F 00 01 00 01 00 00 F8"},
    };
    for (auto& c : cases) {
        Bytes b = Hex(c.before);
        ConvertGraphicFormat(b.pic());
        // Comparing the whole buffer also catches a changed header, run byte or alpha.
        EXPECT_EQ(b.b, Hex(c.after).b) << c.before;
    }
    // The palette kinds convert their 256 entries at their own offsets.
    for (auto [kind, at] : {std::pair{5, 6}, {6, 8}, {7, 8}, {12, 10}}) {
        Bytes b;
        // Width and height are 0, so no pixels follow the palette; the 0xAA bytes fill whatever
        // this kind keeps between its size and its palette.
        b.u16(kind).u16(0).u16(0);
        while (b.size() < size_t(at)) b.u8(0xAA);
        for (int i = 0; i < 256; ++i) b.u16(0xF800);
        // Sits directly after entry 255 and would change if a 257th entry were converted.
        b.u8(0xEE);
        ConvertGraphicFormat(b.pic());
        EXPECT_EQ(LoadLe16(&b.b[at]), 0x7C00) << kind;
        EXPECT_EQ(LoadLe16(&b.b[at + 510]), 0x7C00) << kind;
        EXPECT_EQ(b.b.back(), 0xEE) << kind;
    }
}

TEST(Validator, AcceptsWellFormedAndRefusesBrokenPictures)
{
    // An rle16 run byte holds its type in the top two bits and its length minus one in the rest:
    // 01, 41, 80, C0 cover 2 + 2 + 1 + 1 = 6 pixels, exactly 3 x 2. With 82 in the third place
    // they reach 7 and are refused. Alphas go up to 31. Kind 13 differs in that its stream may end
    // before all pixels are covered.
    struct Case {
        const char* name;
        const char* hex;
        bool ok;
    } cases[] = {
        {"empty", "00 00", true},
        {"one byte", "00", false},
        {"kind 15", "0F 00", false},
        {"plain", "01 00 02 00 01 00 00 F8 E0 07", true},
        {"plain short", "01 00 02 00 01 00 00 F8 E0", false},
        {"plain no size", "01 00 02 00", false},
        {"colour table short", "04 00 02 00 00 F8", false},
        {"rle16", "03 00 03 00 02 00 E0 07 01 41 00 F8 1F 00 80 FF FF 10 C0 E0 07", true},
        {"rle16 stream short of w*h", "03 00 03 00 02 00 E0 07 01 41 00 F8 1F 00 80 FF FF 10",
         false},
        {"rle16 run past w*h",
         "03 00 03 00 02 00 E0 07 01 41 00 F8 1F 00 82 FF FF 10 00 00 10 00 00 10", false},
        {"rle16 data cut", "03 00 03 00 02 00 E0 07 45 00 F8", false},
        {"rle16 alpha 32", "03 00 01 00 01 00 E0 07 80 FF FF 20", false},
        {"fill", "08 00 0A 00 05 00 00 F8 80", true},
        {"fill short", "08 00 0A 00 05 00 00 F8", false},
        {"line", "09 00 03 00 09 00 0A 00 05 00 FF FF", true},
        {"line short", "09 00 03 00 09 00 0A 00 05 00 FF", false},
        {"alpha16", "0B 00 01 00 02 00 0E 00 00 00 00 F8 1F 00 1F 08", true},
        {"alpha16 value 32", "0B 00 01 00 02 00 0E 00 00 00 00 F8 1F 00 1F 20", false},
        {"alpha16 offset inside colours", "0B 00 01 00 02 00 0C 00 00 00 00 F8 1F 00 1F 08", false},
        {"alpha16 offset past end", "0B 00 01 00 02 00 0F 00 00 00 00 F8 1F 00 1F 08", false},
        {"alpha16 huge offset", "0B 00 01 00 02 00 FF FF FF FF 00 F8 1F 00 1F 08", false},
        {"rle4444", "0D 00 02 00 02 00 01 10 00 F8 E0 07 01 40 0F F0", true},
        {"rle4444 ends early", "0D 00 02 00 02 00 00 00 00 70", true},
        {"rle4444 short", "0D 00 02 00 02 00 01 10 00 F8 E0 07", false},
        {"rle4444 run past w*h", "0D 00 02 00 02 00 04 40 0F F0", false},
        {"argb4444", "0E 00 01 00 01 00 00 0F", true},
        {"argb4444 short", "0E 00 01 00 01 00 00", false},
    };
    for (auto& c : cases) {
        Bytes b = Hex(c.hex);
        EXPECT_EQ(ValidateGraphic(b.b.data(), b.size()), c.ok ? 1 : 0) << c.name;
    }
    // The kinds with palettes: exact layouts of 1 x 1 pictures, then one byte short.
    for (auto [kind, size] : {std::pair{5, 519}, {6, 521}, {12, 524}}) {
        Bytes b;
        b.u16(kind).u16(1).u16(1);
        // The offset of the alpha byte: 6 + 4 + 512 + 1 index = 523, the last byte of the 524.
        if (kind == 12) b.u32(523);
        while (b.size() < size_t(size)) b.u8(0);
        EXPECT_TRUE(ValidateGraphic(b.b.data(), b.size())) << kind;
        // With one byte less, the last index or alpha falls outside the given size.
        EXPECT_FALSE(ValidateGraphic(b.b.data(), b.size() - 1)) << kind;
    }
    Bytes rle8;
    rle8.u16(7).u16(2).u16(1).u16(0);
    for (int i = 0; i < 256; ++i) rle8.u16(0);
    // 0x81 is a run of two pixels, each an index and an alpha: (1, 31) and (2, 5), which fills the
    // 2 x 1 picture.
    rle8.u8(0x81).u8(1).u8(31).u8(2).u8(5);
    EXPECT_TRUE(ValidateGraphic(rle8.b.data(), rle8.size()));
    // The last byte is an alpha, and 40 is above the limit of 31.
    rle8.b.back() = 40;
    EXPECT_FALSE(ValidateGraphic(rle8.b.data(), rle8.size()));
}

} // namespace
