// Contour levels and overlays as curves of a window: the points and styles
// stored for a small grid, the paraboloid's circles, the full curve table
// and the full level set, smoothing (compared bit for bit with the way it
// was first written), and the ContourDef, SurfaceGeometry and AddObjects
// entries.
#include "surface_fixture.h"

#include "draw/contour_labels.h"
#include "draw/setters.h"
#include "model/bezier.h"
#include "surface/contour_draw.h"
#include "surface/contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace surface_test;

namespace {

// The break mark within a curve: a pair of P ends one piece and lifts the pen. The value is a
// whole number that a float holds exactly, so the tests compare with == and !=.
constexpr float P = -8421.0f;
using Points = std::vector<std::pair<float, float>>;

// Copies the held points of a slot, pen-ups included, so that a whole curve can be compared in one
// expectation. The slot is used as an index unchecked: rule out -1, the value of a level without a
// curve, before the call.
Points points_of(int slot)
{
    const CurveData &d = GRAPH[0].curves[slot];
    Points out;
    for (int i = 0; i < d.held; ++i)
        out.emplace_back(d.X[i], d.Y[i]);
    return out;
}

// The 3 x 2 grid holding 0 1 2 on both lines, shown over 0..2 by 0..1.
void small_grid()
{
    // Starts from an empty window, so the slot and curve counts the tests check belong to their
    // own drawing. A test that fills slots itself must do so after this helper.
    clear_data(0);
    // The function is given positions from 0 to 1, here x = 0, 0.5 and 1, which makes the values
    // 0, 1 and 2. A failing ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(grid_set(3, 2, [](double x, double) { return 2 * x; }));
    // With these limits the three columns lie at x = 0, 1 and 2, so the value at a point equals
    // its x and level 0.5 is the vertical line x = 0.5.
    ContourSet &c = Gfx[setpointer];
    c.xmin = 0;
    c.xmax = 2;
    c.ymin = 0;
    c.ymax = 1;
}

// The window, its labels, the sets and SMOOTH are global, so they are reset on both sides of a
// test: before, against what other tests left, and after, for those that follow.
class ContourDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        SMOOTH = 0;
        clear_data(0);
        clear_contourlabel(0);
    }
    void TearDown() override
    {
        SMOOTH = 0;
        clear_data(0);
        clear_contourlabel(0);
        reset_sets();
    }
};

}  // namespace

TEST_F(ContourDraw, OneLevelOnTheSmallGrid)
{
    small_grid();
    // After the level come colour, line code, marker type and the label switch.
    draw_isocont(0.5, 0, 0, 0, 0);
    const ContourSet &c = Gfx[setpointer];
    ASSERT_EQ(c.nlevels, 1);
    const int slot = c.level_curves[0];
    ASSERT_GE(slot, 0);
    EXPECT_EQ(get_plotwin_no(0), 1);
    EXPECT_EQ(GRAPH[0].curve_type[slot], 1);
    // The line x = 0.5 crosses the top edge of the first cell, its diagonal from (0, 0) to (1, 1)
    // at the middle, and the bottom edge: three points and the closing pen-up.
    EXPECT_EQ(points_of(slot), (Points{{0.5f, 1}, {0.5f, 0.5f}, {0.5f, 0}, {P, P}}));
    EXPECT_EQ(GRAPH[0].xmin, 0);
    EXPECT_EQ(GRAPH[0].xmax, 2);
    EXPECT_EQ(GRAPH[0].ymin, 0);
    EXPECT_EQ(GRAPH[0].ymax, 1);
    EXPECT_EQ(Tria[setpointer].traced_count, 0) << "the traced points are released";

    // A level that traces nothing keeps no curve.
    draw_isocont(5.0, 1, 0, 0, 0);
    // Level 5 lies above the largest value, 2. It still takes an entry, with -1 as its curve, so
    // that levels and level_curves keep the same index.
    ASSERT_EQ(Gfx[setpointer].nlevels, 2);
    EXPECT_EQ(Gfx[setpointer].level_curves[1], -1);
    EXPECT_EQ(get_plotwin_no(0), 1);
}

TEST_F(ContourDraw, LevelStylesAndLabels)
{
    small_grid();
    GRAPH[0].clabels_drawn = 1;
    draw_isocont(1.5, 5, 4, 3, 1);
    const int slot = Gfx[setpointer].level_curves[0];
    ASSERT_GE(slot, 0);
    EXPECT_EQ(GRAPH[0].color[slot], 5);
    EXPECT_EQ(GRAPH[0].line_style[slot], 4);
    EXPECT_EQ(GRAPH[0].line_off[slot], 0);
    EXPECT_EQ(GRAPH[0].marker_on[slot], 1);
    EXPECT_EQ(GRAPH[0].marker_type[slot], 3);
    EXPECT_EQ(GRAPH[0].marker_size[slot], 2);
    ASSERT_EQ(GRAPH[0].clabel_count, 1);
    EXPECT_EQ(GRAPH[0].clabels[0].curve, slot);
    EXPECT_EQ(GRAPH[0].clabels[0].state, 1);
    EXPECT_STREQ(GRAPH[0].clabels[0].text, "1.5");

    // Line code 1 switches the line off.
    draw_isocont(0.5, 0, 1, 0, 0);
    // The second call appends to the same set, hence index 1.
    EXPECT_EQ(GRAPH[0].line_off[Gfx[setpointer].level_curves[1]], 1);
}

TEST_F(ContourDraw, Overlays)
{
    small_grid();
    Plot_contoursendtriangles();
    // curves and flags share one index per overlay: 0 for the region, 2 for the dots, 3 for the
    // triangles.
    const int tri = contour_adding[0].curves[3];
    ASSERT_GE(tri, 0);
    EXPECT_EQ(contour_adding[0].flags[3], 1);
    EXPECT_EQ(GRAPH[0].curve_type[tri], 2);
    EXPECT_EQ(GRAPH[0].color[tri], 4);
    EXPECT_EQ(GRAPH[0].line_width[tri], 2);
    const Points t = points_of(tri);
    // Two cells of two triangles each make four, and each takes five points: three corners, the
    // first corner again to close it, and a pen-up. 4 * 5 = 20.
    ASSERT_EQ(t.size(), 20u);
    EXPECT_EQ(Points(t.begin(), t.begin() + 5), (Points{{0, 1}, {0, 0}, {1, 1}, {0, 1}, {P, P}}));

    Plot_contoursendregion();
    const int region = contour_adding[0].curves[0];
    ASSERT_GE(region, 0);
    EXPECT_EQ(GRAPH[0].color[region], 2);
    EXPECT_EQ(GRAPH[0].line_width[region], 4);
    EXPECT_EQ(GRAPH[0].line_off[region], 0);
    // The outline holds the corners and returns to the first one. The nodes at x = 1 lie on
    // straight sides and are left out, and no pen-up follows.
    EXPECT_EQ(points_of(region), (Points{{0, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 0}}));

    Plot_contoursenddots();
    const int dots = contour_adding[0].curves[2];
    EXPECT_EQ(GRAPH[0].line_off[dots], 1);
    EXPECT_EQ(GRAPH[0].marker_type[dots], 14);
    // One point per node, 3 * 2, without pen-ups between them.
    EXPECT_EQ(points_of(dots).size(), 6u);
}

TEST_F(ContourDraw, AddObjectsTwiceDrawsEachOverlayTwice)
{
    small_grid();
    contour_adding[0].flags[0] = 1;
    contour_adding[0].flags[2] = 1;
    contour_adding[0].flags[3] = 1;
    contour_draw_addings();
    // Three flags give three curves. The second call takes new slots instead of replacing the
    // first three, so the count goes to six.
    EXPECT_EQ(get_plotwin_no(0), 3);
    contour_draw_addings();
    EXPECT_EQ(get_plotwin_no(0), 6);
    EXPECT_EQ(GRAPH[0].addings.flags[0], 1);

    // No current set: nothing.
    setpointer = -1;
    contour_draw_addings();
    EXPECT_EQ(get_plotwin_no(0), 6);
}

TEST_F(ContourDraw, FullCurveTableSkipsLevelsAndGoesOn)
{
    small_grid();
    const float xy[2] = {0, 1};
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        fill_data(0, xy, xy, 2, s, 0);
    // Capturing begins once the table is full, so the text holds just what the three refused
    // drawings print.
    testing::internal::CaptureStdout();
    draw_isocont(0.5, 0, 0, 0, 0);
    draw_isocont(1.5, 0, 0, 0, 0);
    Plot_contoursendtriangles();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Gfx[setpointer].nlevels, 2);
    EXPECT_EQ(Gfx[setpointer].level_curves[0], -1);
    EXPECT_EQ(Gfx[setpointer].level_curves[1], -1);
    // An overlay that got no curve is not marked as shown.
    EXPECT_EQ(contour_adding[0].flags[3], 0);
    const size_t first = out.find("No more plot stack space");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("No more plot stack space", first + 1), std::string::npos) << "reported once";
}

TEST_F(ContourDraw, FullLevelSetIsReportedOnce)
{
    small_grid();
    // Leaves one free entry: the first level takes it, and the second level and the automatic
    // levels both meet a full set.
    Gfx[setpointer].nlevels = ARD_MAXLEVELS - 1;
    testing::internal::CaptureStdout();
    draw_isocont(0.5, 0, 0, 0, 0);
    draw_isocont(1.5, 0, 0, 0, 0);
    draw_isocontours();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Gfx[setpointer].nlevels, ARD_MAXLEVELS);
    EXPECT_EQ(Gfx[setpointer].levels[ARD_MAXLEVELS - 1].from, 0.5f);
    EXPECT_EQ(get_plotwin_no(0), 1);
    const size_t first = out.find("levels already");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("levels already", first + 1), std::string::npos);
}

TEST_F(ContourDraw, TenAutomaticLevels)
{
    // The values run from 0 at one corner to 45 * 2 = 90 at the opposite one, so ten levels in
    // steps of 10 go from 0 to 90 with both ends included.
    ASSERT_TRUE(grid_set(11, 11, [](double x, double y) { return 45 * (x + y); }));
    draw_isocontours();
    const ContourSet &c = Gfx[setpointer];
    ASSERT_EQ(c.nlevels, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(c.levels[i].from, 10.0f * i);
        EXPECT_EQ(c.levels[i].color, i);
    }
    EXPECT_EQ(GRAPH[0].contour.nlevels, 10) << "the window holds a copy of the set";
}

TEST_F(ContourDraw, ParaboloidLevelsFollowTheirCircles)
{
    auto f = [](double x, double y) { return (x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5); };
    ASSERT_TRUE(grid_set(51, 51, f));
    // Limits of 0 to 1 make curve coordinates equal to the arguments of f, so f can be evaluated
    // directly at the stored points.
    Gfx[setpointer].xmax = Gfx[setpointer].ymax = 1;
    const double h = 0.02;
    // Below 0.5, the distance from the centre to the sides, so each circle closes inside the grid.
    const double radii[] = {0.1, 0.3, 0.45};
    for (double r : radii)
        draw_isocont(r * r, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(radii[i]);
        const int slot = Gfx[setpointer].level_curves[i];
        ASSERT_GE(slot, 0);
        const Points p = points_of(slot);
        ASSERT_GT(p.size(), 20u);
        for (const auto &[x, y] : p)
            if (x != P) {
                // Linear interpolation along an edge of length L misses f, whose second derivative
                // is 2 in each direction, by at most L * L / 4. The longest edge is a cell's
                // diagonal with L * L = 2 * h * h, which gives h * h / 2; the bound leaves twice
                // that, with room for rounding.
                EXPECT_NEAR(f(x, y), radii[i] * radii[i], h * h) << x << " " << y;
            }
    }
}

TEST_F(ContourDraw, SmoothingKeepsShortRuns)
{
    // Three points are one short of the four that a Bezier piece needs, so the run and its pen-up
    // must come back unchanged.
    std::vector<float> x = {1, 2, 3, P}, y = {1, 4, 2, P};
    float *X = static_cast<float *>(std::malloc(sizeof(float) * 4));
    float *Y = static_cast<float *>(std::malloc(sizeof(float) * 4));
    std::copy(x.begin(), x.end(), X);
    std::copy(y.begin(), y.end(), Y);
    int n = 4;
    ASSERT_EQ(Contour_smooth_curves(&X, &Y, &n), 1);
    EXPECT_EQ(std::vector<float>(X, X + n), x);
    std::free(X);
    std::free(Y);

    small_grid();
    SMOOTH = 1;
    // The traced points are planted by hand in place of a tracing. Nothing here frees the arrays:
    // they belong to the set from now on, so they come from malloc.
    Tria[setpointer].traced_x = static_cast<float *>(std::malloc(sizeof(float) * 5));
    Tria[setpointer].traced_y = static_cast<float *>(std::malloc(sizeof(float) * 5));
    const float tx[5] = {0, 0.25f, 0.5f, 1, P}, ty[5] = {0, 1, 0, 1, P};
    std::copy(tx, tx + 5, Tria[setpointer].traced_x);
    std::copy(ty, ty + 5, Tria[setpointer].traced_y);
    Tria[setpointer].traced_count = 5;
    int slot = -1;
    Contour_Draw_data(Tria[setpointer], 0, 0, 0, 0, &slot);
    ASSERT_GE(slot, 0);
    const Points p = points_of(slot);
    EXPECT_GT(p.size(), 5u) << "four points become a Bezier curve";
    EXPECT_EQ(p.back(), (std::pair<float, float>{P, P}));
}

TEST_F(ContourDraw, ContourDefFormats)
{
    // A label prints one number, so a format with one floating-point conversion and plain text is
    // kept. An empty or null format, and those with %s or %n, give way to %.3g.
    const struct {
        const char *format;
        const char *want;
    } cases[] = {{"", "%.3g"}, {"%s%g", "%.3g"}, {"%n", "%.3g"}, {nullptr, "%.3g"}, {"%.2f m", "%.2f m"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format ? c.format : "null");
        contour_draw_addings_defin(1, 1, 2.0, 21, 1.5, c.format);
        EXPECT_STREQ(GRAPH[0].clabel_format, c.want);
    }
    // The other arguments are the same in each case, so one check after the loop is enough.
    // TearDown puts SMOOTH back to 0.
    EXPECT_EQ(SMOOTH, 1);
    EXPECT_EQ(GRAPH[0].clabels_drawn, 1);
    EXPECT_EQ(GRAPH[0].clabel_scale, 2.0f);
    EXPECT_EQ(GRAPH[0].clabel_background, 21);
    EXPECT_EQ(GRAPH[0].clabel_height, 1.5f);
}

TEST_F(ContourDraw, SurfaceGeometryRescalesCurvesInX)
{
    small_grid();
    draw_isocont(0.5, 0, 0, 0, 0);
    const int slot = Gfx[setpointer].level_curves[0];
    // The limits x 0 to 4 replace 0 to 2, so the stored x doubles: 0.5 becomes 1. The -8421 in the
    // y limits leaves y as it was, and the pen-up pair is not scaled.
    contour_draw_addings_geometry(-1, -1, 0, 4, -8421, -8421, 0);
    EXPECT_EQ(points_of(slot), (Points{{1, 1}, {1, 0.5f}, {1, 0}, {P, P}}));
    EXPECT_EQ(Gfx[setpointer].xmax, 4);
    EXPECT_EQ(Gfx[setpointer].ymax, 1);

    // x max not above x min: the x limits stay.
    contour_draw_addings_geometry(-1, -1, 3, 2, -8421, -8421, 0);
    // The pair is refused as a whole: x min does not become 3 either.
    EXPECT_EQ(Gfx[setpointer].xmin, 0);
    EXPECT_EQ(Gfx[setpointer].xmax, 4);
}

TEST_F(ContourDraw, NewDistanceFactorOnADelaunaySetDropsItsOutline)
{
    // A grid with a hole is triangulated as scattered points.
    ASSERT_TRUE(grid_set(5, 5, [](double x, double y) { return x > 0.4 && x < 0.6 && y > 0.4 && y < 0.6 ? -8421 : x; }));
    ASSERT_NE(Gfx[setpointer].mode, 0);
    // A planted count that a new tracing has to overwrite; it shows whether the outline was really
    // rebuilt.
    Tria[setpointer].outline_count = 7;
    contour_draw_addings_geometry(3.0, -1, -8421, -8421, -8421, -8421, 0);
    EXPECT_EQ(Tria[setpointer].regdist, 3.0f);
    // The image rebuild traced the outline again for the new factor.
    EXPECT_NE(Tria[setpointer].outline_count, 7);
}

namespace {

// The smoothing as it was written first, on growing vectors: the reference
// for the results, to the last bit.
void reference_transform(const float *x0, const float *y0, int n, std::vector<float> &ox, std::vector<float> &oy)
{
    // A window of four control points slides along the run, giving ten curve points each time.
    // Points are kept while their x comes no further from the window's second control point; the
    // next window carries on from the last one kept. Needs n of at least 4, which the caller
    // checks.
    constexpr int steps = 10;
    std::vector<float> x(x0, x0 + n), y(y0, y0 + n);
    // Room for the four points that a closed run appends to itself below.
    x.resize(static_cast<size_t>(n) + 4);
    y.resize(static_cast<size_t>(n) + 4);
    // Decided on the input, before n grows. Equality is exact, so a closed run must repeat its
    // first point bit for bit.
    const bool closed = x0[0] == x0[n - 1] && y0[0] == y0[n - 1];
    std::vector<float> out_x, out_y;
    int e = 0, stop = steps + 1;
    float bx[steps], by[steps];
    for (int i = 0; i < n - 3; ++i) {
        bezier4(steps, &x[i], &y[i], bx, by);
        // Only x decides how far a piece is followed; y has no part in it. The first point equals
        // its own best distance, so each window keeps at least one point.
        float best = std::fabs(bx[0] - x[i + 1]);
        stop = steps + 1;
        for (int k = 1; k <= steps; ++k) {
            const float d = std::fabs(bx[k - 1] - x[i + 1]);
            if (d <= best) {
                best = d;
                // The first four points kept on a closed run become extra control points at its
                // end instead of output. The outer loop reads the grown n, so its windows run on
                // across the seam.
                if (closed && e <= 3) {
                    x[n] = bx[k - 1];
                    y[n] = by[k - 1];
                    ++n;
                    ++e;
                } else {
                    out_x.push_back(bx[k - 1]);
                    out_y.push_back(by[k - 1]);
                }
            } else {
                // The second control point moves to the last point kept, so the next window starts
                // where this one stopped. While a closed run has no output yet, that point is the
                // last one appended, x[n - 1].
                x[i + 1] = out_x.empty() ? x[n - 1] : out_x.back();
                y[i + 1] = out_y.empty() ? y[n - 1] : out_y.back();
                stop = k;
                break;
            }
        }
    }
    if (!closed) {
        // An open run has no next window to go on from, so the rest of the last piece is added.
        // With four points kept, stop is 5 and points 5 to 10 follow: a run of four points always
        // gives ten.
        for (int k = stop; k <= steps; ++k) {
            out_x.push_back(bx[k - 1]);
            out_y.push_back(by[k - 1]);
        }
    } else if (!out_x.empty()) {
        // Makes the first point equal to the last, so the curve closes without a gap.
        out_x[0] = out_x.back();
        out_y[0] = out_y.back();
    }
    // Appends rather than replaces, since the caller collects several runs in the same vectors.
    ox.insert(ox.end(), out_x.begin(), out_x.end());
    oy.insert(oy.end(), out_y.begin(), out_y.end());
}

void reference_smooth(std::vector<float> &x, std::vector<float> &y)
{
    const size_t n = x.size();
    bool breaks = false;
    for (size_t i = 0; i < n; ++i)
        breaks = breaks || x[i] == P || y[i] == P;
    // Without a pen-up the whole input is one run and gets none at its end; fewer than four points
    // stay as they are.
    if (!breaks) {
        if (n >= 4) {
            std::vector<float> rx, ry;
            reference_transform(x.data(), y.data(), static_cast<int>(n), rx, ry);
            x.swap(rx);
            y.swap(ry);
        }
        return;
    }
    std::vector<float> rx, ry;
    size_t start = 0;
    // Goes one step past the end so that a last run without a pen-up is closed too; i < n guards
    // the reads.
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && x[i] != P && y[i] != P)
            continue;
        const size_t len = i - start;
        if (len >= 4) {
            reference_transform(&x[start], &y[start], static_cast<int>(len), rx, ry);
        } else {
            rx.insert(rx.end(), x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(i));
            ry.insert(ry.end(), y.begin() + static_cast<long>(start), y.begin() + static_cast<long>(i));
        }
        // Each run gets one pen-up, even if the input ended without one. Empty runs leave nothing,
        // so pen-ups at the start or in a row vanish, and input of pen-ups alone gives an empty
        // result.
        if (len > 0) {
            rx.push_back(P);
            ry.push_back(P);
        }
        start = i + 1;
    }
    x.swap(rx);
    y.swap(ry);
}

// Points of a polyline: a closed one turns round to its first point.
struct Polyline {
    std::vector<float> x, y;
    // The builders append and return the object, so a case can chain runs and pen-ups.
    Polyline &open(int n, float x0, float phase)
    {
        for (int k = 0; k < n; ++k) {
            x.push_back(x0 + static_cast<float>(k) * 0.75f);
            y.push_back(std::sin(static_cast<float>(k) * 0.9f + phase) * 3.0f + static_cast<float>(k % 3));
        }
        return *this;
    }
    Polyline &closed(int n, float r)
    {
        for (int k = 0; k < n; ++k) {
            x.push_back(r * std::cos(static_cast<float>(k) * 6.2831853f / static_cast<float>(n)) + 0.25f);
            y.push_back(r * std::sin(static_cast<float>(k) * 6.2831853f / static_cast<float>(n)));
        }
        // Copies the first point of this run, n places back, since a cosine and sine taken at the
        // full turn might differ in the last bit and leave the run open. closed(3, 1) thus has
        // four points, the fewest that are smoothed.
        x.push_back(x[x.size() - static_cast<size_t>(n)]);
        y.push_back(y[y.size() - static_cast<size_t>(n)]);
        return *this;
    }
    // Giving one coordinate a real value makes a pen-up that shows in the other alone; the
    // smoothing must still break there and write P in both.
    Polyline &up(float ux = P, float uy = P)
    {
        x.push_back(ux);
        y.push_back(uy);
        return *this;
    }
};

bool same_bits(const std::vector<float> &a, const std::vector<float> &b)
{
    // Comparing bytes tells 0 from -0, which == would not. An empty vector may have a null data
    // pointer, which memcmp must not get.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0);
}

}  // namespace

TEST(ContourSmoothing, SameCurvesAsTheFirstWritingToTheLastBit)
{
    const struct {
        const char *what;
        Polyline line;
    } cases[] = {
        {"open, four points", Polyline().open(4, 0, 0)},
        {"open, many points", Polyline().open(300, -5, 0.3f)},
        {"closed", Polyline().closed(12, 2)},
        {"closed, four points", Polyline().closed(3, 1)},
        {"three points", Polyline().open(3, 0, 0)},
        {"runs between pen-ups", Polyline().open(40, 0, 1).up().closed(20, 3).up().open(2, 7, 0).up().open(4, 1, 2)},
        {"short runs only", Polyline().open(3, 0, 0).up().open(1, 2, 0).up().open(2, 5, 1).up()},
        {"pen-ups first, in a row, last", Polyline().up().up().open(9, 0, 0).up().up().closed(7, 1).up()},
        {"pen-up in one coordinate", Polyline().open(6, 0, 0).up(1, P).open(5, 2, 1).up(P, 2).open(3, 0, 1)},
        {"closed runs in a row", Polyline().closed(5, 1).up().closed(40, 2).up().closed(4, 0.5f)},
        {"only pen-ups", Polyline().up().up()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The reference works in place, so it gets copies and the case's line stays unchanged for
        // both routines under test.
        std::vector<float> want_x = c.line.x, want_y = c.line.y;
        reference_smooth(want_x, want_y);

        std::vector<float> vx = c.line.x, vy = c.line.y;
        Ard_bezier_smooth(vx, vy);
        EXPECT_TRUE(same_bits(vx, want_x));
        EXPECT_TRUE(same_bits(vy, want_y));

        int n = static_cast<int>(c.line.x.size());
        auto *X = static_cast<float *>(std::malloc(sizeof(float) * c.line.x.size()));
        auto *Y = static_cast<float *>(std::malloc(sizeof(float) * c.line.y.size()));
        std::copy(c.line.x.begin(), c.line.x.end(), X);
        std::copy(c.line.y.begin(), c.line.y.end(), Y);
        // Arrays and count go by address because the result may have another length: n can grow,
        // or drop to 0 when the input is pen-ups alone.
        ASSERT_EQ(Contour_smooth_curves(&X, &Y, &n), 1);
        EXPECT_TRUE(same_bits(std::vector<float>(X, X + n), want_x));
        EXPECT_TRUE(same_bits(std::vector<float>(Y, Y + n), want_y));
        std::free(X);
        std::free(Y);
    }
}
