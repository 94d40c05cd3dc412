// Storage and start-up values of the surface-set tables.
#include "surface/surface_sets.h"

#include "draw/graph.h"

#include <cstdlib>
#include <cstring>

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

// Not yet here: the surface view state and the cached overview images.
void init_Gfx()
{
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        for (int i = 0; i < 4; ++i) {
            contour_adding[w].flags[i] = 0;
            contour_adding[w].curves[i] = -1;
        }
        GraphWindow &g = GRAPH[w];
        std::free(g.clabel_format);
        g.clabel_format = static_cast<char *>(std::malloc(8));
        if (g.clabel_format)
            std::strcpy(g.clabel_format, "%.3g");
        g.clabel_height = 1.0f;
    }
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        NEAR_PIXEL[s] = 0;
        clear_GfxStructure(s);
        if (Tria[s].in_use == 0) {
            Tria[s] = SurfaceData{};
            Tria[s].regdist = 1.0f;
            Tria[s].aspect = 1.0f;
        }
    }
}
