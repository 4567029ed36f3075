/*
 * Logs the requested count when an array allocation fails.
 */
#include "foundation/Array.h"

#include "foundation/ErrorLog.h"

void zarn_array::WriteAllocFailure(int32_t count)
{
    WriteErrorLog("<CAryE_::Alloc_> (Size:%d)", count);
}
