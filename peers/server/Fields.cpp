/*
 * Splits client lines into fields, reads numbers strictly from them, and writes number lists back
 * in the same blank-separated form.
 */
#include "peers/server/Fields.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        size_t blank = line.find(' ', from);
        // With no blank left, the rest of the line is the last field. "a  b" gives "a", "" and
        // "b", and an empty line gives one empty field.
        fields.push_back(
            line.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
        if (blank == std::string::npos) return fields;
        from = blank + 1;
    }
}

bool ParseInt(const std::string& text, int* pValue)
{
    // Decimal digits with an optional leading minus, as the client writes numbers.
    size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // Ten digits are enough for any 32-bit value and keep strtoll from overflowing; the range
    // check then refuses 9999999999.
    if (text.size() <= first || text.size() > 10 + first) return false;
    for (size_t i = first; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *pValue = static_cast<int>(v);
    return true;
}

int CodeOf(const std::vector<std::string>& fields)
{
    int code = -1;
    // The size test comes first because it guards both indexes.
    if (fields.size() < 2 || fields[0] != "103" || !ParseInt(fields[1], &code)) return -1;
    return code;
}

std::string Numbers(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) text += " " + std::to_string(v);
    return text;
}
