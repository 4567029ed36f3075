// The one exception type of the system: a thrown text that owns its bytes.
#pragma once

#include <cstdarg>
#include <string>

// Default visibility so that a text thrown in one deliverable is caught by type in another.
class __attribute__((visibility("default"))) CTextException {
public:
    explicit CTextException(const char* text) : m_text(text ? text : "") {}
    explicit CTextException(std::string text) : m_text(std::move(text)) {}
    const char* Text() const noexcept { return m_text.c_str(); }

private:
    std::string m_text;
};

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
