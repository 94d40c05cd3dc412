// Storage of the display handles and of the plot windows' widget record,
// and the size limits of on-screen windows and back pixmaps.
#include "draw/screen.h"

#include "base/hooks.h"

#include <algorithm>

_XDisplay *display;
int screen;
PlotWindowWidgets mainplotwindow[12];

void Ard_max_window_size(int *width, int *height)
{
    if (!display || !shell_hooks.screen_size(width, height)) {
        *width = 4096;
        *height = 4096;
    }
}

void Ard_clamp_window_size(int *width, int *height)
{
    int max_w = 0, max_h = 0;
    Ard_max_window_size(&max_w, &max_h);
    *width = std::clamp(*width, 1, max_w);
    *height = std::clamp(*height, 1, max_h);
}
