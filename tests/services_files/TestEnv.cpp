#include "TestEnv.h"

#include "foundation/ErrorLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

void TempFolderTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "zservices-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_previous = fs::current_path().string();
    fs::current_path(m_folder);
    ::setenv("TILMORA_C_DRIVE", (m_folder + "/C").c_str(), 1);
    SetErrorLogFile((m_folder + "/ErrMsg.TXT").c_str());
    ResetErrorLogRun();
}

void TempFolderTest::TearDown()
{
    fs::current_path(m_previous);
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

void TempFolderTest::Put(const std::string& path, const std::string& bytes)
{
    fs::path full = fs::path(m_folder) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string TempFolderTest::Get(const std::string& path) const
{
    std::ifstream in(fs::path(m_folder) / path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TempFolderTest::ErrorLines() const
{
    std::string text = Get("ErrMsg.TXT");
    // Drop the banner line(s) that start a run: keep only lines naming an operation.
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find("catch") != std::string::npos || line.find("fail") != std::string::npos ||
            line.find("not exist") != std::string::npos)
            out += line + "\n";
    }
    return out;
}

std::string FixturePath(const std::string& name) { return std::string(ZARN_SOURCE_DIR) + "/tests/services_files/fixtures/" + name; }

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
