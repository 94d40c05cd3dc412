// What a plot window shows after an Apply of the read dialog that changed
// what the window holds, under Xvfb: the window's pixels, read back after a
// round trip to the server, are those a full redraw of its record gives,
// wherever no other window covers it. The cases clear the window and draw
// nothing themselves: a surface built from X Y points, a build that finds
// too few points after the clear, a column read that fails after it; and a
// picture read as a surface over a grid read before.
#include "dialog_driving.h"
#include "shared_screen.h"

#include "app/extract_dialog.h"
#include "app/read_dialog.h"
#include "app/shell_hooks.h"
#include "app/surface_view_window.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "image/background.h"
#include "image/gif_file.h"
#include "read/dirlist.h"
#include "read/surface_dialog_read.h"
#include "read/readers.h"
#include "surface/contour_panel.h"
#include "model/surface_sets.h"
#include "support/process.h"
#include "support/window_manager.h"

#include <Xm/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace ardeno_test;

namespace {

// The pixels of the window of w; those that another top-level window
// stacked above w's own covers are left out (marked by `covered`).
struct VisiblePixels {
    std::vector<unsigned long> value;
    std::vector<bool> covered;
};

// Leaves out the widgets over a window (the quick buttons, the read-out),
// mapped or not: a redraw maps the buttons again, and they draw themselves
// on their own Exposes.
void cover_children(Display *d, Window w, const Rect &r, VisiblePixels &out)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a))
            continue;
        const int bw = a.border_width;
        for (int y = std::max(a.y, 0); y < std::min(a.y + a.height + 2 * bw, r.height); ++y)
            for (int x = std::max(a.x, 0); x < std::min(a.x + a.width + 2 * bw, r.width); ++x)
                out.covered[static_cast<size_t>(y) * r.width + x] = true;
    }
    XFree(children);
}

VisiblePixels visible_pixels(Widget w)
{
    VisiblePixels out;
    Display *d = XtDisplay(w);
    const Window root = DefaultRootWindow(d);
    const Rect r = screen_rect(w);
    XImage *image = XGetImage(d, XtWindow(w), 0, 0, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.value.resize(static_cast<size_t>(r.width) * r.height);
    out.covered.assign(out.value.size(), false);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out.value[static_cast<size_t>(y) * r.width + x] = XGetPixel(image, x, y);
    XDestroyImage(image);

    // The child of the root that holds w, then every viewable one above it.
    Window top = XtWindow(w), parent = 0, unused = 0, *children = nullptr;
    unsigned int n = 0;
    for (;;) {
        XQueryTree(d, top, &unused, &parent, &children, &n);
        XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    XQueryTree(d, root, &unused, &parent, &children, &n);
    bool above = false;
    for (unsigned int i = 0; i < n; ++i) {
        if (children[i] == top) {
            above = true;
            continue;
        }
        XWindowAttributes a{};
        if (!above || !XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        const int bw = a.border_width;
        for (int y = std::max(a.y - r.y, 0); y < std::min(a.y + a.height + 2 * bw - r.y, r.height); ++y)
            for (int x = std::max(a.x - r.x, 0); x < std::min(a.x + a.width + 2 * bw - r.x, r.width); ++x)
                out.covered[static_cast<size_t>(y) * r.width + x] = true;
    }
    XFree(children);
    cover_children(d, XtWindow(w), r, out);
    return out;
}

struct Comparison {
    long compared = 0, differing = 0;
    size_t first = 0, last = 0;   // indices of the first and last differing pixels
};

Comparison compare(const VisiblePixels &a, const VisiblePixels &b)
{
    Comparison c;
    if (a.value.size() != b.value.size())
        return c;
    for (size_t i = 0; i < a.value.size(); ++i) {
        if (a.covered[i] || b.covered[i])
            continue;
        ++c.compared;
        if (a.value[i] != b.value[i]) {
            c.first = c.differing++ ? c.first : i;
            c.last = i;
        }
    }
    return c;
}

// What an emptied window must show, whatever it showed before: the
// background picture in the top-left square the picture covers and the
// drawing area's background colour everywhere else; only the background
// colour under -Nomem or when no picture was built (a window opened to
// show a command file's result). The widgets over the drawing area (the
// quick buttons, the read-out) are left out.
VisiblePixels empty_window_pixels(Widget area)
{
    VisiblePixels out;
    const Rect r = screen_rect(area);
    Pixel background = 0;
    XtVaGetValues(area, XmNbackground, &background, nullptr);
    out.value.assign(static_cast<size_t>(r.width) * r.height, background);
    out.covered.assign(out.value.size(), false);
    const int side = 2 * kBackgroundSide;
    if (!NOMEMORY && Plot_background_built()) {
        XImage *picture = XGetImage(display, MAIN_PIXMAP, 0, 0, side, side, AllPlanes, ZPixmap);
        if (picture) {
            for (int y = 0; y < std::min(side, r.height); ++y)
                for (int x = 0; x < std::min(side, r.width); ++x)
                    out.value[static_cast<size_t>(y) * r.width + x] = XGetPixel(picture, x, y);
            XDestroyImage(picture);
        }
    }
    cover_children(display, XtWindow(area), r, out);
    return out;
}

// The window of area shows the emptied window's picture wherever nothing
// covers it.
void expect_shows_an_empty_window(Widget area)
{
    const VisiblePixels shown = visible_pixels(area);
    const Comparison c = compare(shown, empty_window_pixels(area));
    EXPECT_GT(c.compared, static_cast<long>(shown.value.size() / 4));
    const int width = screen_rect(area).width;
    EXPECT_EQ(c.differing, 0) << "of " << c.compared << " pixels, from (" << c.first % width << ", "
                              << c.first / width << ") to (" << c.last % width << ", " << c.last / width
                              << ") of a window " << width << " x " << screen_rect(area).height;
}

Widget read_w(int pos) { return UxArdeno_readContext ? UxArdeno_readContext->w[pos] : nullptr; }

// Window 1 holding a thick diagonal, drawn.
void draw_a_curve()
{
    std::vector<float> x, y;
    for (int i = 0; i <= 200; ++i) {
        x.push_back(static_cast<float>(i) / 20);
        y.push_back(static_cast<float>(i) / 20);
    }
    fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
    xplot_line(1, 0, 1, 1, 3);
    xplot_limit(1, 0, 10, 0, 10);
    xplot_redrawindow(1);
}

// Scattered points in two blobs over 0..10 x 0..10.
std::string blobs()
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        const double cx = i % 3 ? 3 : 7, cy = i % 3 ? 3 : 6.5;
        const double a = i * 2.399963, r = 2.8 * std::sqrt((i % 97) / 97.0);
        text += std::to_string(cx + r * std::cos(a)) + " " + std::to_string(cy + r * std::sin(a)) + "\n";
    }
    return text + "0 0\n10 10\n";
}

// The files of the picture-read tests, in `data`, which becomes the read
// directory (`home` the home one): grid.txt, a 30 x 20 grid with a ridge,
// and picture.gif, a grey-ramp picture of width x height whose pixel i has
// the grey shade(i).
bool write_grid_and_picture(const TempDir &home, const TempDir &data, int width, int height,
                            unsigned char (*shade)(int))
{
    Ard_strlcpy(dirHome, home.path().c_str());
    Ard_strlcpy(dirUser, (data.path() + "/").c_str());
    Ard_strlcpy(dirName, dirUser);
    std::string grid;
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 30; ++col)
            grid += std::to_string(std::abs(col - 15) < 3 ? 100 : row * col / 10) + " ";
        grid += "\n";
    }
    write_file(data.file("grid.txt"), grid);
    uint16_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i)
        red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    auto *picture = static_cast<unsigned char *>(std::malloc(width * height));
    for (int i = 0; i < width * height; ++i)
        picture[i] = shade(i);
    return gifwrite(data.file("picture.gif").c_str(), red, green, blue, width, height, picture, "") == 0;
}

}  // namespace

TEST(WindowRepaint, AnApplyThatClearsTheWindowLeavesItShowingItsRecord)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    TempDir home, data;
    Ard_strlcpy(dirHome, home.path().c_str());
    Ard_strlcpy(dirUser, (data.path() + "/").c_str());
    Ard_strlcpy(dirName, dirUser);
    write_file(data.file("points.txt"), blobs());
    write_file(data.file("few.txt"), "1 1\n2 2\n3 3\n");
    write_file(data.file("words.txt"), "no numbers here\nnor here\n");
    ASSERT_NO_FATAL_FAILURE(open_window1());
    // Messages go to the output: a message window passing over the plot
    // window would repaint it.
    const ShellHooks saved_hooks = shell_hooks;
    shell_hooks.show_message = [](const char *) { return false; };
    NODISPLAY = 0;
    codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    Widget area = mainplotwindow[1].drawing_area;
    ASSERT_TRUE(pump_until([&] { return window_viewable(area); }));
    Plot_Externaccess(area);

    struct Case {
        const char *file;
        int action;
        const char *what;
    };
    const Case cases[] = {
        {"points.txt", 9, "a surface built from X Y points"},
        {"few.txt", 9, "too few points for a surface"},
        {"words.txt", 0, "a column read that finds no number"},
    };
    // An Apply of the read dialog, opened for the case's action, on its
    // file.
    auto apply_read = [](const Case &c) {
        Ard_set_current_window(1);
        Plot_Action(c.action);
        XmTextSetString(read_w(RD_FILE), const_cast<char *>(c.file));
        XtCallCallbacks(read_w(RD_APPLY), XmNactivateCallback, nullptr);
    };
    // The windows a surface's Apply opens are opened once first: the plot
    // window, raised above them, then shows the curve whole before each
    // Apply.
    apply_read(cases[0]);
    settle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Ard_set_current_window(1);
        ASSERT_TRUE(raise_unobscured(area));
        draw_a_curve();
        settle();
        const VisiblePixels drawn = visible_pixels(area);
        apply_read(c);
        ASSERT_EQ(get_plotwin_no(1), 0);
        settle();
        if (nothing_to_draw(1))
            expect_shows_an_empty_window(area);
        const VisiblePixels shown = visible_pixels(area);
        xplot_redrawindow(1);
        settle();
        VisiblePixels redrawn = visible_pixels(area);
        // An empty window's expose handler puts its background picture
        // over it, which differs from a redraw by a mark in the top left
        // corner: that corner is left out.
        if (nothing_to_draw(1)) {
            const int width = screen_rect(area).width;
            for (int row = 0; row < 24; ++row)
                for (int col = 0; col < std::min(24, width); ++col)
                    redrawn.covered[static_cast<size_t>(row) * width + col] = true;
        }
        // The curve was on screen and is gone from the record.
        EXPECT_GT(compare(drawn, redrawn).differing, 0);
        const Comparison c2 = compare(shown, redrawn);
        EXPECT_GT(c2.compared, static_cast<long>(shown.value.size() / 4));
        EXPECT_EQ(c2.differing, 0) << "from pixel " << c2.first << " to " << c2.last << " of a window "
                                   << screen_rect(area).width << " wide";
    }
    Plot_readexit();
    clear_all_all(1);
    shell_hooks = saved_hooks;
}

// A GIF read as a surface into a window that shows a grid read before:
// after the read, and again once the picture is shown, the window shows
// what a redraw of its record gives, with nothing left of the grid.
TEST(WindowRepaint, AGifReadAsASurfaceReplacesTheGridShownBefore)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    TempDir home, data;
    // A 64 x 40 picture of four bands.
    ASSERT_TRUE(write_grid_and_picture(home, data, 64, 40,
                                       [](int i) { return static_cast<unsigned char>((i % 64) / 16 * 80); }));

    ASSERT_NO_FATAL_FAILURE(open_window1());
    const ShellHooks saved_hooks = shell_hooks;
    shell_hooks.show_message = [](const char *) { return false; };
    NODISPLAY = 0;
    codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    Widget area = mainplotwindow[1].drawing_area;
    ASSERT_TRUE(pump_until([&] { return window_viewable(area); }));
    Plot_Externaccess(area);
    settle();

    // What the window shows against what a redraw of its record gives.
    auto expect_shows_its_record = [&](const char *when) {
        SCOPED_TRACE(when);
        settle();
        if (nothing_to_draw(1))
            expect_shows_an_empty_window(area);
        const VisiblePixels shown = visible_pixels(area);
        xplot_redrawindow(1);
        settle();
        const Comparison c = compare(shown, visible_pixels(area));
        EXPECT_GT(c.compared, static_cast<long>(shown.value.size() / 4));
        EXPECT_EQ(c.differing, 0) << "from pixel " << c.first << " to " << c.last << " of a window "
                                  << screen_rect(area).width << " wide";
    };
    VisiblePixels before;
    for (const auto &[file, kind] : {std::pair{"grid.txt", 0}, std::pair{"picture.gif", 6}}) {
        SCOPED_TRACE(file);
        Ard_set_current_window(1);
        Plot_Action(4);
        Plot_contourtype(kind);
        XmTextSetString(read_w(RD_FILE), const_cast<char *>(file));
        XtCallCallbacks(read_w(RD_APPLY), XmNactivateCallback, nullptr);
        ASSERT_GE(setpointer, 0);
        ASSERT_EQ(Tria[setpointer].in_use, 1);
        expect_shows_its_record("read");
        Plot_Plotaddings(1);   // the surface shown in the window
        ASSERT_FALSE(nothing_to_draw(1));
        expect_shows_its_record("shown");
        const VisiblePixels now = visible_pixels(area);
        if (!before.value.empty()) {
            EXPECT_GT(compare(before, now).differing, 0) << "the picture looks like the grid";
        }
        before = now;
    }
    Plot_readexit();
    clear_all_all(1);
    shell_hooks = saved_hooks;
}

// The reads as a user makes them under a window manager: the read dialog,
// the surface dialogs it opens and the surface view over the plot window;
// a grid read and shown, then a picture of another aspect read as a
// surface and shown. After each step the plot window is raised (the parts
// the dialogs covered get their Exposes) and then shows what a redraw of
// its record gives: after a read that emptied it, not the axes and grid of
// the limits it had. The surface view shows its picture.
//
// Under each window manager, at 1024 x 768 and 1280 x 1024.
class WindowRepaintUnderAManager : public ::testing::TestWithParam<std::tuple<WindowManager, const char *>> {};

TEST_P(WindowRepaintUnderAManager, AGifReadUnderAWindowManagerLeavesNothingOfTheGridBefore)
{
    const auto [manager, size] = GetParam();
    const SharedScreen managed(size, manager);
    if (managed.name().empty())
        ARDENO_MISSING("a " << size << " screen under " << window_manager_name(manager) << " (" << managed.fault()
                            << ")");
    ASSERT_TRUE(open_toolkit(managed.name()));
    Ard_install_shell_hooks();
    TempDir home, data;
    // 40 x 90: taller than the grid is wide.
    ASSERT_TRUE(write_grid_and_picture(home, data, 40, 90,
                                       [](int i) { return static_cast<unsigned char>((i / 40) / 20 * 50); }));

    ASSERT_NO_FATAL_FAILURE(open_window1());
    const ShellHooks saved_hooks = shell_hooks;
    shell_hooks.show_message = [](const char *) { return false; };
    NODISPLAY = 0;
    codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    Widget area = mainplotwindow[1].drawing_area;
    // Until the manager has handled every request and the program every
    // event that came back.
    auto rest = [] {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(window_manager_round_trip(display));
            settle();
        }
    };
    auto raise = [&](Widget shell) {
        XRaiseWindow(display, XtWindow(shell));
        rest();
    };
    ASSERT_NO_FATAL_FAILURE(rest());
    Plot_Externaccess(area);
    ASSERT_NO_FATAL_FAILURE(rest());

    auto expect_shows_its_record = [&](const char *when) {
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(raise(XtParent(mainplotwindow[1].top)));
        if (nothing_to_draw(1))
            expect_shows_an_empty_window(area);
        const VisiblePixels shown = visible_pixels(area);
        xplot_redrawindow(1);
        ASSERT_NO_FATAL_FAILURE(rest());
        const Comparison c = compare(shown, visible_pixels(area));
        EXPECT_GT(c.compared, static_cast<long>(shown.value.size() / 2));
        EXPECT_EQ(c.differing, 0) << "from pixel " << c.first << " to " << c.last << " of a window "
                                  << screen_rect(area).width << " wide";
        ASSERT_TRUE(W_plotstate[ARD_DLG_SURFACE_VIEW].shown && VIEWSURF.area);
        Widget view = static_cast<Widget>(VIEWSURF.area);
        ASSERT_NO_FATAL_FAILURE(raise(XtParent(static_cast<Widget>(W_plotstate[ARD_DLG_SURFACE_VIEW].interface))));
        const VisiblePixels view_shown = visible_pixels(view);
        Plot_exposepsurfaceview();
        ASSERT_NO_FATAL_FAILURE(rest());
        const Comparison v = compare(view_shown, visible_pixels(view));
        EXPECT_EQ(v.differing, 0) << "surface view from pixel " << v.first << " to " << v.last;
    };
    for (const auto &[file, kind] : {std::pair{"grid.txt", 0}, std::pair{"picture.gif", 6}}) {
        SCOPED_TRACE(file);
        Ard_set_current_window(1);
        Plot_Action(4);
        Plot_contourtype(kind);
        ASSERT_NO_FATAL_FAILURE(rest());
        XmTextSetString(read_w(RD_FILE), const_cast<char *>(file));
        {
            const ArdDialogInUse in_use(read_w(RD_APPLY));
            XtCallCallbacks(read_w(RD_APPLY), XmNactivateCallback, nullptr);
        }
        ASSERT_GE(setpointer, 0);
        ASSERT_EQ(Tria[setpointer].in_use, 1);
        ASSERT_NO_FATAL_FAILURE(rest());
        expect_shows_its_record("read");
        Plot_Plotaddings(1);
        ASSERT_NO_FATAL_FAILURE(rest());
        expect_shows_its_record("shown");
    }
    Plot_readexit();
    clear_all_all(1);
    shell_hooks = saved_hooks;
}

namespace {

// Misc > Clear window on window 1 showing a curve, at the size the window
// opens with and at a size larger than the background picture: the window
// shows the emptied window's picture at once and after an Expose of all of
// it, with nothing left of the curve, axes, grid or labels.
void expect_clear_window_empties_it()
{
    NODISPLAY = 0;
    Widget area = mainplotwindow[1].drawing_area;
    Widget shell = XtParent(mainplotwindow[1].top);
    ASSERT_TRUE(pump_until([&] { return window_viewable(area); }));
    for (const bool larger : {false, true}) {
        SCOPED_TRACE(larger ? "a window larger than the background picture" : "the window as it opens");
        if (larger) {
            XtVaSetValues(shell, XmNx, 0, XmNy, 0, XmNwidth, 900, XmNheight, 720, nullptr);
            ASSERT_TRUE(pump_until([&] { return screen_rect(area).width > 2 * kBackgroundSide &&
                                                screen_rect(area).height > 2 * kBackgroundSide; }));
        }
        ASSERT_TRUE(raise_unobscured(area));
        draw_a_curve();
        settle();
        const VisiblePixels drawn = visible_pixels(area);
        EXPECT_GT(compare(drawn, empty_window_pixels(area)).differing, 1000) << "no curve was drawn";
        Plot_clearwindow(area);
        ASSERT_TRUE(nothing_to_draw(1));
        settle();
        {
            SCOPED_TRACE("at once");
            expect_shows_an_empty_window(area);
        }
        XClearArea(display, XtWindow(area), 0, 0, 0, 0, True);
        settle();
        {
            SCOPED_TRACE("after an Expose");
            expect_shows_an_empty_window(area);
        }
    }
}

}  // namespace

TEST(WindowRepaint, ClearWindowLeavesNothingOfWhatTheWindowShowed)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    ASSERT_TRUE(Plot_background_built());
    expect_clear_window_empties_it();
}

// The same in a window opened to show a command file's result, where no
// background picture is built: the emptied window shows its background.
TEST(WindowRepaint, ClearWindowEmptiesAWindowWithoutTheBackgroundPicture)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    SHOW = 1;
    open_window1();
    SHOW = 0;
    ASSERT_FALSE(Plot_background_built());
    expect_clear_window_empties_it();
}

ARDENO_ON_SHARED_SCREENS(WindowRepaintUnderAManager, ::testing::Combine(::testing::ValuesIn(kWindowManagers),
                                                                        ::testing::Values("1024x768", "1280x1024")));
