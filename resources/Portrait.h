// The shared portrait list's plumbing inside the library: the way requests reach the lobby
// window, the polling of the worker, and the mapping's life.
#pragma once

#include <cstdint>
#include <string>

// How a portrait request reaches the lobby window (class "DAZEVadi", title "VEKZone").
struct PortraitLobbyLink {
    int (*find)(void* ctx); // 1 when the lobby window exists
    // Posts one message to the lobby window; 1 when it went out.
    int (*post)(void* ctx, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void* ctx;
};

// Installs the link (copied); null restores the built-in one: the lobby's window among the local
// inter-process windows (platform/Ipc.h).
void SetPortraitLobbyLink(const PortraitLobbyLink* link);

// The worker searches the list `tries` times, `interval_ms` apart (100 and 100 by default).
void SetPortraitPolling(int interval_ms, int tries);

// Maps the shared list (and opens its two lock events) when this process has no view yet;
// false when the mapping cannot be made (requests then see no entry, publishing does nothing).
bool MapPortraitList();
// Drops this process's view and events, so that the next use maps again under the names of
// the moment (tests change TILMORA_SHM_SCOPE between cases).
void UnmapPortraitList();
// Removes the names of the list and its events under the current scope.
void UnlinkPortraitList();
// Number of portrait workers still running.
int RunningPortraitWorkers();
// Stops every worker (each posts nothing further), waits a bounded time for them and unmaps.
void ShutdownPortraits();

// True when `path` names a regular file (not a link) inside the lobby's portrait folder. Then
// *resolved (when given) is the file's path with every link of its folder resolved: the path that
// was checked, and the one to act on, so that a link swapped in later cannot redirect the action.
bool InsidePortraitFolder(const std::string& path, std::string* resolved = nullptr);
