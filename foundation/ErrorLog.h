// The error file: one line appended per failure, the file opened anew for every line.
#pragma once

#include <ctime>
#include <string>

// The name lines are appended to (at most 1023 characters); empty until set.
void SetErrorLogFile(const char* name);
// Appends one formatted line; never throws. The first line of the run gets the time banner.
void WriteErrorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where "C:\ErrMsg.TXT" and every other "C:\" path lives: the setting TILMORA_C_DRIVE, else
// "$XDG_STATE_HOME/tilmora/C", else "~/.local/state/tilmora/C" (the home folder from HOME, else
// from the user's password entry), else "/tmp/tilmora-<uid>/C". No trailing slash. The error
// file's fallback is written there only when the folder is a directory of ours that no one else
// may write to (and, for the default places, the "tilmora" folder above it as well).
std::string DriveCFolder();

// Test seams: the clock the banner reads, and a fresh run (first-line flag set again).
void SetErrorLogClock(std::time_t (*clock)());
void ResetErrorLogRun();
