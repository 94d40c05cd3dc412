// The exit path: every ending of the program goes through Plot_exitquit.
// It tells the client (server build), adds the run to the usage file,
// removes the temporary file and ends with status -1. A second entry (a
// failure inside one of these steps that leads back here) ends at once.
#include "app/exit.h"

#include "app/pending_services.h"
#include "app/usage.h"
#include "app/variant.h"
#include "read/compress.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void Plot_exitquit()
{
    static bool leaving = false;
    if (leaving) {
        std::fflush(nullptr);
        _exit(255);
    }
    leaving = true;
    Ard_exit_notify();
    ArdenoUpdateCompta();
    Ard_remove_tmp();
    std::fflush(nullptr);
    std::exit(-1);
}
