// Window drawing defaults: the start-up set-up of the drawing engine and
// of all window records, whose entries (xplotsets, xplotsets2) are with the
// window records in draw/graph.h (the dash-pattern reader ProcessStyle is
// with the X half, xdevice/xdefaults.h).
#pragma once

// The engine's part of the set-up: the paper back to its start-up size (A4)
// and, when full is non-zero, the logo (shown at 1, 2.7 scaled 0.14, no
// file) and the signature "Q.E.V. Computer Team".
void Ard_paper_and_logo_defaults(int full);
// "Ardeno": name of plot X windows and their icons.
extern const char *Prog_Name;

// Puts window record w and the drawing tables of window number w into
// their empty state: no curves, titles "ORBETA", "X", "Y", "Z", colour
// scales, circular diagram, surface image, contour copies, image stretch,
// identity colour table, unset formula-axis domains, no contour labels,
// no plot window, no 3-D view. What it owned is freed.
void Ard_reset_window_drawing(int w);

// Reverse video of one pixel variable: white becomes black, black becomes
// white, any other pixel stays.
void ReversePixel(unsigned long *pixel);
