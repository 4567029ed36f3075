// The outside trace window: its names and the kinds of copy data a client sends it (a text of
// 8-bit characters with its terminating zero).
#pragma once

#include <cstdint>

inline constexpr char kTraceWindowClass[] = "TVEKTRACEWin";
inline constexpr char kTraceWindowTitle[] = "VEKTRACEWin";

enum : uint32_t {
    TRACE_REGISTER = 0,
    TRACE_TEXT = 1,
    TRACE_SETNAME = 2,
    TRACE_END = 3,
};
