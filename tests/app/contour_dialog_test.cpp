// The contour dialog under Xvfb: its widget tree and geometry (also at
// zoom 2), opening from "Contours..." with and without levels, the default
// list and the four "Current ..." menus, Apply drawing exactly the listed
// levels in the window and its PostScript, the smoothing menu, the label
// panel, the set arrows, "Delete set" and Close; the geometry dialog's
// object menu; a restored plot opening the dialogs on its levels; the
// dialog and the printed result of its Apply against reference pictures.
// Widgets are driven through their callbacks in-process.
#include "dialog_driving.h"
#include "plot_window_colours.h"

#include "../surface/surface_fixture.h"

#include "app/contour_dialog.h"
#include "app/surface_geometry_dialog.h"
#include "app/dialog_runtime.h"
#include "app/message.h"
#include "app/surface_view_window.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "project/plot_file.h"
#include "support/ghostscript.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/geometry_panel.h"

#include <Xm/Xm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace ardeno_test;

namespace {

Widget contour_w(int pos) { return UxArdeno_contourContext->w[pos]; }
Widget G(int pos) { return UxArdeno_surface_geometryContext->w[pos]; }

// Shown: mapped when managed.
bool contour_mapped(int pos)
{
    Boolean m = False;
    XtVaGetValues(contour_w(pos), XmNmappedWhenManaged, &m, nullptr);
    return m;
}


// One more set in use beside the current one: z = 100 y over 11 x 11.
int add_set()
{
    const int keep = setpointer;
    setpointer = get_contfree();
    const int s = setpointer;
    // The set takes the grid over.
    auto *g = static_cast<float *>(std::malloc(sizeof(float) * 121));
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            g[r * 11 + c] = static_cast<float>(10 * (10 - r));
    read_cont_from_net(g, 11, 11, -8421.0f, 0, 1, 0, 1);
    Ard_set_built(s, windownum);
    setpointer = keep;
    return s;
}

// The levels of the current set, by value.
std::vector<float> levels()
{
    std::vector<float> out;
    for (int i = 0; i < Gfx[setpointer].nlevels; ++i)
        out.push_back(Gfx[setpointer].levels[i].from);
    return out;
}

class ContourDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        W_plotstate[ARD_DLG_GEOMETRY] = DialogState{};
        SMOOTH = 0;
    }
    void TearDown() override
    {
        if (W_plotstate[ARD_DLG_SURFACE_VIEW].shown)
            Plot_closesurfaceview();
        Plot_contourexit();
        Plot_contourapply_run = 0;
        W_plotstate[ARD_DLG_GEOMETRY] = DialogState{};
        surface_test::reset_sets();
        NODISPLAY = 0;
        SMOOTH = 0;
        forget_colours();
    }
    // Window 1 open and current, showing a ramp set z = 100 x.
    void ramp_window()
    {
        surface_window(11, [](double x, double) { return 100 * x; });
    }
    // Window 1 open and current, showing the set of f over the unit square
    // in n x n values, built as the program builds it.
    void surface_window(int n, const std::function<double(double, double)> &f)
    {
        ASSERT_EQ(open_plot_window(), 1);
        Ard_set_current_window(1);
        ASSERT_TRUE(surface_test::grid_set(n, n, f));
        Ard_set_built(setpointer, 1);
        NODISPLAY = 0;
        Ard_set_current_window(1);
        Gfx[setpointer].window = 1;
        xplot_limit(1, 0, 1, 0, 1);
    }
    TempDir dir_;
};

const char *const kColours[] = {"Red           ", "Blue",   "Magenta", "White",  "Black",
                                "Green",          "Forest", "Sienna",  "Yellow", "Coral",
                                "Violet",         "Plum",   "Cyan",    "Turquoise", "Current color"};
const char *const kLines[] = {"Solid         ", "No line", "Micro dash", "Small Dash", "Dash",
                              "Long dash",      "Dash dot", "Line dot",  "Current style"};
const char *const kMarks[] = {"No mark       ", "Big dot",  "Small dot", "Cross",       "X",
                              "Square",         "Diamond",  "Triangle up", "Triangle down", "Circle",
                              "--Filled--",     "Square",   "Diamond",   "Triangle up", "Triangle down",
                              "Circle",         "Current mark"};

}  // namespace

TEST_F(ContourDialogTest, WidgetTreeAndGeometry)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ramp_window();
    Plot_surfintercontpanel();
    ASSERT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 1);
    const char *BB = "XmBulletinBoard", *PB = "XmPushButton", *L = "XmLabel", *TF = "XmTextField",
               *RC = "XmRowColumn", *PBG = "XmPushButtonGadget", *TB = "XmToggleButton";
    std::vector<WidgetRow> rows = {
        {"Ardeno_contour", BB, -1, nullptr},
        {"pushButton104", PB, 0, "Apply"},
        {"pushButton105", PB, 0, "Close"},
        {"bulletinBoard53", BB, 0, nullptr},
        {"label244", L, 3, nullptr},
        {"pushButton124", PB, 3, "Delete set"},
        {"arrowButton13", "XmArrowButton", 3, nullptr},
        {"arrowButton14", "XmArrowButton", 3, nullptr},
        {"bulletinBoard58", BB, 0, nullptr},
        {"label191", L, 8, "Isoline values"},
        {"scrolledWindow14", "XmScrolledWindow", 8, nullptr},
        {"scrolledText11", "XmText", 10, nullptr},
        {"bulletinBoard51", BB, 8, nullptr},
        {"text54", TF, 12, nullptr},
        {"text150", TF, 12, nullptr},
        {"label230", L, 12, "Z Min   "},
        {"label231", L, 12, "Z Max   "},
        {"text151", TF, 12, nullptr},
        {"text152", TF, 12, nullptr},
        {"label232", L, 12, "Nb Interv"},
        {"label233", L, 12, "or Z Step"},
        {"pushButton34", PB, 12, "Apply"},
        {"label234", L, 12, "Add isolines"},
        {"label197", L, 8, "Isoline plot style"},
        {"bulletinBoard31", BB, 8, nullptr},
        {"menu6_p6", RC, 24, nullptr},
    };
    const char *colour_names[] = {"menu6_p1_b36", "menu6_p1_b37", "menu6_p1_b38", "menu6_p6_b14", "menu6_p1_b39",
                                  "menu6_p1_b40", "menu6_p1_b41", "menu6_p1_b42", "menu6_p1_b43", "menu6_p1_b44",
                                  "menu6_p1_b45", "menu6_p1_b46", "menu6_p1_b47", "menu6_p1_b48", "menu6_p6_b15"};
    for (int i = 0; i < 15; ++i)
        rows.push_back({colour_names[i], PBG, 25, kColours[i]});
    rows.push_back({"menu35", RC, 24, nullptr});
    rows.push_back({"menu4_p4", RC, 24, nullptr});
    const char *line_names[] = {"menu4_p1_b27", "menu4_p1_b28", "menu4_p1_b29", "menu4_p1_b30", "menu4_p1_b31",
                                "menu4_p1_b32", "menu4_p1_b33", "menu4_p1_b34", "menu4_p4_b9"};
    for (int i = 0; i < 9; ++i)
        rows.push_back({line_names[i], PBG, 42, kLines[i]});
    rows.push_back({"menu36", RC, 24, nullptr});
    rows.push_back({"menu5_p3", RC, 24, nullptr});
    const char *mark_names[] = {"menu5_p1_b22", "menu5_p1_b23", "menu5_p1_b24", "menu5_p1_b25", "menu5_p1_b26",
                                "menu5_p1_b27", "menu5_p1_b34", "menu5_p1_b35", "menu5_p1_b36", "menu5_p1_b37",
                                "menu5_p1_b38", "menu5_p1_b39", "menu5_p1_b40", "menu5_p1_b41", "menu5_p1_b42",
                                "menu5_p1_b43", "menu5_p3_b17"};
    for (int i = 0; i < 17; ++i)
        rows.push_back({mark_names[i], i == 10 ? "XmLabelGadget" : PBG, 53, kMarks[i]});
    rows.push_back({"menu37", RC, 24, nullptr});
    rows.push_back({"menu1_p9", RC, 24, nullptr});
    rows.push_back({"menu1_p1_b23", PBG, 72, "Nolabel"});
    rows.push_back({"menu1_p1_b24", PBG, 72, "Label"});
    rows.push_back({"menu1_p9_b3", PBG, 72, "Current label"});
    rows.push_back({"menu41", RC, 24, nullptr});
    rows.push_back({"pushButton10", PB, 24, "Apply new style to selected isolines"});
    rows.push_back({"menu1_p12", RC, 8, nullptr});
    rows.push_back({"menu1_p1_b27", PBG, 78, "No smooth"});
    rows.push_back({"menu1_p12_b4", PBG, 78, "Bezier smooth"});
    rows.push_back({"menu50", RC, 8, nullptr});
    rows.push_back({"bulletinBoard59", BB, 0, nullptr});
    rows.push_back({"label253", L, 82, "Label plot style"});
    rows.push_back({"toggleButton23", TB, 82, "White label background"});
    rows.push_back({"text149", TF, 82, nullptr});
    rows.push_back({"label226", L, 82, "Format"});
    rows.push_back({"toggleButton12", TB, 82, "Show labels"});
    rows.push_back({"menu5_p4", RC, 82, nullptr});
    rows.push_back({"menu5_p1_b44", PBG, 88, "Label color as contour color"});
    rows.push_back({"menu5_p4_b18", PBG, 88, "White labels"});
    rows.push_back({"menu5_p4_b19", PBG, 88, "Black labels"});
    rows.push_back({"menu44", RC, 82, nullptr});
    rows.push_back({"text203", TF, 82, nullptr});
    rows.push_back({"label312", L, 82, "Ideal Dist."});
    rows.push_back({"text208", TF, 82, nullptr});
    rows.push_back({"label321", L, 82, "Size"});
    ASSERT_EQ(rows.size(), static_cast<size_t>(ARD_CONTOUR_WIDGETS));
    expect_widget_tree(rows.data(), ARD_CONTOUR_WIDGETS, [](int p) { return contour_w(p); });
    // Made at (651, 89), over window 1's menu titles: moved off them.
    expect_shell(contour_w(CT_TOP), "Ardeno_contour", 466, 559, 88, 89);
    // The mark pulldown: 17 entries, 16 of them act.
    int actions = 0;
    for (int p = CT_MARK_ITEMS; p < CT_MARK_ITEMS + 17; ++p)
        actions += XtHasCallbacks(contour_w(p), XmNactivateCallback) == XtCallbackHasSome ? 1 : 0;
    EXPECT_EQ(actions, 16);
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    XtVaGetValues(contour_w(CT_APPLY), XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 502);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 25);

    // Built again at zoom 2.
    UxDestroyInterface(contour_w(CT_TOP));
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].created, 0);
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 2;
    Plot_surfintercontpanel();
    // Taller than the 1024 lines of the screen: cut to them and moved onto
    // it, to its left edge, where it covers least of the plot window.
    expect_shell(contour_w(CT_TOP), "Ardeno_contour", 932, 1024, 0, 0);
    UxDestroyInterface(contour_w(CT_TOP));
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1;
}

TEST_F(ContourDialogTest, OpeningFromTheMenu)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    Ard_set_current_window(1);
    surface_test::reset_sets();
    NODISPLAY = 0;
    Iso_Contour_create();
    EXPECT_EQ(message_shown(), "Empty set. Read a new set!");
    EXPECT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 0);

    // A set without levels: the geometry dialog and the surface view, not
    // the contour dialog; the first opening switches smoothing off even
    // after the command language switched it on.
    ASSERT_TRUE(surface_test::grid_set(11, 11, [](double x, double) { return 100 * x; }));
    NODISPLAY = 0;
    Ard_set_current_window(1);
    SMOOTH = 1;
    Iso_Contour_create();
    EXPECT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_SURFACE_VIEW].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 0);
    EXPECT_EQ(SMOOTH, 0);
    EXPECT_EQ(geometry_panel.zmax, "100");

    // With levels the contour dialog opens too.
    Gfx[setpointer].nlevels = 1;
    Gfx[setpointer].levels[0] = {50, 50, 1, 1, 0, 0, 0};
    Gfx[setpointer].level_curves[0] = -1;
    Iso_Contour_create();
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 1);
    EXPECT_EQ(text_of(contour_w(CT_LEVELS)).rfind("  50\t [Blue Solid", 0), 0u) << text_of(contour_w(CT_LEVELS));
    press(contour_w(CT_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].created, 1);
}

TEST_F(ContourDialogTest, ApplyDrawsExactlyTheListedLevels)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ramp_window();
    Plot_surfintercontpanel();
    // The default list of z 0..100 and the four "Current ..." menus.
    const std::string first = text_of(contour_w(CT_LEVELS));
    EXPECT_EQ(first.rfind("    0.00000  [Red Solid NoMark NoLabel]\n    10.00000  [Blue Solid NoMark NoLabel]\n", 0),
              0u)
        << first;
    EXPECT_NE(first.find("    100.00000  [Plum Solid NoMark NoLabel]\n"), std::string::npos) << first;
    EXPECT_EQ(menu_history(contour_w(CT_COLOUR_MENU)), contour_w(CT_COLOUR_ITEMS + 14));
    EXPECT_EQ(menu_history(contour_w(CT_LINE_MENU)), contour_w(CT_LINE_ITEMS + 8));
    EXPECT_EQ(menu_history(contour_w(CT_MARK_MENU)), contour_w(CT_MARK_ITEMS + 16));
    EXPECT_EQ(menu_history(contour_w(CT_LABEL_MENU)), contour_w(CT_LABEL_ITEMS + 2));
    EXPECT_EQ(label_of(contour_w(CT_SET_COUNTER)), "Set no: 1 of 1");

    type(contour_w(CT_LEVELS), "25 [Blue]\n75 [Forest Dash]\n");
    press(contour_w(CT_APPLY));
    ASSERT_EQ(levels(), (std::vector<float>{25, 75}));
    const int blue = Gfx[setpointer].level_curves[0], forest = Gfx[setpointer].level_curves[1];
    ASSERT_GE(blue, 0);
    ASSERT_GE(forest, 0);
    EXPECT_EQ(get_plotwin_no(1), 2);
    EXPECT_EQ(GRAPH[1].color[blue], 1);
    EXPECT_EQ(GRAPH[1].color[forest], 5);
    EXPECT_EQ(text_of(contour_w(CT_LEVELS)).rfind("  25\t [Blue Solid", 0), 0u) << text_of(contour_w(CT_LEVELS));

    // 75 removed: exactly its curve goes, 25 keeps its own.
    type(contour_w(CT_LEVELS), "25 [Blue]\n");
    press(contour_w(CT_APPLY));
    EXPECT_EQ(levels(), (std::vector<float>{25}));
    EXPECT_EQ(Gfx[setpointer].level_curves[0], blue);
    EXPECT_EQ(get_plotwin_no(1), 1);

    // A second Apply while one runs does nothing.
    type(contour_w(CT_LEVELS), "25 [Blue]\n50 [Red]\n");
    Plot_contourapply_run = 1;
    press(contour_w(CT_APPLY));
    Plot_contourapply_run = 0;
    EXPECT_EQ(levels(), (std::vector<float>{25}));

    // "Bezier smooth" removes the curves at once; the next Apply draws the
    // listed levels smoothed.
    press(contour_w(CT_SMOOTH_ITEMS + 1));
    EXPECT_EQ(SMOOTH, 1);
    EXPECT_EQ(get_plotwin_no(1), 0);
    EXPECT_EQ(Gfx[setpointer].nlevels, 0);
    press(contour_w(CT_APPLY));
    EXPECT_EQ(levels(), (std::vector<float>{25, 50}));
    EXPECT_EQ(get_plotwin_no(1), 2);

    // An empty text clears every curve of the window.
    type(contour_w(CT_LEVELS), "");
    press(contour_w(CT_APPLY));
    EXPECT_EQ(get_plotwin_no(1), 0);
}

// The printed page shows each applied level in its colour, and a removed
// level's colour no longer.
TEST_F(ContourDialogTest, AppliedLevelsArePrintedInTheirColours)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ramp_window();
    Plot_surfintercontpanel();
    const std::string forest_rgb = "0.314 0.624 0.412 setrgbcolor";
    type(contour_w(CT_LEVELS), "25 [Blue]\n75 [Forest Dash]\n");
    press(contour_w(CT_APPLY));
    EXPECT_NE(window1_postscript(dir_).find(forest_rgb), std::string::npos);
    type(contour_w(CT_LEVELS), "25 [Blue]\n");
    press(contour_w(CT_APPLY));
    EXPECT_EQ(window1_postscript(dir_).find(forest_rgb), std::string::npos);
}

TEST_F(ContourDialogTest, AddIsolinesStyleMenusAndLabelPanel)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ramp_window();
    Plot_surfintercontpanel();
    type(contour_w(CT_LEVELS), "");
    type(contour_w(CT_ZMIN), "0");
    type(contour_w(CT_ZMAX), "10");
    type(contour_w(CT_INTERVALS), "3");
    press(contour_w(CT_ADD_APPLY));
    EXPECT_EQ(text_of(contour_w(CT_LEVELS)),
              "    0.00000  [Red Solid NoMark NoLabel]\n    5.00000  [Blue Solid NoMark NoLabel]\n"
              "    10.00000  [Magenta Solid NoMark NoLabel]\n");
    type(contour_w(CT_INTERVALS), "");
    type(contour_w(CT_ZMAX), "");
    press(contour_w(CT_ADD_APPLY));
    EXPECT_EQ(text_of(contour_w(CT_ZMIN)), "");

    // The style menus store their codes in the set.
    press(contour_w(CT_COLOUR_ITEMS + 3));   // "White"
    press(contour_w(CT_LINE_ITEMS + 4));     // "Dash"
    press(contour_w(CT_MARK_ITEMS + 11));    // filled "Square"
    press(contour_w(CT_LABEL_ITEMS + 1));    // "Label"
    const ContourSet &c = Gfx[setpointer];
    EXPECT_EQ(c.def_color, 16);
    EXPECT_EQ(c.def_line, 4);
    EXPECT_EQ(c.def_mark, 10);
    EXPECT_EQ(c.def_label, 1);

    // The label panel into the window.
    type(contour_w(CT_IDEAL_DISTANCE), "-2");
    type(contour_w(CT_SIZE), "");
    type(contour_w(CT_FORMAT), "%.2f");
    toggle(contour_w(CT_SHOW_LABELS), true);
    EXPECT_EQ(GRAPH[1].clabel_scale, 1.0f);
    EXPECT_EQ(GRAPH[1].clabel_height, 1.0f);
    EXPECT_STREQ(GRAPH[1].clabel_format, "%.2f");
    EXPECT_EQ(GRAPH[1].clabels_drawn, 1);
    type(contour_w(CT_IDEAL_DISTANCE), "0.5");
    type(contour_w(CT_FORMAT), "no conversion");
    toggle(contour_w(CT_SHOW_LABELS), false);
    EXPECT_EQ(GRAPH[1].clabel_scale, 0.5f);
    EXPECT_STREQ(GRAPH[1].clabel_format, "%.2f");
    EXPECT_EQ(GRAPH[1].clabels_drawn, 0);
    toggle(contour_w(CT_WHITE_BACKGROUND), true);
    press(contour_w(CT_LABEL_COLOUR_ITEMS + 2));   // "Black labels"
    EXPECT_EQ(GRAPH[1].clabel_background, 31);

    // 100 KB typed into the level text and a field: no crash, the text kept.
    const std::string big(100000, '7');
    type(contour_w(CT_LEVELS), big);
    type(contour_w(CT_FORMAT), big);
    press(contour_w(CT_APPLY));
    press(contour_w(CT_ADD_APPLY));
    EXPECT_STREQ(GRAPH[1].clabel_format, "%.2f");
}

TEST_F(ContourDialogTest, SetArrowsDeleteSetAndClose)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ramp_window();
    const int second = add_set();
    ASSERT_EQ(get_contsetnb(), 2);
    Plot_surfintercontpanel();
    EXPECT_EQ(label_of(contour_w(CT_SET_COUNTER)), "Set no: 1 of 2");
    press(contour_w(CT_SET_RIGHT));
    EXPECT_EQ(setpointer, second);
    EXPECT_EQ(label_of(contour_w(CT_SET_COUNTER)), "Set no: 2 of 2");
    press(contour_w(CT_SET_LEFT));   // both arrows step forward: back to the first
    EXPECT_EQ(setpointer, 0);

    // While an Apply traces, stepping and deleting are refused.
    Plot_contourapply_run = 1;
    press(contour_w(CT_SET_RIGHT));
    press(contour_w(CT_DELETE_SET));
    Plot_contourapply_run = 0;
    EXPECT_EQ(setpointer, 0);
    EXPECT_EQ(get_contsetnb(), 2);

    press(contour_w(CT_DELETE_SET));
    EXPECT_EQ(get_contsetnb(), 1);
    EXPECT_EQ(setpointer, second);
    EXPECT_TRUE(contour_mapped(CT_SET_PANEL));
    press(contour_w(CT_DELETE_SET));
    EXPECT_EQ(get_contsetnb(), 0);
    EXPECT_EQ(setpointer, -1);
    EXPECT_EQ(label_of(contour_w(CT_SET_COUNTER)), "Empty sets   ");
    EXPECT_FALSE(contour_mapped(CT_SET_PANEL));

    press(contour_w(CT_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 0);
}

// The geometry dialog's object menu: each "Add" item puts its overlay
// curve over the set's extent into the window, its "Clear" item takes that
// curve away again, and the menu shows its title after each.
TEST_F(ContourDialogTest, GeometryObjectMenuAddsAndClearsEachOverlay)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ramp_window();
    Iso_Contour_create();
    ASSERT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    struct Overlay {
        const char *name;
        int add, clear, word;
        int points;   // at least
    };
    const Overlay overlays[] = {
        {"region", 30, 35, 0, 5},
        {"dots", 31, 36, 2, 121},
        {"triangles", 32, 37, 3, 200 * 5},
    };
    for (const Overlay &o : overlays) {
        SCOPED_TRACE(o.name);
        press(G(o.add));
        const int curve = contour_adding[1].curves[o.word];
        ASSERT_GE(curve, 0);
        EXPECT_EQ(contour_adding[1].flags[o.word], 1);
        ASSERT_TRUE(this_curve_exist(1, curve));
        EXPECT_EQ(GRAPH[1].curve_type[curve], CURVE_OVERLAY);
        EXPECT_EQ(menu_history(G(SG_OBJECT_MENU)), G(SG_OBJECT_TITLE));
        // The points cover the set's extent 0..1, pen-ups aside.
        const CurveData &d = GRAPH[1].curves[curve];
        EXPECT_GE(d.drawn, o.points);
        float lo = 2, hi = -1;
        for (int i = 0; i < d.drawn; ++i)
            if (d.X[i] != -8421.0f) {
                lo = std::min(lo, d.X[i]);
                hi = std::max(hi, d.X[i]);
            }
        EXPECT_FLOAT_EQ(lo, 0.0f);
        EXPECT_FLOAT_EQ(hi, 1.0f);

        press(G(o.clear));
        EXPECT_FALSE(this_curve_exist(1, curve));
        EXPECT_EQ(contour_adding[1].curves[o.word], -1);
        EXPECT_EQ(contour_adding[1].flags[o.word], 0);
        EXPECT_EQ(menu_history(G(SG_OBJECT_MENU)), G(SG_OBJECT_TITLE));
    }
    press(G(29));   // "Add surface"
    EXPECT_EQ(contour_adding[1].flags[1], 1);
    press(G(34));   // "Clear surface"
    EXPECT_EQ(contour_adding[1].flags[1], 0);
}

// A plot saved with applied levels and restored into the window while the
// contour dialog is shown: the dialogs open again and the level text shows
// the restored levels, whose curves are back in the window.
TEST_F(ContourDialogTest, RestoredPlotOpensTheDialogsOnItsLevels)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    ramp_window();
    Plot_surfintercontpanel();
    type(contour_w(CT_LEVELS), "25 [Blue]\n75 [Forest Dash]\n");
    press(contour_w(CT_APPLY));
    ASSERT_EQ(get_plotwin_no(1), 2);
    const std::string applied = text_of(contour_w(CT_LEVELS));
    const std::vector<uint8_t> bytes = Plot_encode_window();

    clear_all_all(1);
    xplot_init_winmcurve(1);
    for (int &r : LAST_READ)
        r = -1;
    type(contour_w(CT_LEVELS), "");
    Plot_surfgeomclose();
    Plot_surfintercontpanel();
    ASSERT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 1);
    ASSERT_EQ(Plot_decode_window(bytes.data(), bytes.size()), 1);
    settle();

    EXPECT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_CONTOUR].shown, 1);
    EXPECT_EQ(text_of(contour_w(CT_LEVELS)), applied);
    EXPECT_EQ(levels(), (std::vector<float>{25, 75}));
    EXPECT_EQ(get_plotwin_no(1), 2);
    const int forest = Gfx[setpointer].level_curves[1];
    ASSERT_GE(forest, 0);
    EXPECT_TRUE(this_curve_exist(1, forest));
    EXPECT_EQ(GRAPH[1].color[forest], 5);
    EXPECT_EQ(SEND_DONE[1], 1);

    // Applying the shown text again traces nothing: the curves stay.
    press(contour_w(CT_APPLY));
    EXPECT_EQ(Gfx[setpointer].level_curves[1], forest);
    EXPECT_EQ(get_plotwin_no(1), 2);
}

// The dialog as it opens on a set without levels, and the page printed
// after levels in several styles, labels and two overlays were applied
// through the dialogs, rendered by ghostscript: both match references.
TEST_F(ContourDialogTest, DialogAndItsPrintedResultMatchTheReferences)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    // A hill with its top right of the middle: closed rings around it.
    surface_window(21, [](double x, double y) {
        const double dx = x - 0.6, dy = y - 0.45;
        return 100.0 * std::exp(-6 * (dx * dx + dy * dy));
    });
    Plot_surfintercontpanel();
    // The surface view it opens beside it would cover part of it.
    Plot_closesurfaceview();
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
    const Image shot = grab_dialog(contour_w(CT_TOP));
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "contour_dialog"), "");

    type(contour_w(CT_LEVELS), "30 [Red]\n50 [Blue Dash]\n70 [Forest Solid Cross]\n90 [Violet Solid NoMark Label]\n");
    press(contour_w(CT_APPLY));
    ASSERT_EQ(levels(), (std::vector<float>{30, 50, 70, 90}));
    type(contour_w(CT_FORMAT), "%.0f");
    type(contour_w(CT_SIZE), "1.5");
    toggle(contour_w(CT_SHOW_LABELS), true);
    ASSERT_GT(GRAPH[1].clabel_count, 0);
    // The geometry dialog opens beside it on the set, now with levels.
    Iso_Contour_create();
    ASSERT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    press(G(30));   // "Add region"
    press(G(31));   // "Add dots"
    ASSERT_GE(contour_adding[1].curves[0], 0);
    ASSERT_GE(contour_adding[1].curves[2], 0);

    const std::string signature = SIGNATURE;
    SIGNATURE[0] = '\0';
    const std::string ps = window1_postscript(dir_);
    Ard_strlcpy(SIGNATURE, signature.c_str());
    // The labels show the labelled level in the typed format.
    EXPECT_NE(ps.find("(90)"), std::string::npos);
    std::string log;
    ASSERT_TRUE(gs_valid(dir_.file("window1.ps"), &log)) << log;
    const auto page = gs_render(dir_.file("window1.ps"), 72);
    ASSERT_TRUE(page);
    EXPECT_EQ(check_golden(*page, "contour_dialog_printed"), "");
}
