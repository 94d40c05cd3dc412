// The HPGL device of hard_devices entry 0. Its writer is not built yet:
// opening it reports that the device is not available and fails, so the
// hardcopy path draws nothing.
#include "print/ps_device.h"
#include "print/ps_internal.h"

#include "base/sysutil.h"

// STAND-IN(print): opens the HPGL device on the stream.
int hpglInit(std::FILE *stream, int width_um, int height_um, const char *title_font, double title_size,
             const char *axis_font, double axis_size, DeviceInfo *dev, char *error, int join)
{
    (void)stream, (void)width_um, (void)height_um, (void)title_font, (void)title_size;
    (void)axis_font, (void)axis_size, (void)dev, (void)join;
    static const char message[] = "The HPGL device is not available\n";
    if (error)
        Ard_strlcpy(error, message, 512);
    do_error(message);
    return 0;
}
