// Text rendering and frame presentation. Each case runs its baseline right after itself for the
// same number of iterations and reports `ratio` = baseline time / case time (above 1: ours is
// faster):
//   Big5Line_cached_vs_freetype   a line of 20 Big5 characters drawn through the glyph cache vs
//                                 the same glyphs loaded and rasterised by FreeType each time
//                                 (chars/s is ours)
//   TextToGraphic_vs_freetype     the same line made into a key-colour picture by the service
//                                 vs FreeType's own rasterising into a surface of that size
//   Present32_vs_arith            an 800 x 600 frame converted for a 32-bit desktop through the
//                                 table vs per-pixel shifts and masks
//   Present24_vs_arith            the same for a 24-bit desktop (rows padded)
//   Present16_vs_memcpy           the desktop window's presentation of an 800 x 600 5:5:5 frame
//                                 (the copy into its streaming texture and the renderer's copy
//                                 onto the window; SDL's dummy video driver and software renderer
//                                 unless SDL_VIDEODRIVER names another) vs copying the frame once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/PairedRun.h"
#include "graphics/ZmxPresent.h"
#include "host/services/ServiceClientW32.h"
#include "platform/TextEngine.h"
#include "platform/Window.h"

namespace {

// 麻將牌局東南西北中發白一二三四五六七八九 (20 characters)
constexpr const char kLine[] =
    "\xB3\xC2\xB1\x4E\xB5\x50\xA7\xBD\xAA\x46\xAB\x6E\xA6\xE8\xA5\x5F\xA4\xA4\xB5\x6F"
    "\xA5\xD5\xA4\x40\xA4\x47\xA4\x54\xA5\x7C\xA4\xAD\xA4\xBB\xA4\x43\xA4\x4B\xA4\x45";
constexpr int kChars = 20;

void Run(benchmark::State& state, const std::function<void()>& op,
         const std::function<void()>& base, const char* unit, double perIteration)
{
    double ours = RunPaired(state, op, base);
    state.counters[unit] = perIteration * double(state.iterations()) / ours;
}

struct Text {
    std::shared_ptr<text::CTextFace> face =
        text::CTextFace::Open("AR PL UMing TW", 16, 0, text::FaceHeight::kCharacter);
    int cx = 0, cy = 0;
    std::vector<uint16_t> surface;
    Text()
    {
        face->Measure(kLine, sizeof kLine - 1, &cx, &cy);
        surface.assign(size_t(cx) * cy, 0x03E0);
    }
};
Text& T()
{
    static Text t;
    return t;
}

void BM_Big5Line_cached_vs_freetype(benchmark::State& s)
{
    Text& t = T();
    Run(
        s,
        [&] {
            t.face->Draw(kLine, sizeof kLine - 1, t.surface.data(), t.cx * 2, t.cx, t.cy, 0, 0,
                         0x18C6);
            benchmark::DoNotOptimize(t.surface.data());
        },
        [&] {
            t.face->DrawUncached(kLine, sizeof kLine - 1, t.surface.data(), t.cx * 2, t.cx, t.cy, 0,
                                 0, 0x18C6);
            benchmark::DoNotOptimize(t.surface.data());
        },
        "chars/s", kChars);
}

void BM_TextToGraphic_vs_freetype(benchmark::State& s)
{
    static CServiceClientW32 svc;
    static tFont font = svc.CreatePointFont_(120, "System");
    Text& t = T();
    Run(
        s,
        [&] {
            tGraphic g = svc.TextToGraphic(kLine, font, 0x18C6, 0x03E0, 1, 0);
            benchmark::DoNotOptimize(g);
            svc.GetGraphicFreeCallback()(g);
        },
        [&] {
            std::fill(t.surface.begin(), t.surface.end(), uint16_t(0x03E0));
            t.face->DrawUncached(kLine, sizeof kLine - 1, t.surface.data(), t.cx * 2, t.cx, t.cy, 0,
                                 0, 0x18C6);
            benchmark::DoNotOptimize(t.surface.data());
        },
        "chars/s", kChars);
}

// ---- presentation ---------------------------------------------------------------------------------

constexpr int W = 800, H = 600;

class NullTarget : public CZmxPresentTarget {
public:
    explicit NullTarget(int bits) : bits_(bits) {}
    int BitsPerPixel() override { return bits_; }
    void StretchCopy(int, int, int, int, const ZmxDibHeader&, const void* bits) override
    {
        benchmark::DoNotOptimize(bits);
    }

private:
    int bits_;
};

std::vector<uint16_t>& Frame()
{
    static std::vector<uint16_t> f = [] {
        std::vector<uint16_t> v(size_t(W) * H);
        for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t((i * 2654435761u) & 0x7FFF);
        return v;
    }();
    return f;
}

void Arith(int bpp, std::vector<uint8_t>& out)
{
    const size_t stride = ZmxPresentStride(W, bpp);
    const uint16_t* src = Frame().data();
    for (int y = 0; y < H; ++y) {
        uint8_t* o = out.data() + size_t(y) * stride;
        for (int x = 0; x < W; ++x) {
            uint16_t c = src[size_t(y) * W + x];
            o[0] = uint8_t(c << 3);
            o[1] = uint8_t((c >> 2) & 0xF8);
            o[2] = uint8_t((c >> 7) & 0xF8);
            if (bpp == 32) o[3] = 0;
            o += bpp / 8;
        }
    }
    benchmark::DoNotOptimize(out.data());
}

void PresentCase(benchmark::State& s, int bpp)
{
    NullTarget target(bpp);
    std::vector<uint8_t> out(ZmxPresentStride(W, bpp) * H);
    Run(
        s, [&] { PresentBuffer(&target, 0, 0, W, H, Frame().data(), W, H); },
        [&] { Arith(bpp, out); }, "frames/s", 1);
}
void BM_Present32_vs_arith(benchmark::State& s) { PresentCase(s, 32); }
void BM_Present24_vs_arith(benchmark::State& s) { PresentCase(s, 24); }
void BM_Present16_vs_memcpy(benchmark::State& s)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<CWindowBackend> window = MakeDesktopBackend();
    if (!window->Create("bench", false, W, H)) {
        s.SkipWithError("no window");
        return;
    }
    std::vector<uint16_t> copy(size_t(W) * H);
    Run(
        s, [&] { window->Present(Frame().data(), W, H, W * 2); },
        [&] {
            std::memcpy(copy.data(), Frame().data(), copy.size() * 2);
            benchmark::DoNotOptimize(copy.data());
        },
        "frames/s", 1);
}

// Fixed iteration counts: the baselines are far slower than the cases, and they run as many times.
BENCHMARK(BM_Big5Line_cached_vs_freetype)->Iterations(20000);
BENCHMARK(BM_TextToGraphic_vs_freetype)->Iterations(20000);
BENCHMARK(BM_Present32_vs_arith)->Iterations(300);
BENCHMARK(BM_Present24_vs_arith)->Iterations(300);
BENCHMARK(BM_Present16_vs_memcpy)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
