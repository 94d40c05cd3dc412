// Default limits from a window's data ("Rescale" and every reader): which
// points count, the widening of a zero range, the overflow guard, a shown
// map, the change only past the current limits, and the restored
// formula-axis domain.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "draw/default_limits.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/windows.h"
#include "draw/setters.h"
#include "model/funct_domain.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Checks how a window's default limits follow from its data, by running Plot_defaults and
// Plot_defaults_with_test on one window of the global tables. A typical table row empties the
// window, puts curves in, sets known limits, makes the call and compares the result. The order
// matters, because emptying also wipes limits, map and saved domain. Since all this state is
// global, the fixture selects the window before a test and cleans up after it, and tests that
// install hooks or widget entries put those back themselves.
constexpr int kWindow = 3;
// A point is a break when both coordinates hold this value. In one coordinate alone it is an
// ordinary number: {kMissing, 4} with {2, 6} expects an X minimum of -8421.
constexpr float kMissing = -8421.0f;

struct Point {
    float x, y;
};
// The position in the list given to put becomes the curve's slot. The defaults let a table row
// name its points alone.
struct Curve {
    std::vector<Point> points;
    int type = CURVE_DATA;
    bool shown = true;
};
// Minimum and maximum for X, then for Y. The minimum can exceed the maximum, as the rows without
// counted data expect.
struct Limits {
    float xmi, xma, ymi, yma;
};

// Window kWindow, current and empty, without display; window 1 holds a
// curve far away that must never count.
class DefaultLimits : public ::testing::Test {
protected:
    // The current window is selected last because the tests mostly pass nullptr, and the calls
    // then work on the current window.
    void SetUp() override
    {
        saved_nodisplay_ = NODISPLAY;
        NODISPLAY = 1;
        empty(kWindow);
        empty(1);
        const float far = 1e6f;
        fill_data(1, &far, &far, 1, 0, CURVE_DATA);
        Ard_set_current_window(kWindow);
    }
    // NODISPLAY goes back last, so the cleaning still runs with the value the test left.
    void TearDown() override
    {
        empty(kWindow);
        empty(1);
        Ard_set_current_window(1);
        NODISPLAY = saved_nodisplay_;
    }
    // Also serves between table rows: a map shown or a domain saved by one row would otherwise
    // change the limits or domains of the next.
    static void empty(int w)
    {
        clear_data(w);
        GraphWindow &g = GRAPH[w];
        g.mapping.shown = 0;
        g.contour.xmin = g.contour.xmax = g.contour.ymin = g.contour.ymax = 0;
        for (AxisSettings &a : g.axis)
            a.type = AXIS_LINEAR;
        g.xmin = g.xmax = g.ymin = g.ymax = 0;
        g.DOMAINX1 = g.DOMAINX2 = g.DOMAINY1 = g.DOMAINY2 = kMissing;
        funct_domain_save[w] = FunctDomainSave{};
    }
    // Fills slots from 0 upwards without clearing higher ones, so a row with fewer curves than the
    // one before relies on empty having run first. An empty list leaves the window without data.
    static void put(const std::vector<Curve> &curves)
    {
        int slot = 0;
        for (const Curve &c : curves) {
            std::vector<float> x, y;
            for (const Point &p : c.points) {
                x.push_back(p.x);
                y.push_back(p.y);
            }
            fill_data(kWindow, x.data(), y.data(), static_cast<int>(x.size()), slot, c.type);
            GRAPH[kWindow].shown[slot] = c.shown ? 1 : 0;
            ++slot;
        }
    }
    static void set_limits(const Limits &l) { xplot_limit(kWindow, l.xmi, l.xma, l.ymi, l.yma); }
    // The window's limits and its stored defaults are exactly e.
    static ::testing::AssertionResult limits_are(const Limits &e)
    {
        // The comparison is exact, without tolerance, and a NaN in any limit fails it because NaN
        // differs from everything. The window's own limits and the stored defaults must both
        // match; the message names the first set that does not.
        const GraphWindow &g = GRAPH[kWindow];
        const Limits shown{g.xmin, g.xmax, g.ymin, g.ymax};
        const Limits stored{xmiDef[kWindow], xmaDef[kWindow], ymiDef[kWindow], ymaDef[kWindow]};
        for (const Limits *l : {&shown, &stored})
            if (l->xmi != e.xmi || l->xma != e.xma || l->ymi != e.ymi || l->yma != e.yma)
                return ::testing::AssertionFailure()
                       << (l == &shown ? "window limits " : "default limits ") << l->xmi << " " << l->xma << " "
                       << l->ymi << " " << l->yma << ", expected " << e.xmi << " " << e.xma << " " << e.ymi << " "
                       << e.yma;
        return ::testing::AssertionSuccess();
    }

protected:
    int saved_nodisplay_ = 0;
};

TEST_F(DefaultLimits, ComputedFromTheShownCurvesAndTheMap)
{
    // With nothing counted, the minimum is expected at half and the maximum at -half, an inverted
    // range. The row from -3e38 to 3e38 is halved too: its span of 6e38 exceeds FLT_MAX, about
    // 3.4e38, so it becomes -1.5e38 to 1.5e38.
    const float half = FLT_MAX / 2;
    struct Case {
        const char *name;
        std::vector<Curve> curves;
        bool map;   // a shown map displayed over X 0..5, Y -1..1.5
        Limits expect;
    };
    // A zero range widens by 5 % of the value's size on both sides: 10 gives 9.5 to 10.5, and 7
    // gives 6.65 to 7.35. For -10 the lower limit must still be the smaller, -10.5. At 0 the 5 %
    // is nothing, so the range stays zero. In a vector field the points at index 1 and 3 count,
    // here (1,2) and (3,5).
    const Case cases[] = {
        {"one point at 10", {{{{10, 10}}}}, false, {9.5f, 10.5f, 9.5f, 10.5f}},
        {"one point at -10", {{{{-10, -10}}}}, false, {-10.5f, -9.5f, -10.5f, -9.5f}},
        {"one point at 0 keeps a zero range", {{{{0, 0}}}}, false, {0, 0, 0, 0}},
        {"a zero range on Y only", {{{{2, 7}, {4, 7}}}}, false, {2, 4, 6.65f, 7.35f}},
        {"no data: the halved extremes", {}, false, {half, -half, half, -half}},
        {"breaks do not count", {{{{1, 2}, {kMissing, kMissing}, {3, 5}}}}, false, {1, 3, 2, 5}},
        {"one missing coordinate counts", {{{{kMissing, 4}, {2, 6}}}}, false, {kMissing, 2, 4, 6}},
        {"several curves", {{{{1, 5}}}, {{{-3, 2}, {4, 0}}}}, false, {-3, 4, 0, 5}},
        {"a hidden curve does not count", {{{{1, 1}, {2, 2}}}, {{{50, 50}}, CURVE_DATA, false}}, false, {1, 2, 1, 2}},
        {"vector field: the second point of each pair",
         {{{{100, 100}, {1, 2}, {200, -200}, {3, 5}}, CURVE_VECTOR}}, false, {1, 3, 2, 5}},
        {"vector field of one point: nothing", {{{{100, 100}}, CURVE_VECTOR}}, false, {half, -half, half, -half}},
        {"a shown map widens", {{{{1, 1}, {2, 2}}}}, true, {0, 5, -1, 2}},
        {"a shown map alone", {}, true, {0, 5, -1, 1.5f}},
        {"a range past the float limit is halved", {{{{-3e38f, 0}, {3e38f, 1}}}}, false, {-1.5e38f, 1.5e38f, 0, 1}},
        {"infinite and undefined points do not count",
         {{{{1, 2}, {INFINITY, 3}, {4, -INFINITY}, {NAN, 9}, {3, 5}}}}, false, {1, 3, 2, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empty(kWindow);
        put(c.curves);
        if (c.map) {
            GraphWindow &g = GRAPH[kWindow];
            g.mapping.shown = 1;
            g.contour.xmin = 0, g.contour.xmax = 5, g.contour.ymin = -1, g.contour.ymax = 1.5f;
        }
        // No row expects these limits, so a call that left the window unchanged would fail.
        set_limits({-7, 7, -7, 7});
        Plot_defaults(nullptr);
        EXPECT_TRUE(limits_are(c.expect));
        EXPECT_EQ(windownum, kWindow);
    }
}

TEST_F(DefaultLimits, WithTestChangesAllFourOnlyWhenDataReachOutside)
{
    const Limits current{0, 10, 0, 10};
    struct Case {
        const char *name;
        std::vector<Point> points;
        Limits expect;   // the window's limits afterwards
    };
    // Data exactly on a limit count as inside. One side exceeded replaces all four limits: with X
    // reaching 12, Y also shrinks from 0..10 to 3..6.
    const Case cases[] = {
        {"inside", {{2, 3}, {5, 6}}, current},
        {"on the limits", {{0, 0}, {10, 10}}, current},
        {"past X max", {{2, 3}, {12, 6}}, {2, 12, 3, 6}},
        {"below X min", {{-1, 3}, {5, 6}}, {-1, 5, 3, 6}},
        {"past Y max", {{2, 3}, {5, 11}}, {2, 5, 3, 11}},
        {"below Y min", {{2, -1}, {5, 6}}, {2, 5, -1, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empty(kWindow);
        put({{c.points}});
        set_limits(current);
        Plot_defaults_with_test(nullptr);
        const GraphWindow &g = GRAPH[kWindow];
        EXPECT_FLOAT_EQ(g.xmin, c.expect.xmi);
        EXPECT_FLOAT_EQ(g.xmax, c.expect.xma);
        EXPECT_FLOAT_EQ(g.ymin, c.expect.ymi);
        EXPECT_FLOAT_EQ(g.ymax, c.expect.yma);
        // The defaults are stored whether or not they were applied.
        EXPECT_FLOAT_EQ(xmiDef[kWindow], c.points[0].x);
        // Each row lists its lower left point first, so the first x is the minimum and the second
        // y the maximum.
        EXPECT_FLOAT_EQ(ymaDef[kWindow], c.points[1].y);
    }
}

TEST_F(DefaultLimits, ASavedFormulaDomainIsRestoredOnce)
{
    for (void (*defaults)(void *) : {Plot_defaults, Plot_defaults_with_test}) {
        empty(kWindow);
        put({{{{1, 1}, {2, 2}}}});
        GraphWindow &g = GRAPH[kWindow];
        // The order is flag, X1, X2, Y1, Y2. The emptied window has limits of 0 and the data span
        // 1 to 2, so the variant with the test finds data outside too.
        funct_domain_save[kWindow] = {1, 0.5f, 4, -2, 8};
        defaults(nullptr);
        EXPECT_EQ(funct_domain_save[kWindow].flag, 0);
        EXPECT_EQ(g.DOMAINX1, 0.5f);
        EXPECT_EQ(g.DOMAINX2, 4.0f);
        EXPECT_EQ(g.DOMAINY1, -2.0f);
        EXPECT_EQ(g.DOMAINY2, 8.0f);
        // Without a saved domain the domains stay.
        g.DOMAINX1 = 9;
        // The flag is 0 by now. A second restore would show, as it would put 0.5 back over the 9.
        defaults(nullptr);
        EXPECT_EQ(g.DOMAINX1, 9.0f);
    }
}

// What the axis dialog is told: its limit fields only after a drawn
// change, its domain fields when a saved domain comes back; nothing of the
// limit fields without a display.
TEST_F(DefaultLimits, RefreshesOfTheAxisDialog)
{
    // Static, because the hook lambdas capture nothing and could not reach ordinary locals.
    static int limits, domains;
    const ShellHooks saved = shell_hooks;
    shell_hooks.refresh_axis_limits = [] { ++limits; };
    shell_hooks.refresh_axis_domain = [] { ++domains; };
    struct Case {
        const char *name;
        int nodisplay;
        void (*defaults)(void *);
        Point data;
        bool saved_domain;
        int want_limits, want_domains;
    };
    // The last row expects a domain refresh with NODISPLAY set: unlike the limit fields, the
    // domain fields are refreshed without a display.
    const Case cases[] = {
        {"rescale", 0, Plot_defaults, {5, 5}, false, 1, 0},
        {"with test, data inside", 0, Plot_defaults_with_test, {5, 5}, false, 0, 0},
        {"with test, data outside", 0, Plot_defaults_with_test, {50, 5}, false, 1, 0},
        {"rescale without display", 1, Plot_defaults, {5, 5}, false, 0, 0},
        {"with test without display", 1, Plot_defaults_with_test, {50, 5}, false, 0, 0},
        {"a saved domain", 1, Plot_defaults, {5, 5}, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empty(kWindow);
        put({{{c.data}}});
        set_limits({0, 10, 0, 10});
        if (c.saved_domain)
            funct_domain_save[kWindow] = {1, 0.5f, 4, -2, 8};
        NODISPLAY = c.nodisplay;
        // Reset right before the call, so that refreshes caused by the row's own preparation are
        // not counted.
        limits = domains = 0;
        c.defaults(nullptr);
        EXPECT_EQ(limits, c.want_limits);
        EXPECT_EQ(domains, c.want_domains);
    }
    NODISPLAY = 1;
    // The hooks must be restored here, since TearDown does not touch them and later tests would
    // keep counting into these lambdas.
    shell_hooks = saved;
}

// The drawing area of a plot window names the window to rescale.
TEST_F(DefaultLimits, TheWidgetNamesTheWindow)
{
    put({{{{3, 4}, {5, 6}}}});
    int area = 0;   // stands for the window's drawing-area widget
    auto *widget = reinterpret_cast<_WidgetRec *>(&area);
    mainplotwindow[kWindow].drawing_area = widget;
    xplot_windows[kWindow] = 0x5151;
    // Moves away from the window under test, so that finding kWindow current afterwards proves the
    // widget selected it.
    Ard_set_current_window(1);
    Plot_defaults(widget);
    EXPECT_EQ(windownum, kWindow);
    EXPECT_TRUE(limits_are({3, 5, 4, 6}));
    // A widget of no plot window keeps the current window.
    Ard_set_current_window(1);
    // This address matches no drawing area entered above, so window 1 must stay current.
    int other = 0;
    Plot_defaults_with_test(&other);
    EXPECT_EQ(windownum, 1);
    // The entry points at a local variable and must not outlive this test.
    mainplotwindow[kWindow].drawing_area = nullptr;
    xplot_windows[kWindow] = 0;
}

}  // namespace
