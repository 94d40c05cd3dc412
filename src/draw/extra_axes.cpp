// The plot geometry table and the extra-axis side flags.
#include "draw/extra_axes.h"

#include "app/variant.h"
#include "draw/graph.h"
#include "draw/graph_internal.h"

#include <algorithm>

float X_pos[11];
int ax_l, ax_r, ax_t, ax_b;

void Ard_reset_X_pos()
{
    const float *init = Ard_X_pos_initial();
    std::fill(X_pos, X_pos + 11, 0.0f);
    std::copy(init, init + 5, X_pos);
}

namespace {
// X_pos holds the program's values before any start-up code runs.
const bool x_pos_ready = (Ard_reset_X_pos(), true);
}

int check_axis(int side)
{
    const GraphWindow &g = *GRWIN;
    for (const Annotation &a : g.annot) {
        if (!Ard_is_axis_kind(a.kind))
            continue;
        if (a.window != windownum || a.size >= ARD_MAXPATCH)
            continue;
        if (g.patch[a.size].side == side)
            return 1;
    }
    return 0;
}

void switch_axis()
{
    ax_r = check_axis(0);
    ax_t = check_axis(1);
    ax_l = check_axis(3);
    ax_b = check_axis(4);
    X_pos[2] = ax_r ? 50.0f : 10.0f;
    X_pos[3] = ax_t ? 90.0f : 60.0f;
}
