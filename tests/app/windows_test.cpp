// Plot windows in process: opening up to eleven, what the stand-alone
// program's opening does (read dialog, menu sensitivity, colour map),
// close and destroy, window sizes and their screen limit, and the widget
// utilities.
#include "toolkit_session.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/window_services.h"
#include "app/read_dialog.h"
#include "app/plot_widgets.h"
#include "app/plot_window.h"
#include "app/pointer_select.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "base/variant.h"
#include "command/dispatch.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "image/background.h"
#include "project/project_base.h"
#include "project/saved_plots.h"
#include "support/process.h"
#include "window_grab.h"
#include "xdevice/screen_redraw.h"

#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace ardeno_test;

namespace {

ArdenoPlotWindowContext *context_of(int n)
{
    return static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[n].top));
}

Widget shell_of(int n) { return XtParent(mainplotwindow[n].top); }

bool sensitive(int n, int word) { return XtIsSensitive(context_of(n)->word[word]); }

struct Size {
    int width, height;
};

Size window_size(Widget w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(display, XtWindow(w), &a);
    return {a.width, a.height};
}

int packed_size()
{
    int packed = -1;
    get_windowWH(&packed);
    return packed;
}

}  // namespace

TEST(PlotWindows, ElevenOpenAndATwelfthNewWindowDoesNothing)
{
    ARDENO_OPEN_TOOLKIT(24);
    for (int i = 1; i <= 11; ++i) {
        Plot_newwindow();
        EXPECT_EQ(windownum, i);
        EXPECT_EQ(nr_windownum(), i);
        EXPECT_EQ(mainplotwindow[i].created, 1);
        EXPECT_EQ(mainplotwindow[i].drawing_allowed, 1);
        EXPECT_EQ(xplot_windows[i], XtWindow(mainplotwindow[i].drawing_area));
        EXPECT_STREQ(XtName(mainplotwindow[i].drawing_area), "drawingArea2");
        EXPECT_STREQ(XtName(mainplotwindow[i].readout), "text6");
        EXPECT_STREQ(XtName(mainplotwindow3D[i][0]), "menu25_p1_b1");
    }
    settle();
    Plot_newwindow();
    EXPECT_EQ(nr_windownum(), 11);
    EXPECT_EQ(windownum, 11);
    EXPECT_EQ(main_plot_sub(-1), -1);

    // The overlays are hidden and the red and green buttons shown only in
    // the current window.
    XWindowAttributes a;
    XGetWindowAttributes(display, XtWindow(mainplotwindow[11].readout), &a);
    EXPECT_NE(a.map_state, IsViewable);
    XGetWindowAttributes(display, XtWindow(mainplotwindow[11].zoom_button), &a);
    EXPECT_EQ(a.map_state, IsViewable);
    XGetWindowAttributes(display, XtWindow(mainplotwindow[10].zoom_button), &a);
    EXPECT_NE(a.map_state, IsViewable);
}

TEST(PlotWindows, FirstWindowOpensTheReadDialogAndMenuSensitivityIsTheStandAlones)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_EQ(Ard_is_server_build(), 0);
    const DialogState &read = W_plotstate[ARD_DLG_READ];
    ASSERT_EQ(main_plot_sub(-1), 1);
    EXPECT_EQ(read.shown, 1);
    EXPECT_EQ(read.use_count, 1);
    ASSERT_EQ(main_plot_sub(-1), 2);
    EXPECT_EQ(read.use_count, 1);
    for (int n : {1, 2}) {
        EXPECT_TRUE(sensitive(n, PW_UPDATE));
        EXPECT_FALSE(sensitive(n, PW_MORBETA));
        EXPECT_FALSE(sensitive(n, PW_SEND_IMAGE));
        EXPECT_TRUE(sensitive(n, PW_CLOSE));
    }
    // A private colour map per number on TrueColor.
    EXPECT_NE(mainplotwindow[1].colormap, 0u);
    EXPECT_NE(mainplotwindow[2].colormap, mainplotwindow[1].colormap);
}

TEST(PlotWindows, ShowModeOpensNoReadDialog)
{
    ARDENO_OPEN_TOOLKIT(24);
    SHOW = 1;
    EXPECT_EQ(main_plot_sub(-1), 1);
    SHOW = 0;
    EXPECT_EQ(W_plotstate[ARD_DLG_READ].use_count, 0);
}

TEST(PlotWindows, NoWindowWithoutDisplay)
{
    EXPECT_EQ(main_plot_sub(-1), -1);
    EXPECT_EQ(nr_windownum(), 0);
}

TEST(PlotWindows, CloseDestroysAWindowButAsksToQuitInTheLastOne)
{
    ARDENO_OPEN_TOOLKIT(24);
    for (int i = 0; i < 3; ++i)
        main_plot_sub(-1);
    const unsigned long colormap2 = mainplotwindow[2].colormap;
    GRAPH[2].annot[0].kind = 0;   // window 2 has something to draw
    ASSERT_EQ(nothing_to_draw(2), 0);
    Plot_close(mainplotwindow[2].drawing_area);
    settle();
    EXPECT_EQ(nr_windownum(), 2);
    EXPECT_EQ(xplot_windows[2], 0u);
    EXPECT_EQ(mainplotwindow[2].top, nullptr);
    EXPECT_EQ(mainplotwindow[2].created, 0);
    EXPECT_EQ(mainplotwindow3D[2][0], nullptr);
    EXPECT_EQ(mainplotwindow[2].colormap, colormap2);
    EXPECT_EQ(nothing_to_draw(2), 1);   // its record was cleared
    EXPECT_EQ(windownum, 1);            // the lowest open number is current
    EXPECT_EQ(new_windownum(), 2);

    Plot_close(mainplotwindow[3].drawing_area);
    settle();
    EXPECT_EQ(nr_windownum(), 1);
    Plot_close(mainplotwindow[1].drawing_area);
    settle();
    EXPECT_EQ(nr_windownum(), 1);
    EXPECT_EQ(mainplotwindow[1].created, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_QUIT].shown, 1);

    // Reopening a number builds a new instance.
    EXPECT_EQ(main_plot_sub(-1), 2);
    EXPECT_EQ(mainplotwindow[2].created, 1);
}

TEST(PlotWindows, DestroyOfAnUnknownWidgetDoesNothing)
{
    ARDENO_OPEN_TOOLKIT(24);
    main_plot_sub(-1);
    Plot_destroyplotwindow(UxTopLevel, nullptr, nullptr);
    Plot_exposeplotwindow(UxTopLevel, nullptr, nullptr);
    Plot_resizeplotwindow(UxTopLevel, nullptr, nullptr);
    EXPECT_EQ(nr_windownum(), 1);
}

TEST(WindowSize, PackedSizeAndItsBounds)
{
    ARDENO_OPEN_TOOLKIT(24);
    EXPECT_EQ(packed_size(), 0);   // no plot window yet
    ASSERT_EQ(main_plot_sub(-1), 1);
    settle();
    const Size area0 = window_size(mainplotwindow[1].drawing_area);
    EXPECT_EQ(packed_size(), area0.width * 10000 + area0.height);
    const Size shell0 = window_size(shell_of(1));

    set_windowWH(6400480);
    ASSERT_TRUE(pump_until([] { return packed_size() == 6400480; }));
    const Size shell = window_size(shell_of(1));
    EXPECT_EQ(shell.width, 640 + (shell0.width - area0.width));
    EXPECT_EQ(shell.height, 480 + (shell0.height - area0.height));

    // Out of bounds or during a read mode: nothing changes.
    for (int packed : {290480, 20010480, 6400029, 300029}) {
        set_windowWH(packed);
        settle();
        EXPECT_EQ(packed_size(), 6400480) << packed;
    }
    MERGE_PLOT = 1;
    set_windowWH(5000400);
    settle();
    MERGE_PLOT = 0;
    EXPECT_EQ(packed_size(), 6400480);

    // The bounds are inclusive; a height of 9999 is accepted but the shell
    // stays on the screen.
    set_windowWH(300030);
    ASSERT_TRUE(pump_until([] { return packed_size() / 10000 == 30; }));
    set_windowWH(7009999);
    ASSERT_TRUE(pump_until([] { return window_size(shell_of(1)).height == DisplayHeight(display, screen); }));
    EXPECT_EQ(packed_size() / 10000, 700);
}

// A plot saved from a 500 x 400 window restores plain into that size in
// another window; an add restore keeps the window as it is.
TEST(WindowSize, APlainRestoreTakesTheSavedSize)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    init_data_base();
    Ard_strlcpy(BASE.base_dir, (home.path() + "/").c_str());
    ASSERT_EQ(mkdir(home.file("P.prj").c_str(), 0755), 0);
    Ard_strlcpy(MainProjName, "P.prj/");
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;

    ASSERT_EQ(main_plot_sub(-1), 1);
    ASSERT_EQ(main_plot_sub(-1), 2);
    settle();
    Ard_set_current_window(1);
    set_windowWH(5000400);
    ASSERT_TRUE(pump_until([] { return packed_size() == 5000400; }));
    const float x[] = {0, 1, 2, 3}, y[] = {1, 4, 9, 16};
    fill_data(1, x, y, 4, 0, CURVE_DATA);
    const int entry = Plot_savedraw2(nullptr, 0);
    ASSERT_GE(entry, 0);

    Ard_set_current_window(2);
    set_windowWH(6400480);
    ASSERT_TRUE(pump_until([] { return packed_size() == 6400480; }));
    ADD_NEWPLOT = 1;
    ASSERT_EQ(Plot_drawsaveselectDO(entry), 1);
    ADD_NEWPLOT = 0;
    settle();
    EXPECT_EQ(packed_size(), 6400480);
    EXPECT_EQ(get_plotwin_no(2), 1);

    ASSERT_EQ(Plot_drawsaveselectDO(entry), 1);
    EXPECT_TRUE(pump_until([] { return packed_size() == 5000400; })) << packed_size();
    EXPECT_EQ(window_size(mainplotwindow[2].drawing_area).width, 500);
    EXPECT_EQ(window_size(mainplotwindow[2].drawing_area).height, 400);
    EXPECT_EQ(get_plotwin_no(2), 1);
    clear_all_all(1);
    clear_all_all(2);
    init_data_base();
}

// A 3-D view set by the command language shows at the next redraw, and the
// plot saved with it shows it again when restored into an emptied window
// (what a fresh program holds): the painted surface and the dark grid,
// axes and title, not a grey area or the background picture.
TEST(PlotWindows, ThreeDViewShowsWhenDrawnAndWhenRestored)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    Plot_load_fonts();
    init_stack_test_colors();
    init_cursors();
    TempDir home;
    write_file(home.file("hill_hole.dat"), read_file(source_path("examples/hill_hole.dat")));
    // In the data's directory until the end, whatever fails; and empty
    // windows plain (-Nomem), so that the background picture cannot pass
    // for the view.
    struct Stay {
        char here[4096];
        explicit Stay(const std::string &dir)
        {
            EXPECT_NE(getcwd(here, sizeof here), nullptr);
            EXPECT_EQ(chdir(dir.c_str()), 0);
            NOMEMORY = 1;
        }
        ~Stay()
        {
            NOMEMORY = 0;
            clear_all_all(1);
            init_data_base();
            EXPECT_EQ(chdir(here), 0);
        }
    } stay(home.path());
    init_data_base();
    Ard_strlcpy(BASE.base_dir, (home.path() + "/").c_str());
    ASSERT_EQ(mkdir(home.file("P.prj").c_str(), 0755), 0);
    Ard_strlcpy(MainProjName, "P.prj/");
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;

    ASSERT_EQ(main_plot_sub(1), 1);
    XtVaSetValues(XtParent(mainplotwindow[1].top), XtNx, 0, XtNy, 0, nullptr);
    settle();
    gra_xplot(1);
    for (std::string line : {"ReadSurface \"hill_hole.dat\" REGULAR UndefValue=-999", "ContourAddings Surface",
                             "SurfaceLUT 5", "PlotTitle \"A hill with a hole\" Height=1", "Add3DView SURFACE GRID",
                             "3DView Up/Down=30 Right/Left=30 GridSize=20 thickness=1 GroundLevel=0"})
        Ftr_get_scan_line(line);
    ASSERT_TRUE(is_3d(1));
    // The bright top of the hill, and the dark grid, axes and title.
    struct Seen {
        long surface = 0, dark = 0;
    };
    auto seen = [] {
        Seen s;
        const Image img = grab_window(mainplotwindow[1].drawing_area);
        for (int y = 50; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t *p = img.at(x, y);
                const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
                s.surface += hi - lo > 100;
                s.dark += hi < 60;
            }
        return s;
    };
    auto drawn = [&] {
        const Seen s = seen();
        return s.surface > 5000 && s.dark > 5000;
    };
    xplot_redrawindow(1);
    ASSERT_TRUE(raise_unobscured(mainplotwindow[1].drawing_area));
    EXPECT_TRUE(drawn()) << seen().surface << " surface pixels, " << seen().dark << " dark";
    const int entry = Plot_savedraw2(nullptr, 0);
    ASSERT_GE(entry, 0);

    clear_all_all(1);
    xplot_redrawindow(1);
    settle();
    ASSERT_FALSE(drawn());
    ASSERT_EQ(Plot_drawsaveselectDO(entry), 1);
    ASSERT_TRUE(raise_unobscured(mainplotwindow[1].drawing_area));
    EXPECT_TRUE(is_3d(1));
    EXPECT_TRUE(drawn()) << seen().surface << " surface pixels, " << seen().dark << " dark";
    // An Expose draws it again.
    XClearArea(display, xplot_windows[1], 0, 0, 0, 0, True);
    settle();
    EXPECT_TRUE(drawn()) << seen().surface << " surface pixels, " << seen().dark << " dark";
}

TEST(WindowSize, SizesFromOutsideAreClampedToTheScreen)
{
    ARDENO_OPEN_TOOLKIT(24);
    WindowSizeRef[0] = 0;
    WindowSizeRef[1] = 5000;
    WindowSizeRef[2] = 30000;
    ASSERT_EQ(main_plot_sub(-1), 1);
    settle();
    const Size shell = window_size(shell_of(1));
    EXPECT_EQ(shell.width, DisplayWidth(display, screen));
    EXPECT_EQ(shell.height, DisplayHeight(display, screen));
    // The requested size is kept for output without display; applied once.
    EXPECT_EQ(WindowSizeRef[0], 1);
    EXPECT_EQ(WindowSizeRef[1], 5000);
    EXPECT_EQ(WindowSizeRef[2], 30000);

    // The stand-alone program has no client size to apply.
    WINDOW_WIDTH = WINDOW_HEIGHT = 200;
    ASSERT_EQ(main_plot_sub(-1), 2);
    settle();
    EXPECT_EQ(window_size(shell_of(2)).width, 580);
    WINDOW_WIDTH = WINDOW_HEIGHT = -1;

    int w = 100000, h = -5;
    Ard_clamp_window_size(&w, &h);
    EXPECT_EQ(w, DisplayWidth(display, screen));
    EXPECT_EQ(h, 1);
}

// The engine reaches a plot window's widgets only through the hooks the
// shell fills: read-out text, background pixel, shell size, the window an
// expose is about. Numbers without a window change nothing.
TEST(PlotWindows, EngineReachesTheWidgetsThroughTheHooks)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_EQ(main_plot_sub(-1), 1);
    settle();

    shell_hooks.show_readout(1, "x= 1.5 y= -2   ");
    char *text = XmTextGetString(mainplotwindow[1].readout);
    EXPECT_STREQ(text, "x= 1.5 y= -2   ");
    XtFree(text);

    Pixel want = 0;
    XtVaGetValues(mainplotwindow[1].drawing_area, XmNbackground, &want, nullptr);
    unsigned long pixel = 12345;
    ASSERT_TRUE(shell_hooks.window_background(1, &pixel));
    EXPECT_EQ(pixel, static_cast<unsigned long>(want));

    shell_hooks.resize_window_shell(1, 420, 310);
    ASSERT_TRUE(pump_until([] { return window_size(shell_of(1)).width == 420; }));
    EXPECT_EQ(window_size(shell_of(1)).height, 310);

    shell_hooks.raise_window_children(1);
    settle();
    XWindowAttributes a{};
    XGetWindowAttributes(display, XtWindow(mainplotwindow[1].zoom_button), &a);
    EXPECT_EQ(a.map_state, IsViewable);

    EXPECT_EQ(Ard_exposed_window(mainplotwindow[1].drawing_area, nullptr), XtWindow(mainplotwindow[1].drawing_area));
    EXPECT_EQ(Ard_exposed_window(nullptr, nullptr), 0u);

    for (int n : {-1, 0, 2, 12}) {
        SCOPED_TRACE(n);
        pixel = 12345;
        EXPECT_FALSE(shell_hooks.window_background(n, &pixel));
        EXPECT_EQ(pixel, 12345u);
        shell_hooks.show_readout(n, "x");
        shell_hooks.raise_window_children(n);
        shell_hooks.resize_window_shell(n, 100, 100);
    }
    settle();
    EXPECT_EQ(window_size(shell_of(1)).width, 420);
}

TEST(WidgetUtilities, InchAndCentimetre)
{
    struct Case {
        int inch;
        float entered, stored;
        double shown_from;
        float shown;
    };
    const Case cases[] = {{0, 10.0f, 10.0f, 10.0, 10.0f}, {1, 1.0f, 2.54f, 2.54, 1.0f}, {1, 0.0f, 0.0f, 0.0, 0.0f}};
    for (const Case &c : cases) {
        INCH = c.inch;
        float v = c.entered;
        InchToCm(&v);
        EXPECT_FLOAT_EQ(v, c.stored) << c.inch;
        EXPECT_FLOAT_EQ(CmToInch(c.shown_from), c.shown) << c.inch;
    }
    INCH = 0;
}

TEST(WidgetUtilities, InchLabelAndBusyButton)
{
    ARDENO_OPEN_TOOLKIT(24);
    Widget shell = XtVaCreatePopupShell("b_shell", topLevelShellWidgetClass, UxTopLevel, nullptr);
    Widget button = XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, shell, nullptr);
    auto label = [&] {
        XmString s = nullptr;
        XtVaGetValues(button, XmNlabelString, &s, nullptr);
        char *t = static_cast<char *>(
            XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
        std::string text = t ? t : "";
        XtFree(t);
        XmStringFree(s);
        return text;
    };
    INCH = 0;
    Plot_set_label(button, "Plot size");
    EXPECT_EQ(label(), "button");
    INCH = 1;
    Plot_set_label(button, "Plot size");
    EXPECT_EQ(label(), "Plot size (in)");
    INCH = 0;

    Pixel before = 0, now = 0;
    XtVaGetValues(button, XmNbackground, &before, nullptr);
    graphic_colors[2].pixel = before ^ 0xff;   // the busy red differs from the button
    set_red_button(button, 15, 1);
    set_red_button(button, 15, 1);
    XtVaGetValues(button, XmNbackground, &now, nullptr);
    EXPECT_EQ(now, graphic_colors[2].pixel);
    set_red_button(button, 15, 0);
    XtVaGetValues(button, XmNbackground, &now, nullptr);
    EXPECT_EQ(now, before);
}

TEST(ColourSampling, ReadDialogColoursAreAvoidedOnAPseudoColorScreen)
{
    ARDENO_OPEN_TOOLKIT(8);
    ASSERT_EQ(DefaultVisual(display, screen)->c_class, PseudoColor);
    // The graphic colours: the default black and white.
    for (XColor &c : graphic_colors)
        c.pixel = BlackPixel(display, screen);
    graphic_colors[1].pixel = WhitePixel(display, screen);
    INITC.reserved_count = 2;   // what the freeze put first
    INITC.reserved[0] = 250;
    INITC.reserved_share[0] = 0;
    INITC.reserved[1] = 251;
    INITC.reserved_share[1] = 0;

    Plot_Externaccess(nullptr);
    Widget dialog = W_plotstate[ARD_DLG_READ].interface;
    ASSERT_TRUE(pump_until([&] {
        XWindowAttributes a;
        return XtIsRealized(dialog) && XGetWindowAttributes(display, XtWindow(dialog), &a) &&
               a.map_state == IsViewable;
    }));
    settle();
    Pixel background = 0;
    XtVaGetValues(dialog, XmNbackground, &background, nullptr);

    get_colors_from_WIDGET();
    ASSERT_GE(INITC.reserved_count, 3);
    EXPECT_LE(INITC.reserved_count, 32);
    // The dialog's background covers most of the area: first, with its share.
    EXPECT_EQ(INITC.reserved[0], static_cast<int>(background));
    EXPECT_GT(INITC.reserved_share[0], 40);
    bool kept250 = false, kept251 = false;
    for (int i = 0; i < INITC.reserved_count; ++i) {
        EXPECT_NE(INITC.reserved[i], static_cast<int>(BlackPixel(display, screen)));
        EXPECT_NE(INITC.reserved[i], static_cast<int>(WhitePixel(display, screen)));
        if (i > 0) {
            EXPECT_GE(INITC.reserved_share[i - 1], INITC.reserved_share[i]);
        }
        kept250 |= INITC.reserved[i] == 250;
        kept251 |= INITC.reserved[i] == 251;
    }
    EXPECT_TRUE(kept250 && kept251);

    // A full list takes no more values.
    INITC.reserved_count = 32;
    for (int i = 0; i < 32; ++i) {
        INITC.reserved[i] = 200 + i;
        INITC.reserved_share[i] = 1;
    }
    get_colors_from_WIDGET();
    EXPECT_EQ(INITC.reserved_count, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_GE(INITC.reserved[i], 200);
}

TEST(PlotWindows, ExposeRedrawsOnlyWhenAllowed)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(-1), 1);
    settle();
    gra_xplot(1);   // opened for drawing: Exposes draw from now on
    GRAPH[1].annot[0].kind = 0;   // something to draw
    struct Case {
        int show, animation, allowed;
        bool redraws;
    };
    const Case cases[] = {{1, 0, 1, false}, {0, 1, 1, false}, {0, 0, 0, false}, {0, 0, 1, true}};
    for (const Case &c : cases) {
        SHOW = c.show;
        ANIMATION = c.animation;
        mainplotwindow[1].drawing_allowed = c.allowed;
        mainplotwindow[1].pixmap_width = 0;
        XClearArea(display, xplot_windows[1], 0, 0, 0, 0, True);
        if (c.redraws) {
            EXPECT_TRUE(pump_until([] { return mainplotwindow[1].pixmap_width != 0; }));
        } else {
            settle();
            EXPECT_EQ(mainplotwindow[1].pixmap_width, 0) << c.show << c.animation << c.allowed;
        }
    }
    SHOW = ANIMATION = 0;
}

TEST(PlotWindows, ScreenTextGrowsWithTheWindowWidth)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_EQ(main_plot_sub(-1), 1);
    settle();
    // Widths at which the menu bar stays on one row.
    for (int packed : {5800400, 11600400, 4640400}) {
        set_windowWH(packed);
        ASSERT_TRUE(pump_until([&] { return packed_size() == packed; })) << packed;
        LocalWindow target;
        target.low_x = target.low_y = 0.0f;
        target.high_x = target.high_y = 1.0f;
        target.ps_high_x = target.ps_high_y = 1.0f;
        target.dev.area_width = packed / 10000;
        target.dev.area_height = packed % 10000;
        ASSERT_EQ(TransformCompute(&target, 0), 1);
        EXPECT_FLOAT_EQ(my_magnify_x, static_cast<float>(packed / 10000) / 580.0f) << packed;
        EXPECT_EQ(my_magnify_y, my_magnify_x);
    }
}

// The background picture of empty windows at each depth: both windows show
// the 640 x 640 picture top-left, each pixel the colour-table entry of its
// grey level and the run's one shift (on TrueColor the entry's components
// in the visual's channels, at 8 bits the entry's pixel); with -Nomem no
// picture is built.
class BackgroundWindows : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { NOMEMORY = 0; }

    // The shifts the picture may have been drawn with: those that fit row
    // 100 (below the small windows the drawing area holds). At 8 bits
    // several colour-table entries can share a pixel, so more than one
    // shift can fit that row.
    static std::vector<int> row_shifts(XImage *img, const std::vector<unsigned char> &grey)
    {
        std::vector<int> out;
        for (int s = 0; s < 128; ++s) {
            bool all = true;
            for (int x = 0; x < 640 && all; ++x)
                all = XGetPixel(img, x, 100) == expected(grey[size_t(50 * 320 + x / 2)], s);
            if (all)
                out.push_back(s);
        }
        return out;
    }
    // A component in a TrueColor channel: its high bits at the mask's place.
    static unsigned long channel(int value, unsigned long mask)
    {
        int low = 0, bits = 0;
        while (mask && !(mask >> low & 1))
            ++low;
        while (mask >> (low + bits) & 1)
            ++bits;
        return static_cast<unsigned long>(value >> std::max(0, 8 - bits)) << low;
    }
    static unsigned long expected(int level, int s)
    {
        const int i = background_index(level, s);
        if (DefaultDepth(display, screen) == 8)
            return static_cast<unsigned long>(COLORMAP.index_pixel[i] & 0xff);
        const Visual *v = DefaultVisual(display, screen);
        return channel(COLORMAP.red[i], v->red_mask) | channel(COLORMAP.green[i], v->green_mask) |
               channel(COLORMAP.blue[i], v->blue_mask);
    }
    // Rectangles (in win's coordinates) of the windows mapped over win: its
    // children, and at every level up to the root the siblings stacked above
    // (another top-level window, such as the read dialog beside the first
    // plot window, included). Outside an ancestor nothing is shown either:
    // *visible_w x *visible_h from the window's corner.
    static std::vector<XRectangle> covering(Window win, int *visible_w, int *visible_h)
    {
        std::vector<XRectangle> out;
        auto add = [&](Window w, int dx, int dy) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, w, &a) && a.map_state != IsUnmapped)
                out.push_back({short(a.x - dx), short(a.y - dy), ushort(a.width + 2 * a.border_width),
                               ushort(a.height + 2 * a.border_width)});
        };
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, win, &root, &parent, &kids, &count)) {
            for (unsigned i = 0; i < count; ++i)
                add(kids[i], 0, 0);
            if (kids)
                XFree(kids);
        }
        XWindowAttributes own{};
        XGetWindowAttributes(display, win, &own);
        *visible_w = std::min(640, own.width);
        *visible_h = std::min(640, own.height);
        for (Window w = win, up = 0;; w = up) {
            Window r = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(display, w, &r, &up, &children, &n))
                break;
            if (children)
                XFree(children);
            if (!up)
                break;
            // win's corner in the parent's coordinates.
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, win, up, 0, 0, &x, &y, &child);
            XWindowAttributes a{};
            XGetWindowAttributes(display, up, &a);
            *visible_w = std::min(*visible_w, a.width - x);
            *visible_h = std::min(*visible_h, a.height - y);
            // Children are listed bottom to top: those after w lie above it.
            if (XQueryTree(display, up, &r, &r, &children, &n)) {
                bool above = false;
                for (unsigned i = 0; i < n; ++i) {
                    if (above)
                        add(children[i], x, y);
                    above = above || children[i] == w;
                }
                if (children)
                    XFree(children);
            }
        }
        return out;
    }
    // Pixels of the window's top-left 640 x 640 that are shown and differ
    // from the picture drawn with shift s; when *s is -1 the shift is found
    // from the window: of the shifts that fit row 100, the one with the
    // fewest wrong pixels. -1 when none fits. *shown counts the pixels
    // compared.
    static long wrong_pixels(Window win, const std::vector<unsigned char> &grey, int *s, long *shown)
    {
        int visible_w = 0, visible_h = 0;
        const std::vector<XRectangle> covered = covering(win, &visible_w, &visible_h);
        auto hidden = [&](int x, int y) {
            if (x >= visible_w || y >= visible_h)
                return true;
            for (const XRectangle &r : covered)
                if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
                    return true;
            return false;
        };
        XImage *img = XGetImage(display, win, 0, 0, 640, 640, AllPlanes, ZPixmap);
        if (!img)
            return -1;
        const std::vector<int> shifts = *s < 0 ? row_shifts(img, grey) : std::vector<int>{*s};
        long best = -1;
        for (const int shift : shifts) {
            long wrong = 0, compared = 0;
            for (int y = 0; y < 640; ++y)
                for (int x = 0; x < 640; ++x) {
                    if (hidden(x, y))
                        continue;
                    ++compared;
                    wrong += XGetPixel(img, x, y) != expected(grey[size_t((y / 2) * 320 + x / 2)], shift);
                }
            if (best < 0 || wrong < best) {
                best = wrong;
                *shown = compared;
                // Kept for the next reading once the whole window fits it.
                if (wrong == 0)
                    *s = shift;
            }
        }
        XDestroyImage(img);
        return best;
    }
    static void open_window(int n)
    {
        ASSERT_EQ(main_plot_sub(n), n);
        // At the top of the screen, so that the whole square is on it, and
        // above the read dialog, which has no room beside the first window.
        XtVaSetValues(XtParent(mainplotwindow[n].top), XtNx, 0, XtNy, 0, nullptr);
        set_windowWH(7000700);
        ASSERT_TRUE(pump_until([] { return packed_size() == 7000700; }));
        // The Exposes of the resize and the raise handled: the window shows
        // the picture (or, with -Nomem, none).
        ASSERT_TRUE(raise_unobscured(mainplotwindow[n].drawing_area));
    }
};

TEST_P(BackgroundWindows, EmptyWindowsShowThePicture)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(GetParam());
    NOMEMORY = 0;
    Plot_load_fonts();
    init_stack_test_colors();
    init_cursors();
    const std::vector<unsigned char> grey = background_unpacked();
    int s = -1;
    long shown = 0;
    ASSERT_NO_FATAL_FAILURE(open_window(1));
    ASSERT_EQ(MAIN_PIXMAP_DONE, 1);
    const auto wrong_in = [&](int n) { return wrong_pixels(XtWindow(mainplotwindow[n].drawing_area), grey, &s, &shown); };
    EXPECT_EQ(wrong_in(1), 0);
    ASSERT_GE(s, 0);
    EXPECT_GT(shown, 620 * 620);
    const unsigned long built = MAIN_PIXMAP;
    // The second window: the same picture, not built again.
    ASSERT_NO_FATAL_FAILURE(open_window(2));
    EXPECT_EQ(MAIN_PIXMAP, built);
    EXPECT_EQ(wrong_in(2), 0);
    EXPECT_GT(shown, 620 * 620);
}

TEST_P(BackgroundWindows, NomemBuildsNone)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(GetParam());
    Plot_load_fonts();
    init_stack_test_colors();
    init_cursors();
    MAIN_PIXMAP_DONE = 0;
    NOMEMORY = 1;
    ASSERT_NO_FATAL_FAILURE(open_window(1));
    EXPECT_EQ(MAIN_PIXMAP_DONE, 0);
    int s = 0;
    long shown = 0;
    EXPECT_GT(wrong_pixels(XtWindow(mainplotwindow[1].drawing_area), background_unpacked(), &s, &shown), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, BackgroundWindows, ::testing::Values(24, 16, 8));
