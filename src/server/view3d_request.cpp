// Request 86: the 3-D view of the surface the window shows. Fields: 0
// window, 1 up/down, 2 right/left, 3 ground level (8421: none), 4 stretch
// (doubled, at least 0.02), 5 shift, 6 eight adding switches (low byte
// each), 7 grid size, 8 grid colour, 9 thickness. A window without a
// computed surface is left alone unless the server runs with -NODISPLAY2.
#include "server/requests.h"

#include "app/shell_calls.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "model/view3d.h"
#include "view3d/view3d_entry.h"

#include <algorithm>

bool Ard_net_view3d(const NetFrame *f)
{
    if (net_count(f, 6) < 8)
        return false;
    int w = net_int(f, 0);
    anal_window_no(&w);
    if (!Ard_valid_window(w))
        return true;
    if (!NODISPLAYFROMNET2 && !RealComputedSurface[w].values)
        return true;
    const double up_down = net_float(f, 1), right_left = net_float(f, 2);
    const double ground = net_float(f, 3) == 8421.0f ? -8421.0 : net_float(f, 3);
    const double stretch = std::max(2.0 * net_float(f, 4), 0.02);
    const double shift = net_float(f, 5);
    uint8_t adding[8];
    const int32_t *words = net_ints(f, 6);
    for (int k = 0; k < 8; ++k)
        adding[k] = static_cast<uint8_t>(words[k] & 0xff);
    const int size = net_int(f, 7), colour = net_int(f, 8), thickness = net_int(f, 9);
    if (NODISPLAYFROMNET2)
        init_3D_from_Ftrace(w, up_down, right_left, ground, shift, stretch, size, thickness, colour, adding);
    else
        gra_init3D(w, up_down, right_left, ground, shift, stretch, colour, size, thickness, adding);
    xplot_force_mapping(w);
    xplot_redrawindow(w);
    Plot_axesettingsensitive();
    return true;
}
