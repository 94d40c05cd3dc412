// The exit path. Not yet built into it: the usage-file update and the
// removal of the decompression temporary file (their services do not
// exist yet).
#include "app/exit.h"

#include "app/variant.h"

#include <cstdio>
#include <cstdlib>

void Plot_exitquit()
{
    Ard_exit_notify();
    std::fflush(nullptr);
    std::exit(-1);
}
