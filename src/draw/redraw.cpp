// Redraw entries: the screen pipeline is not built yet. Until it is, a
// redraw only makes the window current; there is nothing on screen to
// update.
#include "draw/redraw.h"

#include "draw/graph.h"

float my_magnify_x = 1.0f, my_magnify_y = 1.0f;

void xplot_redrawindow(int window)
{
    if (window >= 0 && window < ARD_MAXWIN)
        Ard_set_current_window(window);
}

void xplot_clear(int window)
{
    if (window >= 0 && window < ARD_MAXWIN)
        Ard_set_current_window(window);
}

void xplot_clear_axes(int window)
{
    if (window >= 0 && window < ARD_MAXWIN)
        Ard_set_current_window(window);
}
