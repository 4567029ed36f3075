#include "graphics/ZmxFile.h"

#include "platform/File.h"

#include <fcntl.h>

bool ZmxFile::Open(const char* path)
{
    Close();
    if (!path || !*path) return false;
    UniqueFd fd(OpenRegularFile(path, O_RDONLY));
    if (!fd) return false;
    const int64_t size = DescriptorFileSize(fd.Get());
    if (size < 0 || size > int64_t(UINT32_MAX)) return false;
    fd_ = std::move(fd);
    size_ = size;
    return true;
}

bool ZmxFile::ReadAt(uint64_t offset, void* buffer, size_t n) const
{
    return ReadFileAt(fd_.Get(), offset, buffer, n);
}

void ZmxFile::Close()
{
    if (fd_) {
        fd_.Reset();
        size_ = 0;
    }
}
