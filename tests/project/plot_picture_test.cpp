// A saved plot keeps its picture: a window built by a command file (two
// curves, titles, logarithmic Y, a text annotation, an extra axis with free
// labels) is printed, saved, restored into another window and printed
// again; ghostscript renders both files and the pictures must agree with
// each other and with tests/golden/project_restored.ppm.gz.
#include "project_fixture.h"

#include "command/batch_window.h"
#include "command/command.h"
#include "draw/device.h"
#include "draw/windows.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "project/saved_plots.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace project_test;

namespace {

// Prints window n as colour PostScript (not EPS, a file of its own)
// through a 700 x 560 screen target.
void print_window(int n, const std::string &path)
{
    STR_hard_devices();
    EPS = PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
    PLOT_SETTING_OPEN = 1;
    LocalWindow screen;
    screen.dev.area_width = 700;
    screen.dev.area_height = 560;
    Ard_init_window(&screen, GRAPH[n].xmin, GRAPH[n].ymin, GRAPH[n].xmax, GRAPH[n].ymax, n);
    ps_init_limit();
    gra_win_info = &screen;
    gra_postcript(n, 1, 14.0, path.c_str(), 2, 0);
    gra_win_info = &local_win;
}

std::optional<ardeno_test::Image> render(const std::string &path)
{
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    return ardeno_test::gs_render(path, 72);
}

// Whitens the page's bottom strip, where the dated signature line stands.
ardeno_test::Image undated(ardeno_test::Image img)
{
    for (int y = img.height * 92 / 100; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            std::fill_n(&img.rgb[(size_t(y) * img.width + x) * 3], 3, uint8_t{255});
    return img;
}

}  // namespace

class PlotPicture : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        VERBOSE = 0;
        Ftr_xplotsets2();
    }
    void TearDown() override
    {
        Ard_set_current_window(1);
        clear_all_all(1);
        Ard_set_current_window(0);
        Ftr_cleardata();
        ProjectTest::TearDown();
    }
};

TEST_F(PlotPicture, ARestoredPlotPrintsLikeTheSavedWindow)
{
    std::string data;
    for (int i = 0; i <= 40; ++i) {
        const double x = 0.25 * i;
        data += std::to_string(x) + " " + std::to_string(std::exp(0.6 * x) * 0.02) + " " +
                std::to_string(2.0 + std::sin(x)) + "\n";
    }
    ardeno_test::write_file(base + "curves.dat", data);
    ardeno_test::write_file(base + "window.com",
                            "ReadFile \"" + base + "curves.dat\" NColumns=3 XColumn=1\n"
                            "LineStyle Curve=1 Red Solid Thickness=2\n"
                            "LineStyle Curve=2 Blue Dash Thickness=2\n"
                            "MarkStyle Curve=2 FCircle Size=2\n"
                            "YAxis Scale=Logarithm Min=0.01 Max=1000\n"
                            "XTitle \"Time (s)\" Height=1\n"
                            "YTitle \"Growth\" Height=1\n"
                            "PlotTitle \"Saved and restored\" Height=1\n"
                            "PlotText XStart=10% YStart=85% Color=Magenta Height=1 Text=\"kept ^{up}\"\n"
                            "PlotAxis Location=Right Min=-1 Max=1 Color=Red Title=\"free labels\" TitleHeight=1 "
                            "List -1 \"low\" 0 \"zero\" 1 \"high\"\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ftr_run_command_file((base + "window.com").c_str()), 1);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
    ASSERT_EQ(get_plotwin_no(0), 2);

    const std::string before = base + "before.ps", after = base + "after.ps";
    print_window(0, before);
    Ard_set_current_window(0);
    const int entry = Plot_savedraw2(nullptr, 0);
    ASSERT_GE(entry, 0);

    // Clear the first window so nothing of it can leak into the second.
    Ftr_cleardata();
    clear_all_all(0);
    Ard_set_current_window(1);
    clear_all_all(1);
    ASSERT_EQ(Plot_drawsaveselectDO(entry), 1);
    ASSERT_EQ(get_plotwin_no(1), 2);
    print_window(1, after);

    const auto a = render(before), b = render(after);
    ASSERT_TRUE(a && b);
    EXPECT_GT(ardeno_test::ink_pixels(*a), 1000);
    const ardeno_test::ImageDiff d = ardeno_test::compare_images(undated(*a), undated(*b));
    ASSERT_TRUE(d.same_size);
    EXPECT_EQ(d.differing, 0) << d.differing << " of " << d.total << " pixels differ";
    EXPECT_EQ(ardeno_test::check_golden(*b, "project_restored"), "");
}
