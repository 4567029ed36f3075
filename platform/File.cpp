#include "platform/File.h"

#include "platform/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open(2) flags of an fopen mode ("r", "w+", "ab", ...); -1 for a mode fopen refuses.
int ModeFlags(const char* mode)
{
    int flags;
    switch (mode[0]) {
    case 'r': flags = 0; break;
    case 'w': flags = O_CREAT | O_TRUNC; break;
    case 'a': flags = O_CREAT | O_APPEND; break;
    default: return -1;
    }
    const bool update = std::strchr(mode + 1, '+') != nullptr;
    if (update) flags |= O_RDWR;
    else flags |= mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (std::strchr(mode + 1, 'x')) flags |= O_EXCL;
    return flags;
}

} // namespace

int OpenRegularFile(const char* nativePath, int flags)
{
    if (!nativePath || !*nativePath) return -1;
    int fd;
    do fd = ::open(nativePath, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FILE* OpenFile(const char* path, const char* mode)
{
    if (!path || !*path) return nullptr;
    return OpenNativeFile(ResolvePath(path).c_str(), mode);
}

FILE* OpenNativeFile(const char* nativePath, const char* mode)
{
    if (!mode) return nullptr;
    const int flags = ModeFlags(mode);
    if (flags < 0) return nullptr;
    int fd = OpenRegularFile(nativePath, flags);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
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
