// Window drawing defaults: the start-up set-up of the drawing engine and
// of all window records (the dash-pattern reader ProcessStyle is with the
// X half, draw/xdefaults.h).
#pragma once

// Drawing set-up and reset of all window records (ends with xplot_plot).
void xplotsets();
// Drawing set-up without the window reset (-show).
void xplotsets2();

// Puts window record w and the drawing tables of window number w into
// their empty state: no curves, titles "ORBETA", "X", "Y", "Z", colour
// scales, circular diagram, surface image, contour copies, image stretch,
// identity colour table, unset formula-axis domains, no contour labels,
// no plot window, no 3-D view. What it owned is freed.
void Ard_reset_window_drawing(int w);

// Reverse video of one pixel variable: white becomes black, black becomes
// white, any other pixel stays.
void ReversePixel(unsigned long *pixel);
