// The surface view window under Xvfb: its widgets and menus, the shell
// fitted to the picture, the picture's pixels at 24 and 8 bits, zoom and
// rescale, overlays, palettes, value tracking, close and a dropped set.
#include "plot_window_colours.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "../surface/surface_fixture.h"

#include "app/colour_setup.h"
#include "app/surface_view_window.h"
#include "base/globals.h"
#include "draw/image_convert.h"
#include "draw/stack_colors.h"
#include "model/surface_sets.h"
#include "surface/surface_view.h"

#include <Xm/CascadeB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// A 21 x 21 ramp from 0 at the left to 100 at the right, shown over its
// data extent, as the current set; then the view opens on it.
void open_view_on_ramp(int columns = 21, int lines = 21)
{
    ASSERT_TRUE(surface_test::grid_set(columns, lines, [](double x, double) { return 100 * x; }));
    NODISPLAY = 0;
    Gfx[setpointer].xmin = 0;
    Gfx[setpointer].xmax = 200;
    Gfx[setpointer].ymin = 0;
    Gfx[setpointer].ymax = 100;
    surface_view();
    ASSERT_TRUE(pump_until([] { return VIEWSURF.picture != 0 && window_viewable(static_cast<Widget>(VIEWSURF.area)); }));
    settle();
}

Widget w(int i) { return UxArdeno_surface_viewContext->w[i]; }

// The pixel the server shows at (x, y) of the view's drawing area.
unsigned long shown_pixel(int x, int y)
{
    XImage *img = XGetImage(display, XtWindow(w(SV_AREA)), x, y, 1, 1, AllPlanes, ZPixmap);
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

std::string label_of(Widget b)
{
    XmString s = nullptr;
    XtVaGetValues(b, XmNlabelString, &s, nullptr);
    char *text = nullptr;
    XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text);
    std::string out = text ? text : "";
    XtFree(text);
    XmStringFree(s);
    return out;
}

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
    EXPECT_STREQ(XtName(w(SV_MAIN)), "Ardeno_surface_view");
    Widget shell = XtParent(w(SV_MAIN));
    EXPECT_STREQ(XtName(shell), "Ardeno_surface_view_shell");
    EXPECT_STREQ(XtName(w(SV_MENUBAR)), "menu39");
    EXPECT_STREQ(XtName(w(SV_AREA)), "drawingArea4");
    EXPECT_STREQ(XtName(w(SV_VALUE_FIELD)), "text146");
    String accel = nullptr;
    XtVaGetValues(w(SV_MENUBAR), XmNmenuAccelerator, &accel, nullptr);
    EXPECT_STREQ(accel, "<KeyUp>F10");
    EXPECT_EQ(label_of(w(9)), "Drawing_area");
    EXPECT_EQ(label_of(w(26)), "Color_palette");
    EXPECT_EQ(label_of(w(33)), "Objects");
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w(SV_MENUBAR), XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(kids[0], w(9));
    EXPECT_EQ(kids[1], w(26));
    EXPECT_EQ(kids[2], w(33));
    EXPECT_FALSE(XtIsSensitive(w(SV_UPS)));
    EXPECT_FALSE(XtIsSensitive(w(SV_LSR)));
    EXPECT_TRUE(XtIsSensitive(w(SV_ZOOM)));
    EXPECT_FALSE(window_viewable(w(SV_VALUE_FIELD)));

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
        XtVaGetValues(XtParent(w(SV_MAIN)), XmNwidth, &sw, XmNheight, &sh, nullptr);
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

    XtCallCallbacks(w(SV_RESCALE), XmNactivateCallback, nullptr);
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

    XtCallCallbacks(w(29), XmNactivateCallback, nullptr);   // "Draw triangles"
    EXPECT_GT(count_in_image(magenta), 0);
    XtCallCallbacks(w(31), XmNactivateCallback, nullptr);   // "Draw points"
    EXPECT_GT(count_in_image(magenta), 0);                  // both until the next build
    const int squares = count_in_image(white);
    EXPECT_GE(squares, 25);
    XtCallCallbacks(w(SV_CLEAR_ALL), XmNactivateCallback, nullptr);
    EXPECT_EQ(count_in_image(magenta), 0);

    // A palette recolours without resampling.
    const float *values = VIEWDATA[setpointer].values;
    XtCallCallbacks(w(12), XmNactivateCallback, nullptr);   // "Grey scale"
    settle();
    EXPECT_EQ(VIEWDATA[setpointer].values, values);
    EXPECT_EQ(COLORMAP.red[200], COLORMAP.green[200]);
    check_picture_pixels();

    // Values under the pointer; nothing over the strip.
    Ard_surface_view_track_at(0, 0);
    char *text = XmTextFieldGetString(w(SV_VALUE_FIELD));
    EXPECT_EQ(std::string(text).rfind("x=   0  y = 100  z= 0", 0), 0u) << text;
    XtFree(text);
    Ard_surface_view_track_at(VIEWSURF.width - 5, 3);
    text = XmTextFieldGetString(w(SV_VALUE_FIELD));
    EXPECT_EQ(std::string(text).rfind("x=   0", 0), 0u) << text;
    XtFree(text);

    // The set's image is dropped: tracking shows nothing, the window is clear.
    Plot_clearVIEWSURF(setpointer);
    EXPECT_EQ(VIEWSURF.picture, 0ul);
    Ard_surface_view_track_at(5, 5);
    Set_triangles(nullptr, 4);   // no picture: nothing
    XtCallCallbacks(w(SV_ZOOM), XmNactivateCallback, nullptr);

    XtCallCallbacks(w(SV_CLOSE), XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].created, 1);
}
