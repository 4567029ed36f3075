/*
 * Opens, reads, writes and inspects files through POSIX calls, reporting failure by return value.
 * Functions taking a program path resolve it first and then use the native-path versions. Streams
 * are opened through OpenRegularFile, which turns away whatever is not a regular file, and are
 * then wrapped by fdopen.
 */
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
    case 'r':
        flags = 0;
        break;
    case 'w':
        flags = O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_CREAT | O_APPEND;
        break;
    default:
        return -1;
    }
    const bool update = std::strchr(mode + 1, '+') != nullptr;
    if (update)
        flags |= O_RDWR;
    else
        flags |= mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    // As in fopen, 'x' makes the open fail when the file already exists.
    if (std::strchr(mode + 1, 'x')) flags |= O_EXCL;
    return flags;
}

} // namespace

int OpenRegularFile(const char* nativePath, int flags)
{
    if (!nativePath || !*nativePath) return -1;
    int fd;
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no other end, before its type can
    // be checked. A signal that interrupts the open only causes a retry.
    do fd = ::open(nativePath, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    const int status = ::fcntl(fd, F_GETFL);
    // The type is checked on the open descriptor, so it describes the very file that was opened.
    // O_NONBLOCK is cleared again for the caller.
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
    // Once fdopen succeeds the stream owns the descriptor; on failure it is still ours to close.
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
    if (!path || !*path) return false;
    return ReadWholeNativeFile(ResolvePath(path).c_str(), bytes);
}

bool ReadWholeNativeFile(const char* nativePath, std::string& bytes, size_t maxBytes)
{
    bytes.clear();
    UniqueFile file(OpenNativeFile(nativePath, "rb"));
    if (!file) return false;
    char buffer[65536];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        // Comparing with the room left avoids overflow in a sum. On failure, bytes keeps the
        // blocks read so far.
        if (n > maxBytes - bytes.size()) return false;
        bytes.append(buffer, n);
        // A short read means end of file or an error, and ferror tells them apart.
        if (n < sizeof buffer) return !std::ferror(file.get());
    }
}

bool WriteWholeFile(const char* path, const std::string& bytes)
{
    UniqueFile file(OpenFile(path, "wb"));
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // The call stands left of && so that it runs even after a failed write.
    ok = (std::fflush(file.get()) == 0) && ok;
    // Buffered data can fail as late as the close, so its result counts too; release prevents a
    // second close.
    ok = (CloseFile(file.release()) == 0) && ok;
    return ok;
}

int CloseFile(FILE* file) { return file ? std::fclose(file) : EOF; }

int64_t DescriptorFileSize(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

bool ReadFileAt(int fd, uint64_t offset, void* buffer, size_t n)
{
    if (fd < 0) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    while (n > 0) {
        // pread leaves the descriptor's own file position alone.
        ssize_t got = ::pread(fd, out, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before n bytes were read; the buffer may then be partly
        // filled.
        if (got <= 0) return false;
        out += got;
        offset += uint64_t(got);
        n -= size_t(got);
    }
    return true;
}

bool IsRegularStream(FILE* file, int64_t* size)
{
    struct stat st;
    if (!file || ::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = static_cast<int64_t>(st.st_size);
    return true;
}

bool IsRegularFileNoFollow(const char* nativePath)
{
    struct stat st;
    // lstat looks at the link itself, so a symbolic link to a regular file gives false.
    return nativePath && ::lstat(nativePath, &st) == 0 && S_ISREG(st.st_mode);
}

bool NativePathExists(const char* nativePath)
{
    struct stat st;
    return nativePath && ::stat(nativePath, &st) == 0;
}

bool IsFolder(const char* nativePath)
{
    struct stat st;
    return nativePath && ::stat(nativePath, &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsOwnedAndPrivatelyWritable(const char* nativePath)
{
    struct stat st;
    if (!nativePath || ::stat(nativePath, &st) != 0) return false;
    // Root counts as an acceptable owner besides the current user.
    if (st.st_uid != ::getuid() && st.st_uid != 0) return false;
    // Mode 0644 passes; 0664 fails on its group write bit.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Unlinking a symbolic link removes the link, not its target.
bool RemoveFile(const char* nativePath) { return nativePath && ::unlink(nativePath) == 0; }
