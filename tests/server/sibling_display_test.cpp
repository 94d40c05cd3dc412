// The sibling image program's exchange with a display, in process: the
// test holds one end of a socket pair as the sibling, the toolkit runs on a
// test X server. The sibling's colours and the plot window's entries, the
// colour-table drawing dialog, tracing with the pointer (driven by
// xdotool, each trace awaited through the colour table it sends) and
// "Send Plot image".
#include "app/dialog_driving.h"
#include "app/pointer_drive.h"
#include "app/toolkit_session.h"

#include "app/colour_setup.h"
#include "app/mouse_track.h"
#include "app/plot_window.h"
#include "app/read_dialog.h"
#include "app/rgb_drawing.h"
#include "base/globals.h"
#include "base/variant.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/windows.h"
#include "server/server.h"
#include "server/sibling.h"
#include "sibling_frames.h"
#include "support/process.h"
#include "xdevice/screen_colors.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace ardeno_test;
using namespace server_test;

namespace {

// The socket pair: main_socket is the server's end, peer the sibling's.
struct SiblingLink {
    int peer = -1;
    SiblingLink()
    {
        int sv[2];
        test_my_computer_data_type();
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
            return;
        main_socket = sv[0];
        peer = sv[1];
    }
    ~SiblingLink()
    {
        if (main_socket >= 0)
            close_socket(0);
        if (peer >= 0)
            close(peer);
    }
};

// Start-up as the program runs it with a display: the colour set-up, then
// the first frames of the connection.
void colour_start_up()
{
    Plot_load_fonts();
    init_stack_test_colors();
    create_cmaps();
    Get_mainwindow_orbeta_colors();
}

// Hands a frame to the dispatcher as the frame loop does.
void dispatch(int32_t command, const Fields &fields)
{
    NetFrame f;
    f.command = command;
    init_trame(&f);
    for (const NetField &x : std::vector<NetField>(fields))
        f.field[f.nfield++] = x;
    NB_WAITINGFRAME = 1;
    anal_network_stream(&f);
}

const ArdenoPlotWindowContext *plot_context(int n)
{
    return static_cast<const ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[n].top));
}

Widget plot_word(int n, int pos) { return plot_context(n)->word[pos]; }

// Frame 19: red k, green 255 - k, blue 128 at every point.
void send_curves()
{
    dispatch(NET_LUTCURVES,
             sibling_curves_frame(sibling_table(1, 0), sibling_table(-1, 255), sibling_table(0, 128)));
}

}  // namespace

TEST(SiblingDisplay, SiblingColoursMakeItsEntriesSensitive)
{
    ARDENO_OPEN_TOOLKIT(24);
    struct Case {
        const char *what;
        bool sibling;
    };
    for (const Case &c : {Case{"hello", false}, Case{"sibling", true}}) {
        SCOPED_TRACE(c.what);
        XTSETSENSITIVE = 0;
        INITC = ColourSetup{};
        SiblingLink link;
        if (c.sibling) {
            ASSERT_TRUE(send_frame(link.peer, NET_COLORCELLS, sibling_cells_frame()));
            ASSERT_TRUE(send_frame(link.peer, NET_COLORTABLES, sibling_tables_frame(true)));
        } else {
            ASSERT_TRUE(send_frame(link.peer, NET_HELLO));
        }
        colour_start_up();
        const int n = main_plot_sub(-1);
        ASSERT_GT(n, 0);
        settle();
        EXPECT_EQ(XTSETSENSITIVE, c.sibling ? 1 : 0);
        EXPECT_EQ(XtIsSensitive(plot_word(n, PW_MORBETA)), c.sibling ? True : False);
        EXPECT_EQ(XtIsSensitive(plot_word(n, PW_SEND_IMAGE)), c.sibling ? True : False);
        // The sibling's basic colours are what the window draws with.
        if (c.sibling) {
            EXPECT_EQ(RGB[2].pixel, 202u);
        }
    }
    XTSETSENSITIVE = 0;
}

TEST(SiblingDisplay, ColourCellsGoIntoTheScreensColourMapOnEightBits)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(8);
    SiblingLink link;
    ASSERT_TRUE(send_frame(link.peer, NET_COLORCELLS, sibling_cells_frame()));
    ASSERT_TRUE(send_frame(link.peer, NET_COLORTABLES, sibling_tables_frame(true, 3)));
    colour_start_up();
    ASSERT_TRUE(IsDefaultPseudo());
    const int n = main_plot_sub(-1);
    ASSERT_GT(n, 0);
    settle();
    const auto cells = sibling_cells(256, 3);
    for (Colormap map : {SCREEN_DEF.own_colormap, static_cast<Colormap>(INITC.base_colormap)}) {
        ASSERT_NE(map, 0u);
        XColor got[256];
        for (int k = 0; k < 256; ++k)
            got[k].pixel = static_cast<unsigned long>(k);
        XQueryColors(display, map, got, 256);
        for (int k = 0; k < 256; ++k) {
            const NetColorCell &c = cells[static_cast<size_t>(k)];
            ASSERT_EQ(got[k].red >> 8, c.red >> 8) << k;
            ASSERT_EQ(got[k].green >> 8, c.green >> 8) << k;
            ASSERT_EQ(got[k].blue >> 8, c.blue >> 8) << k;
        }
    }
    // A later frame 18 also reaches the current window's own map.
    dispatch(NET_COLORTABLES, sibling_tables_frame(false, 9));
    XColor got{};
    got.pixel = 77;
    XQueryColors(display, mainplotwindow[n].colormap, &got, 1);
    EXPECT_EQ(got.red >> 8, sibling_cells(256, 9)[77].red >> 8);
    XTSETSENSITIVE = 0;
}

TEST(SiblingDisplay, CurvesOpenTheDrawingDialog)
{
    ARDENO_OPEN_TOOLKIT(24);
    ShellHooksInstalled hooks;
    SiblingLink link;
    send_frame(link.peer, NET_HELLO);
    colour_start_up();
    send_curves();
    const DialogState &d = W_plotstate[ARD_DLG_RGB_DRAWING];
    ASSERT_EQ(d.created, 1);
    ASSERT_EQ(d.shown, 1);
    Widget board = d.interface;
    ASSERT_TRUE(pump_until([&] { return window_viewable(XtParent(board)); }));
    const auto *c = static_cast<const ArdenoRGBDrawingContext *>(UxGetContext(board));
    ASSERT_NE(c, nullptr);

    const WidgetRow rows[9] = {
        {"Ardeno_RGB_drawing", "XmBulletinBoard", -1, nullptr},
        {"pushButton126", "XmPushButton", 0, "Close"},
        {"ORBETABoard40", "XmBulletinBoard", 0, nullptr},
        {"ORBETAButton103", "XmPushButton", 2, "Red"},
        {"ORBETAButton104", "XmPushButton", 2, "Green"},
        {"ORBETAButton105", "XmPushButton", 2, "Blue"},
        {"ORBETAButton106", "XmPushButton", 2, "Grey"},
        {"ORBETAlab164", "XmLabel", 0, "Drawing"},
        {"ORBETAtoggle56", "XmToggleButton", 0, "Draw  with lines"},
    };
    expect_widget_tree(rows, 9, [&](int p) { return c->w[p]; });
    expect_shell(board, "Ardeno_RGB_drawing", Ard_zoom_width(162), Ard_zoom_height(212), Ard_zoom_x(490),
                 Ard_zoom_y(261));
    struct Place {
        int pos, x, y, width, height;
    };
    const Place places[] = {{RGBD_CLOSE, 10, 184, 142, 25}, {RGBD_BOARD, 10, 27, 136, 127},
                            {RGBD_RED, 8, 3, 118, 25},      {RGBD_GREEN, 8, 37, 118, 25},
                            {RGBD_BLUE, 8, 64, 118, 25},    {RGBD_GREY, 8, 93, 118, 25},
                            {RGBD_CAPTION, 10, 10, 138, 15}, {RGBD_LINES, 10, 157, 138, 23}};
    for (const Place &p : places) {
        Position x = 0, y = 0;
        Dimension w = 0, h = 0;
        XtVaGetValues(c->w[p.pos], XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, nullptr);
        EXPECT_EQ(x, Ard_zoom_x(p.x)) << p.pos;
        EXPECT_EQ(y, Ard_zoom_y(p.y)) << p.pos;
        EXPECT_EQ(w, Ard_zoom_width(p.width)) << p.pos;
        EXPECT_EQ(h, Ard_zoom_height(p.height)) << p.pos;
    }
    EXPECT_FALSE(XmToggleButtonGetState(c->w[RGBD_LINES]));
    EXPECT_EQ(Ard_rgb_drawing_lines(), 0);

    // "Close" hides it; pressed again while hidden it does nothing.
    press(c->w[RGBD_CLOSE]);
    EXPECT_EQ(d.shown, 0);
    EXPECT_TRUE(pump_until([&] { return !window_viewable(XtParent(board)); }));
    Ard_RGBDRAWexit();
    EXPECT_EQ(d.shown, 0);
    // A second frame 19 shows the same dialog again.
    send_curves();
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.interface, board);
    EXPECT_TRUE(pump_until([&] { return window_viewable(XtParent(board)); }));
    // Opening the read dialog hides it.
    Plot_Externaccess(mainplotwindow[windownum].drawing_area);
    EXPECT_EQ(d.shown, 0);
    EXPECT_TRUE(pump_until([&] { return !window_viewable(XtParent(board)); }));
}

namespace {

// Root coordinates of a pixel of window w's plot at data (x, y): the first
// pixel whose X value is x or above (after = true), or the last whose X
// value is x or below; its X value in *at.
void root_point(int w, double x, double y, bool after, int *rx, int *ry, double *at)
{
    const LocalWindow *T = Ard_window_target(w);
    const double column = (x - T->ps_low_x) / T->x_units;
    const int px = T->left + static_cast<int>(after ? std::ceil(column) : std::floor(column));
    const int py = T->top + static_cast<int>(std::lround((T->ps_high_y - y) / T->y_units));
    double ignored = 0;
    Ard_track_values(w, px, py, at, &ignored);
    Window child;
    XTranslateCoordinates(display, xplot_windows[w], RootWindow(display, screen), px, py, rx, ry, &child);
}

// The steps of a user tracing, in root coordinates (pointer_drive.h):
// button 3 is pressed at the start, the pointer moved to each point
// (button 3 held), released, and button 1 ends the trace.
std::vector<std::string> trace_steps(const std::vector<std::pair<int, int>> &points)
{
    std::vector<std::string> steps;
    for (size_t k = 0; k < points.size(); ++k) {
        steps.push_back("move " + std::to_string(points[k].first) + " " + std::to_string(points[k].second));
        if (k == 0)
            steps.push_back("down 3");
    }
    for (const char *s : {"up 3", "click 1"})
        steps.push_back(s);
    return steps;
}

}  // namespace

TEST(SiblingDisplay, TracingSendsTheTracedColourTable)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ShellHooksInstalled hooks;
    SiblingLink link;
    ASSERT_TRUE(send_frame(link.peer, NET_HELLO));
    colour_start_up();
    send_curves();
    const int w = RGBPLOT_WINDOW;
    ASSERT_GT(w, 0);
    ASSERT_TRUE(pump_until([&] { return window_viewable(mainplotwindow[w].drawing_area); }));
    settle();
    xplot_redrawindow(w);
    settle();
    const auto *c = static_cast<const ArdenoRGBDrawingContext *>(UxGetContext(W_plotstate[ARD_DLG_RGB_DRAWING].interface));
    ASSERT_NE(c, nullptr);
    RunOptions opt;
    opt.env["DISPLAY"] = ardeno_display_name_;
    ASSERT_EQ(run({"xdotool", "mousemove", "0", "0"}, opt).status, 0);

    // A straight trace from X 100 to X 150 writes points 100 to 150: from
    // the start's whole X while below the end's X + 1.
    int x0, y0, x1, y1;
    double xa = 0, xb = 0;
    root_point(w, 100, 200.5, true, &x0, &y0, &xa);
    root_point(w, 150, 200.5, false, &x1, &y1, &xb);
    ASSERT_EQ(std::trunc(xa), 100) << xa;
    ASSERT_TRUE(xb > 149 && xb <= 150) << xb;
    // The height the trace writes: the plot value of its row.
    double ignored_x = 0, height = 0;
    {
        Window child;
        int wx, wy;
        XTranslateCoordinates(display, RootWindow(display, screen), xplot_windows[w], x0, y0, &wx, &wy, &child);
        Ard_track_values(w, wx, wy, &ignored_x, &height);
    }
    ASSERT_GT(height, 150);
    ASSERT_LT(height, 250);
    const int16_t traced = static_cast<int16_t>(std::trunc(static_cast<float>(height)));

    struct Case {
        const char *what;
        int button;
        std::vector<std::pair<int, int>> points;
        int channel;
    };
    const Case cases[] = {
        {"Red over 100 to 150", RGBD_RED, {{x0, y0}, {x1, y1}}, 0},
        {"Grey over 100 to 150", RGBD_GREY, {{x0, y0}, {x1, y1}}, 3},
        {"Green covering no X", RGBD_GREEN, {{x0, y0}}, 1},
    };
    std::vector<int16_t> expect[3] = {sibling_table(1, 0), sibling_table(-1, 255), sibling_table(0, 128)};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(run({"xdotool", "mousemove", "0", "0"}, opt).status, 0);
        const RunResult drag = drive_pointer(display, ardeno_display_name_, RootWindow(display, screen),
                                             trace_steps(k.points), [&] { press(c->w[k.button]); });
        ASSERT_EQ(drag.status, 0) << drag.err;
        if (k.points.size() > 1)
            for (int ch = 0; ch < 3; ++ch)
                if (k.channel == 3 || k.channel == ch)
                    std::fill(expect[ch].begin() + 100, expect[ch].begin() + 151, traced);
        ReceivedFrame f;
        ASSERT_TRUE(receive_whole(link.peer, &f, 10000));
        EXPECT_EQ(f.command, NET_LUT);
        ASSERT_GE(f.ints.size(), 2u);
        EXPECT_EQ(f.ints[0], std::vector<int32_t>{k.channel});
        if (k.channel == 3) {
            ASSERT_EQ(f.shorts.size(), 4u);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(f.shorts[static_cast<size_t>(ch) + 1], expect[ch]) << ch;
        } else {
            ASSERT_EQ(f.shorts.size(), 2u);
            EXPECT_EQ(f.shorts[1], expect[k.channel]);
        }
        // One frame per trace.
        ReceivedFrame more;
        EXPECT_FALSE(receive_whole(link.peer, &more, 200));
    }
    // The trace changed the curves themselves, and the point beside it not.
    const GraphWindow &g = GRAPH[w];
    EXPECT_EQ(g.curves[RGBPLOT[0]].Y[120], static_cast<float>(height));
    EXPECT_EQ(g.curves[RGBPLOT[0]].Y[151], 151);
}

TEST(SiblingDisplay, SendPlotImageSendsBasicColours)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ShellHooksInstalled hooks;
    SiblingLink link;
    ASSERT_TRUE(send_frame(link.peer, NET_HELLO));
    colour_start_up();
    send_curves();
    const int w = RGBPLOT_WINDOW;
    ASSERT_TRUE(pump_until([&] { return window_viewable(mainplotwindow[w].drawing_area); }));
    settle();
    // The image is large enough to travel in acknowledged pieces: the
    // sibling reads it while the server sends.
    ReceivedFrame f;
    bool received = false;
    std::thread sibling([&] { received = receive_whole(link.peer, &f, 30000); });
    press(plot_word(w, PW_SEND_IMAGE));
    sibling.join();
    ASSERT_TRUE(received);
    EXPECT_EQ(f.command, NET_PLOTIMAGE);
    ASSERT_EQ(f.types, (std::vector<uint8_t>{NET_INT, NET_INT, NET_TEXT}));
    const int width = f.ints[0].at(0), height = f.ints[1].at(0);
    Dimension aw = 0, ah = 0;
    XtVaGetValues(mainplotwindow[w].drawing_area, XmNwidth, &aw, XmNheight, &ah, nullptr);
    EXPECT_GT(width, aw / 2);
    EXPECT_LE(width, aw);
    EXPECT_GT(height, ah / 2);
    EXPECT_LE(height, ah);
    ASSERT_EQ(f.bytes[2].size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    std::set<int> seen(f.bytes[2].begin(), f.bytes[2].end());
    EXPECT_LE(*seen.rbegin(), 15);
    // White background, black frame and text, the red, green and blue
    // curves.
    for (int colour : {0, 1, 2, 3, 6})
        EXPECT_TRUE(seen.count(colour)) << colour;
    ReceivedFrame more;
    EXPECT_FALSE(receive_whole(link.peer, &more, 200));
}
