// TEMPORARY: stand-ins of the PostScript device's services until the
// device lands on main; this file is removed then.
#include "print/ps_device.h"

#include "app/message.h"

HardcopyDevice hard_devices[2];
int hard_count = 0;
void ps_scale() {}
void ps_grestore() {}
void psLimit_init(int, int, int, int) {}
void psLimit(int, int, int, int, int, int, int, int, int) {}
void ps_set_output_name(const char *) {}
int do_error(const char *message)
{
    Plot_message(message ? message : "");
    return 2;
}
