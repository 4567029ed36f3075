// Shared libraries loaded at run time by the names the program uses.
//
// Names: "Dir\Name.dll" stands for the file "Dir/libName.so" (backslashes become slashes, the ".dll"
// extension, in any letter case, becomes ".so" and the file name gains the prefix "lib"). A name that
// already ends in ".so" is taken as the file name itself.
//
// Search: a name with a folder is looked for in that folder only (a relative folder is relative to
// the current folder). A bare name is looked for in
//   1. every folder of the setting TILMORA_LIBRARY_PATH (an environment variable, folders separated
//      by ':'; tests point it at their doubles),
//   2. the folder of the program itself (/proc/self/exe),
//   3. the system's own library search (dlopen with the bare file name).
// The first file found is loaded, by its absolute path, with RTLD_NOW | RTLD_LOCAL: every library
// keeps its symbols to itself and a missing symbol fails the load at once.
#pragma once

#include <string>
#include <vector>

struct LIBRARY_MODULE_;
typedef LIBRARY_MODULE_* HLIBRARY;

// Loads a library; null when no file was found or the load failed (LibraryError says why).
HLIBRARY LoadLibrary_(const char* pszName);
// Looks up an exported symbol; null when the module or the name is null or the symbol is missing.
void* GetProcAddress_(HLIBRARY hLibrary, const char* pszSymbol);
// Unloads a library; 1 when done, 0 for a null module or a failed unload.
int FreeLibrary_(HLIBRARY hLibrary);
// The text of the calling thread's last failure of the three operations above ("" when none).
const char* LibraryError();

// The file name a library name stands for: "..\VekRes.dll" -> "../libVekRes.so".
std::string LibraryFileName(const char* pszName);
// The files a load tries, in order; the last entry of a bare name is the bare file name that the
// system's search resolves.
std::vector<std::string> LibraryCandidates(const char* pszName);
