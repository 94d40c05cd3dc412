// The surface view window under Xvfb: its widgets and menus, the shell
// fitted to the picture, the picture's pixels at 24 and 8 bits, zoom and
// rescale, overlays, palettes, value tracking, close and a dropped set;
// the box zoom and the value read-out driven with the pointer, a refused
// grab, and the picture redrawn after an expose and a resize.
#include "dialog_driving.h"
#include "plot_window_colours.h"
#include "pointer_drive.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "../surface/surface_fixture.h"

#include "app/colour_setup.h"
#include "app/contour_dialog.h"
#include "app/lut_base.h"
#include "app/surface_geometry_dialog.h"
#include "app/surface_view_window.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/stack_colors.h"
#include "model/surface_sets.h"
#include "support/needs.h"
#include "surface/geometry_panel.h"
#include "surface/lut.h"
#include "surface/surface_view.h"
#include "xdevice/image_convert.h"

#include <X11/XKBlib.h>
#include <unistd.h>

#include <Xm/CascadeB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

double ramp(double x, double) { return 100 * x; }

// A 21 x 21 ramp from 0 at the left to 100 at the right (or another
// surface), shown over its data extent, as the current set; then the view
// opens on it.
void open_view_on_ramp(int columns = 21, int lines = 21, double (*f)(double, double) = ramp)
{
    ASSERT_TRUE(surface_test::grid_set(columns, lines, f));
    NODISPLAY = 0;
    Gfx[setpointer].xmin = 0;
    Gfx[setpointer].xmax = 200;
    Gfx[setpointer].ymin = 0;
    Gfx[setpointer].ymax = 100;
    surface_view();
    ASSERT_TRUE(pump_until([] { return VIEWSURF.picture != 0 && window_viewable(static_cast<Widget>(VIEWSURF.area)); }));
    settle();
}

Widget view_w(int i) { return UxArdeno_surface_viewContext->w[i]; }

// The pixel the server shows at (x, y) of the view's drawing area.
unsigned long shown_pixel(int x, int y)
{
    XImage *img = XGetImage(display, XtWindow(view_w(SV_AREA)), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img)
        return ~0ul;
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return p;
}

// The pixel LoadDirectImage makes for one level on this screen.
unsigned long level_pixel(int level)
{
    auto *one = static_cast<uint16_t *>(std::malloc(sizeof(uint16_t)));
    *one = static_cast<uint16_t>(level);
    XImage *img = nullptr;
    LoadDirectImage(one, nullptr, nullptr, 1, 1, COLORMAP.red, COLORMAP.green, COLORMAP.blue, 0,
                    COLORMAP.index_pixel, &img, DefaultDepth(display, screen), DefaultVisual(display, screen), 2, 1);
    if (!img)
        return ~1ul;
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return p;
}

// Counts the pixels of the picture's image part that show `pixel`.
int count_in_image(unsigned long pixel)
{
    const int W = VIEWSURF.width - VIEWSURF.margin, H = VIEWSURF.height;
    XImage *img = XGetImage(display, VIEWSURF.picture, 0, 0, W, H, AllPlanes, ZPixmap);
    if (!img)
        return -1;
    int n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            n += XGetPixel(img, x, y) == pixel;
    XDestroyImage(img);
    return n;
}

class SurfaceViewWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        surface_test::reset_sets();
        NODISPLAY = 0;
        forget_colours();
    }
};

void check_picture_pixels()
{
    const int W = VIEWSURF.width - VIEWSURF.margin, H = VIEWSURF.height;
    ASSERT_EQ(VIEWLEVELS.size(), static_cast<size_t>(W) * H);
    for (int x : {0, W / 3, W - 1})
        for (int y : {0, H / 2, H - 1})
            EXPECT_EQ(shown_pixel(x, y), level_pixel(VIEWLEVELS[static_cast<size_t>(y) * W + x])) << x << "," << y;
    // The colour bar and the histogram's bars in the strip.
    for (int K : {0, H / 2, H - 1})
        EXPECT_EQ(shown_pixel(VIEWSURF.width - 1, H - 1 - K), level_pixel(K * 255 / H)) << K;
    EXPECT_EQ(shown_pixel(VIEWSURF.width - 16, 0), level_pixel(257));
    EXPECT_EQ(shown_pixel(VIEWSURF.width - 15, 0), level_pixel((H - 1) * 255 / H));
}

}  // namespace

TEST_F(SurfaceViewWindowTest, OpensWithItsMenusAndFitsItsShell)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 1);
    EXPECT_STREQ(XtName(view_w(SV_MAIN)), "Ardeno_surface_view");
    Widget shell = XtParent(view_w(SV_MAIN));
    EXPECT_STREQ(XtName(shell), "Ardeno_surface_view_shell");
    EXPECT_STREQ(XtName(view_w(SV_MENUBAR)), "menu39");
    EXPECT_STREQ(XtName(view_w(SV_AREA)), "drawingArea4");
    EXPECT_STREQ(XtName(view_w(SV_VALUE_FIELD)), "text146");
    String accel = nullptr;
    XtVaGetValues(view_w(SV_MENUBAR), XmNmenuAccelerator, &accel, nullptr);
    EXPECT_STREQ(accel, "<KeyUp>F10");
    EXPECT_EQ(label_of(view_w(9)), "Drawing_area");
    EXPECT_EQ(label_of(view_w(26)), "Color_palette");
    EXPECT_EQ(label_of(view_w(33)), "Objects");
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(view_w(SV_MENUBAR), XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(kids[0], view_w(9));
    EXPECT_EQ(kids[1], view_w(26));
    EXPECT_EQ(kids[2], view_w(33));
    EXPECT_FALSE(XtIsSensitive(view_w(SV_UPS)));
    EXPECT_FALSE(XtIsSensitive(view_w(SV_LSR)));
    EXPECT_TRUE(XtIsSensitive(view_w(SV_ZOOM)));
    EXPECT_FALSE(window_viewable(view_w(SV_VALUE_FIELD)));

    // The shell takes the picture's size, with 40 rows for the menu bar.
    ASSERT_TRUE(pump_until([&] {
        Dimension sw = 0, sh = 0;
        XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
        return sw == VIEWSURF.width && sh == VIEWSURF.height + 40;
    }));
    EXPECT_EQ(VIEWSURF.origin_x, 0);
    EXPECT_EQ(VIEWSURF.extent_x, 1);
    EXPECT_EQ(VIEWDATA[setpointer].width, VIEWSURF.width - 100);
    EXPECT_EQ(VIEWDATA[setpointer].height, VIEWSURF.height);
    settle();
    check_picture_pixels();
}

TEST_F(SurfaceViewWindowTest, PicturePixelsOnPseudoColor)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(8);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    ASSERT_TRUE(pump_until([] {
        Dimension sw = 0, sh = 0;
        XtVaGetValues(XtParent(view_w(SV_MAIN)), XmNwidth, &sw, XmNheight, &sh, nullptr);
        return sw == VIEWSURF.width && sh == VIEWSURF.height + 40;
    }));
    settle();
    check_picture_pixels();
}

TEST_F(SurfaceViewWindowTest, ZoomRescaleAndReopenShowTheRightPart)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    const int W = VIEWSURF.width - VIEWSURF.margin, H = VIEWSURF.height;
    // The right half: every value there is 50 or more.
    Ard_surface_view_zoom_box(W / 2, 0, W - 1, H - 1);
    EXPECT_NEAR(VIEWSURF.origin_x, 0.5, 0.01);
    EXPECT_NEAR(VIEWSURF.extent_x, 0.5, 0.01);
    const SurfaceViewImage &img = VIEWDATA[setpointer];
    ASSERT_NE(img.values, nullptr);
    for (int x = 0; x < img.width; x += 7)
        EXPECT_GE(img.values[x], 49.f) << x;
    // An empty box changes nothing.
    const float ox = VIEWSURF.origin_x;
    Ard_surface_view_zoom_box(10, 10, 10, 40);
    EXPECT_EQ(VIEWSURF.origin_x, ox);

    XtCallCallbacks(view_w(SV_RESCALE), XmNactivateCallback, nullptr);
    EXPECT_EQ(VIEWSURF.origin_x, 0);
    EXPECT_EQ(VIEWSURF.extent_x, 1);
    EXPECT_LE(VIEWDATA[setpointer].values[0], 1.f);

    Ard_surface_view_zoom_box(0, 0, W / 4, H / 4);
    surface_view();
    EXPECT_EQ(VIEWSURF.extent_x, 1);
    EXPECT_EQ(VIEWSURF.extent_y, 1);
    settle();

    // Ten zooms into a corner with every overlay drawn.
    DTRIANGLE = 4;
    for (int i = 0; i < 10; ++i)
        Ard_surface_view_zoom_box(0, 0, 20, 20);
    settle();
    EXPECT_NE(VIEWSURF.picture, 0ul);
}

TEST_F(SurfaceViewWindowTest, OverlaysPalettesTrackingAndClose)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp(5, 5);
    const unsigned long magenta = graphic_colors[4].pixel, white = graphic_colors[1].pixel;
    EXPECT_EQ(count_in_image(magenta), 0);

    XtCallCallbacks(view_w(29), XmNactivateCallback, nullptr);   // "Draw triangles"
    EXPECT_GT(count_in_image(magenta), 0);
    XtCallCallbacks(view_w(31), XmNactivateCallback, nullptr);   // "Draw points"
    EXPECT_GT(count_in_image(magenta), 0);                  // both until the next build
    const int squares = count_in_image(white);
    EXPECT_GE(squares, 25);
    XtCallCallbacks(view_w(SV_CLEAR_ALL), XmNactivateCallback, nullptr);
    EXPECT_EQ(count_in_image(magenta), 0);

    // A palette recolours without resampling.
    const float *values = VIEWDATA[setpointer].values;
    XtCallCallbacks(view_w(12), XmNactivateCallback, nullptr);   // "Grey scale"
    settle();
    EXPECT_EQ(VIEWDATA[setpointer].values, values);
    EXPECT_EQ(COLORMAP.red[200], COLORMAP.green[200]);
    check_picture_pixels();

    // Values under the pointer; nothing over the strip.
    Ard_surface_view_track_at(0, 0);
    char *text = XmTextFieldGetString(view_w(SV_VALUE_FIELD));
    EXPECT_EQ(std::string(text).rfind("x=   0  y = 100  z= 0", 0), 0u) << text;
    XtFree(text);
    Ard_surface_view_track_at(VIEWSURF.width - 5, 3);
    text = XmTextFieldGetString(view_w(SV_VALUE_FIELD));
    EXPECT_EQ(std::string(text).rfind("x=   0", 0), 0u) << text;
    XtFree(text);

    // The set's image is dropped: tracking shows nothing, the window is clear.
    Plot_clearVIEWSURF(setpointer);
    EXPECT_EQ(VIEWSURF.picture, 0ul);
    Ard_surface_view_track_at(5, 5);
    Set_triangles(nullptr, 4);   // no picture: nothing
    XtCallCallbacks(view_w(SV_ZOOM), XmNactivateCallback, nullptr);

    XtCallCallbacks(view_w(SV_CLOSE), XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].created, 1);
}

namespace {

// Whether every pixel of the view's drawing area within the picture shows
// the picture pixmap's pixel.
bool area_shows_whole_picture()
{
    const unsigned pw = static_cast<unsigned>(VIEWSURF.width), ph = static_cast<unsigned>(VIEWSURF.height);
    XImage *shown = XGetImage(display, XtWindow(view_w(SV_AREA)), 0, 0, pw, ph, AllPlanes, ZPixmap);
    XImage *picture = XGetImage(display, VIEWSURF.picture, 0, 0, pw, ph, AllPlanes, ZPixmap);
    bool same = shown && picture;
    for (unsigned y = 0; same && y < ph; ++y)
        for (unsigned x = 0; same && x < pw; ++x)
            same = XGetPixel(shown, static_cast<int>(x), static_cast<int>(y)) ==
                   XGetPixel(picture, static_cast<int>(x), static_cast<int>(y));
    if (shown)
        XDestroyImage(shown);
    if (picture)
        XDestroyImage(picture);
    return same;
}

// Another client of the test display: it can hold the pointer grab, and it
// hears the bell.
class OtherClient {
public:
    explicit OtherClient(const std::string &name)
    {
        int major = XkbMajorVersion, minor = XkbMinorVersion, error = 0, reason = 0;
        d_ = XkbOpenDisplay(const_cast<char *>(name.c_str()), &xkb_event_, &error, &major, &minor, &reason);
        if (d_)
            XkbSelectEvents(d_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    }
    ~OtherClient()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    bool open() const { return d_ != nullptr; }
    bool grab_pointer()
    {
        const int r = XGrabPointer(d_, DefaultRootWindow(d_), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                   None, None, CurrentTime);
        XSync(d_, False);
        return r == GrabSuccess;
    }
    // Whether the bell rang since the last call (the test's own requests
    // are through first).
    bool bell_rang()
    {
        XSync(display, False);
        XSync(d_, False);
        bool rang = false;
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            rang = rang || (e.type == xkb_event_ && reinterpret_cast<XkbEvent *>(&e)->any.xkb_type == XkbBellNotify);
        }
        return rang;
    }

private:
    Display *d_ = nullptr;
    int xkb_event_ = 0;
};

int builds;
void (*real_show)(float, float);
// The shell's place and size when the first counted build ran.
Position built_x, built_y;
Dimension built_width, built_height;
void counted_show(float lo, float hi)
{
    if (builds++ == 0 && UxArdeno_surface_viewContext)
        XtVaGetValues(XtParent(view_w(SV_MAIN)), XmNx, &built_x, XmNy, &built_y, XmNwidth, &built_width, XmNheight,
                      &built_height, nullptr);
    real_show(lo, hi);
}

// Lets any further build of the view happen before it is counted. The
// builds come from events (the program sets no timer): round trips to the
// server and dispatches what they bring until one brings nothing more.
void let_builds_come()
{
    for (;;) {
        XSync(display, False);
        if (!XtAppPending(UxAppContext))
            return;
        just_a_look();
    }
}

}  // namespace

TEST_F(SurfaceViewWindowTest, EachPaletteItemInstallsItsTableWithoutResampling)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    const float *values = VIEWDATA[setpointer].values;
    struct Item {
        int widget;
        const char *label;
        int table;   // the built-in table's id
    };
    const Item items[] = {
        {12, "Grey scale", 1},      {13, "Rainbow0", 2},     {14, "Rainbow1", 11},
        {15, "Rainbow2", 12},       {16, "Rainbow3", 13},    {17, "Rainbow4", 14},
        {18, "Geodesic", 4},        {19, "Seismic", 5},      {20, "Topographic", 6},
        {21, "Additive", 7},        {22, "CEE", 8},          {23, "X11 (64 colors)", 3},
        {24, "Gray scale (16 levels)", 9}, {25, "Rainbow0 (16 colors)", 10},
    };
    for (const Item &item : items) {
        SCOPED_TRACE(item.label);
        EXPECT_EQ(label_of(view_w(item.widget)), item.label);
        XtCallCallbacks(view_w(item.widget), XmNactivateCallback, nullptr);
        settle();
        EXPECT_EQ(USER_LUT.id, item.table);
        uint16_t r[256], g[256], b[256];
        ASSERT_TRUE(Ard_builtin_lut(item.table, r, g, b));
        for (int e : {0, 15, 16, 100, 200, 255})
            EXPECT_TRUE(COLORMAP.red[e] == r[e] && COLORMAP.green[e] == g[e] && COLORMAP.blue[e] == b[e]) << e;
        // Shown through the new table, from the same values.
        EXPECT_EQ(VIEWDATA[setpointer].values, values);
        const int H = VIEWSURF.height, x = VIEWSURF.width - 1;
        for (int K : {0, H / 2, H - 1}) {
            const int e = K * 255 / H;
            const unsigned long want = (static_cast<unsigned long>(r[e]) << 16) | (g[e] << 8) | b[e];
            EXPECT_EQ(shown_pixel(x, H - 1 - K) & 0xffffff, want) << "colour bar level " << e;
        }
        check_picture_pixels();
    }
    // The first item opens the LUT base.
    EXPECT_EQ(label_of(view_w(SV_LUT_BASE)), "User LUT base");
    XtCallCallbacks(view_w(SV_LUT_BASE), XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_LUT_BASE].shown, 1);
}

TEST_F(SurfaceViewWindowTest, ExposeAndResizeRedrawTheWholePicture)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    Widget shell = XtParent(view_w(SV_MAIN));
    ASSERT_TRUE(pump_until([&] {
        Dimension sw = 0, sh = 0;
        XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
        return sw == VIEWSURF.width && sh == VIEWSURF.height + 40;
    }));
    settle();
    ASSERT_TRUE(area_shows_whole_picture());

    // A window over the view, then gone: the exposed part is copied back.
    Window root_child;
    int ax = 0, ay = 0;
    XTranslateCoordinates(display, XtWindow(view_w(SV_AREA)), DefaultRootWindow(display), 0, 0, &ax, &ay, &root_child);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = graphic_colors[4].pixel;
    const Window cover = XCreateWindow(display, DefaultRootWindow(display), ax + 20, ay + 15,
                                       static_cast<unsigned>(VIEWSURF.width), static_cast<unsigned>(VIEWSURF.height),
                                       0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(display, cover);
    settle();
    EXPECT_FALSE(area_shows_whole_picture());
    XDestroyWindow(display, cover);
    EXPECT_TRUE(pump_until([] { return area_shows_whole_picture(); }));

    // A bigger window: one build at the new size, shown whole.
    real_show = shell_hooks.surface_view_show;
    shell_hooks.surface_view_show = counted_show;
    builds = 0;
    const int old_width = VIEWSURF.width;
    Dimension sw = 0, sh = 0;
    XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
    XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(sw + 120), XmNheight, static_cast<Dimension>(sh + 60),
                  nullptr);
    const bool rebuilt = pump_until([] { return builds > 0; });
    let_builds_come();
    shell_hooks.surface_view_show = real_show;
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(builds, 1);
    Dimension aw = 0, ah = 0;
    XtVaGetValues(view_w(SV_AREA), XmNwidth, &aw, XmNheight, &ah, nullptr);
    EXPECT_GT(VIEWSURF.width, old_width);
    EXPECT_TRUE(VIEWSURF.width == aw || VIEWSURF.height == ah) << VIEWSURF.width << "x" << VIEWSURF.height << " in "
                                                               << aw << "x" << ah;
    EXPECT_EQ(VIEWDATA[setpointer].width, VIEWSURF.width - VIEWSURF.margin);
    EXPECT_TRUE(area_shows_whole_picture());
    check_picture_pixels();
}

TEST_F(SurfaceViewWindowTest, ZoomBoxDraggedWithThePointer)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    const int W = VIEWSURF.width - VIEWSURF.margin, H = VIEWSURF.height;
    const int x1 = W / 2, y1 = 50, x2 = W - 20, y2 = H - 30;
    const RunResult r = drive_pointer(
        display, ardeno_display_name_, XtWindow(view_w(SV_AREA)),
        {"move " + std::to_string(x1) + " " + std::to_string(y1), "down 1", "move " + std::to_string(x1 + 30) + " 90",
         "move " + std::to_string(x2) + " " + std::to_string(y2), "up 1"},
        [] { XtCallCallbacks(view_w(SV_ZOOM), XmNactivateCallback, nullptr); });
    EXPECT_EQ(r.status, 0) << r.err;
    settle();
    EXPECT_NEAR(VIEWSURF.origin_x, static_cast<double>(x1) / W, 1.5 / W);
    EXPECT_NEAR(VIEWSURF.origin_y, static_cast<double>(y1) / H, 1.5 / H);
    EXPECT_NEAR(VIEWSURF.extent_x, static_cast<double>(x2 - x1 + 1) / W, 2.5 / W);
    EXPECT_NEAR(VIEWSURF.extent_y, static_cast<double>(y2 - y1 + 1) / H, 2.5 / H);
    // The zoomed part, resampled over the whole image: its left column
    // holds the ramp's value at the box's left edge.
    const int W2 = VIEWSURF.width - VIEWSURF.margin;
    const SurfaceViewImage &img = VIEWDATA[setpointer];
    ASSERT_NE(img.values, nullptr);
    EXPECT_NEAR(img.values[0], 100.0 * x1 / W, 1.5);
    EXPECT_NEAR(img.values[W2 - 1], 100.0 * x2 / W, 1.5);
    settle();
    check_picture_pixels();
    EXPECT_TRUE(area_shows_whole_picture());
}

TEST_F(SurfaceViewWindowTest, ShowValuesFollowsThePointerUntilRelease)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    const int W = VIEWSURF.width - VIEWSURF.margin;
    struct Seen {
        std::vector<std::string> texts;
        bool field_mapped = true;   // at every reading
    } seen;
    XtAddCallback(
        view_w(SV_VALUE_FIELD), XmNvalueChangedCallback,
        [](Widget f, XtPointer client, XtPointer) {
            auto *s = static_cast<Seen *>(client);
            char *t = XmTextFieldGetString(f);
            s->texts.push_back(t);
            XtFree(t);
            s->field_mapped = s->field_mapped && window_viewable(f);
        },
        &seen);
    // To (30, 60), one pixel further (too little to count), over the
    // strip (nothing there), then a click: the release ends it.
    const RunResult r = drive_pointer(display, ardeno_display_name_, XtWindow(view_w(SV_AREA)),
                                      {"move 30 60", "move 31 61", "move " + std::to_string(W + 40) + " 60", "down 1",
                                       "up 1"},
                                      [] { XtCallCallbacks(view_w(SV_VALUES), XmNactivateCallback, nullptr); });
    EXPECT_EQ(r.status, 0) << r.err;
    settle();
    ASSERT_FALSE(seen.texts.empty());
    EXPECT_TRUE(seen.field_mapped);
    EXPECT_FALSE(window_viewable(view_w(SV_VALUE_FIELD)));
    int X = -1, Y = -1;
    double z = -1;
    ASSERT_EQ(std::sscanf(seen.texts.back().c_str(), "x= %d  y = %d  z= %lf", &X, &Y, &z), 3) << seen.texts.back();
    EXPECT_NEAR(X, 0.4 + 200.0 * 30 / W, 1);
    EXPECT_NEAR(Y, 100.4 - 100.0 * 60 / VIEWSURF.height, 1);
    char want[32];
    std::snprintf(want, sizeof want, "%g", VIEWDATA[setpointer].values[60 * W + 30]);
    EXPECT_NE(seen.texts.back().find(std::string("z= ") + want), std::string::npos) << seen.texts.back();
    // The pointer is free again.
    OtherClient other(ardeno_display_name_);
    ASSERT_TRUE(other.open());
    EXPECT_TRUE(other.grab_pointer());
}

// The readout started with a button held, the view's window resized by
// another client just before: the resize it hands the toolkit takes none
// of its steps (no wait there for the button, which is the readout's),
// and the release ends it.
TEST_F(SurfaceViewWindowTest, ShowValuesKeepsItsStepsWhenTheWindowIsResizedMeanwhile)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    std::unique_ptr<Display, decltype(&XCloseDisplay)> other(XOpenDisplay(ardeno_display_name_.c_str()),
                                                             &XCloseDisplay);
    ASSERT_NE(other, nullptr);
    const Window shell = XtWindow(XtParent(view_w(SV_MAIN)));
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(other.get(), shell, &a));
    ASSERT_EQ(xdotool_on(ardeno_display_name_, {"mousedown", "1"}).status, 0);
    const RunResult r = drive_pointer(display, ardeno_display_name_, XtWindow(view_w(SV_AREA)),
                                      {"move 30 60", "move 31 61", "up 1"}, [&] {
                                          XResizeWindow(other.get(), shell, static_cast<unsigned>(a.width + 60),
                                                        static_cast<unsigned>(a.height + 30));
                                          XSync(other.get(), False);
                                          XtCallCallbacks(view_w(SV_VALUES), XmNactivateCallback, nullptr);
                                      });
    EXPECT_EQ(r.status, 0) << r.err;
    // The readout is over and the pointer free again.
    EXPECT_FALSE(window_viewable(view_w(SV_VALUE_FIELD)));
    OtherClient grabber(ardeno_display_name_);
    ASSERT_TRUE(grabber.open());
    EXPECT_TRUE(grabber.grab_pointer());
}

TEST_F(SurfaceViewWindowTest, ARefusedGrabRingsTheBellAndChangesNothing)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    open_view_on_ramp();
    OtherClient other(ardeno_display_name_);
    ASSERT_TRUE(other.open());
    other.bell_rang();
    ASSERT_TRUE(other.grab_pointer());
    const Pixmap picture = VIEWSURF.picture;
    const float *values = VIEWDATA[setpointer].values;
    const SurfaceView before = VIEWSURF;
    XmTextFieldSetString(view_w(SV_VALUE_FIELD), const_cast<char *>("before"));

    XtCallCallbacks(view_w(SV_ZOOM), XmNactivateCallback, nullptr);
    EXPECT_TRUE(other.bell_rang());
    XtCallCallbacks(view_w(SV_VALUES), XmNactivateCallback, nullptr);
    EXPECT_TRUE(other.bell_rang());

    EXPECT_EQ(VIEWSURF.picture, picture);
    EXPECT_EQ(VIEWDATA[setpointer].values, values);
    EXPECT_EQ(VIEWSURF.origin_x, before.origin_x);
    EXPECT_EQ(VIEWSURF.extent_x, before.extent_x);
    EXPECT_EQ(VIEWSURF.origin_y, before.origin_y);
    EXPECT_EQ(VIEWSURF.extent_y, before.extent_y);
    char *t = XmTextFieldGetString(view_w(SV_VALUE_FIELD));
    EXPECT_STREQ(t, "before");
    XtFree(t);
    EXPECT_FALSE(window_viewable(view_w(SV_VALUE_FIELD)));
}

TEST_F(SurfaceViewWindowTest, AFlatSetShowsNoValueLabels)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    // The labels' ink in the strip, left of the histogram bars.
    auto label_ink = [] {
        const int W = VIEWSURF.width - VIEWSURF.margin;
        XImage *img = XGetImage(display, VIEWSURF.picture, W, 0, 60, static_cast<unsigned>(VIEWSURF.height),
                                AllPlanes, ZPixmap);
        if (!img)
            return -1;
        int n = 0;
        for (int y = 0; y < VIEWSURF.height; ++y)
            for (int x = 0; x < 60; ++x)
                n += XGetPixel(img, x, y) == graphic_colors[10].pixel;
        XDestroyImage(img);
        return n;
    };
    open_view_on_ramp();
    EXPECT_GT(label_ink(), 0);
    // A flat set beside it, shown the same way.
    const int ramp_set = setpointer;
    ASSERT_TRUE(surface_test::add_grid_set(21, 21, [](double, double) { return 5.0; }));
    ASSERT_NE(setpointer, ramp_set);
    Gfx[setpointer].xmin = Gfx[ramp_set].xmin;
    Gfx[setpointer].xmax = Gfx[ramp_set].xmax;
    Gfx[setpointer].ymin = Gfx[ramp_set].ymin;
    Gfx[setpointer].ymax = Gfx[ramp_set].ymax;
    surface_view();
    ASSERT_TRUE(pump_until([] { return VIEWSURF.picture != 0; }));
    settle();
    EXPECT_NE(VIEWSURF.picture, 0ul);
    EXPECT_EQ(label_ink(), 0);
    check_picture_pixels();
}

// "Contours..." of a plot window showing a set without levels: the
// geometry dialog and the view open (not the contour dialog); the view's
// widgets are those of its builder; its picture is built once, in the
// shell as built, which is then fitted to the picture; the geometry
// dialog's "Columns" and "Lines" show the picture's image size, and follow
// a later build at another size.
TEST_F(SurfaceViewWindowTest, ContoursMenuOnASetWithoutLevelsOpensTheFittedView)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    ASSERT_TRUE(surface_test::grid_set(21, 21, ramp));
    NODISPLAY = 0;
    Ard_set_current_window(1);
    ShellHooksInstalled hooks;
    real_show = shell_hooks.surface_view_show;
    shell_hooks.surface_view_show = counted_show;
    builds = 0;
    Widget contours = XtNameToWidget(mainplotwindow[1].top, "*menu25_p17_b1");
    ASSERT_NE(contours, nullptr);
    press(contours);
    ASSERT_TRUE(pump_until([] { return builds > 0 && window_viewable(static_cast<Widget>(VIEWSURF.area)); }));
    let_builds_come();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 0);
    EXPECT_EQ(built_width, 417);
    EXPECT_EQ(built_height, 432);
    // The two windows the one press opened do not cover each other: the
    // view is wholly on the screen and clear of the geometry dialog.
    {
        const Rect view = screen_rect(XtParent(view_w(SV_MAIN)));
        const Rect geometry = screen_rect(XtParent(UxArdeno_surface_geometryContext->w[SG_COLUMNS]));
        const auto where = [](const Rect &r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                   std::to_string(r.height);
        };
        Screen *screen = XtScreen(view_w(SV_MAIN));
        EXPECT_TRUE(view.x >= 0 && view.y >= 0 && view.x + view.width <= WidthOfScreen(screen) &&
                    view.y + view.height <= HeightOfScreen(screen))
            << "view at " << where(view);
        EXPECT_FALSE(view.x < geometry.x + geometry.width && geometry.x < view.x + view.width &&
                     view.y < geometry.y + geometry.height && geometry.y < view.y + view.height)
            << "view at " << where(view) << ", geometry dialog at " << where(geometry);
    }

    const char *PB = "XmPushButton", *RC = "XmRowColumn", *CB = "XmCascadeButton";
    const WidgetRow rows[36] = {
        {"Ardeno_surface_view", "XmMainWindow", -1, nullptr},
        {"menu39", RC, 0, nullptr},
        {"menu25_p5", RC, 1, nullptr},
        {"menu25_p5_b6", PB, 2, "Zoom"},
        {"menu25_p5_b7", PB, 2, "Show values"},
        {"menu25_p5_b8", PB, 2, "Rescale"},
        {"menu25_p11_b5", PB, 2, "Up side down"},
        {"menu25_p11_b7", PB, 2, "Left side right"},
        {"menu25_p11_b6", PB, 2, "Close"},
        {"menu25_top_b5", CB, 1, "Drawing_area"},
        {"menu39_p2", RC, 1, nullptr},
        {"menu39_p2_b1", PB, 10, "User LUT base"},
        {"menu39_p2_b11", PB, 10, "Grey scale"},
        {"menu39_p2_b2", PB, 10, "Rainbow0"},
        {"menu39_p2_b12", PB, 10, "Rainbow1"},
        {"menu39_p2_b13", PB, 10, "Rainbow2"},
        {"menu39_p2_b14", PB, 10, "Rainbow3"},
        {"menu39_p2_b15", PB, 10, "Rainbow4"},
        {"menu39_p2_b4", PB, 10, "Geodesic"},
        {"menu39_p2_b5", PB, 10, "Seismic"},
        {"menu39_p2_b6", PB, 10, "Topographic"},
        {"menu39_p2_b7", PB, 10, "Additive"},
        {"menu39_p2_b8", PB, 10, "CEE"},
        {"menu39_p2_b3", PB, 10, "X11 (64 colors)"},
        {"menu39_p2_b9", PB, 10, "Gray scale (16 levels)"},
        {"menu39_p2_b10", PB, 10, "Rainbow0 (16 colors)"},
        {"menu39_top_b2", CB, 1, "Color_palette"},
        {"menu39_p3", RC, 1, nullptr},
        {"menu39_p3_b7", PB, 27, "Clear all"},
        {"menu39_p3_b8", PB, 27, "Draw triangles"},
        {"menu39_p3_b9", PB, 27, "Draw region"},
        {"menu39_p3_b10", PB, 27, "Draw points"},
        {"menu39_p3_b11", PB, 27, "Draw all"},
        {"menu39_top_b3", CB, 1, "Objects"},
        {"drawingArea4", "XmDrawingArea", 0, nullptr},
        {"text146", "XmTextField", 34, nullptr},
    };
    expect_widget_tree(rows, 36, view_w);
    EXPECT_FALSE(window_viewable(view_w(SV_VALUE_FIELD)));
    EXPECT_FALSE(XtIsSensitive(view_w(SV_UPS)));
    EXPECT_FALSE(XtIsSensitive(view_w(SV_LSR)));

    // Fitted to the picture, with 40 rows for the menu bar.
    Widget shell = XtParent(view_w(SV_MAIN));
    EXPECT_TRUE(pump_until([&] {
        Dimension sw = 0, sh = 0;
        XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
        return sw == VIEWSURF.width && sh == VIEWSURF.height + 40;
    }));
    EXPECT_EQ(VIEWSURF.width, 417);
    EXPECT_EQ(INTERRESIZE, 0) << "the fitted shell's resize is still to come";

    // The image size in the geometry dialog: the build's, not the 400 x 400
    // the set was read with.
    Widget columns = UxArdeno_surface_geometryContext->w[SG_COLUMNS];
    Widget lines = UxArdeno_surface_geometryContext->w[SG_LINES];
    const int W = VIEWSURF.width - VIEWSURF.margin, H = VIEWSURF.height;
    ASSERT_NE(W, 400);
    EXPECT_EQ(text_of(columns), std::to_string(W));
    EXPECT_EQ(text_of(lines), std::to_string(H));
    EXPECT_EQ(geometry_panel.columns, std::to_string(W));
    // An Apply of the fields as shown changes no size and builds nothing.
    builds = 0;
    press(UxArdeno_surface_geometryContext->w[SG_APPLY]);
    let_builds_come();
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(VIEWDATA[setpointer].width, W);

    // A wider view: its next build's size shows.
    Dimension sw = 0, sh = 0;
    XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
    XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(sw + 150), XmNheight, static_cast<Dimension>(sh + 150),
                  nullptr);
    ASSERT_TRUE(pump_until([] { return builds > 0; }));
    let_builds_come();
    EXPECT_NE(VIEWSURF.width - VIEWSURF.margin, W);
    EXPECT_EQ(text_of(columns), std::to_string(VIEWSURF.width - VIEWSURF.margin));
    EXPECT_EQ(text_of(lines), std::to_string(VIEWSURF.height));

    shell_hooks.surface_view_show = real_show;
    Plot_surfgeomclose();
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 0);
}
