// A saved plot keeps its picture: a window built by a command file (two
// curves, titles, logarithmic Y, a text annotation, an extra axis with free
// labels; a surface with labelled contours and colour scales; a 3-D view; a
// circular diagram) is printed, saved, restored into another window and
// printed again; ghostscript renders both files and the pictures must agree
// with each other and with their references in tests/golden.
#include "test_paths.h"
#include "project_fixture.h"

#include "command/batch_window.h"
#include "command/command.h"
#include "draw/device.h"
#include "draw/windows.h"
#include "print/hardcopy.h"
#include "print/print_mode.h"
#include "print/ps_device.h"
#include "project/saved_plots.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "view3d/image3d.h"
#include "view3d/raster.h"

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

    // Window 0 as built is printed, saved, cleared, restored into window 1
    // and printed again: both pictures must agree, and the restored one with
    // the reference picture. A failure text, or "".
    std::string round_trip(const char *golden)
    {
        const std::string before = base + golden + "_before.ps", after = base + golden + "_after.ps";
        print_window(0, before);
        Ard_set_current_window(0);
        const int entry = Plot_savedraw2(nullptr, 0);
        if (entry < 0)
            return "not saved";
        // Clear the first window so nothing of it can leak into the second.
        Ftr_cleardata();
        clear_all_all(0);
        Ard_set_current_window(1);
        clear_all_all(1);
        if (Plot_drawsaveselectDO(entry) != 1)
            return "not restored";
        print_window(1, after);
        const auto a = render(before), b = render(after);
        if (!a || !b)
            return "not rendered";
        if (ardeno_test::ink_pixels(*a) < 1000)
            return "nothing printed";
        const ardeno_test::ImageDiff d = ardeno_test::compare_images(undated(*a), undated(*b));
        if (!d.same_size || d.differing > 0) {
            // Both pictures beside the build, for a person to compare.
            const std::string out = std::string(ARDENO_BINARY_DIR) + "/golden-out/" + golden;
            ardeno_test::write_png(*a, out + "_saved.png");
            ardeno_test::write_png(*b, out + "_restored.png");
            return std::to_string(d.differing) + " of " + std::to_string(d.total) + " pixels differ";
        }
        return ardeno_test::check_golden(*b, golden);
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

    EXPECT_EQ(round_trip("project_restored"), "");
    EXPECT_EQ(get_plotwin_no(1), 2);
}

// A surface with labelled contour lines and both labelled colour scales, the
// same surface seen in 3-D, and a circular diagram with its three lists.
TEST_F(PlotPicture, SurfacesScalesThreeDViewAndCircularDiagramsComeBackAsPrinted)
{
    // The raster and the 3-D picture as the programs draw them.
    shell_hooks.draw_raster = Ard_draw_raster;
    shell_hooks.draw_image3d = Ard_draw_image3d;
    const std::string hills = "ReadSurface \"" + ardeno_test::source_path("examples/hills.dat") + "\" REGULAR\n";
    struct Case {
        const char *golden;
        std::string commands;
    } cases[] = {
        {"project_restored_scales",
         hills + "ContourAddings Surface\n"
                 "SurfaceLUT 5\n"
                 "SurfaceStretch 0 60 0 255\n"
                 "DrawContour Value=25 Black Label=Yes\n"
                 "DrawContour Value=45 Blue Dash Label=Yes\n"
                 "ColorScale XStart=84% YStart=10% XEnd=90% YEnd=90% CFormat=\"%.0f\" List= 0 0 20 20 40 40 60 60\n"
                 "ColorScale Mode=Boxes XStart=10% YStart=3% XEnd=55% YEnd=9% List= 10 \"low\" 30 \"mid\" 50 "
                 "\"high\"\n"
                 "PlotTitle \"Kept contours and scales\" Height=1\n"},
        {"project_restored_3d",
         hills + "ContourAddings Surface\n"
                 "SurfaceLUT 5\n"
                 "ZTitle \"Height\" Height=1\n"
                 "PlotTitle \"Kept 3-D view\" Height=1\n"
                 "Add3DView SURFACE GRID\n"
                 "3DView Up/Down=30 Right/Left=30 GridSize=20 thickness=1 GroundLevel=0\n"},
        {"project_restored_polar",
         "ReadFile \"" + ardeno_test::source_path("examples/rose.dat") + "\" Polar NColumns=2 XColumn=1 YColumn=2\n"
         "LineStyle Curve=1 Red Solid Thickness=2\n"
         "XLimits Min=-1 Max=1\nYLimits Min=-1 Max=1\nNoXLabel\nNoYLabel\nNoGrid\n"
         "PolarAxis XCenter=0 YCenter=0 RadiusMax=1 LightGrid\n"
         "RadialAxis DeltaRadius=0.25 LabelStep=1 LabelHeight=1 LabelPosition=60\n"
         "AzimuthAxis DeltaPhi=30 LabelStep=1 LabelHeight=1\n"
         "ThetaList 20 110 200\nRadiusList 0.3 0.6 0.9\nPhiList 45 135\n"
         "PlotTitle \"Kept circular diagram\" Height=1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        Ard_set_current_window(0);
        Ftr_cleardata();
        Ftr_xplotsets2();
        ardeno_test::write_file(base + "window.com", c.commands);
        testing::internal::CaptureStdout();
        ASSERT_EQ(Ftr_run_command_file((base + "window.com").c_str()), 1);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
        EXPECT_EQ(round_trip(c.golden), "");
    }
}
