/*
 * Directs the error log into test folders and restarts its run whenever the file changes.
 */
#include "ErrorFile.h"

#include "foundation/ErrorLog.h"

#include <cstdlib>
#include <filesystem>

namespace ztest {

std::string ErrorFileIn(const std::string& folder) { return folder + "/ErrMsg.TXT"; }

void UseErrorFileIn(const std::string& folder)
{
    SetErrorLogFile(ErrorFileIn(folder).c_str());
    ResetErrorLogRun();
}

void FreshErrorFile(const std::string& path)
{
    // With an error code, a removal that fails does not throw.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    ResetErrorLogRun();
}

void UseCDriveIn(const std::string& folder)
{
    ::setenv("TILMORA_C_DRIVE", (folder + "/C").c_str(), 1);
}

} // namespace ztest
