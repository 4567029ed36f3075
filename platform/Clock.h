// The millisecond clock the program paces itself by: monotonic, 32 bits, wrapping. Tests and the
// headless run switch it to a settable reading.
#pragma once

#include <cstdint>

// The current reading in milliseconds.
uint32_t ClockMilliseconds();
// From now on the clock reads `ms` until it is set or advanced again.
void ClockSetManual(uint32_t ms);
// Moves a settable clock on by `ms` (wrapping); does nothing to the system clock.
void ClockAdvance(uint32_t ms);
// Back to the system's monotonic clock.
void ClockUseSystem();
