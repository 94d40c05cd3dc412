// Least-squares polynomial regression of the visible curves.
#include "analysis/fit_frame.h"
#include "analysis/fit_internal.h"
#include "analysis/fit_result.h"
#include "analysis/fits.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr int kMaxUnknowns = 14;

// Statistics and report of one fitted curve.
void report(fitcore::Report &r, const std::vector<float> &u, const std::vector<float> &v, int m,
            const float *cf)
{
    const size_t n = u.size();
    double ss = 0, vs = 0, ps = 0;
    std::vector<float> P(n);
    for (size_t i = 0; i < n; ++i) {
        float p = cf[0];
        for (int j = 1; j <= m; ++j)
            p = static_cast<float>(p + cf[j] * std::pow(static_cast<double>(u[i]), j));
        P[i] = p;
        const double d = static_cast<double>(v[i]) - p;
        ss += d * d;
        vs += v[i];
        ps += p;
    }
    const double vm = vs / static_cast<double>(n), pm = ps / static_cast<double>(n);
    double svp = 0, svv = 0, spp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double a = v[i] - vm, b = P[i] - pm;
        svp += a * b;
        svv += a * a;
        spp += b * b;
    }
    // With no degree of freedom left (m + 1 points or fewer) the polynomial
    // passes through the points: the deviation is reported as 0.
    const double dof = static_cast<double>(n) - m - 1;
    const float std_dev = dof > 0 ? static_cast<float>(std::sqrt(ss / dof)) : 0.0f;
    const float cor = static_cast<float>(svp / std::sqrt(svv) / std::sqrt(spp));

    ++r.fitted;
    if (!r.open())
        return;
    if (r.fitted != 1)
        fitcore::say("\n");
    fitcore::say("        Curve number: %2.2d\n", r.fitted);
    fitcore::say("Standard deviation: %g\n", static_cast<double>(std_dev));
    fitcore::say("Correlation       : %g\n\n", static_cast<double>(cor));
    for (int i = 0; i <= m; ++i)
        fitcore::say((i + 1) % 3 == 0 ? "C%2.2d= %.6g\n" : "C%2.2d= %.6g  ", i, static_cast<double>(cf[i]));
    if ((m + 1) % 3 != 0)
        fitcore::say("\n");
    if (r.fitted == 1)
        set_FIT_RES(m + 1, nullptr);
    Ard_fit_result_store(r.fitted - 1, m + 1, cf, std_dev, cor);
}

// Fits one point set; false when the run must stop.
bool fit_one(fitcore::Report &r, fitcore::Points &pts, int m, int N, int source)
{
    std::vector<float> &u = COMPXFY ? pts.y : pts.x;
    std::vector<float> &v = COMPXFY ? pts.x : pts.y;
    const int n = static_cast<int>(u.size());
    if (n == 0)
        return true;
    double lo = COMPXFY ? fit.ystart : fit.xstart, hi = COMPXFY ? fit.yend : fit.xend;
    if (lo == hi)
        lo = hi = 0;
    std::vector<float> ou(static_cast<size_t>(N)), ov(static_cast<size_t>(N));
    float cf[kMaxUnknowns] = {};
    const int got = nuag_regres(u.data(), v.data(), n, m, ou.data(), ov.data(), N, cf, lo, hi, fit.xstep);
    if (got < 2)
        return true;
    ou.resize(static_cast<size_t>(got));
    ov.resize(static_cast<size_t>(got));
    const fitcore::StoreResult s = COMPXFY ? fitcore::store(ov, ou, source) : fitcore::store(ou, ov, source);
    if (s == fitcore::kStored)
        report(r, u, v, m, cf);
    return s != fitcore::kNoRoom;
}

int clamp_order(int m) { return std::clamp(m, 0, 11); }

}  // namespace

void nuag_solpiv(const double *a0, const double *b0, int size, double *x, int *status)
{
    *status = 0;
    double A[kMaxUnknowns + 1][kMaxUnknowns + 1] = {}, B[kMaxUnknowns + 1] = {};
    for (int r = 1; r <= size; ++r) {
        for (int s = 1; s <= size; ++s)
            A[r][s] = a0[(r - 1) * size + (s - 1)];
        B[r] = b0[r - 1];
    }
    for (int i = 1; i <= size - 1; ++i) {
        int p = i;
        double pv = A[i][i];
        for (int k = i + 1; k <= size; ++k)
            if (std::fabs(A[k][i]) > std::fabs(pv)) {
                p = k;
                pv = A[k][i];
            }
        if (pv == 0) {
            *status = 1;
            return;
        }
        if (p != i) {
            for (int s = i; s <= size; ++s)
                std::swap(A[i][s], A[p][s]);
            std::swap(B[i], B[p]);
        }
        for (int k = i + 1; k <= size; ++k) {
            if (A[k][i] == 0)
                continue;
            const double q = A[k][i] / A[i][i];
            for (int s = i + 1; s <= size; ++s)
                A[k][s] -= A[i][s] * q;
            B[k] -= B[i] * q;
        }
    }
    if (A[size][size] == 0) {
        *status = 1;
        return;
    }
    for (int k = size; k >= 1; --k) {
        double sum = B[k];
        for (int s = size; s >= k + 1; --s)
            sum -= x[s - 1] * A[k][s];
        x[k - 1] = sum / A[k][k];
    }
}

void nuag_mcar(const float *u, const float *v, int n, double *c, int m, int *status)
{
    // Sums of the powers 0 .. 2m, and of v times the powers 0 .. m; every
    // entry A[r][s] is the sum of power r + s.
    double S[2 * kMaxUnknowns] = {}, B[kMaxUnknowns] = {};
    for (int i = 0; i < n; ++i) {
        const double ui = u[i];
        for (int k = 0; k <= 2 * m; ++k) {
            const double pk = std::pow(ui, k);
            S[k] += pk;
            if (k <= m)
                B[k] += v[i] * pk;
        }
    }
    double A[kMaxUnknowns * kMaxUnknowns];
    for (int r = 0; r <= m; ++r)
        for (int s = 0; s <= m; ++s)
            A[r * (m + 1) + s] = S[r + s];
    nuag_solpiv(A, B, m + 1, c, status);
}

int nuag_regres(const float *u, const float *v, int n, int m, float *out_u, float *out_v, int N,
                float *coef, double lo, double hi, double step)
{
    if (n <= 0 || N <= 0)
        return 0;
    m = clamp_order(m);
    auto range = [&] {
        if (lo != hi)
            return;
        const auto [mn, mx] = std::minmax_element(u, u + n);
        lo = *mn;
        hi = *mx;
    };
    if (m < 1) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += v[i];
        const float c0 = static_cast<float>(sum / n);
        range();
        if (step == 0)
            step = static_cast<float>((hi - lo) / N);
        double t = lo;
        for (int i = 0; i < N; ++i) {
            out_u[i] = static_cast<float>(t);
            out_v[i] = c0;
            t += step;
        }
        coef[0] = c0;
        return N;
    }
    double c[kMaxUnknowns] = {};
    int status = 0;
    nuag_mcar(u, v, n, c, m, &status);
    if (status)
        return 0;
    range();
    if (step == 0)
        step = static_cast<float>((hi - lo) / (N - 1));
    double t = lo;
    for (int i = 0; i < N; ++i) {
        double y = c[0];
        for (int j = 1; j <= m; ++j)
            y += c[j] * std::pow(t, j);
        out_u[i] = static_cast<float>(t);
        out_v[i] = Ard_to_float(y);
        t += step;
    }
    for (int j = 0; j <= m; ++j)
        coef[j] = Ard_to_float(c[j]);
    return N;
}

void regres_nuag(int m, int N)
{
    m = clamp_order(m);
    fitcore::Report r;
    r.start();
    fitcore::Points pts;
    fitcore::each_curve(2, [&](int c) {
        pts.clear();
        fitcore::collect(c, pts);
        return fit_one(r, pts, m, N, c);
    });
}

void regres_nuag_all(int m, int N)
{
    m = clamp_order(m);
    fitcore::Report r;
    r.start();
    fitcore::all_curves(
        2, [](int c, fitcore::Points &pts) { fitcore::collect(c, pts); },
        [&](fitcore::Points &pts, int source) { fit_one(r, pts, m, N, source); });
}
