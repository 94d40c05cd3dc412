// What the pointer tools do with a gesture, without a display: which
// dragged boxes count, the clear zone's point removal, zooming to a box,
// positions by coordinate mode, and the value file's lines.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/device.h"
#include "xdevice/pointer_tools.h"
#include "draw/setters.h"
#include "model/funct_domain.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The one window slot these tests pass to the tools; the fixture empties it before and after each
// of its tests, so they must not put data in another slot.
constexpr int kWindow = 4;
// Marks a gap when it stands in both coordinates of a point, and is what a domain bound holds once
// a zoom has unset it. The tests compare it exactly, so it has to equal the value the library
// uses.
constexpr float M = -8421.0f;

TEST(PointerTools, BoxAcceptance)
{
    struct Case {
        int x0, y0, x1, y1;
        int want;
    };
    // Both sides must be non-zero and at least one must exceed 20 pixels: 20 x 20 is refused while
    // 21 x 1 is accepted.
    const Case cases[] = {
        {100, 100, 115, 115, 0},   // 15 x 15: too small
        {100, 100, 200, 100, 0},   // 100 x 0: flat
        {100, 100, 100, 200, 0},   // 0 x 100: flat
        {100, 100, 120, 120, 0},   // 20 x 20: still too small
        {100, 100, 121, 101, 1},   // wide enough in one direction
        {100, 100, 101, 121, 1},
        {300, 250, 100, 100, 1},   // right to left
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Ard_box_accepted(c.x0, c.y0, c.x1, c.y1), c.want) << c.x0 << "," << c.y0 << " " << c.x1 << ","
                                                                  << c.y1;
        EXPECT_EQ(Ard_box_accepted(c.x1, c.y1, c.x0, c.y0), c.want) << "reversed";
    }
    // The first two values are one float step apart, about 1.2e-7, so they are not equal, yet the
    // box is refused for being too thin relative to its values, however wide the other pair is.
    EXPECT_EQ(Ard_box_relative_ok(1.0f, 1.0000001f, 0, 5), 0);
    EXPECT_EQ(Ard_box_relative_ok(1.0f, 2.0f, 0, 5), 1);
    EXPECT_EQ(Ard_box_relative_ok(0, 0, 0, 0), 1);   // 0 / 0 is no number: passes
}

// A click (both points alike), a drag back to its start, a flat drag and
// a real drag, for each shape: only a text and a mark are placed by every
// gesture.
TEST(PointerTools, WhatAGestureGivesEachShape)
{
    struct Case {
        const char *what;
        int x0, y0, x1, y1;
        int text, mark, line, arrow, box;
    };
    // A line or an arrow needs its ends to differ in either direction, a box in both. From (120,
    // 80) to (121, 80) gives a line but no box; no minimum of 20 pixels applies here.
    const Case cases[] = {
        {"a click", 120, 80, 120, 80, 1, 1, 0, 0, 0},
        {"a drag back to its start", 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"one pixel right", 120, 80, 121, 80, 1, 1, 1, 1, 0},
        {"flat, down only", 120, 80, 120, 200, 1, 1, 1, 1, 0},
        {"one pixel each way", 120, 80, 121, 81, 1, 1, 1, 1, 1},
        {"right to left, upwards", 300, 250, 100, 100, 1, 1, 1, 1, 1},
        {"negative coordinates", -5, -5, -5, -5, 1, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This array and the next are matched by index, so a new shape goes at the same place in
        // both and raises the loop's bound.
        const int want[] = {c.text, c.mark, c.line, c.arrow, c.box};
        const int shapes[] = {PLACE_TEXT, PLACE_MARK, PLACE_LINE, PLACE_ARROW, PLACE_BOX};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(Ard_gesture_places(shapes[k], c.x0, c.y0, c.x1, c.y1), want[k]) << "shape " << k;
            EXPECT_EQ(Ard_gesture_places(shapes[k], c.x1, c.y1, c.x0, c.y0), want[k]) << "shape " << k << " reversed";
        }
    }
}

// Runs each test on a global window, so everything a test may change there has to be put back: the
// curves by clearing, the axes, saved domain and display flag by restoring.
class PointerToolsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_nodisplay_ = NODISPLAY;
        // Set before the first library call, so that filling, clearing and zooming all run without
        // a display.
        NODISPLAY = 1;
        clear_data(kWindow);
        funct_domain_save[kWindow] = FunctDomainSave{};
        for (int k = 0; k < 3; ++k)
            saved_axes_[k] = GRAPH[kWindow].axis[k];
    }
    void TearDown() override
    {
        clear_data(kWindow);
        for (int k = 0; k < 3; ++k)
            GRAPH[kWindow].axis[k] = saved_axes_[k];
        funct_domain_save[kWindow] = FunctDomainSave{};
        NODISPLAY = saved_nodisplay_;
    }
    // Takes a flat list x, y, x, y and fills one curve slot from it. The loop stops when no full
    // pair is left, so an odd last value is dropped.
    static void put(int slot, const std::vector<float> &xy)
    {
        std::vector<float> x, y;
        for (size_t k = 0; k + 1 < xy.size(); k += 2) {
            x.push_back(xy[k]);
            y.push_back(xy[k + 1]);
        }
        fill_data(kWindow, x.data(), y.data(), static_cast<int>(x.size()), slot, CURVE_DATA);
    }
    // Flattens the drawn points back into the layout put() takes, so a test can compare input and
    // result as plain vectors.
    static std::vector<float> points(int slot)
    {
        const CurveData &d = GRAPH[kWindow].curves[slot];
        std::vector<float> out;
        for (int k = 0; k < d.drawn; ++k) {
            out.push_back(d.X[k]);
            out.push_back(d.Y[k]);
        }
        return out;
    }
    int saved_nodisplay_ = 0;
    AxisSettings saved_axes_[3];
};

TEST_F(PointerToolsWindow, ClearZoneRemovesInsidePointsAndJoinsTheRest)
{
    struct Case {
        const char *what;
        std::vector<float> in;
        float box[4];               // xmin, xmax, ymin, ymax
        std::vector<float> want;    // empty: the curve is cleared
    };
    // A point is dropped if it lies in the box or equals the last one kept. In the repeated gap
    // case 5,5 goes, which leaves three gaps in a row, and only the first survives between 1,1 and
    // 9,9. A curve left with nothing but its leading gap counts as empty.
    const Case cases[] = {
        {"middle three of five", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, {1.5f, 4.5f, 0, 10}, {1, 1, 5, 5}},
        {"all cleared", {1, 1, 2, 2, 3, 3}, {0, 10, 0, 10}, {}},
        {"a repeated point goes even when missed", {1, 1, 1, 1, 2, 2}, {50, 60, 50, 60}, {1, 1, 2, 2}},
        {"a leading gap stays first", {M, M, 1, 1, 5, 5, 9, 9}, {4, 6, 4, 6}, {M, M, 1, 1, 9, 9}},
        {"a leading gap alone clears", {M, M, 1, 1, 2, 2}, {0, 5, 0, 5}, {}},
        {"a half-missing point does not lead", {M, 3, 1, 1, 7, 7}, {6, 8, 6, 8}, {1, 1}},
        {"a repeated gap goes", {1, 1, M, M, 5, 5, M, M, M, M, 9, 9}, {4, 6, 4, 6}, {1, 1, M, M, 9, 9}},
        {"the box edges count as inside", {1, 1, 2, 2, 3, 3}, {2, 3, 2, 3}, {1, 1}},
    };
    for (const Case &c : cases) {
        put(0, c.in);
        put(1, {100, 100, 200, 200});   // outside every box: unchanged
        Ard_clear_zone(kWindow, c.box[0], c.box[1], c.box[2], c.box[3]);
        const GraphWindow &g = GRAPH[kWindow];
        if (c.want.empty()) {
            EXPECT_EQ(g.curve_type[0], CURVE_NONE) << c.what;
            EXPECT_EQ(g.exist[0], 0) << c.what;
            EXPECT_EQ(g.curves[0].X, nullptr) << c.what;
        } else {
            EXPECT_EQ(points(0), c.want) << c.what;
            // The stored count must shrink together with the drawn count, or later code would
            // still see the removed points.
            EXPECT_EQ(g.curves[0].held, g.curves[0].drawn) << c.what;
        }
        EXPECT_EQ(points(1), (std::vector<float>{100, 100, 200, 200})) << c.what;
        // Empties both slots, so the next case does not start from this one's curves; curve 1 is
        // therefore filled anew on every pass.
        clear_data(kWindow);
    }
}

TEST_F(PointerToolsWindow, ClearZoneLeavesHiddenCurvesAlone)
{
    put(0, {1, 1, 2, 2});
    // Both points lie inside the box used below, so only this flag keeps them from being removed.
    GRAPH[kWindow].shown[0] = 0;
    Ard_clear_zone(kWindow, 0, 10, 0, 10);
    GRAPH[kWindow].shown[0] = 1;
    EXPECT_EQ(points(0), (std::vector<float>{1, 1, 2, 2}));
}

TEST_F(PointerToolsWindow, ZoomClampsAndSavesAFormulaDomainOnce)
{
    put(0, {0, 0, 10, 10});
    // The four numbers after the 1 are limits, x 2 to 8 and y 1 to 9, and the next four are the
    // wanted box, x 0 to 5 and y 3 to 20. Their overlap is x 2 to 5 and y 3 to 9.
    Ard_zoom_to(kWindow, 1, 2, 8, 1, 9, 0, 5, 3, 20, 1.0);
    const GraphWindow &g = GRAPH[kWindow];
    EXPECT_FLOAT_EQ(g.xmin, 2);
    EXPECT_FLOAT_EQ(g.xmax, 5);
    EXPECT_FLOAT_EQ(g.ymin, 3);
    EXPECT_FLOAT_EQ(g.ymax, 9);
    EXPECT_EQ(funct_domain_save[kWindow].flag, 0);

    // A formula axis of both variables: the domains are saved once and unset.
    static int refreshed;
    // The counter is static because the hook below captures nothing and could not reach an
    // ordinary local. A static outlives the test, hence the reset for repeated runs.
    refreshed = 0;
    // The hooks are global and the fixture does not restore them, so this copy must be put back
    // before the test ends.
    const ShellHooks saved = shell_hooks;
    shell_hooks.axis_formula_uses_xy = [](const char *) { return 1; };
    shell_hooks.refresh_axis_domain = [] { ++refreshed; };
    GraphWindow &w = GRAPH[kWindow];
    w.axis[AXIS_X].type = AXIS_FORMULA;
    std::snprintf(w.axis[AXIS_X].formula, sizeof w.axis[AXIS_X].formula, "x*y");
    w.DOMAINX1 = 1, w.DOMAINX2 = 2, w.DOMAINY1 = 3, w.DOMAINY2 = 4;
    Ard_zoom_to(kWindow, 0, 0, 0, 0, 0, 1, 2, 1, 2, 1.0);
    // A changed bound before the second zoom shows that the first save wins: x1 must stay 1 and
    // not become 7, while the bound itself is unset again.
    w.DOMAINX1 = 7;
    Ard_zoom_to(kWindow, 0, 0, 0, 0, 0, 1, 2, 1, 2, 1.0);
    shell_hooks = saved;
    const FunctDomainSave &f = funct_domain_save[kWindow];
    EXPECT_EQ(f.flag, 1);
    EXPECT_EQ(f.x1, 1);
    EXPECT_EQ(f.x2, 2);
    EXPECT_EQ(f.y1, 3);
    EXPECT_EQ(f.y2, 4);
    EXPECT_EQ(w.DOMAINX1, M);
    EXPECT_EQ(w.DOMAINY2, M);
    // The refresh runs on both zooms, although the domains are saved only on the first.
    EXPECT_EQ(refreshed, 2);
}

// A target with the plot area (70, 60)-(502, 442).
LocalWindow target()
{
    LocalWindow T;
    // The area is 432 wide and 382 high, so its middle is the pixel (286, 251), which the tests
    // below expect to give 0.5 and 0.5.
    T.left = 70, T.top = 60, T.right = 502, T.bottom = 442;
    return T;
}

TEST(PointerToolsPlacement, ModeZeroGivesFractionsOfThePlotArea)
{
    LocalWindow T = target();
    float X = -1, Y = -1;
    ASSERT_EQ(Ard_place_point(kWindow, &T, 0, 502, 60, &X, &Y), 1);   // right edge, top edge
    EXPECT_EQ(X, 1.0f);
    EXPECT_EQ(Y, 0.0f);
    // Y grows downwards from the top edge: (442 - 60) / 382 is 1.
    ASSERT_EQ(Ard_place_point(kWindow, &T, 0, 70, 442, &X, &Y), 1);
    EXPECT_EQ(X, 0.0f);
    EXPECT_EQ(Y, 1.0f);

    // An arrow's tail is its start one unit left and up.
    float X1, Y1, X2, Y2;
    // The tail gives (71 - 1 - 70) / 432 = 0, while the head is not shifted: (286 - 70) / 432 =
    // 0.5.
    ASSERT_EQ(Ard_place_arrow(kWindow, &T, 0, 71, 61, 286, 251, &X1, &Y1, &X2, &Y2), 1);
    EXPECT_EQ(X1, 0.0f);
    EXPECT_EQ(Y1, 0.0f);
    EXPECT_EQ(X2, 0.5f);
    EXPECT_EQ(Y2, 0.5f);

    // Box corners come back top-left first whichever way it was dragged.
    float a[4], b[4];
    // ASSERT rather than EXPECT, because the arrays hold no values until the call succeeds and are
    // read afterwards.
    ASSERT_EQ(Ard_place_box(kWindow, &T, 0, 502, 442, 286, 251, &a[0], &a[1], &a[2], &a[3]), 1);
    ASSERT_EQ(Ard_place_box(kWindow, &T, 0, 286, 251, 502, 442, &b[0], &b[1], &b[2], &b[3]), 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(a[k], b[k]) << k;
    EXPECT_EQ(a[0], 0.5f);
    EXPECT_EQ(a[1], 0.5f);
    EXPECT_EQ(a[2], 1.0f);
    EXPECT_EQ(a[3], 1.0f);
}

TEST(PointerToolsPlacement, AnotherModeWritesNothing)
{
    LocalWindow T = target();
    // Four different start values, so that any write by a refused call, or a mix-up between
    // outputs, shows in the checks below.
    float X = 42, Y = 43, X2 = 44, Y2 = 45;
    EXPECT_EQ(Ard_place_point(kWindow, &T, 3, 100, 100, &X, &Y), 0);
    EXPECT_EQ(Ard_place_box(kWindow, &T, -1, 1, 2, 3, 4, &X, &Y, &X2, &Y2), 0);
    EXPECT_EQ(Ard_place_arrow(kWindow, &T, 7, 1, 2, 3, 4, &X, &Y, &X2, &Y2), 0);
    // Mode 0 is valid, so here it is the null target that makes the call return 0.
    EXPECT_EQ(Ard_place_point(kWindow, nullptr, 0, 100, 100, &X, &Y), 0);
    EXPECT_EQ(X, 42);
    EXPECT_EQ(Y, 43);
    EXPECT_EQ(X2, 44);
    EXPECT_EQ(Y2, 45);
    // Without a display no placement grabs anything.
    EXPECT_EQ(xplot_set_symb(kWindow, &X, &Y, 0), 0);
    EXPECT_EQ(xplot_set_box(kWindow, &X, &Y, &X2, &Y2, 0), 0);
    EXPECT_EQ(X, 42);
}

TEST(PointerTools, ValueLinesAreWrittenInTheCLocale)
{
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    Ard_write_value_line(f, 1.5f, -2.0f);
    Ard_write_value_line(f, 1234567.0f, 0.000125f);
    // A stream opened for update needs a reposition between writing and reading; this also flushes
    // the two lines.
    std::rewind(f);
    char buf[128] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // Numbers keep six significant digits without trailing zeros, so 1234567 turns into
    // 1.23457e+06 and -2.0 into -2. The decimal sign must be a point.
    EXPECT_EQ(std::string(buf, n), " 1.5   -2\n 1.23457e+06   0.000125\n");
}

}  // namespace
