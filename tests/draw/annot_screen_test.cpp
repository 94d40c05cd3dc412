// An annotation drawn alone on a plot window of the screen goes into the
// window's back pixmap as well, so that an expose that restores the
// pixmap keeps it; the target keeps drawing into the window afterwards.
#include <gtest/gtest.h>

#include "support/engine_display.h"
#include "support/xvfb.h"
#include "support/xpixels.h"

#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/screen_colors.h"
#include "xdevice/xdevice.h"

#include <memory>

namespace {

class AnnotationOnScreen : public ::testing::Test {
protected:
    void TearDown() override
    {
        xplot_windows[1] = 0;
        mainplotwindow[1] = PlotWindowWidgets{};
        Ard_attach_window_target(1, nullptr);
        gra_win_info = &local_win;
        for (Annotation &a : GRAPH[1].annot) {
            std::free(a.text);
            a = Annotation{};
            a.kind = ARD_FREE;
        }
        if (!display)
            return;
        release_X(&target_.dev);
        close_X_contexts();
        window_.reset();
        back_.reset();
        ardeno_test::forget_engine_display();
        conn_.reset();
    }

    std::unique_ptr<xtest::Connection> conn_;
    std::unique_ptr<xtest::Canvas> window_, back_;
    LocalWindow target_;
};

TEST_F(AnnotationOnScreen, LandsInTheBackPixmapAndTheWindow)
{
    ARDENO_NEED_DISPLAY(name, 24);
    conn_ = std::make_unique<xtest::Connection>(name);
    ASSERT_TRUE(*conn_);
    display = conn_->get();
    StackWindowInit(1);
    xplot_Xsets(1);
    HARDCOPY = 0;
    my_magnify_x = my_magnify_y = 1.0f;
    Ard_set_current_window(1);
    for (Annotation &a : GRAPH[1].annot)
        a.kind = ARD_FREE;

    // A pixmap stands in for the plot window's X window.
    window_ = std::make_unique<xtest::Canvas>(display, 200, 120, bgPixel);
    back_ = std::make_unique<xtest::Canvas>(display, 200, 120, bgPixel);
    xplot_windows[1] = window_->pixmap();
    mainplotwindow[1].back_pixmap = back_->pixmap();
    mainplotwindow[1].pixmap_width = 200;
    mainplotwindow[1].pixmap_height = 120;
    set_X(window_->pixmap(), &target_.dev);
    target_.left = 20, target_.top = 10, target_.right = 180, target_.bottom = 110;
    gra_win_info = &target_;

    gra_draw_line(1, 3, 1, 0, 0, 0, 0.0, 0.5, 1.0, 0.5, 0);
    drawlastannotation();
    const xtest::Box in_back = xtest::box_of(back_->pixels(), 200, bgPixel, true);
    const xtest::Box in_window = xtest::box_of(window_->pixels(), 200, bgPixel, true);
    EXPECT_EQ(in_back.x0, 20);
    EXPECT_GE(in_back.x1, 179);
    EXPECT_EQ(in_back.y0, 60);
    EXPECT_EQ(in_window.x0, in_back.x0);   // copied from the back pixmap
    EXPECT_EQ(in_window.x1, in_back.x1);
    EXPECT_EQ(in_window.y0, in_back.y0);
    EXPECT_EQ(X_drawable(&target_.dev), window_->pixmap());

    // A hardcopy target draws directly, not into the back pixmap.
    back_->clear(bgPixel);
    window_->clear(bgPixel);
    HARDCOPY = 1;
    gra_draw_line(1, 3, 1, 0, 0, 0, 0.0, 0.2, 1.0, 0.2, 0);
    drawlastannotation();
    HARDCOPY = 0;
    EXPECT_TRUE(xtest::box_of(back_->pixels(), 200, bgPixel, true).empty());
    EXPECT_EQ(xtest::box_of(window_->pixels(), 200, bgPixel, true).y0, 30);
}

}  // namespace
