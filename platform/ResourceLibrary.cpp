/*
 * Reads pictures and strings from a folder that stands in for a resource library. OpenLibrary
 * indexes the bitmap files by number or upper-cased name and parses the string table once; the
 * pictures themselves are read and decoded anew on each load. Icons and cursors are not indexed,
 * so FindPicture searches their sub-folder on every call. All pictures pass through LoadBmpFile,
 * which reads a size-limited file and hands the bytes to DecodeBmp. The loaders return new objects
 * that the caller owns, or null.
 */
#include "platform/ResourceLibrary.h"

#include "foundation/ByteOrder.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/Owned.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace reslib {
namespace {

// Upper limits on what is read or allocated for one file: 64 MiB for a picture, 4 MiB for the
// string table, 16384 pixels for a side.
constexpr size_t kMaxBmpFile = 64u << 20;
constexpr size_t kMaxStringsFile = 4u << 20;
constexpr int32_t kMaxSide = 16384;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool IsDir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// The decimal number a whole text spells, or -1 (no sign, at most 65535).
long Number16(std::string_view s)
{
    // Five digits at most keep v within 99999, so it cannot overflow. Leading zeros are accepted:
    // "00012" is 12, while "65536" gives -1.
    if (s.empty() || s.size() > 5) return -1;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v <= 65535 ? v : -1;
}

// The stem of "NAME.bmp" (any letter case), or "" when the name has another extension.
std::string BmpStem(std::string_view file)
{
    // A file called just ".bmp" has no stem and is refused as well.
    if (file.size() <= 4 || !EqualNoCase(file.substr(file.size() - 4), ".bmp")) return "";
    return std::string(file.substr(0, file.size() - 4));
}

std::vector<std::string> SortedFolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    ::ListFolder(folder.empty() ? "." : folder, names);
    // The order of a folder listing is not fixed; sorting makes the same entry win each time when
    // several names differ only in case.
    std::sort(names.begin(), names.end());
    return names;
}

// The picture file for a name in a sub-folder ("#12" is the number 12).
std::string FindPicture(const Library* lib, const char* sub, std::string_view name)
{
    if (!lib || name.empty()) return "";
    std::string folder = FindEntryNoCase(lib->folder, sub);
    if (folder.empty()) return "";
    std::string stem(name);
    // The number is written out again without leading zeros, so "#012" looks for "12.bmp".
    if (stem[0] == '#' && Number16(stem.substr(1)) >= 0)
        stem = std::to_string(Number16(stem.substr(1)));
    std::string file = FindEntryNoCase(folder, stem + ".bmp");
    return file;
}

} // namespace

// Maps a library name to its folder: "Dir\Name.dll" becomes "Dir/Name.res", and a name without
// ".dll" just gains ".res".
std::string LibraryFolderName(std::string_view name)
{
    std::string s(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    if (s.size() >= 4 && EqualNoCase(std::string_view(s).substr(s.size() - 4), ".dll"))
        s.resize(s.size() - 4);
    return s + ".res";
}

std::string FindEntryNoCase(const std::string& folder, std::string_view name)
{
    // Only a single component is accepted, so a lookup cannot leave the folder it is given.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return "";
    std::string exact = Join(folder, name);
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0) return exact;
    for (const std::string& entry : SortedFolderNames(folder))
        if (EqualNoCase(entry, name)) return Join(folder, entry);
    return "";
}

// Resolves a path one component at a time through FindEntryNoCase. Unlike ResolvePath in
// platform/Path.cpp, it returns "" as soon as a component is missing, so it suits only paths that
// must already exist.
std::string ResolveNoCase(std::string_view path)
{
    if (path.empty()) return "";
    std::string out = path[0] == '/' ? "/" : "";
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        // Doubled and trailing slashes and "." add nothing; a path made only of these ends up as
        // "." or "/".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." is kept as text and not folded with the component before it, so the system
            // resolves it correctly when that component is a link.
            out = Join(out, "..");
            continue;
        }
        std::string found = FindEntryNoCase(out == "/" ? "/" : out, part);
        if (found.empty()) return "";
        out = found;
    }
    return out.empty() ? "." : out;
}

// Null only when the path is not a folder. A missing bitmap folder or string table still gives a
// library, with that part empty. Release it with CloseLibrary.
Library* OpenLibrary(const std::string& path)
{
    if (!IsDir(path)) return nullptr;
    auto* lib = new Library;
    lib->folder = path;
    std::string bitmaps = FindEntryNoCase(path, "bitmap");
    if (!bitmaps.empty()) {
        for (const std::string& file : SortedFolderNames(bitmaps)) {
            std::string stem = BmpStem(file);
            if (stem.empty()) continue;
            // "0012.bmp" is filed under the number 12, but "70000.bmp" is out of range and so is
            // filed as a name.
            long n = Number16(stem);
            if (n >= 0)
                lib->numbered.emplace(uint16_t(n), Join(bitmaps, file));
            else
                lib->named.emplace(Upper(stem), Join(bitmaps, file));
        }
    }
    std::string strings = FindEntryNoCase(path, "strings.txt");
    std::string text;
    if (!strings.empty() && ReadRegularFile(strings, kMaxStringsFile, &text))
        lib->strings = ParseStrings(text);
    return lib;
}

void CloseLibrary(Library* lib) { delete lib; }

bool HasBitmap(const Library* lib, uint16_t number)
{
    return lib && lib->numbered.count(number) != 0;
}

DeviceBitmap* LoadBitmap(const Library* lib, uint16_t number)
{
    if (!lib) return nullptr;
    auto it = lib->numbered.find(number);
    return it == lib->numbered.end() ? nullptr : LoadBmpFile(it->second);
}

DeviceBitmap* LoadNamedBitmap(const Library* lib, std::string_view name)
{
    if (!lib || name.empty()) return nullptr;
    // "#12" means the number 12. A "#" text that is no valid number, such as "#70000", falls
    // through to the lookup by name.
    if (name[0] == '#' && Number16(name.substr(1)) >= 0)
        return LoadBitmap(lib, uint16_t(Number16(name.substr(1))));
    auto it = lib->named.find(Upper(name));
    if (it != lib->named.end()) return LoadBmpFile(it->second);
    return nullptr;
}

ResIcon* LoadIcon(const Library* lib, std::string_view name)
{
    std::string file = FindPicture(lib, "icon", name);
    if (file.empty()) return nullptr;
    DeviceBitmap* bmp = LoadBmpFile(file);
    if (!bmp) return nullptr;
    // The picture is moved into the icon, so only the emptied bitmap object is deleted.
    auto* icon = new ResIcon{std::move(*bmp)};
    delete bmp;
    return icon;
}

ResCursor* LoadCursor(const Library* lib, std::string_view name)
{
    std::string file = FindPicture(lib, "cursor", name);
    if (file.empty()) return nullptr;
    DeviceBitmap* bmp = LoadBmpFile(file);
    if (!bmp) return nullptr;
    auto* cursor = new ResCursor;
    cursor->image = std::move(*bmp);
    delete bmp;
    return cursor;
}

// Copies as many whole characters as fit, always terminated, and returns the bytes copied without
// the terminator. Once the buffer has been accepted, a missing library or string leaves it as an
// empty text and returns 0.
int LoadString(const Library* lib, uint16_t number, char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    if (!lib) return 0;
    auto it = lib->strings.find(number);
    if (it == lib->strings.end()) return 0;
    const std::string& s = it->second;
    size_t room = size_t(size) - 1, n = 0;
    while (n < s.size()) {
        // A lead byte and its follower are taken together, so a cut never splits a character: with
        // size 4 there is room for 3 bytes, and two double-byte characters yield only the first,
        // returning 2.
        size_t step = (uint8_t(s[n]) >= 0x81 && uint8_t(s[n]) <= 0xFE && n + 1 < s.size()) ? 2 : 1;
        if (n + step > room) break;
        n += step;
    }
    std::memcpy(buf, s.data(), n);
    buf[n] = 0;
    return int(n);
}

std::vector<ResName> ListBitmaps(const Library* lib)
{
    std::vector<ResName> out;
    if (!lib) return out;
    for (const auto& [n, path] : lib->numbered) out.push_back(ResName{true, n, ""});
    // The key was upper-cased for lookup, so the name is taken from the path to show the file's
    // own letter case.
    for (const auto& [key, path] : lib->named) {
        size_t slash = path.rfind('/');
        out.push_back(ResName{false, 0, BmpStem(path.substr(slash + 1))});
    }
    return out;
}

// Reads lines of the form number, tab, text and converts each text from UTF-8 to CP950. Lines with
// no tab, a bad number or text that cannot be converted are skipped on their own; a repeated
// number keeps the last text. Without the converter the result is empty.
std::map<uint16_t, std::string> ParseStrings(std::string_view utf8)
{
    std::map<uint16_t, std::string> out;
    UniqueIconv owned = OpenIconv("CP950", "UTF-8");
    if (!owned) return out;
    iconv_t cd = owned.get();
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t end = utf8.find('\n', pos);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view line = utf8.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        long n = Number16(line.substr(0, tab));
        if (n < 0) continue;
        std::string in(line.substr(tab + 1));
        // A CP950 character takes at most two bytes and a UTF-8 one at least one, so twice the
        // input is enough.
        std::string big5(in.size() * 2 + 4, '\0');
        char* ip = in.data();
        size_t il = in.size();
        char* op = big5.data();
        size_t ol = big5.size();
        // Resets the converter, so a line that failed halfway cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) continue;
        big5.resize(big5.size() - ol);
        // The texts are handed out as C strings, which an embedded zero byte would cut short.
        if (big5.find('\0') != std::string::npos) continue;
        out[uint16_t(n)] = big5;
    }
    return out;
}

// Decodes an uncompressed BMP of 1, 4, 8, 24 or 32 bits per pixel into a new bitmap, or returns
// null. Sizes and offsets are checked against the data before the palette or pixels they describe
// are read.
DeviceBitmap* DecodeBmp(const uint8_t* data, size_t size)
{
    // 14 bytes of file header and 40 of info header: every fixed offset read below lies within
    // these 54 bytes.
    if (!data || size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return nullptr;
    uint32_t bits_off = LoadLe32(data + 10);
    uint32_t hsize = LoadLe32(data + 14);
    if (hsize < 40 || hsize > size - 14) return nullptr;
    int32_t w = int32_t(LoadLe32(data + 18));
    int32_t h = int32_t(LoadLe32(data + 22));
    uint16_t planes = LoadLe16(data + 26), bpp = LoadLe16(data + 28);
    uint32_t comp = LoadLe32(data + 30);
    if (planes != 1 || comp != 0) return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
    // A negative height means the rows are stored from the top down; otherwise the bottom row
    // comes first.
    bool top_down = h < 0;
    // This value has no positive counterpart in 32 bits, so negating it would overflow.
    if (h == INT32_MIN) return nullptr;
    if (top_down) h = -h;
    if (w < 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    // The palette lies between the info header and the pixels.
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        size_t pal_start = 14 + size_t(hsize);
        if (bits_off < pal_start) return nullptr;
        // The palette can fill no more than the gap before the pixels: with a 40-byte header and
        // pixels at 118, (118 - 54) / 4 gives 16 entries, even at 8 bits per pixel.
        size_t count = std::min<size_t>((bits_off - pal_start) / 4, size_t(1) << bpp);
        uint32_t used = LoadLe32(data + 46);
        if (used != 0 && used < count) count = used;
        if (pal_start + count * 4 > size) return nullptr;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = data + pal_start + 4 * i;
            // BMP stores colours as blue, green, red, hence the reversed indexes here and in the
            // pixel loop.
            palette.push_back(DeviceBitmap::Rgb(p[2], p[1], p[0]));
        }
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap; together the tests keep each
    // row inside the data.
    if (bits_off > size || stride * size_t(h) > size - bits_off) return nullptr;
    auto* bmp = new DeviceBitmap(w, h);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = data + bits_off + stride * size_t(top_down ? y : h - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t rgb = 0;
            if (bpp == 24 || bpp == 32) {
                const uint8_t* p = row + size_t(x) * (bpp / 8);
                rgb = DeviceBitmap::Rgb(p[2], p[1], p[0]);
            } else {
                // Packed pixels run from the high bits down: at 4 bits, pixel 0 is the upper half
                // of its byte; at 1 bit, pixel 3 is found by shifting right by 4.
                unsigned index;
                if (bpp == 8)
                    index = row[x];
                else if (bpp == 4)
                    index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
                else
                    index = (row[x / 8] >> (7 - (x & 7))) & 1;
                // An index past a short palette gives 0 instead of reading beyond it.
                rgb = index < palette.size() ? palette[index] : 0;
            }
            bmp->Set(x, y, rgb);
        }
    }
    return bmp;
}

// Reads a file of at most limit bytes into out; on false, out is left untouched.
bool ReadRegularFile(const std::string& path, size_t limit, std::string* out)
{
    int fd = OpenRegularFile(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 0 || size_t(st.st_size) > limit) {
        close(fd);
        return false;
    }
    // The length is fixed here: bytes added to the file later are not read, and a file that
    // shrinks meanwhile leaves out cut to what was got.
    out->assign(size_t(st.st_size), '\0');
    size_t got = 0;
    while (got < out->size()) {
        ssize_t n = read(fd, out->data() + got, out->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    out->resize(got);
    return true;
}

DeviceBitmap* LoadBmpFile(const std::string& path)
{
    std::string bytes;
    if (!ReadRegularFile(path, kMaxBmpFile, &bytes)) return nullptr;
    return DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace reslib
