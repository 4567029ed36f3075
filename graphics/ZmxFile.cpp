/*
 * Wraps one read-only descriptor: Open drops the previous file first and installs the new
 * descriptor and size only once every check has passed, so a failed Open leaves the object closed.
 */
#include "graphics/ZmxFile.h"

#include "platform/File.h"

#include <fcntl.h>

bool CZmxFile::Open(const char* path)
{
    Close();
    if (!path || !*path) return false;
    UniqueFd fd(OpenRegularFile(path, O_RDONLY));
    if (!fd) return false;
    const int64_t size = DescriptorFileSize(fd.Get());
    if (size < 0 || size > int64_t(UINT32_MAX)) return false;
    m_fd = std::move(fd);
    m_size = size;
    return true;
}

bool CZmxFile::ReadAt(uint64_t offset, void* buffer, size_t n) const
{
    return ReadFileAt(m_fd.Get(), offset, buffer, n);
}

void CZmxFile::Close()
{
    if (m_fd) {
        m_fd.Reset();
        m_size = 0;
    }
}
