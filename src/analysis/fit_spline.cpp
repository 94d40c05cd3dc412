// Natural cubic spline fits of the visible curves.
#include "analysis/fit_frame.h"
#include "analysis/fit_internal.h"
#include "analysis/fits.h"
#include "analysis/tri_nuag.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// Orders the points into knots, resamples the spline and stores the fit
// curve. False when the run must stop.
bool spline_points(fitcore::Points &pts, int N, int source)
{
    int n = static_cast<int>(pts.x.size());
    if (n == 0 || N <= 0)
        return true;
    // References swap the roles of the two columns, so the code below sees only an independent u0
    // and a dependent v0.
    std::vector<float> &u0 = COMPXFY ? pts.y : pts.x;
    std::vector<float> &v0 = COMPXFY ? pts.x : pts.y;
    std::vector<int> order(static_cast<size_t>(n));
    tri_nuag(u0.data(), order.data(), n);
    std::vector<float> u(static_cast<size_t>(n)), v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        u[i] = u0[order[i]];
        v[i] = v0[order[i]];
    }
    // Equal abscissae merge into one knot: the last of the group gives it
    // its ordinate.
    int w = 0;
    // Works in place and relies on the sort to put equal abscissae side by side: u = 1, 2, 2, 3
    // with v = 5, 6, 7, 8 becomes 1, 2, 3 with 5, 7, 8. spline_run divides by the differences of
    // neighbouring knots, so none may be zero.
    for (int r = 1; r < n; ++r) {
        if (u[r] != u[w])
            ++w;
        u[w] = u[r];
        v[w] = v[r];
    }
    n = w + 1;
    std::vector<double> d2(static_cast<size_t>(n)), scratch(static_cast<size_t>(n));
    spline_run(u.data(), v.data(), n, d2.data(), scratch.data());

    const double lo = COMPXFY ? fit.ystart : fit.xstart, hi = COMPXFY ? fit.yend : fit.xend;
    std::vector<float> su, sv;
    su.reserve(static_cast<size_t>(N));
    sv.reserve(static_cast<size_t>(N));
    if (lo == hi || fit.xstep == 0) {
        const float step = N > 1 ? static_cast<float>((u[n - 1] - u[0]) / (N - 1)) : 0.0f;
        for (int j = 0; j < N; ++j) {
            const float t = static_cast<float>(u[0] + static_cast<double>(j) * step);
            float out;
            spline_eval(t, &out, u.data(), v.data(), n, d2.data());
            su.push_back(t);
            sv.push_back(out);
        }
    } else {
        for (int j = 0; j < N; ++j) {
            const float t = static_cast<float>(lo + j * fit.xstep);
            // Samples before the first knot are dropped, so fewer than N may come out. Those past
            // the last knot are kept, and spline_eval continues the last cubic there.
            if (t < u[0])
                continue;
            float out;
            spline_eval(t, &out, u.data(), v.data(), n, d2.data());
            su.push_back(t);
            sv.push_back(out);
        }
    }
    // Too few samples make no curve, but the run goes on.
    if (su.size() < 2)
        return true;
    const fitcore::StoreResult s = COMPXFY ? fitcore::store(sv, su, source) : fitcore::store(su, sv, source);
    return s != fitcore::kNoRoom;
}

}  // namespace

// Solves the tridiagonal system in one sweep each way. Going up, d2 holds the elimination factors
// and s the reduced right sides; going down, d2[k] is replaced by the second derivative, using the
// finished d2[k + 1]. The abscissae must strictly increase.
void spline_run(const float *u, const float *v, int n, double *d2, double *s)
{
    if (n <= 0)
        return;
    d2[0] = s[0] = 0;
    for (int i = 1; i <= n - 2; ++i) {
        const float sig = (u[i] - u[i - 1]) / (u[i + 1] - u[i - 1]);
        const double p = sig * d2[i - 1] + 2;
        d2[i] = (sig - 1) / p;
        const float q = (v[i + 1] - v[i]) / (u[i + 1] - u[i]) - (v[i] - v[i - 1]) / (u[i] - u[i - 1]);
        s[i] = (6 * q / (u[i + 1] - u[i - 1]) - sig * s[i - 1]) / p;
    }
    d2[n - 1] = 0;
    for (int k = n - 2; k >= 0; --k)
        d2[k] = d2[k] * d2[k + 1] + s[k];
}

void spline_eval(double t0, float *out, const float *u, const float *v, int n, const double *d2)
{
    const float t = static_cast<float>(t0);
    int lo = 0, hi = n - 1;
    // Bisects to the pair of knots around t. With knots 0, 1, 2, 4 and t = 1 it ends on 1 and 2,
    // so a t on an inner knot belongs to the interval above it.
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (t < u[mid])
            hi = mid;
        else
            lo = mid;
    }
    const double h = u[hi] - u[lo];
    // With a single knot lo and hi are equal, and the spline is the constant v[hi].
    if (h != 0) {
        const double A = (u[hi] - t) / h, B = (t - u[lo]) / h;
        *out = Ard_to_float(A * v[lo] + B * v[hi] +
                            ((A * A * A - A) * d2[lo] + (B * B * B - B) * d2[hi]) * h * h / 6);
    } else {
        *out = v[hi];
    }
}

void spline(int N)
{
    fitcore::Points pts;
    // The result of spline_points is handed back so that a lack of room can stop the run.
    fitcore::each_curve(2, [&](int c) {
        pts.clear();
        fitcore::collect(c, pts);
        return spline_points(pts, N, c);
    });
}

void spline_all(int N)
{
    fitcore::all_curves(
        2, [](int c, fitcore::Points &pts) { fitcore::collect(c, pts); },
        [N](fitcore::Points &pts, int source) { spline_points(pts, N, source); });
}
