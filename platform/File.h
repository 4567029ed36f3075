// Files by system path (resolved by ResolvePath).
//
// Every file is opened without blocking and taken only when it is a regular file: a named pipe,
// a device or a folder in its place fails the open exactly as a missing file does, so that no
// reader waits for a writer that never comes.
#pragma once

#include <cstdio>
#include <string>

// Opens a native path (already resolved) with the open(2) flags given (O_CREAT creates it with
// mode 0666 less the umask); the descriptor is closed on exec and blocks again once taken. -1
// when the file cannot be opened or is not a regular file.
int OpenRegularFile(const char* nativePath, int flags);
// fopen of the resolved path, through OpenRegularFile; the stream is closed on exec.
FILE* OpenFile(const char* path, const char* mode);
// The same for a native path.
FILE* OpenNativeFile(const char* nativePath, const char* mode);
// Whether the path names an entry of the file system (a file or a folder).
bool PathExists(const char* path);
// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& bytes);
// Replaces the file's content with bytes (the file is created when missing; its folder is not).
bool WriteWholeFile(const char* path, const std::string& bytes);
