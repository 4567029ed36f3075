/*
 * Holds a message's bytes in one owned heap copy, which SetData replaces and the destructor frees.
 */
#include "table/protocol/Package.h"

#include <cstring>
#include <new>

CPackage::~CPackage() { delete[] data; }

int32_t CPackage::SetData(const char* pBuffer, int32_t nSize)
{
    if (!pBuffer || nSize <= 0) return 0;
    char* pCopy = new (std::nothrow) char[static_cast<size_t>(nSize) + 1];
    if (!pCopy) return 0;
    std::memcpy(pCopy, pBuffer, static_cast<size_t>(nSize));
    pCopy[nSize] = '\0';
    // Freed only after the new copy exists, so a failed allocation keeps the old bytes.
    delete[] data;
    data = pCopy;
    size = nSize;
    return 1;
}

const char* CPackage::GetData(int32_t* pnSize) const
{
    if (pnSize) *pnSize = size;
    return data;
}
