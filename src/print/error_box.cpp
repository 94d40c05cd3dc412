// The error report of the drawing and hardcopy path. The modal error box
// of the X toolbox is not built yet: the message goes to the program's
// message report instead (standard output without a display).
#include "print/ps_device.h"

#include "base/message.h"

// STAND-IN(print): shows the message in a modal box until Continue is
// pressed.
int do_error(const char *message)
{
    Plot_message(message ? message : "");
    return 2;
}
