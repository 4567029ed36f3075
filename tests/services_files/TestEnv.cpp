/*
 * Gives a test its own scratch folder and the helpers to fill and inspect it. SetUp has to run
 * first, since Put, Get and ErrorLines build their paths from the folder name it stores. Fixture
 * files come from the source tree instead.
 */
#include "TestEnv.h"

#include "support/ErrorFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void TempFolderTest::SetUp()
{
    ASSERT_TRUE(m_scratch.MakeAndEnter("zservices-"));
    m_folder = m_scratch.Path();
    ztest::UseCDriveIn(m_folder);
    ztest::UseErrorFileIn(m_folder);
}

void TempFolderTest::TearDown() { m_scratch.Remove(); }

void TempFolderTest::Put(const std::string& path, const std::string& bytes)
{
    fs::path full = fs::path(m_folder) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string TempFolderTest::Get(const std::string& path) const
{
    return ztest::ReadWholeFile((fs::path(m_folder) / path).string());
}

std::string TempFolderTest::ErrorLines() const
{
    std::string text = Get("ErrMsg.TXT");
    // Drop the banner line(s) that start a run: keep only lines naming an operation.
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A message without one of these words is dropped like the banner, so an empty result does
        // not prove an empty error file.
        if (line.find("catch") != std::string::npos || line.find("fail") != std::string::npos ||
            line.find("not exist") != std::string::npos)
            out += line + "\n";
    }
    return out;
}

std::string FixturePath(const std::string& name)
{
    return std::string(ZARN_SOURCE_DIR) + "/tests/services_files/fixtures/" + name;
}

std::string ReadFixture(const std::string& name) { return ztest::ReadWholeFile(FixturePath(name)); }
