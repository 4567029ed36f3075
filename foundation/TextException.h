// Throwing texts (the exception type itself: interfaces/TextException.h) and the guard family
// every operation wraps its body in.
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
#define ZGUARD_END(LOG, OPERATION, ...)                                                            \
    ZGUARD_END_WITH(LOG, (void)0, OPERATION " catch exception!",                                   \
                    OPERATION " catch unknow exception!", __VA_ARGS__)

// The family's one general form: on a failure CLEANUP runs, LOG writes the line for a known
// failure (KNOWN_TEXT) or for an unknown one (UNKNOWN_TEXT) with the arguments, and the same
// exception is thrown on. The other guards are this one with some of it fixed.
#define ZGUARD_END_WITH(LOG, CLEANUP, KNOWN_TEXT, UNKNOWN_TEXT, ...)                               \
    }                                                                                              \
    catch (const CTextException&)                                                                  \
    {                                                                                              \
        CLEANUP;                                                                                   \
        LOG(KNOWN_TEXT __VA_OPT__(, ) __VA_ARGS__);                                                \
        throw;                                                                                     \
    }                                                                                              \
    catch (...)                                                                                    \
    {                                                                                              \
        CLEANUP;                                                                                   \
        LOG(UNKNOWN_TEXT __VA_OPT__(, ) __VA_ARGS__);                                              \
        throw;                                                                                     \
    }

// A guard whose two log lines name the operation differently.
#define ZGUARD_END_AS(LOG, KNOWN, UNKNOWN, ...)                                                    \
    ZGUARD_END_WITH(LOG, (void)0, KNOWN " catch exception!", UNKNOWN " catch unknow exception!",   \
                    __VA_ARGS__)
