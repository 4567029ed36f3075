// The program's own string table (ids 1 to 15): the window title, the start-up and connect
// failures, the single-instance notice and the zone and hall markers of the room word.
#pragma once

// The text of a string id into a 128-byte buffer that each call overwrites; for an id that the
// table does not hold, "string resource does not exist!".
const char* LoadProgramString(int nID);
// Copies string nID into the buffer (at most size - 1 bytes and a zero) and returns the count
// copied, 0 when the table has no such string (then the buffer holds an empty text).
int CopyProgramString(int nID, char* pszBuffer, int nSize);
