// Any received message is decoded without reading past its bytes, and whatever the client
// queues in answer is a whole message with its zero byte.
#include "foundation/ErrorLog.h"
#include "host/services/ServiceClientW32.h"
#include "interfaces/GameOption.h"
#include "table/Zarn.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetErrorLogFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4095) return 0;
    static CServiceClientW32 service;
    static CZarn* game = [] {
        CZarn* g = new CZarn;
        g->AttachServiceInterface(&service);
        g->ExecuteMode(EXECUTE_CREATE);
        g->OnEncodenicknameReceived("ENC");
        return g;
    }();
    // The exact bytes, then the zero byte the connection library adds.
    std::vector<char> message(data, data + size);
    message.push_back('\0');
    game->OnReveiveMessage(message.data(), static_cast<int>(message.size()));
    try {
        game->ProcessNetMessage();
    } catch (const CTextException&) {}
    char buffer[4096];
    for (;;) {
        int nSize = sizeof buffer;
        int n = game->GetSendMessage(buffer, &nSize);
        if (n <= 0) break;
        if (buffer[n - 1] != '\0') __builtin_trap();
    }
    return 0;
}
