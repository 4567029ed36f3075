/*
 * Creates, reads and removes temporary folders. TempFolder builds on the free functions: Make
 * first drops a folder it already holds, MakeAndEnter also remembers the former current folder,
 * and Remove undoes both.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ztest {

std::string MakeTempFolder(const std::string& prefix)
{
    const std::filesystem::path name = prefix + "XXXXXX";
    std::string pattern =
        (name.is_absolute() ? name : std::filesystem::temp_directory_path() / name).string();
    // mkdtemp replaces the six X characters in place, so on success pattern holds the real name.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void RemoveTree(const std::string& path)
{
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Make(const std::string& prefix)
{
    Remove();
    m_path = MakeTempFolder(prefix);
    return !m_path.empty();
}

bool TempFolder::MakeAndEnter(const std::string& prefix)
{
    if (!Make(prefix)) return false;
    m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
    return true;
}

void TempFolder::Remove()
{
    // Leaves the folder before deleting it, so the process does not keep a removed current folder.
    if (!m_previous.empty()) {
        std::filesystem::current_path(m_previous);
        m_previous.clear();
    }
    RemoveTree(m_path);
    m_path.clear();
}

} // namespace ztest
