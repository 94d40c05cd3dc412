// The Verbose command: switches the trace of every decoder on.
#include "command/command.h"
#include "command/decoders.h"

#include <cstdio>

void Ftrdec_verbose(char *)
{
    if (!VERBOSE) {
        std::printf("\n");
        std::printf("Q.E.V. Computer Team (Ardeno)\n");
        std::printf("==============================================\n");
    }
    VERBOSE = 1;
}
