// Shared set-up of the surface tests: the set tables at their start-up
// values, window 0 current, and a set filled from a function of (x, y).
#pragma once

#include "base/globals.h"
#include "draw/graph.h"
#include "model/surface_sets.h"
#include "surface/grids.h"
#include "surface/surface_init.h"

#include <cstdlib>
#include <functional>

namespace surface_test {

inline void reset_sets()
{
    NODISPLAY = 1;
    Ard_set_current_window(0);
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        clear_DataStructure(s);
        Tria[s].in_use = 0;
        Gfx[s].mode = 0;
    }
    init_Gfx();
    setpointer = -1;
}

// Claims set 0 and makes it current.
inline int claim_set()
{
    reset_sets();
    setpointer = get_contfree();
    return setpointer;
}

// A columns x lines grid of f(x, y) over the unit square (first line on
// top) made into a newly claimed set, which becomes current; the other
// sets stay. The set is then marked built for the current window, as every
// reader does: its displayed x, y and z ranges are its data ranges.
inline int add_grid_set(int columns, int lines, const std::function<double(double, double)> &f)
{
    setpointer = get_contfree();
    auto *g = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(columns * lines)));
    for (int r = 0; r < lines; ++r)
        for (int c = 0; c < columns; ++c)
            g[r * columns + c] = static_cast<float>(
                f(static_cast<double>(c) / (columns - 1), static_cast<double>(lines - 1 - r) / (lines - 1)));
    const int ok = read_cont_from_net(g, columns, lines, -8421.0f, 0, 1, 0, 1);
    if (ok)
        Ard_set_built(setpointer, windownum);
    return ok;
}

// The same as the only set, every table at its start-up values first.
inline int grid_set(int columns, int lines, const std::function<double(double, double)> &f)
{
    reset_sets();
    return add_grid_set(columns, lines, f);
}

}  // namespace surface_test
