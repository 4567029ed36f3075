// One temporary folder for every test of a program. Under CTest every test runs in a process of
// its own, so parallel tests never share it.
#pragma once

#include <string>

namespace ztest {

// Registers the program's folder "<temporary folder>/<prefix>XXXXXX" with GoogleTest: made when
// the tests start (not when they are only listed), removed after the last one. The error file
// ("ErrMsg.TXT") and the per-user "C:\" folder ("C") point into it from the start; before every
// test they are pointed there again and the error file's clock is the system's again. beforeAll
// and beforeEach, when given, run after that for what the suite adds. Call once, while the
// program starts (from a namespace-scope initializer).
bool UseProcessFolder(const char* prefix, void (*beforeAll)() = nullptr,
                      void (*beforeEach)() = nullptr);

// The program's folder, made at the first call; the program stops when it cannot be made.
const std::string& TestFolder();
// The program's error file.
std::string ErrorFilePath();
// Removes the program's error file and starts a new run.
void FreshErrorFile();

} // namespace ztest
