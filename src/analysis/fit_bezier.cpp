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
    fitcore::Points pts;
    fitcore::each_curve(3, [&](int c) {
        pts.clear();
        copy_points(c, pts);
        return smooth_points(pts, c);
    });
}

void smoo_histo_allbez()
{
    fitcore::all_curves(1, copy_points, [](fitcore::Points &pts, int source) { smooth_points(pts, source); });
}
