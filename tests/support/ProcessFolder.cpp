/*
 * Ties one temporary folder to a GoogleTest program. UseProcessFolder stores the prefix and the
 * two hooks in file-level variables, then registers an environment and a listener, which
 * GoogleTest owns and deletes. The folder itself appears at the first TestFolder call, which
 * aborts unless the prefix is already stored.
 */
#include "ProcessFolder.h"

#include "ErrorFile.h"
#include "TempFolder.h"
#include "foundation/ErrorLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ztest {
namespace {

const char* g_pszPrefix = nullptr;
void (*g_pfnBeforeAll)() = nullptr;
void (*g_pfnBeforeEach)() = nullptr;

class FolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        UseCDriveIn(TestFolder());
        SetErrorLogFile(ErrorFilePath().c_str());
        if (g_pfnBeforeAll) g_pfnBeforeAll();
    }
    void TearDown() override { RemoveTree(TestFolder()); }
};

// Every test starts with the error file pointed at the folder, whatever the last one did.
class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        UseCDriveIn(TestFolder());
        SetErrorLogFile(ErrorFilePath().c_str());
        SetErrorLogClock(nullptr);
        if (g_pfnBeforeEach) g_pfnBeforeEach();
    }
};

} // namespace

bool UseProcessFolder(const char* prefix, void (*beforeAll)(), void (*beforeEach)())
{
    if (g_pszPrefix) std::abort(); // one folder per program
    g_pszPrefix = prefix;
    g_pfnBeforeAll = beforeAll;
    g_pfnBeforeEach = beforeEach;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    ::testing::AddGlobalTestEnvironment(new FolderEnvironment);
    return true;
}

const std::string& TestFolder()
{
    // The initializer runs once, so later calls return the same path, even after TearDown has
    // removed the folder.
    static const std::string folder = [] {
        if (!g_pszPrefix) std::abort();
        std::string made = MakeTempFolder(g_pszPrefix);
        if (made.empty()) std::abort();
        return made;
    }();
    return folder;
}

std::string ErrorFilePath() { return ErrorFileIn(TestFolder()); }

// The argument selects the one-parameter overload; without it the function would call itself.
void FreshErrorFile() { ztest::FreshErrorFile(ErrorFilePath()); }

} // namespace ztest
