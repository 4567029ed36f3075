// The service's clock, the lobby notifications, the two lists the lobby sends (rogue list and
// temper data), the trace line and opening a web page.
#include "host/services/ServiceClientW32.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/LobbyLink.h"
#include "host/services/TraceClient.h"
#include "platform/Clock.h"
#include "platform/Process.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

uint32_t CServiceClientW32::StartElapsedTime()
{
    ZGUARD_BEGIN
    m_dwElapsedStart = ClockMilliseconds();
    return m_dwElapsedStart;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::StartElapsedTime")
}

uint32_t CServiceClientW32::ElapsedTime()
{
    ZGUARD_BEGIN
    uint32_t dwOld = m_dwElapsedStart;
    uint32_t dwNew = StartElapsedTime();
    return dwNew - dwOld;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::ElapsedTime")
}

int CServiceClientW32::RegisterLobbyWindow()
{
    ZGUARD_BEGIN
    return LobbyLink().RegisterGameWindow();
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::RegisterLobbyWindow")
}

int CServiceClientW32::NotifyLobbyNewTable()
{
    ZGUARD_BEGIN
    return LobbyLink().NotifyGameCode();
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::NotifyLobbyNewTable")
}

int CServiceClientW32::NotifyLobbyStatus2()
{
    ZGUARD_BEGIN
    return LobbyLink().NotifyGameState(2);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::NotifyLobbyStatus2")
}

int CServiceClientW32::NotifyLobbyStatus1()
{
    ZGUARD_BEGIN
    return LobbyLink().NotifyGameState(1);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::NotifyLobbyStatus1")
}

int CServiceClientW32::RequestEncodenickname()
{
    ZGUARD_BEGIN
    // The answer (kind 12) reaches the client before the request returns.
    LobbyLink().RequestEncodenickname();
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::RequestEncodenickname")
}

int CServiceClientW32::GetRogueCount()
{
    ZGUARD_BEGIN
    return static_cast<int>(m_RogueList.size());
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetRogueCount")
}

int CServiceClientW32::GetRogue(int nIndex, char* pszBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (nIndex < 0 || nIndex >= static_cast<int>(m_RogueList.size()) || !pszBuffer || nSize < 1)
        return 0;
    const std::string& strName = m_RogueList[static_cast<size_t>(nIndex)];
    size_t nLength = std::min(strName.size(), static_cast<size_t>(nSize - 1));
    std::memcpy(pszBuffer, strName.data(), nLength);
    pszBuffer[nLength] = 0;
    return static_cast<int>(nLength);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetRogue(%d, %p, %d)", nIndex,
               static_cast<void*>(pszBuffer), nSize)
}

void CServiceClientW32::AppendRogueList(const char* pszName)
{
    ZGUARD_BEGIN
    if (pszName && *pszName) m_RogueList.emplace_back(pszName);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::AppendRogueList(%s)", LogText(pszName))
}

void CServiceClientW32::AppendTemperData(int nNumber, const char* pszText)
{
    ZGUARD_BEGIN
    if (pszText) m_TemperData.push_back({nNumber, pszText});
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::AppendTemperData(%d, %s)", nNumber,
               LogText(pszText))
}

void CServiceClientW32::TraceMessage(const char* pszText)
{
    ZGUARD_BEGIN
    if (pszText) TracePrintf("tbq70002:%s", pszText);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::TraceMessage(%s)", LogText(pszText))
}

int CServiceClientW32::GetTemperDataCount()
{
    ZGUARD_BEGIN
    return static_cast<int>(m_TemperData.size());
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetTemperDataCount")
}

int CServiceClientW32::GetTemperData(int nIndex, int* pnNumber, char* pszBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (nIndex < 0 || nIndex >= static_cast<int>(m_TemperData.size()) || !pnNumber || !pszBuffer ||
        nSize < 1)
        return 0;
    const TEMPER_DATA& entry = m_TemperData[static_cast<size_t>(nIndex)];
    *pnNumber = entry.nNumber;
    // The text is the lobby's; it is cut to the caller's buffer rather than written past it.
    size_t nLength = std::min(entry.strText.size(), static_cast<size_t>(nSize - 1));
    std::memcpy(pszBuffer, entry.strText.data(), nLength);
    pszBuffer[nLength] = 0;
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetTemperData(%d, %p, %p, %d)", nIndex,
               static_cast<void*>(pnNumber), static_cast<void*>(pszBuffer), nSize)
}

namespace {

bool IsWebAddress(const char* pszAddress)
{
    return pszAddress && (strncasecmp(pszAddress, "http://", 7) == 0 ||
                          strncasecmp(pszAddress, "https://", 8) == 0);
}

} // namespace

// Opens a web page in the user's browser: the opener (the setting TILMORA_URL_OPENER, else
// "xdg-open") started without a shell, with the address as its one argument. Only http and https
// addresses are opened. The result keeps the shell's meaning: above 32 when started, 2 when the
// opener could not be started, 0 for an address that is not a web address.
int CServiceClientW32::OpenInExplorer(const char* pszAddress)
{
    ZGUARD_BEGIN
    if (!IsWebAddress(pszAddress)) {
        WriteErrorLog(
            "CServiceClientW32::OpenInExplorer: only http and https addresses are opened");
        return 0;
    }
    const char* pszOpener = std::getenv("TILMORA_URL_OPENER");
    if (!pszOpener || !*pszOpener) pszOpener = "xdg-open";
    if (!StartDetached(pszOpener, {pszOpener, pszAddress})) return 2;
    return 33;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::OpenInExplorer(%s)", LogText(pszAddress))
}
