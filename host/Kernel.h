// Binding of the two game libraries: load them by name, create their objects, attach the log
// objects and the service, start the game entry; and undo it all at exit.
#pragma once

#include <cstdint>

// Loads "<server>.dll" and "<client>.dll" through the library loader (platform/Library.h), binds
// LoadServer and LoadClient, builds the creation record from the launch state (launch mode, the
// game-option string, the room names) and starts g_MJEntry. 0 on success, 0x80000000 on failure; a
// malformed game-option string throws its text.
int32_t InitKernel(const char* pszServerName, const char* pszClientName);
// Destroys the main window, releases both library objects through ReleaseServer and ReleaseClient,
// unloads both libraries and the resource library.
void ReleaseKernel();

// The program's own steps of ReleaseKernel: destroying the main window (whose destruction runs
// g_MJEntry.OnExit) and unloading the resource library. Either may be null.
void SetKernelReleaseSteps(void (*pfnDestroyWindow)(), void (*pfnFreeVekRes)());
