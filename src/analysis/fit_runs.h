// The run loops of the fit drivers (declared in analysis/fit_internal.h).
#pragma once

#include "analysis/fit_internal.h"
#include "draw/graph.h"
#include "draw/windows.h"

namespace fitcore {

// Runs a fit over the curves of the current window, either once per curve or once on their
// gathered points; in both loops a std::bad_alloc leads to out_of_memory() and show_all() is still
// reached.
template <class Fit>
void each_curve(int more_than, Fit fit)
{
    try {
        for (int c = 0; c < ARD_MAXCURVES; ++c) {
            // Strict, unlike at_least below: more_than 2 skips a curve with 2 points and takes one
            // with 3.
            if (!is_a_curve(c, windownum) || count_of(c) <= more_than)
                continue;
            if (!fit(c))
                break;
        }
    } catch (const std::bad_alloc &) {
        out_of_memory();
    }
    show_all();
}

template <class Gather, class Fit>
void all_curves(long at_least, Gather gather, Fit fit)
{
    long total = 0;
    const int source = visible_sources(&total);
    if (source < 0 || total < at_least)
        return;
    try {
        Points pts;
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (is_a_curve(c, windownum))
                gather(c, pts);
        fit(pts, source);
    } catch (const std::bad_alloc &) {
        out_of_memory();
    }
    show_all();
}

}  // namespace fitcore
