// Version of the shared library (kept so the library is never empty).
#include "app/version.h"

const char *Ard_version() { return ARD_VERSION; }
