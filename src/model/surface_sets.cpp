// Storage of the surface-set tables and the defaults of one set.
#include "model/surface_sets.h"

#include "model/limits.h"


ContourSet Gfx[ARD_MAXSETS];
SurfaceData Tria[ARD_MAXSETS];
int setpointer = -1;
ContourAddings contour_adding[12];
int NEAR_PIXEL[ARD_MAXSETS];

void clear_GfxStructure(int set)
{
    if (set < 0 || set >= ARD_MAXSETS)
        return;
    ContourSet &g = Gfx[set];
    g.nlevels = 0;
    g.def_color = 98;
    g.def_line = 98;
    g.def_mark = 98;
    g.def_label = 99;
    g.undefined = ARD_MISSING;
    g.xmin = g.xmax = g.ymin = g.ymax = g.zmin = g.zmax = 0.0f;
    g.xzoom = g.yzoom = g.zzoom = 1.0f;
    for (int i = 0; i < ARD_MAXLEVELS; ++i)
        g.level_curves[i] = -1;
    g.window = -1;
}
