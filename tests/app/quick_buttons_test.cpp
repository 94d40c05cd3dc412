// The quick buttons of a plot window (the red zoom and the green rescale
// buttons over the drawing area) stay drawn through every redraw of their
// window, under Xvfb: after each action that redraws the window, their
// pixels, read back after a round trip to the server, still show their own
// colours and not the plot painted over them.
#include "dialog_driving.h"

#include "annotate/annot_edit.h"
#include "annotate/plot_settings.h"
#include "app/read_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "project/plot_file.h"
#include "read/readers.h"
#include "support/process.h"

#include <X11/Xutil.h>

#include <functional>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// Pixels of the middle of a button (inside its shadows) that do not show
// its background colour; -1 when the button is not viewable.
int off_colour_pixels(Widget button)
{
    if (!button || !window_viewable(button))
        return -1;
    Pixel background = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(button, XmNbackground, &background, XmNwidth, &width, XmNheight, &height, nullptr);
    const int x = width / 2 - 2, y = height / 2 - 2;
    XImage *image = XGetImage(display, XtWindow(button), x, y, 4, 4, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int off = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            off += XGetPixel(image, col, row) != background;
    XDestroyImage(image);
    return off;
}

Widget read_w(int pos) { return UxArdeno_readContext ? UxArdeno_readContext->w[pos] : nullptr; }

// Window 1 holding a thick curve over the whole area, drawn.
void draw_a_curve()
{
    std::vector<float> x, y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(static_cast<float>(i) / 10);
        y.push_back(static_cast<float>(i % 7));
    }
    fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
    xplot_line(1, 0, 1, 1, 3);
    xplot_redrawindow(1);
}

}  // namespace

TEST(QuickButtons, StayDrawnThroughEveryRedrawOfTheirWindow)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    TempDir home, data;
    Ard_strlcpy(dirHome, home.path().c_str());
    Ard_strlcpy(dirUser, (data.path() + "/").c_str());
    Ard_strlcpy(dirName, dirUser);
    write_file(data.file("points.txt"), "1 1\n2 4\n3 9\n4 16\n");
    ASSERT_NO_FATAL_FAILURE(open_window1());
    // Messages go to the output: a message window passing over the plot
    // window would repaint it.
    const ShellHooks saved_hooks = shell_hooks;
    shell_hooks.show_message = [](const char *) { return false; };
    NODISPLAY = 0;
    codeplotmode = ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    const PlotWindowWidgets &p = mainplotwindow[1];
    ASSERT_TRUE(pump_until([&] { return window_viewable(p.drawing_area); }));
    ASSERT_TRUE(pump_until([&] { return window_viewable(p.zoom_button) && window_viewable(p.rescale_button); }));
    draw_a_curve();
    settle();
    EXPECT_EQ(off_colour_pixels(p.zoom_button), 0) << "drawn";
    EXPECT_EQ(off_colour_pixels(p.rescale_button), 0) << "drawn";

    // The annotation goes where the user would click: over the buttons.
    const AnnotPlacement saved_placement = annot_placement;
    annot_placement.text = [](int, int, double, int, float *x, float *y) {
        *x = 0.0f;
        *y = 1.0f;
        return true;
    };
    std::vector<uint8_t> saved;
    struct Case {
        const char *what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a redraw", [] { xplot_redrawindow(1); }},
        {"Show legend",
         [] {
             LegendFields legend;
             Ard_refresh_window(Plot_showlegend(true, legend, nullptr));
         }},
        {"an annotation placed",
         [] {
             Plot_annot(0, nullptr);
             ArdenoPlotAnnotationContext *c = UxArdeno_plot_annotationContext;
             type(c->scrolledText4, "Peak pressure near the corner");
             press(c->pushButton33);
             Plot_plotannoexit();
         }},
        {"a read",
         [] {
             Plot_Externaccess(mainplotwindow[1].drawing_area);
             Plot_Action(0);
             type(read_w(RD_FILE), "points.txt");
             press(read_w(RD_APPLY));
             Plot_readexit();
         }},
        {"a colour table chosen",
         [] { XtCallCallbacks(plot_window_context(1)->word[46], XmNactivateCallback, nullptr); }},
        {"a saved plot restored",
         [&saved] {
             saved = Plot_encode_window();
             clear_all_all(1);
             ASSERT_EQ(Plot_decode_window(saved.data(), saved.size()), 1);
             xplot_redrawindow(1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        settle();
        ASSERT_TRUE(window_viewable(p.zoom_button));
        EXPECT_EQ(off_colour_pixels(p.zoom_button), 0);
        EXPECT_EQ(off_colour_pixels(p.rescale_button), 0);
    }
    clear_all_all(1);
    annot_placement = saved_placement;
    shell_hooks = saved_hooks;
}
