// The user list as the game object's start, requests and release use it.
#include "table/Zarn.h"

#include "table/protocol/Package.h"

#include <cstring>

void CZarn::ClearUserList()
{
    for (USER* pUser : m_vecUser) FreeGameUserRecord(pUser);
    m_vecUser.clear();
}

namespace {

USER* FindUser(const std::vector<USER*>& users, const char* pszAccount)
{
    for (USER* pUser : users)
        if (pUser && std::strcmp(pUser->szAccount, pszAccount) == 0) return pUser;
    return nullptr;
}

} // namespace

int32_t CZarn::QueryOwnCharacter(int32_t* pnCharacter, int32_t* pnRecordSize)
{
    USER* pUser = FindUser(m_vecUser, m_strMyAccount.GetString());
    if (!pUser) return 0;
    if (pnRecordSize) *pnRecordSize = pUser->vRecord.Size_();
    if (pnCharacter) *pnCharacter = pUser->vRecord.Size_() > DB_CHARACTER ? pUser->vRecord[DB_CHARACTER] : -1;
    return 1;
}

int32_t CZarn::IsOwnAccountListed() { return FindUser(m_vecUser, m_strMyAccount.GetString()) ? 1 : 0; }
