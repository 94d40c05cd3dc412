// Rendered plots compared with reference pictures: the grid, axes, tick
// labels, axis titles and extra axes of four windows printed as EPS and
// rendered by ghostscript. The windows carry no title and no curves, so
// the pictures show only what this part of the engine draws.
#include "engine_fixture.h"

#include "base/sysutil.h"
#include "draw/setters.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"

#include <memory>
#include <string>

class GoldenPlots : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        STR_hard_devices();
        EPS = 1;
        PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
        PLOT_SETTING_OPEN = 1;
        GRAPH[1].title[0] = 0;
    }
    void TearDown() override
    {
        EPS = 0;
        PLOT_SETTING_OPEN = 1;
        EngineTest::TearDown();
    }

    // Prints window 1 from a 600 x 400 screen target as EPS, renders it
    // and compares it with tests/golden/engine1_<name>.ppm.gz.
    void render_and_compare(const std::string &name)
    {
        Target screen(600, 400, 1);
        ps_init_limit();
        const std::string path = dir_.file(name + ".eps");
        gra_win_info = &screen.L;
        gra_postcript(1, 1, 12.0, path.c_str(), 2, 0);
        std::string log;
        ASSERT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
        const auto img = ardeno_test::gs_render(path, 150, true);
        ASSERT_TRUE(img.has_value());
        EXPECT_GT(ardeno_test::ink_pixels(*img), 1000);
        const std::string failure = ardeno_test::check_golden(*img, "engine1_" + name);
        EXPECT_EQ(failure, "");
    }

    ardeno_test::TempDir dir_;
};

TEST_F(GoldenPlots, LinearAxes)
{
    xplot_limit(1, 0, 10, -1, 1);
    Ard_strlcpy(GRAPH[1].xunits, "Time (s)");
    Ard_strlcpy(GRAPH[1].yunits, "Amplitude (V)");
    render_and_compare("linear");
}

TEST_F(GoldenPlots, LogLogAxes)
{
    xplot_xlog(1, AXIS_LOG);
    xplot_ylog(1, AXIS_LOG);
    xplot_limit(1, 1, 10000, 0.01, 100);
    GRAPH[1].fit_frame = 0;
    GRAPH[1].axis[AXIS_X].grid = 11;
    GRAPH[1].axis[AXIS_Y].grid = 11;
    Ard_strlcpy(GRAPH[1].xunits, "Frequency (Hz)");
    Ard_strlcpy(GRAPH[1].yunits, "Power spectral density");
    render_and_compare("loglog");
}

TEST_F(GoldenPlots, TimeAxis)
{
    xplot_xlog(1, AXIS_TIME);
    xplot_limit(1, 6.0, 18.0, 10, 30);
    GRAPH[1].fit_frame = 0;
    GRAPH[1].axis[AXIS_X].grid = 12;
    GRAPH[1].axis[AXIS_Y].grid = 12;
    Ard_strlcpy(GRAPH[1].xunits, "Local time");
    Ard_strlcpy(GRAPH[1].yunits, "Temperature (^oC)");
    render_and_compare("time");
}

TEST_F(GoldenPlots, GridStylesWithAnExtraAxis)
{
    xplot_limit(1, 0, 100, 0, 50);
    GRAPH[1].fit_frame = 0;
    GRAPH[1].axis[AXIS_X].grid = 11;   // light grid
    GRAPH[1].axis[AXIS_Y].grid = 12;   // ticks only
    Ard_strlcpy(GRAPH[1].xunits, "Distance (km)");
    Ard_strlcpy(GRAPH[1].yunits, "Height (m)");
    ExtraAxisPatch &right = add_extra_axis(1, 0, 0, 0, "Height (ft)", 0, 164.04f);
    right.tick_step = 20;
    render_and_compare("grid_extra_axis");
}
