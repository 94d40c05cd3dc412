// The fit engine on window 0: the fit frame (interval, output points,
// colour rule, finishing operations), polynomial regression, FFT
// smoothing, splines, Bezier smoothing, the user-equation fit and the
// exchange-order index sort.
#include <gtest/gtest.h>

#include "analysis/fit_frame.h"
#include "analysis/fit_result.h"
#include "analysis/fits.h"
#include "analysis/tri_nuag.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/bezier.h"

#include <cmath>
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
        clear_data(0);
        for (int16_t &f : fit_curves[0])
            f = -1;
        clear_FIT_RES();
        MERGEALL = COMPXFY = 0;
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
    // the deviation is 0.
    Plot_clearfits();
    clear_data(0);
    for (int16_t &f : fit_curves[0])
        f = -1;
    curve(0, {0, 1, 2}, {0, 1, 5});
    regres_nuag(2, 10);
    EXPECT_NE(std::string(fit_text).find("Standard deviation: 0\n"), std::string::npos) << fit_text;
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
