// The pointer tools on a real plot window under an Xvfb of each test's own,
// driven by xdotool: hover highlighting and what a release opens, the
// rubber-band zoom and the clear area, and the value extraction. The main
// loop's hook is fed here the way the main loop feeds it; the tools' own
// loops run in this process while the xdotool driver runs in a child,
// which waits until the pointer is grabbed before it moves.
#include "dialog_driving.h"
#include "pointer_drive.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "../surface/surface_fixture.h"

#include "app/axis_dialog.h"
#include "app/annot_dialog.h"
#include "app/colour_scale_menu.h"
#include "app/mouse_track.h"
#include "app/plot_window.h"
#include "app/pointer_hover.h"
#include "app/pointer_menu.h"
#include "app/pointer_select.h"
#include "app/title_dialog.h"
#include "app/view3d_dialog.h"
#include "app/view3d_menu.h"
#include "command/dec_output.h"
#include "command/dispatch.h"
#include "print/print_pipeline.h"
#include "axes/axis_dialog.h"
#include "annotate/annot_edit.h"
#include "base/globals.h"
#include "base/staged_file.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/annot_prims.h"
#include "draw/colour_scales.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "xdevice/pointer_tools.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"
#include "support/ghostscript.h"
#include "surface/lut.h"
#include "surface/surface_view.h"
#include "view3d/view3d_entry.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/report_socket.h"
#include "xdevice/screen_redraw.h"

#include <X11/Intrinsic.h>
#include <Xm/Text.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <thread>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace ardeno_test;

namespace {


// The root position of the drawing area's top-left pixel.
void area_origin(int n, int *x, int *y)
{
    Window child;
    XTranslateCoordinates(display, area_window(n), DefaultRootWindow(display), 0, 0, x, y, &child);
}

unsigned long pixel_at(int n, int x, int y)
{
    XImage *image = XGetImage(display, area_window(n), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0UL;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return p;
}

// What the main loop does with each event. Only X events are waited for:
// a pending timer alone would leave XtAppNextEvent blocked until some X
// event came.
void pump_main()
{
    for (int round = 0; round < 3; ++round) {
        XSync(display, False);
        while (XtAppPending(UxAppContext) & XtIMXEvent) {
            XEvent event;
            XtAppNextEvent(UxAppContext, &event);
            XtDispatchEvent(&event);
            Test_mainplot_Motion(&event);
        }
    }
}

class PointerScreen : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int n = 1; n < ARD_MAXWIN; ++n)
            if (mainplotwindow[n].top)
                clear_all_all(n);
        Ard_release_redraw_state();
        zoomCursor = 0;
        echoGC = nullptr;
        oldechorec = -1;
    }

    // Window 1 of 500 x 420 with five points on a line and a title, drawn.
    void open_window(const std::string &name)
    {
        name_ = name;
        zoomCursor = 0;
        echoGC = nullptr;
        oldechorec = -1;
        Plot_load_fonts();
        init_stack_test_colors();
        init_cursors();
        ASSERT_EQ(main_plot_sub(1), 1);
        XtVaSetValues(XtParent(mainplotwindow[1].top), XmNwidth, 500, XmNheight, 420, nullptr);
        ASSERT_TRUE(pump_until([] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, area_window(1), &a) && a.map_state == IsViewable &&
                   a.width >= 480 && a.height >= 300;
        }));
        // Above the read dialog opened with it: the pointer finds the
        // window's zones, not the dialog.
        ASSERT_TRUE(raise_unobscured(mainplotwindow[1].drawing_area));
        const float x[] = {1, 2, 3, 4, 5}, y[] = {1, 2, 3, 4, 5};
        fill_data(1, x, y, 5, 0, CURVE_DATA);
        xplot_limit(1, 0, 6, 0, 6);
        xplot_title(1, "Hover");
        xplot_redrawindow(1);
        settle();
        target_ = *Ard_window_target(1);
    }

    // Moves the pointer to (x, y) of the drawing area.
    void move(int x, int y)
    {
        int ox, oy;
        area_origin(1, &ox, &oy);
        xdotool({"mousemove", std::to_string(ox + x), std::to_string(oy + y)});
        pump_main();
    }
    RunResult xdotool(std::vector<std::string> args) { return xdotool_on(name_, std::move(args)); }
    // Runs `tool` here while the driver takes the steps on window 1's
    // drawing area (pointer_drive.h).
    RunResult drive(const std::vector<std::string> &steps, const std::function<void()> &tool)
    {
        RunResult result = drive_pointer(display, name_, area_window(1), steps, tool);
        pump_main();
        return result;
    }
    // "Draw a linear colorscale..." dragged from (x1, y1) to (x0, y0) of
    // window 1's drawing area.
    RunResult drag_linear_scale(int x0, int y0, int x1, int y1)
    {
        auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
        return drive({"move " + at(x1 - 1, y1), "down 1", "move " + at(x1, y1), "move " + at(x0 + 20, y0 + 70),
                      "move " + at(x0, y0), "up 1"},
                     [] { Plot_creaColorScalelin(mainplotwindow[1].drawing_area); });
    }
    // The linear scale dragged 30 by 140 pixels near the right of window
    // 1's 3-D view, `down` pixels below its top.
    void drag_bar_in_3d_view(int down)
    {
        ASSERT_EQ(is_3d(1), 1);
        const LocalWindow T = *Ard_window_target(1);
        const RunResult r = drag_linear_scale(T.right - 60, T.top + down, T.right - 30, T.top + down + 140);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_NE(GRAPH[1].bar.x1, GRAPH[1].bar.x2) << "no bar placed";
    }
    // Pixel of data point (x, y) on the window's target.
    int px(float x) const { return target_.left + static_cast<int>((x - target_.ps_low_x) / target_.x_units); }
    int py(float y) const { return target_.bottom - static_cast<int>((y - target_.ps_low_y) / target_.y_units); }

    std::string name_;
    LocalWindow target_;
};

// The table whose entry k is (k, 255 - k, 128), on window w.
void load_witness_table(int w)
{
    uint16_t red[256], green[256], blue[256];
    for (int k = 0; k < 256; ++k)
        red[k] = static_cast<uint16_t>(k), green[k] = static_cast<uint16_t>(255 - k), blue[k] = 128;
    load_lut_on_window_sht(w, red, green, blue);
}

// A text grid of 40 by 30 nodes rising from 20 to 235.
void write_ramp_grid(const std::string &path)
{
    std::string grid;
    for (int j = 0; j < 30; ++j) {
        for (int i = 0; i < 40; ++i)
            grid += std::to_string(20 + 150 * i / 39 + 65 * (29 - j) / 29) + " ";
        grid += "\n";
    }
    write_file(path, grid);
}

// Pixels of levels 241 to 254 of the table whose entry k is (k, 255 - k,
// 128): the bar's own where the surface takes levels 20 to 235 only.
long bar_level_pixels(const Image &img)
{
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            n += p[0] > 240 && p[0] < 255 && p[0] + p[1] == 255 && std::abs(p[2] - 128) <= 1;
        }
    return n;
}

// The bar dragged into window 1's 3-D view is on its screen and on the
// page `print` renders, and still on both after "Surface perspective
// clear"; a page holds at least `on_paper` of the bar's pixels.
void expect_bar_shown_and_printed(const std::function<std::optional<Image>()> &print, long on_paper)
{
    for (const bool three_d : {true, false}) {
        SCOPED_TRACE(three_d ? "3-D view" : "after Surface perspective clear");
        if (!three_d) {
            Plot_surface3Dclear(mainplotwindow[1].drawing_area);
            settle();
            ASSERT_EQ(is_3d(1), 0);
        }
        pump_main();
        EXPECT_GT(bar_level_pixels(grab_window(mainplotwindow[1].drawing_area)), 100);
        const std::optional<Image> page = print();
        EXPECT_GT(page ? bar_level_pixels(*page) : -1L, on_paper);
    }
}

}  // namespace

TEST_F(PointerScreen, HoverInvertsTheZoneAndAReleaseOpensItsSettings)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    const int L = target_.left, T = target_.top, R = target_.right, B = target_.bottom;
    const int W = (R - L) / 3, H = (B - T) / 3;
    struct Case {
        const char *what;
        int x, y, zone;
        int dialog, axis;   // the dialog the click opens; the axis it edits
    };
    const Case cases[] = {
        {"title", L + W + W / 2, T - T / 4 - 3, ECHO_TITLE, ARD_DLG_TITLE, -1},
        {"Y axis", L / 2 + 3, T + H + H / 2, ECHO_YAXIS, ARD_DLG_AXIS, AXIS_Y},
        {"X axis", L + W + W / 2, B + 10, ECHO_XAXIS, ARD_DLG_AXIS, AXIS_X},
        {"corner", 10, B + 10, ECHO_CORNER, ARD_DLG_AXIS, AXIS_X},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        move((L + R) / 2, (T + B) / 2);   // nothing under the pointer
        ASSERT_EQ(oldechorec, -1);
        const unsigned long before = pixel_at(1, c.x, c.y);
        move(c.x, c.y);
        EXPECT_EQ(oldechorec, c.zone);
        EXPECT_NE(pixel_at(1, c.x, c.y), before);
        // Leaving restores the pixels.
        move((L + R) / 2, (T + B) / 2);
        EXPECT_EQ(oldechorec, -1);
        EXPECT_EQ(pixel_at(1, c.x, c.y), before);
        // A click there opens what the zone edits.
        move(c.x, c.y);
        AXIS_TYPE = 2;
        xdotool({"click", "1"});
        pump_main();
        EXPECT_EQ(W_plotstate[c.dialog].shown, 1);
        if (c.axis >= 0) {
            EXPECT_EQ(AXIS_TYPE, c.axis);
        }
        EXPECT_EQ(oldechorec, -1);
        // The dialog covered the window: its expose is redrawn before the
        // next hover.
        Ard_dialog_close(c.dialog);
        pump_main();
        AXIS_TYPE = 0;
    }
    // A release with nothing lit opens nothing.
    move((L + R) / 2, (T + B) / 2);
    xdotool({"click", "1"});
    pump_main();
    EXPECT_EQ(W_plotstate[ARD_DLG_TITLE].shown, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_AXIS].shown, 0);
}

TEST_F(PointerScreen, ZoomTakesTheBoxAndRescaleRestores)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    // Drawn from bottom-right to top-left: from data (4, 2) to (2, 4).
    // The drag starts at the first motion with the button held.
    const RunResult r = drive({"move " + std::to_string(px(4) - 1) + " " + std::to_string(py(2)), "down 1",
                               "move " + std::to_string(px(4)) + " " + std::to_string(py(2)),
                               "move " + std::to_string(px(3)) + " " + std::to_string(py(3)),
                               "move " + std::to_string(px(2)) + " " + std::to_string(py(4)), "up 1"},
                              [] { Plot_zoom(mainplotwindow[1].drawing_area); });
    EXPECT_EQ(r.status, 0) << r.err;
    const GraphWindow &g = GRAPH[1];
    EXPECT_NEAR(g.xmin, 2, 0.05);
    EXPECT_NEAR(g.xmax, 4, 0.05);
    EXPECT_NEAR(g.ymin, 2, 0.05);
    EXPECT_NEAR(g.ymax, 4, 0.05);
    Plot_defaults(mainplotwindow[1].drawing_area);
    EXPECT_FLOAT_EQ(g.xmin, 1);
    EXPECT_FLOAT_EQ(g.xmax, 5);
}

TEST_F(PointerScreen, ClearAreaJoinsTheOuterPoints)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    const RunResult r = drive({"move " + std::to_string(px(1.5f) - 1) + " " + std::to_string(py(1.5f)), "down 1",
                               "move " + std::to_string(px(1.5f)) + " " + std::to_string(py(1.5f)),
                               "move " + std::to_string(px(3)) + " " + std::to_string(py(3)),
                               "move " + std::to_string(px(4.5f)) + " " + std::to_string(py(4.5f)), "up 1"},
                              [] { Plot_clearzone(mainplotwindow[1].drawing_area); });
    EXPECT_EQ(r.status, 0) << r.err;
    const CurveData &d = GRAPH[1].curves[0];
    ASSERT_EQ(d.drawn, 2);
    EXPECT_EQ(d.X[0], 1.0f);
    EXPECT_EQ(d.X[1], 5.0f);
}

TEST_F(PointerScreen, ExtractValuesWritesEachLeftPickUntilTheRightButton)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ardeno_extract_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    Ard_strlcpy(Plot_values, "./values");

    Plot_valuextract1(mainplotwindow[1].drawing_area);
    ASSERT_NE(UxArdeno_extract_valuesContext, nullptr);
    char *shown = XmTextGetString(UxArdeno_extract_valuesContext->text53);
    EXPECT_STREQ(shown, "./values");
    XtFree(shown);
    const RunResult r = drive({"move " + std::to_string(px(2)) + " " + std::to_string(py(3)), "click 1",
                               "move " + std::to_string(px(4)) + " " + std::to_string(py(1)), "click 1",
                               "click 3"},
                              [] { Plot_valuextract2(); });
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in("values.data");
    std::vector<std::pair<float, float>> got;
    float x, y;
    while (in >> x >> y)
        got.emplace_back(x, y);
    // One line per click.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got.front().first, 2, 0.05);
    EXPECT_NEAR(got.front().second, 3, 0.05);
    EXPECT_NEAR(got.back().first, 4, 0.05);
    EXPECT_NEAR(got.back().second, 1, 0.05);
    EXPECT_EQ(W_plotstate[ARD_DLG_EXTRACT_VALUES].shown, 0);

    // The next opening shows the remembered name; the next Apply makes
    // values01.data.
    Plot_valuextract1(mainplotwindow[1].drawing_area);
    shown = XmTextGetString(UxArdeno_extract_valuesContext->text53);
    EXPECT_STREQ(shown, "./values");
    XtFree(shown);
    drive({"move 100 100", "click 3"}, [] { Plot_valuextract2(); });
    EXPECT_TRUE(fs::exists("values01.data"));
    fs::current_path(old);
    fs::remove_all(dir);
}

TEST_F(PointerScreen, AnAnnotationWinsTurnedTextsTooAndAPressMakesAWindowCurrent)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    // A text turned by 90 degrees whose corner is the middle of the plot.
    Annotation &a = GRAPH[1].annot[0];
    a.kind = ANNOT_TEXT;
    a.window = 1;
    a.text = Ard_strdup("Turned label");
    a.x1 = 0.5f, a.y1 = 0.5f, a.x2 = 90, a.y2 = 1;
    a.size = 0;
    xplot_redrawindow(1);
    settle();
    const int cx = target_.left + (target_.right - target_.left) / 2;
    const int cy = target_.top + (target_.bottom - target_.top) / 2;
    move(cx - 40, cy - 40);
    ASSERT_EQ(oldechorec, -1);
    // Up the text's width side and into its height: on the text.
    move(cx + 4, cy - 25);
    EXPECT_EQ(oldechorec, ECHO_ANNOT);
    EXPECT_EQ(oldsymb, 0);
    EXPECT_EQ(boxEcho[ECHO_ANNOT].angle, 90.0f);
    // On the corner itself: not inside, and no division by zero.
    move(cx, cy);
    EXPECT_EQ(oldechorec, -1);
    move(cx + 4, cy - 25);
    plotshownext = -1;
    xdotool({"click", "1"});
    pump_main();
    EXPECT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1) << "the click opens the annotation dialog";
    EXPECT_EQ(plotshownext, 0);
    Plot_plotannoexit();

    // An empty window never lights, but a press makes it current.
    ASSERT_EQ(main_plot_sub(2), 2);
    ASSERT_TRUE(pump_until([] {
        XWindowAttributes at{};
        return XGetWindowAttributes(display, area_window(2), &at) && at.map_state == IsViewable;
    }));
    set_windownum(xplot_windows[1]);
    int ox, oy;
    Window child;
    XTranslateCoordinates(display, area_window(2), DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    xdotool({"mousemove", std::to_string(ox + 60), std::to_string(oy + 200)});
    pump_main();
    EXPECT_EQ(oldechorec, -1);
    xdotool({"click", "1"});
    pump_main();
    EXPECT_EQ(windownum, 2);
}

TEST_F(PointerScreen, WithThePointerGrabbedElsewhereNothingChanges)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_window(ardeno_display_name_);
    Display *other = XOpenDisplay(ardeno_display_name_.c_str());
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XSync(other, False);

    const GraphWindow &g = GRAPH[1];
    Plot_zoom(mainplotwindow[1].drawing_area);
    Plot_clearzone(mainplotwindow[1].drawing_area);
    Plot_value(mainplotwindow[1].drawing_area);
    EXPECT_EQ(g.xmin, 0.0f);
    EXPECT_EQ(g.xmax, 6.0f);
    EXPECT_EQ(g.curves[0].drawn, 5);
    float v[4] = {-1, -2, -3, -4};
    EXPECT_EQ(xplot_set_text(1, 40, 12, &v[0], &v[1], 0, 0), 0);
    EXPECT_EQ(xplot_set_symb(1, &v[0], &v[1], 0), 0);
    EXPECT_EQ(xplot_set_line(1, &v[0], &v[1], &v[2], &v[3], 0), 0);
    EXPECT_EQ(xplot_set_arr(1, &v[0], &v[1], &v[2], &v[3], 0), 0);
    EXPECT_EQ(xplot_set_box(1, &v[0], &v[1], &v[2], &v[3], 0), 0);
    EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{-1, -2, -3, -4}));
    std::vector<float> table(16, 7.0f);
    xplot_gettrack(1, table.data(), 16, nullptr, 1);
    EXPECT_EQ(table, std::vector<float>(16, 7.0f));
    // The extraction file is made and closed, and stays empty.
    const std::string path = std::filesystem::temp_directory_path() / ("ardeno_grab_" + std::to_string(getpid()));
    {
        StagedFile file(path, "", StagedFile::Numbered{});
        ASSERT_TRUE(file.made());
        xplot_valuextract(1, file);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
    XUngrabPointer(other, CurrentTime);
    XCloseDisplay(other);
}

TEST_F(PointerScreen, BoxPlacementGivesTheSameCornersEitherWay)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    float a[4] = {}, b[4] = {};
    int ra = 0, rb = 0;
    drive({"move 299 250", "down 1", "move 300 250", "move 200 150", "move 120 60", "up 1"},
          [&] { ra = xplot_set_box(1, &a[0], &a[1], &a[2], &a[3], 0); });
    drive({"move 119 60", "down 1", "move 120 60", "move 200 150", "move 300 250", "up 1"},
          [&] { rb = xplot_set_box(1, &b[0], &b[1], &b[2], &b[3], 0); });
    ASSERT_EQ(ra, 1);
    ASSERT_EQ(rb, 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(a[k], b[k]) << k;
    const float w = static_cast<float>(target_.right - target_.left), h = static_cast<float>(target_.bottom - target_.top);
    EXPECT_FLOAT_EQ(a[0], (120 - target_.left) / w);
    EXPECT_FLOAT_EQ(a[1], (60 - target_.top) / h);
    EXPECT_FLOAT_EQ(a[2], (300 - target_.left) / w);
    EXPECT_FLOAT_EQ(a[3], (250 - target_.top) / h);
}

// "Draw a linear colorscale...": the dragged rectangle becomes the colour
// bar in fractions of the plot area over levels 0..255, and the window
// shows it there, level 254 on top down to level 0 at the bottom.
TEST_F(PointerScreen, LinearColourScaleIsPlacedWhereDragged)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    // The window's colour table: the start table.
    GraphWindow &g = GRAPH[1];
    ASSERT_TRUE(Ard_builtin_lut(2, g.lut_red, g.lut_green, g.lut_blue));
    const int x0 = target_.left + 20, x1 = target_.left + 60, y0 = target_.top + 10, y1 = target_.top + 150;
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    drive({"move " + at(x1 - 1, y1), "down 1", "move " + at(x1, y1), "move " + at(x0 + 20, y0 + 70), "move " + at(x0, y0),
           "up 1"},
          [] { Plot_creaColorScalelin(mainplotwindow[1].drawing_area); });
    const ColourScalePlacement &bar = GRAPH[1].bar;
    const float w = static_cast<float>(target_.right - target_.left), h = static_cast<float>(target_.bottom - target_.top);
    EXPECT_EQ(bar.coord_mode, 10);
    EXPECT_EQ(bar.first_color, 0);
    EXPECT_EQ(bar.last_color, 255);
    EXPECT_FLOAT_EQ(bar.x1, (x0 - target_.left) / w);
    EXPECT_FLOAT_EQ(bar.y1, (y0 - target_.top) / h);
    EXPECT_FLOAT_EQ(bar.x2, (x1 - target_.left) / w);
    EXPECT_FLOAT_EQ(bar.y2, (y1 - target_.top) / h);

    // The window's table colour of a level, as a 24-bit word.
    auto word = [&](int k) {
        return (static_cast<unsigned long>(g.lut_red[k]) << 16) | (g.lut_green[k] << 8) | g.lut_blue[k];
    };
    auto near_level = [&](unsigned long p, int expected) {
        for (int k = std::max(0, expected - 3); k <= std::min(255, expected + 3); ++k)
            if ((p & 0xffffff) == word(k))
                return true;
        return false;
    };
    const int mid = (x0 + x1) / 2;
    auto level_at = [&](int y) { return 254 - 255 * (y - y0) / (y1 - y0); };
    ASSERT_TRUE(pump_until([&] {
        pump_main();
        return near_level(pixel_at(1, mid, y0 + 2), level_at(y0 + 2)) &&
               near_level(pixel_at(1, mid, y1 - 2), level_at(y1 - 2));
    })) << std::hex << pixel_at(1, mid, y0 + 2) << " " << pixel_at(1, mid, y1 - 2);
    for (int y = y0 + 2; y < y1 - 2; y += 7)
        for (int x : {x0 + 2, mid, x1 - 5})
            EXPECT_TRUE(near_level(pixel_at(1, x, y), level_at(y)))
                << x << "," << y << ": " << std::hex << pixel_at(1, x, y);
    // Nothing of the bar beyond its edges.
    const int half = (y0 + y1) / 2, at_half = level_at(half);
    for (auto [x, y, k] : {std::tuple{x0 - 4, half, at_half}, std::tuple{x1 + 4, half, at_half},
                           std::tuple{mid, y0 - 4, 254}, std::tuple{mid, y1 + 4, 0}})
        EXPECT_FALSE(near_level(pixel_at(1, x, y), k)) << x << "," << y << ": " << std::hex << pixel_at(1, x, y);
}

// "Draw a linear colorscale..." dragged while the window shows its surface
// in 3-D: the bar is on the screen, on the page printed next and, once the
// 3-D view is cleared, on the plane view and its page. The table's entry k
// is (k, 255 - k, 128) and the surface takes levels 20 to 235 only, so the
// bar's top levels, above 240, are the bar's alone wherever they are.
TEST_F(PointerScreen, LinearColourScaleDraggedInThe3DViewIsPrintedAndKept)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    clear_all_all(1);
    ASSERT_TRUE(surface_test::grid_set(6, 5, [](double x, double y) { return 20 + 150 * x + 65 * y; }));
    NODISPLAY = 0;
    Ard_set_current_window(1);
    Plot_contoursendimageback();
    xplot_do_mapping(1, 1);
    load_witness_table(1);
    set_mapping_strech(1, 0, 255, 0, 255);
    const uint8_t surface_only[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    gra_init3D(1, 30, 30, 8421, 0, 2, 1, 20, 1, surface_only);
    xplot_force_mapping(1);
    xplot_redrawindow(1);
    settle();
    ASSERT_NO_FATAL_FAILURE(drag_bar_in_3d_view(10));
    TempDir dir;
    expect_bar_shown_and_printed(
        [&] {
            window1_postscript(dir);
            return gs_render(dir.file("window1.ps"), 72);
        },
        10);
    surface_test::reset_sets();
    NODISPLAY = 0;
}

// The same bar on the user's roads: a surface read by a command file, its
// 3-D view turned on by the command lines or by the "Surface
// perspective..." dialog's Apply, the bar dragged over the picture and the
// page written by the print dialog's file entry, before and after
// "Surface perspective clear". The surface's levels run from 20 to 235,
// so the pixels of levels 241 to 254 are the bar's (a bar of 30 by 140
// pixels holds about 230 of them on the screen, 350 on the page at 72 dpi).
TEST_F(PointerScreen, LinearColourScaleDraggedInA3DViewReachesThePrintDialogsPage)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    TempDir dir;
    write_ramp_grid(dir.file("g.dat"));
    STR_hard_devices();
    int pages = 0;
    auto printed = [&] {
        Ard_set_current_window(1);
        const std::string name = dir.file("page" + std::to_string(++pages) + "x.ps");
        const std::string written = Plot_todiskfile2(2, 1, 18.0, name.c_str());
        return written.empty() ? std::nullopt : gs_render(written, 72);
    };
    for (const bool by_dialog : {false, true}) {
        SCOPED_TRACE(by_dialog ? "3-D view by the dialog's Apply" : "3-D view by command lines");
        clear_all_all(1);
        std::vector<std::string> lines{"ReadSurface \"" + dir.file("g.dat") + "\"", "ContourAddings Surface",
                                       "SurfaceStretch Zmin=0 Zmax=255 FirstLevel=0 LastLevel=255"};
        if (!by_dialog) {
            lines.push_back("Add3DView SURFACE");
            lines.push_back("3DView Up/Down=30 Right/Left=30 GroundLevel=0");
        }
        for (std::string &line : lines)
            Ftr_get_scan_line(line);
        load_witness_table(1);
        xplot_redrawindow(1);
        settle();
        if (by_dialog) {
            Plot_surface3D(mainplotwindow[1].drawing_area);
            settle();
            Ardeno_apply_3D();
            settle();
        }
        ASSERT_NO_FATAL_FAILURE(drag_bar_in_3d_view(110));
        expect_bar_shown_and_printed(printed, 100);
        if (by_dialog)
            Ardeno_3Dexit();
    }
    surface_test::reset_sets();
    NODISPLAY = 0;
}

// The bar dragged once into a 3-D view, then printed by every other road
// a page takes: the print dialog in black and white, the export menu's
// EPS, the printer through its spool command (a stand-in that keeps what
// it is given), SendToFile's off-screen target and the client's output
// request; each in 3-D and after "Surface perspective clear", the 3-D view
// turned on again by the command lines before the next road. At 72 dpi a
// bar of 30 by 140 pixels holds from about 230 (the client's 15 cm page)
// to 470 (the off-screen target) of levels 241 to 254.
TEST_F(PointerScreen, LinearColourScaleDraggedInA3DViewReachesEveryPrintRoad)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    TempDir dir;
    write_ramp_grid(dir.file("g.dat"));
    STR_hard_devices();
    clear_all_all(1);
    for (std::string line : {"ReadSurface \"" + dir.file("g.dat") + "\"", std::string("ContourAddings Surface"),
                             std::string("SurfaceStretch Zmin=0 Zmax=255 FirstLevel=0 LastLevel=255")})
        Ftr_get_scan_line(line);
    load_witness_table(1);
    auto three_d = [] {
        for (std::string line : {"Add3DView SURFACE", "3DView Up/Down=30 Right/Left=30 GroundLevel=0"})
            Ftr_get_scan_line(line);
        xplot_redrawindow(1);
        settle();
    };
    three_d();
    ASSERT_NO_FATAL_FAILURE(drag_bar_in_3d_view(110));

    int pages = 0;
    auto name = [&] { return dir.file("page" + std::to_string(++pages)); };
    auto rendered = [](const std::string &written, bool eps = false) {
        return written.empty() ? std::nullopt : gs_render(written, 72, eps);
    };
    struct Road {
        const char *what;
        std::function<std::optional<Image>()> print;
    };
    const Road roads[] = {
        {"print dialog, black and white",
         [&] {
             Ard_set_current_window(1);
             return rendered(Plot_todiskfile2(0, 1, 18.0, (name() + ".ps").c_str()));
         }},
        {"export menu's EPS",
         [&] {
             Ard_set_current_window(1);
             PrintRequest request;
             request.file = name() + ".eps";
             return rendered(Plot_toencapsdiskfile(request).file, true);
         }},
        {"printer through its spool command",
         [&] {
             Ard_set_current_window(1);
             const std::string kept = name() + ".ps";
             Plot_tospooler2(2, 1, 18.0, ("cat > '" + kept + "' <").c_str());
             return rendered(std::filesystem::exists(kept) ? kept : std::string());
         }},
        {"SendToFile's off-screen target",
         [&] {
             Ard_set_current_window(1);
             return rendered(Ftr_postprep(1, 18.0, (name() + ".ps").c_str(), 2, true));
         }},
        {"client's output request",
         [&] {
             std::string written;
             const int status = Ftr_postprepfromnet(1, 1, 15.0, (name() + ".ps").c_str(), 2, &written);
             return rendered(status == 0 ? written : std::string());
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        if (!is_3d(1))
            three_d();
        ASSERT_EQ(is_3d(1), 1);
        expect_bar_shown_and_printed(road.print, 100);
    }
    surface_test::reset_sets();
    NODISPLAY = 0;
}

// One click where a drag is asked: "Draw a linear colorscale..." keeps
// the bar already there, and the box, arrow and line annotations add none
// (the window keeps its one annotation); each time the message window
// says why nothing was placed.
TEST_F(PointerScreen, AClickWhereADragIsAskedPlacesNothingAndSaysSo)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    const int cx = target_.left + 90, cy = target_.top + 70;
    const std::string at = "move " + std::to_string(cx) + " " + std::to_string(cy);

    xplot_rainbow(1, 0.1, 0.2, 0.3, 0.8, 0, 255, 1);
    const ColourScalePlacement bar = GRAPH[1].bar;
    Plot_message("before");
    drive({at, "click 1"}, [] { Plot_creaColorScalelin(mainplotwindow[1].drawing_area); });
    const ColourScalePlacement &now = GRAPH[1].bar;
    EXPECT_EQ(now.x1, bar.x1);
    EXPECT_EQ(now.y1, bar.y1);
    EXPECT_EQ(now.x2, bar.x2);
    EXPECT_EQ(now.y2, bar.y2);
    EXPECT_EQ(now.coord_mode, bar.coord_mode);
    EXPECT_EQ(message_shown(), kNoLengthMessage);

    set_windownum(xplot_windows[1]);
    gra_draw_text(1, 0.5, 0.5, 0, 1, 3, 0, "kept", 0);
    ASSERT_EQ(Plot_getplotannonb(), 1);
    AnnotFields f;
    f.text = "unused";
    for (int type : {3, 4, 2}) {
        SCOPED_TRACE(type == 3 ? "box" : type == 4 ? "arrow" : "line");
        plot_typeanno = type;
        plot_relative = 0;
        Plot_message("before");
        AnnotView v;
        drive({at, "click 1"}, [&] { v = Plot_annotapply(f); });
        EXPECT_EQ(Plot_getplotannonb(), 1);
        EXPECT_EQ(message_shown(), kNoLengthMessage);
    }
    // A click still places a text.
    plot_typeanno = 0;
    drive({at, "click 1"}, [&] { Plot_annotapply(f); });
    EXPECT_EQ(Plot_getplotannonb(), 2);
}

// Every placement under the gestures of a user who does not first move
// the pointer: a drag made of a press, motions and a release, a click, and
// Escape. A drag places from its first motion to its last, a text or a
// mark where the button went down, also on a click; a click gives a box,
// a line or an arrow no length and places none; Escape places nothing. Each time the tool returns and the
// pointer and the keyboard are free. An Expose of the window that comes
// while the tool waits is repainted at once: the window shows what it
// showed before.
TEST_F(PointerScreen, EveryPlacementEndsOnADragAClickOrEscapeAndRepaints)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    const Window area = area_window(1);
    // The pointer stands one pixel left of the drag's first motion.
    const int px0 = target_.left + 60, py0 = target_.top + 50, px1 = px0 + 80, py1 = py0 + 60;
    const std::pair<int, int> start{px0 - 1, py0};
    auto at = [](int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y); };
    const float w = static_cast<float>(target_.right - target_.left), h = static_cast<float>(target_.bottom - target_.top);
    auto fx = [&](int x) { return (x - target_.left) / w; };
    auto fy = [&](int y) { return (y - target_.top) / h; };

    struct Tool {
        const char *what;
        bool dragged;   // a drag tool; else a text or a mark, placed at a press
        int tail;       // the first point's offset from the start point
        std::function<int(float *)> place;
    };
    const Tool tools[] = {
        {"box", true, 0, [](float *v) { return xplot_set_box(1, &v[0], &v[1], &v[2], &v[3], 0); }},
        {"line", true, 0, [](float *v) { return xplot_set_line(1, &v[0], &v[1], &v[2], &v[3], 0); }},
        {"arrow", true, -1, [](float *v) { return xplot_set_arr(1, &v[0], &v[1], &v[2], &v[3], 0); }},
        {"text", false, 0, [](float *v) { return xplot_set_text(1, 40, 12, &v[0], &v[1], 0.0, 0); }},
        {"mark", false, 0, [](float *v) { return xplot_set_symb(1, &v[0], &v[1], 0); }},
    };
    struct Gesture {
        const char *what;
        std::vector<std::string> steps;
        bool places;
    };
    const Gesture gestures[] = {
        {"a press, three motions and a release",
         {"down 1", at(px0, py0), at(px0 + 40, py0 + 30), at(px1, py1), "up 1"},
         true},
        {"a click", {"click 1"}, true},
        {"Escape", {"key Escape"}, false},
    };

    // The window's pixels, the widgets over it left out: the read-out
    // (mapped while a tool runs) and the quick buttons, which the repaint
    // maps again and which draw themselves on their own Exposes.
    auto pixels = [&] {
        std::vector<unsigned long> out;
        XWindowAttributes a{};
        XGetWindowAttributes(display, area, &a);
        XImage *image = XGetImage(display, area, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            return out;
        std::vector<XWindowAttributes> over;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, area, &root, &parent, &kids, &count)) {
            for (unsigned k = 0; k < count; ++k) {
                XWindowAttributes c{};
                if (XGetWindowAttributes(display, kids[k], &c))
                    over.push_back(c);
            }
            XFree(kids);
        }
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                bool covered = false;
                for (const XWindowAttributes &c : over)
                    covered = covered || (x >= c.x && x < c.x + c.width + 2 * c.border_width && y >= c.y &&
                                          y < c.y + c.height + 2 * c.border_width);
                out.push_back(covered ? 0 : XGetPixel(image, x, y));
            }
        XDestroyImage(image);
        return out;
    };
    auto pointer_and_keyboard_free = [&] {
        XSync(display, False);
        Display *other = XOpenDisplay(ardeno_display_name_.c_str());
        if (!other)
            return false;
        const Window root = DefaultRootWindow(other);
        const bool pointer = XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                                          CurrentTime) == GrabSuccess;
        const bool keyboard = XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        XCloseDisplay(other);
        return pointer && keyboard;
    };

    // The message report is kept here, so that no message window comes
    // over the plot between the pixel reads.
    static std::vector<std::string> messages;
    const auto saved_show = shell_hooks.show_message;
    shell_hooks.show_message = [](const char *text) {
        messages.emplace_back(text ? text : "");
        return true;
    };
    for (const Tool &tool : tools) {
        for (const Gesture &gesture : gestures) {
            SCOPED_TRACE(std::string(tool.what) + " by " + gesture.what);
            messages.clear();
            pump_main();
            const std::vector<unsigned long> before = pixels();
            float v[4] = {-7, -7, -7, -7};
            int placed = -1;
            std::vector<unsigned long> after_expose;
            const RunResult r = drive_pointer(
                display, name_, area, gesture.steps,
                [&] {
                    // The motion to the start point is the main loop's.
                    pump_main();
                    XClearArea(display, area, 0, 0, 0, 0, True);
                    XSync(display, False);
                    placed = tool.place(v);
                    after_expose = pixels();
                },
                &start);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(pointer_and_keyboard_free());
            // Nothing of the plot lost to the Expose (the echo is off again).
            size_t differing = 0;
            for (size_t i = 0; i < before.size() && i < after_expose.size(); ++i)
                differing += before[i] != after_expose[i];
            EXPECT_EQ(differing, 0u) << "of " << before.size() << " pixels";
            const bool drag = tool.dragged && gesture.steps.size() > 1;
            if (!gesture.places || (tool.dragged && !drag)) {
                EXPECT_EQ(placed, 0);
                for (float k : v)
                    EXPECT_EQ(k, -7);
                // A click is told why it placed nothing; Escape is not.
                EXPECT_EQ(messages, gesture.places ? std::vector<std::string>{kNoLengthMessage}
                                                   : std::vector<std::string>{});
                continue;
            }
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(placed, 1);
            // Where the button went down, or the drag's first motion.
            const int x0 = drag ? px0 : px0 - 1;
            EXPECT_FLOAT_EQ(v[0], fx(x0 + tool.tail));
            EXPECT_FLOAT_EQ(v[1], fy(py0 + tool.tail));
            if (tool.dragged) {
                EXPECT_FLOAT_EQ(v[2], fx(px1));
                EXPECT_FLOAT_EQ(v[3], fy(py1));
            }
        }
    }
    shell_hooks.show_message = saved_show;
    pump_main();
}

TEST_F(PointerScreen, MouseTrackInLineModeChainsItsLines)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    open_window(ardeno_display_name_);
    xplot_limit(1, 0, 255, 0, 100);
    xplot_redrawindow(1);
    settle();
    target_ = *Ard_window_target(1);
    std::vector<float> table(256, -1.0f);
    auto at = [&](float x, float y) { return std::to_string(px(x)) + " " + std::to_string(py(y)); };
    drive({"move " + at(20, 10), "down 3", "move " + at(60, 30), "move " + at(100, 50), "up 3", "down 3",
           "move " + at(150, 35), "move " + at(200, 20), "up 3", "down 1", "up 1"},
          [&] { xplot_gettrack(1, table.data(), 256, nullptr, 1); });
    // Two straight lines, the second from the end of the first.
    EXPECT_NEAR(table[60], 30, 3);
    EXPECT_NEAR(table[100], 50, 3);
    EXPECT_NEAR(table[150], 35, 3);
    EXPECT_NEAR(table[190], 23, 3);
    EXPECT_EQ(table[10], -1.0f);
    EXPECT_EQ(table[230], -1.0f);
}

namespace {
int signal_fds[2] = {-1, -1};
int signals_handled;
Window wake_window;
}  // namespace

// A deferred signal that arrives while a tool waits for the pointer is
// handled at once (the real handler leaves through the exit path; this
// one wakes the loop with an event of its own).
TEST_F(PointerScreen, ASignalIsHandledWhileAToolWaits)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_window(ardeno_display_name_);
    pump_main();
    ASSERT_EQ(pipe(signal_fds), 0);
    signals_handled = 0;
    wake_window = area_window(1);
    const ShellHooks saved = shell_hooks;
    shell_hooks.signal_fd = [] { return signal_fds[0]; };
    shell_hooks.signal_ready = [] {
        char byte;
        if (read(signal_fds[0], &byte, 1) == 1)
            ++signals_handled;
        XEvent wake{};
        wake.xclient.type = ClientMessage;
        wake.xclient.window = wake_window;
        wake.xclient.format = 8;
        XSendEvent(display, wake_window, False, NoEventMask, &wake);
        XFlush(display);
    };
    ASSERT_EQ(write(signal_fds[1], "\2", 1), 1);
    XEvent ev{};
    for (int k = 0; k < 100 && ev.type != ClientMessage; ++k)
        Ard_next_grab_event(&ev);
    shell_hooks = saved;
    close(signal_fds[0]);
    close(signal_fds[1]);
    EXPECT_EQ(ev.type, ClientMessage);
    EXPECT_EQ(signals_handled, 1);
}

// A tool whose grab loop read more events than a lagging driver's report
// socket holds (a driver runs xdotool while the loop reads what a window
// just mapped brings) keeps every report, in order, and sends what waits
// while it waits for the next event, as the driver makes room: the driver
// may wait on one of them (its step's marker) before its next step.
TEST_F(PointerScreen, ReportsBeyondTheSocketsRoomGoOutWhileAToolWaits)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_window(ardeno_display_name_);
    pump_main();
    const Window area = area_window(1);
    OwnReports reports;
    ASSERT_TRUE(reports.taken());
    constexpr int kBurst = 1000;   // the socket holds some 280 such reports
    for (int k = 1; k <= kBurst; ++k)
        send_client_message(display, area, 5, {k});
    XSync(display, False);
    XEvent ev{};
    for (int k = 0; k < kBurst; ++k)
        Ard_next_grab_event(&ev);
    // The loop now waits for an event; the driver reads, then wakes it.
    std::vector<std::string> got;
    std::thread driver([&] { got = reports.read_then_wake(kBurst, ardeno_display_name_, area, 6); });
    Ard_next_grab_event(&ev);
    driver.join();
    EXPECT_EQ(ev.type, ClientMessage);
    EXPECT_EQ(ev.xclient.message_type, 6u);
    const std::vector<std::string> expected = OwnReports::burst(kBurst, area);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << got.size() << " of " << kBurst << " reports came"
                                 << (got.empty() ? "" : ", the last \"" + got.back() + "\"");
}
