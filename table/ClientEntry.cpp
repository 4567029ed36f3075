// The client library's exported loaders.
#include "interfaces/MJClient.h"

#define ZARN_EXPORT extern "C" __attribute__((visibility("default")))

// The game object is not part of this build yet: the loader reports that no client could be made,
// which the program's start-up reports as a failed start.
ZARN_EXPORT CMJClient* LoadClient() { return nullptr; }

ZARN_EXPORT void ReleaseClient(CMJClient* pClient) { delete pClient; }
