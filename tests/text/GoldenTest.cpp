// Text pictures compared exactly against stored reference pictures in tests/text/golden/.
//
// To write the references anew (after a deliberate change of the text engine or of the font
// package), run the test with the environment variable ZARN_UPDATE_GOLDEN=1:
//   ZARN_UPDATE_GOLDEN=1 build/tests/text_tests --gtest_filter='GoldenText*'
// and review the changed files before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/services/ServiceClientW32.h"
#include "text/PictureView.h"

namespace {

constexpr uint16_t kInk = 0x18C6; // (50, 50, 50)
constexpr uint16_t kKey = 0x03E0; // (0, 255, 0)

std::string Describe(const PictureView& v)
{
    std::ostringstream out;
    out << "kind " << v.kind() << " size " << v.w() << "x" << v.h();
    if (v.kind() == ZMX_COLORKEY) out << " key " << v.key();
    out << "\n" << v.Art(kInk);
    return out.str();
}

struct GoldenCase {
    const char* file;
    int tenths;
    const char* face;
    const char* text;
    int key;
};

TEST(GoldenText, TextPicturesMatchTheStoredReferences)
{
    const GoldenCase cases[] = {
        {"ascii_10pt.txt", 100, "System", "Tile 9", 0},
        {"big5_12pt.txt", 120, "System", "\xA4\xA4\xA4\xE5", 1}, // 中文
        {"big5_14pt_standard.txt", 140, "Standard",
         "\xB3\xC2\xB1\x4E"
         "A\n\xA6\xE6",
         1}, // 麻將A / 行
    };
    const bool update = std::getenv("ZARN_UPDATE_GOLDEN") != nullptr;
    CServiceClientW32 svc;
    for (const GoldenCase& c : cases) {
        tFont font = svc.CreatePointFont_(c.tenths, c.face);
        ASSERT_NE(font, nullptr);
        tGraphic g = svc.TextToGraphic(c.text, font, kInk, kKey, c.key, 0);
        ASSERT_NE(g, nullptr);
        const std::string got = Describe(PictureView{*g});
        svc.GetGraphicFreeCallback()(g);
        svc.ReleaseFont(font);
        const std::string path = std::string(ZARN_SOURCE_DIR) + "/tests/text/golden/" + c.file;
        if (update) {
            std::ofstream(path, std::ios::binary) << got;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "missing reference " << path << " (see the top of this file)";
        std::stringstream want;
        want << in.rdbuf();
        EXPECT_EQ(got, want.str()) << c.file;
    }
}

} // namespace
