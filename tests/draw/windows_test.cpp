// Window numbers, drawing-target set-up, proportions, content tests and
// annotation-only windows.
#include "window_fixture.h"

#include "draw/device.h"

#include <cfloat>
#include <cmath>

using Windows = WindowTest;

// A window number counts as taken while its entry in xplot_windows is not 0. Numbers start at 1,
// and the loops here leave entry 0 alone.
TEST_F(Windows, NumberAllocation)
{
    EXPECT_EQ(new_windownum(), 1);
    EXPECT_EQ(nr_windownum(), 0);
    xplot_windows[1] = 101;
    xplot_windows[2] = 102;
    xplot_windows[4] = 104;
    // The lowest free number is given out, so the gap at 3 is filled before 5.
    EXPECT_EQ(new_windownum(), 3);
    EXPECT_EQ(nr_windownum(), 3);
    for (int n = 1; n < ARD_MAXWIN; ++n)
        xplot_windows[n] = 100 + n;
    // With every number taken the answer is -1, which a caller must test before using it as an
    // index.
    EXPECT_EQ(new_windownum(), -1);
    EXPECT_EQ(nr_windownum(), 11);
}

TEST_F(Windows, LookupAndCurrentWindow)
{
    xplot_windows[3] = 503;
    LocalWindow target;
    Ard_attach_window_target(3, &target);
    // This lookup changes nothing: gra_win_info still points to local_win afterwards.
    EXPECT_EQ(get_windownumNofind(503), 3);
    EXPECT_EQ(get_windownumNofind(999), -1);
    EXPECT_EQ(get_windownumNofind(0), -1);   // a free number is no window
    EXPECT_EQ(gra_win_info, &local_win);
    // An unknown window leaves the current one as it was.
    set_windownum(999);
    EXPECT_EQ(windownum, 1);
    // A known window switches the number, the record pointer and the drawing target together.
    set_windownum(503);
    EXPECT_EQ(windownum, 3);
    EXPECT_EQ(GRWIN, &GRAPH[3]);
    EXPECT_EQ(gra_win_info, &target);
    gra_win_info = &local_win;
    // Although it reads like a query, this call also redirects gra_win_info to the window's
    // target.
    EXPECT_EQ(get_windownum(503), 3);
    EXPECT_EQ(gra_win_info, &target);
    // The target is a local variable, so the global pointer is moved off it before the test ends.
    gra_win_info = &local_win;
}

namespace {

// The first pair holds limits in data units and the second the same limits in plot space, which is
// log10 of the data on a logarithmic axis.
struct Frame {
    float lo, hi, ps_lo, ps_hi;
};

Frame x_frame(int window, double x0, double x1)
{
    LocalWindow L;
    // The corners are passed as x, y, x, y. The y range is fixed at 0..1 because only x is
    // examined, and the axis settings come from the window's record, which must be filled
    // beforehand.
    Ard_init_window(&L, x0, 0, x1, 1, window);
    return {L.low_x, L.high_x, L.ps_low_x, L.ps_high_x};
}

}  // namespace

TEST_F(Windows, LogAxisLimits)
{
    GRAPH[1].axis[AXIS_X].type = AXIS_LOG;
    GRAPH[1].fit_frame = 0;
    // Limits of 0 or less have no logarithm and are replaced by 0.1..0.2, which is -1 to about
    // -0.699 in plot space.
    Frame f = x_frame(1, -5, 0);
    EXPECT_FLOAT_EQ(f.lo, 0.1f);
    EXPECT_FLOAT_EQ(f.hi, 0.2f);
    EXPECT_FLOAT_EQ(f.ps_lo, -1.0f);
    EXPECT_NEAR(f.ps_hi, -0.699, 1e-3);

    GRAPH[1].fit_frame = 1;   // widened in plot space, data follow
    f = x_frame(1, 1, 100);
    // The exponents 0..2 are widened by 5 percent of their span on each side, which is 0.1.
    EXPECT_FLOAT_EQ(f.ps_lo, -0.1f);
    EXPECT_FLOAT_EQ(f.ps_hi, 2.1f);
    EXPECT_NEAR(f.lo, std::pow(10.0, -0.1), 1e-6);
}

TEST_F(Windows, LinearFitFrameMargins)
{
    struct Case {
        // A single value is widened by half its size, so 3 gives 1.5..4.5, but 0.2 is widened by
        // 0.5, giving -0.3..0.7.
        float data, lo, hi;
    } degenerate[] = {{3, 1.5f, 4.5f}, {0.2f, -0.3f, 0.7f}, {-8, -12, -4}};
    for (const Case &c : degenerate) {
        SCOPED_TRACE(c.data);
        // The bound box is reset so that each case starts from its own data.
        Ard_reset_bound_box();
        float x[] = {c.data, c.data}, y[] = {1, 2};
        fill_data(1, x, y, 2, 0, CURVE_DATA);
        Frame f = x_frame(1, 3, 3);   // equal limits: the curves' range
        EXPECT_FLOAT_EQ(f.ps_lo, c.lo);
        EXPECT_FLOAT_EQ(f.ps_hi, c.hi);
        EXPECT_FLOAT_EQ(f.lo, c.lo);
        EXPECT_FLOAT_EQ(f.hi, c.hi);
    }
    // Different limits get a margin of 5 percent on each side, here 0.5.
    Frame f = x_frame(1, 0, 10);
    EXPECT_FLOAT_EQ(f.lo, -0.5f);
    EXPECT_FLOAT_EQ(f.hi, 10.5f);
}

TEST_F(Windows, ReversedLimitsTakeTheBoundBoxAndFillExtraction)
{
    float x[] = {2, 6}, y[] = {-1, 3};
    fill_data(1, x, y, 2, 0, CURVE_DATA);
    // With fitting off no margin is added, so the limits can be compared exactly with the curve's
    // range.
    GRAPH[1].fit_frame = 0;
    LocalWindow L;
    Ard_init_window(&L, 9, 9, 1, 1, 1);
    EXPECT_EQ(L.low_x, 2.0f);
    EXPECT_EQ(L.high_x, 6.0f);
    EXPECT_EQ(L.low_y, -1.0f);
    EXPECT_EQ(L.high_y, 3.0f);
    // The extraction box is filled from index 1 in the order low x, low y, high x, high y.
    EXPECT_EQ(BOX_EXTR[1], 2.0f);
    EXPECT_EQ(BOX_EXTR[2], -1.0f);
    EXPECT_EQ(BOX_EXTR[3], 6.0f);
    EXPECT_EQ(BOX_EXTR[4], 3.0f);
}

TEST_F(Windows, EmptyBoundBoxStaysWithinFloatRange)
{
    LocalWindow L;
    // There is no curve here and the limits are equal, so neither source gives a usable range, yet
    // the result must stay finite.
    Ard_init_window(&L, 0, 0, 0, 0, 1);
    EXPECT_TRUE(std::isfinite(L.ps_low_x));
    EXPECT_TRUE(std::isfinite(L.ps_high_y));
}

TEST_F(Windows, TimeAxisLimitsBecomeDecimal)
{
    GRAPH[1].axis[AXIS_X].type = AXIS_TIME;
    GRAPH[1].fit_frame = 0;
    Frame f = x_frame(1, 1.3, 2.15);   // packed 1:30 .. 2:15
    EXPECT_NEAR(f.ps_lo, 1.5, 1e-4);
    EXPECT_NEAR(f.ps_hi, 2.25, 1e-4);
    // On a time axis the data limits are converted as well, so both pairs hold the same decimal
    // values.
    EXPECT_EQ(f.lo, f.ps_lo);
}

TEST_F(Windows, FormulaAxisDomains)
{
    GraphWindow &g = GRAPH[1];
    g.fit_frame = 0;
    g.axis[AXIS_X].type = AXIS_FORMULA;
    g.DOMAINX1 = 1;
    g.DOMAINX2 = 4;
    Frame f = x_frame(1, 10, 20);   // a valid domain is the plot-space range
    EXPECT_EQ(f.ps_lo, 1.0f);
    EXPECT_EQ(f.ps_hi, 4.0f);
    // The domain replaces only the plot-space range, and the data limits stay as they were passed
    // in.
    EXPECT_EQ(f.lo, 10.0f);
    EXPECT_EQ(g.axis[AXIS_X].type, AXIS_FORMULA);

    g.DOMAINX1 = 5;
    g.DOMAINX2 = 2;   // reversed: reset, then the formula decides
    // The returned frame is ignored, because this call is made for its effect on the stored
    // domain.
    x_frame(1, 10, 20);
    EXPECT_EQ(g.DOMAINX1, ARD_MISSING);
    EXPECT_EQ(g.DOMAINX2, ARD_MISSING);
}

TEST_F(Windows, ProportionArithmetic)
{
    // W and H are the present size, and a:b is the wanted ratio. A size near the ratio is left
    // alone, as 500 x 260 is for 2:1, and so is a ratio with a 0 in it.
    struct Case {
        int W, H, a, b;
        int changed, w, h;
    } cases[] = {
        {400, 600, 1, 1, 1, 600, 600},  {500, 500, 2, 1, 1, 700, 350},
        {500, 260, 2, 1, 0, 0, 0},      {600, 400, 1, 2, 1, 300, 600},
        {300, 700, 1, 2, 0, 0, 0},      {800, 800, 1, 1, 0, 0, 0},
        {200, 100, 3, 1, 1, 600, 300},  {500, 500, 0, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " " << c.a << ":" << c.b);
        int w = 0, h = 0;
        EXPECT_EQ(xplot_proportion_size(c.W, c.H, c.a, c.b, &w, &h), c.changed);
        // The size is compared only after a change, so the zeros in the other rows are not
        // checked.
        if (c.changed) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST_F(Windows, ContentTests)
{
    put_curve(2, 4);
    put_curve(2, 5);
    // Slot 5 still holds its curve but is hidden, which is the one case that counts as a mask
    // curve.
    GRAPH[2].shown[5] = 0;
    float x[] = {ARD_MISSING, 1}, y[] = {ARD_MISSING, 1};
    fill_data(2, x, y, 2, 6, CURVE_DATA);
    // Slot 6 starts with a missing point, so it counts as a shown curve but fails the last test.
    // Slot 7 is empty, and 512 and -1 must give 0 without being used as an index.
    struct Case {
        int c, just, mask, curve, majic;
    } cases[] = {{4, 1, 0, 1, 1}, {5, 1, 1, 0, 0}, {6, 1, 0, 1, 0}, {7, 0, 0, 0, 0},
                 {512, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(is_just_a_curve(c.c, 2), c.just);
        EXPECT_EQ(is_a_maskcurve(c.c, 2), c.mask);
        EXPECT_EQ(is_a_curve(c.c, 2), c.curve);
        EXPECT_EQ(is_a_curveMAJIC(c.c, 2), c.majic);
    }
}

TEST_F(Windows, NothingToDraw)
{
    EXPECT_EQ(nothing_to_draw(1), 1);
    // The slots before 40 are free, so the search must not stop at the first free one.
    GRAPH[1].annot[40].kind = ANNOT_LEGEND;   // even a legend text counts
    EXPECT_EQ(nothing_to_draw(1), 0);
    GRAPH[1].annot[40].kind = ARD_FREE;
    GRAPH[1].polar.drawn = 1;
    EXPECT_EQ(nothing_to_draw(1), 0);
    GRAPH[1].polar.drawn = 0;
    // Each kind of content is set alone and then cleared, so that every result depends on one
    // cause.
    GRAPH[1].bar.x2 = 0.5f;
    EXPECT_EQ(is_rainbow_box(1), 1);
    EXPECT_EQ(nothing_to_draw(1), 0);
    GRAPH[1].bar.x2 = 0;
    GRAPH[1].box.x2 = 0.5f;   // a boxed scale counts only with labels shown
    EXPECT_EQ(is_rainbow_box(1), 0);
    GRAPH[1].box_labels.shown = 1;
    GRAPH[1].box_labels.count = 2;
    EXPECT_EQ(is_rainbow_box(1), 1);
    // The colour scale is cleared first, so that the curve alone accounts for the last result.
    GRAPH[1].box = ColourScalePlacement{};
    GRAPH[1].box_labels = ColourScaleLabels{};
    put_curve(1, 0);
    EXPECT_EQ(nothing_to_draw(1), 0);
}

TEST_F(Windows, AnnotationOnlyWindow)
{
    put_curve(1, 0);
    xplot_title(1, "Data");
    xplot_init_empty_window(1);   // has a curve: unchanged
    EXPECT_STREQ(GRAPH[1].title, "Data");

    // Window 2 has no content, so the call gives it a bare 0..1 frame without margins.
    xplot_init_empty_window(2);
    const GraphWindow &g = GRAPH[2];
    EXPECT_STREQ(g.title, "@Annotation window");
    EXPECT_EQ(g.xmin, 0.0f);
    EXPECT_EQ(g.xmax, 1.0f);
    EXPECT_EQ(g.ymax, 1.0f);
    EXPECT_EQ(g.frame, 0);
    EXPECT_EQ(g.fit_frame, 0);
    EXPECT_EQ(g.axis[AXIS_X].grid, 12);
    EXPECT_EQ(g.axis[AXIS_Y].tick_step, 0.0f);
    EXPECT_STREQ(g.xunits, "");
    EXPECT_EQ(Bound_box[2], 1.0f);
    EXPECT_EQ(RealComputedSurface[2].mapped_high, 256.0f);

    // The forced call takes over window 1 although it still has the curve that stopped the plain
    // call.
    xplot_init_empty_window_force(1);
    EXPECT_STREQ(GRAPH[1].title, "@Annotation window");
}
