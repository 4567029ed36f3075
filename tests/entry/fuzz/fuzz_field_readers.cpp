// Walks a message with the field readers chosen by the input's first bytes: the cursor never
// leaves the message and never stands still on a non-empty budget.
#include "foundation/ErrorLog.h"
#include "host/services/ServiceClientW32.h"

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
    if (size < 2) return 0;
    // First byte: the output size of PopString (1 to 256, or a large one); the rest: the message.
    int nOutSize = data[0] == 255 ? 8192 : data[0] + 1;
    std::vector<char> message(data + 1, data + size);
    if (message.size() > 4096) message.resize(4096);
    std::vector<char> out(static_cast<size_t>(nOutSize));
    static CServiceClientW32 service;
    char* pCursor = message.data();
    char* pEnd = message.data() + message.size();
    unsigned nReader = 0;
    while (pCursor < pEnd) {
        int nBudget = static_cast<int>(pEnd - pCursor);
        char* pBefore = pCursor;
        switch (nReader++ % 5) {
        case 0:
            service.PopInt32(&pCursor, nBudget);
            break;
        case 1:
            service.PopString(&pCursor, nBudget, out.data(), nOutSize);
            break;
        case 2:
            service.PopUint8(&pCursor, nBudget);
            break;
        case 3:
            service.PopFloat(&pCursor, nBudget);
            break;
        case 4:
            service.PopInt16(&pCursor, nBudget);
            break;
        }
        if (pCursor < pBefore || pCursor > pEnd) __builtin_trap();
        // Only PopString with room for nothing (output size 1) may stand still.
        if (pCursor == pBefore && !(nReader % 5 == 2 && nOutSize == 1)) __builtin_trap();
    }
    return 0;
}
