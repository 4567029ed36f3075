#include "foundation/Handle.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"

#include <cstdio>
#include <vector>

namespace {

enum : int32_t { SLOT_FREE = 0, SLOT_DATA = 1, SLOT_CREATED = 2 };

struct HandleSlot {
    Handle__ words;
    int32_t state = SLOT_FREE;
    void* data = nullptr;
    HANDLE_FREE_CALLBACK callback = nullptr;
    uint32_t lastAccess = 0; // kept for inspection; nothing reads it
    int32_t refCount = 0;
};

// Constant-initialized, so the table is built before and destroyed after every global that
// could hold a handle; at unload it is freed without calling any callback.
constinit std::vector<HandleSlot> g_Slots;
constinit std::vector<int32_t> g_FreeSlots; // last in, first out
constinit uint32_t g_dwKeyCounter = 0;
constinit uint32_t g_dwClock = 0;

// The slot a handle names, or null when its index is out of range. The index is signed: -1 and
// every other negative value are out of range.
HandleSlot* SlotAt(const Handle__& handle)
{
    if (handle.nIndex < 0 || static_cast<size_t>(handle.nIndex) >= g_Slots.size()) return nullptr;
    return &g_Slots[static_cast<size_t>(handle.nIndex)];
}

// The slot of a well-formed handle whose words match it, else null.
HandleSlot* LiveSlot(const Handle__& handle)
{
    if (!IsValidHandle(handle)) return nullptr;
    HandleSlot* slot = SlotAt(handle);
    return slot && slot->words == handle ? slot : nullptr;
}

void StartSlot(HandleSlot& slot, int32_t index)
{
    slot.words = Handle__{32, index, NextHandleKey()};
    slot.state = SLOT_CREATED;
    slot.lastAccess = g_dwClock;
    slot.refCount = 1;
}

} // namespace

bool IsValidHandle(const Handle__& handle)
{
    return handle.dwSize != 0 && handle.nIndex != -1 && handle.dwKeyNum != 0;
}

uint32_t NextHandleKey()
{
    g_dwKeyCounter = g_dwKeyCounter == 0xFFFFFFFFu ? 1 : g_dwKeyCounter + 1;
    return g_dwKeyCounter;
}

uint32_t CreateHandle(Handle__* out)
{
    if (!out) return HANDLE_ERR_NULL;
    ZGUARD_BEGIN
    if (!g_FreeSlots.empty()) {
        int32_t index = g_FreeSlots.back();
        g_FreeSlots.pop_back();
        HandleSlot& slot = g_Slots[static_cast<size_t>(index)];
        if (!IsValidHandle(slot.words)) {
            StartSlot(slot, index);
            *out = slot.words;
            return HANDLE_OK;
        }
    }
    // Grow by doubling; the free list keeps room for every slot so that a release never
    // has to allocate.
    if (g_Slots.size() == g_Slots.capacity()) {
        size_t grown = g_Slots.size() + (g_Slots.empty() ? 1 : g_Slots.size());
        if (grown > 0x7FFFFFFF) ThrowText("CreateHandle: too many handles!");
        g_Slots.reserve(grown);
        g_FreeSlots.reserve(grown);
    }
    int32_t index = static_cast<int32_t>(g_Slots.size());
    g_Slots.emplace_back();
    StartSlot(g_Slots.back(), index);
    *out = g_Slots.back().words;
    return HANDLE_OK;
    ZGUARD_END(WriteErrorLog, "CreateHandle")
}

uint32_t SetHandleData(Handle__ handle, void* data, HANDLE_FREE_CALLBACK callback)
{
    HandleSlot* slot = SlotAt(handle);
    if (!slot) return HANDLE_ERR_INVALID;
    if (!data) return HANDLE_ERR_NULL;
    if (!(slot->words == handle)) return HANDLE_ERR_INVALID;
    if (slot->state == SLOT_DATA) return HANDLE_ERR_HAS_DATA;
    slot->data = data;
    slot->callback = callback;
    slot->state = SLOT_DATA;
    slot->lastAccess = g_dwClock;
    return HANDLE_OK;
}

uint32_t GetHandleData(Handle__ handle, void** data)
{
    HandleSlot* slot = SlotAt(handle);
    if (!slot) return HANDLE_ERR_INVALID;
    if (!data) return HANDLE_ERR_NULL;
    if (!(slot->words == handle)) return HANDLE_ERR_INVALID;
    if (slot->state != SLOT_DATA) return HANDLE_ERR_NO_DATA;
    *data = slot->data;
    slot->lastAccess = g_dwClock;
    return HANDLE_OK;
}

int32_t AddReference(Handle__ handle)
{
    ZGUARD_BEGIN
    HandleSlot* slot = LiveSlot(handle);
    return slot ? ++slot->refCount : 0;
    ZGUARD_END(WriteErrorLog, "AddReference(%s)", HandleToString(handle))
}

int32_t GetRefCount(Handle__ handle)
{
    ZGUARD_BEGIN
    HandleSlot* slot = LiveSlot(handle);
    return slot ? slot->refCount : 0;
    ZGUARD_END(WriteErrorLog, "GetRefCount(%s)", HandleToString(handle))
}

int32_t ReleaseHandle(Handle__ handle)
{
    ZGUARD_BEGIN
    HandleSlot* slot = LiveSlot(handle);
    if (!slot) return 0;
    if (--slot->refCount != 0) return slot->refCount;
    // The slot is cleared and freed before the callback runs: the callback may create or
    // release other handles (the slot array may move), and if it throws, the slot is already
    // gone, so nothing can call it a second time for the same data.
    void* data = slot->data;
    HANDLE_FREE_CALLBACK callback = slot->callback;
    *slot = HandleSlot{};
    g_FreeSlots.push_back(handle.nIndex); // capacity reserved when the slot was made
    if (callback) callback(data);
    return 0;
    ZGUARD_END(WriteErrorLog, "ReleaseHandle(%s)", HandleToString(handle))
}

void UpdateHandleTick(uint32_t milliseconds) { g_dwClock += milliseconds; }

const char* HandleToString(Handle__ handle)
{
    static char s_szText[8][80];
    static unsigned s_nNext = 0;
    char* text = s_szText[s_nNext++ % 8];
    std::snprintf(text, sizeof s_szText[0], "<Handle__: dwSize=%d nIndex=%d dwKeyNum=%d>",
                  static_cast<int32_t>(handle.dwSize), handle.nIndex,
                  static_cast<int32_t>(handle.dwKeyNum));
    return text;
}

void SetHandleKeyCounter(uint32_t key) { g_dwKeyCounter = key; }

void ResetHandleTable()
{
    g_Slots = {};
    g_FreeSlots = {};
    g_dwKeyCounter = 0;
    g_dwClock = 0;
}
