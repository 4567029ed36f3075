// The foundation's fixed-size array: the contract type itself lives in interfaces/Array.h, its
// failure line in foundation/Array.cpp.
#pragma once

#include "interfaces/Array.h"
