// The library's own log files: "access.log", "action.log" and "error.log" in the current folder,
// opened for appending when the server object is made and closed when the library is unloaded.
// Only "error.log" receives lines: socket and frame errors, each "[<ctime time stamp>] text".
#pragma once

#include <ctime>

// Opens the three files that are not open yet (a file that cannot be opened stays closed and its
// lines are dropped).
void OpenServerLogFiles();
// Closes the three files (done by the library at unload; tests call it between cases).
void CloseServerLogFiles();
// Appends one line to "error.log" and flushes it; nothing when the file is not open.
void ServerErrorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Test seam: the clock the time stamps read (null: the system clock).
void SetServerLogClock(std::time_t (*clock)());
