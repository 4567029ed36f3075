#include "EntryTestSupport.h"

#include "support/TempFolder.h"

#include <cstdlib>

namespace {

void LookInTheDoubles() { ::setenv("TILMORA_LIBRARY_PATH", ENTRY_DOUBLES_DIR, 1); }

// Every test starts without an error file.
[[maybe_unused]] const bool g_bFolder =
    ztest::UseProcessFolder("zentry-", &LookInTheDoubles, [] { FreshErrorFile(); });

} // namespace

std::string ErrorFileText() { return ztest::ReadWholeFile(ErrorFilePath()); }
