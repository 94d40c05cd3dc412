// The stretch dialog under Xvfb: opening only on a window with a surface,
// its fields and histogram, Apply into the window record, the cut-off line
// into the fields, and a rebuild after it was destroyed.
#include "plot_window_colours.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "../surface/surface_fixture.h"

#include "app/colour_setup.h"
#include "app/stretch_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/draw_steps.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "surface/surface_view.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ardeno_test;

namespace {

Widget w(int i) { return UxArdeno_set_stretchContext->w[i]; }

std::string text(int i) { return Ard_text_of(w(i)); }

std::string label_text(Widget b)
{
    XmString s = nullptr;
    XtVaGetValues(b, XmNlabelString, &s, nullptr);
    char *t = nullptr;
    XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &t);
    std::string out = t ? t : "";
    XtFree(t);
    XmStringFree(s);
    return out;
}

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
    void TearDown() override
    {
        clear_RealComputedSurface(1);
        surface_test::reset_sets();
        NODISPLAY = 0;
        forget_colours();
    }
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
    EXPECT_EQ(label_text(w(SS_APPLY)), "Apply");
    EXPECT_EQ(label_text(w(SS_CLOSE)), "Close");

    EXPECT_EQ(text(SS_MIN), "dynamical");
    EXPECT_EQ(text(SS_MAX), "dynamical");
    EXPECT_EQ(text(SS_LUT_LOW), "0");
    EXPECT_EQ(text(SS_LUT_HIGH), "255");
    const ComputedSurface &cs = RealComputedSurface[n];
    ASSERT_NE(cs.values, nullptr);
    char want[64];
    std::snprintf(want, sizeof want, "%g", cs.mapped_low);
    EXPECT_EQ(label_text(w(SS_DATA_MIN)), want);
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
    EXPECT_EQ(label_text(w(SS_DATA_MIN)), "10");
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
