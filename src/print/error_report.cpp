// The error report of the drawing and hardcopy path: the shell's modal
// error box when it can show one, else the program's message report
// (standard output in headless runs).
#include "print/ps_device.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"

int do_error(const char *message)
{
    if (NODISPLAY || !shell_hooks.show_error_box(message))
        Plot_message(message ? message : "");
    return 2;
}
