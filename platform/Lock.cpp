/*
 * Tries an exclusive flock without waiting; only a descriptor that got the lock moves into m_fd,
 * so a valid m_fd means held.
 */
#include "platform/Lock.h"

#include <fcntl.h>
#include <sys/file.h>

int CFileLock::Take(const std::string& nativePath)
{
    if (m_fd) return 1;
    UniqueFd fd(::open(nativePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) return -1;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return 0;
    m_fd = std::move(fd);
    return 1;
}

void CFileLock::Release()
{
    if (!m_fd) return;
    ::flock(m_fd.Get(), LOCK_UN);
    m_fd.Reset();
}
