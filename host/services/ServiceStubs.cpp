// Operations whose families are still to be built: each answers as a missing object does.
#include "host/services/ServiceClientW32.h"
