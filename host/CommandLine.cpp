/*
 * Turns the launch text into global state that is read later when the game is set up.
 * ParseCommandLine copies the text and ParseWords walks its words, setting g_eExecuteMode and
 * passing the room word to SplitRoomName, which fills the zone and hall names. Names are shortened
 * through Big5CutLength, so a double-byte character is never halved. A global whose word or marker
 * does not occur keeps its former value.
 */
#include "host/CommandLine.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "foundation/Tokenize.h"
#include "host/services/ServiceFields.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

int32_t g_eExecuteMode = EXECUTE_NONE;
char g_szZoneName[128];
char g_szHallName[128];
char g_szCommandLine[4096];
char g_szGameOption[4096];

namespace {

// The program's string-table entries 9 and 10: the zone and the hall marker of a room word.
const char kZoneMarker[] = "\xB0\xCF"; // 區
const char kHallMarker[] = "\xC6\x55"; // 廳

void LoadMarker(int nID, char* pszBuffer, size_t nSize)
{
    std::snprintf(pszBuffer, nSize, "%s", nID == 9 ? kZoneMarker : kHallMarker);
}

// The marker's bytes start at p (an empty marker never matches).
bool StartsWith(const char* p, const char* pszMarker, size_t nMarker)
{
    return nMarker > 0 && std::strncmp(p, pszMarker, nMarker) == 0;
}

// Needs the 128th collected byte to cut well: if bytes 127 and 128 form a pair, the cut falls at
// 126, whereas a text of just 127 bytes would be kept whole with half a character at its end.
void StoreName(char (&szName)[128], const std::string& collected)
{
    size_t n = Big5CutLength(collected.data(), collected.size(), sizeof szName - 1);
    std::memcpy(szName, collected.data(), n);
    szName[n] = '\0';
}

int32_t ParseWords(char* pszCopy)
{
    char* pPosition = nullptr;
    for (char* word = TokenizeString(pszCopy, " \t", &pPosition); word;
         word = TokenizeString(nullptr, " \t", &pPosition)) {
        if (std::strcmp(word, "-create") == 0)
            g_eExecuteMode = EXECUTE_CREATE;
        else if (std::strcmp(word, "-detail") == 0)
            g_eExecuteMode = EXECUTE_DETAIL;
        else if (std::strcmp(word, "-join") == 0)
            g_eExecuteMode = EXECUTE_JOIN;
        else if (std::strcmp(word, "-match") == 0)
            g_eExecuteMode = EXECUTE_MATCH;
        else if (std::strcmp(word, "-room") == 0) {
            // The word after "-room" is consumed here whatever it says, so it is never tested as a
            // launch mode.
            char* room = TokenizeString(nullptr, " \t", &pPosition);
            if (!room) break;
            SplitRoomName(room);
        }
    }
    return 0;
}

} // namespace

// Walks from the start because a Big5 trail byte can look like a lead byte or a plain letter, so
// looking backwards from the cut cannot settle where a character begins.
size_t Big5CutLength(const char* pszText, size_t nLength, size_t nMax)
{
    if (nLength <= nMax) return nLength;
    size_t i = 0;
    while (i < nMax) {
        bool bPair = i + 1 < nLength && IsBig5Pair(static_cast<unsigned char>(pszText[i]),
                                                   static_cast<unsigned char>(pszText[i + 1]));
        size_t nWidth = bPair ? 2 : 1;
        if (i + nWidth > nMax) break;
        i += nWidth;
    }
    return i;
}

// Each marker closes the name collected before it: "A", zone marker, "B", hall marker gives zone
// "A" and hall "B". Text after the last marker is dropped, and a repeated marker overwrites the
// earlier name.
void SplitRoomName(const char* pszRoom)
{
    if (!pszRoom) return;
    char szZone[64];
    char szHall[64];
    LoadMarker(9, szZone, sizeof szZone);
    LoadMarker(10, szHall, sizeof szHall);
    size_t nZone = std::strlen(szZone);
    size_t nHall = std::strlen(szHall);
    std::string collected;
    const char* p = pszRoom;
    while (*p) {
        if (StartsWith(p, szZone, nZone)) {
            StoreName(g_szZoneName, collected);
            collected.clear();
            p += nZone;
        } else if (StartsWith(p, szHall, nHall)) {
            StoreName(g_szHallName, collected);
            collected.clear();
            p += nHall;
        } else {
            // The collecting buffer holds 128 bytes; what goes beyond a name's 127 is dropped.
            if (collected.size() < 128) collected.push_back(*p);
            ++p;
        }
    }
}

int32_t ParseCommandLine(const char* pszCmdLine)
{
    ZGUARD_BEGIN
    if (!pszCmdLine) {
        WriteErrorLog("ParseCommandLine: pszCmdLine is NULL");
        return static_cast<int32_t>(0x80000000u);
    }
    if (!*pszCmdLine) return 0;
    // The tokenizer takes a writable text, so it works on a copy and the caller's text stays whole
    // for the log line below.
    std::string copy;
    try {
        copy.assign(pszCmdLine);
    } catch (const std::bad_alloc&) {
        ThrowText("Memory allocate fail!");
    }
    return ParseWords(copy.data());
    ZGUARD_END(WriteErrorLog, "ParseCommandLine(%s)", LogText(pszCmdLine))
}
