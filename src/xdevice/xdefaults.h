// The X half of the window drawing defaults: the display, visual and colour
// map the screen drawing uses, the pixel roles it fills (draw/pixel_roles.h),
// the line-style dash table, the dot bitmap, the two cursors, and the
// handlers and texts of X errors. `xplotsets` and `xplotsets2`
// (draw/graph.h) run this set-up, through the hook record, before they
// touch the window records.
#pragma once

#include "draw/pixel_roles.h"

#include <X11/Xlib.h>

// The engine's display: a copy of `display` that only xplot_Xsets takes, so
// it is null from the toolkit start until the first set-up, and the
// command-language reset that clears `display` leaves it alone. The
// engine's X calls and its "no display" tests all use this copy.
extern Display *disp;
extern Visual *vis;                // the default screen's visual, depth and colour map
extern int depth;                  // after the set-up: the monochrome flag (1: 3 planes or fewer)
extern Colormap cmap;

// One dash pattern: up to 10 lengths in pixels (zero-terminated) and their
// number; 0 means a solid line.
struct LineStyleEntry {
    char dashes[11];
    int count;
};
extern LineStyleEntry lineStyle[8];
// The eight patterns, one hexadecimal digit per length.
extern const char *const defStyle[8];

// The 8 x 8 disc of the solid dot, as a depth-1 bitmap on the root window.
extern const unsigned char dot_bits[8];
extern const int dot_w, dot_h;
extern Pixmap dotMap;

extern Cursor zoomCursor;          // cross-hair of every pointer grab; made once
extern Cursor theCursor;           // top-left arrow of plot windows; made once

// The X set-up of xplotsets (full 1) and xplotsets2 (full 0) on `display`:
// the engine's paper, logo and signature defaults (draw/defaults.h:
// Ard_paper_and_logo_defaults), then X_display_defaults. It reads
// `full` for the engine's part alone.
void xplot_Xsets(int full);
// The X part alone (what the hook record's display_defaults runs): takes
// `display` as the engine's display and, when there is one, its error
// handlers, visual, pixel roles, dash table, dot bitmap and cursors.
void X_display_defaults();

// Copies at most n - 1 characters of the pattern into out (terminated at
// n - 1) and turns each hexadecimal digit into its value. Returns the number
// of lengths, or 0 as soon as a character is not a hexadecimal digit.
int ProcessStyle(const char *pattern, char *out, int n);

// X protocol errors (a request on a window that is gone, a pixmap too big to
// allocate) are reported on standard error and the program goes on.
int XErrHandler(Display *dpy, XErrorEvent *event);
// A lost connection to the display ends the program through the exit path.
[[noreturn]] int XIOErrHandler(Display *dpy);

// The name of an X core protocol request ("X_CreateWindow"), or
// "Unknown Request".
const char *req_str(int request_code);
// "<request>: <error text>\n   (minor_code=%d, resourceid=0x%x)\n" for an
// X error, in a static buffer.
char *ux11_error(XErrorEvent *event);
// Fills window attributes from (mask bit, value) pairs ended by 0; returns
// the mask. An unknown bit prints "unknown field to ux11_fill_wattr: %x" and
// aborts.
unsigned long ux11_fill_wattr(XSetWindowAttributes *attrs, ...);

// A new context on the drawable's screen drawing in foreground on
// background, with the font when one is given.
GC Ard_text_gc(Display *dpy, Drawable drawable, unsigned long foreground, unsigned long background,
               const XFontStruct *font);
