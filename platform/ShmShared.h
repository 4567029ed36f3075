// Named shared memory and named auto-reset events between processes of one user.
//
// Names: ShmUserName("VEKRES_USERINFO") gives "/" + scope + "VEKRES_USERINFO." + uid, where the
// scope is the setting TILMORA_SHM_SCOPE (an environment variable, empty by default; tests give
// each case a scope of its own). Objects are created with mode 0600; an object that exists but
// belongs to another user or is open to others is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string ShmUserName(std::string_view base);

// A shared memory region of a fixed size, mapped read and write.
//
// Every open view counts as a user of the object: it holds a shared lock on it, which the system
// drops when the process ends, however it ends. The last view to close removes the object's name
// (and the names of the events that go with it), so nothing stays behind once every user is gone.
// A view that finds no other user takes the object afresh: a block (and its events) left by
// processes that died without removing it starts again as a new one.
class CShmRegion {
public:
    CShmRegion() = default;
    ~CShmRegion() { Close(); }
    CShmRegion(const CShmRegion&) = delete;
    CShmRegion& operator=(const CShmRegion&) = delete;

    // Creates or opens the object and maps all `size` bytes (a new object reads as zeros). `events`
    // names the ShmEvents that guard the region; they are renewed and removed with it. False when
    // the object cannot be made, is refused, or exists with another size while others use it.
    bool Open(const std::string& name, size_t size, const std::vector<std::string>& events = {});
    // Unmaps the view; the last user removes the names (mapped views of others stay valid).
    void Close();
    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool IsOpen() const { return m_data != nullptr; }
    // Removes the name (mapped views stay valid).
    static void Unlink(const std::string& name);

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    int m_fd = -1; // holds the user's lock
    std::string m_name;
    std::vector<std::string> m_events;
};

// A named auto-reset event, created signalled or not: Wait takes the signal (at most one waiter
// passes per Set), Set signals it again. Used as a lock between processes; it never counts above
// one, so setting an event that is already set does nothing.
class CShmEvent {
public:
    CShmEvent() = default;
    ~CShmEvent() { Close(); }
    CShmEvent(const CShmEvent&) = delete;
    CShmEvent& operator=(const CShmEvent&) = delete;

    bool Open(const std::string& name, bool initially_set);
    void Close();
    bool IsOpen() const { return m_sem != nullptr; }
    // Waits at most timeout_ms for the signal; true when it was taken.
    bool Wait(int timeout_ms);
    void Set();
    static void Unlink(const std::string& name);

private:
    void* m_sem = nullptr; // sem_t*
};
