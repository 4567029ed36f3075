// Every entry test writes below a temporary folder of its own process; the error file points
// there and the library loader looks first in the folder of the test doubles.
#pragma once

#include <string>

const std::string& TestFolder();
std::string ErrorFilePath();
// The error file's whole text ("" when there is none).
std::string ErrorFileText();
// Removes the error file and starts a new run.
void FreshErrorFile();
