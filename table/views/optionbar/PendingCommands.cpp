// Until the table's test commands are built, a command line is only logged.
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "table/Zarn.h"

void CZarn::ExecCommand(const char* pszCommand)
{
    ClientLogPrintf("CZarn::ExecCommand(%s): no test commands in this build", LogText(pszCommand));
}
