#include "EntryTestSupport.h"

#include "foundation/ErrorLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class FolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("TILMORA_C_DRIVE", (TestFolder() + "/C").c_str(), 1);
        ::setenv("TILMORA_LIBRARY_PATH", ENTRY_DOUBLES_DIR, 1);
        SetErrorLogFile(ErrorFilePath().c_str());
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(TestFolder(), ec);
    }
};

class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        SetErrorLogFile(ErrorFilePath().c_str());
        FreshErrorFile();
    }
};

[[maybe_unused]] auto* g_pEnvironment = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return ::testing::AddGlobalTestEnvironment(new FolderEnvironment);
}();

} // namespace

const std::string& TestFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentry-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

std::string ErrorFilePath() { return TestFolder() + "/ErrMsg.TXT"; }

std::string ErrorFileText()
{
    std::ifstream in(ErrorFilePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void FreshErrorFile()
{
    std::error_code ec;
    std::filesystem::remove(ErrorFilePath(), ec);
    ResetErrorLogRun();
}
