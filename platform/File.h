// Files by system path (resolved by ResolvePath).
#pragma once

#include <cstdio>
#include <string>

// fopen of the resolved path; the stream is closed on exec.
FILE* OpenFile(const char* path, const char* mode);
// Whether the path names an entry of the file system (a file or a folder).
bool PathExists(const char* path);
// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& bytes);
// Replaces the file's content with bytes (the file is created when missing; its folder is not).
bool WriteWholeFile(const char* path, const std::string& bytes);
