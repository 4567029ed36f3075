// The server interface of the server-connection library: 13 operations in a fixed order.
#pragma once

#include <cstdint>

class CLogW32;
class CMJService;

// Shares no base class with CMJClient. Operations 8 to 11 happen to match in both, but others do
// not: 2 is SetUserData here and UpdateData there, so a pointer to one must never be cast to the
// other.
class CMJServer {
public:
    virtual ~CMJServer() {}                                               // 0
    virtual void Update() = 0;                                            // 1
    virtual uint32_t SetUserData(uint32_t dwValue) = 0;                   // 2
    virtual int IsQuitGame() = 0;                                         // 3
    // Here, too, the buffer's capacity travels at most through pnSize.
    virtual int GetReceiveMessage(char* pBuffer, int* pnSize) = 0;        // 4
    virtual int SendOutMessage(const char* pBuffer, int nSize) = 0;       // 5
    virtual int OnInitial() = 0;                                          // 6
    virtual void OnExit() = 0;                                            // 7
    virtual CLogW32* AttachLog(CLogW32* pLog) = 0;                        // 8
    virtual CLogW32* GetLog() = 0;                                        // 9
    virtual CMJService* AttachServiceInterface(CMJService* pService) = 0; // 10
    virtual CMJService* GetServiceInterface() = 0;                        // 11
    // Takes the same address and port pair that CMJClient::OnGameServerAddressReceived delivers.
    virtual int Connect(const char* pszAddress, uint16_t wPort) = 0;      // 12
};

// Exported by the server-connection library.
extern "C" {
typedef CMJServer* (*PFN_LoadServer)();
// Pairs with the load function, keeping creation and destruction inside one library.
typedef void (*PFN_ReleaseServer)(CMJServer*);
}
