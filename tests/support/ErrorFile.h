// The error file and the per-user "C:\" folder of the tests, pointed into a test folder.
#pragma once

#include <string>

namespace ztest {

// The error file of a test folder: "<folder>/ErrMsg.TXT".
std::string ErrorFileIn(const std::string& folder);
// Points the error file at "<folder>/ErrMsg.TXT" and starts a new run, so the next line writes
// the banner again.
void UseErrorFileIn(const std::string& folder);
// Removes the error file at path (if any) and starts a new run.
void FreshErrorFile(const std::string& path);
// Points the per-user "C:\" folder (TILMORA_C_DRIVE) at "<folder>/C".
void UseCDriveIn(const std::string& folder);

} // namespace ztest
