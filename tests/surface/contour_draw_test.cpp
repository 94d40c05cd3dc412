// Contour levels and overlays as curves of a window: the points and styles
// stored for a small grid, the paraboloid's circles, the full curve table
// and the full level set, smoothing, and the ContourDef, SurfaceGeometry
// and AddObjects entries.
#include "surface_fixture.h"

#include "draw/contour_labels.h"
#include "draw/setters.h"
#include "model/bezier.h"
#include "surface/contour_draw.h"
#include "surface/contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace surface_test;

namespace {

constexpr float P = -8421.0f;
using Points = std::vector<std::pair<float, float>>;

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
    clear_data(0);
    ASSERT_TRUE(grid_set(3, 2, [](double x, double) { return 2 * x; }));
    ContourSet &c = Gfx[setpointer];
    c.xmin = 0;
    c.xmax = 2;
    c.ymin = 0;
    c.ymax = 1;
}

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
    draw_isocont(0.5, 0, 0, 0, 0);
    const ContourSet &c = Gfx[setpointer];
    ASSERT_EQ(c.nlevels, 1);
    const int slot = c.level_curves[0];
    ASSERT_GE(slot, 0);
    EXPECT_EQ(get_plotwin_no(0), 1);
    EXPECT_EQ(GRAPH[0].curve_type[slot], 1);
    EXPECT_EQ(points_of(slot), (Points{{0.5f, 1}, {0.5f, 0.5f}, {0.5f, 0}, {P, P}}));
    EXPECT_EQ(GRAPH[0].xmin, 0);
    EXPECT_EQ(GRAPH[0].xmax, 2);
    EXPECT_EQ(GRAPH[0].ymin, 0);
    EXPECT_EQ(GRAPH[0].ymax, 1);
    EXPECT_EQ(Tria[setpointer].traced_count, 0) << "the traced points are released";

    // A level that traces nothing keeps no curve.
    draw_isocont(5.0, 1, 0, 0, 0);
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
    EXPECT_EQ(GRAPH[0].line_off[Gfx[setpointer].level_curves[1]], 1);
}

TEST_F(ContourDraw, Overlays)
{
    small_grid();
    Plot_contoursendtriangles();
    const int tri = contour_adding[0].curves[3];
    ASSERT_GE(tri, 0);
    EXPECT_EQ(contour_adding[0].flags[3], 1);
    EXPECT_EQ(GRAPH[0].curve_type[tri], 2);
    EXPECT_EQ(GRAPH[0].color[tri], 4);
    EXPECT_EQ(GRAPH[0].line_width[tri], 2);
    const Points t = points_of(tri);
    ASSERT_EQ(t.size(), 20u);
    EXPECT_EQ(Points(t.begin(), t.begin() + 5), (Points{{0, 1}, {0, 0}, {1, 1}, {0, 1}, {P, P}}));

    Plot_contoursendregion();
    const int region = contour_adding[0].curves[0];
    ASSERT_GE(region, 0);
    EXPECT_EQ(GRAPH[0].color[region], 2);
    EXPECT_EQ(GRAPH[0].line_width[region], 4);
    EXPECT_EQ(GRAPH[0].line_off[region], 0);
    EXPECT_EQ(points_of(region), (Points{{0, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 0}}));

    Plot_contoursenddots();
    const int dots = contour_adding[0].curves[2];
    EXPECT_EQ(GRAPH[0].line_off[dots], 1);
    EXPECT_EQ(GRAPH[0].marker_type[dots], 14);
    EXPECT_EQ(points_of(dots).size(), 6u);
}

TEST_F(ContourDraw, AddObjectsTwiceDrawsEachOverlayTwice)
{
    small_grid();
    contour_adding[0].flags[0] = 1;
    contour_adding[0].flags[2] = 1;
    contour_adding[0].flags[3] = 1;
    contour_draw_addings();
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
    testing::internal::CaptureStdout();
    draw_isocont(0.5, 0, 0, 0, 0);
    draw_isocont(1.5, 0, 0, 0, 0);
    Plot_contoursendtriangles();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Gfx[setpointer].nlevels, 2);
    EXPECT_EQ(Gfx[setpointer].level_curves[0], -1);
    EXPECT_EQ(Gfx[setpointer].level_curves[1], -1);
    EXPECT_EQ(contour_adding[0].flags[3], 0);
    const size_t first = out.find("No more plot stack space");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("No more plot stack space", first + 1), std::string::npos) << "reported once";
}

TEST_F(ContourDraw, FullLevelSetIsReportedOnce)
{
    small_grid();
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
    Gfx[setpointer].xmax = Gfx[setpointer].ymax = 1;
    const double h = 0.02;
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
                EXPECT_NEAR(f(x, y), radii[i] * radii[i], h * h) << x << " " << y;
            }
    }
}

TEST_F(ContourDraw, SmoothingKeepsShortRuns)
{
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
    const struct {
        const char *format;
        const char *want;
    } cases[] = {{"", "%.3g"}, {"%s%g", "%.3g"}, {"%n", "%.3g"}, {nullptr, "%.3g"}, {"%.2f m", "%.2f m"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format ? c.format : "null");
        contour_draw_addings_defin(1, 1, 2.0, 21, 1.5, c.format);
        EXPECT_STREQ(GRAPH[0].clabel_format, c.want);
    }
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
    contour_draw_addings_geometry(-1, -1, 0, 4, -8421, -8421, 0);
    EXPECT_EQ(points_of(slot), (Points{{1, 1}, {1, 0.5f}, {1, 0}, {P, P}}));
    EXPECT_EQ(Gfx[setpointer].xmax, 4);
    EXPECT_EQ(Gfx[setpointer].ymax, 1);

    // x max not above x min: the x limits stay.
    contour_draw_addings_geometry(-1, -1, 3, 2, -8421, -8421, 0);
    EXPECT_EQ(Gfx[setpointer].xmin, 0);
    EXPECT_EQ(Gfx[setpointer].xmax, 4);
}

TEST_F(ContourDraw, NewDistanceFactorOnADelaunaySetDropsItsOutline)
{
    // A grid with a hole is triangulated as scattered points.
    ASSERT_TRUE(grid_set(5, 5, [](double x, double y) { return x > 0.4 && x < 0.6 && y > 0.4 && y < 0.6 ? -8421 : x; }));
    ASSERT_NE(Gfx[setpointer].mode, 0);
    Tria[setpointer].outline_count = 7;
    contour_draw_addings_geometry(3.0, -1, -8421, -8421, -8421, -8421, 0);
    EXPECT_EQ(Tria[setpointer].regdist, 3.0f);
    // The image rebuild traced the outline again for the new factor.
    EXPECT_NE(Tria[setpointer].outline_count, 7);
}
