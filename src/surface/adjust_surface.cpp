// The current set's surface put into the current window (see
// adjust_surface.h).
#include "surface/adjust_surface.h"

#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "surface/surface_view.h"

// Writes the set's extent to the window's default limits and then to xplot_limit, before the image
// is sent and the mapping redone. Last, it raises the window's overlay flag and SEND_DONE. A set
// or window that fails the checks leaves everything untouched.
void Plot_addjustsurface()
{
    if (setpointer < 0 || setpointer >= ARD_MAXSETS || !Tria[setpointer].in_use)
        return;
    const int w = windownum;
    if (!Ard_valid_window(w))
        return;
    const ContourSet &set = Gfx[setpointer];
    xmiDef[w] = set.xmin;
    xmaDef[w] = set.xmax;
    ymiDef[w] = set.ymin;
    ymaDef[w] = set.ymax;
    xplot_limit(w, set.xmin, set.xmax, set.ymin, set.ymax);
    Plot_contoursendimageback();
    xplot_do_mapping(w, 1);
    ContourAddings &a = contour_adding[w];
    // Raised before the call below, which passes flags[1] on.
    a.flags[1] = 1;
    SEND_DONE[w] = 1;
    xplot_updatecontouraddings(w, a.flags[0], a.flags[1], a.flags[2], a.flags[3], a.curves[0], a.curves[1],
                               a.curves[2], a.curves[3]);
}
