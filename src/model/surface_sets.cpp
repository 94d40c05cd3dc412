// Storage of the surface-set tables and the defaults of one set.
#include "model/surface_sets.h"

#include "base/shared_block.h"
#include "model/limits.h"

#include <cstdlib>

// Keeps the program's surface-set tables and resets, releases and looks up their entries. Gfx and
// Tria run in parallel: one set index names both how a set is shown and its data, and
// Gfx[set].window ties the set to a window. Releasing a set drops its data first and its display
// record last, because clearing the data still reads that window number to reset SEND_DONE.
ContourSet Gfx[ARD_MAXSETS];
SurfaceData Tria[ARD_MAXSETS];
int setpointer = -1;
ContourAddings contour_adding[12];
int NEAR_PIXEL[ARD_MAXSETS];
int SEND_DONE[12];
int16_t DOPL[ARD_MAXLEVELS];
SurfaceView VIEWSURF;
SurfaceViewImage VIEWDATA[ARD_MAXSETS];

void clear_GfxStructure(int set)
{
    if (set < 0 || set >= ARD_MAXSETS)
        return;
    ContourSet &g = Gfx[set];
    // With nlevels 0 the old contents of levels stay in memory but count as unused.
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

void Ard_free_triangulation(SurfaceData &t)
{
    // These three arrays may be shared with windows, so they go through ard_release; the outline
    // belongs to the set alone and takes a plain free.
    ard_release(t.triangles);
    ard_release(t.neighbours);
    ard_release(t.excluded);
    std::free(t.outline_x);
    std::free(t.outline_y);
    t.triangles = t.neighbours = nullptr;
    t.excluded = nullptr;
    t.outline_x = t.outline_y = nullptr;
    t.outline_count = 0;
    t.triangle_count = 0;
    t.regular = 0;
}

void clear_DataStructure(int set)
{
    if (set < 0 || set >= ARD_MAXSETS || Tria[set].in_use == 0)
        return;
    SurfaceData &t = Tria[set];
    Ard_free_triangulation(t);
    ard_release(t.x);
    ard_release(t.y);
    ard_release(t.z);
    std::free(t.traced_x);
    std::free(t.traced_y);
    std::free(t.spans);
    // Saved across the whole-record reset below, which also sets in_use to 0 and so marks the set
    // free.
    const float regdist = t.regdist, aspect = t.aspect;
    t = SurfaceData{};
    t.regdist = regdist;
    t.aspect = aspect;
    const int w = Gfx[set].window;
    if (w >= 0 && w < 12)
        SEND_DONE[w] = 0;
}

void Ard_release_set(int set)
{
    if (set < 0 || set >= ARD_MAXSETS || Tria[set].in_use == 0)
        return;
    clear_DataStructure(set);
    std::free(VIEWDATA[set].values);
    VIEWDATA[set] = SurfaceViewImage{};
    clear_GfxStructure(set);
}

int get_contsetnb()
{
    int n = 0;
    for (const SurfaceData &t : Tria)
        n += t.in_use != 0;
    return n;
}

// The search does not look at in_use. Called with -1, it finds the lowest set that names no window
// before it falls back to setpointer.
int get_setpointer(int window)
{
    for (int s = 0; s < ARD_MAXSETS; ++s)
        if (Gfx[s].window == window)
            return s;
    return setpointer;
}
