// Blit speed on a full 800 x 600 frame. Each case runs its baseline right after itself for the
// same number of iterations and reports `ratio` = baseline time / case time (above 1: the engine
// is faster) next to its megapixels per second:
//   Opaque            kind 1 copy            vs memcpy of the same bytes (aim: ratio >= 0.8)
//   AlphaLevel16      kind 1 at level 16     vs pixman OVER, x1r5g5b5 source, a8 mask of 0x80
//   AlphaPlane        kind 11, varied alpha  vs pixman OVER, x1r5g5b5 source, the same a8 mask
//   Rle8Sprite, Rle16AlphaSprite, Keyed, Mirrored: megapixels per second (ratio vs memcpy).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "bench/PairedRun.h"
#include "graphics/Zmx.h"
#include "graphics/ZmxMakers.h"

namespace {

constexpr int W = 800, H = 600;
constexpr size_t N = size_t(W) * H;

struct Frame {
    std::vector<uint8_t> plain, keyed, alpha;
    ZMX_PICTURE* rle8 = nullptr;
    ZMX_PICTURE* rle16 = nullptr;
    std::vector<uint16_t> dst = std::vector<uint16_t>(N), copy = std::vector<uint16_t>(N);
    std::vector<uint8_t> mask8, half8;
    pixman_image_t *pSrc = nullptr, *pDst = nullptr, *pMask = nullptr, *pHalf = nullptr;

    Frame()
    {
        std::mt19937 rng(42);
        std::vector<uint16_t> colours(N);
        for (auto& c : colours) c = uint16_t(rng() & 0x7FFF);
        auto header = [](std::vector<uint8_t>& b, unsigned kind) {
            b = {uint8_t(kind),  0, uint8_t(W & 0xFF), uint8_t(W >> 8), uint8_t(H & 0xFF),
                 uint8_t(H >> 8)};
        };
        header(plain, ZMX_PLAIN);
        plain.resize(6 + 2 * N);
        std::memcpy(plain.data() + 6, colours.data(), 2 * N);

        // A sprite: discs on a transparent background, so that runs and keys come in stretches.
        std::vector<uint8_t> cover(N), soft(N);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int cx = (x % 100) - 50, cy = (y % 100) - 50, r2 = cx * cx + cy * cy;
                cover[size_t(y) * W + x] = r2 < 40 * 40;
                soft[size_t(y) * W + x] = r2 < 36 * 36   ? 255
                                          : r2 < 42 * 42 ? uint8_t(8 * (42 * 42 - r2) / 45)
                                                         : 0;
            }
        const uint16_t key = 0x03E0;
        header(keyed, ZMX_COLORKEY);
        keyed.push_back(key & 0xFF), keyed.push_back(key >> 8);
        keyed.resize(8 + 2 * N);
        for (size_t i = 0; i < N; ++i)
            StoreLe16(&keyed[8 + 2 * i], cover[i] ? colours[i] & 0x7C1F : key);

        header(alpha, ZMX_ALPHA16);
        alpha.resize(10 + 3 * N);
        StoreLe32(&alpha[6], uint32_t(10 + 2 * N));
        std::memcpy(alpha.data() + 10, colours.data(), 2 * N);
        mask8.resize(N);
        for (size_t i = 0; i < N; ++i) {
            uint8_t a = uint8_t(soft[i] >> 3);
            alpha[10 + 2 * N + i] = a;
            mask8[i] = uint8_t(a * 255 / 31);
        }
        half8.assign(N, 0x80);

        std::vector<uint8_t> ix(N);
        for (size_t i = 0; i < N; ++i) ix[i] = cover[i] ? uint8_t(1 + rng() % 200) : 0;
        rle8 = AllocZmxRle8(W, H);
        for (int i = 0; i < 256; ++i)
            StoreLe16(zmx::Bytes(rle8) + 8 + 2 * i, uint16_t(i * 97) & 0x7FFF);
        zmx::Bytes(rle8)[6] = 0;
        EncodeRle8ByKey(zmx::Bytes(rle8) + 520, ix.data(), W, H, 0);

        std::vector<uint8_t> bgra(4 * N);
        for (size_t i = 0; i < N; ++i) {
            bgra[4 * i] = uint8_t(rng()), bgra[4 * i + 1] = uint8_t(rng()),
                     bgra[4 * i + 2] = uint8_t(rng());
            bgra[4 * i + 3] = soft[i];
        }
        rle16 = AllocZmxRle16(W, H);
        StoreLe16(zmx::Bytes(rle16) + 6, 0);
        EncodeRle16ByAlpha(zmx::Bytes(rle16) + 8, bgra.data(), W, H, 0);

        // pixman wants 4-byte aligned rows: an aligned copy of the same source pixels.
        srcCopy.assign(colours.begin(), colours.end());
        pSrc = pixman_image_create_bits(PIXMAN_x1r5g5b5, W, H,
                                        reinterpret_cast<uint32_t*>(srcCopy.data()), W * 2);
        pDst = pixman_image_create_bits(PIXMAN_x1r5g5b5, W, H,
                                        reinterpret_cast<uint32_t*>(dst.data()), W * 2);
        pMask =
            pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(mask8.data()), W);
        pHalf =
            pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(half8.data()), W);
    }
    std::vector<uint16_t> srcCopy;
};

Frame& F()
{
    static Frame f;
    return f;
}

ZMX_PICTURE* Pic(std::vector<uint8_t>& b) { return reinterpret_cast<ZMX_PICTURE*>(b.data()); }

void Memcpy()
{
    Frame& f = F();
    std::memcpy(f.copy.data(), f.plain.data() + 6, 2 * N);
    benchmark::ClobberMemory();
}

// Runs the case beside its baseline and reports the case's rate.
void Run(benchmark::State& state, const std::function<void()>& op,
         const std::function<void()>& base)
{
    double ours = RunPaired(state, op, base);
    state.counters["MP/s"] = double(N) * double(state.iterations()) / ours / 1e6;
}

void Blt(ZMX_PICTURE* p, int alpha, int flags)
{
    BltGraphic(p, F().dst.data(), W * 2, 0, 0, 0, 0, W, H, alpha, flags);
}

void PixmanOver(pixman_image_t* mask)
{
    Frame& f = F();
    pixman_image_composite32(PIXMAN_OP_OVER, f.pSrc, mask, f.pDst, 0, 0, 0, 0, 0, 0, W, H);
}

void BM_Opaque_vs_memcpy(benchmark::State& s)
{
    Run(
        s, [] { Blt(Pic(F().plain), 255, 0); }, Memcpy);
}
void BM_AlphaLevel16_vs_pixman(benchmark::State& s)
{
    Run(
        s, [] { Blt(Pic(F().plain), 128, 0); }, [] { PixmanOver(F().pHalf); });
}
void BM_AlphaPlane_vs_pixman(benchmark::State& s)
{
    Run(
        s, [] { Blt(Pic(F().alpha), 255, 0); }, [] { PixmanOver(F().pMask); });
}
void BM_Rle8Sprite(benchmark::State& s)
{
    Run(
        s, [] { Blt(F().rle8, 255, 0); }, Memcpy);
}
void BM_Rle8SpriteMirrored(benchmark::State& s)
{
    Run(
        s, [] { Blt(F().rle8, 255, 3); }, Memcpy);
}
void BM_Rle16AlphaSprite(benchmark::State& s)
{
    Run(
        s, [] { Blt(F().rle16, 255, 0); }, Memcpy);
}
void BM_Keyed(benchmark::State& s)
{
    Run(
        s, [] { Blt(Pic(F().keyed), 255, 0); }, Memcpy);
}
void BM_Mirrored(benchmark::State& s)
{
    Run(
        s, [] { Blt(Pic(F().plain), 255, 1); }, Memcpy);
}
void BM_MirroredBoth(benchmark::State& s)
{
    Run(
        s, [] { Blt(Pic(F().plain), 255, 3); }, Memcpy);
}

BENCHMARK(BM_Opaque_vs_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaLevel16_vs_pixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaPlane_vs_pixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rle8Sprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rle8SpriteMirrored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rle16AlphaSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mirrored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MirroredBoth)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
