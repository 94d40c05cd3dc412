// The raster snapshot of a plot window on the screen: a redraw that
// changes nothing the raster depends on puts the snapshot back, a change
// of limits, size or axis type recomputes it, and printing never reuses it.
#include <gtest/gtest.h>

#include "support/engine_display.h"
#include "support/xvfb.h"
#include "support/xpixels.h"

#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/draw_steps.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "xdevice/screen_colors.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"
#include "xdevice/screen_redraw.h"

#include <X11/Xutil.h>

#include <memory>

namespace {

// Lives outside the fixture because the hook is a plain function pointer, and a lambda converts to
// one only if it captures nothing. SetUp sets it back to 0.
int recomputed;

class RasterSnapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomputed = 0;
        saved_ = shell_hooks.draw_raster;
        shell_hooks.draw_raster = [](LocalWindow *, int) { ++recomputed; };
    }
    // Puts back the engine globals, which outlive the test, and then frees the X resources while
    // their connection is still open. The connection therefore goes last, after the canvases made
    // on it.
    void TearDown() override
    {
        shell_hooks.draw_raster = saved_;
        GRAPH[1].mapping.shown = 0;
        GRAPH[1].axis[AXIS_X].type = 0;
        HARDCOPY = 0;
        if (localimageMap[1]) {
            XDestroyImage(localimageMap[1]);
            localimageMap[1] = nullptr;
        }
        xplot_windows[1] = 0;
        mainplotwindow[1] = PlotWindowWidgets{};
        // target_ is a member of the fixture and dies with it, so the global must stop pointing
        // there.
        gra_win_info = &local_win;
        // Without a display there are no X resources to free, and the X calls below need one.
        if (!display)
            return;
        if (imageGc)
            XFreeGC(display, imageGc);
        imageGc = nullptr;
        release_X(&target_.dev);
        close_X_contexts();
        window_.reset();
        back_.reset();
        ardeno_test::forget_engine_display();
        conn_.reset();
    }

    // A screen layout followed by the raster layer, as a redraw does.
    void redraw()
    {
        compute_xysurface(1, &target_, 0);
        DrawImage(&target_, 1);
    }

    void (*saved_)(LocalWindow *, int) = nullptr;
    // Declared before the canvases: members are destroyed in reverse order, so the connection
    // outlives them even when TearDown returns early.
    std::unique_ptr<xtest::Connection> conn_;
    std::unique_ptr<xtest::Canvas> window_, back_;
    LocalWindow target_;
};

// Each change is made alone and the count is kept running, so every expected number is the
// previous one plus 1 for a recomputation or plus 0 for a reuse.
TEST_F(RasterSnapshot, OnlyAChangeOfWhatTheRasterShowsRecomputesIt)
{
    ARDENO_NEED_DISPLAY(name, 24);
    conn_ = std::make_unique<xtest::Connection>(name);
    ASSERT_TRUE(*conn_);
    display = conn_->get();
    StackWindowInit(1);
    xplot_Xsets(1);
    Ard_set_current_window(1);
    GRAPH[1].mapping.shown = 1;

    window_ = std::make_unique<xtest::Canvas>(display, 200, 120, bgPixel);
    back_ = std::make_unique<xtest::Canvas>(display, 200, 120, bgPixel);
    xplot_windows[1] = window_->pixmap();
    mainplotwindow[1].back_pixmap = back_->pixmap();
    mainplotwindow[1].pixmap_width = 200;
    mainplotwindow[1].pixmap_height = 120;
    set_X(window_->pixmap(), &target_.dev);
    imageGc = XCreateGC(display, window_->pixmap(), 0, nullptr);
    target_.dev.area_width = 200;
    target_.dev.area_height = 120;
    // The plot area is 160 x 100 pixels inside the 200 x 120 window. The ps limits equal the data
    // limits, as on a linear axis.
    target_.left = 20, target_.top = 10, target_.right = 180, target_.bottom = 110;
    target_.low_x = target_.ps_low_x = 0, target_.high_x = target_.ps_high_x = 1;
    target_.low_y = target_.ps_low_y = 0, target_.high_y = target_.ps_high_y = 1;
    gra_win_info = &target_;
    xplot_force_mapping(1);

    // There is no snapshot yet, so the first redraw must call the hook and leave an image behind
    // for the later ones.
    redraw();
    EXPECT_EQ(recomputed, 1);
    ASSERT_NE(localimageMap[1], nullptr);
    redraw();
    EXPECT_EQ(recomputed, 1) << "curves only: the snapshot is put back";

    target_.high_x = target_.ps_high_x = 2;
    redraw();
    EXPECT_EQ(recomputed, 2) << "new limits";
    // Repeating the redraw shows that the snapshot was replaced by one with the new limits, not
    // merely rejected.
    redraw();
    EXPECT_EQ(recomputed, 2);

    // Narrows the plot area from 160 to 150 pixels and leaves the data limits alone.
    target_.right = 170;
    redraw();
    EXPECT_EQ(recomputed, 3) << "new size";

    // The limits stay as they are, so only the axis type can cause the recomputation.
    GRAPH[1].axis[AXIS_X].type = 1;
    redraw();
    EXPECT_EQ(recomputed, 4) << "new axis type";
    redraw();
    EXPECT_EQ(recomputed, 4);

    // The redraw just before reused the snapshot and nothing else has changed since, so the fifth
    // call is due to HARDCOPY alone.
    HARDCOPY = 1;
    DrawImage(&target_, 1);
    EXPECT_EQ(recomputed, 5) << "printing recomputes";
    HARDCOPY = 0;
}

}  // namespace
