// Owning types for what the system hands out: each closes its object when it goes, exactly once.
#pragma once

#include <cstdio>
#include <dirent.h>
#include <iconv.h>
#include <memory>
#include <type_traits>
#include <unistd.h>
#include <utility>

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
// A stream, closed when it goes (a close whose result matters: CloseFile, platform/File.h).
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using UniqueFolder = std::unique_ptr<DIR, FolderCloser>;

struct IconvCloser {
    void operator()(iconv_t cd) const { ::iconv_close(cd); }
};
// A conversion descriptor; null when the conversion is not available.
using UniqueIconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;
inline UniqueIconv OpenIconv(const char* to, const char* from)
{
    iconv_t cd = ::iconv_open(to, from);
    return UniqueIconv(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// A file descriptor (-1: none), closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) Reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};
