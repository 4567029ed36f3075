// A lock held on a file for as long as the process keeps it (flock: it goes with the process).
#pragma once

#include "platform/Owned.h"

#include <string>

class CFileLock {
public:
    // Opens (or makes, mode 0600, never through a link) the file and takes its lock without
    // waiting: 1 taken (or already held by this object), 0 held by someone else, -1 when the
    // file cannot be opened.
    int Take(const std::string& nativePath);
    // Lets the lock go and closes the file.
    void Release();
    bool Held() const { return static_cast<bool>(m_fd); }

private:
    UniqueFd m_fd;
};
