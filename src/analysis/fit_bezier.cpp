// Bezier smoothing of the visible curves: the points inside the fit
// interval, in their stored order and split at pen-ups, smoothed in two
// dimensions by the shared polyline smoother.
#include "analysis/fit_frame.h"
#include "analysis/fit_internal.h"
#include "analysis/fits.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "model/bezier.h"

#include <new>
#include <vector>

namespace {

// Copies the points of slot c: defined points inside the interval in
// plotted units, undefined ones as stored (one pen-up for a run of them,
// none before the first point copied).
void copy_points(int c, fitcore::Points &pts)
{
    const CurveData &d = GRWIN->curves[c];
    for (int i = 0; i < d.held; ++i) {
        float px, py;
        if (fitcore::to_plotted(d.X[i], d.Y[i], fitcore::Convert::kStored, &px, &py)) {
            if (!fitcore::inside(px, py))
                continue;
            pts.x.push_back(px);
            pts.y.push_back(py);
            continue;
        }
        if (pts.x.empty() || pts.x.back() == ARD_MISSING || pts.y.back() == ARD_MISSING)
            continue;
        pts.x.push_back(d.X[i]);
        pts.y.push_back(d.Y[i]);
    }
}

bool smooth_points(fitcore::Points &pts, int source)
{
    if (pts.x.empty())
        return true;
    Ard_bezier_smooth(pts.x, pts.y);
    return fitcore::store(pts.x, pts.y, source) != fitcore::kNoRoom;
}

}  // namespace

void smoo_histobez()
{
    try {
        fitcore::Points pts;
        for (int c = 0; c < ARD_MAXCURVES; ++c) {
            if (!is_a_curve(c, windownum) || fitcore::count_of(c) <= 3)
                continue;
            pts.clear();
            copy_points(c, pts);
            if (!smooth_points(pts, c))
                break;
        }
    } catch (const std::bad_alloc &) {
        fitcore::out_of_memory();
    }
    fitcore::show_all();
}

void smoo_histo_allbez()
{
    long total = 0;
    const int source = fitcore::visible_sources(&total);
    if (source < 0)
        return;
    try {
        fitcore::Points pts;
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (is_a_curve(c, windownum))
                copy_points(c, pts);
        smooth_points(pts, source);
    } catch (const std::bad_alloc &) {
        fitcore::out_of_memory();
    }
    fitcore::show_all();
}
