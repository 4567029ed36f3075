/*
 * Answers each reading from the system clock or from a stored value, depending on an atomic flag.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint32_t> g_reading{0};
} // namespace

uint32_t ClockMilliseconds()
{
    if (g_manual.load()) return g_reading.load();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void ClockSetManual(uint32_t ms)
{
    // The reading is stored before the flag, so a thread that sees manual mode also sees this
    // value.
    g_reading.store(ms);
    g_manual.store(true);
}

void ClockAdvance(uint32_t ms)
{
    if (g_manual.load()) g_reading.fetch_add(ms);
}

void ClockUseSystem() { g_manual.store(false); }
