/*
 * Turns a Windows-style library name into an ordered list of files and gives the first usable one
 * to dlopen. LibraryFileName rewrites the name, LibraryCandidates spreads it over the search
 * folders, and LoadLibrary_ walks that list. The handle it returns is the raw dlopen handle, which
 * GetProcAddress_ and FreeLibrary_ pass straight back to the system. Failures leave their text in
 * one string per thread, read through LibraryError.
 */
#include "platform/Library.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local std::string t_lastError;

void SetError(std::string text) { t_lastError = std::move(text); }

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string CurrentFolder()
{
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) ? std::string(folder) : std::string(".");
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for the one written below.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash) return {};
    *slash = '\0';
    // For a program in the root folder the cut leaves an empty text, which stands for "/".
    return path[0] ? std::string(path) : std::string("/");
}

std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    return CurrentFolder() + "/" + path;
}

} // namespace

std::string LibraryFileName(const char* pszName)
{
    if (!pszName) return {};
    std::string name(pszName);
    // Backslashes go first, so that the last slash found below splits folder from file for either
    // kind of separator.
    for (char& c : name)
        if (c == '\\') c = '/';
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    // This test respects letter case, unlike the one for ".dll": "Foo.DLL" gives "libFoo.so",
    // while "Foo.SO" gives "libFoo.SO.so".
    if (file.size() >= 3 && file.compare(file.size() - 3, 3, ".so") == 0) return folder + file;
    if (file.size() >= 4 && ::strcasecmp(file.c_str() + file.size() - 4, ".dll") == 0)
        file.resize(file.size() - 4);
    return folder + "lib" + file + ".so";
}

std::vector<std::string> LibraryCandidates(const char* pszName)
{
    std::vector<std::string> candidates;
    std::string file = LibraryFileName(pszName);
    if (file.empty() || file.back() == '/') return candidates;
    if (file.find('/') != std::string::npos) {
        candidates.push_back(Absolute(file));
        return candidates;
    }
    if (const char* setting = std::getenv("TILMORA_LIBRARY_PATH"); setting && *setting) {
        std::string folders(setting);
        size_t start = 0;
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos) end = folders.size();
            std::string folder = folders.substr(start, end - start);
            // Empty entries, as in "a::b", are skipped; joined as they are, they would name a file
            // in the root folder.
            if (!folder.empty()) candidates.push_back(Absolute(folder + "/" + file));
            start = end + 1;
        }
    }
    if (std::string folder = ProgramFolder(); !folder.empty())
        candidates.push_back(folder + "/" + file);
    // With no slash in it, this entry makes dlopen run the system's search, so it has to stay bare
    // and come last.
    candidates.push_back(file);
    return candidates;
}

HLIBRARY LoadLibrary_(const char* pszName)
{
    std::vector<std::string> candidates = LibraryCandidates(pszName);
    if (candidates.empty()) {
        SetError("no library name");
        return nullptr;
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::string& path = candidates[i];
        bool bSystemSearch = path.find('/') == std::string::npos;
        // Only a missing file moves the search on. A file that exists but fails to load ends it
        // below, so its error is reported and not hidden by a later candidate.
        if (!bSystemSearch && !IsRegularFile(path)) continue;
        ::dlerror();
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* text = ::dlerror();
            SetError(text ? text : path + ": cannot be loaded");
            return nullptr;
        }
        SetError({});
        return static_cast<HLIBRARY>(module);
    }
    // Reached only by a name with a folder, whose single candidate was not a regular file; a bare
    // name's last candidate returns from inside the loop.
    SetError(std::string(pszName) + ": no such library (" + candidates.front() + ")");
    return nullptr;
}

void* GetProcAddress_(HLIBRARY hLibrary, const char* pszSymbol)
{
    if (!hLibrary || !pszSymbol) {
        SetError("no library or no symbol name");
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(static_cast<void*>(hLibrary), pszSymbol);
    // A symbol whose address is null counts as missing too; dlerror then has no text and the
    // fallback is used.
    if (!symbol) {
        const char* text = ::dlerror();
        SetError(text ? text : std::string(pszSymbol) + ": no such symbol");
        return nullptr;
    }
    return symbol;
}

int FreeLibrary_(HLIBRARY hLibrary)
{
    if (!hLibrary) {
        SetError("no library");
        return 0;
    }
    if (::dlclose(static_cast<void*>(hLibrary)) != 0) {
        const char* text = ::dlerror();
        SetError(text ? text : "dlclose failed");
        return 0;
    }
    return 1;
}

// The pointer is good only until the same thread's next SetError, so copy the text to keep it.
const char* LibraryError() { return t_lastError.c_str(); }
