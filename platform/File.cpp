#include "platform/File.h"

#include "platform/Path.h"

#include <string>
#include <sys/stat.h>

FILE* OpenFile(const char* path, const char* mode)
{
    if (!path || !*path || !mode) return nullptr;
    std::string resolved = ResolvePath(path);
    std::string flags = std::string(mode) + "e"; // close on exec
    return std::fopen(resolved.c_str(), flags.c_str());
}

bool PathExists(const char* path)
{
    if (!path || !*path) return false;
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0;
}

bool ReadWholeFile(const char* path, std::string& bytes)
{
    bytes.clear();
    FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, n);
        if (n < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}

bool WriteWholeFile(const char* path, const std::string& bytes)
{
    FILE* file = OpenFile(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}
