/*
 * Test helpers for temporary folders, whole-file reads and writes, and child-process runs; a
 * folder or child that can't be created shows as an empty path or status -1.
 */
#include "Support.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

CTempFolder::CTempFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tilmora-program-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string; on failure the path stays
    // empty.
    if (mkdtemp(pattern.data())) m_path = pattern;
}

CTempFolder::~CTempFolder()
{
    std::error_code ec;
    // The error code keeps this destructor from throwing.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

RUN_RESULT RunProcess(const std::vector<std::string>& argv, const std::string& folder,
                      const std::map<std::string, std::string>& env, int timeoutMs)
{
    RUN_RESULT result;
    ztest::ChildProcess child;
    if (!child.Start(argv, folder, env)) return result;
    result.status = child.Wait(timeoutMs);
    result.timedOut = child.TimedOut();
    return result;
}
