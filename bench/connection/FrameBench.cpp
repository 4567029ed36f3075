// Encoding and decoding one frame of 16, 256 and 3995 message bytes, each beside a memcpy of the
// same bytes; the table at the end gives each case's speed against its memcpy (memcpy time / case
// time: 1 is as fast as memcpy).
#include "connection/FrameCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Fills n bytes with repeating digits and ends them with a zero: n = 16 gives 0123456789, then
// 01234, then 0. n must be at least 1, because back() on an empty vector is undefined.
std::vector<uint8_t> Message(int64_t n)
{
    std::vector<uint8_t> m(static_cast<size_t>(n));
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>('0' + i % 10);
    m.back() = 0;
    return m;
}

// The baseline of the final table. RatioReporter finds its times by the name "Memcpy/" plus the
// size, so renaming this function empties that table.
void Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> message = Message(state.range(0));
    uint8_t out[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    for (auto _ : state) {
        // Handing out the pointer, together with ClobberMemory below, makes the compiler assume
        // that the bytes may change and that the result is read. Without this it could drop the
        // copy or move it out of the loop.
        benchmark::DoNotOptimize(message.data());
        std::memcpy(out, message.data(), message.size());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Encode(benchmark::State& state)
{
    std::vector<uint8_t> message = Message(state.range(0));
    uint8_t out[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    for (auto _ : state) {
        benchmark::DoNotOptimize(message.data());
        int n = EncodeFrame(FRAME_MINUS, FRAME_DEFAULT_KEYS, message.data(),
                            static_cast<int>(message.size()), out);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The frame is built once before the timed loop, so only decoding is measured. Every iteration
// decodes that same frame, with the output going to a separate buffer.
void Decode(benchmark::State& state)
{
    std::vector<uint8_t> message = Message(state.range(0));
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    int size = EncodeFrame(FRAME_MINUS, FRAME_DEFAULT_KEYS, message.data(),
                           static_cast<int>(message.size()), frame);
    uint8_t packet[FRAME_MAX_BODY];
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        FRAME_DECODED d;
        FRAME_STATUS s =
            DecodeFrame(frame, static_cast<size_t>(size), FRAME_DEFAULT_KEYS, packet, &d);
        benchmark::DoNotOptimize(s);
        benchmark::ClobberMemory();
    }
    // Counts message bytes, not the larger frame with its header, so that the rate compares
    // directly with the one from Memcpy.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The three sizes are repeated as strings in RatioReporter::Finalize, and a size added here only
// gets a row there if it is added to that list too. A size must also fit the fixed stack buffers
// of the cases.
BENCHMARK(Memcpy)->Arg(16)->Arg(256)->Arg(3995);
BENCHMARK(Encode)->Arg(16)->Arg(256)->Arg(3995);
BENCHMARK(Decode)->Arg(16)->Arg(256)->Arg(3995);

// The usual console output, then each case against the memcpy of the same size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Keeps the time per iteration under the full name, such as "Encode/256"; a later run of
        // the same name replaces the earlier one. The value is in the case's own time unit, and
        // the "ns" columns hold because no case sets another unit.
        for (const Run& r : runs)
            if (!r.error_occurred) m_Times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-14s %12s %12s %10s\n", "case", "ns", "memcpy ns", "x memcpy");
        for (const char* what : {"Encode", "Decode"}) {
            for (const char* size : {"16", "256", "3995"}) {
                std::string name = std::string(what) + "/" + size;
                auto it = m_Times.find(name);
                auto base = m_Times.find(std::string("Memcpy/") + size);
                // A case left out by a benchmark filter, or one without its Memcpy partner, gets
                // no row. The test for zero also protects the division below: 5 ns for memcpy and
                // 20 ns for the case print 0.25x.
                if (it == m_Times.end() || base == m_Times.end() || it->second <= 0) continue;
                std::printf("%-14s %12.1f %12.1f %9.2fx\n", name.c_str(), it->second, base->second,
                            base->second / it->second);
            }
        }
    }

private:
    std::map<std::string, double> m_Times;
};

} // namespace

// Written out instead of using BENCHMARK_MAIN, because the run has to be given the custom
// reporter.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
