// Per-window 3-D view settings and computed surfaces.
//
// Not built yet: gra_clear3D does not free 3-D grid curves or restore menu
// sensitivity (no 3-D view can be switched on before those exist).
#include "model/view3d.h"

#include <cstdlib>

View3D VIEW3D[12];
ComputedSurface RealComputedSurface[12];

void gra_clear3D(int window)
{
    if (window < 0 || window >= 12)
        return;
    VIEW3D[window].on = 0;
}

void clear_RealComputedSurface(int window)
{
    if (window < 0 || window >= 12)
        return;
    ComputedSurface &s = RealComputedSurface[window];
    s.columns = 0;
    s.rows = 0;
    s.value_low = 0.0f;
    s.value_high = 0.0f;
    std::free(s.values);
    s.values = nullptr;
}
