#include "platform/ShmShared.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace {

// True when the object is this user's and closed to everyone else.
bool Private(const struct stat& st) { return st.st_uid == geteuid() && (st.st_mode & 077) == 0; }

// True when the name leads to the object described by st.
bool NamesObject(const std::string& name, const struct stat& st)
{
    int fd = shm_open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat now;
    bool same = fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
    close(fd);
    return same;
}

} // namespace

std::string ShmUserName(std::string_view base)
{
    const char* scope = std::getenv("TILMORA_SHM_SCOPE");
    std::string name = "/";
    if (scope) {
        for (const char* p = scope; *p; ++p)
            if (*p != '/') name += *p;
    }
    name += base;
    name += "." + std::to_string(geteuid());
    return name;
}

bool CShmRegion::Open(const std::string& name, size_t size, const std::vector<std::string>& events)
{
    Close();
    // A name that some last user is removing at this moment is opened again once it is gone: a
    // bounded number of times, each a few milliseconds apart.
    for (int attempt = 0; attempt < 400; ++attempt) {
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        struct stat st;
        if (fstat(fd, &st) != 0 || !Private(st)) {
            close(fd);
            return false;
        }
        const bool alone = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((!alone && flock(fd, LOCK_SH | LOCK_NB) != 0) || !NamesObject(name, st)) {
            close(fd);
            usleep(5000);
            continue;
        }
        bool ok = true;
        if (alone) {
            // Nobody else uses it: whatever a process that died left in it (or in its events) goes.
            for (const std::string& event : events) sem_unlink(event.c_str());
            ok =
                ftruncate(fd, 0) == 0 && ftruncate(fd, off_t(size)) == 0 && flock(fd, LOCK_SH) == 0;
        } else if (st.st_size == 0) {
            ok = ftruncate(fd, off_t(size)) == 0;
        }
        ok = ok && fstat(fd, &st) == 0 && size_t(st.st_size) == size;
        void* view =
            ok ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (view == MAP_FAILED) {
            close(fd);
            return false;
        }
        m_data = static_cast<uint8_t*>(view);
        m_size = size;
        m_fd = fd;
        m_name = name;
        m_events = events;
        return true;
    }
    return false;
}

void CShmRegion::Close()
{
    if (m_data) munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
    if (m_fd < 0) return;
    // The last user: no other view holds its lock, and the name still leads to this object (not to
    // a new one made after another last user removed this one).
    struct stat st;
    flock(m_fd, LOCK_UN);
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 && fstat(m_fd, &st) == 0 && NamesObject(m_name, st)) {
        for (const std::string& event : m_events) sem_unlink(event.c_str());
        shm_unlink(m_name.c_str());
    }
    close(m_fd);
    m_fd = -1;
    m_name.clear();
    m_events.clear();
}

void CShmRegion::Unlink(const std::string& name) { shm_unlink(name.c_str()); }

bool CShmEvent::Open(const std::string& name, bool initially_set)
{
    Close();
    sem_t* sem = sem_open(name.c_str(), O_CREAT, 0600, initially_set ? 1u : 0u);
    if (sem == SEM_FAILED) return false;
    // Named semaphores live as "sem.NAME" in the shared-memory folder; check who owns ours.
    struct stat st;
    std::string file = "/dev/shm/sem." + name.substr(1);
    if (stat(file.c_str(), &st) == 0 && !Private(st)) {
        sem_close(sem);
        return false;
    }
    m_sem = sem;
    return true;
}

void CShmEvent::Close()
{
    if (m_sem) sem_close(static_cast<sem_t*>(m_sem));
    m_sem = nullptr;
}

bool CShmEvent::Wait(int timeout_ms)
{
    if (!m_sem) return false;
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += timeout_ms / 1000;
    until.tv_nsec += long(timeout_ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    for (;;) {
        if (sem_timedwait(static_cast<sem_t*>(m_sem), &until) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void CShmEvent::Set()
{
    if (!m_sem) return;
    int value = 0;
    sem_getvalue(static_cast<sem_t*>(m_sem), &value);
    if (value < 1) sem_post(static_cast<sem_t*>(m_sem));
}

void CShmEvent::Unlink(const std::string& name) { sem_unlink(name.c_str()); }
