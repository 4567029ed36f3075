// Part of every test program: the shared-memory names that the program and its children make
// begin with the build's scope (ZARN_SHM_TAG), so that the check run after the tests finds this
// build's leftovers and nothing of other builds on the machine. A scope given from outside stays.
#include <cstdlib>

namespace {

const bool g_ScopeSet = setenv("TILMORA_SHM_SCOPE", ZARN_SHM_TAG, 0) == 0;

} // namespace
