// What a deliverable shows to the others: everything else is hidden (the build's default).
#pragma once

// A class, or a text, seen by the other deliverables.
#define ZARN_VISIBLE __attribute__((visibility("default")))
// A C entry point, found by name at run time.
#define ZARN_EXPORT extern "C" ZARN_VISIBLE
