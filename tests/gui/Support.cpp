/*
 * Defines the static log and hook of Recorder, shared by its users.
 */
#include "GuiTestSupport.h"

namespace guitest {
std::vector<Received> Recorder::log;
std::function<intptr_t(CGObject*, int32_t, intptr_t, intptr_t)> Recorder::hook;
} // namespace guitest
