// Presentation of the 16-bit frame at every desktop depth.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/ZmxPresent.h"
#include "host/services/ServiceClientW32.h"

namespace {

// A window stand-in: a settable depth, and a copy of every bitmap handed to it.
class RecordingTarget : public CZmxPresentTarget {
public:
    int bits = 16;
    int calls = 0;
    ZmxDibHeader header;
    // Compared with the frame's address to tell whether the target was given the frame itself or a
    // converted copy.
    const void* pointer = nullptr;
    // A copy, because the converted pixels sit in a buffer that later presentations use again.
    std::vector<uint8_t> bytes;
    int x = 0, y = 0, w = 0, h = 0;

    int BitsPerPixel() override { return bits; }
    void StretchCopy(int px, int py, int pw, int ph, const ZmxDibHeader& hd,
                     const void* data) override
    {
        ++calls;
        header = hd;
        pointer = data;
        x = px, y = py, w = pw, h = ph;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        // The height arrives negative, meaning rows run from the top down, so it is negated for
        // the byte count: stride 10 and height -3 give 30 bytes. A positive height would wrap to a
        // huge size here.
        bytes.assign(p, p + size_t(hd.stride) * size_t(-hd.height));
    }
};

std::vector<uint16_t> Frame(int w, int h)
{
    std::vector<uint16_t> f(size_t(w) * h);
    // The multiplier scatters the values so that neighbouring pixels differ and a skewed row
    // shows. The mask keeps them to 15 bits, within the colour table they index later.
    for (size_t i = 0; i < f.size(); ++i) f[i] = uint16_t((i * 2654435761u) & 0x7FFF);
    return f;
}

TEST(Present, TheTableWidensEachChannelFromItsTopBits)
{
    const uint32_t* t = ZmxPresentTable();
    ASSERT_NE(t, nullptr);
    // A five-bit channel is moved up by three and its low bits stay 0, so full white is F8 per
    // channel and not FF: 31 * 8 = 248.
    EXPECT_EQ(t[0x7FFF], 0x00F8F8F8u);
    EXPECT_EQ(t[0x001F], 0x000000F8u); // blue
    EXPECT_EQ(t[0x03E0], 0x0000F800u); // green
    EXPECT_EQ(t[0x7C00], 0x00F80000u); // red
    EXPECT_EQ(t[0x0421], 0x00080808u);
}

TEST(Present, ShallowDesktopsGetTheFrameItself)
{
    for (int depth : {4, 8, 16}) {
        RecordingTarget target;
        target.bits = depth;
        std::vector<uint16_t> frame = Frame(5, 3);
        PresentBuffer(&target, 0, 0, 5, 3, frame.data(), 5, 3);
        ASSERT_EQ(target.calls, 1) << depth;
        // The same address proves that no copy was made for these depths.
        EXPECT_EQ(target.pointer, frame.data());
        EXPECT_EQ(target.header.bitCount, 16);
        EXPECT_EQ(target.header.width, 5);
        EXPECT_EQ(target.header.height, -3);
        EXPECT_EQ(target.header.stride, 10u);
        EXPECT_EQ(target.header.xPelsPerMeter, 1834);
        EXPECT_EQ(target.header.planes, 1);
    }
}

TEST(Present, DeepDesktopsGetAConvertedCopyWithoutSkew)
{
    for (int depth : {24, 32}) {
        // At 24 bits these widths need different padding: 799 gives 2397 bytes and 3 of padding,
        // 800 gives 2400 and none, 1 gives 3 and 1, 3 gives 9 and 3. At 32 bits a row needs none.
        for (int width : {799, 800, 1, 3}) {
            RecordingTarget target;
            target.bits = depth;
            const int height = 4;
            std::vector<uint16_t> frame = Frame(width, height);
            PresentBuffer(&target, 0, 0, width, height, frame.data(), width, height);
            ASSERT_EQ(target.calls, 1);
            const size_t stride = ZmxPresentStride(width, depth);
            EXPECT_EQ(stride % 4, 0u);
            if (width == 799 && depth == 24) {
                EXPECT_EQ(stride, 2400u);
            }
            EXPECT_EQ(target.header.bitCount, depth);
            EXPECT_EQ(target.header.stride, stride);
            const uint32_t* t = ZmxPresentTable();
            const int bpp = depth / 8;
            for (int yy = 0; yy < height; ++yy) {
                for (int xx = 0; xx < width; ++xx) {
                    uint32_t want = t[frame[size_t(yy) * width + xx]];
                    const uint8_t* p = &target.bytes[yy * stride + xx * bpp];
                    // The bytes lie blue, green, red, which read as a little-endian number match
                    // the table's 0x00RRGGBB. The fourth byte at 32 bits is not compared.
                    ASSERT_EQ(p[0] | (p[1] << 8) | (p[2] << 16), int(want))
                        << depth << " " << width << " " << xx;
                }
                // Padding must be written as 0, or bytes of an earlier frame in the kept buffer
                // could show up in it.
                for (size_t pad = size_t(width) * bpp; pad < stride; ++pad)
                    EXPECT_EQ(target.bytes[yy * stride + pad], 0);
            }
        }
    }
}

TEST(Present, TheBufferIsKeptBetweenFramesOfOneSizeAndOtherDepthsDrawNothing)
{
    RecordingTarget target;
    target.bits = 32;
    std::vector<uint16_t> frame = Frame(800, 600);
    PresentBuffer(&target, 0, 0, 800, 600, frame.data(), 800, 600);
    const void* first = target.pointer;
    // Only the place and size in the window change. The source is still 800 x 600, so the same
    // conversion buffer must be handed over.
    PresentBuffer(&target, 10, 20, 400, 300, frame.data(), 800, 600);
    EXPECT_EQ(target.pointer, first);
    EXPECT_EQ(target.x, 10);
    EXPECT_EQ(target.w, 400);
    EXPECT_NE(target.pointer, static_cast<const void*>(frame.data()));

    RecordingTarget odd;
    odd.bits = 15;
    // A depth without a conversion ends before the target's StretchCopy is called; a null target,
    // below, is accepted too.
    PresentBuffer(&odd, 0, 0, 800, 600, frame.data(), 800, 600);
    EXPECT_EQ(odd.calls, 0);
    PresentBuffer(nullptr, 0, 0, 800, 600, frame.data(), 800, 600);
    // The conversion buffer belongs to the presentation code and not to a target, so it has to be
    // released separately.
    ReleasePresentBuffer();
}

// A frame as the program presents it: text drawn by the engine into the selected buffer reaches
// the window in the desktop's colours.
TEST(Present, TextDrawnIntoTheScreenBufferReachesTheWindow)
{
    CServiceClientW32 svc;
    SCREEN_BUFFER* b = svc.CreateScreenBuffer(64, 24, 0x03E0);
    svc.ClearScreenBuffer(b, 0);
    svc.SetScreenBuffer(b);
    tFont font = svc.CreatePointFont_(120, "System");
    // The literal is split because a hex escape takes every hex digit that follows, and the A
    // would be read as part of the second byte.
    ASSERT_EQ(svc.TextOutGraphic(b, 0, 0, 64, 24,
                                 "\xA4\xA4"
                                 "A",
                                 0x7FFF, 0x0000, font),
              1); // 中A
    RecordingTarget target;
    target.bits = 32;
    // Fetched back through the selection rather than using b, so that the path from
    // SetScreenBuffer to the window is covered.
    SCREEN_BUFFER* shown = svc.GetScreenBuffer();
    PresentBuffer(&target, 0, 0, shown->nWidth, shown->nHeight, shown->pBits, shown->nWidth,
                  shown->nHeight);
    ASSERT_EQ(target.calls, 1);
    size_t white = 0;
    // Four bytes per pixel, with blue at i and red at i + 2. White text gives F8 in both, the
    // black ground 0.
    for (size_t i = 0; i < target.bytes.size(); i += 4)
        white += target.bytes[i] == 0xF8 && target.bytes[i + 2] == 0xF8;
    EXPECT_GT(white, 30u);
    svc.ReleaseFont(font);
    svc.ReleaseScreenBuffer(b);
}

} // namespace
