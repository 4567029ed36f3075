// Every foundation test writes only below a temporary folder of its own process: the error file
// and the per-user "C:\" folder both point there.
#pragma once

#include <string>

// The process's temporary folder (made once, removed at exit).
const std::string& TestFolder();
// Where the error file of the tests goes, set before every test.
std::string ErrorFilePath();
// The whole content of a file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Removes the error file and starts a new run, so the next line writes the banner again.
void FreshErrorFile();
