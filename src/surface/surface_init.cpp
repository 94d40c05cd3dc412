// Start-up values of the surface sets and of the contour-label settings
// of every window record; the claiming of a free set.
#include "surface/surface_init.h"

#include "base/hooks.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"

#include <cstdlib>
#include <cstring>

void init_Gfx()
{
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        for (int i = 0; i < 4; ++i) {
            contour_adding[w].flags[i] = 0;
            contour_adding[w].curves[i] = -1;
        }
        GraphWindow &g = GRAPH[w];
        xplot_clabel_format(w, "%.3g");
        g.clabel_height = 1.0f;
        // A command-file run draws before the display's window reset, so
        // the label colour word and spacing start here as well.
        g.clabel_background = 10;
        g.clabel_scale = 1.0f;
    }
    std::memset(DOPL, 0, sizeof DOPL);
    VIEWSURF = SurfaceView{};
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        std::free(VIEWDATA[s].values);
        VIEWDATA[s] = SurfaceViewImage{};
        NEAR_PIXEL[s] = 0;
        clear_GfxStructure(s);
        if (Tria[s].in_use == 0) {
            Tria[s] = SurfaceData{};
            Tria[s].regdist = 1.0f;
            Tria[s].aspect = 1.0f;
        }
    }
}

int get_contfree()
{
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        if (Tria[s].in_use == 0) {
            Tria[s].in_use = 1;
            return s;
        }
    }
    if (shell_hooks.contour_dialog_shown())
        Plot_message("Allowed contour sets nb is full. delete one\n");
    return -1;
}

int Ard_claim_set()
{
    const int set = get_contfree();
    if (set < 0 && !shell_hooks.contour_dialog_shown())
        Plot_message("Allowed contour sets nb is full. delete one\n");
    return set;
}
