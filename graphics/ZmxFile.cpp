#include "graphics/ZmxFile.h"

#include "platform/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ZmxFile::Open(const char* path) {
  Close();
  if (!path || !*path) return false;
  int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size > int64_t(UINT32_MAX)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = st.st_size;
  return true;
}

bool ZmxFile::ReadAt(uint64_t offset, void* buffer, size_t n) const {
  if (fd_ < 0) return false;
  auto* out = static_cast<unsigned char*>(buffer);
  while (n > 0) {
    ssize_t got = ::pread(fd_, out, n, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += uint64_t(got);
    n -= size_t(got);
  }
  return true;
}

void ZmxFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    size_ = 0;
  }
}
