// The server's table and hand messages.
#include "table/Zarn.h"

#include "foundation/LogForward.h"

void CZarn::DecodeTableMessage(int32_t nCode, CMessageReader& reader)
{
    ClientLogPrintf("CZarn::MessageEvent: code %d not decoded, message dropped", nCode);
}
