// Where dialogs open and what they show: the placement rule as a table;
// every dialog opened on a 1024 x 768 screen and found wholly on it, with
// each label wide enough for its text, no control character shown and no
// two shown siblings over each other; windows opened from a dialog beside
// it; and the zoom and rescale buttons of the current plot window kept
// mapped.
#include "dialog_driving.h"

#include "app/analysis_dialogs.h"
#include "app/animation_dialog.h"
#include "app/annot_dialog.h"
#include "app/axis_dialog.h"
#include "app/circular_dialog.h"
#include "app/colour_scale_editors.h"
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
#include "app/print_dialog.h"
#include "app/project_dialog.h"
#include "app/quit.h"
#include "app/column_filter_dialog.h"
#include "app/preview_dialog.h"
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
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "read/lexer.h"
#include "project/project_base.h"
#include "base/sysutil.h"

#include <X11/IntrinsicP.h>
#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/ToggleB.h>

#include <csignal>
#include <cmath>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ardeno_test;

namespace {

// ---- The placement rule ------------------------------------------------

struct PlaceCase {
    const char *what;
    ShellBox box;
    bool beside;
    ShellBox other;
    std::vector<ShellBox> plots;
    ShellBox expected;
    int screen_width = 1024, screen_height = 768;
};

TEST(ShellPlace, OnTheScreenClearOfTheDialogInUseAndOffThePlotWindows)
{
    // The read dialog as designed and the plot window as it opens.
    const ShellBox read{0, 660, 900, 640}, plot{554, 67, 580, 600};
    const PlaceCase cases[] = {
        {"on the screen: kept", {10, 20, 300, 200}, false, {}, {}, {10, 20, 300, 200}},
        {"below the bottom edge: moved up", {0, 660, 900, 640}, false, {}, {}, {0, 128, 900, 640}},
        {"past the right edge: moved left", {900, 10, 300, 200}, false, {}, {}, {724, 10, 300, 200}},
        {"above and left of the screen: moved in", {-50, -20, 300, 200}, false, {}, {}, {0, 0, 300, 200}},
        {"larger than the screen: cut to it", {299, 44, 900, 795}, false, {}, {}, {124, 0, 900, 768}},
        {"wider and taller than the screen", {5, 5, 2000, 2000}, false, {}, {}, {0, 0, 1024, 768}},
        {"clear of the other: kept", {600, 10, 200, 200}, true, {0, 0, 300, 300}, {}, {600, 10, 200, 200}},
        {"over the other: right of it", {100, 100, 200, 200}, true, {50, 50, 300, 300}, {}, {350, 100, 200, 200}},
        {"no room on the right: left of it", {700, 100, 200, 200}, true, {600, 50, 424, 300}, {},
         {400, 100, 200, 200}},
        {"no room beside: below it", {100, 100, 600, 200}, true, {200, 0, 600, 300}, {}, {100, 300, 600, 200}},
        {"no room beside or below: above it", {100, 600, 600, 200}, true, {200, 400, 600, 368}, {},
         {100, 200, 600, 200}},
        {"no clear place: the least covered", {0, 0, 1000, 700}, true, {10, 10, 1000, 700}, {}, {24, 68, 1000, 700}},
        {"on the screen over a plot window: kept", {600, 100, 300, 200}, false, {}, {plot}, {600, 100, 300, 200}},
        {"moved on: off the plot window where there is room", read, false, {}, {plot}, {1134, 560, 900, 640}, 2100,
         1200},
        {"moved on: as designed where that is clear", read, false, {}, {plot}, read, 1920, 1300},
        {"no room for both: the least covered", read, false, {}, {plot}, {0, 384, 900, 640}, 1280, 1024},
        {"over the dialog in use: beside it, off the plot window", {100, 100, 300, 200}, true, {0, 0, 500, 400},
         {{500, 0, 524, 768}}, {100, 400, 300, 200}},
        {"off the dialog in use before the plot windows", {100, 100, 600, 200}, true, {0, 0, 500, 400},
         {{0, 400, 1024, 368}}, {100, 400, 600, 200}},
        {"room between two plot windows", {0, 700, 300, 300}, false, {}, {{0, 0, 400, 768}, {700, 0, 324, 768}},
         {400, 468, 300, 300}},
    };
    for (const PlaceCase &c : cases) {
        const ShellBox got =
            Ard_shell_place(c.box, c.screen_width, c.screen_height, c.beside ? &c.other : nullptr, c.plots);
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

// ---- Every dialog --------------------------------------------------------

// A 1024 x 768 x 24 Xvfb of this program alone, stopped at exit.
std::string small_screen()
{
    struct Own {
        XvfbProcess p;
        bool tried = false;
        ~Own()
        {
            if (p.pid > 0) {
                kill(p.pid, SIGTERM);
                waitpid(p.pid, nullptr, 0);
            }
        }
    };
    static Own own;
    if (!own.tried) {
        own.tried = true;
        own.p = launch_xvfb("1024x768x24");
    }
    return own.p.pid > 0 ? own.p.name : "";
}

Widget area1() { return mainplotwindow[1].drawing_area; }

// 400 points over 0..10 x 0..10 in window 1: a curve to draw and the
// scattered points a surface is built from.
void scattered_points()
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

const Opening kOpenings[] = {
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

Widget dialog_shell(int index)
{
    Widget top = W_plotstate[index].interface;
    return top ? GetTrueToplevel(top) : nullptr;
}

// The window's rectangle on the root window, borders included.
ShellBox on_root(Widget w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(XtDisplay(w), XtWindow(w), a.root, -a.border_width, -a.border_width, &x, &y, &child);
    return {x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

bool viewable(Widget w)
{
    while (w && !XtIsWidget(w))
        w = XtParent(w);   // a gadget shows in its parent's window
    if (!w || !XtIsRealized(w))
        return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

std::vector<Widget> children_of(Widget w)
{
    if (!XtIsComposite(w))
        return {};
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(kids, kids + n);
}

// A widget's own area in its parent, its border left out: a border or a
// shadow line over a neighbour hides nothing.
ShellBox box_of(Widget w)
{
    const int b = XtIsWidget(w) ? w->core.border_width : 0;
    return {w->core.x + b, w->core.y + b, w->core.width, w->core.height};
}

bool cross(const ShellBox &a, const ShellBox &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// More than a line of pixels of each over the other.
constexpr int kSlack = 2;
bool cover(const ShellBox &a, const ShellBox &b)
{
    return cross({a.x + kSlack, a.y + kSlack, a.width - 2 * kSlack, a.height - 2 * kSlack}, b);
}

std::string where(const ShellBox &b)
{
    return " (" + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height) + ")";
}

std::string path_of(Widget w)
{
    std::string p = XtName(w);
    for (Widget up = XtParent(w); up && !XtIsShell(up); up = XtParent(up))
        p = std::string(XtName(up)) + "/" + p;
    return p;
}

// What is wrong with a shown label: a line wider (its trailing blanks left
// out) than the room inside its margins, or a control character, which a
// label draws as a glyph.
std::string label_fault(Widget w)
{
    XmString s = nullptr;
    XmRenderTable fonts = nullptr;
    unsigned char type = XmSTRING;
    Dimension margin_width = 0, margin_left = 0, margin_right = 0, shadow = 0, highlight = 0, width = 0;
    XtVaGetValues(w, XmNlabelType, &type, XmNlabelString, &s, XmNrenderTable, &fonts, XmNmarginWidth, &margin_width,
                  XmNmarginLeft, &margin_left, XmNmarginRight, &margin_right, XmNshadowThickness, &shadow,
                  XmNhighlightThickness, &highlight, XmNwidth, &width, nullptr);
    if (type != XmSTRING || !s)
        return "";
    const int room = width - 2 * (margin_width + shadow + highlight) - margin_left - margin_right;
    std::string fault;
    XmStringContext context = nullptr;
    if (XmStringInitContext(&context, s)) {
        std::string line, tag;
        auto end_line = [&] {
            std::string shown = line;
            while (!shown.empty() && shown.back() == ' ')
                shown.pop_back();
            XmString one = XmStringCreate(const_cast<char *>(shown.c_str()), const_cast<char *>(tag.c_str()));
            const int need = XmStringWidth(fonts, one);
            XmStringFree(one);
            if (fault.empty() && need > room)
                fault = "text \"" + shown + "\" needs " + std::to_string(need) + " px, has " + std::to_string(room);
            line.clear();
        };
        char *text = nullptr;
        XmStringCharSet charset = nullptr;
        XmStringDirection direction{};
        Boolean separator = False;
        while (XmStringGetNextSegment(context, &text, &charset, &direction, &separator)) {
            const std::string t = text ? text : "";
            tag = charset ? charset : "";
            XtFree(text);
            XtFree(charset);
            for (char ch : t)
                if (static_cast<unsigned char>(ch) < 0x20 && fault.empty())
                    fault = "shows a control character in \"" + t + "\"";
            line += t;
            if (separator)
                end_line();
        }
        if (!line.empty())
            end_line();
        XmStringFreeContext(context);
    }
    XmStringFree(s);
    return fault;
}

// Containers whose children are placed by hand.
bool placed_by_hand(Widget w) { return XmIsBulletinBoard(w) || XmIsForm(w); }

// Every fault of the shown widgets under w.
void layout_faults(Widget w, std::vector<std::string> &faults)
{
    if ((XmIsLabel(w) || XmIsLabelGadget(w)) && viewable(w))
        if (std::string f = label_fault(w); !f.empty())
            faults.push_back(path_of(w) + ": " + f);
    std::vector<Widget> shown;
    for (Widget k : children_of(w))
        if (XtIsRectObj(k) && XtIsManaged(k) && viewable(k))
            shown.push_back(k);
    if (placed_by_hand(w)) {
        for (size_t i = 0; i < shown.size(); ++i) {
            const ShellBox a = box_of(shown[i]);
            if (a.x < -kSlack || a.y < -kSlack || a.x + a.width > w->core.width + kSlack ||
                a.y + a.height > w->core.height + kSlack)
                faults.push_back(path_of(shown[i]) + where(a) + ": cut by the edge of " + XtName(w) +
                                 where({0, 0, w->core.width, w->core.height}));
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (cover(a, box_of(shown[j])))
                    faults.push_back(path_of(shown[i]) + where(a) + " and " + XtName(shown[j]) +
                                     where(box_of(shown[j])) + " overlap");
        }
    }
    for (Widget k : children_of(w))
        layout_faults(k, faults);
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

}  // namespace

TEST_F(EveryDialog, OpensWhollyOnA1024By768Screen)
{
    const std::string name = small_screen();
    if (name.empty())
        ARDENO_MISSING("a 1024x768 Xvfb");
    ASSERT_NO_FATAL_FAILURE(open_all(name));
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    for (const Opening &o : kOpenings) {
        Widget shell = dialog_shell(o.index);
        if (!shell || !XtIsRealized(shell))
            continue;
        const ShellBox b = on_root(shell);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= width && b.y + b.height <= height)
            << o.name << " at " << b.x << "," << b.y << " " << b.width << "x" << b.height;
    }
    // The plot window too.
    const ShellBox p = on_root(XtParent(mainplotwindow[1].top));
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= width && p.y + p.height <= height);
}

TEST_F(EveryDialog, LabelsShowTheirWholeTextAndShownSiblingsDoNotOverlap)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_NO_FATAL_FAILURE(open_all(name));
    for (const Opening &o : kOpenings) {
        Widget top = W_plotstate[o.index].interface;
        if (!top)
            continue;
        std::vector<std::string> faults;
        layout_faults(top, faults);
        std::ostringstream all;
        for (const std::string &f : faults)
            all << "\n  " << f;
        EXPECT_TRUE(faults.empty()) << o.name << ":" << all.str();
    }
}

// ---- Windows opened from a dialog -----------------------------------------

namespace {

ShellBox shell_box_of(int index) { return on_root(dialog_shell(index)); }

}  // namespace

TEST_F(EveryDialog, TheFormulaListOpensBesideTheFormulaDialog)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_NO_FATAL_FAILURE(open_on(name));
    Plot_formula(area1());
    settle();
    ASSERT_TRUE(pump_until([] {
        return viewable(dialog_shell(ARD_DLG_FORMULA)) && viewable(dialog_shell(ARD_DLG_FORMULA_LIST));
    }));
    const ShellBox dialog = shell_box_of(ARD_DLG_FORMULA), list = shell_box_of(ARD_DLG_FORMULA_LIST);
    EXPECT_FALSE(cross(dialog, list)) << "list at " << list.x << "," << list.y << " " << list.width << "x"
                                      << list.height << ", dialog at " << dialog.x << "," << dialog.y << " "
                                      << dialog.width << "x" << dialog.height;
}

TEST_F(EveryDialog, TheSurfaceViewOpensBesideTheComputeSurfaceDialog)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_NO_FATAL_FAILURE(open_on(name));
    scattered_points();
    xplot_redrawindow(1);
    settle();
    Plot_computesurfacefdots();
    settle();
    ASSERT_TRUE(pump_until([] { return viewable(dialog_shell(ARD_DLG_COMPUTE_SURFACE)); }));
    // Apply, as the user presses it.
    press(UxArdeno_compute_surfaceContext->w[CS_APPLY]);
    ASSERT_TRUE(pump_until([] { return viewable(dialog_shell(ARD_DLG_SURFACE_VIEW)); }));
    const ShellBox dialog = shell_box_of(ARD_DLG_COMPUTE_SURFACE), view = shell_box_of(ARD_DLG_SURFACE_VIEW);
    EXPECT_FALSE(cross(dialog, view)) << "view at " << view.x << "," << view.y << " " << view.width << "x"
                                      << view.height << ", dialog at " << dialog.x << "," << dialog.y << " "
                                      << dialog.width << "x" << dialog.height;
}

// ---- The drawn buttons of the current window -------------------------------

namespace {

int map_state(Widget w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
    return a.map_state;
}

bool buttons_shown(int n)
{
    return map_state(mainplotwindow[n].zoom_button) == IsViewable &&
           map_state(mainplotwindow[n].rescale_button) == IsViewable;
}

bool buttons_hidden(int n)
{
    return map_state(mainplotwindow[n].zoom_button) == IsUnmapped &&
           map_state(mainplotwindow[n].rescale_button) == IsUnmapped;
}

}  // namespace

using DrawnButtons = InTemporaryHome;

TEST_F(DrawnButtons, ShowOnTheCurrentWindowOnly)
{
    ARDENO_OPEN_TOOLKIT(24);
    Ard_install_shell_hooks();
    ASSERT_NO_FATAL_FAILURE(open_window1());
    ASSERT_TRUE(pump_until([] { return buttons_shown(1); }));

    // Save & restore on the only window keeps them.
    Plot_drawbase(area1());
    settle();
    EXPECT_TRUE(buttons_shown(1)) << "after Save & restore";

    // A second window takes them; making the first current brings them back.
    ASSERT_EQ(main_plot_sub(2), 2);
    ASSERT_TRUE(pump_until([] { return buttons_shown(2); }));
    EXPECT_TRUE(buttons_hidden(1));
    set_windownum(xplot_windows[1]);
    settle();
    EXPECT_TRUE(buttons_shown(1));
    EXPECT_TRUE(buttons_hidden(2));
    // Current again: nothing changes.
    set_windownum(xplot_windows[1]);
    settle();
    EXPECT_TRUE(buttons_shown(1));
    set_windownum(xplot_windows[2]);
    settle();
    EXPECT_TRUE(buttons_shown(2));
    EXPECT_TRUE(buttons_hidden(1));
}
