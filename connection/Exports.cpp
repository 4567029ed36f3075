// The library's two entry points, the only symbols it exports.
#include "connection/LobbyServer.h"
#include "interfaces/Export.h"

#include <new>

ZARN_EXPORT CMJServer* LoadServer()
{
    try {
        return new CLobbyServer;
    } catch (...) {
        return nullptr; // no memory
    }
}

ZARN_EXPORT void ReleaseServer(CMJServer* pServer) { delete pServer; }
