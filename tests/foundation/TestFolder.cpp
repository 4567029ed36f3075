/*
 * Sets the process folder while globals are initialized, before tests run.
 */
#include "TestFolder.h"

namespace {

[[maybe_unused]] const bool g_bFolder = ztest::UseProcessFolder("zfoundation-");

} // namespace
