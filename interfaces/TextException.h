// The one exception type of the system: a thrown text that owns its bytes. It crosses between the
// deliverables (a text thrown in a library is caught by the program), so its type is a contract.
#pragma once

#include <string>
#include <utility>

// Default visibility so that a text thrown in one deliverable is caught by type in another.
class __attribute__((visibility("default"))) CTextException {
public:
    explicit CTextException(const char* text) : m_text(text ? text : "") {}
    explicit CTextException(std::string text) : m_text(std::move(text)) {}
    const char* Text() const noexcept { return m_text.c_str(); }

private:
    std::string m_text;
};
