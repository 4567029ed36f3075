// What the game object's start, requests and release need of the user list.
#include "table/Zarn.h"

#include "table/protocol/Package.h"

#include <new>

void CZarn::ClearUserList() { m_vecUser.clear(); }

int32_t CZarn::QueryOwnCharacter(int32_t*, int32_t*) { return 0; }

int32_t CZarn::IsOwnAccountListed() { return 0; }

void* MakeGameRecord(int32_t nKind)
{
    if (nKind == 19) return new (std::nothrow) CPackage;
    return nullptr;
}

void FreeGameUserRecord(void* pUser) {}
