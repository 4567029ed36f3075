// The library's two entry points, the only symbols it exports.
#include "connection/LobbyServer.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CMJServer* LoadServer()
{
    try {
        return new CLobbyServer;
    } catch (...) {
        return nullptr; // no memory
    }
}

extern "C" __attribute__((visibility("default"))) void ReleaseServer(CMJServer* pServer)
{
    delete pServer;
}
