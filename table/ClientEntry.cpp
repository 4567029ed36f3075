// The client library's exported loaders: the one game object is made and freed here.
#include "interfaces/Export.h"
#include "interfaces/MJClient.h"
#include "table/Zarn.h"

#include <new>

ZARN_EXPORT CMJClient* LoadClient()
{
    CZarn* pGame = new (std::nothrow) CZarn;
    return pGame;
}

ZARN_EXPORT void ReleaseClient(CMJClient* pClient)
{
    if (pClient) delete pClient;
}

// Left over from the library's first template; nothing uses them.
class ZARN_VISIBLE CZarnClient {
public:
    CZarnClient();
    CZarnClient& operator=(const CZarnClient&);
};
CZarnClient::CZarnClient() {}
CZarnClient& CZarnClient::operator=(const CZarnClient&) { return *this; }
ZARN_EXPORT int fnZarnClient() { return 42; }
ZARN_EXPORT int nZarnClient = 0;
