// The platform's text engine: Big5 decoding, face lookup, metrics and 1-bit glyphs.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/TextBig5.h"
#include "platform/TextEngine.h"

namespace {

struct DecodeCase {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> codePoints;
};

std::vector<uint32_t> DecodeAll(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        size_t n = text::DecodeBig5Char(bytes.data() + i, bytes.size() - i, &cp);
        EXPECT_TRUE(n == 1 || n == 2);
        EXPECT_LE(i + n, bytes.size()); // never past the length
        out.push_back(cp);
        i += n;
    }
    return out;
}

TEST(Big5Decode, MapsPairsAndSurvivesWhatCodePage950Lacks)
{
    const uint32_t pair = text::kBig5PairReplacement, byte = text::kBig5ByteReplacement;
    const DecodeCase cases[] = {
        {{0xA4, 0xA4, 0xA4, 0x40, 0xB3, 0x5C}, {0x4E2D, 0x4E00, 0x8A31}}, // 中一許 (trail 0x5C)
        {{0x41, 0xA4, 0xA4, 0x0A}, {0x41, 0x4E2D, 0x0A}},
        {{0x81, 0x40}, {pair}},                   // a pair glibc leaves undefined: one character
        {{0xA4}, {byte}},                         // a lone lead byte at the end
        {{0xA4, 0x30, 0x41}, {byte, 0x30, 0x41}}, // a lead byte whose next byte is no trail
        {{0x80, 0xFF}, {byte, byte}},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.codePoints);
}

TEST(TextFaces, SystemFaceNamesMapToTheMingFamilies)
{
    EXPECT_EQ(text::FamilyForFaceName("MingLIU"), "AR PL UMing TW");
    EXPECT_EQ(text::FamilyForFaceName("\xB2\xD3\xA9\xFA\xC5\xE9"), "AR PL UMing TW"); // 細明體
    EXPECT_EQ(text::FamilyForFaceName("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"),
              "AR PL UMing TW MBE"); // 新細明體
    std::string path;
    int index = -1;
    ASSERT_TRUE(text::FindFontFile("AR PL UMing TW", &path, &index));
    EXPECT_NE(path.find("uming"), std::string::npos);
    EXPECT_FALSE(text::FindFontFile("No Such Family Here", &path, &index));
}

struct SizeCase {
    int em;
    int ascii, cjk, height;
};

TEST(TextFaces, MingMetricsAreHalfWidthForAsciiWithTheCellAsHeight)
{
    for (SizeCase c :
         {SizeCase{13, 6, 13, 14}, SizeCase{16, 8, 16, 18}, SizeCase{19, 10, 19, 21}}) {
        auto face = text::CTextFace::Open("AR PL UMing TW", c.em, 0, text::FaceHeight::kCharacter);
        ASSERT_TRUE(face);
        int cx = 0, cy = 0;
        face->Measure("A\xA4\xA4"
                      "\n",
                      4, &cx, &cy); // A中 and a line feed, which takes no room
        EXPECT_EQ(cx, c.ascii + c.cjk) << c.em;
        EXPECT_EQ(cy, c.height) << c.em;
        face->Measure("", 0, &cx, &cy);
        EXPECT_EQ(cx, 0);
        EXPECT_EQ(cy, 0);
    }
    EXPECT_FALSE(text::CTextFace::Open("AR PL UMing TW", 0, 0, text::FaceHeight::kCharacter));
    EXPECT_FALSE(text::CTextFace::Open("AR PL UMing TW", text::kMaxFacePixels + 1, 0,
                                       text::FaceHeight::kCharacter));
}

TEST(TextFaces, SameRequestSharesOneFaceAndUnknownFamiliesFallBackToMing)
{
    auto a = text::CTextFace::Open("AR PL UMing TW", 16, 0, text::FaceHeight::kCharacter);
    auto b = text::CTextFace::Open("AR PL UMing TW", 16, 0, text::FaceHeight::kCharacter);
    EXPECT_EQ(a.get(), b.get());
    auto fallback =
        text::CTextFace::Open("No Such Family Here", 16, 0, text::FaceHeight::kCharacter);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->Family(), "AR PL UMing TW");
}

// Glyphs are 1-bit: every pixel is the background or exactly the text colour, at the sizes with
// bitmap strikes and at an outline size, and the cached drawing equals FreeType's own.
TEST(TextFaces, GlyphsAreOneBitAndTheCacheDrawsWhatFreeTypeDraws)
{
    const char* sample = "\xB3\xC2\xB1\x4E A&g"; // 麻將 A&g
    for (int em : {13, 16, 19, 24}) {
        auto face = text::CTextFace::Open("AR PL UMing TW", em, 0, text::FaceHeight::kCharacter);
        ASSERT_TRUE(face);
        int cx, cy;
        face->Measure(sample, strlen(sample), &cx, &cy);
        std::vector<uint16_t> cached(size_t(cx) * cy, 0x03E0), direct = cached;
        face->Draw(sample, strlen(sample), cached.data(), cx * 2, cx, cy, 0, 0, 0x1084);
        face->DrawUncached(sample, strlen(sample), direct.data(), cx * 2, cx, cy, 0, 0, 0x1084);
        EXPECT_EQ(cached, direct) << em;
        std::set<uint16_t> colours(cached.begin(), cached.end());
        EXPECT_EQ(colours, (std::set<uint16_t>{0x03E0, 0x1084})) << em;
    }
}

TEST(TextFaces, DrawingIsCutToTheSurface)
{
    auto face = text::CTextFace::Open("AR PL UMing TW", 16, 0, text::FaceHeight::kCharacter);
    ASSERT_TRUE(face);
    // A 6 x 6 window in the middle of a guarded surface; text placed across every edge.
    std::vector<uint16_t> surface(20 * 20, 0);
    uint16_t* window = surface.data() + 7 * 20 + 7;
    for (int x : {-12, -3, 2})
        for (int y : {-10, -4, 3}) face->Draw("\xA4\xA4W", 3, window, 40, 6, 6, x, y, 0x7FFF);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (x < 7 || x >= 13 || y < 7 || y >= 13) {
                EXPECT_EQ(surface[y * 20 + x], 0) << x << "," << y;
            }
}

} // namespace
