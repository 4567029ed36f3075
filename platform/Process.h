// Other programs started by the program.
#pragma once

#include <string>
#include <vector>

// Starts a program (looked up in PATH when the name has no slash) with the arguments given
// (the first is the program's own name) and the program's environment, and reaps it in the
// background so that no zombie is left. False when it could not be started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);
