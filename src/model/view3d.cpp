// Per-window 3-D view settings and computed surfaces.
#include "model/view3d.h"

#include "base/hooks.h"
#include "base/sysutil.h"

#include <cstdlib>

// Holds the 3-D settings and the computed surface of twelve windows, and switches a view off or
// empties a surface; window numbers outside 0..11 are ignored.
View3D VIEW3D[12];
ComputedSurface RealComputedSurface[12];

void gra_clear3D(int window)
{
    if (window < 0 || window >= 12)
        return;
    VIEW3D[window].on = 0;
    shell_hooks.view3d_off(window);
}

void clear_RealComputedSurface(int window)
{
    if (window < 0 || window >= 12)
        return;
    ComputedSurface &s = RealComputedSurface[window];
    s.columns = 0;
    s.rows = 0;
    // Equal ends make get_minmax3D search the range afresh for the next surface.
    s.value_low = 0.0f;
    s.value_high = 0.0f;
    Ard_free_block(s.values);
    s.values = nullptr;
}
