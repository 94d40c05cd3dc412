// Curve formulas applied to window 0: creation and replacement of curves,
// operands read at other abscissae, breaks, the X domain and the Apply and
// "Delete last curve" logic of the dialog over field texts.
#include <gtest/gtest.h>

#include "analysis/curve_formula.h"
#include "analysis/formula_history.h"
#include "base/globals.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "project/project_base.h"
#include "support/process.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class CurveFormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        clear_data(0);
        LASTFOR = -1;
        LASTCOL = -1;
        FORMULALIST[0] = 0;
        std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir_.path().c_str());
    }
    void TearDown() override
    {
        clear_data(0);
        std::free(formula_x.values);
        formula_x = FormulaDomain{0, 0, 0, nullptr};
    }

    static void curve(int slot, std::vector<float> x, std::vector<float> y)
    {
        fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), slot, CURVE_DATA);
    }
    static std::vector<std::pair<float, float>> points(int slot)
    {
        std::vector<std::pair<float, float>> v;
        const CurveData &d = GRAPH[0].curves[slot];
        for (int i = 0; i < d.held; ++i)
            v.emplace_back(d.X[i], d.Y[i]);
        return v;
    }
    // Runs one formula; returns the message, *ok the result.
    static std::string solve(const char *formula, int *ok = nullptr)
    {
        char text[400];
        std::snprintf(text, sizeof text, "%s", formula);
        char message[kFormulaMessageLen];
        const int r = Plot_formula_solving(text, message);
        if (ok)
            *ok = r;
        return message;
    }
    static FormulaApplyResult apply(const char *formula, const char *xs = "", const char *xe = "",
                                    const char *np = "", const char *step = "")
    {
        FormulaApplyResult r;
        Ard_formula_apply(FormulaFields{formula, xs, xe, np, step}, r);
        return r;
    }

    ardeno_test::TempDir dir_;
};

using P = std::vector<std::pair<float, float>>;

TEST_F(CurveFormulaTest, SumOfCurvesOnDifferentAbscissae)
{
    curve(0, {0, 1, 2, 3}, {0, 1, 2, 3});
    curve(1, {0.5f, 1.5f, 2.5f}, {10, 20, 30});
    int ok = 0;
    EXPECT_EQ(solve("y3=y1+y2", &ok), "New plot  3 ");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(points(2), (P{{1, 16}, {2, 27}}));
    EXPECT_EQ(LASTFOR, 2);
    EXPECT_EQ(GRAPH[0].color[2], 0);
    EXPECT_EQ(GRAPH[0].line_width[2], 2);
    EXPECT_EQ(GRAPH[0].line_off[2], 0);

    // x1=y2 replaces curve 1's X by curve 2's Y read at curve 1's X.
    EXPECT_EQ(solve("x1=y2"), "New plot  1 ");
    EXPECT_EQ(points(0), (P{{15, 1}, {25, 2}}));
}

TEST_F(CurveFormulaTest, BreaksStayBreaksAndNanReadsStayDefined)
{
    curve(0, {0, 1, ARD_MISSING, 3, 4}, {1, 2, ARD_MISSING, 4, 5});
    curve(1, {0, 1, 1, 3, 4}, {10, 20, 30, 40, 50});
    EXPECT_EQ(solve("y3=y1*2"), "New plot  3 ");
    EXPECT_EQ(points(2), (P{{0, 2}, {1, 4}, {ARD_MISSING, ARD_MISSING}, {3, 8}, {4, 10}}));
    // A first segment whose two abscissae are equal gives its first value,
    // not NaN.
    clear_data(0);
    curve(0, {0, 0, 3}, {10, 20, 30});
    curve(1, {3, 2, 0}, {0, 0, 0});
    EXPECT_EQ(solve("y2=y1"), "New plot  2 ");
    EXPECT_EQ(points(1), (P{{3, 30}, {2, 20 + 2 * (10.0f / 3)}, {0, 10}}));
}

TEST_F(CurveFormulaTest, DomainRulesAndMessages)
{
    FormulaApplyResult r = apply("y=sin(x)");
    EXPECT_STREQ(r.message, "Error: with the x operator fill the x domain editors");
    EXPECT_EQ(get_plotwin_no(0), 0);

    r = apply("y=sin(x)", "0", "2", "", "0.5");
    EXPECT_STREQ(r.x_step, "0.5");
    ASSERT_EQ(get_plotwin_no(0), 1);
    const P sine = points(0);
    ASSERT_EQ(sine.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(sine[k].first, 0.5f * k);
        EXPECT_FLOAT_EQ(sine[k].second, std::sin(0.5f * k));
    }
    EXPECT_EQ(r.limits_set, 1);

    r = apply("y=x", "0", "1", "200000");
    EXPECT_EQ(GRAPH[0].curves[1].held, 100);
    EXPECT_STREQ(r.x_step, "0.010101");

    // A step giving a count beyond any array is capped like a typed one.
    r = apply("y=x", "0", "1e30", "", "1e-30");
    EXPECT_EQ(GRAPH[0].curves[2].held, 100);

    // Constant formula with empty fields: the window's X limits, 100 points.
    xplot_limit(0, 0, 10, 0, 1);
    r = apply("y=2*pi");
    EXPECT_STREQ(r.message, "Result= 6.28319 New plot: 4 (Constant)");
    EXPECT_EQ(GRAPH[0].curves[3].held, 100);
    EXPECT_FLOAT_EQ(GRAPH[0].curves[3].X[99], 10.0f);
    EXPECT_EQ(GRAPH[0].curves[3].Y[50], 6.28318548f);
}

// A domain error met by the evaluator (a pole, a root of a negative
// number), while folding constants or at a point, is told in the report and
// shown in the dialog's message before the curve number; a curve made from
// constants only, or an x, without a domain tells what it lacks.
TEST_F(CurveFormulaTest, DomainErrorsAndMissingDomainsAreReported)
{
    const struct {
        const char *formula;
        const char *message;
        const char *domain_error;
    } cases[] = {
        {"y=1/(x-1)", "0 divisionNew plot  1 ", "0 division"},
        {"y=sqrt(x-1)", "sqrt overflowNew plot  1 ", "sqrt overflow"},
        {"y=x+1/0", "0 divisionNew plot  1 ", "0 division"},
        {"y=1/0", "0 division Result= 0 New plot: 1 (Constant)", "0 division"},
        // A result beyond the float range is stored as 0 and told, folded
        // or at a point; one below the smallest normal float is 0 untold.
        {"y=exp(100)*x", "float overflowNew plot  1 ", "float overflow"},
        {"y=10**(x*20)", "float overflowNew plot  1 ", "float overflow"},
        {"y=exp(100)", "float overflow Result= 0 New plot: 1 (Constant)", "float overflow"},
        {"y=exp(-100)*x", "New plot  1 ", ""},
        {"y=exp(800)*x", "exp overflowNew plot  1 ", "exp overflow"},
        {"y=x", "New plot  1 ", ""},
        {"y=2", "Result= 2 New plot: 1 (Constant)", ""},
    };
    for (const auto &c : cases) {
        clear_data(0);
        EXPECT_STREQ(apply(c.formula, "0", "2", "5").message, c.message) << c.formula;
        clear_data(0);
        formula_x = FormulaDomain{0, 2, 3, static_cast<float *>(std::malloc(3 * sizeof(float)))};
        for (int k = 0; k < 3; ++k)
            formula_x.values[k] = static_cast<float>(k);
        char text[64], message[kFormulaMessageLen];
        std::snprintf(text, sizeof text, "%s", c.formula);
        FormulaReport report;
        EXPECT_EQ(Ard_formula_solve(text, message, report), 1) << c.formula;
        EXPECT_STREQ(report.domain_error, c.domain_error) << c.formula;
        EXPECT_EQ(report.need, FormulaNeed::Nothing) << c.formula;
        std::free(formula_x.values);
        formula_x = FormulaDomain{0, 0, 0, nullptr};
    }
    const struct {
        const char *formula;
        FormulaNeed need;
    } missing[] = {{"y=sin(x)", FormulaNeed::Domain}, {"y2=y1+y", FormulaNeed::Domain},
                   {"y=3", FormulaNeed::DomainOrCurve}, {"y4=2*pi", FormulaNeed::DomainOrCurve}};
    curve(0, {0, 1}, {1, 2});
    for (const auto &c : missing) {
        char text[64], message[kFormulaMessageLen];
        std::snprintf(text, sizeof text, "%s", c.formula);
        FormulaReport report;
        EXPECT_EQ(Ard_formula_solve(text, message, report), 0) << c.formula;
        EXPECT_EQ(report.need, c.need) << c.formula;
        EXPECT_STREQ(message, "Error: with the x operator fill the x domain editors") << c.formula;
    }
    // Naming an existing curve gives the constant its points.
    char text[] = "y1=3\0";
    char message[kFormulaMessageLen];
    FormulaReport report;
    EXPECT_EQ(Ard_formula_solve(text, message, report), 1);
    EXPECT_EQ(points(0), (P{{0, 3}, {1, 3}}));
}

TEST_F(CurveFormulaTest, ColoursCycleAndDomainOutOfRangeKeepsCurves)
{
    curve(0, {0, 1, 2}, {0, 1, 2});
    for (int i = 0; i < 6; ++i)
        solve("y=y1+1");
    std::vector<int> colours;
    for (int c = 1; c <= 6; ++c)
        colours.push_back(GRAPH[0].color[c]);
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3, 4, 0}));

    // Resampling onto a domain outside the curves: nothing created, a
    // replaced curve stays whole.
    const int before = get_plotwin_no(0);
    FormulaApplyResult r = apply("y=y1*2", "10", "20", "5");
    EXPECT_STREQ(r.message, "Error:  x domain out of range");
    EXPECT_EQ(get_plotwin_no(0), before);
    EXPECT_EQ(LASTFOR, -1);
    r = apply("y1=y1*2", "10", "20", "5");
    EXPECT_STREQ(r.message, "Error:  x domain out of range");
    EXPECT_EQ(points(0), (P{{0, 0}, {1, 1}, {2, 2}}));
    // The X filter alone can empty a result too.
    r = apply("y2=y1+y2", "5", "6", "1");
    EXPECT_STREQ(r.message, "Error:  x domain out of range");
    EXPECT_EQ(GRAPH[0].curves[1].held, 3);
}

TEST_F(CurveFormulaTest, MultiLineApplyAndDeleteLast)
{
    curve(0, {0, 1, 2}, {5, 6, 7});
    FormulaApplyResult r = apply("y=y1*2\ny=y7+1\n");
    EXPECT_STREQ(r.message, "Error: with the x operator fill the x domain editors");
    EXPECT_EQ(points(1), (P{{0, 10}, {1, 12}, {2, 14}}));
    EXPECT_STREQ(FORMULALIST, "y=y1*2\n");
    EXPECT_STREQ(algeb_formula, "y=y7+1");

    r = apply("y=y1+1\ny=y1+2");
    EXPECT_EQ(get_plotwin_no(0), 4);
    EXPECT_EQ(LASTFOR, 3);
    EXPECT_EQ(Ard_formula_delete_last(), 1);
    EXPECT_EQ(get_plotwin_no(0), 3);
    EXPECT_EQ(GRAPH[0].curves[2].held, 3);
    EXPECT_EQ(Ard_formula_delete_last(), 0);
    EXPECT_EQ(get_plotwin_no(0), 3);

    // An empty line stops the run with a message of its own; overlong
    // lines and texts are refused.
    r = apply("y=y1+3\n\ny=y1+4");
    EXPECT_STREQ(r.message, "Formula error: line 2 is too short");
    std::string longline = "y=x" + std::string(400, ' ');
    r = apply(longline.c_str(), "0", "1", "3");
    EXPECT_STREQ(r.message, "Error: formula line 1 longer than 351 characters");
    std::string longtext(5000, '\n');
    r = apply(longtext.c_str());
    EXPECT_STREQ(r.message, "Error: formula text longer than 4095 characters");
}

TEST_F(CurveFormulaTest, FullWindowRefusesToCreate)
{
    const float x[] = {0, 1}, y[] = {0, 1};
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        fill_data(0, x, y, 2, c, CURVE_DATA);
    int ok = 1;
    EXPECT_EQ(solve("y=y1+1", &ok), "No more plot stack space");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(solve("y511=y1+1", &ok), "New plot  511 ");
}

TEST_F(CurveFormulaTest, NonMonotonicTargetReadsNearestPoints)
{
    curve(0, {0, 2, 1, 3}, {0, 0, 0, 0});
    curve(1, {0, 1, 2, 3, 4}, {10, 11, 12, 13, 14});
    curve(2, {0.4f, 1.6f, 2.9f}, {1, 2, 3});
    EXPECT_EQ(solve("y4=y1+y3"), "New plot  4 ");
    EXPECT_EQ(points(3), (P{{0, 1}, {2, 2}, {1, 1}, {3, 3}}));
    EXPECT_EQ(GRAPH[0].line_off[3], 1);
    EXPECT_EQ(GRAPH[0].marker_on[3], 1);
}

TEST_F(CurveFormulaTest, MonotonicSearchGivesTheScanAnswer)
{
    // Increasing and decreasing operands with plateaus, read at abscissae
    // in order and out of order: the same values as a full scan.
    std::vector<float> ax, ay, bx, by, tx, ty;
    for (int i = 0; i < 200; ++i) {
        ax.push_back(static_cast<float>(i / 3));
        ay.push_back(static_cast<float>(i) * 0.5f);
        bx.push_back(100.0f - static_cast<float>(i) * 0.37f);
        by.push_back(static_cast<float>(i % 7));
    }
    for (int i = 0; i < 150; ++i) {
        tx.push_back(static_cast<float>(i) * 0.45f - 2);
        ty.push_back(0);
    }
    curve(0, tx, ty);
    curve(1, ax, ay);
    curve(2, bx, by);
    ASSERT_EQ(solve("y1=y2+y3"), "New plot  1 ");
    auto scan = [](const std::vector<float> &A, const std::vector<float> &V, float w, bool *out) {
        for (size_t j = 1; j < A.size(); ++j)
            if ((A[j - 1] <= w && w <= A[j]) || (A[j] <= w && w <= A[j - 1]))
                return A[j] == A[j - 1] ? V[j - 1] : V[j - 1] + (w - A[j - 1]) * ((V[j] - V[j - 1]) / (A[j] - A[j - 1]));
        *out = true;
        return 0.0f;
    };
    P expected;
    for (size_t i = 0; i < tx.size(); ++i) {
        bool out = false;
        const float a = i < ax.size() && ax[i] == tx[i] ? ay[i] : scan(ax, ay, tx[i], &out);
        const float b = i < bx.size() && bx[i] == tx[i] ? by[i] : scan(bx, by, tx[i], &out);
        if (!out)
            expected.emplace_back(tx[i], static_cast<float>(a + static_cast<double>(b)));
    }
    EXPECT_EQ(points(0), expected);
}

TEST_F(CurveFormulaTest, ExtentSkipsBreaksAndWidensByMagnitude)
{
    curve(0, {-5, -5, ARD_MISSING}, {0, 0, ARD_MISSING});
    float lim[4];
    EXPECT_EQ(Ard_curve_extent(0, -1, lim), 2);
    EXPECT_FLOAT_EQ(lim[0], -5.25f);
    EXPECT_FLOAT_EQ(lim[1], -4.75f);
    EXPECT_EQ(lim[2], 0.0f);
    EXPECT_EQ(lim[3], 0.0f);
}

}  // namespace
