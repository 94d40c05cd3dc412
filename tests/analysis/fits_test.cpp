// The fit engine on window 0: the fit frame (interval, output points,
// colour rule, finishing operations), polynomial regression, FFT
// smoothing, splines, Bezier smoothing, the user-equation fit and the
// exchange-order index sort.
#include <gtest/gtest.h>

#include "analysis/axis_formula_eval.h"
#include "analysis/fit_apply.h"
#include "analysis/fit_frame.h"
#include "analysis/fit_result.h"
#include "analysis/fits.h"
#include "analysis/tri_nuag.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/bezier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class FitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NODISPLAY = 1;
        Ard_set_current_window(0);
        clear_data(0);
        for (int16_t &f : fit_curves[0])
            f = -1;
        fit = FitSettings{};
        MERGEALL = COMPXFY = STOPITER = 0;
        GRAPH[0].axis[AXIS_X].type = GRAPH[0].axis[AXIS_Y].type = AXIS_LINEAR;
        clear_FIT_RES();
        fit_text[0] = 0;
    }
    void TearDown() override
    {
        empty_window();
        MERGEALL = COMPXFY = 0;
    }
    // Window 0 without curves, fits and fit results.
    static void empty_window()
    {
        clear_data(0);
        for (int16_t &f : fit_curves[0])
            f = -1;
        clear_FIT_RES();
    }
    static void curve(int slot, std::vector<float> x, std::vector<float> y)
    {
        fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), slot, CURVE_DATA);
    }
    static void limits(float x0, float x1, float y0, float y1)
    {
        GRAPH[0].xmin = x0;
        GRAPH[0].xmax = x1;
        GRAPH[0].ymin = y0;
        GRAPH[0].ymax = y1;
    }
    // The fit curves of window 0, in entry order.
    static std::vector<int> fits()
    {
        std::vector<int> v;
        for (int16_t f : fit_curves[0])
            if (f != -1)
                v.push_back(f);
        return v;
    }
    static std::vector<float> xs(int slot)
    {
        const CurveData &d = GRAPH[0].curves[slot];
        return std::vector<float>(d.X, d.X + d.held);
    }
    static std::vector<float> ys(int slot)
    {
        const CurveData &d = GRAPH[0].curves[slot];
        return std::vector<float>(d.Y, d.Y + d.held);
    }
};

constexpr float P = ARD_MISSING;

// ---- Fit frame --------------------------------------------------------

TEST_F(FitTest, IntervalRules)
{
    limits(-1, 9, 2, 4);
    struct Case {
        int mode;
        double a, b;
        int xfy;
        int log_x;
        float xs, xe, ys, ye;
    } cases[] = {
        {0, 0, 0, 0, 0, -1, 9, 2, 4},       // nothing given: the window on both axes
        {2, 5, 1, 0, 0, 1, 5, 2, 4},        // descending becomes ascending
        {2, 3, 3, 0, 0, -1, 9, 2, 4},       // equal ends: the window
        {2, 2.5, 3.5, 1, 0, -1, 9, 2.5, 3.5},   // X = f(Y): the values go to Y
        {2, -5, 100, 0, 1, 0, 2, 2, 4},     // log X: 0 or below gives 0; log10(100) = 2
    };
    for (const Case &c : cases) {
        COMPXFY = c.xfy;
        GRAPH[0].axis[AXIS_X].type = c.log_x ? AXIS_LOG : AXIS_LINEAR;
        Plot_get_start_endDOIT(c.mode, c.a, c.b);
        if (c.log_x) {
            EXPECT_EQ(fit.xstart, 0.0f);
            EXPECT_EQ(fit.xend, 2.0f);
            continue;
        }
        EXPECT_EQ(fit.xstart, c.xs) << c.a << " " << c.b;
        EXPECT_EQ(fit.xend, c.xe);
        EXPECT_EQ(fit.ystart, c.ys);
        EXPECT_EQ(fit.yend, c.ye);
    }
}

// On a formula axis the fit interval is the formula of the window's ends,
// a formula of one variable taking the axis's own value whichever letter
// it is written in.
TEST_F(FitTest, FormulaAxisIntervalScalesTheAxisOwnEnds)
{
    const ShellHooks saved = shell_hooks;
    shell_hooks.axis_formula_calc = Ard_axis_formula_calc;
    shell_hooks.axis_formula_uses_xy = Ard_axis_formula_uses_xy;
    limits(1, 3, 2, 9);
    struct Case {
        int axis;
        const char *formula;
        float start, end;
    } cases[] = {
        {AXIS_Y, "x*x", 4, 81},
        {AXIS_Y, "y*y", 4, 81},
        {AXIS_X, "y*y", 1, 9},
        {AXIS_X, "x+y", 3, 5},   // both: at the low end of Y
    };
    for (const Case &c : cases) {
        AxisSettings &a = GRAPH[0].axis[c.axis];
        a.type = AXIS_FORMULA;
        std::strcpy(a.formula, c.formula);
        fit = FitSettings{};
        Plot_get_start_endDOIT(0, 0, 0);
        EXPECT_FLOAT_EQ(c.axis == AXIS_X ? fit.xstart : fit.ystart, c.start) << c.formula;
        EXPECT_FLOAT_EQ(c.axis == AXIS_X ? fit.xend : fit.yend, c.end) << c.formula;
        a.type = AXIS_LINEAR;
        a.formula[0] = 0;
    }
    shell_hooks = saved;
}

TEST_F(FitTest, OutputPoints)
{
    struct Case {
        int npoints;
        double step;
        int want_n;
        double want_step;
    } cases[] = {
        {-1, 0.5, 21, 0.5},
        {50, 0, 50, static_cast<float>(10.0 / 49)},
        {50, -3, 50, static_cast<float>(10.0 / 49)},
        {-1, 0, 100, static_cast<float>(10.0 / 99)},
        {30, 0.25, 30, 0.25},
    };
    for (const Case &c : cases) {
        fit.xstart = 0;
        fit.xend = 10;
        fit.npoints = c.npoints;
        fit.xstep = c.step;
        Plot_get_outpoints();
        EXPECT_EQ(fit.npoints, c.want_n);
        EXPECT_DOUBLE_EQ(fit.xstep, c.want_step);
    }
}

TEST_F(FitTest, FitCurveColour)
{
    // A mark-only red source in a window of 2 curves: blue; of 3: red; a
    // source drawn with lines: black.
    for (int count : {2, 3}) {
        clear_data(0);
        for (int16_t &f : fit_curves[0])
            f = -1;
        for (int c = 0; c < count; ++c)
            curve(c, {0, 1, 2, 3}, {1, 2, 3, 4});
        GRAPH[0].line_off[0] = 1;
        GRAPH[0].marker_on[0] = 1;
        GRAPH[0].color[0] = 0;
        limits(0, 3, 0, 5);
        Plot_get_start_endDOIT(0, 0, 0);
        regres_nuag(1, 10);
        const std::vector<int> f = fits();
        ASSERT_EQ(f.size(), static_cast<size_t>(count));
        EXPECT_EQ(GRAPH[0].color[f[0]], count == 2 ? 1 : 0);
        EXPECT_EQ(GRAPH[0].color[f[1]], 3);
        EXPECT_EQ(GRAPH[0].exist[f[0]], 1);
        EXPECT_EQ(GRAPH[0].shown[f[0]], 1);
    }
}

TEST_F(FitTest, ReplaceCurvesSplicesTheFit)
{
    for (bool pen_up : {false, true}) {
        clear_data(0);
        for (int16_t &f : fit_curves[0])
            f = -1;
        if (pen_up)
            curve(0, {1, 2, P, 3, 4, 5, 6}, {1, 2, P, 3, 4, 5, 6});
        else
            curve(0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
        limits(1, 6, 0, 7);
        Plot_get_start_endDOIT(2, 2.5, 4.5);
        fit.npoints = 5;
        fit.xstep = 0;
        regres_nuag(1, 5);
        ASSERT_EQ(fits().size(), 1u);
        Plot_replacegraph();
        EXPECT_TRUE(fits().empty());
        EXPECT_EQ(get_plotwin_no(0), 1);
        const std::vector<float> want = pen_up
            ? std::vector<float>{1, 2, P, 2.5, 3, 3.5, 4, 4.5, P, 5, 6}
            : std::vector<float>{1, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6};
        EXPECT_EQ(xs(0), want);
    }
}

TEST_F(FitTest, ClearAndAddFits)
{
    curve(0, {0, 1, 2}, {1, 3, 5});
    limits(0, 2, 0, 6);
    Plot_get_start_endDOIT(0, 0, 0);
    regres_nuag(1, 10);
    ASSERT_EQ(fits().size(), 1u);
    const int f = fits()[0];
    Plot_clearfits();
    EXPECT_TRUE(fits().empty());
    EXPECT_EQ(GRAPH[0].curves[f].held, 0);
    regres_nuag(1, 10);
    Plot_addtograph();
    EXPECT_TRUE(fits().empty());
    EXPECT_EQ(get_plotwin_no(0), 2);
}

// ---- Polynomial regression ----------------------------------------------

TEST_F(FitTest, PolynomialReportAndResults)
{
    curve(0, {0, 1, 2}, {1, 3, 5});
    limits(0, 2, 0, 6);
    Plot_get_start_endDOIT(0, 0, 0);
    regres_nuag(1, 100);
    EXPECT_STREQ(fit_text, "        Curve number: 01\nStandard deviation: 0\nCorrelation       : 1\n\nC00= 1  C01= 2  \n");
    ASSERT_EQ(FIT_RES[0].count, 2);
    EXPECT_EQ(FIT_RES[1].count, 0);
    EXPECT_STREQ(FIT_RES[0].names[2], "c0");
    const std::vector<int> f = fits();
    ASSERT_EQ(f.size(), 1u);
    const std::vector<float> x = xs(f[0]), y = ys(f[0]);
    ASSERT_EQ(x.size(), 100u);
    EXPECT_EQ(x.front(), 0.0f);
    EXPECT_NEAR(x.back(), 2.0f, 1e-5);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(y[i], 1 + 2 * x[i], 1e-4);
}

TEST_F(FitTest, PolynomialEdgeCases)
{
    // All points at one abscissa: singular normal equations, no curve; the
    // other curve is fitted. Order 0 is the mean.
    curve(0, {1, 1, 1}, {1, 2, 3});
    curve(1, {0, 1, 2, 3}, {4, 4, 4, 4});
    limits(0, 3, 0, 5);
    Plot_get_start_endDOIT(0, 0, 0);
    regres_nuag(1, 10);
    ASSERT_EQ(fits().size(), 1u);
    EXPECT_EQ(rep_curves[0][0], 1);
    clear_FIT_RES();
    Plot_clearfits();
    regres_nuag(0, 10);
    ASSERT_EQ(fits().size(), 2u);
    EXPECT_EQ(ys(fits()[1]), std::vector<float>(10, 4.0f));
    // With order 2 the three points of curve 0 leave no degree of freedom:
    // the deviation is not defined, and the report says so.
    Plot_clearfits();
    clear_data(0);
    for (int16_t &f : fit_curves[0])
        f = -1;
    curve(0, {0, 1, 2}, {0, 1, 5});
    regres_nuag(2, 10);
    EXPECT_NE(std::string(fit_text).find("Standard deviation: undefined (3 points for 3 coefficients: the curve "
                                         "passes through each)\n"),
              std::string::npos)
        << fit_text;
}

TEST_F(FitTest, PolynomialReportSaysWhatIsNotDefined)
{
    // The report prints what the points define and says in words what
    // they do not: no deviation without a degree of freedom left, no
    // correlation with a constant curve or constant points, and the powers
    // the points cannot tell apart. A coefficient whose term is rounding
    // over the points prints as the 0 it is.
    const struct {
        const char *what;
        std::vector<float> x, y;
        int order;
        const char *report;
    } cases[] = {
        {"order 0", {0, 1, 2, 3}, {1, 2, 4, 5}, 0,
         "        Curve number: 01\nStandard deviation: 1.82574\n"
         "Correlation       : undefined (the curve is constant)\n\nC00= 3  \n"},
        {"n = k + 1", {0, 1, 2}, {0, 1, 5}, 2,
         "        Curve number: 01\n"
         "Standard deviation: undefined (3 points for 3 coefficients: the curve passes through each)\n"
         "Correlation       : 1\n\nC00= 0  C01= -0.5  C02= 1.5\n"},
        {"n = k + 1 on a line", {0, 1, 2}, {1, 3, 5}, 2,
         "        Curve number: 01\n"
         "Standard deviation: undefined (3 points for 3 coefficients: the curve passes through each)\n"
         "Correlation       : 1\n\nC00= 1  C01= 2  C02= 0\n"},
        {"n < k + 1", {0, 1, 2}, {1, 3, 7}, 5,
         "        Curve number: 01\n"
         "Standard deviation: undefined (3 points for 3 coefficients: the curve passes through each)\n"
         "Correlation       : 1\n\nC00= 1  C01= 1  C02= 1\nC03= 0  C04= 0  C05= 0\n"
         "C03 to C05: not determined by 3 distinct abscissae, taken as 0\n"},
        {"one power too many", {0, 1, 2, 3}, {1, 2, 5, 10}, 4,
         "        Curve number: 01\n"
         "Standard deviation: undefined (4 points for 4 coefficients: the curve passes through each)\n"
         "Correlation       : 1\n\nC00= 1  C01= 0  C02= 1\nC03= 0  C04= 0  \n"
         "C04: not determined by 4 distinct abscissae, taken as 0\n"},
        {"exact data, a degree of freedom left", {0, 1, 2, 3, 4}, {1, 3, 5, 7, 9}, 2,
         "        Curve number: 01\nStandard deviation: 0\nCorrelation       : 1\n\nC00= 1  C01= 2  C02= 0\n"},
        {"exact squares far from 0", {11, 12, 13, 14, 15}, {121, 144, 169, 196, 225}, 2,
         "        Curve number: 01\nStandard deviation: 0\nCorrelation       : 1\n\nC00= 0  C01= 0  C02= 1\n"},
        {"constant points", {0, 1, 2}, {4, 4, 4}, 1,
         "        Curve number: 01\nStandard deviation: 0\n"
         "Correlation       : undefined (the points and the curve are constant)\n\nC00= 4  C01= 0  \n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        empty_window();
        fit_text[0] = 0;
        curve(0, c.x, c.y);
        limits(-1, 16, -10, 300);
        Plot_get_start_endDOIT(0, 0, 0);
        regres_nuag(c.order, 10);
        EXPECT_STREQ(fit_text, c.report);
    }

    // A result format writes what is not defined in words too.
    const struct {
        std::vector<float> y;
        int order;
        const char *text;
    } formats[] = {
        {{1, 2, 4, 5}, 0, "std 1.82574 cor undefined c0 3.00 100%\n"},
        {{0, 1, 5, 2}, 3, "std undefined cor 1 c0 0.00 100%\n"},
    };
    for (const auto &f : formats) {
        SCOPED_TRACE(f.order);
        empty_window();
        curve(0, {0, 1, 2, 3}, f.y);
        Plot_get_start_endDOIT(0, 0, 0);
        regres_nuag(f.order, 10);
        FitFormat format;
        std::string error;
        ASSERT_TRUE(Ard_fit_format_split("\"std %g cor %g c0 %.2f 100%%\",std,cor,c0", format, &error)) << error;
        EXPECT_EQ(Ard_fit_format_apply(format), f.text);
    }
}

TEST_F(FitTest, ReportStopsGrowingOnce)
{
    for (int c = 0; c < 60; ++c) {
        std::vector<float> x, y;
        for (int i = 0; i < 20; ++i) {
            x.push_back(static_cast<float>(i));
            y.push_back(static_cast<float>(std::sin(i + c)));
        }
        curve(c, x, y);
    }
    limits(0, 19, -1, 1);
    Plot_get_start_endDOIT(0, 0, 0);
    regres_nuag(11, 20);
    const std::string t = fit_text;
    EXPECT_EQ(fits().size(), 60u);
    const size_t first = t.find("Too many prints\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(t.find("Too many prints", first + 1), std::string::npos);
    int entries = 0;
    while (FIT_RES[entries].count > 0)
        ++entries;
    EXPECT_GT(entries, 0);
    EXPECT_LT(entries, 60);
}

TEST_F(FitTest, SolverPivotsAndSingularity)
{
    double x[3];
    int status = 0;
    const double a[9] = {0, 1, 0, 1, 0, 0, 0, 0, 2};
    const double b[3] = {2, 3, 8};
    nuag_solpiv(a, b, 3, x, &status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(x[0], 3);
    EXPECT_DOUBLE_EQ(x[1], 2);
    EXPECT_DOUBLE_EQ(x[2], 4);
    const double s[4] = {1, 2, 2, 4};
    nuag_solpiv(s, b, 2, x, &status);
    EXPECT_EQ(status, 1);
}

// ---- Polynomial regression on data far from zero ----------------------------
//
// The reference is an independent least squares in long double: normal
// equations in the centred and scaled abscissa, solved by elimination with
// partial pivoting, and the coefficients of the raw powers expanded from
// them.

// Points x = lo .. hi (n even steps) and a wavy y with a fixed noise.
struct FarData {
    std::vector<float> x, y;
};
FarData far_data(double lo, double hi, int n, double level, double wave, double noise)
{
    FarData d;
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double e = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 2 * noise;
        const double x = lo + (hi - lo) * i / (n - 1);
        d.x.push_back(static_cast<float>(x));
        const double s = (x - lo) / (hi - lo);
        d.y.push_back(static_cast<float>(level + wave * std::sin(5.5 * s) + e));
    }
    return d;
}

struct LongFit {
    long double centre = 0, half = 1;
    std::vector<long double> scaled;   // in (x - centre) / half
    std::vector<long double> raw;      // of x^0 .. x^m
    long double std_dev = 0;
    long double at(long double x) const
    {
        const long double t = (x - centre) / half;
        long double p = 0;
        for (size_t j = scaled.size(); j-- > 0;)
            p = p * t + scaled[j];
        return p;
    }
};
LongFit long_fit(const FarData &d, int m)
{
    LongFit f;
    const auto [mn, mx] = std::minmax_element(d.x.begin(), d.x.end());
    f.centre = (static_cast<long double>(*mn) + *mx) / 2;
    f.half = (static_cast<long double>(*mx) - *mn) / 2;
    const int k = m + 1;
    std::vector<long double> A(static_cast<size_t>(k * (k + 1)), 0.0L);
    for (size_t i = 0; i < d.x.size(); ++i) {
        const long double t = (d.x[i] - f.centre) / f.half;
        std::vector<long double> p(static_cast<size_t>(k), 1.0L);
        for (int j = 1; j < k; ++j)
            p[j] = p[j - 1] * t;
        for (int r = 0; r < k; ++r) {
            for (int s = 0; s < k; ++s)
                A[r * (k + 1) + s] += p[r] * p[s];
            A[r * (k + 1) + k] += p[r] * d.y[i];
        }
    }
    for (int c = 0; c < k; ++c) {
        int piv = c;
        for (int r = c + 1; r < k; ++r)
            if (std::fabs(A[r * (k + 1) + c]) > std::fabs(A[piv * (k + 1) + c]))
                piv = r;
        for (int s = 0; s <= k; ++s)
            std::swap(A[c * (k + 1) + s], A[piv * (k + 1) + s]);
        for (int r = c + 1; r < k; ++r) {
            const long double q = A[r * (k + 1) + c] / A[c * (k + 1) + c];
            for (int s = c; s <= k; ++s)
                A[r * (k + 1) + s] -= q * A[c * (k + 1) + s];
        }
    }
    f.scaled.assign(static_cast<size_t>(k), 0.0L);
    for (int r = k - 1; r >= 0; --r) {
        long double s = A[r * (k + 1) + k];
        for (int c = r + 1; c < k; ++c)
            s -= A[r * (k + 1) + c] * f.scaled[c];
        f.scaled[r] = s / A[r * (k + 1) + r];
    }
    // Raw powers: sum of a_j ((x - centre) / half)^j, expanded by Horner's
    // scheme on polynomials.
    f.raw.assign(1, f.scaled[m]);
    for (int j = m - 1; j >= 0; --j) {
        std::vector<long double> next(f.raw.size() + 1, 0.0L);
        for (size_t i = 0; i < f.raw.size(); ++i) {
            next[i + 1] += f.raw[i] / f.half;
            next[i] -= f.raw[i] * f.centre / f.half;
        }
        next[0] += f.scaled[j];
        f.raw = next;
    }
    long double ss = 0;
    for (size_t i = 0; i < d.x.size(); ++i) {
        const long double r = d.y[i] - f.at(d.x[i]);
        ss += r * r;
    }
    f.std_dev = std::sqrt(ss / static_cast<long double>(d.x.size() - static_cast<size_t>(m) - 1));
    return f;
}

// The numbers of one curve's report: std and the coefficients, and whether
// it holds the line that says the coefficients are too ill-conditioned.
struct Printed {
    double std_dev = -1;
    std::vector<double> coef;
    bool warned = false;
};
constexpr const char *kIllConditioned = "Warning: the coefficients printed do not reproduce";
Printed printed_report(const std::string &text)
{
    Printed p;
    size_t at = text.find("Standard deviation: ");
    if (at != std::string::npos)
        p.std_dev = std::strtod(text.c_str() + at + 20, nullptr);
    for (int j = 0;; ++j) {
        char key[16];
        std::snprintf(key, sizeof key, "C%2.2d= ", j);
        at = text.find(key);
        if (at == std::string::npos)
            break;
        p.coef.push_back(std::strtod(text.c_str() + at + 5, nullptr));
    }
    p.warned = text.find(kIllConditioned) != std::string::npos;
    return p;
}
// A printed coefficient equals the reference to its printed digits: within
// a unit of the sixth significant digit, and a little for the float it
// was printed from.
bool same_to_printed_digits(double printed, long double want)
{
    if (want == 0)
        return printed == 0;
    const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(want))) - 5);
    return std::fabs(printed - want) <= 0.6L * unit + std::fabs(want) * 1e-7L;
}

TEST_F(FitTest, PolynomialFarFromZeroIsTheLeastSquaresFit)
{
    struct Set {
        const char *name;
        double lo, hi, level, wave, noise;
    } sets[] = {
        {"11..15", 11, 15, 7, 5, 3.3},
        {"1000..1001", 1000, 1001, 50, 3, 0.5},
        {"-20..-12", -20, -12, -4, 2, 0.2},
    };
    int warned = 0, plain = 0;
    for (const Set &set : sets) {
        const FarData d = far_data(set.lo, set.hi, 178, set.level, set.wave, set.noise);
        for (int m = 1; m <= 11; ++m) {
            SCOPED_TRACE(std::string(set.name) + " order " + std::to_string(m));
            empty_window();
            curve(0, d.x, d.y);
            limits(d.x.front(), d.x.back(), -100, 100);
            Plot_get_start_endDOIT(0, 0, 0);
            regres_nuag(m, 200);
            const LongFit want = long_fit(d, m);
            const std::vector<int> f = fits();
            ASSERT_EQ(f.size(), 1u) << fit_text;
            // The drawn curve.
            const std::vector<float> cx = xs(f[0]), cy = ys(f[0]);
            ASSERT_EQ(cx.size(), 200u);
            long double scale = 0;
            for (float x : cx)
                scale = std::max(scale, std::fabs(want.at(x)));
            long double curve_off = 0;
            for (size_t i = 0; i < cx.size(); ++i)
                curve_off = std::max(curve_off, std::fabs(cy[i] - want.at(cx[i])));
            EXPECT_LE(curve_off, 1e-6L * scale) << "drawn curve off least squares";
            // The printed std, and the one kept for the result annotation.
            const Printed p = printed_report(fit_text);
            EXPECT_NEAR(p.std_dev, static_cast<double>(want.std_dev), 1e-5 * static_cast<double>(want.std_dev))
                << fit_text;
            EXPECT_NEAR(FIT_RES[0].std_dev, static_cast<double>(want.std_dev), 1e-5 * static_cast<double>(want.std_dev));
            // The curve the printed coefficients give over the data, against
            // least squares.
            ASSERT_EQ(p.coef.size(), static_cast<size_t>(m + 1)) << fit_text;
            long double printed_off = 0, data_scale = 0;
            for (float x : d.x) {
                long double v = 0;
                for (size_t j = p.coef.size(); j-- > 0;)
                    v = v * x + p.coef[j];
                printed_off = std::max(printed_off, std::fabs(v - want.at(x)));
                data_scale = std::max(data_scale, std::fabs(want.at(x)));
            }
            // The program says so where the printed coefficients give the
            // curve to fewer than 3 significant digits (a margin around
            // that bound is left to it).
            if (printed_off < 3e-4L * data_scale) {
                ++plain;
                EXPECT_FALSE(p.warned) << fit_text;
            } else if (printed_off > 3e-3L * data_scale) {
                ++warned;
                EXPECT_TRUE(p.warned) << fit_text;
            }
            // Where they do, they are least squares to their printed
            // digits; where they do not, still least squares.
            for (int j = 0; j <= m; ++j) {
                if (p.warned)
                    EXPECT_NEAR(p.coef[j], static_cast<double>(want.raw[j]), 1e-4 * std::fabs(static_cast<double>(want.raw[j])))
                        << "c" << j;
                else
                    EXPECT_TRUE(same_to_printed_digits(p.coef[j], want.raw[j]))
                        << "c" << j << " " << p.coef[j] << " want " << static_cast<double>(want.raw[j]);
            }
            // The warning is the report's last line, after the coefficients.
            const std::string text = fit_text;
            if (p.warned) {
                EXPECT_EQ(text.find(kIllConditioned), text.rfind('\n', text.size() - 2) + 1) << text;
            }
        }
    }
    // Both kinds occur in the table.
    EXPECT_GT(warned, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(FitTest, PolynomialFarFromZeroOnEveryRoad)
{
    // A near curve and a far one (11..15), fitted per curve, merged and
    // with X as a function of Y: each report block and each fit curve is
    // that of its own least squares; only the far blocks carry the warning.
    const FarData near = far_data(0, 1, 60, 2, 1, 0.1), far = far_data(11, 15, 178, 7, 5, 3.3);
    struct Case {
        const char *name;
        int merge, xfy, order;
    } cases[] = {
        {"per curve", 0, 0, 6},
        {"per curve, X of Y", 0, 1, 6},
        {"merged", 1, 0, 8},
        {"merged, X of Y", 1, 1, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empty_window();
        MERGEALL = c.merge;
        COMPXFY = c.xfy;
        // With X of Y the abscissae of the fit are the curve's Y values.
        if (c.xfy) {
            curve(0, near.y, near.x);
            curve(1, far.y, far.x);
            limits(-100, 100, 0, 15);
        } else {
            curve(0, near.x, near.y);
            curve(1, far.x, far.y);
            limits(0, 15, -100, 100);
        }
        Plot_get_start_endDOIT(0, 0, 0);
        if (c.merge)
            regres_nuag_all(c.order, 300);
        else
            regres_nuag(c.order, 300);
        std::vector<const FarData *> sets = {&near, &far};
        FarData both = near;
        both.x.insert(both.x.end(), far.x.begin(), far.x.end());
        both.y.insert(both.y.end(), far.y.begin(), far.y.end());
        if (c.merge)
            sets = {&both};
        const std::string text = fit_text;
        const std::vector<int> f = fits();
        ASSERT_EQ(f.size(), sets.size()) << text;
        size_t from = 0;
        for (size_t k = 0; k < sets.size(); ++k) {
            const LongFit want = long_fit(*sets[k], c.order);
            const size_t end = std::min(text.size(), text.find("Curve number", from + 20));
            const Printed p = printed_report(text.substr(from, end - from));
            from = end;
            EXPECT_NEAR(p.std_dev, static_cast<double>(want.std_dev), 1e-5 * static_cast<double>(want.std_dev)) << text;
            EXPECT_EQ(p.warned, sets[k] != &near) << text;
            const std::vector<float> a = c.xfy ? ys(f[k]) : xs(f[k]), v = c.xfy ? xs(f[k]) : ys(f[k]);
            ASSERT_EQ(a.size(), 300u);
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_NEAR(v[i], static_cast<double>(want.at(a[i])), 2e-6 * (1 + std::fabs(v[i]))) << a[i];
        }
    }
}

TEST_F(FitTest, PolynomialFromTheDialogFieldsFarFromZero)
{
    // Points on a polynomial of order 6 over 11..15, fitted from the
    // dialog's fields: the fit is that polynomial (its curve and a std at
    // the data's own rounding) and says its coefficients do not reproduce
    // it; order 1 says nothing of the kind.
    auto P = [](double x) { return 0.1 * std::pow(x - 13, 6) - std::pow(x - 13, 3) + 2; };
    std::vector<float> x, y;
    for (int i = 0; i <= 88; ++i) {
        x.push_back(static_cast<float>(11 + 4.0 * i / 88));
        y.push_back(static_cast<float>(P(x.back())));
    }
    for (const char *order : {"6", "1"}) {
        SCOPED_TRACE(order);
        empty_window();
        curve(0, x, y);
        limits(11, 15, -100, 100);
        FitApplyResult r;
        Ard_fit_apply_poly(order, "150", "", "", "", r);
        ASSERT_TRUE(r.ran);
        const Printed p = printed_report(r.report);
        EXPECT_EQ(p.warned, order[0] == '6') << r.report;
        if (order[0] != '6')
            continue;
        EXPECT_LT(p.std_dev, 1e-6) << r.report;
        ASSERT_EQ(fits().size(), 1u);
        const std::vector<float> cx = xs(fits()[0]), cy = ys(fits()[0]);
        ASSERT_EQ(cx.size(), 150u);
        for (size_t i = 0; i < cx.size(); ++i)
            EXPECT_NEAR(cy[i], P(cx[i]), 1e-5) << cx[i];
    }
}

TEST_F(FitTest, PolynomialWithFewerAbscissaeThanUnknowns)
{
    // The least-squares polynomial of lowest order: the powers the points
    // cannot tell apart get 0; all points at one abscissa give no fit.
    struct Case {
        std::vector<float> x, y;
        int order;
        std::vector<double> want;   // coefficients; empty: no fit
    } cases[] = {
        {{0, 1, 2}, {1, 3, 7}, 5, {1, 1, 1, 0, 0, 0}},
        {{11, 12, 13}, {1, 3, 7}, 4, {111, -21, 1, 0, 0}},
        {{1, 1, 2, 2, 3, 3}, {0, 2, 1, 3, 4, 6}, 3, {2, -2, 1, 0}},
        {{5, 5, 5}, {1, 2, 3}, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + " at " + std::to_string(c.x[0]));
        empty_window();
        curve(0, c.x, c.y);
        limits(0, 15, -10, 10);
        Plot_get_start_endDOIT(0, 0, 0);
        regres_nuag(c.order, 10);
        if (c.want.empty()) {
            EXPECT_TRUE(fits().empty());
            EXPECT_STREQ(fit_text, "");
            continue;
        }
        ASSERT_EQ(fits().size(), 1u);
        const Printed p = printed_report(fit_text);
        ASSERT_EQ(p.coef.size(), c.want.size()) << fit_text;
        for (size_t j = 0; j < c.want.size(); ++j)
            EXPECT_NEAR(p.coef[j], c.want[j], 1e-4 * (1 + std::fabs(c.want[j]))) << "c" << j << "\n" << fit_text;
    }
}

// ---- FFT smoothing -------------------------------------------------------

TEST_F(FitTest, SmoothingKeepsAStraightLineAndClampsTheWindow)
{
    curve(0, {0, 1, 2, 3, 4, 5, 6}, {1, 3, 5, 7, 9, 11, 13});
    limits(0, 6, 0, 14);
    Plot_get_start_endDOIT(0, 0, 0);
    float w = 10;
    smoo_histo(&w);
    EXPECT_EQ(w, 3.0f);
    EXPECT_EQ(Ard_fft_padded_length(3, 7), 16);
    ASSERT_EQ(fits().size(), 1u);
    const std::vector<float> y = ys(fits()[0]);
    ASSERT_EQ(y.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(y[i], 1 + 2 * i, 1e-4);
}

TEST_F(FitTest, SmoothingDampingAndEdgeWindows)
{
    // Window 2 on 1000 points: m 1024; frequency j keeps 1 - (j/512)^2, the
    // Nyquist term nothing.
    const int m = Ard_fft_padded_length(2, 1000);
    ASSERT_EQ(m, 1024);
    std::vector<float> f(513);
    histo_damping(2, m, f.data());
    for (int j = 1; j < 512; ++j)
        EXPECT_NEAR(f[j] * 512, 1 - (j / 512.0) * (j / 512.0), 1e-5) << j;
    EXPECT_EQ(f[512], 0.0f);
    // A negative window pads from its absolute value: every point is
    // transformed.
    EXPECT_EQ(Ard_fft_padded_length(-10, 7), 32);
    // One point inside the interval is kept as it is.
    curve(0, {0, 1, 2, 3}, {5, 6, 7, 8});
    limits(0, 3, 0, 9);
    Plot_get_start_endDOIT(2, 0.5, 1.5);
    float w = 2;
    smoo_histo(&w);
    ASSERT_EQ(fits().size(), 1u);
    EXPECT_EQ(xs(fits()[0]), std::vector<float>{1});
    EXPECT_EQ(ys(fits()[0]), std::vector<float>{6});
    // A window of 0 ends the run with no fit curve.
    Plot_clearfits();
    Plot_get_start_endDOIT(0, 0, 0);
    w = 0;
    smoo_histo(&w);
    EXPECT_TRUE(fits().empty());
    EXPECT_EQ(get_plotwin_no(0), 1);
}

TEST_F(FitTest, TransformRoundTrip)
{
    std::vector<float> d(18);
    for (int i = 0; i < 16; ++i)
        d[i] = static_cast<float>(std::cos(i * 0.7) + i * 0.1);
    const std::vector<float> orig(d.begin(), d.begin() + 16);
    histo_realft(d.data(), 8, 1);
    histo_realft(d.data(), 8, -1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(d[i] / 8, orig[i], 1e-5);
}

// The complex transform as the textbook writes it: factor after factor,
// each over every block.
void four1_reference(float *data, int count, int sign)
{
    float *D = data - 1;
    const long n = static_cast<long>(count) << 1;
    long j = 1;
    for (long i = 1; i < n; i += 2) {
        if (j > i) {
            std::swap(D[j], D[i]);
            std::swap(D[j + 1], D[i + 1]);
        }
        long m = count;
        while (m >= 2 && j > m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    long mmax = 2;
    while (n > mmax) {
        const long istep = mmax << 1;
        const double theta = 6.28318530717959 / static_cast<double>(sign * mmax);
        double wtemp = std::sin(0.5 * theta);
        const double wpr = -2.0 * wtemp * wtemp, wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (long m = 1; m < mmax; m += 2) {
            for (long i = m; i <= n; i += istep) {
                const long k = i + mmax;
                const float tempr = static_cast<float>(wr * D[k] - wi * D[k + 1]);
                const float tempi = static_cast<float>(wr * D[k + 1] + wi * D[k]);
                D[k] = D[i] - tempr;
                D[k + 1] = D[i + 1] - tempi;
                D[i] += tempr;
                D[i + 1] += tempi;
            }
            wr = (wtemp = wr) * wpr - wi * wpi + wr;
            wi = wi * wpr + wtemp * wpi + wi;
        }
        mmax = istep;
    }
}

TEST(SmoothingTransform, GivesTheTextbookValuesBitForBit)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> value(-100, 100);
    // Short blocks only, then long blocks too (past a few thousand values).
    for (int count : {1, 2, 8, 1024, 1 << 14})
        for (int sign : {1, -1}) {
            std::vector<float> got(2 * static_cast<size_t>(count));
            for (float &f : got)
                f = value(gen);
            std::vector<float> want = got;
            histo_four1(got.data(), count, sign);
            four1_reference(want.data(), count, sign);
            ASSERT_EQ(0, std::memcmp(got.data(), want.data(), got.size() * sizeof(float)))
                << count << " values, sign " << sign;
        }
}

// The fit curve of window 0's one fit, as bits.
std::vector<uint32_t> fit_bits(int slot)
{
    const CurveData &d = GRAPH[0].curves[slot];
    std::vector<uint32_t> b(2 * static_cast<size_t>(d.held));
    std::memcpy(b.data(), d.X, sizeof(float) * d.held);
    std::memcpy(b.data() + d.held, d.Y, sizeof(float) * d.held);
    return b;
}

TEST_F(FitTest, SmoothingKeepsItsResultsOnUnorderedTiedAndBlankInput)
{
    struct Case {
        const char *name;
        std::vector<float> x, y;
        float window;
        std::vector<uint32_t> want;   // X then Y of the fit curve, as bits (results kept from earlier builds)
    };
    const std::vector<Case> cases = {
        {"in order", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 4, 2, 8, 5, 7, 1, 3, 9, 2}, 3,
         {0u, 1065353216u, 1073741824u, 1077936128u, 1082130432u, 1084227584u, 1086324736u, 1088421888u, 1090519040u, 1091567616u,
          1071176008u, 1076630636u, 1082279769u, 1085819977u, 1086997924u, 1083659870u, 1079014118u, 1082470660u, 1084799732u, 1082248960u}},
        {"unordered", {5, 2, 9, 0, 7, 1, 8, 3, 6, 4}, {1, 4, 2, 8, 5, 7, 1, 3, 9, 2}, 3,
         {0u, 1065353216u, 1073741824u, 1077936128u, 1082130432u, 1084227584u, 1086324736u, 1088421888u, 1090519040u, 1091567616u,
          1090218279u, 1087307080u, 1083532628u, 1076929553u, 1073691664u, 1080455445u, 1085558334u, 1084195138u, 1076180436u, 1068523184u}},
        {"ties and duplicates", {3, 1, 3, 2, 1, 3, 0, 2, 2, 1}, {1, 4, 2, 8, 5, 7, 1, 3, 9, 2}, 2,
         {0u, 1065353216u, 1065353216u, 1065353216u, 1073741824u, 1073741824u, 1073741824u, 1077936128u, 1077936128u, 1077936128u,
          1070744300u, 1082681995u, 1081968214u, 1074914498u, 1080766698u, 1090748161u, 1088616294u, 1081870556u, 1084235510u, 1074735850u}},
        {"blank points", {4, P, 1, 3, 0, 2, 5, 1, 6, P}, {2, 3, P, 6, 1, 0, 4, 2, 8, 5}, 2,
         {0u, 1065353216u, 1073741824u, 1077936128u, 1082130432u, 1084227584u, 1086324736u,
          1067088424u, 1067393407u, 1069693244u, 1082590270u, 1078488464u, 1082208847u, 1089894474u}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plot_clearfits();
        clear_data(0);
        curve(0, c.x, c.y);
        limits(-1, 10, -1, 10);
        Plot_get_start_endDOIT(0, 0, 0);
        float w = c.window;
        smoo_histo(&w);
        ASSERT_EQ(fits().size(), 1u);
        EXPECT_EQ(fit_bits(fits()[0]), c.want);
    }
}

// ---- Spline ----------------------------------------------------------------

TEST_F(FitTest, SplineSamplingAndKnots)
{
    curve(0, {0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11});
    limits(0, 10, 0, 12);
    // Step 0.5 from 0 to 10: 21 samples; the line stays a line.
    Plot_get_start_endDOIT(2, 0, 10);
    fit.npoints = 21;
    fit.xstep = 0.5;
    spline(21);
    ASSERT_EQ(fits().size(), 1u);
    std::vector<float> x = xs(fits()[0]), y = ys(fits()[0]);
    ASSERT_EQ(x.size(), 21u);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(y[i], 1 + x[i], 1e-4);
    // No step: N samples from the first knot to the last.
    Plot_clearfits();
    Plot_get_start_endDOIT(0, 0, 0);
    fit.xstep = 0;
    spline(50);
    x = xs(fits()[0]);
    ASSERT_EQ(x.size(), 50u);
    EXPECT_EQ(x.front(), 0.0f);
    EXPECT_NEAR(x.back(), 10.0f, 1e-4);
    // Equal abscissae: one knot, the ordinate of the last in sort order.
    float u[3] = {1, 1, 2}, v[3] = {1, 3, 5};
    double d2[3], s[3];
    spline_run(u, v, 2, d2, s);
    float out = 0;
    spline_eval(1, &out, u, v, 1, d2);
    EXPECT_EQ(out, 1.0f);
}

// ---- Bezier ---------------------------------------------------------------

TEST_F(FitTest, BezierKeepsPenUpsAndClosedLines)
{
    std::vector<float> x = {0, 1, 2, 3, 4, P, 5, 6, 7, 8, 9}, y = {0, 1, 0, 1, 0, P, 0, 1, 0, 1, 0};
    Ard_bezier_smooth(x, y);
    int ups = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] == P) {
            EXPECT_EQ(y[i], P);
            ++ups;
        }
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(x.back(), P);
    // Short polylines without pen-up come back unchanged; a short run
    // between pen-ups is kept.
    std::vector<float> a = {1, 2, 3}, b = {4, 5, 6};
    Ard_bezier_smooth(a, b);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    std::vector<float> c = {1, 2, P, 3, 4, 5, 6}, e = {1, 2, P, 3, 4, 5, 6};
    Ard_bezier_smooth(c, e);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 2.0f);
    EXPECT_EQ(c[2], P);
    // A closed polyline comes out closed; equal first and last X alone do
    // not close it.
    std::vector<float> cx, cy;
    for (int k = 0; k <= 12; ++k) {
        cx.push_back(static_cast<float>(std::cos(k * M_PI / 6)));
        cy.push_back(static_cast<float>(std::sin(k * M_PI / 6)));
    }
    cx.back() = cx.front();
    cy.back() = cy.front();
    std::vector<float> ox(200), oy(200);
    int n = 0;
    transforbezier(cx.data(), cy.data(), 13, ox.data(), oy.data(), &n, 10);
    ASSERT_GT(n, 4);
    EXPECT_EQ(ox[0], ox[n - 1]);
    EXPECT_EQ(oy[0], oy[n - 1]);
    std::vector<float> px = {0, 1, 2, 1, 0}, py = {0, 1, 2, 3, 4};
    transforbezier(px.data(), py.data(), 5, ox.data(), oy.data(), &n, 10);
    EXPECT_NE(oy[0], oy[n - 1]);
}

TEST_F(FitTest, BezierDriver)
{
    curve(0, {0, 1, 2, 3, P, 4, 5, 6, 7}, {0, 1, 0, 1, P, 0, 1, 0, 1});
    curve(1, {0, 1, 2}, {0, 1, 2});   // 3 points: skipped per curve
    limits(0, 7, 0, 2);
    Plot_get_start_endDOIT(0, 0, 0);
    smoo_histobez();
    ASSERT_EQ(fits().size(), 1u);
    const std::vector<float> x = xs(fits()[0]);
    EXPECT_EQ(x.back(), P);
}

// ---- User-equation fit -----------------------------------------------------

std::string solve(const char *eq, const char *init, int merge, int points, char *msg)
{
    std::vector<char> e(eq, eq + std::strlen(eq));
    e.resize(e.size() + 3, 0);
    std::vector<char> i(init, init + std::strlen(init));
    i.push_back(0);
    const int r = Plot_fit_solving(e.data(), i.data(), msg, merge, points);
    return std::to_string(r) + "|" + e.data();
}

TEST_F(FitTest, EquationFitsAnExponential)
{
    std::vector<float> x, y;
    for (int i = 0; i < 10; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(static_cast<float>(2 * std::exp(-0.5 * i) + 1));
    }
    curve(0, x, y);
    limits(0, 9, 0, 4);
    Plot_get_start_endDOIT(0, 0, 0);
    fit.tolerance = 1e-5f;
    fit.xstep = 0;
    char msg[64];
    EXPECT_EQ(solve("a*exp(-b*x)+c", "", 0, 100, msg), "1|y=a*exp(-b*x)+c");
    ASSERT_EQ(FIT_RES[0].count, 3);
    EXPECT_NEAR(FIT_RES[0].values[0], 2, 1e-4);
    EXPECT_NEAR(FIT_RES[0].values[1], 0.5, 1e-4);
    EXPECT_NEAR(FIT_RES[0].values[2], 1, 1e-4);
    EXPECT_NE(std::string(fit_text).find("a  = 2  b  = 0.5  c  = 1\n"), std::string::npos) << fit_text;
    Plot_clearfits();
    solve("A*exp(-B*x)+C", "A=2, B=0.5", 0, 100, msg);
    EXPECT_EQ(std::string(fit_text).rfind("Initial condition values\na  = 2  b  = 0.5  ", 0), 0u) << fit_text;
    ASSERT_EQ(fits().size(), 1u);
    EXPECT_EQ(xs(fits()[0]).size(), 100u);
}

TEST_F(FitTest, EquationMessagesAndChoices)
{
    curve(0, {0, 1, 2}, {1, 3, 5});
    limits(0, 2, 0, 6);
    Plot_get_start_endDOIT(0, 0, 0);
    fit.tolerance = 1e-5f;
    char msg[64];
    struct Case {
        const char *eq;
        const char *message;
    } failures[] = {
        {"f=a*x", "Formula error (1)"},
        {"y=2*x", "Nothing to fit"},
        {"y=)a(", "Formula error (3)"},
    };
    for (const Case &c : failures) {
        EXPECT_EQ(solve(c.eq, "", 0, 10, msg)[0], '0') << c.eq;
        EXPECT_STREQ(msg, c.message) << c.eq;
        EXPECT_TRUE(fits().empty());
        EXPECT_EQ(FIT_RES[0].count, 0);
    }
    // Beyond the limits: refused with a message before compiling.
    std::string many = "y=";
    for (int i = 0; i < 30; ++i)
        many += "x+";
    many += "a";
    EXPECT_EQ(solve(many.c_str(), "", 0, 10, msg)[0], '0');
    EXPECT_NE(std::string(msg).find("29"), std::string::npos) << msg;
    EXPECT_EQ(solve(std::string(340, 'a').c_str(), "", 0, 10, msg)[0], '0');
    EXPECT_NE(std::string(msg).find("336"), std::string::npos) << msg;

    // a*x+b on the line: info 4, a 2, b 1, y=a*x+b.
    EXPECT_EQ(solve("a*x+b", "", 0, 10, msg), "1|y=a*x+b");
    EXPECT_STREQ(fit_text,
                 "No initial condition values\n"
                 "\nSolution is orthogonal to the columns of the\n jacobian to machine precision.\n"
                 "\n        Curve number: 01\nStandard deviation: 0\nCorrelation       : 1\n\na  = 2  b  = 1  \n");
    // Four parameters on three points: info 0; the curve uses the start
    // values and the statistics describe them (y on the right reads 0).
    Plot_clearfits();
    EXPECT_EQ(solve("a*x+b+c+d", "", 0, 5, msg)[0], '1');
    EXPECT_NE(std::string(fit_text).find("\nImproper input parameters.\n"), std::string::npos);
    ASSERT_EQ(fits().size(), 1u);
    EXPECT_EQ(ys(fits()[0]).front(), 3.0f);
    EXPECT_TRUE(std::isfinite(FIT_RES[0].std_dev));
    Plot_clearfits();
    solve("a*x+y", "", 0, 3, msg);
    ASSERT_EQ(fits().size(), 1u);
    EXPECT_EQ(ys(fits()[0]).front(), 0.0f);
    // A lone e is a parameter, 1e-3 a number.
    Plot_clearfits();
    solve("1e-3*x+a*e", "", 0, 10, msg);
    EXPECT_STREQ(FIT_RES[0].names[3], "E");
}

TEST_F(FitTest, LogAxisFitsInLogUnitsAndFormulaInverseSearchesTheWindow)
{
    curve(0, {1, 2, 3, 4}, {10, 100, 1000, 10000});
    GRAPH[0].axis[AXIS_Y].type = AXIS_LOG;
    limits(1, 4, 1, 100000);
    Plot_get_start_endDOIT(0, 0, 0);
    regres_nuag(1, 4);
    ASSERT_EQ(fits().size(), 1u);
    const std::vector<float> y = ys(fits()[0]);
    EXPECT_NEAR(y[0], 10, 1e-2);
    EXPECT_NEAR(y[3], 10000, 10);
}

// ---- Index sort ----------------------------------------------------------

TEST(TriNuag, EqualsTheExchangeSortOnTies)
{
    std::mt19937 gen(7);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(gen() % 40);
        const int distinct = 1 + static_cast<int>(gen() % 5);
        std::vector<float> v(static_cast<size_t>(n));
        for (float &f : v)
            f = static_cast<float>(gen() % distinct);
        std::vector<int> want(static_cast<size_t>(n)), got(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            want[i] = i;
        for (int i = 0; i < n - 1; ++i)
            for (int j = i + 1; j < n; ++j)
                if (v[want[i]] > v[want[j]])
                    std::swap(want[i], want[j]);
        tri_nuag(v.data(), got.data(), n);
        ASSERT_EQ(got, want) << "round " << round;
    }
    const float nan = std::nanf("");
    const float v[4] = {nan, 2, nan, 1};
    int order[4];
    tri_nuag(v, order, 4);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 1);
}

// The exchange sort with NaN above every number (equal to each other), as
// the index sort orders them.
std::vector<int> exchange_order(const std::vector<float> &v)
{
    auto above = [](float a, float b) {
        if (std::isnan(a))
            return !std::isnan(b);
        return !std::isnan(b) && a > b;
    };
    const int n = static_cast<int>(v.size());
    std::vector<int> order(v.size());
    for (int i = 0; i < n; ++i)
        order[i] = i;
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (above(v[order[i]], v[order[j]]))
                std::swap(order[i], order[j]);
    return order;
}

TEST(TriNuag, EqualsTheExchangeSortOnEdgeCases)
{
    const float nan = std::nanf(""), inf = INFINITY;
    const std::vector<std::vector<float>> cases = {
        {},
        {3},
        {nan},
        {1, 2, 2, 3, 3, 3},              // in order, with ties
        {3, 3, 2, 2, 1, 1},              // reversed, with ties
        {5, 5, 5, 5},                    // all equal
        {nan, nan, nan},                 // all NaN
        {1, 2, nan, nan},                // in order, NaN last
        {nan, 1, 2, nan},                // NaN first
        {2, nan, 1, nan, 2, 1},          // NaN between ties
        {0.0f, -0.0f, 0.0f, -1, -0.0f},  // the two zeros are equal
        {-inf, inf, 0, inf, -inf},
        {1, 2, 3, 4, 0},                 // in order but the last
        {4, 1, 2, 3},                    // in order but the first
        {1, 1, 1, 1, 0, 1, 1},           // one smaller value inside a group
    };
    for (const std::vector<float> &v : cases) {
        std::vector<int> got(v.size());
        tri_nuag(v.data(), got.data(), static_cast<int>(v.size()));
        EXPECT_EQ(got, exchange_order(v)) << ::testing::PrintToString(v);
    }
}

TEST(TriNuag, EqualsTheExchangeSortOnRandomValuesWithNaN)
{
    std::mt19937 gen(11);
    const float nan = std::nanf("");
    for (int round = 0; round < 500; ++round) {
        const int n = 1 + static_cast<int>(gen() % 60);
        const int distinct = 1 + static_cast<int>(gen() % 8);
        // Now and then a run already in order, with a few values moved.
        const bool ordered = gen() % 3 == 0;
        std::vector<float> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[i] = ordered ? static_cast<float>(i * distinct / n) : static_cast<float>(gen() % distinct);
        for (float &f : v) {
            const unsigned k = gen() % 16;
            if (k == 0)
                f = nan;
            else if (k == 1)
                f = -f;
        }
        std::vector<int> got(v.size());
        tri_nuag(v.data(), got.data(), n);
        ASSERT_EQ(got, exchange_order(v)) << "round " << round << ": " << ::testing::PrintToString(v);
    }
}

}  // namespace
