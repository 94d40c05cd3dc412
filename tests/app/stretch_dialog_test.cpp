// The stretch dialog under Xvfb: opening only on a window with a surface,
// its fields and histogram, Apply into the window record and into the
// window's printed raster (rendered by ghostscript), the cut-off line
// dragged with the pointer into the fields, and a rebuild after it was
// destroyed.
#include "dialog_driving.h"
#include "plot_window_colours.h"
#include "pointer_drive.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "../surface/surface_fixture.h"

#include "app/colour_setup.h"
#include "app/shell_hooks.h"
#include "base/hooks.h"
#include "app/stretch_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/draw_steps.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "support/ghostscript.h"
#include "support/needs.h"
#include "support/process.h"
#include "surface/lut.h"
#include "surface/surface_view.h"

#include <Xm/Xm.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using namespace ardeno_test;

namespace {

Widget w(int i) { return UxArdeno_set_stretchContext->w[i]; }

std::string text(int i) { return Ard_text_of(w(i)); }

// Window n shows a 0..100 ramp as its surface.
void install_ramp(int n)
{
    ASSERT_TRUE(surface_test::grid_set(21, 21, [](double x, double) { return 100 * x; }));
    NODISPLAY = 0;
    Ard_set_current_window(n);
    Plot_contoursendimageback();
    // The window's resampled raster, as its drawing leaves it: 50 x 40
    // values from 0 to 100 over the columns.
    ComputedSurface &cs = RealComputedSurface[n];
    clear_RealComputedSurface(n);
    cs.columns = 50;
    cs.rows = 40;
    cs.values = static_cast<float *>(std::malloc(sizeof(float) * 50 * 40));
    for (int i = 0; i < 50 * 40; ++i)
        cs.values[i] = static_cast<float>(100.0 * (i % 50) / 49);
    cs.mapped_low = 0;
    cs.mapped_high = 100;
    settle();
}

class StretchDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = shell_hooks;
        Ard_install_shell_hooks();
    }
    void TearDown() override
    {
        shell_hooks = saved_;
        clear_RealComputedSurface(1);
        surface_test::reset_sets();
        NODISPLAY = 0;
        forget_colours();
    }
    ShellHooks saved_;
};

}  // namespace

TEST_F(StretchDialogTest, OpensOnASurfaceWithItsFieldsAndHistogram)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_plot_window();
    ASSERT_EQ(n, 1);
    Plot_surfacestretch(mainplotwindow[n].drawing_area);   // no surface yet
    EXPECT_EQ(W_plotstate[ARD_DLG_STRETCH].created, 0);

    install_ramp(n);
    ASSERT_TRUE(is_a_surface(n));
    Plot_surfacestretch(mainplotwindow[n].drawing_area);
    ASSERT_EQ(W_plotstate[ARD_DLG_STRETCH].shown, 1);
    ASSERT_TRUE(pump_until([] { return window_viewable(w(SS_HISTOGRAM)); }));
    Widget shell = XtParent(w(SS_TOP));
    EXPECT_STREQ(XtName(shell), "Ardeno_set_stretch_shell");
    Dimension sw = 0, sh = 0;
    XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
    EXPECT_EQ(sw, 491);
    EXPECT_EQ(sh, 413);
    Position x = 0, y = 0;
    Dimension bw = 0, bh = 0;
    XtVaGetValues(w(SS_APPLY), XmNx, &x, XmNy, &y, XmNwidth, &bw, XmNheight, &bh, nullptr);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 362);
    EXPECT_EQ(bw, 478);
    EXPECT_EQ(bh, 23);
    XtVaGetValues(w(SS_HISTOGRAM), XmNx, &x, XmNy, &y, XmNwidth, &bw, XmNheight, &bh, nullptr);
    EXPECT_EQ(x, 212);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(bw, 268);
    EXPECT_EQ(bh, 321);
    EXPECT_EQ(label_of(w(SS_APPLY)), "Apply");
    EXPECT_EQ(label_of(w(SS_CLOSE)), "Close");

    EXPECT_EQ(text(SS_MIN), "dynamical");
    EXPECT_EQ(text(SS_MAX), "dynamical");
    EXPECT_EQ(text(SS_LUT_LOW), "0");
    EXPECT_EQ(text(SS_LUT_HIGH), "255");
    const ComputedSurface &cs = RealComputedSurface[n];
    ASSERT_NE(cs.values, nullptr);
    char want[64];
    std::snprintf(want, sizeof want, "%g", cs.mapped_low);
    EXPECT_EQ(label_of(w(SS_DATA_MIN)), want);
    EXPECT_FALSE(window_viewable(w(SS_BAR_GROUP)));

    // The ramp's top right corner: the highest level, right of the bars;
    // the engine's call after a raster recomputation draws it again.
    Draw_histo_set_stretch();
    settle();
    XImage *img = XGetImage(display, XtWindow(w(SS_HISTOGRAM)), 267, 0, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    const unsigned long top = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    const unsigned long want_top = (static_cast<unsigned long>(COLORMAP.red[255]) << 16) |
                                   (static_cast<unsigned long>(COLORMAP.green[255]) << 8) | COLORMAP.blue[255];
    EXPECT_EQ(top & 0xffffff, want_top);
}

TEST_F(StretchDialogTest, ApplyCutOffAndRebuild)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_plot_window();
    ASSERT_EQ(n, 1);
    install_ramp(n);
    Plot_surfacestretch(mainplotwindow[n].drawing_area);
    ASSERT_TRUE(pump_until([] { return window_viewable(w(SS_HISTOGRAM)); }));

    Ard_set_text(w(SS_MIN), "10");
    Ard_set_text(w(SS_MAX), "20");
    Ard_set_text(w(SS_LUT_LOW), "100");
    Ard_set_text(w(SS_LUT_HIGH), "200");
    XtCallCallbacks(w(SS_APPLY), XmNactivateCallback, nullptr);
    EXPECT_EQ(GRAPH[n].stretch_min, 10);
    EXPECT_EQ(GRAPH[n].stretch_max, 20);
    EXPECT_EQ(GRAPH[n].stretch_first, 100);
    EXPECT_EQ(GRAPH[n].stretch_last, 200);
    EXPECT_EQ(label_of(w(SS_DATA_MIN)), "10");
    EXPECT_EQ(text(SS_MAX), "20");

    Ard_set_text(w(SS_LUT_LOW), "200");
    Ard_set_text(w(SS_LUT_HIGH), "100");
    XtCallCallbacks(w(SS_APPLY), XmNactivateCallback, nullptr);
    EXPECT_EQ(text(SS_LUT_LOW), "100");
    EXPECT_EQ(text(SS_LUT_HIGH), "200");

    // Both "dynamical" again: automatic.
    Ard_set_text(w(SS_MIN), "dynamical");
    Ard_set_text(w(SS_MAX), "nan");
    XtCallCallbacks(w(SS_APPLY), XmNactivateCallback, nullptr);
    EXPECT_EQ(GRAPH[n].stretch_min, GRAPH[n].stretch_max);
    EXPECT_EQ(text(SS_MIN), "dynamical");

    // The cut-off line dragged down: Min below Max, not applied yet.
    Ard_stretch_cutoff_rows(50, 250);
    const double lo = std::atof(text(SS_MIN).c_str()), hi = std::atof(text(SS_MAX).c_str());
    EXPECT_LT(lo, hi);
    EXPECT_EQ(GRAPH[n].stretch_min, GRAPH[n].stretch_max);

    // Long fields are harmless.
    const std::string big(100 * 1024, '7');
    for (int f : {SS_MIN, SS_MAX, SS_LUT_LOW, SS_LUT_HIGH})
        Ard_set_text(w(f), big);
    XtCallCallbacks(w(SS_APPLY), XmNactivateCallback, nullptr);
    EXPECT_EQ(GRAPH[n].stretch_first, 0);
    EXPECT_EQ(GRAPH[n].stretch_last, 255);

    XtCallCallbacks(w(SS_CLOSE), XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_STRETCH].shown, 0);
    XtDestroyWidget(XtParent(w(SS_TOP)));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_STRETCH].created, 0);
    Plot_surfacestretch(mainplotwindow[n].drawing_area);
    EXPECT_EQ(W_plotstate[ARD_DLG_STRETCH].shown, 1);
    EXPECT_EQ(text(SS_MIN), "dynamical");
}

namespace {

// Window 1 shows a 0..100 ramp over x as its surface, drawn through the
// window's colour table, with the stretch dialog open on it.
void show_ramp_surface()
{
    ASSERT_TRUE(surface_test::grid_set(21, 21, [](double x, double) { return 100 * x; }));
    NODISPLAY = 0;
    Ard_set_current_window(1);
    Plot_contoursendimageback();
    xplot_do_mapping(1, 1);
    // Ticks without grid lines: the colours are read along the middle of
    // the raster, where a grid line would lie.
    GRAPH[1].axis[AXIS_X].grid = GRAPH[1].axis[AXIS_Y].grid = 12;
    xplot_redrawindow(1);
    settle();
    Plot_surfacestretch(mainplotwindow[1].drawing_area);
    ASSERT_TRUE(pump_until([] { return window_viewable(w(SS_HISTOGRAM)); }));
}

void apply(const char *min, const char *max, const char *low, const char *high)
{
    Ard_set_text(w(SS_MIN), min);
    Ard_set_text(w(SS_MAX), max);
    Ard_set_text(w(SS_LUT_LOW), low);
    Ard_set_text(w(SS_LUT_HIGH), high);
    press(w(SS_APPLY));
    settle();
}

// The raster of window 1's print as ghostscript shows it. The page may be
// turned: the ramp runs along x or along y of the picture, from low_end
// (its lowest values) to high_end, on the line `across`.
struct PrintedRaster {
    Image page;
    bool along_y = false;
    int low_end = 0, high_end = 0, across = 0;

    // The colour shown at `fraction` of the ramp's length.
    std::array<int, 3> colour_at(double fraction) const
    {
        const int pos = low_end + static_cast<int>(fraction * (high_end - low_end));
        const uint8_t *p = along_y ? page.at(across, pos) : page.at(pos, across);
        return {p[0], p[1], p[2]};
    }
    // Whether that colour is window 1's table entry e (within a few units).
    bool shows_entry(double fraction, int e) const
    {
        const std::array<int, 3> c = colour_at(fraction);
        const GraphWindow &g = GRAPH[1];
        return std::abs(c[0] - g.lut_red[e]) <= 4 && std::abs(c[1] - g.lut_green[e]) <= 4 &&
               std::abs(c[2] - g.lut_blue[e]) <= 4;
    }
    // The table entry closest to that colour.
    int entry_at(double fraction) const
    {
        const std::array<int, 3> c = colour_at(fraction);
        const GraphWindow &g = GRAPH[1];
        int best = -1;
        long best_d = 0;
        for (int e = 0; e < 256; ++e) {
            const long dr = c[0] - g.lut_red[e], dg = c[1] - g.lut_green[e], db = c[2] - g.lut_blue[e];
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best_d)
                best = e, best_d = d;
        }
        return best;
    }
};

struct Box {
    int left, right, top, bottom;
    bool empty() const { return right < left; }
};

// The box of the pixels showing window 1's table entry `e` (within a few
// units a channel), or of the colour c.
Box box_of(const Image &img, std::array<int, 3> c)
{
    Box b{img.width, -1, img.height, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            if (std::abs(p[0] - c[0]) <= 4 && std::abs(p[1] - c[1]) <= 4 && std::abs(p[2] - c[2]) <= 4) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}
Box box_of_entry(const Image &img, int e)
{
    const GraphWindow &g = GRAPH[1];
    return box_of(img, {g.lut_red[e], g.lut_green[e], g.lut_blue[e]});
}

// The ramp's geometry from the box of its low part and of its high part;
// the share of the ramp's length each one covers in *low_share, *high_share.
PrintedRaster ramp_of(const Image &img, const Box &low, const Box &high, double *low_share, double *high_share)
{
    PrintedRaster r;
    r.page = img;
    r.along_y = std::abs(low.left - high.left) <= 2 && std::abs(low.right - high.right) <= 2;
    double length = 1;
    if (r.along_y) {
        r.across = (low.left + low.right) / 2;
        const bool upward = low.top > high.top;
        r.low_end = upward ? low.bottom : low.top;
        r.high_end = upward ? high.top : high.bottom;
        length = std::abs(r.high_end - r.low_end) + 1;
        *low_share = (low.bottom - low.top + 1) / length;
        *high_share = (high.bottom - high.top + 1) / length;
    } else {
        r.across = (low.top + low.bottom) / 2;
        const bool leftward = low.left > high.left;
        r.low_end = leftward ? low.right : low.left;
        r.high_end = leftward ? high.left : high.right;
        length = std::abs(r.high_end - r.low_end) + 1;
        *low_share = (low.right - low.left + 1) / length;
        *high_share = (high.right - high.left + 1) / length;
    }
    return r;
}

std::optional<Image> print_window1(const TempDir &dir)
{
    window1_postscript(dir);
    const std::string path = dir.file("window1.ps");
    std::string log;
    EXPECT_TRUE(gs_valid(path, &log)) << log;
    return gs_render(path, 72);
}

}  // namespace

TEST_F(StretchDialogTest, ApplyChangesThePrintedRaster)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    show_ramp_surface();
    Set_rainbow(1);
    TempDir dir;

    // Values up to 10 take entry 100, values from 20 on entry 200: the
    // ramp shows entry 100 on its left tenth and entry 200 on its right
    // eight tenths.
    apply("10", "20", "100", "200");
    ASSERT_EQ(GRAPH[1].stretch_first, 100);
    std::optional<Image> page = print_window1(dir);
    ASSERT_TRUE(page);
    const Box b100 = box_of_entry(*page, 100), b200 = box_of_entry(*page, 200);
    ASSERT_FALSE(b100.empty()) << "no entry 100 on the page";
    ASSERT_FALSE(b200.empty()) << "no entry 200 on the page";
    double share100 = 0, share200 = 0;
    const PrintedRaster r = ramp_of(*page, b100, b200, &share100, &share200);
    EXPECT_NEAR(share100, 0.1, 0.04);
    EXPECT_NEAR(share200, 0.8, 0.04);
    for (double f : {0.02, 0.08})
        EXPECT_TRUE(r.shows_entry(f, 100)) << f;
    for (double f : {0.25, 0.6, 0.98})
        EXPECT_TRUE(r.shows_entry(f, 200)) << f;
    auto reprint = [&] {
        PrintedRaster p = r;
        std::optional<Image> again = print_window1(dir);
        if (again)
            p.page = *again;
        return p;
    };

    // Levels 0 and 255: the table's two ends.
    apply("10", "20", "0", "255");
    PrintedRaster ends = reprint();
    ASSERT_EQ(ends.page.width, r.page.width);
    EXPECT_TRUE(ends.shows_entry(0.05, 0));
    EXPECT_TRUE(ends.shows_entry(0.5, 255));
    EXPECT_TRUE(ends.shows_entry(0.98, 255));

    // Both ends "dynamical": the whole ramp runs through the whole table,
    // whatever the levels say.
    apply("dynamical", "dynamical", "100", "200");
    EXPECT_EQ(GRAPH[1].stretch_min, GRAPH[1].stretch_max);
    PrintedRaster whole = reprint();
    ASSERT_EQ(whole.page.width, r.page.width);
    EXPECT_LT(whole.entry_at(0.02), 60);
    EXPECT_NEAR(whole.entry_at(0.5), 128, 25);
    EXPECT_GT(whole.entry_at(0.98), 200);
}

TEST_F(StretchDialogTest, ApplyRebuildsAValueRangeTableOverMinToMax)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    show_ramp_surface();
    TempDir dir;
    // Purple up to 15, teal above.
    write_file(dir.file("split.lut"), "0 15 200 0 200\n15 100 0 200 200\n");
    char text[ARD_LUT_TEXT];
    ASSERT_EQ(Ard_lut_file(dir.file("split.lut").c_str(), text, sizeof text), 1);
    Ard_lut_select(dir.file("split.lut").c_str(), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ard_lutbaseApply(), 1);
    testing::internal::GetCapturedStdout();

    apply("10", "20", "0", "255");
    EXPECT_EQ(GRAPH[1].stretch_min, 10);
    EXPECT_EQ(GRAPH[1].stretch_max, 20);
    // The table spans 10..20: purple up to its middle entry, teal after it.
    EXPECT_EQ(GRAPH[1].lut_red[100], 200);
    EXPECT_EQ(GRAPH[1].lut_green[100], 0);
    EXPECT_EQ(GRAPH[1].lut_red[160], 0);
    EXPECT_EQ(GRAPH[1].lut_green[160], 200);

    // On paper: value 12 is purple (over the data's 0..100 it would be
    // teal), 18 and above teal.
    std::optional<Image> page = print_window1(dir);
    ASSERT_TRUE(page);
    const Box reds = box_of(*page, {200, 0, 200}), blues = box_of(*page, {0, 200, 200});
    ASSERT_FALSE(reds.empty());
    ASSERT_FALSE(blues.empty());
    double red_share = 0, blue_share = 0;
    const PrintedRaster r = ramp_of(*page, reds, blues, &red_share, &blue_share);
    EXPECT_NEAR(red_share, 0.15, 0.04);
    const std::array<int, 3> red{200, 0, 200}, blue{0, 200, 200};
    for (double f : {0.05, 0.12})
        EXPECT_EQ(r.colour_at(f), red) << f;
    for (double f : {0.18, 0.6})
        EXPECT_EQ(r.colour_at(f), blue) << f;
}

TEST_F(StretchDialogTest, CutOffLineDraggedDownWritesMinBelowMax)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    const int n = open_plot_window();
    ASSERT_EQ(n, 1);
    install_ramp(n);
    Plot_surfacestretch(mainplotwindow[n].drawing_area);
    ASSERT_TRUE(pump_until([] { return window_viewable(w(SS_HISTOGRAM)); }));
    settle();
    const ComputedSurface &cs = RealComputedSurface[n];
    const double low = cs.mapped_low, per_row = (cs.mapped_high - cs.mapped_low) / 321.0;
    const float before_min = GRAPH[n].stretch_min, before_max = GRAPH[n].stretch_max;

    // From the upper cut-off at row 50 down to the lower one at row 250.
    const RunResult r = drive_pointer(display, ardeno_display_name_, XtWindow(w(SS_HISTOGRAM)),
                                      {"move 100 50", "down 1", "move 100 150", "move 100 250", "up 1"},
                                      [] { press(w(SS_CUTOFF)); });
    EXPECT_EQ(r.status, 0) << r.err;
    settle();
    const double min = std::atof(text(SS_MIN).c_str()), max = std::atof(text(SS_MAX).c_str());
    EXPECT_NEAR(min, low + (321 - 250) * per_row, 1.5 * per_row) << text(SS_MIN);
    EXPECT_NEAR(max, low + (321 - 50) * per_row, 1.5 * per_row) << text(SS_MAX);
    // Nothing applied until Apply.
    EXPECT_EQ(GRAPH[n].stretch_min, before_min);
    EXPECT_EQ(GRAPH[n].stretch_max, before_max);
    press(w(SS_APPLY));
    EXPECT_NEAR(GRAPH[n].stretch_min, min, 1e-3);
    EXPECT_NEAR(GRAPH[n].stretch_max, max, 1e-3);
}
