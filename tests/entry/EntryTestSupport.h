// Every entry test writes below a temporary folder of its own process; the error file points
// there and the library loader looks first in the folder of the test doubles.
#pragma once

#include "support/ProcessFolder.h"

#include <string>

using ztest::ErrorFilePath;
using ztest::FreshErrorFile;
using ztest::TestFolder;

// The error file's whole text ("" when there is none).
std::string ErrorFileText();
