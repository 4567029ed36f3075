// The service's open-file table and path helpers: integer file handles 1 to 999 over stdio streams,
// and the split and join of Windows-style paths.
#pragma once

#include <cstdio>

namespace files {

constexpr int kTableSize = 1000; // entry 0 is never used
constexpr int kMaxPath = 260, kMaxDrive = 3, kMaxDir = 256, kMaxFileName = 256, kMaxExt = 256;

// Opens the file for reading and appending ("a+", binary when mode bit 4 is set) in the first free
// entry from the last handle given out on; -1 for an empty name or a full table. Throws "Fopen fail!"
// when the file cannot be opened; every exception passing here first closes all files.
int AccessFileOpen_(int nMode, const char* pszFileName);
// Closes an open handle (others are ignored); throws "fclose fail!".
void AccessFileClose_(int hFile);
// The size of an open file, its position kept; throws "fseek fail!".
int AccessFileSize_(int hFile);
// Closes every open entry and sets the search back to 1; throws "fclose fail!".
void FreeFileOpenTable();
// The stream of an open handle, null for any other number.
FILE* Stream(int hFile);
// Before a read or a write: a stream that switches between the two is repositioned first, as stdio
// requires.
void PrepareRead(int hFile);
void PrepareWrite(int hFile);
void Repositioned(int hFile);

// The standard split of a path into drive ("C:"), folder (up to its last separator), base name and
// extension (from the last point on); each output may be null and receives at most its limit
// (kMaxDrive ...) including the zero. Big5 characters are kept whole.
void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName, char* pszExt);
// The standard join: drive letter and ":", the folder and a backslash when it ends in none, the name,
// a point when the extension has none, the extension; at most kMaxPath including the zero.
void MakePath(char* pszPath, const char* pszDrive, const char* pszDir, const char* pszName,
              const char* pszExt);

} // namespace files
