// A rendered plot compared with its reference picture: every curve style
// (line with marks and a break, scatter marks, error bars, steps, bars,
// bars with gap, vectors), a legend, a title and one annotation of each
// kind, printed as EPS through the hardcopy pipeline and rendered by
// ghostscript.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/annot_prims.h"
#include "draw/setters.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float M = ARD_MISSING;

class GoldenCurves : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        STR_hard_devices();
        EPS = 1;
        PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
        PLOT_SETTING_OPEN = 1;
    }
    void TearDown() override
    {
        EPS = 0;
        PLOT_SETTING_OPEN = 1;
        EngineTest::TearDown();
    }

    static void curve(int c, const std::vector<float> &x, const std::vector<float> &y,
                      const char *legend, int type = CURVE_DATA)
    {
        fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), c, type);
        if (legend)
            gra_text_legend(1, c, 0, 1, 3, 0, legend);
    }

    ardeno_test::TempDir dir_;
};

TEST_F(GoldenCurves, EveryStyleWithLegendTitleAndAnnotations)
{
    xplot_limit(1, 0, 10, 0, 14);
    GRAPH[1].fit_frame = 0;
    GRAPH[1].axis[AXIS_X].grid = 12;   // ticks only
    GRAPH[1].axis[AXIS_Y].grid = 12;
    xplot_title(1, "Curve styles");
    Ard_strlcpy(GRAPH[1].xunits, "Position (m)");
    Ard_strlcpy(GRAPH[1].yunits, "Level");

    // Line with square marks, broken by a missing point.
    std::vector<float> x, y;
    for (int i = 0; i <= 40; ++i) {
        x.push_back(0.25f * i);
        y.push_back(i == 20 ? M : 4.0f + std::sin(0.25f * i));
    }
    x[20] = M;
    curve(0, x, y, "Line and marks");
    xplot_color(1, 0, 0);
    xplot_marker(1, 0, 1, 5, 3);
    xplot_linewidth(1, 0, 2);

    // Scatter of circles.
    x.clear(), y.clear();
    for (int i = 0; i < 20; ++i) {
        x.push_back(0.25f + 0.5f * i);
        y.push_back(6.5f + 0.6f * std::cos(0.9f * i));
    }
    curve(1, x, y, "Scatter");
    xplot_line(1, 1, 0, 0, 0);
    xplot_marker(1, 1, 1, 9, 3);
    xplot_color(1, 1, 4);

    // Error bars around y = 8.5 with crosses as caps.
    x.clear(), y.clear();
    for (int i = 0; i < 9; ++i) {
        const float e = 0.2f + 0.08f * i;
        x.push_back(1.0f + i), y.push_back(8.5f - e);
        x.push_back(1.0f + i), y.push_back(8.5f + e);
    }
    curve(2, x, y, "Error bars");
    xplot_barflag(1, 2, 1);
    xplot_line(1, 2, 0, 0, 0);
    xplot_marker(1, 2, 1, 3, 3);
    xplot_color(1, 2, 1);

    // Three histograms side by side on the bottom.
    const std::vector<float> heights = {1.0f, 2.0f, 1.5f, 2.5f, 0.8f};
    for (int k = 0; k < 3; ++k) {
        x.clear(), y.clear();
        for (int i = 0; i < 5; ++i) {
            x.push_back(0.6f + 3.3f * k + 0.55f * i);
            y.push_back(heights[i] + 0.3f * k);
        }
        static const char *const names[3] = {"Steps", "Bars", "Bars with gap"};
        curve(3 + k, x, y, names[k]);
        xplot_barhist(1, 3 + k, k + 1);
        xplot_linestyle(1, 3 + k, 0);
        static const int colours[3] = {5, 6, 11};
        xplot_color(1, 3 + k, colours[k]);
    }

    // Vectors: length factor 1, head factor 1, left of the legend.
    x = {1, 0.8f, 0.8f, 2.0f, 0.6f, 3.2f, 0.0f, 4.4f, -0.6f, 5.6f, -0.8f};
    y = {1, 11.0f, 0.4f, 11.5f, 0.8f, 11.0f, 1.0f, 11.5f, 0.8f, 11.0f, 0.4f};
    curve(8, x, y, "Vectors", CURVE_VECTOR);
    xplot_linestyle(1, 8, 0);
    xplot_color(1, 8, 2);

    // Legend in the free band at the top right.
    GRAPH[1].legend_shown = 1;
    GRAPH[1].legend_x = 0.66f;
    GRAPH[1].legend_y = 0.0f;
    GRAPH[1].legend_len = 0.08f;
    GRAPH[1].legend_spacing = 0.028f;

    // One annotation of each kind.
    gra_draw_text(1, 0.03, 0.03, 0, 1.2, 3, 1, "Annotations", 0);
    gra_draw_box(1, 9, 1, 2, 0, 0, 0.02, 0.02, 0.3, 0.08, 0);
    gra_draw_line(1, 10, 1, 0, 0, 0, 0.5, 4.0, 9.5, 4.0, 1);
    gra_draw_symb(1, 5.0, 6.5, 0, 12, 5, 2);
    gra_draw_arr(1, 3, 1, 0, 0, 0, 3.0, 10.0, 4.55, 8.9, 1);
    gra_draw_text(1, 2.2, 10.4, 0, 0.8, 3, 0, "error bars", 1);
    gra_draw_axis(1, 3, 1, 0, 0, 0, 1, 0, 0, "Level (dB)", 0, 1, 1, 0, 0, 0, 0, 30, -1, 5, -1, "",
                  "", 0, 0, nullptr);

    LocalWindow screen;
    screen.dev.area_width = 700;
    screen.dev.area_height = 560;
    Ard_init_window(&screen, GRAPH[1].xmin, GRAPH[1].ymin, GRAPH[1].xmax, GRAPH[1].ymax, 1);
    ps_init_limit();
    const std::string path = dir_.file("curves.eps");
    gra_win_info = &screen;
    gra_postcript(1, 1, 14.0, path.c_str(), 2, 0);
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    const auto img = ardeno_test::gs_render(path, 100, true);
    ASSERT_TRUE(img.has_value());
    EXPECT_GT(ardeno_test::ink_pixels(*img), 5000);
    EXPECT_EQ(ardeno_test::check_golden(*img, "engine2_curves"), "");
}

}  // namespace
