/*
 * Looks up fixed texts by id and hands them out as zero-ended byte strings. CopyProgramString
 * writes into the caller's buffer, and LoadProgramString calls it with one shared buffer, so a
 * caller that needs two texts must copy the first before asking for the second.
 */
#include "host/ProgramStrings.h"

#include <cstring>

namespace {

struct PROGRAM_STRING {
    int nID;
    const char* pszText;
};

// Big5 texts, written as bytes; the text itself beside each.
constexpr PROGRAM_STRING kStrings[] = {
    {2, "Tilmora \xB3\xC2\xB1N"},                                        // Tilmora 麻將
    {5, "Win32 \xC0\xF4\xB9\xD2\xAA\xEC\xA9l\xA4\xC6\xA5\xA2\xB1\xD1!"}, // Win32 環境初始化失敗!
    {6,
     "\xAE\xD6\xA4\xDF\xBC\xD2\xB2\xD5\xAA\xEC\xA9l\xA4\xC6\xA5\xA2\xB1\xD1!"}, // 核心模組初始化失敗!
    {7, "Win32 \xB5\xF8\xB5\xA1\xB6}\xB1\xD2\xA5\xA2\xB1\xD1!"}, // Win32 視窗開啟失敗!
    {8, "\xC5\xAA\xA4J\xA9R\xA5O\xA6"
        "C\xA5\xA2\xB1\xD1!"}, // 讀入命令列失敗!
    {9, "\xB0\xCF"},           // 區
    {10, "\xC6U"},             // 廳
    {12, "\xB3s\xBDu\xB9"
         "C\xC0\xB8\xA6\xF8\xAA"
         "A\xBE\xB9\xA5\xA2\xB1\xD1!"}, // 連線遊戲伺服器失敗!
    {14, "\xBD\xD0\xC3\xF6\xB3\xAC\xA4W\xA4@\xAD\xD3\xB5{\xA6\xA1\xAB\xE1\xA6"
         "A\xB1\xD2\xB0\xCA"}, // 請關閉上一個程式後再啟動
    {15,
     "\xAA\xEC\xA9l\xA4\xC6 Zmx \xAB\xCA\xB8\xCB\xC0\xC9\xA5\xA2\xB1\xD1!"}, // 初始化 Zmx 封裝檔失敗!
};

const char* Find(int nID)
{
    // The ids have gaps, such as 3, 4 and 11, so the id cannot be used as an index.
    for (const PROGRAM_STRING& s : kStrings)
        if (s.nID == nID) return s.pszText;
    return nullptr;
}

char g_szProgramString[128];

} // namespace

int CopyProgramString(int nID, char* pszBuffer, int nSize)
{
    if (!pszBuffer || nSize < 1) return 0;
    const char* pszText = Find(nID);
    if (!pszText) {
        pszBuffer[0] = '\0';
        return 0;
    }
    size_t n = std::strlen(pszText);
    // The cut counts bytes, and a Big5 character takes two. Text 9 is one character and needs
    // nSize 3; with nSize 2 only its first byte would be copied.
    if (n > static_cast<size_t>(nSize - 1)) n = static_cast<size_t>(nSize - 1);
    std::memcpy(pszBuffer, pszText, n);
    pszBuffer[n] = '\0';
    return static_cast<int>(n);
}

const char* LoadProgramString(int nID)
{
    if (CopyProgramString(nID, g_szProgramString, sizeof g_szProgramString) == 0)
        std::strcpy(g_szProgramString, "string resource does not exist!");
    return g_szProgramString;
}
