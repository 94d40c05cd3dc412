// The eleven statistics of a column with its integral, the Gauss-Legendre
// nodes, the table text, and the statistics of the visible curves.
#include "analysis/statistics.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Integral of the line joining the points (x[i], v[i]) in stored order,
// over [min x, max x], exactly: wherever pairs overlap, the first pair that
// covers a place gives the line there. The pairs before pair i form a path,
// so they cover the whole interval [lo, hi] of the abscissae seen so far:
// pair i adds only the part of its line beyond lo or hi, a trapezoid. With
// increasing (or decreasing) x this is the trapezoid sum of the points.
template <class Value>
double integral(const Value *v, const Value *x, int n)
{
    if (n < 2)
        return 0;
    double lo = x[0], hi = x[0], sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double xa = x[i], va = v[i], xb = x[i + 1], vb = v[i + 1];
        // The line's value at the covered end it leaves from (xa <= hi,
        // xa >= lo); xb differs from xa there.
        auto at = [&](double t) { return t == xa ? va : va + (vb - va) * ((t - xa) / (xb - xa)); };
        if (xb > hi) {
            sum += (xb - hi) * (at(hi) + vb) / 2;
            hi = xb;
        } else if (xb < lo) {
            sum += (lo - xb) * (at(lo) + vb) / 2;
            lo = xb;
        }
    }
    return sum;
}

void append(std::string *s, const char *format, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    *s += buf;
}

// Characters a table needs besides its columns, and per column.
constexpr size_t kTableFixed = 38 + 17 + 11 * 18 + 1;
constexpr size_t kTablePerColumn = 13 * 12;

}  // namespace

void gauleg(double x1, double x2, double *nodes, double *weights, int n)
{
    const int m = (n + 1) / 2;
    const double xm = 0.5 * (x2 + x1), xl = 0.5 * (x2 - x1);
    for (int i = 1; i <= m; ++i) {
        double z = std::cos(3.141592654 * (i - 0.25) / (n + 0.5));
        double pp = 0, z1;
        do {
            double p1 = 1.0, p2 = 0.0;
            for (int j = 1; j <= n; ++j) {
                const double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
            }
            pp = n * (z * p1 - p2) / (z * z - 1.0);
            z1 = z;
            z = z1 - p1 / pp;
        } while (std::fabs(z - z1) > 3.0e-11);
        nodes[i - 1] = xm - xl * z;
        nodes[n - i] = xm + xl * z;
        weights[i - 1] = weights[n - i] = 2.0 * xl / ((1.0 - z * z) * pp * pp);
    }
}

namespace {

// The moments of n values of any floating type, summed in double.
template <class Value>
void moments(const Value *values, int n, double *mean, double *adev, double *sdev, double *variance,
             double *skewness, double *kurtosis, double *minimum, double *maximum, double *sum, double *rms,
             double *integ, const Value *x)
{
    *mean = *adev = *sdev = *variance = *skewness = *kurtosis = *minimum = *maximum = *sum = *rms = *integ = 0;
    if (n <= 0)
        return;
    double mn = values[0], mx = values[0], s = 0, sq = 0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        mn = std::min(mn, v);
        mx = std::max(mx, v);
        s += v;
        sq += v * v;
    }
    const double m = s / n;
    double sd = 0, sd2 = 0, sd3 = 0, sd4 = 0, sad = 0;
    for (int i = 0; i < n; ++i) {
        const double d = values[i] - m;
        sad += std::fabs(d);
        sd += d;
        const double d2 = d * d;
        sd2 += d2;
        sd3 += d2 * d;
        sd4 += d2 * d2;
    }
    *minimum = mn;
    *maximum = mx;
    *sum = s;
    *mean = m;
    *rms = std::sqrt(sq / n);
    *adev = sad / n;
    const double var = n > 1 ? (sd2 - sd * sd / n) / (n - 1) : 0.0;
    *variance = var;
    *sdev = std::sqrt(std::max(0.0, var));
    if (var != 0) {
        *skewness = sd3 / (n * var * *sdev);
        *kurtosis = sd4 / (n * var * var) - 3.0;
    }
    if (x)
        *integ = integral(values, x, n);
}

template <class Value>
StatColumn column_stats(const Value *values, int n, const Value *x)
{
    StatColumn c;
    c.count = n;
    moments(values, n, &c.mean, &c.adev, &c.sdev, &c.variance, &c.skewness, &c.kurtosis, &c.minimum, &c.maximum,
            &c.sum, &c.rms, &c.integral, x);
    return c;
}

}  // namespace

void Plot_moment(const float *values, int n, double *mean, double *adev, double *sdev, double *variance,
                 double *skewness, double *kurtosis, double *minimum, double *maximum, double *sum, double *rms,
                 double *integ, const float *x)
{
    moments(values, n, mean, adev, sdev, variance, skewness, kurtosis, minimum, maximum, sum, rms, integ, x);
}

StatColumn Ard_column_stats(const float *values, int n, const float *x) { return column_stats(values, n, x); }

StatColumn Ard_column_stats(const double *values, int n, const double *x) { return column_stats(values, n, x); }

std::string Ard_stats_table(const std::vector<StatColumn> &columns, const std::vector<std::string> &headings)
{
    std::string t = "**  Statistics on the curve values **\nPoints         : ";
    for (const std::string &h : headings)
        t += h;
    static const char *const labels[11] = {
        "\nMinimum        : ", "\nMaximum        : ", "\nSum            : ", "\nMean           : ",
        "\nRMS            : ", "\nAverage  Dev.  : ", "\nVariance       : ", "\nStandard Dev.  : ",
        "\nSkewness       : ", "\nKurtosis       : ", "\nIntegral       : "};
    double StatColumn::*const fields[11] = {&StatColumn::minimum,  &StatColumn::maximum, &StatColumn::sum,
                                            &StatColumn::mean,     &StatColumn::rms,     &StatColumn::adev,
                                            &StatColumn::variance, &StatColumn::sdev,    &StatColumn::skewness,
                                            &StatColumn::kurtosis, &StatColumn::integral};
    for (int f = 0; f < 11; ++f) {
        t += labels[f];
        for (const StatColumn &c : columns)
            append(&t, "%12.4e ", c.*fields[f]);
    }
    t += "\n";
    return t;
}

namespace {

// "<label><number><count>": the number in two places, the count in width
// places, with a blank before a count that fills them.
std::string heading_part(const char *label, int number, int width, int count)
{
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", count);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%2d%s%*s", label, number, n >= width ? " " : "", width, digits);
    return buf;
}

}  // namespace

std::string Ard_stats_file_heading(int column, int count)
{
    return " " + heading_part("Col", column, 6, count) + " ";
}

std::string Ard_stats_curve_heading(int curve, int xcount, int ycount)
{
    return " " + heading_part("X", curve, 8, xcount) + "  " + heading_part("Y", curve, 8, ycount) + " ";
}

void Ard_stats_show(const std::string &text)
{
    if (NODISPLAY) {
        std::fputs(text.c_str(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    } else {
        shell_hooks.show_statistics(text.c_str());
    }
}

std::string Ard_curve_stats_text()
{
    const GraphWindow &g = *GRWIN;
    int existing = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (this_curve_exist(windownum, c))
            ++existing;
    const int maxPairs = static_cast<int>((kStatsTextSize - 1 - kTableFixed) / kTablePerColumn / 2);
    if (existing > maxPairs) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Statistics: only the first %d curves are listed", maxPairs);
        Plot_message(msg);
        existing = maxPairs;
    }
    std::vector<StatColumn> columns(2 * static_cast<size_t>(existing));
    std::vector<float> xs, ys;
    int pair = 0;
    for (int c = 0; c < ARD_MAXCURVES && pair < existing; ++c) {
        if (!is_a_curve(c, windownum))
            continue;
        const CurveData &d = g.curves[c];
        xs.clear();
        ys.clear();
        for (int i = 0; i < d.held; ++i) {
            const float x = d.X[i], y = d.Y[i];
            if (x == ARD_MISSING && y == ARD_MISSING)
                continue;
            if (g.xmin <= x && x <= g.xmax && g.ymin <= y && y <= g.ymax) {
                xs.push_back(x);
                ys.push_back(y);
            }
        }
        if (!xs.empty()) {
            const int n = static_cast<int>(xs.size());
            columns[2 * pair] = Ard_column_stats(xs.data(), n, nullptr);
            columns[2 * pair + 1] = Ard_column_stats(ys.data(), n, xs.data());
        }
        ++pair;
    }
    std::vector<std::string> headings;
    for (int p = 0; p < existing; ++p)
        headings.push_back(Ard_stats_curve_heading(p + 1, columns[2 * p].count, columns[2 * p + 1].count));
    return Ard_stats_table(columns, headings);
}

void Plot_drawcompselectstat() { Ard_stats_show(Ard_curve_stats_text()); }
