// The program's binding of the avatar library (its entry points: interfaces/Quelbe.h).
#pragma once

#include "interfaces/Quelbe.h"

// Finds a symbol of a loaded library (the platform's library lookup when none is given).
typedef void* (*QUELBE_RESOLVE)(void* library, const char* name);

// Binds all thirteen entry points of a loaded library. Every one is required: when one is
// missing, *api is left empty, *missing (when given) names it and the result is false.
bool BindQuelbe(void* library, QuelbeApi* api, const char** missing = nullptr,
                QUELBE_RESOLVE resolve = nullptr);
