// Screen buffers, the blit and line services, colour words and the picture makers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/Zmx.h"
#include "host/services/ServiceClientW32.h"
#include "interfaces/DeviceBitmap.h"
#include "pictures/PackFixtures.h"

namespace {

using gfxtest::TempDir;

// Checks the drawing side of CServiceClientW32: 16-bit screen buffers, colour words, clipped
// blits, pen lines, and pictures made from bitmap files, tile packs and device bitmaps. Pixels are
// read straight from the buffer's pBits, or from the fields of the picture, so a test sees the
// stored 5:5:5 words. A tGraphic is a cell pointing to a picture pointer, so both the cell and the
// picture in it can be missing. Pictures go back through the service's free callback and buffers
// through ReleaseScreenBuffer.
TEST(ScreenBuffers, CreateSelectClearAndRelease)
{
    CServiceClientW32 svc;
    SCREEN_BUFFER* b = svc.CreateScreenBuffer(800, 600, svc.MakeColor(0, 255, 0));
    ASSERT_NE(b, nullptr);
    // The pitch is in bytes: 800 pixels of 2 bytes.
    EXPECT_EQ(svc.GetScreenBufferPitch(b), 1600);
    EXPECT_EQ(svc.GetScreenBufferWidth(b), 800);
    EXPECT_EQ(svc.GetScreenBufferHeight(b), 600);
    EXPECT_EQ(b->nPenX, 0);
    EXPECT_EQ(b->nPenY, 0);
    // Green 255 keeps its top five bits, 31, and shifted left by 5 that is 0x03E0.
    EXPECT_EQ(b->wKeyColor, 0x03E0);
    EXPECT_EQ(svc.GetScreenBufferBits(b), b->pBits);
    std::fill_n(b->pBits, 800 * 600, uint16_t(0x1234));
    svc.ClearScreenBuffer(b, 0x7FFF); // always cleared to 0
    EXPECT_TRUE(std::all_of(b->pBits, b->pBits + 800 * 600, [](uint16_t p) { return p == 0; }));

    EXPECT_EQ(svc.CreateScreenBuffer(0, 600, 0), nullptr);
    EXPECT_EQ(svc.CreateScreenBuffer(800, -1, 0), nullptr);
    EXPECT_EQ(svc.GetScreenBufferPitch(nullptr), 0);
    EXPECT_EQ(svc.GetScreenBufferBits(nullptr), nullptr);
    EXPECT_EQ(svc.GetScreenBufferWidth(nullptr), 0);
    EXPECT_EQ(svc.GetScreenBufferHeight(nullptr), 0);

    SCREEN_BUFFER* other = svc.CreateScreenBuffer(2, 2, 0);
    // SetScreenBuffer returns the buffer selected before, so the first call gives null and the
    // second gives b.
    EXPECT_EQ(svc.SetScreenBuffer(b), nullptr);
    EXPECT_EQ(svc.SetScreenBuffer(other), b);
    EXPECT_EQ(svc.GetScreenBuffer(), other);
    // Releasing the presented buffer leaves nothing dangling to present.
    svc.ReleaseScreenBuffer(other);
    EXPECT_EQ(svc.GetScreenBuffer(), nullptr);
    svc.ReleaseScreenBuffer(b);
    svc.ReleaseScreenBuffer(nullptr);
}

TEST(Colours, MakeColorTakesTheTopFiveBits)
{
    CServiceClientW32 svc;
    EXPECT_EQ(svc.MakeColor(0, 255, 0), 0x03E0);
    EXPECT_EQ(svc.MakeColor(255, 255, 255), 0x7FFF);
    // The low three bits of a channel are dropped: 7 becomes 0, while 8 becomes 1 in each of the
    // three fields, 0x0400 + 0x0020 + 0x0001.
    EXPECT_EQ(svc.MakeColor(7, 7, 7), 0x0000);
    EXPECT_EQ(svc.MakeColor(8, 8, 8), 0x0421);
    EXPECT_EQ(svc.MakeColor(255, 0, 0), 0x7C00);
}

// A plain 40 x 10 picture whose pixels all differ, in a cell, and a 50 x 20 buffer.
class BltService : public ::testing::Test {
protected:
    static constexpr int PW = 40, PH = 10, BW = 50, BH = 20;
    static constexpr uint16_t kSentinel = 0x7FFF;
    void SetUp() override
    {
        ZMX_PICTURE* p = AllocZmxPlain(PW, PH);
        for (int i = 0; i < PW * PH; ++i)
            zmx::SetField16(p, zmx::kPlainPixels + 2 * i, Colour(i % PW, i / PW));
        // The cell is a heap object of its own around the picture pointer, and TearDown hands it
        // to the service's free callback.
        cell = new ZMX_PICTURE*(p);
        buffer = svc.CreateScreenBuffer(BW, BH, 0x03E0);
        std::fill_n(buffer->pBits, BW * BH, kSentinel);
    }
    void TearDown() override
    {
        svc.GetGraphicFreeCallback()(cell);
        svc.ReleaseScreenBuffer(buffer);
    }
    // x + 1 stays at 40 or below, under the row step of 64, so no two pixels share a value. The
    // largest, 9 * 64 + 40 = 616, is far from kSentinel, so an untouched pixel can't pass for a
    // drawn one.
    static uint16_t Colour(int x, int y) { return uint16_t(y * 64 + x + 1); }
    // What an unclipped draw on an endless plane leaves at (X, Y), cut to the buffer.
    static uint16_t Expected(int X, int Y, int dx, int dy, int sx, int sy, int w, int h, int flags)
    {
        if (X < dx || X >= dx + w || Y < dy || Y >= dy + h) return kSentinel;
        // Clipping at the left or top shows up here as a larger source position. With dx -5, dy -3
        // and flags 1, buffer pixel (0, 0) maps to source (5, 3), which the mirroring below turns
        // into (34, 3), colour 227.
        int px = sx + X - dx, py = sy + Y - dy;
        if (px < 0 || px >= PW || py < 0 || py >= PH) return kSentinel;
        // The mirror runs over the whole picture, not over the source rectangle, and comes after
        // the range check, so the check applies to unmirrored positions.
        if (flags & 1) px = PW - 1 - px;
        if (flags & 2) py = PH - 1 - py;
        return Colour(px, py);
    }
    CServiceClientW32 svc;
    tGraphic cell = nullptr;
    SCREEN_BUFFER* buffer = nullptr;
};

TEST_F(BltService, ClipsTheDestinationAndMovesTheSource)
{
    struct Case {
        int dx, dy, sx, sy, w, h, flags;
    };
    const Case cases[] = {
        {5, 5, 0, 0, 40, 10, 0},   // inside
        {-10, 5, 0, 0, 40, 10, 0}, // left: source x 10, width 30
        {-15, 2, 30, 0, 10, 10,
         0}, // left, with a source x inside the picture: nothing left to draw
        {-15, 2, 20, 0, 20, 10, 0}, // left, source 35 onwards
        {3, -4, 0, 2, 40, 8, 0},    // top
        {30, 15, 0, 0, 40, 10, 0},  // right and bottom
        {-5, -3, 0, 0, 40, 10, 1},  // mirrored left-right, cut at the left and top
        {-5, -3, 0, 0, 40, 10, 3},  // mirrored both ways
        {2, 2, 30, 5, 40, 10, 0},   // a source rectangle beyond the picture
        {-60, 0, 0, 0, 40, 10, 0},  // wholly off the left
    };
    for (const Case& c : cases) {
        // A fresh fill for each case, or pixels left by the case before would be taken for this
        // one's.
        std::fill_n(buffer->pBits, BW * BH, kSentinel);
        // The result is 1 even when clipping leaves nothing, as with dx -60; compare the 0 for a
        // destination starting at the right or bottom edge in the next test.
        EXPECT_EQ(svc.Blt(cell, buffer, c.dx, c.dy, c.sx, c.sy, c.w, c.h, 255, uint8_t(c.flags)),
                  1);
        for (int Y = 0; Y < BH; ++Y)
            for (int X = 0; X < BW; ++X)
                ASSERT_EQ(buffer->pBits[Y * BW + X],
                          Expected(X, Y, c.dx, c.dy, c.sx, c.sy, c.w, c.h, c.flags))
                    << "case dx " << c.dx << " dy " << c.dy << " flags " << c.flags << " at " << X
                    << "," << Y;
    }
}

TEST_F(BltService, RefusesWhatLiesBeyondTheBufferOrIsMissing)
{
    EXPECT_EQ(svc.Blt(cell, buffer, BW, 0, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_EQ(svc.Blt(cell, buffer, 0, BH, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_EQ(svc.Blt(cell, nullptr, 0, 0, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_EQ(svc.Blt(nullptr, buffer, 0, 0, 0, 0, 10, 10, 255, 0), 0);
    // A cell that holds no picture is refused just like a missing cell.
    ZMX_PICTURE* none = nullptr;
    EXPECT_EQ(svc.Blt(&none, buffer, 0, 0, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_EQ(svc.Blt(cell, buffer, 0, 0, 0, 0, -5, 10, 255, 0),
              1); // a negative width draws nothing
    // None of the calls above may have touched a pixel, whether they returned 0 or 1.
    EXPECT_TRUE(std::all_of(buffer->pBits, buffer->pBits + BW * BH,
                            [](uint16_t p) { return p == kSentinel; }));
    EXPECT_EQ(svc.GraphicWidth(cell), PW);
    EXPECT_EQ(svc.GraphicHeight(cell), PH);
    EXPECT_EQ(svc.GraphicWidth(nullptr), 0);
    EXPECT_EQ(svc.GraphicHeight(&none), 0);
    svc.GetGraphicFreeCallback()(nullptr);
}

TEST_F(BltService, PenAndLines)
{
    int ox = -1, oy = -1;
    // x equal to the buffer width is already outside. A refused move leaves the caller's
    // old-position variables as they were, hence the -1.
    EXPECT_EQ(svc.MoveTo(buffer, BW, 0, &ox, &oy), 0);
    EXPECT_EQ(ox, -1);
    // An accepted move reports where the pen was, here the (0, 0) of a new buffer.
    EXPECT_EQ(svc.MoveTo(buffer, 2, 2, &ox, &oy), 1);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    EXPECT_EQ(svc.LineTo(buffer, 6, 2, 0x001F), 1); // the end point is left out
    // The pen rests on the end point although that pixel was not drawn. The next line starts
    // there, so joined lines leave no gap and draw no corner twice.
    EXPECT_EQ(buffer->nPenX, 6);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(buffer->pBits[2 * BW + x], (x >= 2 && x < 6) ? 0x001F : kSentinel) << x;
    EXPECT_EQ(svc.LineTo(buffer, 6, 7, 0x001F), 1); // vertical
    // Rows 2 to 6 of column 6 are set; row 7 is the end point and stays untouched.
    for (int y = 2; y < 8; ++y)
        EXPECT_EQ(buffer->pBits[y * BW + 6], y < 7 ? 0x001F : kSentinel) << y;
    // Along the right edge: the line picture is wider than what is left of the buffer.
    std::fill_n(buffer->pBits, BW * BH, kSentinel);
    svc.MoveTo(buffer, BW - 3, 10, nullptr, nullptr);
    EXPECT_EQ(svc.LineTo(buffer, BW - 1, 10, 0x001F), 1);
    // From x 47 to x 49 the pixels 47 and 48 are drawn.
    EXPECT_EQ(std::count(buffer->pBits, buffer->pBits + BW * BH, 0x001F), 2);
    EXPECT_EQ(svc.LineTo(buffer, BW, 10, 0x001F), 0);
    EXPECT_EQ(svc.LineTo(nullptr, 1, 1, 0x001F), 0);
}

// 8-bit bitmap files through the makers: the colours come out converted to 5:5:5 once.
TEST(PictureMakers, FileMakersConvertOnceAndTakeWindowsPaths)
{
    CServiceClientW32 svc;
    TempDir dir;
    gfxtest::BitmapParts parts;
    parts.width = 3;
    parts.height = 2;
    parts.pixels = {0, 1, 0, 1, 0, 1};
    parts.palette = {{0, 0, 255}, {0, 255, 0}}; // red, green (blue, green, red order)
    dir.Write("pic.bmp", gfxtest::MakeBitmapFile(parts));
    std::string windowsPath = dir.File("pic.bmp");
    // Only the last separator is changed, so the maker has to cope with both kinds of slash in one
    // path.
    windowsPath[windowsPath.rfind('/')] = '\\';

    int size = 0;
    tGraphic pal = svc.MakeZmx8(windowsPath.c_str(), &size);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(zmx::Kind(*pal), ZMX_PAL8);
    // The 6 added here matches the 3 x 2 pixels at one byte each.
    EXPECT_EQ(size, 518 + 6);
    EXPECT_EQ(zmx::Field16(*pal, zmx::kPal8Palette), 0x7C00);     // 5:6:5 0xF800 converted
    EXPECT_EQ(zmx::Field16(*pal, zmx::kPal8Palette + 2), 0x03E0); // 5:6:5 0x07E0 converted
    svc.GetGraphicFreeCallback()(pal);

    tGraphic keyed = svc.MakeZmx8(windowsPath.c_str(), 0, 255, 0, 0, &size);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(zmx::Kind(*keyed), ZMX_RLE8);
    EXPECT_EQ(zmx::Field16(*keyed, zmx::kKeyPalette), 0x7C00);
    svc.GetGraphicFreeCallback()(keyed);

    // This form takes the key from a pixel position instead of a colour: pixel (1, 0) holds
    // palette index 1. A position outside the picture, as with -1 below, makes no picture.
    tGraphic byPixel = svc.MakeZmx8(windowsPath.c_str(), int16_t(1), int16_t(0), 0, nullptr);
    ASSERT_NE(byPixel, nullptr);
    EXPECT_EQ(zmx::Field16(*byPixel, zmx::kKeyIndex), 1);
    svc.GetGraphicFreeCallback()(byPixel);
    EXPECT_EQ(svc.MakeZmx8(windowsPath.c_str(), int16_t(-1), int16_t(0), 0, nullptr), nullptr);

    EXPECT_EQ(svc.MakeZmx8(dir.File("missing.bmp").c_str(), &size), nullptr);
    EXPECT_EQ(
        svc.MakeZmx8(dir.File("missing.bmp").c_str(), dir.File("missinga.bmp").c_str(), 0, &size),
        nullptr);

    dir.Write("p.zmx", pictest::PackOfCount(2));
    tGraphic entry = svc.LoadZmx8(dir.File("p.zmx").c_str(), 1);
    ASSERT_NE(entry, nullptr);
    // The second entry of the fixture starts with 0x0800 + 0x100, stored as 5:6:5 and converted on
    // loading. Index 2 below is one past the end.
    EXPECT_EQ(zmx::Field16(*entry, zmx::kPlainPixels), Rgb565To555(0x0900));
    svc.GetGraphicFreeCallback()(entry);
    EXPECT_EQ(svc.LoadZmx8(dir.File("p.zmx").c_str(), 2), nullptr);
}

TEST(PictureMakers, ColourAndMaskNamesHeldByATilePackComeFromThePack)
{
    CServiceClientW32 svc;
    TempDir dir;
    dir.Write("t.zmx", pictest::PackOfCount(2));
    dir.Write("t.txt", pictest::TextBytes("0 \".\\Data\\Regular\\set\\t00.bmp\"\n1 "
                                          "\".\\Data\\Regular\\set\\t01.bmp\"\n-1 \"END\"\n"));
    ZMX_PACK_TABLE* table =
        svc.BuildZmxPackTable(dir.File("t.zmx").c_str(), dir.File("t.txt").c_str());
    ASSERT_NE(table, nullptr);
    // Building a table does not register it; names are looked up through this list, which
    // ReleaseZmxPack empties at the end.
    svc.m_ZmxPackTables.push_back(table);
    int size = 0;
    // No bitmap file exists: the picture can only come from the pack.
    tGraphic g =
        svc.MakeZmx8(".\\DATA\\Regular\\Set\\T01.bmp", ".\\Data\\Regular\\set\\seta.bmp", 1, &size);
    ASSERT_NE(g, nullptr);
    // A fixture entry is five 16-bit words, three ahead of the colours and two colours, so 10
    // bytes.
    EXPECT_EQ(size, 10);
    // Entry 1 was found although the name asked for differs from the table's in case, and the mask
    // name stands in no table.
    EXPECT_EQ(zmx::Field16(*g, zmx::kPlainPixels), Rgb565To555(0x0900));
    EXPECT_EQ(zmx::Field16(*g, zmx::kPlainPixels + 2), Rgb565To555(0x0901));
    svc.GetGraphicFreeCallback()(g);
    svc.ReleaseZmxPack();
}

TEST(PictureMakers, DeviceBitmaps)
{
    CServiceClientW32 svc;
    DeviceBitmap colour(30, 10, DeviceBitmap::Rgb(255, 0, 0));
    tGraphic g = svc.BitmapToGraphic(&colour);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(zmx::Kind(*g), ZMX_COLORKEY);
    // The 30-pixel bitmap comes back 32 wide, so the width has to be read from the picture and not
    // from the bitmap.
    EXPECT_EQ(svc.GraphicWidth(g), 32);
    EXPECT_EQ(zmx::Field16(*g, zmx::kKeyColour), 0x03E0);
    EXPECT_EQ(zmx::Field16(*g, zmx::kKeyPixels), 0x7C00); // 5:5:5 already: not converted again
    svc.GetGraphicFreeCallback()(g);
    EXPECT_EQ(svc.BitmapToGraphic(nullptr), nullptr);

    // White all over, so every pixel is fully opaque and the colour bitmap must come through
    // unblended.
    DeviceBitmap alpha(30, 10, DeviceBitmap::Rgb(255, 255, 255));
    tGraphic a = svc.BitmapAlphaToPic16M2(&colour, &alpha);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(zmx::Kind(*a), ZMX_RLE16);
    // Drawn opaque, the converted colour is pure red in 5:5:5.
    SCREEN_BUFFER* b = svc.CreateScreenBuffer(30, 10, 0);
    // On a black buffer, the red checked below can only come from the blit.
    svc.ClearScreenBuffer(b, 0);
    svc.Blt(a, b, 0, 0, 0, 0, 30, 10, 255, 0);
    EXPECT_EQ(b->pBits[0], 0x7C00);
    svc.ReleaseScreenBuffer(b);
    svc.GetGraphicFreeCallback()(a);
}

} // namespace
