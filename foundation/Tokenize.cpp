#include "foundation/Tokenize.h"

#include <cstring>

char* TokenizeString(char* text, const char* delimiters, char** position)
{
    if (!position) return nullptr;
    if (!delimiters) delimiters = "";
    char* p = text ? text : *position;
    if (!p) return nullptr;
    p += std::strspn(p, delimiters);
    if (!*p) {
        *position = nullptr;
        return nullptr;
    }
    char* token = p;
    p += std::strcspn(p, delimiters);
    // A token ended by the terminator leaves p on it, so the next call finds nothing and returns
    // null.
    if (*p) *p++ = '\0';
    *position = p;
    return token;
}
