// Bitmap files, run-length encoders and the picture makers.
#include <gtest/gtest.h>

#include <random>

#include "graphics/BitmapFile.h"
#include "graphics/ZmxMakers.h"
#include "interfaces/DeviceBitmap.h"
#include "tests/graphics/GraphicsFixtures.h"

using namespace gfxtest;

namespace {

// Decodes a kind-7 stream of n pixels into indices, -1 for pixels not drawn (opaque drawing).
std::vector<int> DecodeRle8(const uint8_t* s, size_t n, int key)
{
    // A run header keeps the type in its top two bits and the length minus one in the low six:
    // 0xC4 is type 0xC0 over 5 pixels. The length is checked only between runs, and nothing bounds
    // the reads from `s`, so the stream must hold n pixels and its last run must end exactly on n
    // for the result to have n entries.
    std::vector<int> out;
    while (out.size() < n) {
        unsigned b = *s++, count = (b & 0x3F) + 1, type = b & 0xC0;
        for (unsigned i = 0; i < count; ++i) {
            // Only type 0x00 takes no bytes from the stream. Type 0x80 takes an index and an alpha
            // byte per pixel, even when the alpha is 0, and type 0xC0 takes the index even when it
            // is the key; skipping a byte in either case would misread what follows.
            if (type == 0x00)
                out.push_back(-1);
            else if (type == 0x80)
                out.push_back(s[1] ? s[0] : -1), s += 2;
            else
                out.push_back(type == 0xC0 && *s == key ? -1 : *s), ++s;
        }
    }
    return out;
}

BitmapParts Indexed(int w, int h, std::vector<uint8_t> pixels, int colours = 16)
{
    BitmapParts s;
    s.width = w;
    s.height = h;
    s.pixels = std::move(pixels);
    // Entry i is stored blue, green, red, so entry 1 is (16, 254, 8) and the tests expect it back
    // as red 8, green 254, blue 16. The three channels differ, so a swapped channel order shows
    // up.
    for (int i = 0; i < colours; ++i)
        s.palette.push_back({uint8_t(i * 16), uint8_t(255 - i), uint8_t(i * 8)});
    return s;
}

std::vector<uint8_t> Sequence(int n)
{
    std::vector<uint8_t> v(static_cast<size_t>(n), 0);
    // Indices wrap at 16 to stay inside the default palette of Indexed.
    for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(i % 16);
    return v;
}

// ---- bitmap files ------------------------------------------------------------------------------

TEST(BitmapFiles, ReadsInfoPaletteAndRowsTopFirst)
{
    TempDir dir;
    auto file = MakeBitmapFile(Indexed(5, 3, Sequence(15)));
    std::string path = dir.Write("a.bmp", file);
    uint16_t w = 0, h = 0, count = 0, pal[256];
    uint8_t bits = 0;
    // The filler shows that the entries past the file's 16 colours are really written as 0 and not
    // merely left alone.
    std::fill(pal, pal + 256, 0xAAAA);
    ASSERT_TRUE(ReadBitmapInfo(path.c_str(), &w, &h, &bits, &count, pal, 1));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(pal[1], MakeColor565(8, 254, 16));
    EXPECT_EQ(pal[16], 0);
    EXPECT_EQ(pal[255], 0);
    // The last argument picks the colour layout: 1 above gave 5-6-5 entries, 0 gives 5-5-5.
    // Outputs passed as null are skipped.
    ASSERT_TRUE(ReadBitmapInfo(path.c_str(), nullptr, nullptr, nullptr, nullptr, pal, 0));
    EXPECT_EQ(pal[1], MakeColor555(8, 254, 16));
    std::vector<uint8_t> ix(15);
    ASSERT_TRUE(ReadBitmapIndices(path.c_str(), ix.data(), ix.size(), &w, &h));
    EXPECT_EQ(ix, Sequence(15));
    // 15 pixels do not fit in a buffer of 14, so the read is refused instead of being cut short.
    EXPECT_FALSE(ReadBitmapIndices(path.c_str(), ix.data(), 14, &w, &h));

    // No palette entries at all: reported as 256 colours.
    BitmapParts bare = Indexed(2, 2, {0, 0, 0, 0}, 0);
    // With an empty palette the colour count in the header is 0 and the pixels start right after
    // the headers, at byte 54.
    std::string barePath = dir.Write("bare.bmp", MakeBitmapFile(bare));
    ASSERT_TRUE(ReadBitmapInfo(barePath.c_str(), nullptr, nullptr, nullptr, &count, nullptr, 1));
    EXPECT_EQ(count, 256);

    // A 24-bit file: its size and bit count are reported, every Zmx8 maker refuses it.
    BitmapParts rgb;
    rgb.width = 3;
    rgb.height = 2;
    rgb.bits = 24;
    rgb.pixels.assign(18, 0x40);
    std::string rgbPath = dir.Write("rgb.bmp", MakeBitmapFile(rgb));
    ASSERT_TRUE(ReadBitmapInfo(rgbPath.c_str(), &w, &h, &bits, nullptr, nullptr, 1));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(w, 3);
    // -7 is a value no maker would produce; finding it unchanged at the end shows that a refused
    // call leaves the size alone.
    int size = -7;
    EXPECT_EQ(MakeZmx8FromBitmap(rgbPath.c_str(), &size), nullptr);
    EXPECT_EQ(MakeZmx8ColorKey(rgbPath.c_str(), 0, 0, 0, &size), nullptr);
    EXPECT_EQ(MakeZmx8Ex(rgbPath.c_str(), 0, 255, 0, 0, &size), nullptr);
    EXPECT_EQ(MakeZmx8WithMask(rgbPath.c_str(), rgbPath.c_str(), 0, &size), nullptr);
    EXPECT_EQ(size, -7);
}

TEST(BitmapFiles, BrokenFilesAreRefused)
{
    TempDir dir;
    // Layout of the good file: 54 bytes of headers, 16 palette entries of 4 bytes up to byte 118,
    // then 3 rows of 5 pixels padded to 8 bytes, 142 bytes in all. Each case below spoils one
    // thing in a copy of it.
    const std::vector<uint8_t> good = MakeBitmapFile(Indexed(5, 3, Sequence(15)));
    auto patch32 = [&](size_t at, uint32_t v) {
        auto f = good;
        StoreLe32(&f[at], v);
        return f;
    };
    auto patch16 = [&](size_t at, uint16_t v) {
        auto f = good;
        StoreLe16(&f[at], v);
        return f;
    };
    // Patched header fields by offset: 10 pixel offset, 14 header size, 18 width, 22 height, 26
    // planes, 28 bits per pixel, 30 compression. Width 70000 does not fit the 16-bit outputs,
    // whereas height 60000 does and has to be caught by comparing the rows it needs, 480000 bytes,
    // with the 24 present.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"headers cut", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"wrong type", patch16(0, 0x4D43)},
        {"core header", patch32(14, 12)},
        {"width 0", patch32(18, 0)},
        {"width -5", patch32(18, uint32_t(-5))},
        {"width 70000", patch32(18, 70000)},
        {"height -2 (top-down)", patch32(22, uint32_t(-2))},
        {"height 0", patch32(22, 0)},
        {"two planes", patch16(26, 2)},
        {"16 bits", patch16(28, 16)},
        {"compressed", patch32(30, 1)},
        {"pixel offset inside the header", patch32(10, 40)},
        {"pixel offset past the end", patch32(10, 0x7FFFFFFF)},
        {"rows cut", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"height beyond the rows", patch32(22, 60000)},
    };
    for (auto& c : cases) {
        // Every case reuses the same name; opening for writing truncates the file, so no bytes of
        // the previous case remain.
        std::string path = dir.Write("bad.bmp", c.bytes);
        uint16_t w = 99;
        EXPECT_FALSE(ReadBitmapInfo(path.c_str(), &w, nullptr, nullptr, nullptr, nullptr, 1))
            << c.name;
        int size = -7;
        EXPECT_EQ(MakeZmx8FromBitmap(path.c_str(), &size), nullptr) << c.name;
        EXPECT_EQ(MakeZmx8ColorKey(path.c_str(), 0, 0, 1, &size), nullptr) << c.name;
        EXPECT_EQ(size, -7) << c.name;
    }
    EXPECT_FALSE(ReadBitmapInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_FALSE(ReadBitmapInfo("", nullptr, nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_FALSE(ReadBitmapInfo(dir.File("missing.bmp").c_str(), nullptr, nullptr, nullptr, nullptr,
                                nullptr, 1));
    // A palette that claims more than 256 entries reads only 256.
    auto big = MakeBitmapFile(Indexed(2, 1, {0, 1}, 256));
    // The palette of 256 four-byte entries ends at 54 + 1024 = 1078. The 64 extra bytes make room
    // for 272 entries before the pixels, and the pixel offset must move to 1142 with them or it
    // would point into the inserted bytes.
    big.insert(big.begin() + 54 + 1024, 64, 0);
    StoreLe32(&big[10], 54 + 1024 + 64);
    uint16_t count = 0;
    ASSERT_TRUE(ReadBitmapInfo(dir.Write("big.bmp", big).c_str(), nullptr, nullptr, nullptr, &count,
                               nullptr, 1));
    EXPECT_EQ(count, 256);
}

// ---- encoders ----------------------------------------------------------------------------------

TEST(Encoders, KeyEncoderMergesShortStretches)
{
    const uint8_t K = 9, O = 3;
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    std::vector<Case> cases;
    {
        // A run holds at most 64 pixels, so 70 opaque ones become 0x7F (0x40 + 63) with 64 indices
        // and 0x45 with the other 6. The two key pixels at the end need only the header 0x01.
        std::vector<uint8_t> in(70, O);
        in.push_back(K), in.push_back(K);
        std::vector<uint8_t> out{0x7F};
        out.insert(out.end(), 64, O);
        out.push_back(0x45);
        out.insert(out.end(), 6, O);
        out.push_back(0x01);
        cases.push_back({"70 opaque, 2 key", in, out});
    }
    {
        // The short stretches of 3 key and 2 opaque pixels share one mixed run, 0xC4, which stores
        // the key indices too. The 10 key pixels after it are long enough for a transparent run of
        // their own, 0x09.
        std::vector<uint8_t> in{K, K, K, O, O};
        in.insert(in.end(), 10, K);
        cases.push_back({"mixed then transparent", in, {0xC4, K, K, K, O, O, 0x09}});
    }
    {
        std::vector<uint8_t> in;
        // 21 triples give 63 pixels, so the mixed run of 64 also takes the first of the three key
        // pixels that follow. The other two become 0x01 and the five opaque ones 0x44.
        for (int i = 0; i < 21; ++i) in.insert(in.end(), {K, K, O});
        in.insert(in.end(), {K, K, K, O, O, O, O, O});
        std::vector<uint8_t> out{0xFF};
        out.insert(out.end(), in.begin(), in.begin() + 64);
        out.push_back(0x01);
        out.push_back(0x44);
        out.insert(out.end(), 5, O);
        cases.push_back({"full mixed run carries the rest of its chunk", in, out});
    }
    cases.push_back({"one key", {K}, {0x00}});
    cases.push_back({"one opaque", {O}, {0x40, O}});
    for (auto& c : cases) {
        // The buffer is larger than the expected output and is cut to the returned length, so the
        // comparison checks the length as well as the bytes.
        std::vector<uint8_t> out(2 * c.in.size() + 8, 0xEE);
        size_t n = EncodeRle8ByKey(out.data(), c.in.data(), int(c.in.size()), 1, K);
        out.resize(n);
        EXPECT_EQ(out, c.out) << c.name;
    }
    uint8_t b[4];
    EXPECT_EQ(EncodeRle8ByKey(b, nullptr, 1, 1, 0), 0u);
    EXPECT_EQ(EncodeRle8ByKey(b, b, 0, 1, 0), 0u);
}

TEST(Encoders, RoundTripsOfRandomPictures)
{
    // The fixed seed gives the same 200 pictures on each run, so a failing round can be repeated.
    std::mt19937 rng(9);
    for (int round = 0; round < 200; ++round) {
        int w = 1 + int(rng() % 40), h = 1 + int(rng() % 6);
        size_t n = size_t(w) * h;
        const uint8_t key = 5;
        std::vector<uint8_t> ix(n), alpha(n);
        for (size_t i = 0; i < n; ++i) {
            // About two thirds of the pixels are the key, and the rest fall in 0 to 7, which gives
            // many short stretches and so exercises the merging.
            ix[i] = rng() % 3 ? key : uint8_t(rng() % 8);
            alpha[i] = uint8_t(rng() % 3 == 0 ? 0 : rng() % 3 == 0 ? 255 : rng());
        }
        // The worst case of the alpha encoder is a header, an index and an alpha byte for every
        // pixel, 3 bytes each. The key encoder stores no alpha, hence its tighter limit of 2 bytes
        // per pixel.
        std::vector<uint8_t> out(3 * n);
        size_t len = EncodeRle8ByKey(out.data(), ix.data(), w, h, key);
        ASSERT_LE(len, 2 * n);
        auto got = DecodeRle8(out.data(), n, key);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(got[i], ix[i] == key ? -1 : ix[i]) << round;
        // ValidateGraphic needs a whole picture, so the stream is put behind a 520-byte header:
        // kind, width, height, key with a filler byte, and 256 palette entries.
        Bytes pic;
        pic.u16(ZMX_RLE8).u16(w).u16(h).u8(key).u8(0);
        for (int i = 0; i < 256; ++i) pic.u16(0);
        pic.b.insert(pic.b.end(), out.begin(), out.begin() + long(len));
        ASSERT_TRUE(ValidateGraphic(pic.b.data(), pic.size()));

        len = EncodeRle8ByAlpha(out.data(), ix.data(), w, h, alpha.data());
        ASSERT_LE(len, 3 * n);
        const uint8_t* s = out.data();
        for (size_t i = 0; i < n;) { // each run: type by alpha, index and alpha bytes as stored
            unsigned b = *s++, count = (b & 0x3F) + 1, type = b & 0xC0;
            for (unsigned k = 0; k < count; ++k, ++i) {
                // Alpha is reduced to 5 bits before a run type is chosen: 0 to 7 become 0 and are
                // transparent, 248 to 255 become 31 and are opaque, and the rest are blended.
                // Checking each pixel against the type proves that no run crosses from one class
                // to another.
                unsigned a = alpha[i] >> 3;
                ASSERT_EQ(type, a == 0 ? 0x00u : a == 31 ? 0x40u : 0x80u);
                if (type != 0x00) {
                    ASSERT_EQ(*s++, ix[i]);
                }
                if (type == 0x80) {
                    ASSERT_EQ(*s++, a);
                }
            }
        }
    }
}

// ---- makers from files -------------------------------------------------------------------------

TEST(Zmx8Makers, PlainPictureKeepsPaletteAndIndices)
{
    TempDir dir;
    std::string path = dir.Write("p.bmp", MakeBitmapFile(Indexed(5, 3, Sequence(15))));
    int size = 0;
    ZMX_PICTURE* p = MakeZmx8FromBitmap(path.c_str(), &size);
    ASSERT_NE(p, nullptr);
    // 518 is 2 bytes of kind, 4 of size and 512 of palette; one index byte per pixel follows.
    EXPECT_EQ(size, 518 + 15);
    const uint8_t* b = zmx::Bytes(p);
    EXPECT_EQ(zmx::Kind(p), ZMX_PAL8);
    EXPECT_EQ(LoadLe16(b + 6 + 2 * 2), MakeColor565(16, 253, 32));
    EXPECT_EQ(LoadLe16(b + 6 + 2 * 16), 0);
    EXPECT_EQ(std::vector<uint8_t>(b + 518, b + 533), Sequence(15));
    EXPECT_TRUE(ValidateGraphic(p, size_t(size)));
    // The conversion rewrites the palette in place, so `b` still points at the same block and
    // entry 2 now reads as 5-5-5.
    ConvertGraphicFormat(p);
    EXPECT_EQ(LoadLe16(b + 6 + 2 * 2), MakeColor555(16, 253, 32));
    FreeGraphic(p);
}

TEST(Zmx8Makers, ColourKeyTrimsToTheVisibleBox)
{
    TempDir dir;
    // 6 x 5, key index 7 everywhere except a 3 x 2 box at (1, 2).
    std::vector<uint8_t> px(30, 7);
    // The 7 inside the box is the key index, so trimming must keep the box at 3 x 2 and leave a
    // hole there, seen as -1 below.
    const uint8_t box[2][3] = {{1, 2, 3}, {4, 7, 6}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) px[size_t(2 + y) * 6 + 1 + x] = box[y][x];
    std::string path = dir.Write("k.bmp", MakeBitmapFile(Indexed(6, 5, px)));
    int size = 0;
    // The key is the index found at the point (0, 0), which is 7 here; the 1 after the point asks
    // for trimming.
    ZMX_PICTURE* p = MakeZmx8ColorKey(path.c_str(), 0, 0, 1, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetGraphicWidth(p), 3);
    EXPECT_EQ(GetGraphicHeight(p), 2);
    EXPECT_EQ(zmx::Bytes(p)[6], 7);
    EXPECT_TRUE(ValidateGraphic(p, size_t(size)));
    EXPECT_EQ(DecodeRle8(zmx::Bytes(p) + 520, 6, 7), (std::vector<int>{1, 2, 3, 4, -1, 6}));
    FreeGraphic(p);

    // Without trimming the whole bitmap is kept.
    p = MakeZmx8ColorKey(path.c_str(), 0, 0, 0, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetGraphicWidth(p), 6);
    EXPECT_TRUE(ValidateGraphic(p, size_t(size)));
    FreeGraphic(p);

    // Every pixel the key: 0 x 0 and an empty stream.
    std::string all =
        dir.Write("all.bmp", MakeBitmapFile(Indexed(4, 2, std::vector<uint8_t>(8, 3))));
    p = MakeZmx8ColorKey(all.c_str(), 1, 1, 1, &size);
    ASSERT_NE(p, nullptr);
    // Only the header is left: 2 + 4 + 2 + 512 bytes and no run at all.
    EXPECT_EQ(size, 520);
    EXPECT_EQ(GetGraphicWidth(p), 0);
    EXPECT_TRUE(ValidateGraphic(p, size_t(size)));
    FreeGraphic(p);

    size = -7;
    EXPECT_EQ(MakeZmx8ColorKey(path.c_str(), 6, 0, 0, &size), nullptr); // key point outside
    EXPECT_EQ(size, -7);
}

TEST(Zmx8Makers, MaskGivesAlphaFromItsPaletteBlue)
{
    TempDir dir;
    std::string colour = dir.Write("c.bmp", MakeBitmapFile(Indexed(5, 1, {1, 2, 3, 4, 5})));
    BitmapParts mask;
    mask.width = 5;
    mask.height = 1;
    mask.pixels = {0, 1, 2, 3, 4};
    // Mask pixel i uses entry i, and the blues shifted right by 3 give alphas 0, 0, 1, 16 and 31.
    // The stream is therefore 0x01 for two transparent pixels, 0x81 with the pairs (3, 1) and (4,
    // 16), and 0x40 with index 5.
    for (uint8_t blue : {0, 7, 8, 128, 255}) mask.palette.push_back({blue, 0, 0});
    std::string maskPath = dir.Write("m.bmp", MakeBitmapFile(mask));
    int size = 0;
    ZMX_PICTURE* p = MakeZmx8WithMask(colour.c_str(), maskPath.c_str(), 0, &size);
    ASSERT_NE(p, nullptr);
    const uint8_t* s = zmx::Bytes(p) + 520;
    EXPECT_EQ(std::vector<uint8_t>(s, s + size_t(size) - 520),
              (std::vector<uint8_t>{0x01, 0x81, 3, 1, 4, 16, 0x40, 5}));
    EXPECT_EQ(zmx::Bytes(p)[6], 0);
    FreeGraphic(p);
    // Trimmed: the first two pixels (alpha below 8) are cut off.
    p = MakeZmx8WithMask(colour.c_str(), maskPath.c_str(), 1, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetGraphicWidth(p), 3);
    FreeGraphic(p);
    // A mask 4 pixels wide does not match the 5-pixel colour bitmap, so the pair is refused.
    std::string other = dir.Write("o.bmp", MakeBitmapFile(Indexed(4, 1, {1, 2, 3, 4})));
    EXPECT_EQ(MakeZmx8WithMask(colour.c_str(), other.c_str(), 0, &size), nullptr);
}

TEST(Zmx8Makers, ExKeysTheHighestMatchingEntryAndReportsTheCrop)
{
    TempDir dir;
    BitmapParts s = Indexed(4, 3, {9, 9, 9, 9, 9, 3, 1, 9, 9, 9, 9, 9});
    // Entries 3 and 9 both have the key colour. Only the higher one, 9, becomes the key, so the
    // pixel with index 3 stays visible and belongs to the 2 x 1 box at (1, 1).
    s.palette[3] = {0, 255, 0};
    s.palette[9] = {0, 255, 0};
    std::string path = dir.Write("e.bmp", MakeBitmapFile(s));
    int size = 0;
    uint16_t left = 99, top = 99;
    ZMX_PICTURE* p = MakeZmx8Ex(path.c_str(), 0, 255, 0, 1, &size, &left, &top);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(GetGraphicWidth(p), 2);
    EXPECT_EQ(GetGraphicHeight(p), 1);
    EXPECT_EQ(DecodeRle8(zmx::Bytes(p) + 520, 2, 0), (std::vector<int>{3, 1}));
    FreeGraphic(p);
    // No entry matches: every pixel opaque, the crop not asked for gives 0, 0.
    p = MakeZmx8Ex(path.c_str(), 10, 20, 30, 0, &size, &left, &top);
    ASSERT_NE(p, nullptr);
    // Both variables still hold 1 from the first call, so reading 0 shows that they are written
    // even without trimming.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    // All 12 pixels form one opaque run: a header of 0x40 + 11 and 12 indices, 13 bytes.
    EXPECT_EQ(zmx::Bytes(p)[520], 0x40 | 11);
    EXPECT_EQ(size, 520 + 13);
    FreeGraphic(p);
}

// ---- makers from device bitmaps ----------------------------------------------------------------

TEST(DeviceMakers, BitmapToZmxRoundsTheWidthUp)
{
    DeviceBitmap bmp(30, 10, DeviceBitmap::Rgb(255, 0, 8));
    bmp.Set(29, 9, DeviceBitmap::Rgb(0, 255, 0));
    ZMX_PICTURE* p = BitmapToZmx(&bmp, 0x03E0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(zmx::Kind(p), ZMX_COLORKEY);
    EXPECT_EQ(GetGraphicWidth(p), 32);
    EXPECT_EQ(GetGraphicHeight(p), 10);
    const uint8_t* px = zmx::Bytes(p) + 8;
    EXPECT_EQ(zmx::Field16(p, 6), 0x03E0);
    // Pixels come out as 5-5-5: red 255 gives 31 << 10 = 0x7C00 and blue 8 gives 1.
    EXPECT_EQ(LoadLe16(px), 0x7C01);
    EXPECT_EQ(LoadLe16(px + 2 * (9 * 32 + 29)), 0x03E0);
    // Columns 30 and 31 exist only because of the rounding; they hold 0, not the key colour.
    EXPECT_EQ(LoadLe16(px + 2 * 30), 0);
    EXPECT_EQ(LoadLe16(px + 2 * (9 * 32 + 31)), 0);
    FreeGraphic(p);
    DeviceBitmap empty;
    EXPECT_EQ(BitmapToZmx(&empty, 0), nullptr);
    EXPECT_EQ(BitmapToZmx(nullptr, 0), nullptr);
}

TEST(DeviceMakers, AlphaPairBecomesARunLengthSprite)
{
    DeviceBitmap colour(3, 1, DeviceBitmap::Rgb(255, 0, 0)), alpha(3, 1);
    // The blues 0, 128 and 255 become alphas 0, 16 and 31, one pixel for each run type.
    alpha.Set(0, 0, DeviceBitmap::Rgb(0, 0, 0));
    alpha.Set(1, 0, DeviceBitmap::Rgb(0, 0, 128));
    alpha.Set(2, 0, DeviceBitmap::Rgb(0, 0, 255));
    int size = 0;
    ZMX_PICTURE* p = BitmapAlphaToZmx(&colour, &alpha, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(zmx::Kind(p), ZMX_RLE16);
    EXPECT_EQ(GetGraphicWidth(p), 3);
    const uint8_t* b = zmx::Bytes(p);
    // The bytes from 6 on are the key 0, then a transparent run, a blended run with its colour and
    // alpha 16, and an opaque run. Red is stored as 0xF800, so this maker writes 5-6-5, low byte
    // first.
    EXPECT_EQ(std::vector<uint8_t>(b + 6, b + size_t(size)),
              (std::vector<uint8_t>{0, 0, 0x00, 0x80, 0x00, 0xF8, 16, 0x40, 0x00, 0xF8}));
    EXPECT_TRUE(ValidateGraphic(p, size_t(size)));
    FreeGraphic(p);
}

TEST(DeviceMakers, LinePictures)
{
    // `lit` lists the line's pixels relative to the picture. The end point is not drawn: from (2,
    // 7) to (7, 7) lights columns 0 to 4 but not 5, and a line of a single point lights nothing.
    // The expected widths are multiples of 4, so a span of 5 gives 8.
    struct Case {
        int x0, y0, x1, y1, w, h;
        std::vector<std::pair<int, int>> lit;
    } cases[] = {
        {5, 5, 5, 5, 4, 1, {}},
        {0, 0, 10, 3, 12, 3, {}},
        {2, 7, 7, 7, 8, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        // Drawn from (3, 3) towards (0, 0): (3, 3) falls below the 3-row box, (0, 0) is the end.
        {3, 3, 0, 0, 4, 3, {{2, 2}, {1, 1}}},
    };
    for (auto& c : cases) {
        ZMX_PICTURE* p = MakeLinePicture(c.x0, c.y0, c.x1, c.y1, 0x7C00, 0x1234);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(GetGraphicWidth(p), c.w);
        EXPECT_EQ(GetGraphicHeight(p), c.h);
        // The empty `lit` of this case therefore says nothing about which pixels are drawn.
        if (c.x0 == 0 && c.y0 == 0) { // only checked for its size
            FreeGraphic(p);
            continue;
        }
        std::vector<std::pair<int, int>> lit;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint16_t v = LoadLe16(zmx::Bytes(p) + 8 + 2 * (y * c.w + x));
                EXPECT_TRUE(v == 0x1234 || v == 0x7C00);
                if (v == 0x7C00) lit.push_back({x, y});
            }
        // Pixels are collected row by row while the table lists them in drawing order, so both are
        // sorted before comparing.
        std::sort(lit.begin(), lit.end());
        auto want = c.lit;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(lit, want) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        FreeGraphic(p);
    }
}

} // namespace
