// Plot-window lifecycle: opening a window number's plot window, recording
// its widgets where the drawing engine and the menus find them, its
// private colour map, and its close, destroy, resize and expose events.
// Fills mainplotwindow (draw/screen.h) and owns mainplotwindow3D.
//
// The two programs open windows alike except where Ard_is_server_build()
// says: the server applies its client's window size and greys the updater
// out; the stand-alone program greys the sibling-program entries out, opens
// the read dialog with its only window and freezes colours only then.
#include "app/plot_window.h"
#include "app/placement.h"

#include "app/annot_dialog.h"
#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/window_services.h"
#include "app/read_dialog.h"
#include "app/plot_widgets.h"
#include "app/quit.h"
#include "app/startup.h"
#include "base/exit.h"
#include "base/globals.h"
#include "base/variant.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/screen_redraw.h"
#include "xdevice/screen_window.h"

#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <string>

Widget mainplotwindow3D[12][5];

namespace {

bool valid_plot_number(int n) { return n >= 1 && n < ARD_MAXWIN; }

// Word of the context record, null when out of range or not built.
Widget word(const ArdenoPlotWindowContext *c, int w) { return c && w >= 0 && w < PW_WORDS ? c->word[w] : nullptr; }

void unmap(Widget w)
{
    if (w && XtIsRealized(w))
        XtUnmapWidget(w);
}

void set_sensitive(Widget w, bool on)
{
    if (w)
        XtSetSensitive(w, on ? True : False);
}

// Resizes a plot window's shell, clamped to the screen.
void resize_shell(Widget shell, int width, int height)
{
    Ard_clamp_window_size(&width, &height);
    XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(width), XmNheight, static_cast<Dimension>(height),
                  nullptr);
}

// Private colour map of window n, made at its first opening: on a
// PseudoColor default visual a map with every cell writable holding the
// default map's colours, set on the shell's and the drawing area's
// windows; on TrueColor a map with no cell allocated.
void make_private_colormap(int n, Widget shell, Widget drawing_area)
{
    Visual *visual = DefaultVisual(display, screen);
    Window root = RootWindow(display, screen);
    if (visual->c_class == PseudoColor) {
        int cells = std::min(visual->map_entries, 256);
        Colormap map = XCreateColormap(display, root, visual, AllocAll);
        XColor colours[256];
        for (int i = 0; i < cells; ++i) {
            colours[i].pixel = static_cast<unsigned long>(i);
            colours[i].flags = DoRed | DoGreen | DoBlue;
        }
        XQueryColors(display, DefaultColormap(display, screen), colours, cells);
        XStoreColors(display, map, colours, cells);
        mainplotwindow[n].colormap = map;
        XSetWindowColormap(display, XtWindow(shell), map);
        XSetWindowColormap(display, XtWindow(drawing_area), map);
    } else if (visual->c_class == TrueColor) {
        mainplotwindow[n].colormap = XCreateColormap(display, root, visual, AllocNone);
    }
}

// Stand-alone program: the read dialog opens with the only plot window.
void open_read_dialog(Widget drawing_area)
{
    if (SHOW != 0 || nr_windownum() != 1)
        return;
    const bool sync = INITC.freeze != 0;
    if (sync)
        XSynchronize(display, True);
    Plot_Externaccess(drawing_area);
    // The plot window's title bar and menu bar stay in view above it.
    if (const DialogState &read = W_plotstate[ARD_DLG_READ]; read.shown && read.interface)
        Ard_keep_bars_clear(XtParent(mainplotwindow[1].top), GetTrueToplevel(read.interface));
    if (sync)
        XSynchronize(display, False);
}

void set_up_colours()
{
    if (Ard_is_server_build()) {
        if (INITC.colours_set == 0)
            Set_mainwindow_orbeta_colors();
        if (INITC.freeze)
            Window_color_freeze();
        return;
    }
    if (INITC.colours_set == 0)
        Set_mainwindow_colors();
    if (SHOW == 0 && nr_windownum() == 1 && INITC.freeze)
        Window_color_freeze();
}

// Window number of a plot window's top widget; -1 when none.
int number_of_top(Widget top)
{
    if (!top)
        return -1;
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top == top)
            return n;
    return -1;
}

int number_of_area(Widget area)
{
    if (!area || !XtIsRealized(area))
        return -1;
    return get_windownumNofind(XtWindow(area));
}

}  // namespace

int main_plot_sub(int n)
{
    if (NODISPLAYFROMNET || !UxTopLevel || !display)
        return -1;
    if (n < 0)
        n = new_windownum();
    if (!valid_plot_number(n))
        return -1;

    if (valid_plot_number(windownum)) {
        unmap(mainplotwindow[windownum].zoom_button);
        unmap(mainplotwindow[windownum].rescale_button);
    }
    Ard_set_current_window(n);
    PlotWindowWidgets &p = mainplotwindow[n];
    if (p.created == 0)
        p.top = create_Ardeno_plot_window();
    Widget shell = XtParent(p.top);
    // Each window's title bar and icon say which window it is.
    const std::string title = "Ardeno_plot_window " + std::to_string(n);
    XtVaSetValues(shell, XmNtitle, title.c_str(), XmNiconName, title.c_str(), nullptr);

    if (WindowSizeRef[0] == 0) {
        WindowSizeRef[0] = 1;
        resize_shell(shell, WindowSizeRef[1], WindowSizeRef[2]);
    }
    if (Ard_is_server_build() && WINDOW_WIDTH > 0 && WINDOW_HEIGHT > 0)
        resize_shell(shell, WINDOW_WIDTH, WINDOW_HEIGHT);

    UxPopupInterface(p.top, XtGrabNone);

    const auto *c = static_cast<const ArdenoPlotWindowContext *>(UxGetContext(p.top));
    for (int w : {PW_TEXT6, PW_LABEL264, PW_LABEL267, PW_LABEL268})
        unmap(word(c, w));
    if (Ard_is_server_build()) {
        if (XTSETSENSITIVE == 0) {
            set_sensitive(word(c, PW_SEND_IMAGE), false);
            set_sensitive(word(c, PW_MORBETA), false);
        }
        set_sensitive(word(c, PW_UPDATE), false);
    } else {
        set_sensitive(word(c, PW_MORBETA), false);
        set_sensitive(word(c, PW_SEND_IMAGE), false);
    }

    Widget area = word(c, PW_DRAWING_AREA);
    p.created = 1;
    xplot_windows[n] = XtWindow(area);
    p.drawing_area = area;
    p.label = word(c, PW_LABEL122);
    p.zoom_button = word(c, PW_DRAWN_BUTTON1);
    p.rescale_button = word(c, PW_DRAWN_BUTTON2);
    p.readout = word(c, PW_TEXT6);
    p.word6 = 0;
    p.drawing_allowed = 1;
    const int sensitive3d[5] = {PW_READ_FILES, PW_PLOT_SETTING, PW_MATH_PANE, PW_ANIMATION, PW_DRAWING_PANE};
    for (int i = 0; i < 5; ++i)
        mainplotwindow3D[n][i] = word(c, sensitive3d[i]);

    if (!Ard_is_server_build())
        open_read_dialog(area);
    set_up_colours();
    if (p.colormap == 0)
        make_private_colormap(n, shell, area);
    if (NOMEMORY == 0 && SHOW == 0) {
        Plot_drop_image(XtWindow(area));
        if (nothing_to_draw(n))
            Plot_drop_pixmap(XtWindow(area));
    }
    return n;
}

void Ard_show_window_changes(int window)
{
    if (!NODISPLAY && xplot_data_is_stale(window))
        xplot_redrawindow(window);
}

void Plot_newwindow() { main_plot_sub(-1); }

void Plot_close(Widget drawing_area)
{
    if (nr_windownum() <= 1) {
        Plot_exit();
        return;
    }
    int n = number_of_area(drawing_area);
    if (n > 0 && mainplotwindow[n].created)
        XtDestroyWidget(XtParent(mainplotwindow[n].top));
}

void Plot_destroyplotwindow(Widget top, void *, void *)
{
    int n = number_of_top(top);
    if (n < 0)
        return;
    PlotWindowWidgets &p = mainplotwindow[n];
    p.top = p.drawing_area = p.label = p.zoom_button = p.rescale_button = p.readout = nullptr;
    p.created = p.drawing_allowed = p.word9 = 0;
    xplot_windows[n] = 0;
    for (Widget &w : mainplotwindow3D[n])
        w = nullptr;
    if (!nothing_to_draw(n))
        clear_all_all(n);
    for (int m = 1; m < ARD_MAXWIN; ++m)
        if (xplot_windows[m]) {
            set_windownum(xplot_windows[m]);
            break;
        }
    if (nr_windownum() == 0)
        Plot_exitquit();
}

void Ard_make_current(Widget drawing_area)
{
    if (drawing_area && XtIsRealized(drawing_area))
        set_windownum(XtWindow(drawing_area));
}

void Plot_createplotwindow() {}

void Plot_resizeplotwindow(Widget drawing_area, void *, void *)
{
    if (IS_CHECK_RESIZE)
        return;
    CHECK_RESIZE(drawing_area, 0, nullptr, nullptr);
    int n = number_of_area(drawing_area);
    if (n > 0 && SHOW == 0 && ANIMATION == 0 && mainplotwindow[n].drawing_allowed == 1)
        XClearArea(display, XtWindow(drawing_area), 0, 0, 0, 0, True);
}

namespace {

// What a window with nothing to draw shows: the background picture, or
// the bare background under -Nomem and when no picture was built (a window
// opened to show a command file's result); never what it showed before.
void show_empty_window(Widget drawing_area)
{
    const Window xwin = XtWindow(drawing_area);
    if (NOMEMORY || !Plot_background_built()) {
        XClearArea(display, xwin, 0, 0, 0, 0, False);
        return;
    }
    Plot_show_background(xwin);
}

}  // namespace

void Plot_exposeplotwindow(Widget drawing_area, void *, void *call_data)
{
    int n = number_of_area(drawing_area);
    if (n < 0)
        return;
    if (SHOW || ANIMATION || mainplotwindow[n].drawing_allowed == 0)
        return;
    if (!nothing_to_draw(n)) {
        Plot_announlight();
        xplot_expose_window(Ard_exposed_window(drawing_area, call_data));
    } else {
        show_empty_window(drawing_area);
    }
}

void Ard_redraw_window_now(int window)
{
    Widget area = mainplotwindow[window].drawing_area;
    if (!nothing_to_draw(window) || !area || !XtIsRealized(area)) {
        X_redraw_window_now(window);
        return;
    }
    // An emptied window (a read that cleared it, Clear) shows what its
    // Exposes show, not the axes and grid of the limits it had: those
    // would stay where no Expose comes.
    gra_xplot(window);
    show_empty_window(area);
    free_next_expose(XtWindow(area));
}

