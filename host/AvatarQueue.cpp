/*
 * Keeps at most one avatar request in flight and remembers it in m_pPending. Step starts a request
 * or repeats a late one through Request, and OnArrival takes up the library's posted message; both
 * can end in Deliver, which clears m_pPending once the layers are handed over. The awaited entry
 * can vanish from the service's cache between calls, so both entry points fetch it through
 * Pending. Only Step passes a failed delivery on to its caller.
 */
#include "host/AvatarQueue.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The library calls take the id as text; 16 bytes hold even "-2147483648" with its closing zero.
struct IdText {
    char text[16];
    explicit IdText(int id) { std::snprintf(text, sizeof(text), "%d", id); }
};

} // namespace

void CAvatarQueue::Trace(const char* format, ...)
{
    if (!m_hooks.trace) return;
    // vsnprintf keeps the closing zero inside the buffer, so a longer line is cut to 1023
    // characters.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    m_hooks.trace(line);
}

void CAvatarQueue::Box(const char* text)
{
    if (m_hooks.messageBox) m_hooks.messageBox(text);
}

AVATAR_CACHE* CAvatarQueue::Pending()
{
    // Asks the service before handing the pointer out; reading m_pPending directly could touch an
    // entry that has already been freed.
    if (m_pPending && !m_service.HasAvatarCache(m_pPending)) m_pPending = nullptr;
    return m_pPending;
}

bool CAvatarQueue::Deliver(int nPlatformID)
{
    if (!m_service.AvatarReceived(nPlatformID)) {
        Box("Avatar received process error!");
        return false;
    }
    const int count = m_service.GetAvatarLayerCount(nPlatformID);
    CList_<int> values;
    for (int i = 0; i < count; ++i) {
        int order = 0, x = 0, y = 0, frames = 0;
        tGraphic graphic = nullptr;
        // One list serves all layers, so it is emptied to keep the last layer's values out of the
        // next.
        values.clear();
        if (!m_service.GetAvatarData(nPlatformID, i, &order, &x, &y, &graphic, &frames, &values)) {
            Box("Acquire avatar data error!");
            // Ends only the loop: the client still gets onAvatar for the layers already sent, the
            // data is freed and the result is true.
            break;
        }
        if (m_hooks.onLayer) m_hooks.onLayer(nPlatformID, order, x, y, graphic, frames, &values);
    }
    if (m_hooks.onAvatar) m_hooks.onAvatar(nPlatformID);
    m_service.FreeAvatarData(nPlatformID);
    m_pPending = nullptr;
    return true;
}

CAvatarQueue::Delivery CAvatarQueue::Request(AVATAR_CACHE* entry, bool first)
{
    const int id = entry->nPlatformID;
    const IdText idText(id);
    Trace("tbq70002:GetAvatarListPost(%s, %p, %d, %p, %p", idText.text,
          static_cast<void*>(entry->szHandle), 256, m_pWindow,
          reinterpret_cast<void*>(uintptr_t(LM_AVATAR_ARRIVAL)));
    // No buffer goes along here; a positive answer means GetAvatarList can fetch the list now. If
    // the library lacks this function the entry simply waits and runs into Step's timeouts.
    const int posted =
        m_quelbe.GetAvatarListPost
            ? m_quelbe.GetAvatarListPost(idText.text, nullptr, 0, m_pWindow, LM_AVATAR_ARRIVAL, 0)
            : 0;
    if (posted > 0 && m_quelbe.GetAvatarList) {
        const int got =
            m_quelbe.GetAvatarList(idText.text, entry->szHandle, int(sizeof(entry->szHandle)), 0);
        entry->szHandle[sizeof(entry->szHandle) - 1] = 0;
        if (got > 0) return Deliver(id) ? Delivery::Delivered : Delivery::Failed;
        // Said to be ready but not given: waited for like a posted answer, so the loop does
        // not ask again on every pass.
    }
    entry->dwTime = Now();
    // A repeated request keeps its count, which is how Step tells the second timeout from the
    // first.
    if (first) entry->nTimeouts = 0;
    m_pPending = entry;
    return Delivery::NotYet;
}

bool CAvatarQueue::Step()
{
    AVATAR_CACHE* pending = Pending();
    if (!pending) {
        int id = 0;
        if (m_service.GetAvatarCacheCount() <= 0 || !m_service.GetPendingAvatarId(&id)) return true;
        AVATAR_CACHE* entry = m_service.FindAvatarCache(id);
        if (!entry) return true;
        return Request(entry, true) != Delivery::Failed;
    }
    const uint32_t now = Now();
    // The unsigned difference survives the clock's wrap: sent at 4294967000 and read at 49000
    // gives 49296 ms, still within the limit.
    if (now - pending->dwTime <= AVATAR_REQUEST_TIMEOUT_MS) return true;
    // The first timeout makes the count 1 and asks again; the second makes it 2 and gives up the
    // turn.
    if (++pending->nTimeouts > 1) {
        pending->nState = AVATAR_STATE_WAITING;
        pending->nTimeouts = 0;
        m_pPending = nullptr;
        m_service.RelineAvatar(pending->nPlatformID);
        Trace("tbq70002:nVEKID=%d reline to back", pending->nPlatformID);
        return true;
    }
    pending->dwTime = now;
    return Request(pending, false) != Delivery::Failed;
}

void CAvatarQueue::OnArrival(uintptr_t wParam, intptr_t lParam)
{
    if (wParam == 0) return;
    const int id = static_cast<int>(lParam);
    AVATAR_CACHE* pending = Pending();
    AVATAR_CACHE* entry = nullptr;
    if (pending && pending->nPlatformID != id) {
        // The awaited request goes back to waiting at the back of the queue.
        pending->nState = AVATAR_STATE_WAITING;
        pending->nTimeouts = 0;
        m_pPending = nullptr;
        m_service.RelineAvatar(pending->nPlatformID);
        Trace("tbq70002: LM_AVATAR_ARRIVAL nVEKID=%d reline to back", pending->nPlatformID);
        entry = m_service.FindAvatarCache(id);
        if (!entry) {
            Trace("tbq70002: LM_AVATAR_ARRIVAL nVEKID=%d not exist", id);
            return;
        }
    } else if (pending) {
        entry = pending;
    } else {
        entry = m_service.FindAvatarCache(id);
        if (!entry) {
            Trace("tbq70002: LM_AVATAR_ARRIVAL nVEKID=%d not exist", id);
            return;
        }
        Trace("tbq70002: LM_AVATAR_ARRIVAL receive unexpected nVEKID=%d", id);
    }
    const IdText idText(id);
    if (!m_quelbe.GetAvatarList) return;
    const int got =
        m_quelbe.GetAvatarList(idText.text, entry->szHandle, int(sizeof(entry->szHandle)), 0);
    entry->szHandle[sizeof(entry->szHandle) - 1] = 0;
    // With nothing fetched, an entry that is still pending stays so, and Step's timeout takes care
    // of it.
    if (got <= 0) return;
    Deliver(id);
}
