// Every foundation test writes only below a temporary folder of its own process: the error file
// and the per-user "C:\" folder both point there.
#pragma once

#include "support/ProcessFolder.h"
#include "support/TempFolder.h"

using ztest::ErrorFilePath;
using ztest::FreshErrorFile;
using ztest::ReadWholeFile;
using ztest::TestFolder;
