// Redraw entries of the plot windows.
#pragma once

// Makes the window current and redraws it at once (numbers above 11 ignored).
void xplot_redrawindow(int window);
// Makes the window current and clears its area so that the next expose
// redraws the overlays (numbers above 11 ignored).
void xplot_clear(int window);
void xplot_clear_axes(int window);

// The text magnification of the current target (1.0; the layout sets it).
extern float my_magnify_x, my_magnify_y;
