// The text operation of the PostScript device. The text writer with its
// markup, fonts and justification is not built yet: texts are not drawn.
#include "print/ps_device.h"
#include "print/ps_internal.h"

void psText(void *state, int x, int y, const char *text, int just, int style, double angle,
            double width_factor, double height_factor, int color)
{
    (void)state, (void)x, (void)y, (void)text, (void)just, (void)style, (void)angle;
    (void)width_factor, (void)height_factor, (void)color;
}
