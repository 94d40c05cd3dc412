// Every dialog of the program opened as a user opens it, for the tests of
// what the dialogs show on a screen: the way each is opened (in an order in
// which each finds what it needs), the shell of each, the program's shown
// shells, a fixture with window 1 showing scattered points and every dialog
// opened, and the screens to open them on (a 1024 x 768 screen of the test
// alone; a screen under a window manager, settled through round trips).
#pragma once

#include "dialog_driving.h"

#include "app/analysis_dialogs.h"
#include "app/animation_dialog.h"
#include "app/annot_dialog.h"
#include "app/axis_dialog.h"
#include "app/circular_dialog.h"
#include "app/colour_scale_editors.h"
#include "app/column_filter_dialog.h"
#include "app/compute_surface_dialog.h"
#include "app/contour_dialog.h"
#include "app/digitizer_window.h"
#include "app/extract_dialog.h"
#include "app/formula_dialog.h"
#include "app/help.h"
#include "app/legend_dialog.h"
#include "app/lut_base.h"
#include "app/page_annotation_dialog.h"
#include "app/page_setting_dialog.h"
#include "app/page_view.h"
#include "app/plot_setting_dialog.h"
#include "app/pointer_menu.h"
#include "app/preview_dialog.h"
#include "app/print_dialog.h"
#include "app/project_dialog.h"
#include "app/quit.h"
#include "app/read_dialog.h"
#include "app/read_warning_dialog.h"
#include "app/recovery_dialog.h"
#include "app/rgb_drawing.h"
#include "app/smooth_dialog.h"
#include "app/stretch_dialog.h"
#include "app/surface_geometry_dialog.h"
#include "app/surface_view_window.h"
#include "app/title_dialog.h"
#include "app/view3d_dialog.h"
#include "app/view3d_menu.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "project/project_base.h"
#include "read/lexer.h"
#include "support/window_manager.h"

#include <X11/IntrinsicP.h>
#include <Xm/MainW.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <vector>

namespace ardeno_test {

// A box as the failure messages show it: " (x,y widthxheight)".
inline std::string where(const ShellBox &b)
{
    return " (" + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height) + ")";
}

// The same place and size.
inline bool same(const ShellBox &a, const ShellBox &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A 1024 x 768 x 24 Xvfb of this program alone, stopped at exit.
inline std::string small_screen()
{
    struct Own {
        XvfbProcess p;
        bool tried = false;
        ~Own() { stop_xvfb(p.pid, p.name); }
    };
    static Own own;
    if (!own.tried) {
        own.tried = true;
        own.p = launch_xvfb("1024x768x24");
    }
    return own.p.pid > 0 ? own.p.name : "";
}

inline Widget area1() { return mainplotwindow[1].drawing_area; }

// 400 points over 0..10 x 0..10 in window 1: a curve to draw and the
// scattered points a surface is built from.
inline void scattered_points()
{
    std::vector<float> x, y;
    for (int i = 0; i < 400; ++i) {
        x.push_back(static_cast<float>(i % 20) / 2);
        y.push_back(static_cast<float>(i / 20) / 2 + static_cast<float>(std::sin(i)) / 8);
    }
    fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
    xplot_limit(1, 0, 10, 0, 10);
}

// A dialog and the way a user opens it, in an order in which each finds
// what it needs (the surface sets come from the compute-surface dialog).
struct Opening {
    const char *name;
    int index;
    void (*open)();
};

inline const Opening kOpenings[] = {
    {"read", ARD_DLG_READ, [] { Plot_Externaccess(area1()); }},
    {"print", ARD_DLG_PRINT, [] { Plot_print(area1()); }},
    {"smooth & fit", ARD_DLG_SMOOTH, [] { Plot_fits(area1()); }},
    {"save & restore", ARD_DLG_PROJECT, [] { Plot_drawbase(area1()); }},
    {"axis", ARD_DLG_AXIS, [] { Plot_axesettingX(area1()); }},
    {"title", ARD_DLG_TITLE, [] { Plot_showtitle(area1()); }},
    {"plot setting", ARD_DLG_PLOTSET, [] { Plot_plotsetting(area1()); }},
    {"plot annotation", ARD_DLG_ANNOT, [] { Plot_annot(0, area1()); }},
    {"legend", ARD_DLG_LEGEND, [] { Plot_crealegend(area1()); }},
    {"page annotation", ARD_DLG_PAGE_ANNOTATION,
     [] {
         Ard_page_annotation_window(1);
         Ard_page_annotation_show();
     }},
    {"page setting", ARD_DLG_PAGE_SETTING, [] { Plot_pageset(area1()); }},
    {"message", ARD_DLG_MESSAGE, [] { Plot_message("A message"); }},
    {"quit", ARD_DLG_QUIT, [] { Plot_quitcreate(); }},
    {"extract", ARD_DLG_EXTRACT, [] { Plot_showextract(area1()); }},
    {"extract values", ARD_DLG_EXTRACT_VALUES, [] { Plot_valuextract1(area1()); }},
    {"formula", ARD_DLG_FORMULA, [] { Plot_formula(area1()); }},
    {"formula list", ARD_DLG_FORMULA_LIST, [] { Plot_Formlis_list(); }},
    {"fft", ARD_DLG_FFT, [] { Plot_fft(area1()); }},
    {"fit formula", ARD_DLG_MAM, [] { Plot_MAM(); }},
    {"help", ARD_DLG_HELP, [] { Plot_help2("Help text"); }},
    {"read warning", ARD_DLG_WARNING,
     [] {
         SKIP = 1;
         std::snprintf(FIRST_LINE, sizeof FIRST_LINE, "%s", "x y z 1 2 3");
         Plot_SetWarnPanel();
         SKIP = 0;
     }},
    {"statistics", ARD_DLG_STATS, [] { Plot_statistical(); }},
    {"animation", ARD_DLG_ANIMATION, [] { Plot_animation(area1()); }},
    {"preview", ARD_DLG_PREVIEW, [] { Plot_preview(); }},
    {"histogram", ARD_DLG_HISTOGRAM, [] { Plot_compute_hist(); }},
    {"digitizer", ARD_DLG_DIGITIZER, [] { Plot_digicurvemain(); }},
    {"page view", ARD_DLG_PAGE_VIEW, [] { Set_page_view(); }},
    {"colour tables", ARD_DLG_LUT_BASE, [] { Set_lutdatabase(); }},
    {"RGB drawing", ARD_DLG_RGB_DRAWING, [] { Set_RGBDRAWING(); }},
    {"recovery", ARD_DLG_RECOVERY, [] { Plot_databaserec(); }},
    {"polar diagram", ARD_DLG_CIRCULAR, [] { Plot_circular_dia(); }},
    {"compute surface", ARD_DLG_COMPUTE_SURFACE, [] { Plot_computesurfacefdots(); }},
    {"contour", ARD_DLG_CONTOUR, [] { Plot_surfintercontpanel(); }},
    {"surface stretch", ARD_DLG_STRETCH, [] { Ard_dialog_open(ARD_DLG_STRETCH, create_Ardeno_set_stretch); }},
    {"surface geometry", ARD_DLG_GEOMETRY, [] { Ard_geometry_dialog_refresh(1); }},
    {"surface view", ARD_DLG_SURFACE_VIEW, [] { Ard_surface_view_show(0, 1); }},
    {"3-D view", ARD_DLG_VIEW3D, [] { Plot_surface3D(area1()); }},
    {"colour scale labels", ARD_DLG_SCALE_LABEL, [] { color_scale_labelR(area1()); }},
    {"colour scale boxes", ARD_DLG_SCALE_EDIT, [] { Plot_creaColorScaleBox(area1()); }},
    {"column filter", ARD_DLG_FILTER,
     [] {
         XmToggleButtonSetState(UxArdeno_readContext->w[RD_FILTER_TOGGLE], True, False);
         CDRF_setting();
     }},
};

inline Widget dialog_shell(int index)
{
    Widget top = W_plotstate[index].interface;
    return top ? GetTrueToplevel(top) : nullptr;
}

// The window's rectangle on the root window, borders included.
inline ShellBox on_root(Widget w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(XtDisplay(w), XtWindow(w), a.root, -a.border_width, -a.border_width, &x, &y, &child);
    return {x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

inline bool viewable(Widget w)
{
    while (w && !XtIsWidget(w))
        w = XtParent(w);   // a gadget shows in its parent's window
    if (!w || !XtIsRealized(w))
        return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

inline std::vector<Widget> children_of(Widget w)
{
    if (!XtIsComposite(w))
        return {};
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(kids, kids + n);
}

inline std::string path_of(Widget w)
{
    std::string p = XtName(w);
    for (Widget up = XtParent(w); up && !XtIsShell(up); up = XtParent(up))
        p = std::string(XtName(up)) + "/" + p;
    return p;
}

// The tests' home and project base: a temporary directory.
class InTemporaryHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_strlcpy(dirHome, home_.path().c_str());
        std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", home_.path().c_str());
    }
    void TearDown() override
    {
        dirHome[0] = 0;
        BASE.base_dir[0] = 0;
        shell_hooks = saved_;
    }
    TempDir home_;
    ShellHooks saved_ = shell_hooks;
};

inline bool settle_under_manager();

class EveryDialog : public InTemporaryHome {
protected:
    // Window 1 with scattered points, then every dialog opened in turn;
    // each opened dialog stays shown.
    // The toolkit on the display, the shell's hooks and window 1.
    void open_on(const std::string &name)
    {
        ASSERT_TRUE(open_toolkit(name)) << name;
        Ard_install_shell_hooks();
        ASSERT_NO_FATAL_FAILURE(open_window1());
    }
    // The program on a screen under a window manager: window 1 showing
    // scattered points, the read dialog that opens with it closed, the
    // frames at rest.
    void open_under(const ManagedScreen &managed)
    {
        if (managed.name().empty())
            ARDENO_MISSING("a screen under " << window_manager_name(managed.manager()) << " (" << managed.fault()
                                              << ")");
        ASSERT_NO_FATAL_FAILURE(open_on(managed.name()));
        scattered_points();
        xplot_redrawindow(1);
        ASSERT_TRUE(settle_under_manager());
        Ard_dialog_close(ARD_DLG_READ);
        ASSERT_TRUE(settle_under_manager());
    }
    void open_all(const std::string &name)
    {
        ASSERT_NO_FATAL_FAILURE(open_on(name));
        scattered_points();
        xplot_redrawindow(1);
        settle();
        for (const Opening &o : kOpenings) {
            o.open();
            settle();
            EXPECT_TRUE(dialog_shell(o.index) && XtIsRealized(dialog_shell(o.index)) && viewable(dialog_shell(o.index)))
                << o.name << " did not open";
        }
    }
};

// The shells of the program: every dialog's and every plot window's.
inline std::vector<Widget> program_shells()
{
    std::vector<Widget> shells;
    for (int i = 0; i < ARD_DLG_COUNT; ++i)
        if (Widget s = dialog_shell(i); s && XtIsRealized(s))
            shells.push_back(s);
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (Widget top = mainplotwindow[n].top; top && XtIsRealized(XtParent(top)))
            shells.push_back(XtParent(top));
    return shells;
}

inline std::vector<Widget> shown_shells()
{
    std::vector<Widget> shown;
    for (Widget s : program_shells())
        if (viewable(s))
            shown.push_back(s);
    return shown;
}

// The outer rectangle of the frame the window manager put around a shell
// (the child of the root window that holds it).
inline ShellBox frame_of(Widget shell)
{
    XWindowAttributes a{};
    XGetWindowAttributes(display, top_window_of(shell), &a);
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

// A widget's rectangle on the root window (a gadget's in its parent's
// window).
inline ShellBox root_box(Widget w)
{
    Widget holder = XtIsWidget(w) ? w : XtParent(w);
    const int dx = XtIsWidget(w) ? 0 : w->core.x, dy = XtIsWidget(w) ? 0 : w->core.y;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, XtWindow(holder), DefaultRootWindow(display), dx, dy, &x, &y, &child);
    return {x, y, w->core.width, w->core.height};
}

// What the plot window whose main window is `top` must keep in view of
// itself, each with its name: the titles of its menus that can be used
// (all but the greyed one) and its frame's title bar from the left up to
// the end of those titles, where the title is written.
inline std::vector<std::pair<std::string, ShellBox>> readable_parts(Widget top)
{
    Widget shell = XtParent(top), bar = nullptr;
    XtVaGetValues(top, XmNmenuBar, &bar, nullptr);
    std::vector<std::pair<std::string, ShellBox>> parts;
    int right = 0;
    if (bar)
        for (Widget entry : children_of(bar))
            if (XtIsManaged(entry) && XtIsSensitive(entry)) {
                const ShellBox b = root_box(entry);
                parts.push_back({"menu " + label_of(entry), b});
                right = std::max(right, b.x + b.width);
            }
    const ShellBox frame = frame_of(shell), own = on_root(shell);
    if (own.y > frame.y)
        parts.push_back({"title", {frame.x, frame.y, std::max(1, right - frame.x), own.y - frame.y}});
    return parts;
}

// Where the frame of a shell stands among the children of the root window,
// 0 at the bottom.
inline int stack_place(Widget shell)
{
    const Window top = top_window_of(shell);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    int place = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n))
        for (unsigned int i = 0; i < n; ++i)
            if (children[i] == top)
                place = static_cast<int>(i);
    XFree(children);
    return place;
}

// Until the window manager has handled what the program sent and the
// program the manager's answers: round trips through the manager, each
// followed by the events it sent, as long as the last one moved or
// restacked a frame (a frame moved again is a request the next round trip
// waits for). False when the manager does not answer or the frames never
// come to rest.
inline bool settle_under_manager()
{
    std::vector<ShellBox> before;
    std::vector<int> stacked_before;
    for (int round = 0; round < 8; ++round) {
        if (!window_manager_round_trip(display))
            return false;
        settle();
        std::vector<ShellBox> now;
        std::vector<int> stacked;
        for (Widget s : shown_shells()) {
            now.push_back(frame_of(s));
            stacked.push_back(stack_place(s));
        }
        if (round > 0 && std::equal(now.begin(), now.end(), before.begin(), before.end(), same) &&
            stacked == stacked_before)
            return true;
        before = now;
        stacked_before = stacked;
    }
    return false;
}

inline std::string joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += "\n  " + l;
    return all;
}

}  // namespace ardeno_test
