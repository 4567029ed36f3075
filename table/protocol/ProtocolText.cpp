/*
 * Turns numbered service texts and free text into strings for protocol lines; missing input gives
 * an empty string.
 */
#include "table/protocol/ProtocolText.h"

#include "interfaces/MJService.h"

std::string LoadNumberedText(CMJService* pService, int nID)
{
    if (!pService) return std::string();
    char szText[4096] = {};
    if (pService->LoadRCString(nID, szText, sizeof szText) <= 0) return std::string();
    szText[sizeof szText - 1] = '\0';
    return szText;
}

std::string ProtocolWord(const char* pszText)
{
    std::string word = pszText ? pszText : "";
    // The length never changes: "a b" becomes "a_b".
    for (char& c : word)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7F) c = '_';
    return word;
}
