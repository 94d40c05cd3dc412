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
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kMaxUnknowns = 14;

// How far the curve of the printed coefficients may stray from the fitted
// curve, as a fraction of the curve's largest magnitude over the data,
// before the report says the coefficients do not reproduce it.
constexpr double kPrintedSlack = 1e-3;

// The value a report prints for a coefficient, read back.
long double as_printed(float c)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", static_cast<double>(c));
    return std::strtold(b, nullptr);
}

// Whether the polynomial in the raw powers with the coefficients as
// printed strays, at some abscissa of the data, from the fitted curve by
// more than kPrintedSlack of the curve's magnitude there: fed each abscissa
// with the fitted curve's value at it.
class PrintedCheck {
public:
    PrintedCheck(int order, const float *cf) : order_(order)
    {
        for (int j = 0; j <= order; ++j)
            pc_[j] = as_printed(cf[j]);
    }
    void add(float x, double p)
    {
        long double q = pc_[order_];
        for (int j = order_ - 1; j >= 0; --j)
            q = q * x + pc_[j];
        scale_ = std::max(scale_, std::fabs(p));
        const long double d = std::fabs(q - p);
        if (!(d <= off_))
            off_ = d;   // NaN counts as far off
    }
    bool stray() const { return !(off_ <= kPrintedSlack * scale_); }

private:
    int order_;
    long double pc_[kMaxUnknowns];
    double scale_ = 0;
    long double off_ = 0;
};

// Statistics and report of one fitted curve: the deviations are those of
// the fitted curve itself, evaluated as it is drawn.
void report(fitcore::Report &r, const std::vector<float> &u, const std::vector<float> &v, const PolyFit &poly,
            const float *cf)
{
    const int m = poly.order;
    const size_t n = u.size();
    double ss = 0, vs = 0, ps = 0;
    std::vector<float> P(n);
    PrintedCheck printed(m, cf);
    for (size_t i = 0; i < n; ++i) {
        const double fitted = poly.at(u[i]);
        printed.add(u[i], fitted);
        const float p = Ard_to_float(fitted);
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
    // With no degree of freedom left (as many points as the coefficients
    // they determine) the polynomial passes through the points and the
    // deviation is not defined; nor is a correlation with a constant
    // (the curve of order 0, or of constant points). What is not defined
    // is said in words and stored as NaN.
    const int rank = std::max(poly.rank, 1);
    const double dof = static_cast<double>(n) - rank;
    const float std_dev = dof > 0 ? static_cast<float>(std::sqrt(ss / dof)) : NAN;
    const float cor = svv > 0 && spp > 0 ? static_cast<float>(svp / std::sqrt(svv) / std::sqrt(spp)) : NAN;

    ++r.fitted;
    if (!r.open())
        return;
    if (r.fitted != 1)
        fitcore::say("\n");
    fitcore::say("        Curve number: %2.2d\n", r.fitted);
    if (dof > 0)
        fitcore::say("Standard deviation: %g\n", static_cast<double>(std_dev));
    else
        fitcore::say("Standard deviation: undefined (%d points for %d coefficients: the curve passes through each)\n",
                     static_cast<int>(n), rank);
    if (svv > 0 && spp > 0)
        fitcore::say("Correlation       : %g\n\n", static_cast<double>(cor));
    else
        fitcore::say("Correlation       : undefined (%s constant)\n\n",
                     svv > 0 ? "the curve is" : spp > 0 ? "the points are" : "the points and the curve are");
    for (int i = 0; i <= m; ++i)
        fitcore::say((i + 1) % 3 == 0 ? "C%2.2d= %.6g\n" : "C%2.2d= %.6g  ", i, static_cast<double>(cf[i]));
    if ((m + 1) % 3 != 0)
        fitcore::say("\n");
    if (rank < m + 1) {
        std::vector<float> distinct(u);
        std::sort(distinct.begin(), distinct.end());
        const long different = std::unique(distinct.begin(), distinct.end()) - distinct.begin();
        std::string by = different == rank ? std::to_string(rank) + " distinct abscissae" : "the points";
        if (rank == m)
            fitcore::say("C%2.2d: not determined by %s, taken as 0\n", m, by.c_str());
        else
            fitcore::say("C%2.2d to C%2.2d: not determined by %s, taken as 0\n", rank, m, by.c_str());
    }
    if (printed.stray())
        fitcore::say("Warning: the coefficients printed do not reproduce the curve to their digits "
                     "(raw powers ill-conditioned here); the curve and std are right\n");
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
    PolyFit poly;
    const int got = nuag_regres(u.data(), v.data(), n, m, ou.data(), ov.data(), N, cf, lo, hi, fit.xstep, &poly);
    if (got < 2)
        return true;
    ou.resize(static_cast<size_t>(got));
    ov.resize(static_cast<size_t>(got));
    const fitcore::StoreResult s = COMPXFY ? fitcore::store(ov, ou, source) : fitcore::store(ou, ov, source);
    if (s == fitcore::kStored)
        report(r, u, v, poly, cf);
    return s != fitcore::kNoRoom;
}

int clamp_order(int m) { return std::clamp(m, 0, 11); }

// A raw coefficient whose term stays, over the abscissae of the points,
// below this fraction of the curve's largest magnitude there is rounding
// of an exact 0 (float data carry 6e-8 of it): it becomes 0.
constexpr long double kRounding = 1e-13L;

// Sets to 0 (and -0 to 0) the raw coefficients that are rounding.
void drop_rounding(const float *u, int n, const PolyFit &poly, long double *raw)
{
    double scale = 0, reach = 0;
    for (int i = 0; i < n; ++i) {
        scale = std::max(scale, std::fabs(poly.at(u[i])));
        reach = std::max(reach, static_cast<double>(std::fabs(u[i])));
    }
    long double power = 1;
    for (int j = 0; j <= poly.order; ++j, power *= reach)
        if (std::fabs(raw[j]) * power <= kRounding * scale)
            raw[j] = 0;
}

// A column of the design matrix counts as dependent on the ones before it
// when QR leaves of it less than this fraction of its length.
constexpr double kDependent = 1e-12;
// Rows of the design matrix reduced into the triangle at a time.
constexpr int kBlockRows = 256;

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

double PolyFit::at(double u) const
{
    const double t = (u - centre) / half;
    double p = a[order];
    for (int j = order - 1; j >= 0; --j)
        p = p * t + a[j];
    return p;
}

void PolyFit::raw(long double *c) const
{
    // Horner's scheme on polynomials: c := c * (u - centre) / half + a[j].
    const long double s = 1.0L / half, o = -static_cast<long double>(centre) / half;
    for (int j = 0; j <= order; ++j)
        c[j] = 0;
    c[0] = a[order];
    for (int j = order - 1; j >= 0; --j) {
        const int deg = order - 1 - j;   // degree of c before this step
        for (int i = deg + 1; i >= 1; --i)
            c[i] = c[i - 1] * s + c[i] * o;
        c[0] = c[0] * o + a[j];
    }
}

bool Ard_poly_least_squares(const float *u, const float *v, int n, int m, PolyFit &out)
{
    out = PolyFit{};
    if (n <= 0)
        return false;
    m = clamp_order(m);
    const auto [mn, mx] = std::minmax_element(u, u + n);
    if (m >= 1 && *mn == *mx)
        return false;
    out.order = m;
    out.centre = m >= 1 ? 0.5 * (static_cast<double>(*mn) + *mx) : 0.0;
    out.half = m >= 1 ? 0.5 * (static_cast<double>(*mx) - *mn) : 1.0;
    // Householder QR of the design matrix [1 t t^2 ... t^m | v], t in
    // [-1, 1], a block of rows at a time under the triangle R (and Q'v in
    // its last column) that the rows before left: each reflection touches
    // only the diagonal entry of R and the block's rows.
    const int k = m + 1, w = k + 1;
    double R[kMaxUnknowns][kMaxUnknowns + 1] = {};
    double length2[kMaxUnknowns] = {};
    std::vector<double> B(static_cast<size_t>(w) * kBlockRows);   // column-major block
    for (int first = 0; first < n; first += kBlockRows) {
        const int rows = std::min(kBlockRows, n - first);
        for (int i = 0; i < rows; ++i) {
            const double t = (u[first + i] - out.centre) / out.half;
            double p = 1;
            for (int j = 0; j < k; ++j) {
                B[static_cast<size_t>(j) * kBlockRows + i] = p;
                length2[j] += p * p;
                p *= t;
            }
            B[static_cast<size_t>(k) * kBlockRows + i] = v[first + i];
        }
        for (int j = 0; j < k; ++j) {
            const double *bj = &B[static_cast<size_t>(j) * kBlockRows];
            double s2 = 0;
            for (int i = 0; i < rows; ++i)
                s2 += bj[i] * bj[i];
            if (s2 == 0)
                continue;
            const double x0 = R[j][j];
            const double norm = std::sqrt(x0 * x0 + s2);
            const double v0 = x0 >= 0 ? x0 + norm : x0 - norm;   // the reflector is (v0, bj)
            const double beta = 1 / (norm * (norm + std::fabs(x0)));
            for (int c = j + 1; c < w; ++c) {
                double *bc = &B[static_cast<size_t>(c) * kBlockRows];
                double dot = v0 * R[j][c];
                for (int i = 0; i < rows; ++i)
                    dot += bj[i] * bc[i];
                dot *= beta;
                R[j][c] -= dot * v0;
                for (int i = 0; i < rows; ++i)
                    bc[i] -= dot * bj[i];
            }
            R[j][j] = x0 >= 0 ? -norm : norm;
        }
    }
    // The columns up to the first dependent one: with fewer distinct
    // abscissae than unknowns the higher coefficients stay 0.
    int rank = 0;
    while (rank < k && std::fabs(R[rank][rank]) > kDependent * std::sqrt(length2[rank]))
        ++rank;
    if (rank == 0)
        return false;
    out.rank = rank;
    for (int i = rank - 1; i >= 0; --i) {
        double s = R[i][k];
        for (int c = i + 1; c < rank; ++c)
            s -= R[i][c] * out.a[c];
        out.a[i] = s / R[i][i];
    }
    return true;
}

int nuag_regres(const float *u, const float *v, int n, int m, float *out_u, float *out_v, int N,
                float *coef, double lo, double hi, double step, PolyFit *kept)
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
        if (kept) {
            *kept = PolyFit{};
            kept->a[0] = c0;
            kept->rank = 1;
        }
        return N;
    }
    PolyFit poly;
    if (!Ard_poly_least_squares(u, v, n, m, poly))
        return 0;
    range();
    if (step == 0)
        step = static_cast<float>((hi - lo) / (N - 1));
    double t = lo;
    for (int i = 0; i < N; ++i) {
        // The value at the abscissa as stored, so that each point drawn
        // lies on the polynomial.
        out_u[i] = static_cast<float>(t);
        out_v[i] = Ard_to_float(poly.at(out_u[i]));
        t += step;
    }
    long double raw[kMaxUnknowns];
    poly.raw(raw);
    drop_rounding(u, n, poly, raw);
    for (int j = 0; j <= m; ++j)
        coef[j] = Ard_to_float(static_cast<double>(raw[j]));
    if (kept)
        *kept = poly;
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
