// Files by system path (resolved by ResolvePath).
//
// Every file is opened without blocking and taken only when it is a regular file: a named pipe,
// a device or a folder in its place fails the open exactly as a missing file does, so that no
// reader waits for a writer that never comes.
#pragma once

#include "platform/Owned.h"

#include <cstdint>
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
// The same for a native path, and false as well for a file longer than maxBytes.
bool ReadWholeNativeFile(const char* nativePath, std::string& bytes, size_t maxBytes = SIZE_MAX);
// Replaces the file's content with bytes (the file is created when missing; its folder is not).
bool WriteWholeFile(const char* path, const std::string& bytes);

// fclose with its result: 0 when the stream was written out and closed.
int CloseFile(FILE* file);
// The size of an open descriptor's file; -1 when it cannot be read.
int64_t DescriptorFileSize(int fd);
// Reads exactly n bytes at offset (positioned: the descriptor's offset stays); false on a short
// read or an error.
bool ReadFileAt(int fd, uint64_t offset, void* buffer, size_t n);
// Whether a stream reads a regular file, and its size then (when asked).
bool IsRegularStream(FILE* file, int64_t* size = nullptr);
// Whether a native path names a regular file itself (a link is not followed).
bool IsRegularFileNoFollow(const char* nativePath);
// Whether a native path names an entry of the file system.
bool NativePathExists(const char* nativePath);
// Whether a native path names a folder.
bool IsFolder(const char* nativePath);
// Whether a native path exists, belongs to this user (or to the system) and no one else may
// write it.
bool IsOwnedAndPrivatelyWritable(const char* nativePath);
// Removes a file by native path; false when it could not be removed.
bool RemoveFile(const char* nativePath);
