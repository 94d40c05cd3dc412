// Window drawing defaults. The X set-up (display, pixels, line styles, dot
// bitmap, cursors, logo, signature and paper) is built (draw/xdefaults.h);
// the reset of the window records and per-window tables is not yet, so
// xplotsets runs the X set-up and the record reset it ends with, and
// xplotsets2 the X set-up alone.
#include "draw/defaults.h"

#include "draw/graph.h"
#include "draw/xdefaults.h"

void xplotsets()
{
    xplot_Xsets(1);
    xplot_plot();
}

void xplotsets2() { xplot_Xsets(0); }
