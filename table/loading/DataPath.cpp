/*
 * Both public functions share one helper and differ in the folder they ask the service for.
 * Without a service the result is an empty string.
 */
#include "table/loading/DataPath.h"

#include "interfaces/MJService.h"

#include <vector>

namespace {

std::string DataPath(CMJService* pService, const char* pszFolder, const char* pszName,
                     const char* pszExt)
{
    if (!pService) return {};
    // A maximum of zero or less falls back to 260, which makes a buffer of 261 bytes.
    const int nMax = pService->GetMaxPath() > 0 ? pService->GetMaxPath() : 260;
    std::vector<char> path(static_cast<size_t>(nMax) + 1, '\0');
    pService->MakePath(path.data(), "", pszFolder ? pszFolder : "", pszName ? pszName : "",
                       pszExt ? pszExt : "");
    // Ensures the string conversion stops inside the buffer.
    path.back() = '\0';
    return path.data();
}

} // namespace

std::string RegularDataPath(CMJService* pService, const char* pszName, const char* pszExt)
{
    return DataPath(pService, pService ? pService->GetDataRegularPath() : nullptr, pszName, pszExt);
}

std::string LanguageDataPath(CMJService* pService, const char* pszName, const char* pszExt)
{
    return DataPath(pService, pService ? pService->GetDataLanguagePath() : nullptr, pszName,
                    pszExt);
}
