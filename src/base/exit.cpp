// The exit path (see exit.h for the ends that do not go through it):
// Plot_exitquit tells the client (server build), adds the run to the usage
// file, removes the temporary file and ends with status -1. A second entry
// (a failure inside one of these steps that leads back here) ends at once.
#include "base/exit.h"

#include "base/hooks.h"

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
    shell_hooks.exit_notify();
    shell_hooks.update_usage();
    shell_hooks.remove_temporary_files();
    std::fflush(nullptr);
    std::exit(-1);
}
