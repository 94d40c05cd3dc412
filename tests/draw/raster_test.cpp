// The surface raster of a 2-D window drawn through a device that keeps
// the index image: its size on paper, the colour level of each column of
// a ramp, pixels without value, and a window that maps nothing.
#include "engine_fixture.h"

#include "analysis/axis_formula_eval.h"
#include "base/hooks.h"
#include "base/shared_block.h"
#include "base/sysutil.h"
#include "draw/colour_scales.h"
#include "draw/draw_steps.h"
#include "draw/expose.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "support/triangulated_grid.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"
#include "view3d/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
    int w = 0, h = 0, dw = 0, dh = 0, kind = -1, calls = 0;
    std::vector<uint16_t> data;
};
Image image;

void keep_image(void *, int, int, int w, int h, int dw, int dh, uint16_t *data, uint16_t *, uint16_t *, uint16_t *,
                unsigned long, void *, double, int kind)
{
    image.w = w, image.h = h, image.dw = dw, image.dh = dh, image.kind = kind;
    ++image.calls;
    image.data.assign(data, data + static_cast<size_t>(w) * h);
    Ard_free_block(data);
}

class RasterTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        image = Image{};
        saved_ = shell_hooks;
        shell_hooks.draw_raster = Ard_draw_raster;
        shell_hooks.axis_formula_calc = Ard_axis_formula_calc;
        shell_hooks.axis_formula_uses_xy = Ard_axis_formula_uses_xy;
    }
    void TearDown() override
    {
        shell_hooks = saved_;
        for (AxisSettings &a : GRAPH[1].axis) {
            a.type = AXIS_LINEAR;
            a.formula[0] = 0;
        }
        destroy_mapping(1);
        clear_RealComputedSurface(1);
        HARDCOPY = 0;
        EngineTest::TearDown();
    }

    // A regular nx x ny grid over 0..255 x 0..100 whose value is z(x).
    template <typename F>
    static void grid(int nx, int ny, F z)
    {
        SurfaceData s{};
        s.columns = nx;
        s.lines = ny;
        s.point_count = nx * ny;
        s.xmin = 0, s.xmax = 255, s.ymin = 0, s.ymax = 100;
        // The window holds the values after the set lets go of them.
        auto *v = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(nx) * ny));
        for (int r = 0; r < ny; ++r)
            for (int c = 0; c < nx; ++c)
                v[static_cast<size_t>(r) * nx + c] = z(255.0 * c / (nx - 1));
        s.z = v;
        ContourSet set{};
        set.mode = 0;
        set.xmin = 0, set.xmax = 255, set.ymin = 0, set.ymax = 100;
        xplot_update_mapping(1, s, set);
        ard_release(v);
        GraphWindow &g = GRAPH[1];
        g.mapping.shown = 1;
        g.stretch_min = 0, g.stretch_max = 255, g.stretch_first = 0, g.stretch_last = 255;
    }

    // A target on window 1 with a plot area width x height over the grid.
    struct Area : Target {
        Area(int width, int height) : Target(width + 200, height + 200, 1)
        {
            L.left = 100, L.top = 100, L.right = 100 + width, L.bottom = 100 + height;
            L.ps_low_x = L.low_x = 0, L.ps_high_x = L.high_x = 255;
            L.ps_low_y = L.low_y = 0, L.ps_high_y = L.high_y = 100;
            L.x_units = 255.0f / width, L.y_units = 100.0f / height;
            L.dev.image = keep_image;
        }
    };

    ShellHooks saved_;
};

TEST_F(RasterTest, PaperRasterHasATenthOfThePlotAreaAndFollowsTheRamp)
{
    grid(256, 11, [](double x) { return static_cast<float>(x); });
    HARDCOPY = 1;
    Area a(1004, 504);
    DrawImage(&a.L, 1);
    ASSERT_EQ(image.calls, 1);
    EXPECT_EQ(image.w, 100);
    EXPECT_EQ(image.h, 50);
    EXPECT_EQ(image.dw, 1004);
    EXPECT_EQ(image.dh, 504);
    EXPECT_EQ(image.kind, 2);
    for (int c = 0; c < image.w; ++c) {
        // A cell of the page stands for its middle.
        const double x = 255.0 * (c + 0.5) / image.w;
        for (int r : {0, 25, 49})
            EXPECT_NEAR(image.data[static_cast<size_t>(r) * image.w + c], x, 1.0) << "column " << c << " row " << r;
    }
    const ComputedSurface &cs = RealComputedSurface[1];
    EXPECT_EQ(cs.columns, 100);
    EXPECT_EQ(cs.rows, 50);
    EXPECT_EQ(cs.x_high, 255.0f);
    ASSERT_NE(cs.values, nullptr);
}

// On the screen, as on paper: a window's raster of a ramp 0..3 beside its
// vertical colour bar labelled 0, 1, 2, 3. The level of each sampled
// column, looked up on the bar (the middle of its rows in that level) and
// read as a value with the labels' heights, is the column's own value, with
// the automatic range and with a stretch onto levels of its own.
TEST_F(RasterTest, ScreenBarAndItsLabelsGiveEachRasterColumnItsValue)
{
    grid(256, 4, [](double x) { return static_cast<float>(x * 3 / 255); });
    GraphWindow &g = GRAPH[1];
    const struct {
        const char *name;
        float low, high;
        int first, last;
    } kCases[] = {{"automatic", 0, 0, 0, 255}, {"stretch", 0, 3, 30, 220}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        g.stretch_min = c.low, g.stretch_max = c.high, g.stretch_first = c.first, g.stretch_last = c.last;
        Area a(600, 700);
        DrawImage(&a.L, 1);
        ASSERT_EQ(image.kind, 2);
        const Image raster = image;
        // Fractions of the plot area: 30 x 630 pixels at (640, 135).
        xplot_rainbow_silent(1, 0.9, 0.05, 0.95, 0.95, 0, 255, 1);
        DrawRainbow(&a.L, 1, 0);
        ASSERT_EQ(image.kind, 1);
        const Image bar = image;
        ASSERT_GT(bar.h, 600);
        std::vector<char> list(std::begin("0 0 1 1 2 2 3 3"), std::end("0 0 1 1 2 2 3 3"));
        Plot_annalzlvalues(&g.bar_labels, list.data());
        g.bar_labels.shown = 1;
        g.bar_labels.size_label = 1.0f;
        a.dev.clear();
        DrawRainbowLabels(&a.L, 1);
        // The labels' values and heights.
        std::vector<std::pair<double, double>> marks;
        for (const std::string &call : a.dev.calls()) {
            int x, y;
            char text[16];
            if (std::sscanf(call.c_str(), "text (%d,%d) just=1 %*s %*s %*s %*s %*s \"%15[^\"]\"", &x, &y, text) == 3)
                marks.emplace_back(std::atof(text), y);
        }
        ASSERT_GE(marks.size(), 2u);
        const auto [va, ya] = marks.front();
        const auto [vb, yb] = marks.back();
        std::vector<double> sum(256, 0.0);
        std::vector<int> rows(256, 0);
        for (int r = 0; r < bar.h; ++r) {
            const int level = bar.data[static_cast<size_t>(r) * bar.w + bar.w / 2];
            sum[level] += 135 + r + 0.5;
            ++rows[level];
        }
        const uint16_t *line = raster.data.data() + static_cast<size_t>(raster.h / 2) * raster.w;
        const auto [lowest, highest] = std::minmax_element(line, line + raster.w);
        int compared = 0;
        for (int col = 3; col < raster.w; col += 20) {
            const double value = 3.0 * col / (raster.w - 1);
            const int level = line[col];
            if (level == *lowest || level == *highest)
                continue;   // beyond the mapped range
            ASSERT_GT(rows[level], 0) << "level " << level;
            const double y = sum[level] / rows[level];
            // Half a level (3 / 190 / 2) and a pixel of the labels' place.
            EXPECT_NEAR(va + (y - ya) * (vb - va) / (yb - ya), value, 0.016) << "column " << col << ", level " << level;
            ++compared;
        }
        EXPECT_GE(compared, 20);
        clear_color_lab(1);
    }
}

TEST_F(RasterTest, PixelsWithoutValueGetTheWhiteLevel)
{
    grid(256, 11, [](double x) { return x > 200 ? -8421.0f : static_cast<float>(x); });
    HARDCOPY = 1;
    Area a(1000, 500);
    DrawImage(&a.L, 1);
    ASSERT_EQ(image.calls, 1);
    EXPECT_NEAR(image.data[10], 255.0 * 10.5 / 100, 1.0);
    EXPECT_EQ(image.data[image.w - 1], 257);
    EXPECT_EQ(image.data[static_cast<size_t>(image.h - 1) * image.w + image.w - 1], 257);
}

TEST_F(RasterTest, ABigGridDrawsTheSameRasterAsASmallOne)
{
    grid(2000, 50, [](double x) { return static_cast<float>(x); });
    HARDCOPY = 1;
    Area a(800, 400);
    DrawImage(&a.L, 1);
    const std::vector<uint16_t> big = image.data;
    destroy_mapping(1);
    grid(100, 50, [](double x) { return static_cast<float>(x); });
    DrawImage(&a.L, 1);
    ASSERT_EQ(big.size(), image.data.size());
    for (size_t i = 0; i < big.size(); ++i)
        ASSERT_NEAR(big[i], image.data[i], 1) << i;
}

TEST_F(RasterTest, NothingMappedDrawsNothingAndKeepsTheComputedSurface)
{
    grid(10, 10, [](double x) { return static_cast<float>(x); });
    GRAPH[1].mapping.shown = 0;
    RealComputedSurface[1].columns = 7;
    Area a(100, 100);
    DrawImage(&a.L, 1);
    EXPECT_EQ(image.calls, 0);
    EXPECT_EQ(RealComputedSurface[1].columns, 7);
    RealComputedSurface[1].columns = 0;
}

TEST_F(RasterTest, LogarithmicAxisSpreadsTheColumnsInPlotSpace)
{
    grid(256, 11, [](double x) { return static_cast<float>(x); });
    GraphWindow &g = GRAPH[1];
    g.axis[AXIS_X].type = 1;
    HARDCOPY = 1;
    Area a(1000, 500);
    a.L.low_x = 1, a.L.ps_low_x = 0, a.L.ps_high_x = static_cast<float>(std::log10(255.0));
    DrawImage(&a.L, 1);
    ASSERT_EQ(image.calls, 1);
    // Column c stands at 10^(c / 99 * log10 255): the middle column shows ~16.
    const double x = std::pow(10.0, 50.0 / 99 * std::log10(255.0));
    EXPECT_NEAR(image.data[50], x, 2.0);
    g.axis[AXIS_X].type = 0;
}

// A triangulated set (scattered points) of the ramp z = 255 x over the unit
// square is sampled through its triangles: each column shows the level of
// its x.
TEST_F(RasterTest, TriangulatedSetFollowsTheRamp)
{
    ardeno_test::TriangulatedGrid t(21, 21, [](float x, float) { return 255.0f * x; });
    SurfaceData s{};
    s.columns = 21, s.lines = 21;
    s.point_count = static_cast<int32_t>(t.x.size());
    s.triangle_count = static_cast<int32_t>(t.tri.size() / 3);
    s.x = t.x.data(), s.y = t.y.data(), s.z = t.z.data();
    s.triangles = t.tri.data(), s.neighbours = t.nb.data();
    s.xmin = 0, s.xmax = 1, s.ymin = 0, s.ymax = 1;
    s.regdist = 1, s.threshold = 1;
    ContourSet set{};
    set.mode = 1;
    set.xmin = 0, set.xmax = 1, set.ymin = 0, set.ymax = 1;
    xplot_update_mapping(1, s, set);
    GraphWindow &g = GRAPH[1];
    g.mapping.shown = 1;
    g.stretch_min = 0, g.stretch_max = 255, g.stretch_first = 0, g.stretch_last = 255;
    HARDCOPY = 1;
    Area a(1000, 500);
    a.L.ps_high_x = a.L.high_x = 1, a.L.ps_high_y = a.L.high_y = 1;
    a.L.x_units = 1.0f / 1000, a.L.y_units = 1.0f / 500;
    DrawImage(&a.L, 1);
    ASSERT_EQ(image.calls, 1);
    ASSERT_EQ(image.w, 100);
    for (int c = 2; c < image.w - 2; c += 7)
        for (int r : {2, 25, 47})
            EXPECT_NEAR(image.data[static_cast<size_t>(r) * image.w + c], 255.0 * c / (image.w - 1), 2.0)
                << "column " << c << " row " << r;
}

// Through a formula axis of x alone the columns lie evenly in plot space:
// with sqrt(x) column c stands at x = (c / 99 * sqrt 255)^2.
TEST_F(RasterTest, FormulaAxisSpreadsTheColumnsInPlotSpace)
{
    grid(256, 11, [](double x) { return static_cast<float>(x); });
    GraphWindow &g = GRAPH[1];
    g.axis[AXIS_X].type = AXIS_FORMULA;
    Ard_strlcpy(g.axis[AXIS_X].formula, "sqrt(x)");
    HARDCOPY = 1;
    Area a(1000, 500);
    a.L.ps_high_x = static_cast<float>(std::sqrt(255.0));
    DrawImage(&a.L, 1);
    ASSERT_EQ(image.calls, 1);
    for (int c : {10, 30, 50, 70, 90}) {
        const double p = c / 99.0 * std::sqrt(255.0);
        EXPECT_NEAR(image.data[static_cast<size_t>(25) * image.w + c], p * p, 2.0) << "column " << c;
    }
}

// Through an X formula of both x and y each sample is placed where its
// point falls in plot space: with x + y / 2 over the ramp z = x, the pixel
// at plot X p and height y shows p - y / 2, and nothing where that lies
// outside the data. A formula that does not really move with y draws the
// plain ramp. A sample may land one pixel off in each direction (rounded
// and truncated placement), that is 3.1 + 1.0 levels here.
TEST_F(RasterTest, FormulaOfXAndYPlacesEachSampleInPlotSpace)
{
    struct Case {
        const char *formula;
        float plot_high;   // plot-space X at the right edge
        double shift;      // the data x of plot X p at height y is p - shift * y
    };
    for (const Case &k : {Case{"x+0*y", 255.0f, 0.0}, Case{"x+0.5*y", 305.0f, 0.5}}) {
        SCOPED_TRACE(k.formula);
        grid(256, 11, [](double x) { return static_cast<float>(x); });
        GraphWindow &g = GRAPH[1];
        g.axis[AXIS_X].type = AXIS_FORMULA;
        Ard_strlcpy(g.axis[AXIS_X].formula, k.formula);
        g.DOMAINXS = g.DOMAINYS = 1.0f;
        HARDCOPY = 1;
        Area a(1000, 500);
        a.L.ps_high_x = k.plot_high;
        image = Image{};
        DrawImage(&a.L, 1);
        ASSERT_EQ(image.calls, 1);
        ASSERT_EQ(image.w, 100);
        ASSERT_EQ(image.h, 50);
        const double sx = k.plot_high / 99.0, sy = 100.0 / 49;
        int inside = 0, missing = 0;
        for (int r = 0; r < image.h; ++r)
            for (int c = 0; c < image.w; ++c) {
                const double x = c * sx - k.shift * (100 - r * sy);
                const uint16_t level = image.data[static_cast<size_t>(r) * image.w + c];
                if (x > 6 && x < 249) {
                    ++inside;
                    EXPECT_NEAR(level, x, 5.0) << "column " << c << " row " << r;
                } else if (x < -6 || x > 261) {
                    ++missing;
                    EXPECT_EQ(level, 257) << "column " << c << " row " << r;
                }
            }
        EXPECT_GT(inside, 3500);
        if (k.shift > 0) {
            EXPECT_GT(missing, 400);
        }
        destroy_mapping(1);
    }
}

}  // namespace
