// The one exception type of the system: a thrown text that owns its bytes.
#pragma once

#include "interfaces/TextException.h"

#include <cstdarg>
#include <string>


// Throws a literal or already formatted text.
[[noreturn]] void ThrowText(const char* text);
// Formats with printf rules (at most 4095 characters) and throws the result.
[[noreturn]] void ThrowTextF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A text argument of a log line: null is written as "NULL".
inline const char* LogText(const char* text) { return text ? text : "NULL"; }

// The guard every operation wraps its body in: one line naming the operation and its arguments at
// every level a failure passes, then the same exception thrown on.
//   ZGUARD_BEGIN
//       ...body...
//   ZGUARD_END(WriteErrorLog, "CServiceClientW32::Open(%s, %d)", LogText(name), mode)
#define ZGUARD_BEGIN try {
#define ZGUARD_END(LOG, OPERATION, ...)                                        \
    }                                                                          \
    catch (const CTextException&) {                                            \
        LOG(OPERATION " catch exception!" __VA_OPT__(, ) __VA_ARGS__);         \
        throw;                                                                 \
    }                                                                          \
    catch (...) {                                                              \
        LOG(OPERATION " catch unknow exception!" __VA_OPT__(, ) __VA_ARGS__);  \
        throw;                                                                 \
    }
