/*
 * Lists a folder by walking its stream with readdir, or makes one with a single mkdir.
 */
#include "platform/Folder.h"

#include "platform/Owned.h"

#include <sys/stat.h>

bool ListFolder(const std::string& nativePath, std::vector<std::string>& names)
{
    names.clear();
    UniqueFolder folder(::opendir(nativePath.c_str()));
    if (!folder) return false;
    while (dirent* entry = ::readdir(folder.get())) {
        // Copied at once, since the next readdir may overwrite the entry.
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    return true;
}

bool MakeFolder(const std::string& nativePath, unsigned mode)
{
    return ::mkdir(nativePath.c_str(), mode) == 0;
}
