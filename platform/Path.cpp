/*
 * Turns Windows paths into paths that can be opened on a case-sensitive file system.
 * ToNativeSeparators does the purely textual part; ResolvePath starts from its result, splits it
 * into components and rebuilds it from left to right, checking each against the folder built so
 * far. Both scan Big5 text by whole characters, since a trail byte can look like a backslash or a
 * letter.
 */
#include "platform/Path.h"

#include "foundation/ErrorLog.h"
#include "platform/Owned.h"
#include "platform/TextCodec.h"

#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a dangling link still counts as an existing entry.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case; empty when none does.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    UniqueFolder dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return {};
    while (dirent* entry = ::readdir(dir.get())) {
        if (EqualNoCaseBig5(entry->d_name, name)) return entry->d_name;
    }
    return {};
}

} // namespace

bool EqualNoCaseBig5(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // A two-byte character must match exactly: A4 41 and A4 61 are different characters,
        // though 41 and 61 alone are "A" and "a".
        if (IsBig5Lead(x) && i + 1 < a.size() &&
            IsBig5Trail(static_cast<unsigned char>(a[i + 1]))) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (Fold(x) != Fold(y)) return false;
    }
    return true;
}

std::string ToNativeSeparators(std::string_view path)
{
    std::string out;
    out.reserve(path.size() + 16);
    size_t i = 0;
    if (path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':') {
        out = DriveCFolder();
        i = 2;
        // "C:Data" has no separator after the colon, so one is added: the folder, a slash, then
        // "Data".
        if (i < path.size() && path[i] != '\\' && path[i] != '/') out.push_back('/');
    }
    for (; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsBig5Lead(c) && i + 1 < path.size() &&
            IsBig5Trail(static_cast<unsigned char>(path[i + 1]))) {
            out.push_back(path[i]);
            out.push_back(path[i + 1]);
            ++i;
            continue;
        }
        out.push_back(c == '\\' ? '/' : path[i]);
    }
    return out;
}

std::string ResolvePath(std::string_view path)
{
    std::string native = ToNativeSeparators(path);
    if (native.empty()) return native;

    // The part that is taken as it stands: the root, or the "C:\" folder.
    std::string out;
    size_t i = 0;
    if (path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':') {
        out = DriveCFolder();
        // native begins with this same folder, so the scan starts behind it and its own components
        // are never looked up or changed.
        i = out.size();
    } else if (native[0] == '/') {
        out = "/";
        i = 1;
    }

    std::vector<std::string> parts;
    size_t start = i;
    for (size_t k = i; k <= native.size(); ++k) {
        if (k == native.size() || native[k] == '/') {
            // "Data\Sub\" gives "Data", "Sub" and an empty last part; that empty part is what
            // brings the trailing slash back below.
            parts.push_back(native.substr(start, k - start));
            start = k + 1;
        }
    }

    bool bLookup = true; // once a component is missing, nothing below it can be found
    for (size_t p = 0; p < parts.size(); ++p) {
        const std::string& part = parts[p];
        if (part.empty()) { // a doubled slash, or a trailing one, which is kept
            if (p + 1 == parts.size() && !out.empty() && out.back() != '/') out.push_back('/');
            continue;
        }
        std::string prefix = out;
        if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
        std::string joined = prefix + part;
        // The spelling as written wins when it exists; the folder is only searched when it does
        // not.
        if (bLookup && part != "." && part != ".." && !Exists(joined)) {
            std::string match = FindNoCase(out.empty() ? "." : out, part);
            if (!match.empty())
                joined = prefix + match;
            else
                bLookup = false;
        }
        out = std::move(joined);
    }
    return out;
}
