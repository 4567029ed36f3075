#include "TestFolder.h"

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
        TestFolder();
        ::setenv("TILMORA_C_DRIVE", (TestFolder() + "/C").c_str(), 1);
        SetErrorLogFile(ErrorFilePath().c_str());
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(TestFolder(), ec);
    }
};

// Every test starts with the error file pointed at the test folder, whatever the last one did.
class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ::setenv("TILMORA_C_DRIVE", (TestFolder() + "/C").c_str(), 1);
        SetErrorLogFile(ErrorFilePath().c_str());
        SetErrorLogClock(nullptr);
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
        std::string pattern = (std::filesystem::temp_directory_path() / "zfoundation-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

std::string ErrorFilePath() { return TestFolder() + "/ErrMsg.TXT"; }

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void FreshErrorFile()
{
    std::filesystem::remove(ErrorFilePath());
    ResetErrorLogRun();
}
