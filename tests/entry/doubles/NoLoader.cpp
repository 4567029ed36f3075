// A library that loads but exports neither loader.
#include "interfaces/Export.h"

ZARN_EXPORT int NotALoader() { return 0; }
