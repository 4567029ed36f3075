// Every test of this program runs in a fresh temporary folder of its own, which is also its current
// folder (the services read and write relative to it); the error file and the per-user "C:\" folder
// live there too.
#pragma once

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a path relative to the test folder, making its folders.
    void Put(const std::string& path, const std::string& bytes);
    std::string Get(const std::string& path) const;
    // The error file's lines written so far (without the banner).
    std::string ErrorLines() const;

    std::string m_folder;

private:
    ztest::TempFolder m_scratch;
};

// The fixture files beside the tests.
std::string FixturePath(const std::string& name);
std::string ReadFixture(const std::string& name);
