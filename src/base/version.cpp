// Version of the shared library (kept so the library is never empty).
#include "base/version.h"

const char *Ard_version() { return ARD_VERSION; }
