// The handle manager: shared heap objects reached through three-word handles with a generation key.
#pragma once

#include <cstdint>

struct Handle__ {
    uint32_t dwSize = 0;   // 32 in every live handle, 0 in the empty one
    int32_t nIndex = -1;   // the slot, -1 for none
    uint32_t dwKeyNum = 0; // generation key, never 0 in a live handle

    friend bool operator==(const Handle__&, const Handle__&) = default;
};
static_assert(sizeof(Handle__) == 12);

// Result codes; callers test bit 15 (HANDLE_FAILED).
enum : uint32_t {
    HANDLE_OK = 0,
    HANDLE_ERR_NULL = 0x8100,     // a required pointer argument is null
    HANDLE_ERR_INVALID = 0x8200,  // index out of range, or the words do not match the slot
    HANDLE_ERR_HAS_DATA = 0x8300, // the slot already has data
    HANDLE_ERR_NO_DATA = 0x8400,  // the slot has no data
};
inline bool HANDLE_FAILED(uint32_t code) { return (code & 0x8000) != 0; }

// Called with the data at the last release: unlinks the object from its owner and deletes it.
typedef void (*HANDLE_FREE_CALLBACK)(void* data);

// Well formed: dwSize not 0, nIndex not -1 and dwKeyNum not 0.
bool IsValidHandle(const Handle__& handle);

// Makes a new handle (reference count 1, no data yet) in a freed slot or a new one. Returns
// HANDLE_OK, or HANDLE_ERR_NULL for a null out.
uint32_t CreateHandle(Handle__* out);
// Attaches data and its free callback to a handle that has none yet.
uint32_t SetHandleData(Handle__ handle, void* data, HANDLE_FREE_CALLBACK callback);
// Fetches the data of a handle.
uint32_t GetHandleData(Handle__ handle, void** data);
// The new reference count, or 0 for a handle that is not live.
int32_t AddReference(Handle__ handle);
int32_t GetRefCount(Handle__ handle);
// Drops one reference; the last one frees the slot and then calls the free callback once. Returns
// the new count (0 also for a handle that is not live).
int32_t ReleaseHandle(Handle__ handle);
// Advances the manager's clock by the elapsed milliseconds of a frame.
void UpdateHandleTick(uint32_t milliseconds);
// "<Handle__: dwSize=%d nIndex=%d dwKeyNum=%d>" for log lines. The text lives in one of a few
// rotating static buffers, so several handles can be formatted into one line.
const char* HandleToString(Handle__ handle);
// The next generation key: the previous one plus 1, with -1 followed by 1, so it is never 0.
uint32_t NextHandleKey();

// Test seams: the last key handed out (the next is NextHandleKey of it), and a fresh table as
// at load (no callbacks are called; key counter and clock back to 0).
void SetHandleKeyCounter(uint32_t key);
void ResetHandleTable();
