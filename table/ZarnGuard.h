// The guard of the game object's operations: a failure is written with the library's log
// function as one line naming the operation and its arguments, then thrown on.
#pragma once

#include "foundation/LogForward.h"
#include "foundation/TextException.h"

#define ZARN_GUARD_BEGIN ZGUARD_BEGIN
#define ZARN_GUARD_END(OPERATION, ...)                                                             \
    ZGUARD_END(ClientLogPrintf, OPERATION __VA_OPT__(, ) __VA_ARGS__)
