// The screen pipeline of a real plot window under an Xvfb of each test's
// own, so that no window of another test covers it: what an Expose costs,
// overlay and full redraws, resizing, the smallest drawn size, the export
// image, the coordinate read-out and the drawing target that each redraw
// replaces.
//
// The window's drawing target is instrumented: its segment operation
// counts data segments (curves) and frame segments (grid, axes, ticks)
// before drawing them on the screen as usual.
#include "toolkit_session.h"

#include "support/ghostscript.h"

#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xdevice.h"
#include "xdevice/xfonts.h"
#include "xdevice/screen_redraw.h"

#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

struct Counts {
    int data = 0;    // segment calls of curves
    int frame = 0;   // segment calls of frame, grid, axes
};
Counts counts;

void counting_seg(void *state, int count, const int *segs, int width, int style, int line_style, int color,
                  int join)
{
    (style == SEG_DATA ? counts.data : counts.frame)++;
    seg_X(state, count, segs, width, style, line_style, color, join);
}

// Instruments window n's current target.
void instrument(int n)
{
    LocalWindow *target = Ard_window_target(n);
    ASSERT_NE(target, nullptr);
    target->dev.seg = counting_seg;
    counts = Counts{};
}

std::vector<unsigned long> pixels(Drawable d, int width, int height, int x0 = 0, int y0 = 0)
{
    std::vector<unsigned long> out;
    XImage *image = XGetImage(display, d, x0, y0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return out;
}

std::vector<unsigned long> image_pixels(XImage *image)
{
    std::vector<unsigned long> out;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            out.push_back(XGetPixel(image, x, y));
    return out;
}

int count_differing(const std::vector<unsigned long> &a, const std::vector<unsigned long> &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}


// The window shows its back pixmap (away from the buttons and the label
// at the top left).
bool shows_back_pixmap(const PlotWindowWidgets &p)
{
    return count_differing(pixels(area_window(1), 200, 150, 100, 100), pixels(p.back_pixmap, 200, 150, 100, 100)) == 0;
}

void resize_shell(int n, int width, int height)
{
    XtVaSetValues(XtParent(mainplotwindow[n].top), XmNwidth, static_cast<Dimension>(width), XmNheight,
                  static_cast<Dimension>(height), nullptr);
}

// Opens plot window 1 with two curves and limits, drawn once.
void open_drawn_window()
{
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    ASSERT_TRUE(pump_until([] {
        XWindowAttributes a{};
        return XGetWindowAttributes(display, area_window(1), &a) && a.map_state == IsViewable;
    }));
    resize_shell(1, 500, 420);
    ASSERT_TRUE(pump_until([] {
        XWindowAttributes a{};
        return XGetWindowAttributes(display, area_window(1), &a) && a.width >= 480 && a.height >= 300;
    }));
    settle();
    const float x[] = {0, 2, 4, 6, 8, 10}, y[] = {0, 8, 4, 16, 12, 20};
    fill_data(1, x, y, 6, 0, CURVE_DATA);
    xplot_limit(1, 0, 10, 0, 20);
    xplot_title(1, "Redraw");
    xplot_redrawindow(1);
    settle();
}

void close_window()
{
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top)
            clear_all_all(n);
    Ard_release_redraw_state();
}

class ScreenRedraw : public ::testing::Test {
protected:
    void TearDown() override { close_window(); }
};

}  // namespace

TEST_F(ScreenRedraw, ExposeOfUnchangedSizeCopiesAndABurstRepaintsOnce)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_drawn_window();
    const PlotWindowWidgets &p = mainplotwindow[1];
    ASSERT_NE(p.back_pixmap, 0u);
    LocalWindow *target = Ard_window_target(1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->dev.area_width, p.pixmap_width);

    // Same size: nothing is drawn; the window shows the back pixmap.
    instrument(1);
    XClearArea(display, area_window(1), 0, 0, 0, 0, True);
    settle();
    settle();
    EXPECT_EQ(counts.data, 0);
    EXPECT_EQ(counts.frame, 0);
    EXPECT_TRUE(pump_until([&] { return shows_back_pixmap(p); }));

    // One overlay repaint, for reference.
    DrawWindowX(target, 0);
    const int one = counts.frame;
    ASSERT_GT(one, 0);
    EXPECT_EQ(counts.data, 0);

    // Three queued Exposes after the target's area changed: one repaint,
    // and the other two are gone from the queue.
    counts = Counts{};
    target->dev.area_width += 1;
    for (int i = 0; i < 3; ++i)
        XClearArea(display, area_window(1), 200 + i, 200 + i, 1, 1, True);
    XSync(display, False);
    XEvent event;
    ASSERT_TRUE(XCheckTypedWindowEvent(display, area_window(1), Expose, &event));
    XmDrawingAreaCallbackStruct cbs{XmCR_EXPOSE, &event, area_window(1)};
    Plot_exposeplotwindow(mainplotwindow[1].drawing_area, nullptr, &cbs);
    EXPECT_EQ(counts.frame, one);
    EXPECT_EQ(counts.data, 0);
    XSync(display, False);
    EXPECT_FALSE(XCheckTypedWindowEvent(display, area_window(1), Expose, &event));
}

TEST_F(ScreenRedraw, ClearRedrawsTheOverlaysAndRedrawShowsNewData)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_drawn_window();
    const PlotWindowWidgets &p = mainplotwindow[1];
    const std::vector<unsigned long> before = pixels(p.back_pixmap, p.pixmap_width, p.pixmap_height);

    // A new title: the overlays are drawn again on the next Expose, the
    // curves come from the snapshot.
    xplot_title(1, "Changed title");
    xplot_clear(1);
    instrument(1);
    ASSERT_TRUE(pump_until([] { return counts.frame > 0; }));
    EXPECT_EQ(counts.data, 0);
    const std::vector<unsigned long> titled = pixels(p.back_pixmap, p.pixmap_width, p.pixmap_height);
    EXPECT_GT(count_differing(before, titled), 0);

    // New curve data at the same size: the immediate redraw shows it.
    const float x[] = {0, 10}, y[] = {20, 0};
    fill_data(1, x, y, 2, 1, CURVE_DATA);
    xplot_redrawindow(1);
    settle();
    const std::vector<unsigned long> after = pixels(p.back_pixmap, p.pixmap_width, p.pixmap_height);
    // The falling diagonal crosses the plot: many pixels change.
    EXPECT_GT(count_differing(titled, after), 100);
    EXPECT_TRUE(pump_until([&] { return shows_back_pixmap(p); }));
}

TEST_F(ScreenRedraw, ResizeRebuildsThePixmapAndSmallWindowsDrawAt150)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_drawn_window();
    PlotWindowWidgets &p = mainplotwindow[1];
    const int old_width = p.pixmap_width;

    instrument(1);
    resize_shell(1, 640, 520);
    ASSERT_TRUE(pump_until([&] { return p.pixmap_width > old_width; })) << p.pixmap_width;
    XWindowAttributes a{};
    XGetWindowAttributes(display, area_window(1), &a);
    EXPECT_EQ(p.pixmap_width, a.width);
    EXPECT_EQ(p.pixmap_height, a.height);
    EXPECT_GT(counts.data, 0);

    // A drawing area under 150 pixels each way is drawn as 150 x 150.
    resize_shell(1, 120, 110);
    ASSERT_TRUE(pump_until([&] { return p.pixmap_width == 150; })) << p.pixmap_width;
    XGetWindowAttributes(display, area_window(1), &a);
    EXPECT_LT(a.width, 150);
    EXPECT_LT(a.height, 150);
    EXPECT_EQ(p.pixmap_height, 150);
    EXPECT_EQ(Ard_window_target(1)->dev.area_width, 150);
    EXPECT_EQ(Ard_window_target(1)->dev.area_height, 150);
}

TEST_F(ScreenRedraw, BackPixmapFollowsTheDrawingArea)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_drawn_window();
    PlotWindowWidgets &p = mainplotwindow[1];
    XWindowAttributes a{};
    XGetWindowAttributes(display, area_window(1), &a);
    EXPECT_EQ(p.pixmap_width, a.width);
    EXPECT_EQ(p.pixmap_height, a.height);

    // Unchanged size: an Expose keeps the same pixmap.
    const unsigned long pixmap = p.back_pixmap;
    XClearArea(display, area_window(1), 0, 0, 0, 0, True);
    settle();
    EXPECT_EQ(p.back_pixmap, pixmap);

    // A stale data layer: the next full redraw makes it anew at the area's
    // size.
    xplot_data_stale(1);
    EXPECT_EQ(p.pixmap_width, 1);
    DrawWindowX(Ard_window_target(1), 1);
    EXPECT_NE(p.back_pixmap, pixmap);
    EXPECT_EQ(p.pixmap_width, a.width);
    EXPECT_EQ(p.pixmap_height, a.height);

    // Wide enough for the menu bar to stay on one row.
    set_windowWH(4500200);
    ASSERT_TRUE(pump_until([] {
        int packed = -1;
        get_windowWH(&packed);
        return packed == 4500200;
    }));
    ASSERT_TRUE(pump_until([&] { return p.pixmap_width == 450 && p.pixmap_height == 200; }))
        << p.pixmap_width << " x " << p.pixmap_height;

    // An Expose of a window with something to draw copies the pixmap.
    XClearArea(display, xplot_windows[1], 0, 0, 0, 0, True);
    settle();
    EXPECT_EQ(p.pixmap_width, 450);
}

TEST_F(ScreenRedraw, ExportReturnsTheWindowsPicture)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    open_drawn_window();
    const PlotWindowWidgets &p = mainplotwindow[1];
    XImage *image = nullptr;
    int width = 0, height = 0, background = -1;
    gra_win_info = Ard_window_target(1);
    BuildPixmapToExport(&image, &width, &height, &background);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(width, p.pixmap_width);
    EXPECT_EQ(height, p.pixmap_height);
    EXPECT_EQ(static_cast<unsigned long>(background), GraphBackGround);
    const std::vector<unsigned long> shown = pixels(p.back_pixmap, width, height);
    const std::vector<unsigned long> exported = image_pixels(image);
    XDestroyImage(image);
    // Only where the grid crosses a curve may the two differ (the screen
    // draws the grid over the cached curves).
    const int diff = count_differing(shown, exported);
    if (const char *dir = std::getenv("ARDENO_KEEP_PICTURES")) {
        auto save = [&](const std::vector<unsigned long> &px, const char *name) {
            Image img;
            img.width = width;
            img.height = height;
            std::map<unsigned long, XColor> known;
            for (unsigned long v : px) {
                if (!known.count(v)) {
                    known[v].pixel = v;
                    XQueryColor(display, DefaultColormap(display, screen), &known[v]);
                }
                const XColor &c = known[v];
                img.rgb.push_back(static_cast<uint8_t>(c.red >> 8));
                img.rgb.push_back(static_cast<uint8_t>(c.green >> 8));
                img.rgb.push_back(static_cast<uint8_t>(c.blue >> 8));
            }
            write_png(img, std::string(dir) + "/" + name);
        };
        save(shown, "screen.png");
        save(exported, "export.png");
    }
    // Texts differ: the screen scales them with the window, the export
    // draws them at their own size. The curve is the same.
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, width * height / 50) << diff;
    std::map<unsigned long, bool> red;
    auto is_red = [&](unsigned long v) {
        auto it = red.find(v);
        if (it != red.end())
            return it->second;
        XColor c;
        c.pixel = v;
        XQueryColor(display, DefaultColormap(display, screen), &c);
        return red[v] = c.red > 0xC000 && c.green < 0x4000 && c.blue < 0x4000;
    };
    int red_shown = 0, red_exported = 0, red_both = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        red_shown += is_red(shown[i]);
        red_exported += is_red(exported[i]);
        red_both += is_red(shown[i]) && is_red(exported[i]);
    }
    EXPECT_GT(red_shown, 500);
    EXPECT_GT(red_both, red_exported * 9 / 10);
    EXPECT_GT(red_both, red_shown * 9 / 10);
    // The target draws into its window again.
    EXPECT_EQ(X_drawable(&Ard_window_target(1)->dev), area_window(1));
}

TEST_F(ScreenRedraw, ReadOutAndReplacedTargets)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    float x = -1, y = -1;
    LocalWindow unused;
    // Before any drawing on the screen nothing is written.
    get_true_values2(7, &unused, 10, 10, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    open_drawn_window();
    LocalWindow *target = Ard_window_target(1);
    ASSERT_NE(target, nullptr);
    get_true_values2(1, target, target->left, target->bottom, &x, &y);
    EXPECT_NEAR(x, target->low_x, 1e-4);
    EXPECT_NEAR(y, target->low_y, 1e-4);
    get_true_values2(1, target, target->right, target->top, &x, &y);
    EXPECT_NEAR(x, target->high_x, 1e-4);
    EXPECT_NEAR(y, target->high_y, 1e-4);

    // Each redraw entry replaces the target; the current one is the new
    // one (the old one is freed: AddressSanitizer sees any later use).
    for (int i = 0; i < 3; ++i) {
        xplot_clear(1);
        EXPECT_EQ(gra_win_info, Ard_window_target(1));
        settle();
    }
    xplot_redrawindow(1);
    EXPECT_EQ(gra_win_info, Ard_window_target(1));
}
