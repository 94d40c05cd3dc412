// The floors below the shell on their own: this program links the window
// records, the engine and the PostScript device, but no Xt, no Motif and
// no program variant (headless.links_no_toolkit checks what it loads). No
// hook is filled, so every upward call takes its do-nothing default.
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Prints window 1 as PostScript to `path` through a screen target of
// 700 x 560 pixels, as the print dialog does.
void print_window_1(const std::string &path)
{
    LocalWindow screen;
    screen.dev.area_width = 700;
    screen.dev.area_height = 560;
    Ard_init_window(&screen, GRAPH[1].xmin, GRAPH[1].ymin, GRAPH[1].xmax, GRAPH[1].ymax, 1);
    ps_init_limit();
    gra_win_info = &screen;
    gra_postcript(1, 1, 14.0, path.c_str(), 2, 0);
    gra_win_info = &local_win;
}

// Without a shell the engine takes the stand-alone program's plot
// geometry (reference width 580, margins 80, 10, 60, 60).
TEST(Headless, PlotGeometryOfAProgramWithoutShell)
{
    Ard_reset_X_pos();
    const float want[5] = {580.0f, 80.0f, 10.0f, 60.0f, 60.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(X_pos[i], want[i]) << "X_pos[" << i << "]";
}

// A curve put into window 1 through the setters comes out as a PostScript
// file that ghostscript renders, with the curve's ink on the page and the
// title among the strings shown.
TEST(Headless, CurveThroughTheSettersPrintsAsPostScript)
{
    xplot_plot();
    Ard_set_current_window(1);
    STR_hard_devices();
    EPS = 0;
    PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
    PLOT_SETTING_OPEN = 1;

    constexpr int n = 2000;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 10.0f * i / (n - 1);
        y[i] = std::sin(x[i]);
    }
    xplot_limit(1, 0, 10, -1.2, 1.2);
    fill_data(1, x.data(), y.data(), n, 0, CURVE_DATA);
    xplot_color(1, 0, 1);
    xplot_linewidth(1, 0, 2);
    xplot_title(1, "Headless sine");
    ASSERT_EQ(GRAPH[1].exist[0], 1);
    ASSERT_EQ(GRAPH[1].curves[0].held, n);

    ardeno_test::TempDir dir;
    const std::string path = dir.file("sine.ps");
    print_window_1(path);

    const std::string text = ardeno_test::read_file(path);
    ASSERT_EQ(text.rfind("%!PS", 0), 0u) << "not a PostScript file: " << path;
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(path, &log)) << log;

    const auto box = ardeno_test::gs_bbox(path);
    ASSERT_TRUE(box.has_value());
    EXPECT_LT(box->llx, box->urx);
    EXPECT_LT(box->lly, box->ury);
    EXPECT_GT(box->urx - box->llx, 100.0) << "ink no wider than a label";
    EXPECT_GT(box->ury - box->lly, 100.0) << "ink no taller than a label";

    const auto img = ardeno_test::gs_render(path, 72);
    ASSERT_TRUE(img.has_value());
    const long ink = ardeno_test::ink_pixels(*img);
    EXPECT_GT(ink, 500);

    // The curve's own ink: the same plot with the curve masked has less.
    GRAPH[1].shown[0] = 0;
    const std::string masked = dir.file("masked.ps");
    print_window_1(masked);
    GRAPH[1].shown[0] = 1;
    const auto img_masked = ardeno_test::gs_render(masked, 72);
    ASSERT_TRUE(img_masked.has_value());
    EXPECT_GT(ink - ardeno_test::ink_pixels(*img_masked), 300) << "the curve left no ink";

    const ardeno_test::ShownText shown = ardeno_test::gs_shown_text(path);
    ASSERT_TRUE(shown.ran) << shown.other;
    bool title = false;
    for (const std::string &s : shown.shown)
        title = title || s.find("Headless sine") != std::string::npos;
    EXPECT_TRUE(title) << "the title is not among the shown strings";

    clear_all_all(1);
}

}  // namespace
