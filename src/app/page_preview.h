// The page view's preview of the page annotations and the text renderer it
// shows unturned texts with; both draw with the shared context graphG2.
// What goes where is page/page_preview.h.
#pragma once

#include <X11/Xlib.h>

// Draws the annotations of the current page into the page view's window:
// the paper's origin in view pixels and the centimetres per view pixel
// along X and Y. The selected annotation is drawn in Magenta; afterwards
// the foreground is Black and the line width 1. Nothing without a current
// page or display.
void Plot_drawpageanno(Drawable window, int origin_x, int origin_y, double cm_per_pixel_x, double cm_per_pixel_y);

// Draws the text, line by line at its screen size, and stretches it into
// the box (x, y, width, height) of the window: letters in graphic colour
// `foreground` on graphic colour `background`, with an outline border
// pixels wide when border > 0 (the context keeps that line width). The
// scales are accepted and not used. Lines may be of any length; only the
// part of the box inside the window is made and drawn.
void draw_text_on_window(Window window, int x, int y, int width, int height, double scale_x, double scale_y,
                         int background, int foreground, int border, const char *text);
