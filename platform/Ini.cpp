/*
 * Finds and replaces values in ini text, and wraps that in calls that work on a file by path.
 * IniFind and IniSet work on text alone: both cut it with SplitLines, then test each line with
 * SectionOf first and KeyOf second, so a line that opens with a bracket is never taken for a key.
 * The file calls read the whole file into a string first; only WriteIniString writes, putting back
 * the complete text that IniSet returns.
 */
#include "platform/Ini.h"

#include "platform/File.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

struct Line {
    size_t begin; // offset of the line in the text
    size_t end;   // offset of its line end (or of the end of the text)
    size_t next;  // offset of the next line
};

// Offsets are kept instead of copies so that IniSet can splice the original text. For "a=1\r\nb"
// the lines are {0, 3, 5} and {5, 6, 6}: a carriage return before the line feed is left out of the
// content, and a final line feed starts no further empty line.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        size_t content = end;
        if (content > pos && text[content - 1] == '\r') --content;
        lines.push_back({pos, content, next});
        pos = next;
    }
    return lines;
}

// The section name of a "[name]" line, or false.
bool SectionOf(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[') return false;
    line.remove_prefix(1);
    // Without a closing bracket the rest of the line is the name; text after a closing one is
    // ignored.
    size_t close = line.find(']');
    name = Trim(close == std::string_view::npos ? line : line.substr(0, close));
    return true;
}

// The key and value of a "key=value" line, or false.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value)
{
    // Split at the first sign, so the value may itself hold one: "a=b=c" gives key "a" and value
    // "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    // Trimming came first, so blanks inside the quotes survive; the size test keeps a lone quote
    // character from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return !key.empty();
}

} // namespace

bool IniFind(std::string_view text, std::string_view section, std::string_view key,
             std::string& value)
{
    bool bInSection = false;
    bool bSeen = false; // only the first matching section counts
    for (const Line& l : SplitLines(text)) {
        std::string_view line = text.substr(l.begin, l.end - l.begin);
        std::string_view name;
        if (SectionOf(line, name)) {
            // Another header ends the matching section, so a later section of the same name is not
            // searched.
            if (bInSection) return false;
            bInSection = !bSeen && EqualNoCase(name, Trim(section));
            bSeen = bSeen || bInSection;
            continue;
        }
        std::string_view k, v;
        if (bInSection && KeyOf(line, k, v) && EqualNoCase(k, Trim(key))) {
            value.assign(v);
            return true;
        }
    }
    return false;
}

std::string IniSet(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value)
{
    std::string eol = (text.empty() || text.find("\r\n") != std::string_view::npos) ? "\r\n" : "\n";
    std::vector<Line> lines = SplitLines(text);
    size_t sectionLine = SIZE_MAX;
    size_t lastContent = SIZE_MAX; // last non-blank line of the section (or its header)
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        std::string_view name;
        if (SectionOf(line, name)) {
            if (sectionLine != SIZE_MAX) break;
            if (EqualNoCase(name, Trim(section))) sectionLine = lastContent = i;
            continue;
        }
        if (sectionLine == SIZE_MAX) continue;
        std::string_view k, v;
        if (KeyOf(line, k, v) && EqualNoCase(k, Trim(key))) {
            std::string out(text.substr(0, lines[i].begin));
            // The key keeps its spelling from the file, but the blanks around it go; the old line
            // end lies past the end offset and so survives.
            out.append(k).append("=").append(value);
            out.append(text.substr(lines[i].end));
            return out;
        }
        if (!Trim(line).empty()) lastContent = i;
    }
    std::string entry = std::string(key) + "=" + std::string(value);
    if (sectionLine == SIZE_MAX) {
        std::string out(text);
        if (!out.empty() && out.back() != '\n') out += eol;
        out.append("[").append(section).append("]").append(eol).append(entry).append(eol);
        return out;
    }
    // The new key goes after the last non-blank line, so blank lines before the next section stay
    // below it: adding y=2 to section a of "[a]\nx=1\n\n[b]\n" gives "[a]\nx=1\ny=2\n\n[b]\n".
    const Line& after = lines[lastContent];
    std::string out(text.substr(0, after.next));
    if (after.next == text.size() && text.back() != '\n')
        out += eol; // the last line had no line end
    out.append(entry).append(eol);
    out.append(text.substr(after.next));
    return out;
}

int GetIniString(const char* section, const char* key, const char* def, char* buffer, int size,
                 const char* path)
{
    if (!buffer || size < 1) return 0;
    std::string value;
    std::string text;
    bool bFound =
        section && key && path && ReadWholeFile(path, text) && IniFind(text, section, key, value);
    if (!bFound) { // the default, without its trailing blanks
        std::string_view d = def ? def : "";
        while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.remove_suffix(1);
        value.assign(d);
    }
    // One byte is held back for the zero: with size 4, "hello" is cut to "hel" and 3 is returned.
    size_t n =
        value.size() < static_cast<size_t>(size - 1) ? value.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int GetIniInt(const char* section, const char* key, int def, const char* path)
{
    std::string value, text;
    if (!section || !key || !path || !ReadWholeFile(path, text) ||
        !IniFind(text, section, key, value) || value.empty())
        return def;
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    bool bNegative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) bNegative = value[i++] == '-';
    // Unsigned, so that too many digits wrap modulo 2^32 instead of overflowing: "4294967295"
    // comes back as -1. A value without leading digits, such as "abc", gives 0, not the default.
    uint32_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10u + static_cast<uint32_t>(value[i] - '0');
    if (bNegative) n = 0u - n;
    return static_cast<int>(n);
}

int WriteIniString(const char* section, const char* key, const char* value, const char* path)
{
    // An empty key is turned down because KeyOf would not accept its line when reading it back.
    if (!section || !key || !value || !path || !*key) return 0;
    std::string text;
    if (!ReadWholeFile(path, text) && PathExists(path))
        return 0; // never overwrite what we cannot read
    return WriteWholeFile(path, IniSet(text, section, key, value)) ? 1 : 0;
}
