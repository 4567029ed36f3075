// The resource library's C entry points and exported texts, declared from the one list
// (interfaces/VekResEntries.h), which says what each does.
#pragma once

#include "interfaces/VekResEntries.h"
#include "interfaces/VekResWindow.h"

#define VEKRES_DECLARE(result, name, params, binding) ZARN_EXPORT result name params;
VEKRES_ENTRY_POINTS(VEKRES_DECLARE)
#undef VEKRES_DECLARE

#define VEKRES_DECLARE_TEXT(name) ZARN_EXPORT const char name[];
VEKRES_EXPORTED_TEXTS(VEKRES_DECLARE_TEXT)
#undef VEKRES_DECLARE_TEXT
