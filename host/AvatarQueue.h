// The program's avatar queue: the main loop's avatar step, which asks the avatar library for
// one waiting player's list at a time, and the handling of LM_AVATAR_ARRIVAL, which the library
// posts when a list it could not give at once has arrived. A received list is parsed by the
// service and handed to the client layer by layer.
#pragma once

#include "host/services/ServiceClientW32.h"
#include "interfaces/Quelbe.h"

#include <cstdint>
#include <functional>

// What the queue needs of the rest of the program.
struct AvatarQueueHooks {
    // Milliseconds of the multimedia clock (wraps at 2^32).
    std::function<uint32_t()> clock;
    // A line for the trace-window client.
    std::function<void(const char* line)> trace;
    // A stop box with the program's caption.
    std::function<void(const char* text)> messageBox;
    // The client: one layer, then the whole avatar.
    std::function<void(int nUser, int nOrder, int nX, int nY, tGraphic pGraphic, int nFrameCount,
                       CList_<int>* pFrameValues)>
        onLayer;
    std::function<void(int nUser)> onAvatar;
};

// A request unanswered this long is asked again; after the second time it goes to the back.
inline constexpr uint32_t AVATAR_REQUEST_TIMEOUT_MS = 50000;

class CAvatarQueue {
public:
    // window: the target the library posts LM_AVATAR_ARRIVAL to (a QuelbePostTarget).
    CAvatarQueue(CServiceClientW32& service, const QuelbeApi& quelbe, void* window,
                 AvatarQueueHooks hooks)
        : m_service(service), m_quelbe(quelbe), m_pWindow(window), m_hooks(std::move(hooks))
    {}

    // One avatar step of the main loop. False when a received list could not be processed: the
    // main loop then ends.
    bool Step();
    // LM_AVATAR_ARRIVAL (wParam nonzero when a list has arrived, lParam the platform id). A list
    // that cannot be processed here shows the box and the program goes on.
    void OnArrival(uintptr_t wParam, intptr_t lParam);

    // The entry whose list is awaited, or null (also once the client has freed that entry).
    AVATAR_CACHE* Pending();

private:
    enum class Delivery { Delivered, Failed, NotYet };
    // Asks for the entry's list; on an immediate answer fetches and delivers it.
    Delivery Request(AVATAR_CACHE* entry, bool first);
    // Parses the entry's list and hands its layers to the client; false when it cannot be parsed.
    bool Deliver(int nPlatformID);
    uint32_t Now() const { return m_hooks.clock ? m_hooks.clock() : 0; }
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Box(const char* text);

    CServiceClientW32& m_service;
    QuelbeApi m_quelbe;
    void* m_pWindow;
    AvatarQueueHooks m_hooks;
    AVATAR_CACHE* m_pPending = nullptr;
};
