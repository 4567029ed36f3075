// The launch texts: the command line (launch mode and room) and the lobby's game-option string.
#pragma once

#include "interfaces/GameOption.h"

#include <cstddef>
#include <cstdint>

// Launch state of the program, living for the whole run.
extern int32_t g_eExecuteMode;     // EXECUTE_MODE: 1 create, 2 join, 3 match, 4 detail, 0 none
extern char g_szZoneName[128];     // zone name of the room (at most 127 bytes)
extern char g_szHallName[128];     // hall name of the room (at most 127 bytes)
extern char g_szCommandLine[4096]; // the command line the start-up settled on
extern char g_szGameOption[4096];  // the game-option string the lobby sent

// Reads the launch words: "-create", "-detail", "-join", "-match" (the last one wins) and "-room"
// with the room word after it. 0, or 0x80000000 for a null text; throws on memory.
int32_t ParseCommandLine(const char* pszCmdLine);
// Splits a room word at the zone marker and the hall marker into the zone and the hall name.
void SplitRoomName(const char* pszRoom);

// Fills the GAME_OPTION block of the record from the option string. 1 when parsed, 0 for a null
// record, a null text or an empty text; a malformed string throws its format text.
int ParseGameOption(EntryCreate* pEntryCreate, const char* pszOption);
// Frees every array of a GAME_OPTION block.
void FreeGameOptionArrays(GAME_OPTION& option);

// The largest length not above nMax at which the text can be cut without splitting a Big5
// double-byte character.
size_t Big5CutLength(const char* pszText, size_t nLength, size_t nMax);
