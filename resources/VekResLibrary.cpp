// The shared library itself: the list is mapped as soon as the library is loaded.
#include "resources/Portrait.h"

namespace {
__attribute__((constructor)) void MapAtLoad() { MapPortraitList(); }
} // namespace
