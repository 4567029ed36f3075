/*
 * Raises texts as CTextException, either as given or after formatting; a null format gives an
 * empty text.
 */
#include "foundation/TextException.h"

#include <cstdio>

void ThrowText(const char* text) { throw CTextException(text); }

void ThrowTextF(const char* format, ...)
{
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    throw CTextException(text);
}
